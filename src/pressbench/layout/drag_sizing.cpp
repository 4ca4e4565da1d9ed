// Dragging and interactive sizing: the drag threshold and the drag events,
// the CSS a finished drag leaves, and the size tracking that turns mouse
// positions into a user width and height.

#include "pressbench/layout/drag_sizing.h"

#include "pressbench/css/background_transform_shadow.h"
#include "pressbench/css/element_style.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/document_queries.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/image_element.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/mouse_walk.h"
#include "pressbench/layout/table_queries.h"

#include <cstdlib>

namespace {

// Handles on the left edge measure the width from the right border.
bool LeftEdgeHandle(int Handle)
{
    return Handle == 1 || Handle == 4 || Handle == 6;
}

bool TopEdgeHandle(int Handle)
{
    return Handle >= 1 && Handle <= 3;
}

bool CornerHandle(int Handle)
{
    return Handle == 1 || Handle == 3 || Handle == 6 || Handle == 8;
}

// Integer sums of mouse points and offsets stay in range.
int Sum(qint64 A, qint64 B)
{
    return LayoutSaturate(double(A + B));
}

// The translation of the element's transform in whole pixels (0 when
// absent).
void RoundedTranslate(TElementStyle& S, int& X, int& Y)
{
    TTransform T;
    S.GetTransform(T, false);
    TMeasure* TX = T.TranslateX(false);
    X = TX ? LayoutRound(TX->GetValue()) : 0;
    TMeasure* TY = T.TranslateY(false);
    Y = TY ? LayoutRound(TY->GetValue()) : 0;
}

// The CSS a moved element keeps: a positioned one its new left and top, a
// static one with a transform its translation. Only numbers we format go
// into the text.
void WriteDragEndCSS(TElement& E, const THtDocument& D)
{
    TElementStyle* S = E.Style();
    if (!S)
        return;
    if (D.DragSavedPosition != epStatic && S->FPosition != epStatic) {
        const TElement* C = AsElement(E.Container);
        const float* WidthBase = C ? C->InnerWidthRef() : nullptr;
        const float* HeightBase = C ? C->InnerHeightRef() : nullptr;
        const int Left = Sum(DragWholeOffset(*S, true, WidthBase), D.DragX);
        const int Top = Sum(DragWholeOffset(*S, false, HeightBase), D.DragY);
        E.AddCSS(QStringLiteral("left: %1px;").arg(Left), true, 0);
        E.AddCSS(QStringLiteral("top: %1px;").arg(Top), true, 0);
    } else if (D.DragSavedPosition == epStatic && S->HasTransform()) {
        int X = 0;
        int Y = 0;
        RoundedTranslate(*S, X, Y);
        // Numbers without a unit are no CSS lengths: the move would be lost.
        E.AddCSS(QStringLiteral("transform: translate(%1px, %2px);").arg(Sum(X, D.DragX)).arg(Sum(Y, D.DragY)), false,
                 0);
    }
}

// "drop" on the element under the point and every ancestor, innermost
// first, with that element as the event target.
void FireDrop(THtDocument& D, int X, int Y)
{
    THtLineBlock* Block = nullptr;
    GetLineBlockAt(D, QStringLiteral("*"), QString(), Block, float(Y), float(X));
    TElement* Target = Block ? Block->E : nullptr;
    if (!Target)
        return;
    D.Event.Target = Target;
    for (TElement* E = Target; E; E = E->Parent())
        E->RunEvent(QStringLiteral("drop"), 0);
}

// A group tag released over a header cell ungroups the cell's table by the
// tag's field and leaves the tree: E is freed.
void DropGroupTag(TElement& E, THtDocument& D, int X, int Y)
{
    if (E.GetAttribute(QStringLiteral("class")) != u"group-tag")
        return;
    THtLineBlock* Block = nullptr;
    GetLineBlockAt(D, QStringLiteral("th"), QString(), Block, float(Y), float(X));
    TElement* Cell = Block ? Block->E : nullptr;
    const IHtTableQueries& Tables = TableQueries();
    if (!Cell || !Tables.IsTableCell(Cell))
        return;
    if (TElement* Table = Tables.CellTable(Cell))
        Tables.UngroupField(Table, E.GetAttribute(QStringLiteral("field")), Tables.CellColumn(Cell));
    E.StyleChanged(false);
    D.NeedRecalc = true;
    if (TElement* Parent = E.Parent())
        Parent->DeleteChild(&E);
}

}  // namespace

bool ResizesWidth(TElementResize R)
{
    return R == erBoth || R == erHorizontal;
}

bool ResizesHeight(TElementResize R)
{
    return R == erBoth || R == erVertical;
}

int DragWholeOffset(TElementStyle& S, bool Horizontal, const float* Base)
{
    TMeasure M;
    if (Horizontal)
        S.Left(M);
    else
        S.Top(M);
    M.Parent = Base;
    return M.GetAuto() ? 0 : M.GetZoomedValue();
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

void TElement::DragMove(int X, int Y, int Shift)
{
    THtDocument* D = Document;
    if (!D || !Flags.Has(efDrag) || X <= 0)
        return;
    const qint64 DX = qint64(X) - D->DragPoint.X;
    const qint64 DY = qint64(Y) - D->DragPoint.Y;
    if (!Flags.Has(efDragMoved)) {
        if (std::llabs(DX) <= 10 && std::llabs(DY) <= 10)
            return;
        RunEvent(QStringLiteral("dragstart"), Shift);
    }
    Flags.Include(efDragMoved);
    D->DragX = LayoutSaturate(double(DX));
    D->DragY = LayoutSaturate(double(DY));
    D->NeedRepaint = true;
    if (D->OnElementDragMoved)
        D->OnElementDragMoved(this, D->DragPoint);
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
    else if (Moved)
        WriteDragEndCSS(*this, *D);
    D->NeedRepaint = true;
    if (Moved) {
        FireDrop(*D, X, Y);
        RunEvent(QStringLiteral("dragend"), 0);
    }
    if (TElementStyle* S = Style())
        S->FPosition = D->DragSavedPosition;
    if (Moved && D->OnElementDragEnd)
        D->OnElementDragEnd(this, TPoint{X, Y});
    D->DragX = 0;
    D->DragY = 0;
    if (D->DragElement == this)
        D->DragElement = nullptr;
    // Last: a dropped group tag frees this element.
    DropGroupTag(*this, *D, X, Y);
}

void TElement::BeginSizing(bool Horizontal, bool Vertical, float /*Y*/, float /*X*/)
{
    if (!Document)
        return;
    Document->SizingElement = this;
    const TElementResize Resize = Style() ? Style()->Resize() : erNone;
    if (Horizontal && ResizesWidth(Resize))
        Flags.Include(efHSizeTracking);
    if (Vertical && ResizesHeight(Resize))
        Flags.Include(efVSizeTracking);
    Document->SizingHandle = Horizontal && Vertical ? 8 : Vertical ? 7 : 5;
}

void TElement::EndSizing()
{
    Flags.Exclude(efHSizeTracking);
    Flags.Exclude(efVSizeTracking);
}

void TElement::SizeTrack(int X, int Y)
{
    THtDocument* D = Document;
    if (!D)
        return;
    const TPointF P = DocumenttoClient(TPointF{float(X), float(Y)});
    const TRectF B = BorderRect();
    const int Handle = D->SizingHandle;
    const bool Image = dynamic_cast<TImageElement*>(this) != nullptr;
    if (Flags.Has(efHSizeTracking)) {
        int W = LeftEdgeHandle(Handle) ? LayoutRound(B.Right + GetSurfaceLeft() + InnerDeltaX() - P.X)
                                       : LayoutRound(P.X - B.Left - GetSurfaceLeft() - InnerDeltaX());
        W = std::max(W, 1);
        // A jump to a tiny size is a slip of the mouse.
        const qint32 U = GetUserWidth();
        if (U > 0 && W < 10 && qint64(U) - W > 20)
            W = U;
        SetUserWidth(W);
        if (D->ProportionalImageResize && (Tag() == u"img" || Tag() == u"svg") && !D->SizingFreeAspect
            && CalcWidth() != 0)
            SetUserHeight(LayoutRound(float(GetUserWidth()) * CalcHeight() / CalcWidth()));
        D->Cursor = crSizeWE;
        if (!(Flags.Has(efDesignerSelected) && Tag() == u"img"))
            D->NeedRecalc = true;
        D->NeedRepaint = true;
    }
    if (Flags.Has(efVSizeTracking)) {
        int H = TopEdgeHandle(Handle) ? LayoutRound(InnerDeltaY() + B.Bottom + GetRealTop() - P.Y)
                                      : LayoutRound(P.Y - B.Top - GetRealTop() - InnerDeltaY());
        H = std::max(H, 1);
        SetUserHeight(H);
        if ((CornerHandle(Handle) || D->ProportionalImageResize) && Image && !D->SizingFreeAspect && CalcWidth() != 0
            && CalcHeight() != 0)
            SetUserWidth(LayoutRound(float(GetUserHeight()) * CalcWidth() / CalcHeight()));
        D->Cursor = crSizeNS;
        if (!Flags.Has(efDesignerSelected))
            D->NeedRecalc = true;
        D->NeedRepaint = true;
    }
}
