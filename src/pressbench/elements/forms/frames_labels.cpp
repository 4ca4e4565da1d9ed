/*
 * Gives field sets, frames, frame sets, comments and labels what they need beyond the plain
 * element. A field set finds its legend during layout and later clips its border around it. Frames
 * report size changes to their parent set, which keeps the sizes in one list indexed by frame
 * position. Labels forward presses, releases and hover to the form control they belong to.
 */
#include "pressbench/elements/forms/frames_labels.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/path.h"
#include "pressbench/layout/base_input_element.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/document_queries.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/paint/canvas_state_guard.h"

namespace {

// Clipped borders reach this far outside the border box.
constexpr float ClipMargin = 100;

}  // namespace

// ---------------------------------------------------------------------------
// Field set

void TFieldSetElement::CalcBoxes(TFlow* Flow)
{
    // Only direct children are searched. Once FLegend is set the loop no longer runs, so the first
    // legend found stays in use for later layouts.
    for (int I = 0; !FLegend && I < Count(); ++I)
        if (TElement* C = ChildElement(I); C && C->Tag() == u"legend")
            FLegend = C;
    TElement::CalcBoxes(Flow);
}

// Needs FLegend to be set; DrawBorder checks that before it calls. An explicit CSS left fixes A
// directly, otherwise the extent is worked out back from the right-hand side.
void TFieldSetElement::LegendExtent(float& A, float& B) const
{
    TElementStyle* LS = FLegend->Style();
    const float LegendWidth = FLegend->CalcWidth();
    TMeasure Left;
    if (LS) {
        LS->Left(Left);
        // The parent reference is what a percentage is resolved against, so it has to be set
        // before GetValue is called.
        Left.Parent = InnerWidthRef();
    }
    if (LS && !Left.GetAuto()) {
        A = float(LayoutRound(Left.GetValue()));
        B = A + LegendWidth;
        return;
    }
    TElementStyle* S = Style();
    const bool RTL = S && S->Direction() == cdRTL;
    const float Side = RTL ? FPaddingRight : FPaddingLeft;
    TMeasure Right;
    if (LS) {
        LS->Right(Right);
        Right.Parent = InnerWidthRef();
    }
    const float R = Right.GetAuto() ? 0 : float(LayoutRound(Right.GetValue()));
    // With an inner width of 300, a left border of 1, side padding of 10, no right offset and a
    // legend 80 wide, B is 314 and A is 314 - 80 - 6 = 228. The gap is thus 6 wider than the
    // legend.
    B = InnerWidth() + BorderLeft + Side - R + 3;
    A = B - LegendWidth - 6;
}

void TFieldSetElement::DrawBorder(const THtDrawInfo& DI)
{
    THtCanvas* Surface = Document ? Document->Surface.get() : nullptr;
    if (!FLegend || !Surface) {
        TElement::DrawBorder(DI);
        return;
    }
    float A = 0;
    float B = 0;
    LegendExtent(A, B);
    const TRectF Box = BorderRect();
    const float L = Box.Left + DI.CX;
    const float T = Box.Top + DI.CY;
    const float R = Box.Right + DI.CX;
    const float Bottom = Box.Bottom + DI.CY;
    const float LegendBottom = T + FLegend->CalcHeight();
    std::unique_ptr<THtPath> Path = Surface->ClassType()->PathClass()->Create();
    Path->StartFigure();
    // Outlines the area where the border may be painted: the box grown by ClipMargin, with a notch
    // from A to B that reaches from above the box down to the legend's bottom. With the box at
    // 0,0, A = 228, B = 314 and a legend 20 high, nothing is painted between x 228 and 314 above y
    // 20.
    Path->MoveTo(L - ClipMargin, T - ClipMargin);
    Path->LineTo(L + A, T - ClipMargin);
    Path->LineTo(L + A, LegendBottom);
    Path->LineTo(L + B, LegendBottom);
    Path->LineTo(L + B, T - ClipMargin);
    Path->LineTo(R + ClipMargin, T - ClipMargin);
    Path->LineTo(R + ClipMargin, Bottom + ClipMargin);
    Path->LineTo(L - ClipMargin, Bottom + ClipMargin);
    Path->CloseFigure();
    // Has to exist before the clip is narrowed, since it restores the canvas state when the method
    // ends. Otherwise the notch would also cut whatever is painted afterwards.
    const TCanvasStateGuard Saved(*Surface);
    Surface->IntersectClip(*Path);
    TElement::DrawBorder(DI);
}

// ---------------------------------------------------------------------------
// Frames

void TFrameElement::ParseAttribute(const QString& Param, const QString& Value)
{
    // "src" goes to SetContent alone and does not reach the base class's attribute handling.
    if (Param == u"src")
        SetContent(Value);
    else
        TElement::ParseAttribute(Param, Value);
}

bool TFrameElement::MouseMove(int X, int Y, const THtDrawInfo& DI, bool Outside, TShiftState State)
{
    // Read before the base class handles the move, because that call is what can change the user
    // size.
    const qint32 OldWidth = GetUserWidth();
    const qint32 OldHeight = GetUserHeight();
    const bool Handled = TElement::MouseMove(X, Y, DI, Outside, State);
    if (OldWidth != GetUserWidth() || OldHeight != GetUserHeight())
        if (auto* Set = dynamic_cast<TFrameSetElement*>(Parent()))
            Set->UpdateSize(this, OldWidth, OldHeight);
    return Handled;
}

void TFrameSetElement::ParseAttribute(const QString& Param, const QString& Value)
{
    if (Param == u"rows" || Param == u"cols")
        ParseFrameSizes(Value, Param == u"rows");
    else
        TFrameElement::ParseAttribute(Param, Value);
}

void TFrameSetElement::ParseFrameSizes(const QString& Text, bool AIsRows)
{
    // Rows and columns share this one list, so when a tag has both attributes the one parsed last
    // decides the direction and the sizes.
    IsRows = AIsRows;
    Rows.clear();
    QString Item;
    // Ends one list item. Blank items are dropped, so "50%, 20px" and "(50%),20px" both give two
    // entries although the second has a "," right after a ")".
    const auto Flush = [&] {
        const QString T = Item.trimmed();
        Item.clear();
        if (T.isEmpty())
            return;
        TMeasure M;
        M.Init(BaseStyle());
        M.Parse(T);
        M.Parent = AIsRows ? InnerHeightRef() : InnerWidthRef();
        Rows.push_back(M);
    };
    for (const QChar C : Text) {
        if (C == u',' || C == u'(' || C == u')')
            Flush();
        else
            Item += C;
    }
    // The last item has no separator after it and would be lost without this call.
    Flush();
}

int TFrameSetElement::FrameIndex(const TElement* Frame) const
{
    int Index = -1;
    for (int I = 0; I < Count(); ++I) {
        TElement* C = ChildElement(I);
        // Nested frame sets count as well, since they derive from TFrameElement. Other children,
        // such as comments, do not advance the index, which keeps it in step with Sizes.
        if (dynamic_cast<TFrameElement*>(C))
            ++Index;
        if (C && C == Frame)
            return Index;
    }
    return -1;
}

int TFrameSetElement::FrameSize(const TElement* Frame) const
{
    const int I = FrameIndex(Frame);
    // Gives 0 for an element that is not found and for a frame that has no entry in Sizes yet.
    return I >= 0 && I < int(Sizes.size()) ? Sizes[size_t(I)] : 0;
}

int TFrameSetElement::FrameLeft(const TElement* Frame) const
{
    const int Index = FrameIndex(Frame);
    int Sum = 0;
    // With Sizes 100, 200, 300 the third frame starts at 300. An index of -1 skips the loop and
    // gives 0.
    for (int I = 0; I < Index && I < int(Sizes.size()); ++I)
        Sum += Sizes[size_t(I)];
    return Sum;
}

void TFrameSetElement::UpdateSize(const TElement* Frame, int Width, int Height)
{
    const int I = FrameIndex(Frame);
    // The last frame has no following one to absorb the difference, so its size is left as it is.
    if (I < 0 || I + 1 >= int(Sizes.size()))
        return;
    const int NewSize = IsRows ? Height : Width;
    if (NewSize == 0)
        return;
    // Keeps the sum unchanged: sizes 100 and 200 with a NewSize of 130 become 130 and 170. The
    // neighbour has to be updated first, while the old size is still in the list.
    Sizes[size_t(I) + 1] += Sizes[size_t(I)] - NewSize;
    Sizes[size_t(I)] = NewSize;
}

// ---------------------------------------------------------------------------
// Comments

bool THtCommentElement::CalcStyle(TCSSStyleSheet* Styles)
{
    // The base class computes the whole style, display included, so dsNone can only be set
    // afterwards.
    const bool Changed = TElement::CalcStyle(Styles);
    if (TElementStyle* S = Style())
        S->FDisplay = dsNone;
    return Changed;
}

// ---------------------------------------------------------------------------
// Labels

TElement* THtLabelElement::Target() const
{
    TElement* T = nullptr;
    const QString For = GetAttribute(u"for");
    if (!For.isEmpty())
        T = Document ? GetElementbyId(*Document, For) : nullptr;
    else
        T = AsElement(FindNode(u"input"));
    // Only form controls take a label's clicks: a label naming itself or
    // another label would hand the click on forever.
    return dynamic_cast<TBaseInputElement*>(T) ? T : nullptr;
}

void THtLabelElement::DoMouseDown(float X, float Y, int Shift, bool Ignore, bool Down)
{
    if (TElement* T = Target()) {
        const TElementStyle* TS = T->Style();
        const bool Active = TS && TS->CurrentPC.Contains(pcActive);
        // Passes on a press only while the target is not active and a release only while it is. A
        // target that has already had the event itself, for instance as a child of the label, does
        // not get it twice.
        if (Down != Active) {
            // The label's own X and Y may lie outside the target, so the corner of the target's
            // first box is sent instead.
            const TRectF R = T->Rects(0);
            T->DoMouseDown(float(LayoutRound(T->RealLeft() + R.Left)), float(LayoutRound(T->RealTop() + R.Top)), Shift,
                           Ignore, Down);
        }
    }
    TElement::DoMouseDown(X, Y, Shift, Ignore, Down);
}

bool THtLabelElement::MouseMove(int X, int Y, const THtDrawInfo& DI, bool Outside, TShiftState State)
{
    const bool Handled = TElement::MouseMove(X, Y, DI, Outside, State);
    if (Handled)
        if (TElement* T = Target()) {
            const TElementStyle* S = Style();
            // The target copies the label's hover state rather than testing the mouse position
            // itself, so it also lights up while the mouse is over the label's text.
            T->SetPseudoClass(pcHover, S && S->CurrentPC.Contains(pcHover), false);
        }
    return Handled;
}

void THtLabelElement::StyleChanged(bool ForceRecalc)
{
    TElement::StyleChanged(ForceRecalc);
    if (Document)
        Document->NeedRepaint = true;
}
