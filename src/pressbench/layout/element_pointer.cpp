// Pointer input of the layout element: the press and release of a mouse
// button (active state, click, the start of sizing and dragging), the end of
// a drag and the drop of a dragged element into a sortable container.

#include "pressbench/css/element_style.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/element_walk.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/image_element.h"

#include <cmath>

namespace {

bool SizesWidth(TElementResize R)
{
    return R == erBoth || R == erHorizontal;
}

bool SizesHeight(TElementResize R)
{
    return R == erBoth || R == erVertical;
}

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
    if (Top && Left)
        return 1;
    if (Top && Right)
        return 3;
    if (Bottom && Left)
        return 6;
    if (Bottom && Right)
        return 8;
    if (Top && MidX)
        return 2;
    if (Bottom && MidX)
        return 7;
    if (Left && MidY)
        return 4;
    if (Right && MidY)
        return 5;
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
        if (Flags.Has(efDrag))
            EndDrag(int(std::lround(X)), int(std::lround(Y)));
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
        if (SizesWidth(Resize) && std::fabs(X - (L + OuterRect.Right)) < 5 && Y - T >= OuterRect.Top
            && Y - T <= OuterRect.Bottom)
            BeginSizing(true, false, Y, X);
        if (SizesHeight(Resize) && std::fabs(Y - (T + OuterRect.Bottom)) < 5 && X - L >= OuterRect.Left
            && X - L <= OuterRect.Right)
            BeginSizing(Flags.Has(efHSizeTracking), true, Y, X);
    }
    if (Flags.Has(efDesignerSelected) && !Flags.Has(efTableCell) && D->EnableResize) {
        if (const int Handle = ResizeHandleAt(DocumentOuterRect(*this), X, Y)) {
            D->SizingHandle = quint8(Handle);
            if (HandleSizesWidth(Handle) && SizesWidth(Resize))
                Flags.Include(efHSizeTracking);
            if (HandleSizesHeight(Handle) && SizesHeight(Resize))
                Flags.Include(efVSizeTracking);
        }
    }
    if (!D->SizingElement && !D->DragElement
        && (S->Draggable() == dgTrue || GetAttribute(QStringLiteral("draggable")) == u"true"))
        BeginDrag(int(std::lround(X)), int(std::lround(Y)));
}

void TElement::BeginSizing(bool Horizontal, bool Vertical, float /*Y*/, float /*X*/)
{
    if (!Document)
        return;
    Document->SizingElement = this;
    const TElementResize Resize = Style() ? Style()->Resize() : erNone;
    if (Horizontal && SizesWidth(Resize))
        Flags.Include(efHSizeTracking);
    if (Vertical && SizesHeight(Resize))
        Flags.Include(efVSizeTracking);
    Document->SizingHandle = Horizontal && Vertical ? 8 : Vertical ? 7 : 5;
}

void TElement::EndSizing()
{
    Flags.Exclude(efHSizeTracking);
    Flags.Exclude(efVSizeTracking);
}

void TElement::BeginDrag(int X, int Y)
{
    if (!Document)
        return;
    Flags.Include(efDrag);
    Flags.Exclude(efDragMoved);
    Document->DragPoint = TPoint{X, Y};
    Document->DragElement = this;
    Document->DragSavedPosition = Style() ? Style()->FPosition : epStatic;
    // The style pass makes a dragged static element relative.
    Document->RecalcStyles();
}

void TElement::EndDrag(int X, int Y)
{
    Flags.Exclude(efDrag);
    const bool Moved = Flags.Has(efDragMoved);
    Flags.Exclude(efDragMoved);
    THtDocument* D = Document;
    if (!D)
        return;
    const auto* C = AsElement(Container);
    if (Moved && C && C != this && C->HasClass(QStringLiteral("sortable")) && Style()
        && Style()->FPosition != epAbsolute)
        DropDraggedElement(X, Y);
    D->NeedRepaint = true;
    if (TElementStyle* S = Style())
        S->FPosition = D->DragSavedPosition;
    if (D->DragElement == this)
        D->DragElement = nullptr;
    D->DragX = 0;
    D->DragY = 0;
}
