// Runs as spans (or abbr inside a comment range), line and page breaks, and
// embedded objects of a run.

#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/docx_measures.h"
#include "pressbench/office/docx/docx_parse_style.h"
#include "pressbench/office/docx/tree/docx_nodes.h"
#include "pressbench/office/word/word_runs.h"

namespace {

// Tells whether a node shows nothing on the page. A w:t counts only when it is empty, and a run
// only when its whole content does, which is checked by recursion; a run without children passes.
// An element not named here, such as a w:br or a drawing, counts as visible.
bool IsIgnorableRunContent(const THtNode* Node)
{
    const QString& Tag = Node->Tag();
    if (Tag == u"w:t")
        return Node->TextContent().isEmpty();
    if (Tag == u"w:rPr" || Tag == u"w:bookmarkStart" || Tag == u"w:bookmarkEnd" || Tag == u"w:proofErr")
        return true;
    if (Tag == u"w:r") {
        for (int i = 0, n = Node->Count(); i < n; ++i)
            if (!IsIgnorableRunContent(Node->GetNode(i)))
                return false;
        return true;
    }
    return false;
}

// Looks at the later siblings only, so a last child yields true. The node must have a parent.
bool FollowingIgnorable(const THtNode* Node)
{
    const THtNode* Parent = Node->Parent();
    for (int i = DocxChildIndex(Node) + 1, n = Parent->Count(); i < n; ++i)
        if (!IsIgnorableRunContent(Parent->GetNode(i)))
            return false;
    return true;
}

// Word formats complex-script text (Arabic, Hebrew, Thai ...) and
// right-to-left runs by "w:szCs", "w:bCs" and "w:iCs", which documents often
// set apart from "w:sz", "w:b" and "w:i".
void ApplyComplexScriptFormat(TDOCXRNode& Run, const THtXMLNode* RPr, TDOCXDocument& Doc, TCSSStyleSet& Style)
{
    const auto On = [](const THtXMLNode* E) { return E && DocxToggleOn(E); };
    // One of three signs is enough: w:rtl, w:cs, or the script of the text itself, which is
    // examined only when both toggles are off. RPr may be null, since a run without properties can
    // still hold such text.
    if (!On(RPr ? RPr->NodebyName(u"w:rtl") : nullptr) && !On(RPr ? RPr->NodebyName(u"w:cs") : nullptr)
        && TextScriptClass(Run.TextContent()) != 2)
        return;
    // The cast is used here instead of Para(), which throws: a run outside a paragraph just has no
    // paragraph style to resolve against.
    const auto* Para = dynamic_cast<const TDOCXPNode*>(Run.UpTo(u"w:p"));
    const QString ParaStyle = Para ? Para->StyleId() : QString();
    const auto Resolved = [&](QStringView Tag) { return Doc.ResolvedRunProperty(Tag, RPr, Run.StyleId(), ParaStyle); };
    const THtXMLNode* Size = Resolved(u"w:szCs");
    const THtXMLNode* Plain = Resolved(u"w:sz");
    const QString Value = Size ? Size->GetAttribute(u"w:val") : QString();
    // ParseStyle has already dealt with the ordinary size, so the font size is replaced only when
    // the complex one differs. With w:sz 24 and w:szCs 28 the 28 is used; with equal values Style
    // is left alone.
    if (!Value.isEmpty() && (!Plain || Value != Plain->GetAttribute(u"w:val")))
        Style.SetValue(QStringLiteral("font-size"), DocxFontSize(Value));
    const struct
    {
        const char16_t* Complex;
        const char16_t* Ordinary;
        const char* Property;
        const char* OnValue;
        const char* OffValue;
    } Toggles[] = {{u"w:bCs", u"w:b", "font-weight", "bold", "normal"},
                   {u"w:iCs", u"w:i", "font-style", "italic", "normal"}};
    // The correction works both ways. With w:b on and w:bCs off the weight is set to "normal", and
    // with w:b off and w:bCs on it becomes "bold". When both agree nothing is added, which keeps
    // the style small.
    for (const auto& T : Toggles) {
        const bool Complex = On(Resolved(T.Complex));
        if (Complex != On(Resolved(T.Ordinary)))
            Style.SetValue(QString::fromLatin1(T.Property), QString::fromLatin1(Complex ? T.OnValue : T.OffValue));
    }
}

}  // namespace

QString TDOCXRNode::StyleId() const
{
    const THtXMLNode* S = NodebyName(u"w:rPr/w:rStyle");
    return S ? S->GetAttribute(u"w:val") : QString();
}

void TDOCXRNode::SetStyleId(const QString& Value)
{
    THtXMLNode* RPr = Props();
    THtXMLNode* S = RPr->NodebyName(u"w:rStyle");
    if (!S)
        S = RPr->AddElement(QStringLiteral("w:rStyle"));
    S->SetAttr(QStringLiteral("w:val"), Value);
}

// Creates w:rPr if it is missing and puts it ahead of the run's content, where the format requires
// it. Readers use NodebyName instead, so that a query does not change the tree.
THtXMLNode* TDOCXRNode::Props()
{
    return ChildOrNewFirst(QStringLiteral("w:rPr"));
}

// Does not return null: a run without a w:p ancestor is reported as a corrupted file. The search
// goes up through the ancestors, so a run nested in another element of the paragraph also finds
// it.
TDOCXPNode* TDOCXRNode::Para() const
{
    auto* P = dynamic_cast<TDOCXPNode*>(UpTo(u"w:p"));
    if (!P)
        throw EHtOfficeFileCorrupted(QStringLiteral("w:r element do not have w:p parent"));
    return P;
}

bool TDOCXRNode::WebHidden() const
{
    return NodebyName(u"w:rPr/w:webHidden") != nullptr;
}

// Builds the run's CSS, moves what it can into class names and wraps the children in one element
// at most. A run without children writes nothing.
void TDOCXRNode::AsHTML(TFastString& AOut)
{
    if (Count() == 0)
        return;
    TDOCXDocument* Doc = Document();
    Style.Clear();
    const THtXMLNode* RPr = NodebyName(u"w:rPr");
    if (RPr)
        ParseStyle(RPr, Style, false, Doc);
    // Has to come after ParseStyle, because it overrides the size, weight and slant found there.
    ApplyComplexScriptFormat(*this, RPr, *Doc, Style);
    // An empty w:rPr that leads to no style needs no wrapper. This path returns before the
    // zero-width space is considered.
    if (RPr && RPr->Count() == 0 && Style.Count() == 0) {
        ChildrenHTML(AOut);
        return;
    }
    const QString Family = Style.GetValue(u"font-family");
    // The member records that the run was set in Symbol before the family is replaced in Style,
    // since the CSS no longer shows it afterwards. It is assigned on each rendering, so an earlier
    // result does not linger.
    SymbolFont = Family == u"Symbol" || Family == u"'Symbol'";
    if (SymbolFont)
        Style.SetValue(QStringLiteral("font-family"), QStringLiteral("Cambria"));
    QString K = StyleId();
    if (!K.isEmpty())
        K = Doc->StyleIndexer.MapName(DocxStyleClassName(K));
    if (Style.Count() > 0) {
        QString N;
        Doc->StyleIndexer.IndexTextStyle(Style, N);
        if (!N.isEmpty())
            K += u' ' + N;
    }
    const QString Css = Style.AsString();
    const bool Wrapped = !K.isEmpty() || !Css.isEmpty();
    const bool Comment = !Doc->CommentText.isEmpty();
    // Inside a comment range the abbr takes the place of the span and also carries the class and
    // style. It is written even when the run has no formatting, as it holds the comment's text in
    // its title.
    if (Comment) {
        AOut.Add(QStringView(u"<abbr"));
        DocxAttr(AOut, u"title", Doc->CommentText);
    } else if (Wrapped) {
        AOut.Add(QStringView(u"<span"));
    }
    if (Comment || Wrapped) {
        if (!K.isEmpty())
            DocxAttr(AOut, u"class", K);
        if (!Css.isEmpty())
            DocxAttr(AOut, u"style", Css);
        AOut.AddChar(u'>');
    }
    ChildrenHTML(AOut);
    // A run with neither text nor picture, for instance one with just a break, gets a zero-width
    // space so that the output still contains a character.
    if (!NodebyName(u"w:t") && !NodebyName(u"w:pict"))
        AOut.Add(QStringView(u"&#8203;"));
    // Tests the flags taken before the children were written, so the closing tag matches the
    // opening one even if Doc->CommentText changes in between.
    if (Comment)
        AOut.Add(QStringView(u"</abbr>"));
    else if (Wrapped)
        AOut.Add(QStringView(u"</span>"));
}

// Breaks other than page breaks, column breaks included, become a plain br. A page break is left
// out when the section break right after it starts a new page anyway; writing both would leave an
// empty page.
void TDOCXBrNode::AsHTML(TFastString& AOut)
{
    if (GetAttribute(u"w:type") != u"page")
        AOut.Add(QStringView(u"<br/>"));
    else if (!IsBeforeSectionBreak())
        AOut.Add(QStringView(u"<div style=\"page-break-before: always;\"></div>"));
    ChildrenHTML(AOut);
}

// True only for a page break that ends its paragraph, is followed by an otherwise empty paragraph
// holding the section break, and precedes a section that begins on a new page. Each test that
// fails returns false, which keeps the page break.
bool TDOCXBrNode::IsBeforeSectionBreak() const
{
    const THtNode* Run = Parent();
    if (!Run || Run->Tag() != u"w:r")
        return false;
    auto* Para = dynamic_cast<TDOCXPNode*>(Run->Parent());
    // The paragraph must sit directly in the body, not in a table cell for example, and must not
    // end a section itself.
    if (!Para || !Para->Parent() || Para->Parent()->Tag() != u"w:body" || Para->NodebyName(u"w:pPr/w:sectPr"))
        return false;
    // Two levels are checked: what follows the break in its run, and what follows the run in its
    // paragraph.
    if (!FollowingIgnorable(this) || !FollowingIgnorable(Run))
        return false;
    const THtNode* NextPara = DocxSibling(Para, 1);
    if (!NextPara)
        return false;
    const THtNode* Section = NextPara->Tag() == u"w:p" ? NextPara->NodebyName(u"w:pPr/w:sectPr") : nullptr;
    if (!dynamic_cast<const TDOCXSectionNode*>(Section))
        return false;
    for (int i = 0, n = NextPara->Count(); i < n; ++i) {
        const THtNode* C = NextPara->GetNode(i);
        if (C->Tag() != u"w:pPr" && !IsIgnorableRunContent(C))
            return false;
    }
    const THtNode* PPr = NextPara->NodebyName(u"w:pPr");
    // Numbering, borders, shading and frames can show even in a paragraph without text, and
    // w:pageBreakBefore starts a page of its own. PPr cannot be null here, because Section was
    // found beneath it.
    for (const char16_t* Name : {u"w:numPr", u"w:pBdr", u"w:shd", u"w:framePr", u"w:pageBreakBefore"})
        if (PPr->NodebyName(QStringView(Name)))
            return false;
    // A section's w:type says how that section itself starts, so it is read from the section after
    // the break. If w:type is missing, the default is a new page. When no section follows, the
    // page break is kept.
    const THtXMLNode* After = NextSection(static_cast<const THtXMLNode*>(Section));
    if (!After)
        return false;
    const THtXMLNode* Type = After->NodebyName(u"w:type");
    return !Type || Type->GetAttribute(u"w:val") != u"continuous";
}

void TDOCXShapeNode::AsHTML(TFastString& AOut)
{
    if (Tag() == u"w:object")
        Document()->WriteVmlImage(this, AOut);
    else
        ChildrenHTML(AOut);
}
