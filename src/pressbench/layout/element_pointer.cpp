// Pointer input of the layout element: the press and release of a mouse
// button (active state, click, the start of sizing and dragging). Dragging
// and sizing themselves are in drag_sizing.cpp.

#include "pressbench/css/element_style.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/drag_sizing.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/element_walk.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/image_element.h"
#include "pressbench/layout/layout_round.h"

#include <cmath>

namespace {

// Handles on the left or right edge size the width; on the top or bottom
// edge the height.
bool HandleSizesWidth(int Handle)
{
    return Handle == 1 || Handle == 3 || Handle == 4 || Handle == 5 || Handle == 6 || Handle == 8;
}

bool HandleSizesHeight(int Handle)
{
    return Handle == 1 || Handle == 2 || Handle == 3 || Handle == 6 || Handle == 7 || Handle == 8;
}

// Where a press may grab an edge: from 4 px outside to 8 px inside.
bool NearEdge(float P, float Edge, bool InsideIsLess)
{
    const float Inside = InsideIsLess ? Edge - P : P - Edge;
    return Inside >= -4 && Inside <= 8;
}

// The element's margin box in document coordinates.
TRectF DocumentOuterRect(const TElement& E)
{
    const float L = E.RealLeft();
    const float T = E.RealTop();
    return {L + E.OuterRect.Left, T + E.OuterRect.Top, L + E.OuterRect.Right, T + E.OuterRect.Bottom};
}

// Removes :active when the release handling leaves, also on failure.
class TActiveRelease
{
public:
    explicit TActiveRelease(TElementStyle* AStyle) : S(AStyle) {}
    ~TActiveRelease()
    {
        if (S)
            S->ApplyPseudoClass(pcActive, false);
    }
    TActiveRelease(const TActiveRelease&) = delete;
    TActiveRelease& operator=(const TActiveRelease&) = delete;

private:
    TElementStyle* S;
};

}  // namespace

int ResizeHandleAt(const TRectF& R, float X, float Y)
{
    const bool Left = NearEdge(X, R.Left, false);
    const bool Right = NearEdge(X, R.Right, true);
    const bool Top = NearEdge(Y, R.Top, false);
    const bool Bottom = NearEdge(Y, R.Bottom, true);
    const bool MidX = std::fabs(X - (R.Left + R.Right) / 2) <= 4;
    const bool MidY = std::fabs(Y - (R.Top + R.Bottom) / 2) <= 4;
    // The first match wins: on a small box a corner before an edge middle.
    if (Top && Left)
        return 1;
    if (Bottom && Left)
        return 6;
    if (Top && Right)
        return 3;
    if (Bottom && Right)
        return 8;
    if (MidY && Left)
        return 4;
    if (MidX && Top)
        return 2;
    if (Right && MidY)
        return 5;
    if (MidX && Bottom)
        return 7;
    return 0;
}

void THtDocument::DoOnClick(TElement* Sender, int Shift)
{
    AddElementEvent(Sender, QStringLiteral("click"), Shift);
    if (Shift & ssDouble)
        AddElementEvent(Sender, QStringLiteral("dblclick"), Shift);
}

void TElement::DoMouseDown(float X, float Y, int Shift, bool Ignore, bool Down)
{
    TElementStyle* S = Style();
    THtDocument* D = Document;
    if (!S || !D)
        return;
    if (!Down) {
        if (S->CurrentPC.Contains(pcActive)) {
            const TActiveRelease Release(S);
            if (!Flags.Has(efDragMoved) && !Ignore) {
                RunEvent(QStringLiteral("mouseup"), Shift);
                D->DoOnClick(this, Shift);
            }
        }
        // EndDrag clears the drag flags itself and may free the element
        // (a dropped group tag): nothing touches it afterwards.
        if (Flags.Has(efDrag))
            EndDrag(LayoutRound(X), LayoutRound(Y));
        else
            Flags.Exclude(efDragMoved);
        return;
    }

    if (S->ApplyPseudoClass(pcActive, true))
        RunEvent(QStringLiteral("mousedown"), Shift);
    const TElementResize Resize = S->Resize();
    if (D->SizingElement == this) {
        const float L = RealLeft();
        const float T = RealTop();
        D->SizingFreeAspect = dynamic_cast<TImageElement*>(this) && (Shift & ssShift);
        if (ResizesWidth(Resize) && std::fabs(X - (L + OuterRect.Right)) < 5 && Y - T >= OuterRect.Top
            && Y - T <= OuterRect.Bottom)
            BeginSizing(true, false, Y, X);
        if (ResizesHeight(Resize) && std::fabs(Y - (T + OuterRect.Bottom)) < 5 && X - L >= OuterRect.Left
            && X - L <= OuterRect.Right)
            BeginSizing(Flags.Has(efHSizeTracking), true, Y, X);
    }
    if (Flags.Has(efDesignerSelected) && !Flags.Has(efTableCell) && D->EnableResize) {
        if (const int Handle = ResizeHandleAt(DocumentOuterRect(*this), X, Y)) {
            D->SizingHandle = quint8(Handle);
            if (HandleSizesWidth(Handle) && ResizesWidth(Resize))
                Flags.Include(efHSizeTracking);
            if (HandleSizesHeight(Handle) && ResizesHeight(Resize))
                Flags.Include(efVSizeTracking);
        }
    }
    if (!D->SizingElement && !D->DragElement
        && (S->Draggable() == dgTrue || GetAttribute(QStringLiteral("draggable")) == u"true"))
        BeginDrag(LayoutRound(X), LayoutRound(Y));
}
