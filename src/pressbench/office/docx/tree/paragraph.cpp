// Paragraphs: one block element each (div, h1-h6 or li), with the lists,
// shared border and frame wrappers and section breaks around it.

#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_geometry.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/docx_measures.h"
#include "pressbench/office/docx/docx_numbering.h"
#include "pressbench/office/docx/docx_parse_style.h"
#include "pressbench/office/docx/drawing/drawing_nodes.h"
#include "pressbench/office/docx/tree/docx_nodes.h"
#include "pressbench/office/docx/tree/list_labels.h"
#include "pressbench/office/docx/tree/tab_stops.h"

namespace {

// Lets "Heading 1" and "heading1" compare equal.
QString NoBlanksLower(const QString& S)
{
    QString R = S.toLower();
    R.remove(u' ');
    return R;
}

// Null when the direct neighbour is not a paragraph, so a table between two paragraphs separates
// them for frame and border grouping.
TDOCXPNode* ParagraphSibling(const THtNode* Node, bool Next)
{
    return dynamic_cast<TDOCXPNode*>(DocxSibling(Node, Next ? 1 : -1));
}

// Empty when the neighbour is missing, is no paragraph or names no style.
QString SiblingStyleId(const THtNode* Node, bool Next)
{
    const THtNode* S = DocxSibling(Node, Next ? 1 : -1);
    const THtNode* Ref = S && S->Tag() == u"w:p" ? S->NodebyName(u"w:pPr/w:pStyle") : nullptr;
    return Ref ? Ref->GetAttribute(u"w:val") : QString();
}

// The open lists end, interrupted, before a paragraph that is no list item
// or that belongs to another numbering.
void EndOpenLists(TDOCXDocument* Doc, TFastString& AOut)
{
    if (Doc->ListStack.empty())
        return;
    // Marks the numbering of the innermost open list, and must do so before the stack is emptied.
    // Later items of an interrupted numbering open no list: they become a div, or a heading, with
    // the label written as text.
    Doc->ListStack.back().Numbering->Interrupted = true;
    Doc->CloseAllLists(AOut);
}

// An element that is present without one of these values counts as on.
bool ValOff(const THtXMLNode* E)
{
    const QString V = E->GetAttribute(u"w:val");
    return V == u"off" || V == u"0" || V == u"false";
}

}  // namespace

QString TDOCXPNode::StyleId() const
{
    const THtXMLNode* S = NodebyName(u"w:pPr/w:pStyle");
    return S ? S->GetAttribute(u"w:val") : QString();
}

// Creates w:pPr and w:pStyle when they are missing.
void TDOCXPNode::SetStyleId(const QString& Value)
{
    auto* PPr = static_cast<TDOCXNode*>(Props());
    PPr->ChildOrNewFirst(QStringLiteral("w:pStyle"))->SetAttr(QStringLiteral("w:val"), Value);
}

// Not a pure read: a paragraph without w:pPr gets an empty one at index 0, which shifts the
// indexes of its other children.
THtXMLNode* TDOCXPNode::Props()
{
    return ChildOrNewFirst(QStringLiteral("w:pPr"));
}

// A heading is recognised by style id or by style name, so a localised id still matches when its
// w:name is "heading 1". Heading wins over list item. The call also records a contents entry for
// TOC styles, so it should run once per rendering.
QString TDOCXPNode::HTMLTag()
{
    QString Tag = QStringLiteral("div");
    const QString Id = StyleId();
    const QString S = NoBlanksLower(Id);
    const THtXMLNode* Style = StyleNode();
    const THtXMLNode* NameNode = Style ? Style->NodebyName(u"w:name") : nullptr;
    const QString N = NameNode ? NoBlanksLower(NameNode->GetAttribute(u"w:val")) : QString();
    bool Heading = false;
    // Levels 7 and above find no match and stay div or li, since HTML has headings up to h6.
    for (int Level = 1; Level <= 6 && !Heading; ++Level) {
        const QString H = QStringLiteral("heading") + QString::number(Level);
        if (S == H || N == H) {
            Tag = u'h' + QString::number(Level);
            Heading = true;
        }
    }
    if (!Heading && IsNumbered() && !Numbering()->Interrupted)
        Tag = QStringLiteral("li");
    // Four characters beginning with TOC: "TOC1" qualifies, "TOCHeading" does not.
    if (Id.size() == 4 && Id.startsWith(QStringLiteral("TOC"), Qt::CaseInsensitive))
        if (TDOCXDocument* Doc = Document())
            Doc->AddTocEntry(this);
    return Tag;
}

// Judged by the run that FindNode returns: no run, or one without children, means empty. A run
// that holds nothing but properties already counts as content.
bool TDOCXPNode::IsEmpty() const
{
    const THtNode* Run = FindNode(u"w:r");
    return !Run || Run->Count() == 0;
}

THtXMLNode* TDOCXPNode::NumPr()
{
    return OwnOrStyleNode(u"w:pPr/w:numPr");
}

// True even for w:numId 0, with which a paragraph switches off the numbering of its style. Code
// that needs a real list also checks NumId() != 0.
bool TDOCXPNode::IsNumbered()
{
    return NumPr() != nullptr;
}

int TDOCXPNode::NumId()
{
    const THtXMLNode* N = NumPr();
    const THtXMLNode* Id = N ? N->NodebyName(u"w:numId") : nullptr;
    return Id ? HtStrToIntDef(Id->GetAttribute(u"w:val"), 0) : 0;
}

// A missing or unreadable level is 0. The value is not range-checked here, so test it with
// ValidLevel before using it as an index.
int TDOCXPNode::ListLevel()
{
    const THtXMLNode* N = NumPr();
    const THtXMLNode* Level = N ? N->NodebyName(u"w:ilvl") : nullptr;
    return Level ? HtStrToIntDef(Level->GetAttribute(u"w:val"), 0) : 0;
}

// Needs a document at the tree's root; the pointer is not checked.
TDOCXNumbering* TDOCXPNode::Numbering()
{
    return Document()->GetNumbering(QString::number(NumId()));
}

// Null for a level out of range, which WriteLists takes as nothing to merge.
THtXMLNode* TDOCXPNode::ListProps()
{
    const int Level = ListLevel();
    return TDOCXNumbering::ValidLevel(Level) ? Numbering()->ParaProps[Level] : nullptr;
}

THtXMLNode* TDOCXPNode::FrameProps()
{
    return OwnOrStyleNode(u"w:pPr/w:framePr");
}

// Walks all descendants rather than the direct children, so runs nested in a hyperlink are
// included. HasAsParent ends the walk once it leaves this paragraph.
QString TDOCXPNode::RunsText() const
{
    QString Text;
    for (THtNode* N = NextNode(); N && N->HasAsParent(this); N = N->NextNode())
        if (N->Tag() == u"w:r")
            Text += DOCXRunText(static_cast<THtXMLNode*>(N));
    return Text;
}

// In points. w:sz counts half points, so 24 gives 12. The paragraph mark's own size comes first,
// then the style's, then 10.
double TDOCXPNode::ParagraphFontSize()
{
    if (const THtXMLNode* Sz = NodebyName(u"w:pPr/w:rPr/w:sz"))
        return HtStrToIntDef(Sz->GetAttribute(u"w:val"), 0) / 2.0;
    const THtXMLNode* Style = StyleNode();
    if (const THtXMLNode* Sz = Style ? Style->NodebyName(u"w:rPr/w:sz") : nullptr)
        return HtStrToIntDef(Sz->GetAttribute(u"w:val"), 0) / 2.0;
    return 10;
}

// Reads the paragraph's direct properties and not its style. There are 1440 twips and 96 px to an
// inch, so 720 becomes 48 px. w:left and w:right are read after w:start and w:end and win when
// both are present; an absent attribute leaves the field's default.
TDOCXIndents TDOCXPNode::ParagraphIndentsPx()
{
    TDOCXIndents R;
    const THtXMLNode* PPr = Props();
    auto Px = [](const THtXMLNode* E, QStringView Name, double& Out) {
        if (E && E->HasAttribute(Name))
            Out = ParseTwipsOrPt(E->GetAttribute(Name)) * 96.0 / 1440.0;
    };
    const THtXMLNode* Ind = PPr->NodebyName(u"w:ind");
    Px(Ind, u"w:start", R.Start);
    Px(Ind, u"w:left", R.Start);
    Px(Ind, u"w:end", R.End);
    Px(Ind, u"w:right", R.End);
    const THtXMLNode* Spacing = PPr->NodebyName(u"w:spacing");
    Px(Spacing, u"w:before", R.Before);
    Px(Spacing, u"w:after", R.After);
    return R;
}

THtXMLNode* TDOCXPNode::BorderGroup()
{
    return OwnOrStyleNode(u"w:pPr/w:pBdr");
}

// Looks at the style alone: borders set directly on the paragraph do not make this true, so they
// do not start a border group in AsHTML.
bool TDOCXPNode::HasBorderStyle()
{
    const THtXMLNode* Style = StyleNode();
    const THtXMLNode* Group = Style ? Style->NodebyName(u"w:pPr/w:pBdr") : nullptr;
    return Group && Group->Count() > 0;
}

// The borders as CSS text, which makes equal borders compare equal however their XML is written.
QString TDOCXPNode::BorderSignature()
{
    const THtXMLNode* Group = BorderGroup();
    if (!Group)
        return QString();
    TCSSStyleSet S;
    DocxBordersToCss(Group, S);
    return S.GetValue(u"border-top") + u'|' + S.GetValue(u"border-bottom") + u'|' + S.GetValue(u"border");
}

// Both groups must exist. Without that test two paragraphs with no borders would have equal, empty
// signatures and be grouped.
bool TDOCXPNode::SameBorders(TDOCXPNode* Other)
{
    if (!Other || !BorderGroup() || !Other->BorderGroup())
        return false;
    return BorderSignature() == Other->BorderSignature();
}

// The paragraph's own element decides, so one with value 0 switches off the spacing rule of its
// style.
bool TDOCXPNode::ContextualSpacing()
{
    const THtXMLNode* E = OwnOrStyleNode(u"w:pPr/w:contextualSpacing");
    return E && !ValOff(E);
}

QString TDOCXPNode::FramePropsCss(const THtXMLNode* FramePr, const TDOCXDocument* Document)
{
    QString Css;
    const bool HasY = FramePr->HasAttribute(u"w:y");
    const bool PageAnchor = FramePr->GetAttribute(u"w:vAnchor") == u"page";
    // A frame placed against the page keeps that place; one placed against
    // its paragraph or the margin keeps its room in the flow, so the text
    // after it is not written over it.
    const bool InFlow = HasY && !PageAnchor;
    if (HasY)
        Css += InFlow ? QStringLiteral("position:relative;") : QStringLiteral("position:absolute;");
    if (FramePr->HasAttribute(u"w:x")) {
        const QString X = FramePr->GetAttribute(u"w:x");
        // A relative box is shifted from its place inside the margins, while w:x counts from the
        // page edge, so the margin is taken off. With x at 1440 twips, 72 pt, and a margin of 96
        // px, also 72 pt, the shift is 0.
        if (InFlow && FramePr->GetAttribute(u"w:hAnchor") == u"page" && Document)
            Css += QStringLiteral("left:")
                   + FloatToStrDec(1, ParseTwipsOrPt(X) / 20.0 - Document->PageMargins[0] * 72.0 / 96.0)
                   + QStringLiteral("pt;");
        else
            Css += QStringLiteral("left:") + TwipsToCssMeasure(X, 20, true) + QStringLiteral("pt;");
    }
    if (HasY && PageAnchor) {
        // The header distance, px turned into pt, is subtracted from the page offset: 1440 twips
        // are 72 pt, and a distance of 48 px is 36 pt, which leaves a top of 36 pt.
        const double Header = Document ? Document->HeaderDistance * 72.0 / 96.0 : 0;
        Css += QStringLiteral("top:") + FloatToStrDec(2, ParseTwipsOrPt(FramePr->GetAttribute(u"w:y")) / 20.0 - Header)
               + QStringLiteral("pt;");
    }
    if (FramePr->HasAttribute(u"w:w"))
        Css += QStringLiteral("width:") + TwipsToCssMeasure(FramePr->GetAttribute(u"w:w"), 20, true)
               + QStringLiteral("pt;");
    // A frame kept in the flow gets no fixed height, so it can grow with its text.
    if (FramePr->HasAttribute(u"w:h") && PageAnchor)
        Css += QStringLiteral("height:") + TwipsToCssMeasure(FramePr->GetAttribute(u"w:h"), 20, true)
               + QStringLiteral("pt;");
    return Css;
}

// Brings the open lists in line with this paragraph before its tag is written: closes deeper ones
// and opens at most one. Numbered returns whether the paragraph really belongs to a list.
void TDOCXPNode::WriteLists(TFastString& AOut, bool& Numbered)
{
    TDOCXDocument* Doc = Document();
    Numbered = IsNumbered() && NumId() != 0;
    if (!Numbered) {
        EndOpenLists(Doc, AOut);
        return;
    }
    TDOCXNumbering* Num = Numbering();
    const int L = ListLevel();
    // Comes before the early returns below, so an item that opens no list of its own is advanced
    // too.
    Num->Advance(L);
    if (const THtXMLNode* LevelProps = ListProps()) {
        TCSSStyleSet Fresh;
        ParseStyle(LevelProps, Fresh, false, Doc);
        ParaStyle.Merge(Fresh);
    }
    // No list is opened for an interrupted numbering; AsHTML writes its label as text.
    if (Num->Interrupted)
        return;
    if (!Doc->ListStack.empty() && Doc->ListStack.back().Numbering != Num)
        EndOpenLists(Doc, AOut);
    // With levels 0 and 2 open, an item at level 1 closes the list of level 2; the one left is at
    // level 0, below 1, so a new list opens for level 1. A jump from 0 to 2 opens one list, not
    // two.
    while (!Doc->ListStack.empty() && L < Doc->ListStack.back().Level)
        Doc->CloseList(AOut);
    if (!Doc->ListStack.empty() && Doc->ListStack.back().Level >= L)
        return;
    // A level out of range gets a fixed format instead of an index past the end of Format.
    const int Format = TDOCXNumbering::ValidLevel(L) ? Num->Format[L] : lstCircle;
    // The marker is switched off because AsHTML writes a bullet level's label itself; otherwise
    // the item would show two.
    if (Num->IsBulletLevel(L)) {
        AOut.Add(QStringView(u"<ul style=\"list-style-type:none\">"));
    } else if (Format >= lstDecimal) {
        // A list reopened in mid-count continues: with Start 1 and Counter 4 it starts at 4. The
        // larger value also keeps a start number that the counter has not reached.
        const int Start = std::max(Num->Start[L], Num->Counter[L]);
        const QString Id = Num->Num ? Num->NumIdText() : QString::number(NumId());
        AOut.Add(QStringView(u"<ol start=\"")).Add(Start).Add(QStringView(u"\" class=\"lfm"));
        AOut.Add(DocxEscaped(Id)).AddChar(u'_').Add(L);
        AOut.Add(QStringView(u"\" style=\"list-style-position:inside;marker-offset:1em;list-style-type:"));
        AOut.Add(DocxListStyleName(Format)).Add(QStringView(u";\">"));
    } else if (Format == lstNone) {
        AOut.Add(QStringView(u"<ul style=\"list-style-type:none\">"));
    } else if (Format == lstDisc) {
        AOut.Add(QStringView(u"<ul style=\"list-style-type: disc\">"));
    } else if (Format == lstSquare) {
        AOut.Add(QStringView(u"<ul style=\"list-style-type:square\">"));
    } else {
        AOut.Add(QStringView(u"<ul>"));
    }
    Doc->PushListStack(Num, L);
}

// ParaStyle is collected through the steps and written once, at step 15, so a step that changes it
// must come earlier. Wrappers open outside the paragraph's tag, frame first and border group
// inside it, and close in the opposite order after it.
void TDOCXPNode::AsHTML(TFastString& AOut)
{
    TDOCXDocument* Doc = Document();
    // 1. Properties.
    THtXMLNode* PPr = NodebyName(u"w:pPr");
    if (PPr) {
        ParseStyle(PPr, ParaStyle, !IsEmpty(), Doc);
        if (const THtXMLNode* RPr = PPr->NodebyName(u"w:rPr"))
            ParseStyle(RPr, MarkStyle, false, Doc);
    }
    // 2. Columns: a block around the section's content (step 20).
    // 3. Frame.
    bool FrameClosesHere = false;
    if (THtXMLNode* Frame = FrameProps()) {
        const QString Code = Frame->Code();
        // Adjacent paragraphs with identical frame XML share one div: the first opens it, the last
        // closes it, and those between do neither. Opening and closing must use the same
        // comparison, or the divs would not balance.
        auto SharesFrame = [&Code](TDOCXPNode* Other) {
            const THtXMLNode* F = Other ? Other->FrameProps() : nullptr;
            return F && F->Code() == Code;
        };
        if (!SharesFrame(ParagraphSibling(this, false))) {
            QString FrameCss;
            ParagraphFrameStyle(this, Frame, FrameCss);
            AOut.Add(QStringView(u"<div style=\"")).Add(DocxEscaped(FrameCss)).Add(QStringView(u"\">"));
        }
        FrameClosesHere = !SharesFrame(ParagraphSibling(this, true));
    }
    // 4. Border group.
    bool BorderClosesHere = false;
    if (HasBorderStyle()) {
        const bool SamePrev = SameBorders(ParagraphSibling(this, false));
        const bool SameNext = SameBorders(ParagraphSibling(this, true));
        // A run of paragraphs with equal borders gets one bordered div around it, opened by the
        // first and closed by the last. A paragraph without an equal neighbour keeps the border on
        // itself.
        if (SamePrev || SameNext) {
            if (!SamePrev) {
                TCSSStyleSet Group;
                DocxBordersToCss(BorderGroup(), Group);
                AOut.Add(QStringView(u"<div style=\"")).Add(DocxEscaped(Group.AsString())).Add(QStringView(u"\">"));
            }
            // The group's div draws the border now; leaving it here too would draw lines between
            // the paragraphs.
            ParaStyle.SetValue(QStringLiteral("border"), QStringLiteral("none"));
            ParaStyle.SetValue(QStringLiteral("border-top"), QString());
            ParaStyle.SetValue(QStringLiteral("border-bottom"), QString());
            BorderClosesHere = !SameNext;
        }
    }
    // 5. Contextual spacing.
    if (ContextualSpacing()) {
        const QString Id = StyleId();
        if (SiblingStyleId(this, false) == Id)
            ParaStyle.SetValue(QStringLiteral("margin-top"), QStringLiteral("0"));
        if (SiblingStyleId(this, true) == Id)
            ParaStyle.SetValue(QStringLiteral("margin-bottom"), QStringLiteral("0"));
    }
    // 6. Dark background.
    if (ParaStyle.GetValue(u"color").isEmpty() && !ParaStyle.GetValue(u"background-color").isEmpty()) {
        // The alpha bits are set so that the colour counts as opaque. Black has V 0 and gets white
        // text; a text colour that is already set is left alone.
        const quint32 Color = ParseColor(ParaStyle.GetValue(u"background-color")) | 0xFF000000u;
        if (ColorToHSV(Color).V < 30)
            ParaStyle.SetValue(QStringLiteral("color"), QStringLiteral("white"));
    }
    // 7. Section break. The lists a plain paragraph ends close first: the
    // section's output (its running headers and footers, the section
    // element) belongs to no list.
    if (auto* Section = dynamic_cast<TDOCXSectionNode*>(NodebyName(u"w:pPr/w:sectPr"))) {
        // The same condition by which WriteLists finds the paragraph unnumbered. WriteLists then
        // meets an empty stack and has nothing left to close.
        if (!IsNumbered() || NumId() == 0)
            EndOpenLists(Document(), AOut);
        Section->AsHTML(AOut);
        // w:type says how its own section begins, so the break after this paragraph depends on the
        // next section. A missing type means a new page; without a next section no break is added.
        if (const THtXMLNode* Next = NextSection(Section)) {
            const THtXMLNode* Type = Next->NodebyName(u"w:type");
            if (!Type || Type->GetAttribute(u"w:val") != u"continuous")
                ParaStyle.SetValue(QStringLiteral("page-break-after"), QStringLiteral("always"));
        }
    }
    // 8. Lists.
    bool Numbered = false;
    WriteLists(AOut, Numbered);
    TDOCXNumbering* Num = Numbered ? Numbering() : nullptr;
    const int Level = ListLevel();
    // 9. Tag.
    const QString T = HTMLTag();
    QString ClassText;
    // A list item is a paragraph too: without the document's paragraph
    // defaults it would fall back to the page's font and size.
    if (T == u"div" || T == u"p" || T == u"li")
        ClassText = QStringLiteral("docpara ");
    const QString Id = StyleId();
    if (!Id.isEmpty())
        ClassText += Doc->StyleIndexer.MapName(DocxStyleClassName(Id));
    AOut.AddChar(u'<').Add(T);
    DocxAttr(AOut, u"class", ClassText);
    // 10. Table cells.
    if (UpTo(u"w:tc")) {
        // Overrides whatever margins the earlier steps set.
        ParaStyle.SetValue(QStringLiteral("margin-top"), QStringLiteral("0"));
        ParaStyle.SetValue(QStringLiteral("margin-bottom"), QStringLiteral("0"));
    }
    // 11. Content after the leading properties.
    int First = 0;
    // First is also where the content loop starts, so the leading properties are not rendered as
    // content.
    while (First < Count() && GetNode(First)->Tag() == u"w:pPr")
        ++First;
    if (First < Count()) {
        const THtNode* Run = GetNode(First);
        // A paragraph that starts with a picture loses its first-line indent, which would push the
        // picture sideways.
        if (Run->Tag() == u"w:r" && (Run->NodebyName(u"w:pict") || Run->NodebyName(u"w:drawing")))
            ParaStyle.SetValue(QStringLiteral("text-indent"), QStringLiteral("0"));
    }
    // 12. Right-to-left label of an empty item.
    const bool Empty = IsEmpty();
    if (Num && Empty)
        RtlLabelAdjust(this, Num, Level, ParaStyle);
    // 13. Tab stops.
    OwnTabStopsCss(this, ParaStyle);
    // 14. Label spans.
    QString WideSpan;
    QString HeadingSpan;
    // At most one of the two spans is filled, depending on the tag; both calls receive ParaStyle
    // by reference, so they stand before the style is written.
    if (Num && T == u"li")
        WideSpan = WideLabelSpan(this, Num, Level, ParaStyle);
    else if (Num && T.size() == 2 && T.startsWith(u'h'))
        HeadingSpan = HeadingNumberSpan(this, Num, Level, ParaStyle);
    // 15. Style.
    const QString Css = ParaStyle.AsString();
    if (!Css.isEmpty())
        DocxAttr(AOut, u"style", Css);
    AOut.AddChar(u'>');
    // 16, 17. Label and content.
    QString Label;
    // Text labels are for items without a marker: those of an interrupted numbering and those in a
    // bullet list, whose marker is off. With a heading span the number is already there and would
    // appear twice.
    if (Num && HeadingSpan.isEmpty() && (Num->Interrupted || Num->IsBulletLevel(Level)))
        Label = Num->GetLabel(Level);
    // The calls with true and false form pairs around the content. The body pair is closed only if
    // its first call returned true.
    const bool BodyHoisted = TDOCXDrawingNode::BodyHoist(this, AOut, true);
    AOut.Add(Num ? InlineLabelSpan(this, Num, Level, Label) : Label).Add(WideSpan).Add(HeadingSpan);
    TDOCXDrawingNode::StoryHoist(this, AOut, true);
    for (int i = First, n = Count(); i < n; ++i)
        if (auto* Child = dynamic_cast<TDOCXNode*>(GetNode(i)))
            Child->AsHTML(AOut);
    TDOCXDrawingNode::StoryHoist(this, AOut, false);
    if (BodyHoisted)
        TDOCXDrawingNode::BodyHoist(this, AOut, false);
    // 18. An empty paragraph keeps its height unless its label fills it.
    if (Empty && !NodebyName(u"w:sectPr") && (!WideSpan.isEmpty() || !LabelFillsLine(this, Label, ParaStyle)))
        AOut.Add(QStringView(u"&nbsp;"));
    // 19. Closing tags.
    AOut.Add(QStringView(u"</")).Add(T).AddChar(u'>');
    if (BorderClosesHere)
        AOut.Add(QStringView(u"</div>"));
    if (FrameClosesHere)
        AOut.Add(QStringView(u"</div>"));
    // 20. Section counter; the section's columns end with it, the next
    // section's begin.
    if (const THtXMLNode* Section = Props()->NodebyName(u"w:sectPr")) {
        ++Doc->SectionCounter;
        CloseSectionColumns(*Doc, AOut);
        OpenSectionColumns(*Doc, NextSection(Section), AOut);
    }
}

// Each paragraph ends in CR LF, an empty one too, so it still yields a line.
void TDOCXPNode::AsText(TFastString& AOut)
{
    ChildrenText(AOut);
    AOut.Add(QStringView(u"\r\n"));
}
