/*
 * Drives a Word file from its bytes to HTML. The first two bytes choose between the short Word 2
 * path, which writes its text directly, and the compound path, which loads the file header, then
 * the text pieces, then the formatting tables, and only then builds the output. That output grows
 * as a node tree under Root, with Current as the insertion point, and is turned into markup at the
 * very end. With TextOnly set, both paths stop once Text is filled.
 */
#include "pressbench/office/word/word_document.h"

#include "pressbench/canvas/conversion_report.h"
#include "pressbench/css/style_indexer.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/node_model.h"
#include "pressbench/office/base/cdf_container.h"
#include "pressbench/office/base/text_decoders.h"
#include "pressbench/office/word/word_bytes.h"
#include "pressbench/office/word/word_line_height.h"
#include "pressbench/office/word/word_w95_codepages.h"

#include <QBuffer>

namespace {

constexpr quint16 Word2Ident = 0xA5DB;

// The data is set before the buffer is opened, as QBuffer refuses setData on an open device.
std::unique_ptr<QBuffer> OpenBuffer(const QByteArray& Data)
{
    auto Buffer = std::make_unique<QBuffer>();
    Buffer->setData(Data);
    Buffer->open(QIODevice::ReadOnly);
    return Buffer;
}

// Cell and row ends (7) and line breaks (11) of stored Word 6 text, which
// plain text drops, keep the words they part apart: a cell end becomes a
// tab, the row end after it and a line break a paragraph end.
QString Word6PlainText(const QString& Text)
{
    QString Out = Text;
    // The tests read Text, not Out, which already holds replacements: in "a", 7, 7 the second 7
    // must still see a 7 before it to become the row's paragraph end.
    for (qsizetype i = 0; i < Out.size(); ++i)
        if (Text[i] == QChar(7))
            Out[i] = i > 0 && Text[i - 1] == QChar(7) ? QChar(u'\r') : QChar(u'\t');
        else if (Text[i] == QChar(11))
            Out[i] = QChar(u'\r');
    return Out;
}

}  // namespace

TWordDocument::TWordDocument() = default;

TWordDocument::~TWordDocument()
{
    TableStream.reset();
    FDataStream.reset();
    Root.reset();
    StyleIndexer.reset();
    Headers.reset();
    Footers.reset();
    PropertyObjects.clear();
    LeadFonts.clear();
    Text.Clear();
}

void TWordDocument::Parse()
{
    const qint64 Start = InputStream->pos();
    const QByteArray First = InputStream->peek(2);
    InputStream->seek(Start);
    if (TWordFib::U16(First, 0) == Word2Ident) {
        ParseWord2Text();
        return;
    }
    THtOfficeBinaryDocument::Parse();
    ParseCompound();
}

void TWordDocument::ParseWord2Text()
{
    const qint64 Start = InputStream->pos();
    const QByteArray Header = InputStream->read(32);
    const qint64 FcMin = qint32(TWordFib::U32(Header, 24));
    const qint64 FcMac = TWordFib::U32(Header, 28);
    // FcMin and FcMac count from the start of the header. With FcMin 384, FcMac 1000 and a larger
    // stream, Length becomes 1000 - 384 = 616.
    qint64 Length = std::min(StreamSize, FcMac);
    if (FcMin >= 0 && FcMin <= Length)
        Length -= FcMin;
    QString Chars;
    if (FcMin >= 0 && Start + FcMin < StreamSize && InputStream->seek(Start + FcMin))
        Chars = ReadCodePageString(*InputStream, int(std::min<qint64>(Length, INT32_MAX)), CodePage);
    Text.AddBlock(0, Length, qint32(std::min<qint64>(Length, INT32_MAX)), true, Chars, 0);
    if (TextOnly)
        return;
    QString Escaped;
    // Escaping goes first, so that the line-break elements added after it stay markup.
    EscapeHTMLEntities(Chars, -1, Escaped);
    Escaped.replace(u'\r', QStringLiteral("<br>"));
    for (const QString& Piece : Escaped.split(QChar(0x00AD)))
        HTML.Add(u"<p>").Add(Piece).Add(u"</p>");
}

void TWordDocument::ParseCompound()
{
    Stream = OpenBuffer(Container->GetStreamByName(QStringLiteral("WordDocument")));
    ReadFib(*Stream, Fib);
    if (Fib.fEncrypted())
        throw EHtOfficeFileEncrypted(QStringLiteral("File is encrypted"));
    const bool Word6 = Fib.IsWord6();
    // Word 6 and 95 keep their tables in the main stream, so a second buffer over the same bytes
    // stands in, with its own read position. Later files name their table stream by a flag, and
    // 1Table is also taken when 0Table is absent.
    if (Word6)
        TableStream = OpenBuffer(Stream->data());
    else if (Fib.fWhichTblStm() || Container->IndexOf(QStringLiteral("0Table")) < 0)
        TableStream = OpenBuffer(Container->GetStreamByName(QStringLiteral("1Table")));
    else
        TableStream = OpenBuffer(Container->GetStreamByName(QStringLiteral("0Table")));
    CodePage = CodePageOfLid(Fib.lid());
    {
        TW95CodePages Model;
        ReadWordPieceTable(Text, *Stream, *TableStream, Fib, Model, CodePage);
    }
    if (TextOnly)
        return;

    StyleIndexer = std::make_unique<TStyleIndexer>();
    Headers = std::make_unique<THtHeaderFooterList>();
    Footers = std::make_unique<THtHeaderFooterList>();
    ReadFontTable();
    ReadDop();
    if (!Word6) {
        ReadFootnotes();
        ReadLists();
        ReadTextBoxes();
        ReadDrawingGroup();
        TakeShapeRelations();
    }
    if (Word6) {
        ReadStyleSheet(Fib.Word6U32(0x60), Fib.Word6U32(0x64));
        ReadSections(Fib.Word6U32(0x88), Fib.Word6U32(0x8C));
    } else {
        ReadStyleSheet(Fib.Pair(fclStshf).fc, Fib.Pair(fclStshf).lcb);
        ReadParaRuns(Fib.Pair(fclPlcfBtePapx).fc, Fib.Pair(fclPlcfBtePapx).lcb);
        ReadSections(Fib.Pair(fclPlcfSed).fc, Fib.Pair(fclPlcfSed).lcb);
    }
    ReadCharRuns();
    IndexStoryPositions();
    if (!Word6)
        ReadHeadersFooters();
    BuildDocumentCss();
    StartBody();
    if (Word6) {
        WriteWord6Body();
        return;
    }
    // Last becomes the last paragraph that ends inside the main story; the stories after it share
    // the same position space. With exclusive ends 10, 25, 40 and a main length of 25, index 1 is
    // chosen. Index 0 is not tested but taken as the fallback, and with no paragraphs Last stays
    // -1.
    int Last = -1;
    for (int i = int(ParaCps.size()) - 1; i >= 1 && Last < 0; --i)
        if (ParaCps[std::size_t(i)].End <= MainStoryLength())
            Last = i;
    if (Last < 0 && !ParaCps.empty())
        Last = 0;
    InMainStory = true;
    Fields.clear();
    // Last is an index, so a cap of 100 would write paragraphs 0 to 100, which is 101; hence the +
    // 1 in the report.
    if (Last > MaxItems)
        ReportCut(QStringLiteral("truncated at %1 paragraphs: preview cap").arg(CutCount(qint64(MaxItems) + 1)));
    ParagraphsToHTML(0, std::min(Last, MaxItems));
    InMainStory = false;
    FinishColumns();
    ApplyExtraLeading(Root.get());
    QString Part;
    for (int i = 0; i < Headers->Count(); ++i) {
        Headers->GetItem(i)->GetHTML(Part);
        HTML.Add(Part);
    }
    for (int i = 0; i < Footers->Count(); ++i) {
        Footers->GetItem(i)->GetHTML(Part);
        HTML.Add(Part);
    }
    HTML.Add(Root->GetInnerHTML());
}

void TWordDocument::StartBody()
{
    Root = std::make_unique<THtmlNode>();
    Root->Parse(QStringLiteral("<div class=\"part docbody\"></div>"));
    Current = BodyRoot = Root->FindNode(u"div");
    if (!Current)
        Current = BodyRoot = Root.get();
    if (Sections.empty())
        return;
    // AddElement does not move Current, so the marker is not by itself the parent of what follows.
    THtmlNode* Section = AddElement(QStringLiteral("doc-section"));
    Section->SetAttr(QStringLiteral("size"),
                     QStringLiteral("%1px %2px").arg(Sections[0].PageWidthPx).arg(Sections[0].PageHeightPx));
    SectionPageNumberAttrs(Section, 0);
    SectionEvenMarginsAttr(Section, 0);
    AddSectionPlaceholders(Section, 0);
    CurrentSection = 0;
    WriteColumnBounds(-1, 0);
}

void TWordDocument::WriteWord6Body()
{
    THtmlNode* Paragraph = AddElement(QStringLiteral("p"));
    SetCurrent(Paragraph);
    // The pre-wrap style keeps tabs and repeated spaces from collapsing, as they are all the
    // layout this text has.
    Paragraph->SetAttr(QStringLiteral("style"), QStringLiteral("white-space: pre-wrap"));
    for (const TWordTextBlock* Block = Text.Head; Block; Block = Block->Next)
        AddPlainText(Word6PlainText(Block->Text));
    HTML.Add(Root->GetInnerHTML());
}

void TWordDocument::ReadDop()
{
    if (Fib.IsWord6())
        return;
    const TWordFcLcbPair Dop = Fib.Pair(fclDop);
    if (Dop.fc == 0 || Dop.lcb == 0)
        return;
    // ReadAt clips to the stream, so Bytes can be shorter than lcb. The fields further in
    // therefore check both the stated size and the bytes at hand, and keep their defaults when
    // either falls short.
    const QByteArray Bytes = wordbytes::ReadAt(*TableStream, Dop.fc, Dop.lcb);
    if (Bytes.isEmpty())
        return;
    FacingPages = quint8(Bytes[0]) & 1;
    DopRead = true;
    if (Dop.lcb > 11 && Bytes.size() >= 12) {
        const int Tab = TWordFib::U16(Bytes, 10);
        // A twip is a twentieth of a point, so this takes 6 to 200 points; other values leave
        // DefaultTabTwips as it was.
        if (Tab >= 120 && Tab <= 4000)
            DefaultTabTwips = Tab;
    }
    if (Dop.lcb > 6 && Bytes.size() > 6)
        MirrorMargins = quint8(Bytes[6]) & 0x20;
    if (Dop.lcb > 83 && Bytes.size() >= 84)
        GutterAtTop = TWordFib::U16(Bytes, 82) & 0x8000;
}

void TWordDocument::BuildDocumentCss()
{
    DocumentCss = QStringLiteral(".docbody, .part, div {");
    const int Font = DefaultFontIndex();
    if (Font >= 0) {
        // Sizes are in half points: 21 gives 10.5pt. Zero, negative or very large sizes fall back
        // to 14px.
        const int Size = DefaultFontSize();
        const QString SizeText =
            Size > 0 && Size < 3288 ? FloatToStrDec(1, Size / 2.0) + QStringLiteral("pt") : QStringLiteral("14px");
        DocumentCss +=
            QStringLiteral("font-family:") + FontFamilyCss(Font) + QStringLiteral(";font-size: ") + SizeText + u';';
    }
    DocumentCss += QStringLiteral(
        " } p {margin: 0px} table {border-collapse: collapse} a:link {text-decoration: none; color: inherit} "
        "td {padding: 3px 3px}ol, ul {padding-left:0; margin:0} li {margin-left: 40px} "
        "h1,h2,h3,h4,h5 {font-size:initial;} h1,h2,h3,h4,h5,h6 {font-weight:inherit}");
}

// OnText gets all text gathered so far, not just the newest piece; a false answer ends the walk,
// and AText keeps what was gathered.
void TWordDocument::GetText(QString& AText, const THtTextCallback& OnText)
{
    TFastString Builder;
    // Word 6/95 and Word 2 text is given as stored.
    const bool Filtered = !Fib.IsWord6();
    TWordFieldTextFilter Fields;
    // In the order of the text, which the pieces may store in any order.
    for (const TWordTextBlock* Block = Text.Head; Block; Block = Block->Next) {
        Builder.Add(Filtered ? Fields.Filter(Block->Text) : Block->Text).Add(u" ");
        if (OnText && !OnText(this, Builder))
            break;
    }
    AText = Builder.AsString();
}

void TWordDocument::GetFontName(int Index, QString& Name)
{
    Name = Index >= 0 && Index < int(FontTable.size()) ? FontTable[std::size_t(Index)].Name : QString();
}

// Opened on first use and then shared: callers get the same buffer with one read position, so each
// must seek before reading.
QBuffer& TWordDocument::GetDataStream()
{
    if (!FDataStream)
        FDataStream = OpenBuffer(Container->GetStreamByName(QStringLiteral("Data")));
    return *FDataStream;
}

THtmlNode* TWordDocument::AddElement(const QString& Tag)
{
    THtNode* Node = Current->AddChild(THtmlNode::StaticClass());
    Node->SetTag(Tag);
    Node->TagType = htIdent;
    return Node->AsHtmlNode();
}

// Control characters below 0x20 other than tab, line feed and carriage return are dropped. A text
// of nothing else adds no node.
void TWordDocument::AddPlainText(const QString& AText)
{
    QString Kept;
    Kept.reserve(AText.size());
    for (const QChar C : AText)
        if (C.unicode() >= 0x20 || C == u'\t' || C == u'\n' || C == u'\r')
            Kept += C;
    if (Kept.isEmpty())
        return;
    THtNode* Node = Current->AddChild(THtmlNode::StaticClass());
    Node->TagType = htString;
    Node->SetContent(Kept);
}
