// Text, tab, symbol and check-box elements, content controls and imported
// chunks.

#include "pressbench/canvas/conversion_report.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/office/base/zip_entries.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/tree/docx_nodes.h"

// Turns text-like run children, content controls and embedded chunks into HTML, each node
// appending to the buffer its caller passes in. Text nodes consult the document's current field
// first, so results of some fields are dropped. Chunks go through the converter hook below, which
// has to be set before they yield output. Since a converted chunk may hold chunks of its own, a
// depth counter and a guard object bound the recursion.
TDocxAltChunkConverter DocxAltChunkConverter;
// Kept per thread, so conversions running side by side don't use up each other's nesting
// allowance.
thread_local int AltChunkDepth = 0;

namespace {

constexpr int MaxAltChunkDepth = 4;

// Matches by prefix and case-sensitively after trimming, so FORMTEXT and FORMCHECKBOX fall under
// FORM. Without a document or a current field the answer is false and text is written.
bool InSuppressedFieldResult(const TDOCXDocument* Doc)
{
    const auto* Field = Doc ? dynamic_cast<const TDOCXFieldNode*>(Doc->CurrentField) : nullptr;
    if (!Field)
        return false;
    const QString I = Field->Instruction.trimmed();
    return I.startsWith(QStringLiteral("PAGE")) || I.startsWith(QStringLiteral("NUMPAGES"))
           || I.startsWith(QStringLiteral("FORM"));
}

QString SymbolRunText(const QString& Text)
{
    QString Result;
    Result.reserve(Text.size());
    for (QChar c : Text) {
        const int Code = c.unicode();
        const int Mapped = IsSymbolSlotBoxChar(Code) ? 0x25A1 : SymbolCharToUnicode(Code);
        Result += QChar(char16_t(Mapped));
    }
    return Result;
}

// The destructor also runs when the converter throws, so the counter can't stay raised after a
// failed chunk.
struct TDepthGuard
{
    TDepthGuard() { ++AltChunkDepth; }
    ~TDepthGuard() { --AltChunkDepth; }
};

}  // namespace

void TDOCXTNode::AsHTML(TFastString& AOut)
{
    if (InSuppressedFieldResult(Document()))
        return;
    const QString& T = Tag();
    if (T == u"w:tab") {
        AOut.Add(QStringView(u"&#9;"));
    } else if (T == u"w:sym") {
        const int K = HexStrToInt(GetAttribute(u"w:char")) & 0xFFFF;
        const QString F = GetAttribute(u"w:font");
        if (F.isEmpty()) {
            // Codes from 0xF001 up lose their 0xF000 offset: 0xF041 is 61505, plus 4096 is 65601,
            // modulo 65536 gives 65, the letter A.
            const int N = K < 61441 ? K : (K + 4096) % 65536;
            AOut.Add(QStringView(u"&#")).Add(N).AddChar(u';');
        } else if (F != u"Symbol") {
            AOut.Add(SymbolCharSpanHtml(F, K));
        } else {
            // An unchanged code means the table has no Unicode equivalent, so the character stays
            // in the Symbol font instead of becoming a Cambria entity.
            const int Mapped = SymbolCharToUnicode(K);
            if (Mapped == K)
                AOut.Add(SymbolCharSpanHtml(QStringLiteral("Symbol"), K));
            else
                AOut.Add(QStringView(u"<span style=\"font-family: Cambria\">&#"))
                    .Add(Mapped)
                    .Add(QStringView(u";</span>"));
        }
    } else if (T == u"w:checkBox") {
        // A w:checked element without a w:val counts as ticked; a missing element counts as
        // unticked.
        const THtXMLNode* Checked = NodebyName(u"w:checked");
        const bool On = Checked && (!Checked->HasAttribute(u"w:val") || Checked->GetAttribute(u"w:val") != u"0");
        AOut.Add(On ? QStringView(u"&#9745;") : QStringView(u"&#9744;"));
    } else {
        QString Text = Content();
        const auto* Run = dynamic_cast<const TDOCXRNode*>(Parent());
        // Remapping has to come before escaping, because it works on single characters and would
        // otherwise alter the letters of the entities.
        if (Run && Run->SymbolFont)
            Text = SymbolRunText(Text);
        QString Escaped;
        EscapeHTMLEntities(Text, -1, Escaped);
        AOut.Add(Escaped);
        ChildrenHTML(AOut);
    }
}

void TDOCXTNode::AsText(TFastString& AOut)
{
    AOut.Add(Content());
}

void TDOCXSDTNode::AsHTML(TFastString& AOut)
{
    const THtXMLNode* Id = NodebyName(u"w:sdtPr/w:id");
    const THtXMLNode* TagNode = NodebyName(u"w:sdtPr/w:tag");
    const QString SdTag = TagNode ? TagNode->GetAttribute(u"w:val") : QString();
    AOut.Add(QStringView(u"<div class=\"sdt\""));
    DocxAttr(AOut, u"sd-id", Id ? Id->GetAttribute(u"w:val") : QString());
    if (!SdTag.isEmpty())
        DocxAttr(AOut, u"sd-tag", SdTag);
    AOut.AddChar(u'>');
    ChildrenHTML(AOut);
    AOut.Add(QStringView(u"</div>"));
}

void TDOCXAltChunkNode::AsHTML(TFastString& AOut)
{
    if (!DocxAltChunkConverter)
        return;
    // The outermost chunk sees depth 0, so four levels convert and a fifth is reported and left
    // out.
    if (AltChunkDepth >= MaxAltChunkDepth) {
        ReportConversionCut(
            QStringLiteral("an embedded document nested %1 deep left out: nesting limit").arg(AltChunkDepth + 1));
        return;
    }
    try {
        TDOCXDocument* Doc = Document();
        TOORelations* Relations = nullptr;
        // Relationship ids are local to a part. A chunk inside a header or footer must use that
        // part's table, as the same id may name another target in the main one.
        for (THtNode* P = Parent(); P && !Relations; P = P->Parent())
            if (auto* Reference = dynamic_cast<TDOCXHeaderFooterNode*>(P))
                Relations = Reference->Relations();
        if (!Relations && Doc)
            Relations = Doc->MainRelations.get();
        QString PartName;
        QByteArray Bytes;
        const QString R = GetAttribute(u"r:id");
        if (Relations && !R.isEmpty()) {
            const THtNode* Rel = Relations->NodebyAttr(u"Id", R);
            // External targets don't lie in the package, so they are never looked up there. Bytes
            // then stays empty, and the converter is still called.
            if (Rel && Rel->GetAttribute(u"Id") == R
                && Rel->GetAttribute(u"TargetMode").compare(u"External", Qt::CaseInsensitive) != 0) {
                PartName = Relations->GetFileName(R);
                const int Index = Doc && Doc->Package ? Doc->Package->IndexOf(PartName) : -1;
                if (Index >= 0)
                    ZipReadEntry(*Doc->Package, Index, Bytes);
            }
        }
        QString Html;
        bool Converted = false;
        {
            TDepthGuard Guard;
            Converted = DocxAltChunkConverter(PartName, Bytes, Html);
        }
        // Output is appended only after the converter has returned, so an exception leaves nothing
        // half written in the buffer.
        if (Converted && !Html.isEmpty())
            AOut.Add(Html);
    } catch (const std::exception&) {
        // a chunk that cannot be read contributes nothing
    }
}
