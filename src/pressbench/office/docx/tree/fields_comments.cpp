// Complex fields (links, page numbers, page counts, dates), internal
// hyperlinks, comment ranges, text form fields and charts.

#include "platform/core/date_time.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/office/base/link_safety.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/tree/docx_nodes.h"

// Field nodes work in two passes that share the document's CurrentField. While parsing, the begin
// node registers itself there and instruction nodes append their text to it, until the end node
// clears it. While rendering, begin sets CurrentField again, reads the joined instruction and
// opens a link for HYPERLINK, which the end node closes. Page, page count and date instructions
// render themselves, the date coming from the clock defined here. Comment ranges leave their text
// on the document instead of writing HTML.
std::function<double()> DocxFieldClock = [] { return double(Now()); };

namespace {

QString Unquoted(QString S)
{
    S = S.trimmed();
    if (S.startsWith(u'"'))
        S.remove(0, 1);
    // The text ends at the next quote, so '"Top" \h' gives Top; without a closing quote the whole
    // rest is kept.
    const qsizetype End = S.indexOf(u'"');
    return End >= 0 ? S.left(End) : S;
}

void WriteLinkStart(TFastString& AOut, const QString& Href, const QString& Title)
{
    AOut.Add(QStringView(u"<a"));
    // A script href is dropped but the tag is still opened, because the callers write the closing
    // tag regardless.
    if (!IsScriptURLScheme(Href))
        DocxAttr(AOut, u"href", Href);
    if (!Title.isNull())
        DocxAttr(AOut, u"title", Title);
    AOut.AddChar(u'>');
}

}  // namespace

void TDOCXFieldNode::ParseElement(THtmlParser* P)
{
    TDOCXNode::ParseElement(P);
    TDOCXDocument* Doc = Document();
    if (!Doc)
        return;
    const QString Type = GetAttribute(u"w:fldCharType");
    if (Type == u"begin")
        Doc->CurrentField = this;
    else if (Type == u"end")
        Doc->CurrentField = nullptr;
}

void TDOCXInstrNode::ParseElement(THtmlParser* P)
{
    TDOCXNode::ParseElement(P);
    // An instruction may be split over several elements, so the pieces are joined untrimmed:
    // 'HYPER' and 'LINK "x"' reach the field's AsHTML as one text.
    if (TDOCXDocument* Doc = Document())
        if (Doc->CurrentField)
            Doc->CurrentField->SetContent(Doc->CurrentField->Content() + Content());
}

void TDOCXFieldNode::AsHTML(TFastString& AOut)
{
    ChildrenHTML(AOut);
    TDOCXDocument* Doc = Document();
    const QString Type = GetAttribute(u"w:fldCharType");
    if (Type == u"begin") {
        Instruction = Content().trimmed();
        Doc->CurrentField = this;
        if (!Instruction.startsWith(QStringLiteral("HYPERLINK")))
            return;
        // Position 10 is past the nine letters of HYPERLINK and one separator: 'HYPERLINK \l
        // "Top"' leaves '\l "Top"', which becomes the href #Top.
        QString U = Instruction.mid(10).trimmed();
        QString T;
        if (U.startsWith(QStringLiteral("\\l"))) {
            WriteLinkStart(AOut, u'#' + Unquoted(U.mid(2)), QString());
            return;
        }
        if (U.startsWith(u'"')) {
            U.remove(0, 1);
            const qsizetype Quote = U.indexOf(u'"');
            if (Quote >= 0) {
                T = U.mid(Quote + 1).trimmed();
                U = U.left(Quote);
            }
            T = T.startsWith(QStringLiteral("\\o")) ? T.mid(2) : QString();
        }
        WriteLinkStart(AOut, U, T.isNull() ? QStringLiteral("") : T);
    } else if (Type == u"end" && Doc->CurrentField) {
        // The instruction belongs to the begin node, not to this end node, so CurrentField tells
        // whether an anchor is open.
        if (auto* Field = dynamic_cast<TDOCXFieldNode*>(Doc->CurrentField))
            if (Field->Instruction.startsWith(QStringLiteral("HYPERLINK")))
                AOut.Add(QStringView(u"</a>"));
        Doc->CurrentField = nullptr;
    }
}

void TDOCXInstrNode::AsHTML(TFastString& AOut)
{
    const QString I = Content().trimmed();
    if (I.startsWith(QStringLiteral("PAGE"))) {
        AOut.Add(QStringView(u"<span class=\"pagenum\"/>"));
    } else if (I.startsWith(QStringLiteral("NUMPAGES"))) {
        const TDOCXDocument* Doc = Document();
        if (Doc && Doc->PagesHint > 0)
            AOut.Add(QStringView(u"<span class=\"pagecount\" data-dud-numpages=\""))
                .Add(Doc->PagesHint)
                .Add(QStringView(u"\"/>"));
        else
            AOut.Add(QStringView(u"<span class=\"pagecount\"/>"));
    } else if (I.startsWith(QStringLiteral("DATE"))) {
        AOut.Add(DocxEscaped(FormatDateTime(FormatSettings().ShortDateFormat, TDateTime(DocxFieldClock()))));
    }
}

void TDOCXTextInputNode::AsHTML(TFastString& AOut)
{
    const THtXMLNode* Default = NodebyName(u"w:default");
    QString Text;
    EscapeHTMLEntities(Default ? Default->GetAttribute(u"w:val") : QString(), -1, Text);
    AOut.Add(Text);
}

void TDOCXHyperlinkNode::AsHTML(TFastString& AOut)
{
    const QString Anchor = GetAttribute(u"w:anchor");
    if (!Anchor.isEmpty())
        WriteLinkStart(AOut, u'#' + Anchor, QString());
    ChildrenHTML(AOut);
    if (!Anchor.isEmpty())
        AOut.Add(QStringView(u"</a>"));
}

QString TDOCXCommentNode::Text() const
{
    const TDOCXDocument* Doc = Document();
    if (!Doc || !Doc->CommentsPart)
        return QString();
    const QString Id = CommentId();
    for (int i = 0, n = Doc->CommentsPart->Count(); i < n; ++i) {
        const THtXMLNode* C = Doc->CommentsPart->Nodes(i);
        // The attribute test keeps an entry without an id from matching a range whose own id is
        // missing.
        if (C->HasAttribute(u"w:id") && C->GetAttribute(u"w:id") == Id)
            return C->TextContent();
    }
    return QString();
}

void TDOCXCommentNode::AsHTML(TFastString&)
{
    // A tag other than commentRangeStart clears the text, so it holds just for the nodes rendered
    // inside the range.
    if (TDOCXDocument* Doc = Document())
        Doc->CommentText = Tag() == u"w:commentRangeStart" ? Text() : QString();
}

void TDOCXChartNode::AsHTML(TFastString& AOut)
{
    TDOCXDocument* Doc = Document();
    const TOORelations* Relations = Doc ? Doc->CurrentRelations : nullptr;
    const QString F = Relations ? Relations->GetFileName(GetAttribute(u"r:id")) : QString();
    // F is also empty when the document or its relations are missing, so Doc can be used below
    // without a test.
    if (F.isEmpty())
        return;
    const std::unique_ptr<THtXMLNode> Chart = Doc->TOODocument::LoadXMLPart(F);
    QString Html;
    Doc->ChartToHTML(Html);
    AOut.Add(Html);
}
