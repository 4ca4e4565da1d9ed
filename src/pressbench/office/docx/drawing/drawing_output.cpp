// The HTML of a drawing: the wrapper and positioned div that place inline,
// floating, page-fixed and story drawings among the paragraph's text.

#include "pressbench/office/docx/drawing/drawing_nodes.h"

#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/docx/docx_document.h"

#include <cmath>

namespace {

QString F(int Decimals, double V)
{
    return FloatToStrDec(Decimals, V);
}

// Clamps to ±2e9 before the cast, because converting a double outside the int range is undefined.
// A NaN comes out as 2000000000, since fmin and fmax prefer the operand that is a number. In the
// default rounding mode halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
int Rounded(double V)
{
    return int(std::nearbyint(std::fmax(-2e9, std::fmin(2e9, V))));
}

// Brings negative and oversized angles into 0 to 359 before testing: -90 becomes 270, and 270 %
// 180 is 90, so it counts as a quarter turn; 180 leaves 0 and does not.
bool QuarterTurn(int A)
{
    return ((A % 360 + 360) % 360) % 180 == 90;
}

}  // namespace

// The leading space lets the result follow the class attribute directly. The edge mark needs both
// anchors on the page, a bottom alignment and a drawing that is not floated right; other callers'
// drawings get the sheet-fixed mark alone.
QString TDOCXDrawingNode::SheetBottomAttr() const
{
    QString Attr = QStringLiteral(" data-dud-sheet-fixed=\"1\"");
    if (VPositionAnchor() == vaPage && HPositionAnchor() == haPage
        && AnchorText(u"wp:anchor/wp:positionV/wp:align") == u"bottom" && !FloatRight())
        Attr += QStringLiteral(" data-dud-sheet-edge=\"1\"");
    return Attr;
}

// Puts out an empty float of zero width with the drawing's height and its top and bottom margins.
// AsHTML writes it ahead of the absolute wrapper, which by itself takes no room in the flow. The
// rounded top margin is taken off the offset because the margin is written too: with R.Top 20 and
// a margin of 5, top is 15 and the box still starts at 20.
void TDOCXDrawingNode::StoryHold(TFastString& AOut, const TRectF& R)
{
    const TRectF M = MarginRect();
    float AWidth, AHeight;
    StorySize(R, AWidth, AHeight);
    AOut.Add(QStringView(u"<div style=\"float:left;position:relative;top:")).Add(F(1, R.Top - Rounded(M.Top)));
    AOut.Add(QStringView(u"px;width:0px;height:")).Add(F(1, AHeight)).Add(QStringView(u"px;margin:"));
    AOut.Add(Rounded(M.Top)).Add(QStringView(u"px 0px ")).Add(Rounded(M.Bottom)).Add(QStringView(u"px 0px;\"></div>"));
}

// Opens the positioned div of a story-anchored drawing in one of three forms: absolute, a relative
// band for top-and-bottom wrapping, or a float. The style attribute stays open so that AsHTML can
// append size and margins. IsAbcolute tells AsHTML to leave the margins out, and ATail carries a
// side margin that has to come after them.
void TDOCXDrawingNode::StoryOpen(TFastString& AOut, TOOTextWrap tw, const TRectF& R, bool AWrapped, bool& IsAbcolute,
                                 QString& ATail)
{
    const float W = float(StorySheet(true)), H = float(StorySheet(false));
    const TDrawingPage Page = DrawingPage(Document());
    float AWidth, AHeight;
    StorySize(R, AWidth, AHeight);
    const TRectF M = MarginRect();
    bool RightEdge = false;
    const float X = StoryLeft(R.Right - R.Left, RightEdge);
    const float Y = StoryTop(R.Bottom - R.Top);
    const TShapeVPositionAnchor VA = VPositionAnchor();
    const bool PageFixed = VA == vaBottomMargin || VA == vaMargin || VA == vaPage || VA == vaTopMargin;
    float CL, CR;
    StoryEdges(CL, CR);
    // AsHTML passes its Wrapper flag as AWrapped, and a wrapper needs a paragraph anchor, so in
    // calls from there AWrapped and PageFixed never hold together.
    const bool Absolute = AWrapped || PageFixed;
    const bool Band = !Absolute && tw == twTopBottom;
    if (Absolute) {
        AOut.Add(QStringView(u"<div style=\"position:absolute;"));
        IsAbcolute = true;
        const QString Rel = StoryRel(true);
        const bool Mixed = StoryMixedWidth();
        const bool AlignToRight = RightEdge || (Mixed && (Rel == u"rightMargin" || Rel == u"outsideMargin"));
        const bool Centred = Mixed && AnchorText(u"wp:anchor/wp:positionH/wp:align") == u"center"
                             && (Rel == u"page" || Rel == u"margin" || Rel == u"column");
        const float Lm = float(Rounded(Page.Left)), Rm = float(Rounded(Page.Right));
        // The right offset is what remains of W beyond the drawing: W 800, X 600 and a width of
        // 150 give right:50.
        if (AlignToRight)
            AOut.Add(QStringView(u"right:")).Add(F(2, W - X - AWidth)).Add(QStringView(u"px;"));
        else if (Centred && AWrapped)
            AOut.Add(QStringView(u"left:calc(50% + ")).Add(F(2, X - W / 2)).Add(QStringView(u"px);"));
        else if (Centred)
            AOut.Add(QStringView(u"left:calc(50% + ")).Add(F(2, X - Lm - (W - Lm - Rm) / 2)).Add(QStringView(u"px);"));
        else
            AOut.Add(QStringView(u"left:")).Add(F(2, X - (AWrapped ? 0 : Page.Left))).Add(QStringView(u"px;"));
        // A paragraph-relative drawing keeps its offset from R. Page-fixed ones are measured from
        // the header distance in a header and otherwise upwards from the footer distance: H 1000,
        // a footer distance of 40, Y 900 and a height of 50 give bottom:10.
        if (!PageFixed)
            AOut.Add(QStringView(u"top:")).Add(F(1, R.Top)).Add(QStringView(u"px;"));
        else if (InHeader())
            AOut.Add(QStringView(u"top:")).Add(F(2, Y - Page.HeaderDistance)).Add(QStringView(u"px;"));
        else
            AOut.Add(QStringView(u"bottom:"))
                .Add(F(2, H - Page.FooterDistance - (Y + AHeight)))
                .Add(QStringView(u"px;"));
        return;
    }
    if (Band) {
        AOut.Add(QStringView(u"<div style=\"position:relative;left:")).Add(F(2, X - CL));
        AOut.Add(QStringView(u"px;top:")).Add(F(1, R.Top - Rounded(M.Top))).Add(QStringView(u"px;"));
        // Handed back instead of written here, because the margin shorthand that AsHTML adds later
        // would override a margin-left placed before it.
        ATail = QStringLiteral("margin-left:0px;");
        return;
    }
    const bool FloatsRight = StoryFloatRight(tw, X, AWidth, CL, CR);
    AOut.Add(FloatsRight ? QStringView(u"<div style=\"float:right;position:relative;")
                         : QStringView(u"<div style=\"float:left;position:relative;"));
    AOut.Add(QStringView(u"top:")).Add(F(1, R.Top - Rounded(M.Top))).Add(QStringView(u"px;"));
    // The side margin is the gap between the drawing and the edge it floats to: with CR 700, X 500
    // and AWidth 150 the right margin is 50. It replaces the drawing's own margin on that side, as
    // ATail is written last.
    ATail = FloatsRight ? QStringLiteral("margin-right:") + F(2, CR - (X + AWidth)) + QStringLiteral("px;")
                        : QStringLiteral("margin-left:") + F(2, X - CL) + QStringLiteral("px;");
}

void TDOCXDrawingNode::AsHTML(TFastString& AOut)
{
    // The flag works once: this call writes nothing and clears it, so a later call renders the
    // drawing normally.
    if (Hoisted) {
        Hoisted = false;
        return;
    }
    const TDrawingPage Page = DrawingPage(Document());
    const THtXMLNode* Anchor = NodebyName(u"wp:anchor");
    const bool InCell = Anchor && Anchor->GetAttribute(u"layoutInCell") == u"1" && UpTo(u"w:tc");
    TRectF R = ShapeRect();
    const TOOTextWrap tw = TextWrap();
    const TShapeHPositionAnchor HA = HPositionAnchor();
    const TShapeVPositionAnchor VA = VPositionAnchor();
    const TDOCXPositionAlign Align = HPositionAlign();
    const bool IsFloating = Floating();
    const bool RightInStory = IsFloating && (HA == haPage || HA == haRightMargin) && Align == paRight && InStory();
    const bool SA = StoryAnchored();
    // IsAbcolute suppresses the margins further down, while Absolute does not and merely affects
    // the rotation mode. A page-anchored drawing with text around it sets Absolute and therefore
    // keeps its margins.
    bool IsAbcolute = false, RelativeFloat = false, Absolute = false, EdgeAnchored = false, PullRight = false;
    // A drawing the text goes above and below, placed down from its
    // paragraph: the offset is a margin, so that the text below follows it.
    float BandDrop = 0;
    QString ATail;
    const bool StorySide = SA && VA == vaParagraph && (tw == twLeft || tw == twRight || tw == twAround);
    bool Hold = false;
    if (StorySide) {
        const int Side = StoryFloatSide();
        const int Before = Side != 0 ? StoryFloatsBefore(Side) : 0;
        // A placeholder is written just for the first float on its side; when StoryFloatsBefore
        // counts earlier ones, none is added.
        Hold = Side != 0 && Before == 0;
    }
    // Paragraph-anchored drawings get an outer absolute div if they have no wrapping or are
    // side-wrapped in a story. The same flag closes that div at the end, so it must not change in
    // between.
    const bool Wrapper = VA == vaParagraph && IsFloating && (StorySide || tw == twNone);
    if (Wrapper) {
        if (Hold)
            StoryHold(AOut, R);
        if (SA)
            AOut.Add(QStringView(u"<div style=\"position:absolute;width:")).Add(StoryWrapWidth()).AddChar(u';');
        else if (!InStory() || (HA != haLeftMargin && HA != haPage) || (HA == haLeftMargin && Align == paRight))
            AOut.Add(QStringView(u"<div style=\"position:absolute;width:100%;"));
        else
            AOut.Add(QStringView(u"<div style=\"position:absolute;width:calc(100% + "))
                .Add(F(0, Page.Left))
                .Add(QStringView(u"px);"));
        // Inside a wrapper, a wrap other than twNone means a side-wrapped story drawing. Its layer
        // follows behindDoc, and a value other than 0 or 1 writes no z-index.
        if (tw != twNone) {
            const QString Behind = Anchor ? Anchor->GetAttribute(u"behindDoc") : QString();
            if (Behind == u"0")
                AOut.Add(QStringView(u"z-index:1;"));
            else if (Behind == u"1")
                AOut.Add(QStringView(u"z-index:-100;"));
        } else {
            AOut.Add(QStringView(u"z-index:-10;"));
        }
        auto* Para = dynamic_cast<TDOCXPNode*>(UpTo(u"w:p"));
        if (Para && SA && !Para->NodebyName(u"w:pPr"))
            Para = nullptr;
        if (Para) {
            // Negative margins cancel the paragraph's space before and its start indent, which
            // would otherwise move the wrapper. Story-anchored drawings keep a left margin of 0,
            // as their horizontal place comes from StoryWrapLeft.
            const TDOCXIndents Ind = Para->ParagraphIndentsPx();
            const double MarginTop = -Ind.Before;
            const double MarginLeft = SA ? 0 : -Ind.Start;
            if (MarginTop != 0 || MarginLeft != 0)
                AOut.Add(QStringView(u"margin-top:"))
                    .Add(F(2, MarginTop))
                    .Add(QStringView(u"px;margin-left:"))
                    .Add(F(2, MarginLeft))
                    .Add(QStringView(u"px;"));
        }
        if (SA)
            AOut.Add(QStringView(u";left:")).Add(StoryWrapLeft()).Add(QStringView(u"px"));
        else if (HA == haLeftMargin && Align == paRight)
            AOut.Add(QStringView(u";left:")).Add(F(2, -(R.Right - R.Left))).Add(QStringView(u"px"));
        else if (HA == haLeftMargin || HA == haPage)
            AOut.Add(QStringView(u";left:")).Add(F(2, -Page.Left)).Add(QStringView(u"px"));
        else if (HA == haColumn || HA == haMargin || HA == haOutsizeMargin || HA == haRightMargin)
            AOut.Add(QStringView(u";left:0px;"));
        AOut.Add(QStringView(u"\">"));
    } else if (IsFloating && InHeader() && (tw == twNone || tw == twTopBottom)) {
        // Both edges move by the same amount, so the width is unchanged and StoryOpen, which takes
        // its horizontal place from StoryLeft, is not disturbed by the shift.
        const float Shift = HA == haPage ? -Page.Left : HA == haColumn ? Page.Left : 0;
        R.Left += Shift;
        R.Right += Shift;
    }
    if (SA) {
        StoryOpen(AOut, tw, R, Wrapper, IsAbcolute, ATail);
    } else if (IsFloating) {
        bool Bottom = false;
        switch (tw) {
        // The wrap names the side the text runs on, so text on the left puts the drawing in a
        // right float, and the reverse for twRight.
        case twLeft:
            AOut.Add(QStringView(u"<div style=\"float:right;position:relative;"));
            RelativeFloat = true;
            PullRight = RightInStory;
            break;
        case twRight:
            AOut.Add(QStringView(u"<div style=\"float:left;position:relative;"));
            RelativeFloat = true;
            break;
        case twTopBottom:
            if (FixedVerticalPosition() && FixedHorizontalPosition()) {
                AOut.Add(QStringView(u"<div style=\"position:absolute;"));
                IsAbcolute = true;
            } else {
                AOut.Add(QStringView(u"<div style=\"position:relative;"));
            }
            break;
        case twAround:
            Bottom = FloatBottom();
            if (VA == vaMargin || VA == vaPage || VA == vaTopMargin) {
                AOut.Add(QStringView(u"<div "));
                if (Bottom)
                    AOut.Add(QStringView(u"class=\"bottomanchor\"")).Add(SheetBottomAttr()).AddChar(u' ');
                AOut.Add(QStringView(u"style=\"position:absolute;"));
                Absolute = true;
                EdgeAnchored = Bottom;
            } else if (FloatRight()) {
                AOut.Add(QStringView(u"<div style=\"float:right;position:relative;"));
                PullRight = RightInStory;
            } else {
                AOut.Add(QStringView(u"<div style=\"float:left;position:relative;"));
            }
            break;
        case twNone:
            if (FloatBottom()) {
                EdgeAnchored = Bottom = true;
                if (InStory()) {
                    AOut.Add(QStringView(u"<div style=\"position:absolute;bottom:0px;"));
                    IsAbcolute = true;
                } else {
                    AOut.Add(QStringView(u"<div class=\"bottomanchor\""))
                        .Add(SheetBottomAttr())
                        .Add(QStringView(u" style=\""));
                }
            } else {
                AOut.Add(QStringView(u"<div style=\"position:absolute;"));
                IsAbcolute = true;
            }
            break;
        }
        if (RelativeFloat) {
            if (R.Left > 0 && R.Top > 0)
                AOut.Add(QStringView(u"margin-left:"))
                    .Add(F(1, R.Left))
                    .Add(QStringView(u"px;margin-top:"))
                    .Add(F(1, R.Top))
                    .Add(QStringView(u"px;"));
            else
                AOut.Add(QStringView(u"left:"))
                    .Add(F(1, R.Left))
                    .Add(QStringView(u"px;top:"))
                    .Add(F(1, R.Top))
                    .Add(QStringView(u"px;"));
        } else if (FloatRight()) {
            // EdgeAnchored switches the picture rotation mode off below. The negative right offset
            // carries the box past the content edge by the width of the right page margin.
            EdgeAnchored = true;
            if (HA == haLeftMargin || HA == haPage || HA == haRightMargin)
                AOut.Add(QStringView(u"right:")).Add(F(1, -Page.Right)).Add(QStringView(u"px;top:"));
            else
                AOut.Add(QStringView(u"right:0px;top:"));
            AOut.Add(F(1, R.Top)).Add(QStringView(u"px;"));
        } else {
            // In a table cell, page and margin offsets are dropped per axis. The far edge has to
            // be moved before the near one is zeroed, or the size would be lost: 40 to 140 becomes
            // 0 to 100.
            if (InCell) {
                if (HA == haMargin || HA == haPage) {
                    R.Right -= R.Left;
                    R.Left = 0;
                }
                if (VA == vaMargin || VA == vaPage || VA == vaTopMargin) {
                    R.Bottom -= R.Top;
                    R.Top = 0;
                }
            }
            AOut.Add(QStringView(u"left:")).Add(F(1, R.Left)).Add(QStringView(u"px;"));
            // A positive drop of a top-and-bottom band is kept for margin-top. A bottom-anchored
            // drawing gets no top, which would compete with its bottom placement.
            if (tw == twTopBottom && !IsAbcolute && R.Top > 0)
                BandDrop = R.Top;
            else if (!Bottom)
                AOut.Add(QStringView(u"top:")).Add(F(1, R.Top)).Add(QStringView(u"px;"));
        }
    } else {
        AOut.Add(QStringView(u"<div style=\"position:relative;display:inline-block;"));
    }
    PictureRotationMode = 0;
    // Mode 0 applies to edge-anchored drawings and compatibility modes below 14, 1 to absolute
    // ones and 2 to the rest. It must be settled before the size is written, since the swap below
    // reads it.
    if (RotatedPicture())
        PictureRotationMode =
            EdgeAnchored || DocxCompatibilityMode(Document()) < 14 ? 0 : (Absolute || IsAbcolute ? 1 : 2);
    const float W = R.Right - R.Left, H = R.Bottom - R.Top;
    if (W != 0 && H != 0) {
        const auto* Pic = dynamic_cast<const TDOCXWordShapeNode*>(FindNode(u"pic:pic"));
        const int A = Pic ? Pic->Rotation() : 0;
        // A quarter-turned picture exchanges its sides: W 200 and H 100 are written as height 200
        // and width 100. Exactly 90 and 270 swap in every mode; equivalents such as -90 or 450
        // need a non-zero mode.
        if (Pic && (A == 90 || A == 270 || (PictureRotationMode != 0 && QuarterTurn(A))))
            AOut.Add(QStringView(u"height:"))
                .Add(F(1, W))
                .Add(QStringView(u"px;width:"))
                .Add(F(1, H))
                .Add(QStringView(u"px;"));
        else
            AOut.Add(QStringView(u"width:"))
                .Add(F(1, W))
                .Add(QStringView(u"px;height:"))
                .Add(F(1, H))
                .Add(QStringView(u"px;"));
    }
    if (!IsAbcolute) {
        const TRectF M = MarginRect();
        if (M.Top != 0 || M.Right != 0 || M.Bottom != 0 || M.Left != 0)
            AOut.Add(QStringLiteral("margin:%1px %2px %3px %4px;")
                         .arg(Rounded(M.Top))
                         .arg(Rounded(M.Right))
                         .arg(Rounded(M.Bottom))
                         .arg(Rounded(M.Left)));
        // Follows the shorthand on purpose, since the later declaration wins. It includes the top
        // margin it replaces: a drop of 30 with a margin of 5 gives margin-top:35.
        if (BandDrop > 0)
            AOut.Add(QStringView(u"margin-top:")).Add(F(1, BandDrop + float(Rounded(M.Top)))).Add(QStringView(u"px;"));
    }
    // Also has to follow the shorthand, whose right margin it overrides.
    if (PullRight)
        AOut.Add(QStringView(u"margin-right:")).Add(F(1, -Page.Right)).Add(QStringView(u"px;"));
    AOut.Add(ATail).Add(QStringView(u"\">"));
    {
        // The drawing's text boxes are stories of their own.
        TDOCXListStory Story(Document());
        ChildrenHTML(AOut);
        // Closing the list story before the div ends keeps whatever it writes inside the drawing.
        Story.Close(AOut);
    }
    AOut.Add(QStringView(u"</div>"));
    if (Wrapper)
        AOut.Add(QStringView(u"</div>"));
}
