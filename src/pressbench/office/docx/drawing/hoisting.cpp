// Floating drawings anchored to a paragraph but drawn at a fixed place are
// written at the start of their paragraph and skipped where they occur; the
// walk over a paragraph's drawings also counts the story floats on a side.
// Framed paragraphs of headers and footers are placed on the page here too.

#include "pressbench/office/docx/drawing/drawing_nodes.h"

#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/docx_measures.h"

namespace {

// Bounds the climb through w:basedOn in RunHidden, so styles that name each other as base cannot
// loop forever.
constexpr int MaxStyleChain = 24;

// One instance is shared by the whole recursion of Walk, so a page break or a stop met inside one
// run still holds for the runs after it. Out must be set in mode 1; Self and Side matter in mode
// 0.
struct TWalkState
{
    int Mode = 0;  // 0 count, 1 write, 2 reset
    int Count = 0;
    bool PageBreakSeen = false;
    bool Stop = false;
    TFastString* Out = nullptr;
    int Side = 0;
    TDOCXDrawingNode* Self = nullptr;
};

bool RunPropsHidden(const THtXMLNode* Element)
{
    const THtXMLNode* Vanish = Element ? Element->NodebyName(u"w:rPr/w:vanish") : nullptr;
    return Vanish && DocxToggleOn(Vanish);
}

// Direct formatting is tested first, then the run's style and its w:basedOn ancestors, together
// with the style each one links to. One hit on that path hides the run; a run without a style id
// is judged by its own properties alone.
bool RunHidden(TDOCXRNode* Run)
{
    if (RunPropsHidden(Run))
        return true;
    if (Run->StyleId().isEmpty())
        return false;
    TDOCXDocument* Doc = Run->Document();
    const THtXMLNode* Style = Run->StyleNode();
    for (int i = 0; Style && Doc && i < MaxStyleChain; ++i) {
        if (RunPropsHidden(Style))
            return true;
        if (const THtXMLNode* Link = Style->NodebyName(u"w:link"))
            if (RunPropsHidden(Doc->FindStyle(Link->GetAttribute(u"w:val"))))
                return true;
        const THtXMLNode* Based = Style->NodebyName(u"w:basedOn");
        if (!Based)
            break;
        Style = Doc->FindStyle(Based->GetAttribute(u"w:val"));
    }
    return false;
}

bool WalkedContainer(const QString& Tag)
{
    for (QStringView T :
         {u"w:hyperlink", u"w:ins", u"w:smartTag", u"w:fldSimple", u"w:customXml", u"w:sdt", u"w:sdtContent"})
        if (Tag == T)
            return true;
    return false;
}

void Walk(THtXMLNode* N, TWalkState& State)
{
    int Index = 0;
    while (Index < N->Count() && !State.Stop) {
        THtXMLNode* K = N->Nodes(Index);
        const int Before = N->Count();
        if (K->Tag() == u"w:br" && K->GetAttribute(u"w:type") == u"page")
            State.PageBreakSeen = true;
        if (auto* D = dynamic_cast<TDOCXDrawingNode*>(K)) {
            if (State.Mode == 2) {
                D->Hoisted = false;
            } else if (State.Mode == 1) {
                // A body drawing behind a page break stays in place, since writing it at the start
                // of the paragraph would put it ahead of the break.
                if (D->StoryHoistable() || (D->BodyHoistable() && !State.PageBreakSeen)) {
                    D->AsHTML(*State.Out);
                    D->Hoisted = true;
                    ++State.Count;
                }
            } else if (D == State.Self) {
                // Self is not counted, and Stop ends the loops of the outer calls as well.
                State.Stop = true;
            } else if (D->StoryFloatSide() == State.Side) {
                ++State.Count;
            }
        }
        if (auto* A = dynamic_cast<TDOCXAlternateNode*>(K)) {
            TDOCXNode* Branch = A->ChosenBranch();
            // Entering one branch keeps a drawing present in both choice and fallback from being
            // counted or written twice.
            Walk(Branch ? Branch : A, State);
        } else if (auto* Run = dynamic_cast<TDOCXRNode*>(K)) {
            // The reset enters hidden runs too, so no Hoisted mark stays behind in them.
            if (State.Mode == 2 || !RunHidden(Run))
                Walk(Run, State);
        } else if (WalkedContainer(K->Tag())) {
            Walk(K, State);
        }
        // Handling K may change N's child list. With 5 children growing to 6 the step is 2, which
        // passes over a node inserted next to K; shrinking to 4 gives 0, so the node that took K's
        // place is visited.
        Index += 1 + (N->Count() - Before);
    }
}

}  // namespace

bool TDOCXDrawingNode::StoryHoistable() const
{
    return Floating() && VPositionAnchor() == vaParagraph && StoryAnchored();
}

// Floating() is needed besides the anchor test, because VPositionAnchor() also answers vaParagraph
// for a drawing without a position.
bool TDOCXDrawingNode::BodyHoistable() const
{
    return Floating() && VPositionAnchor() == vaParagraph && TextWrap() == twNone && !InStory()
           && !UpTo(u"w:txbxContent");
}

// A null paragraph counts as 0, which StoryFloatsBefore relies on for a drawing with no w:p above
// it.
int TDOCXDrawingNode::StoryWalk(THtXMLNode* APara, int AMode, TDOCXDrawingNode* ASelf, int ASide, TFastString* AOut)
{
    if (!APara)
        return 0;
    TWalkState State;
    State.Mode = AMode;
    State.Self = ASelf;
    State.Side = ASide;
    State.Out = AOut;
    Walk(APara, State);
    return State.Count;
}

int TDOCXDrawingNode::StoryFloatsBefore(int ASide)
{
    // Side 0 must not reach the walk: StoryFloatSide() gives 0 for drawings that do not float, so
    // they would be counted.
    if (ASide <= 0)
        return 0;
    return StoryWalk(static_cast<THtXMLNode*>(UpTo(u"w:p")), 0, this, ASide, nullptr);
}

void TDOCXDrawingNode::StoryHoist(TDOCXNode* ANode, TFastString& AOut, bool AWrite)
{
    if (!ANode->InHeader() && !ANode->InFooter())
        return;
    if (AWrite)
        StoryWalk(ANode, 1, nullptr, 0, &AOut);
    else
        StoryWalk(ANode, 2, nullptr, 0, nullptr);
}

// True means at least one drawing was written; the reset pass returns false. The two guards split
// the work, so a paragraph is handled either here or in StoryHoist.
bool TDOCXDrawingNode::BodyHoist(TDOCXNode* ANode, TFastString& AOut, bool AWrite)
{
    if (ANode->InHeader() || ANode->InFooter())
        return false;
    if (AWrite)
        return StoryWalk(ANode, 1, nullptr, 0, &AOut) > 0;
    StoryWalk(ANode, 2, nullptr, 0, nullptr);
    return false;
}

// An empty AStyle tells the caller that the frame was not placed here. Lengths are worked out in
// CSS pixels, 15 twips each.
void HeaderFooterFrameStyle(TDOCXPNode* APara, THtXMLNode* AFrame, QString& AAlign, QString& AStyle)
{
    AAlign.clear();
    AStyle.clear();
    if (!APara->InHeader() && !APara->InFooter())
        return;
    const QString DropCap = AFrame->GetAttribute(u"w:dropCap");
    if (!AFrame->HasAttribute(u"w:y") || APara->UpTo(u"w:tc") || APara->UpTo(u"w:txbxContent") || DropCap == u"drop"
        || DropCap == u"margin")
        return;
    TDOCXDocument* Doc = APara->Document();
    const QString XAlign = AFrame->GetAttribute(u"w:xAlign");
    // Inside and outside become fixed left and right below, which cannot serve pages whose even
    // and odd headers differ.
    if ((XAlign == u"inside" || XAlign == u"outside") && DocxEvenAndOddHeaders(Doc))
        return;
    const float W = float(DocxStorySheet(Doc, true));
    if (W <= 0 || DocxMixedPageWidths(Doc))
        return;
    const TDrawingPage Page = DrawingPage(Doc);
    const bool PageSpan = AFrame->GetAttribute(u"w:hAnchor") == u"page";
    // A and B bound the span the frame is aligned in. With a sheet of 816 and margins of 96 they
    // are 0 and 816 for a page anchor, otherwise 96 and 720.
    const float A = PageSpan ? 0 : Page.Left;
    const float B = PageSpan ? W : W - Page.Right;
    if (B - A <= 0)
        return;
    const bool Inside = XAlign == u"inside";
    const QString Align = Inside ? QStringLiteral("left") : XAlign == u"outside" ? QStringLiteral("right") : XAlign;
    // Counts this paragraph and the ones directly after it whose frame properties have identical
    // code; the first difference ends the group.
    int N = 1;
    const QString Code = AFrame->Code();
    for (THtNode* Next = DocxSibling(APara, 1); auto* P = dynamic_cast<TDOCXPNode*>(Next);
         Next = DocxSibling(Next, 1)) {
        const THtXMLNode* Other = P->FrameProps();
        if (!Other || Other->Code() != Code)
            break;
        ++N;
    }
    // Zero means that no width is written and the box sizes itself to its content.
    float Wf = 0;
    const float Given = ParseTwipsOrPt(AFrame->GetAttribute(u"w:w")) / 15.0f;
    if (Given > 0)
        Wf = Given;
    else if (Align == u"center" || Align == u"right" || (Inside && N > 1))
        Wf = B - A;
    // A lone paragraph without a width of its own fills the whole span, so its text has to be
    // aligned instead of its box.
    if (Given <= 0 && N == 1 && Wf > 0)
        AAlign = Align;
    float X;
    if (Align == u"left")
        X = A;
    else if (Align == u"center")
        X = A + (B - A - Wf) / 2;
    else if (Align == u"right")
        X = B - Wf;
    else
        X = AFrame->HasAttribute(u"w:x") ? ParseTwipsOrPt(AFrame->GetAttribute(u"w:x")) / 15.0f + A : A;
    const bool PageV = AFrame->GetAttribute(u"w:vAnchor") == u"page";
    // Offsets count from the left text edge: in a span from 96 to 720, a centred frame 300 wide
    // has X = 258 and gets left:162px. A page-anchored frame at X = 0 gets -96px.
    AStyle = QStringLiteral("position:absolute;left:") + FloatToStrDec(2, X - Page.Left) + QStringLiteral("px;");
    // Twips over 20 are points, and the header distance goes from pixels to points: w:y of 1000
    // with a distance of 48 gives 50 - 36 = 14pt. Without a page anchor no top is written, and the
    // box keeps its place in the flow vertically.
    if (PageV)
        AStyle += QStringLiteral("top:")
                  + FloatToStrDec(2, HtStrToIntDef(AFrame->GetAttribute(u"w:y"), 0) / 20.0
                                         - Page.HeaderDistance * 72.0 / 96.0)
                  + QStringLiteral("pt;");
    if (Wf > 0)
        AStyle += QStringLiteral("width:") + FloatToStrDec(2, Wf) + QStringLiteral("px;");
    if (AFrame->HasAttribute(u"w:h") && PageV)
        AStyle += QStringLiteral("height:") + TwipsToCssMeasure(AFrame->GetAttribute(u"w:h"), 20, true)
                  + QStringLiteral("pt;");
}

// Align is filled only after the checks that can leave AStyle empty, so a frame that falls back to
// FramePropsCss has no alignment to apply.
void ParagraphFrameStyle(TDOCXPNode* APara, THtXMLNode* AFrame, QString& AStyle)
{
    QString Align;
    HeaderFooterFrameStyle(APara, AFrame, Align, AStyle);
    if (AStyle.isEmpty())
        AStyle = TDOCXPNode::FramePropsCss(AFrame, APara->Document());
    else if (!Align.isEmpty())
        APara->ParaStyle.SetValue(QStringLiteral("text-align"), Align);
}
