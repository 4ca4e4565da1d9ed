/*
 * Runs a DC's path through its stages with two flags: BeginPath sets PathOpen, EndPath trades it
 * for PathEnded, and the calls that use a finished path get the DC from Ended, which demands that
 * state. The stored points are device coordinates, so drawing and reading back map them through
 * the inverse of the DC's transform, while regions and clips take them as they are. Filling,
 * stroking, region and clip calls empty the path when done; WidenPath replaces it and GetPath
 * leaves it.
 */
#include "platform/gdi/gdi_paths.h"

#include "platform/gdi/gdi_dc_object.h"
#include "platform/gdi/gdi_errors.h"

#include <QPainterPathStroker>

#include <cmath>

namespace {

// The DC with an ended path; null (and the last error) otherwise.
TGdiDC* Ended(HDC DC)
{
    TGdiDC* D = gdi::DC(DC);
    if (D && (!D->PathEnded || D->PathOpen)) {
        SetLastError(ERROR_CAN_NOT_COMPLETE);
        return nullptr;
    }
    return D;
}

// Leaves PathOpen alone: callers coming through Ended have it false already, and AbortPath clears
// it itself.
void Consume(TGdiDC& D)
{
    D.Path.Clear();
    D.PathEnded = false;
}

// Fills and/or strokes the ended path (device coordinates) through the
// DC's transform, so that pens and brushes keep their world units.
bool DrawPath(HDC DC, bool Fill, bool Stroke)
{
    TGdiDC* D = Ended(DC);
    if (!D)
        return false;
    // A singular transform, such as a scale of 0, has no way back to world units; the call then
    // fails with the path kept, still ended.
    bool Invertible = true;
    const QTransform Back = D->Transform().inverted(&Invertible);
    if (!Invertible)
        return false;
    QPainterPath Shape = D->Path.ToPainterPath(D->FillRule());
    Shape = Back.map(Shape);
    const bool Ok =
        D->FillAndStroke(Fill ? &Shape : nullptr, Stroke ? &Shape : nullptr, D->CurrentBrush(), D->CurrentPen());
    // The path is used up even when painting failed, so another attempt needs a new one.
    Consume(*D);
    return Ok;
}

}  // namespace

bool BeginPath(HDC DC)
{
    TGdiDC* D = gdi::DC(DC);
    if (!D)
        return false;
    D->Path.Clear();
    D->PathOpen = true;
    D->PathEnded = false;
    return true;
}

bool EndPath(HDC DC)
{
    TGdiDC* D = gdi::DC(DC);
    if (!D || !D->PathOpen) {
        SetLastError(ERROR_CAN_NOT_COMPLETE);
        return false;
    }
    D->PathOpen = false;
    D->PathEnded = true;
    return true;
}

bool AbortPath(HDC DC)
{
    TGdiDC* D = gdi::DC(DC);
    if (!D)
        return false;
    D->PathOpen = false;
    Consume(*D);
    return true;
}

bool CloseFigure(HDC DC)
{
    TGdiDC* D = gdi::DC(DC);
    if (!D || !D->PathOpen || D->Path.Empty()) {
        SetLastError(ERROR_CAN_NOT_COMPLETE);
        return false;
    }
    D->Path.CloseFigure();
    return true;
}

bool FillPath(HDC DC)
{
    return DrawPath(DC, true, false);
}

bool StrokePath(HDC DC)
{
    return DrawPath(DC, false, true);
}

bool StrokeAndFillPath(HDC DC)
{
    return DrawPath(DC, true, true);
}

bool WidenPath(HDC DC)
{
    TGdiDC* D = Ended(DC);
    if (!D)
        return false;
    const TGdiPenObject* Pen = D->PenObject();
    bool Invertible = true;
    const QTransform T = D->Transform();
    const QTransform Back = T.inverted(&Invertible);
    if (!Pen || !Invertible || Pen->IsNull()) {
        SetLastError(ERROR_CAN_NOT_COMPLETE);
        return false;
    }
    const QPen P = D->CurrentPen();
    QPainterPathStroker Stroker;
    Stroker.setCapStyle(P.capStyle());
    Stroker.setJoinStyle(P.joinStyle());
    Stroker.setMiterLimit(P.miterLimit());
    if (P.style() == Qt::CustomDashLine)
        Stroker.setDashPattern(P.dashPattern());
    // A geometric pen widens in world units, a cosmetic one by a device
    // pixel.
    const bool Geometric = Pen->Geometric() && Pen->Width > 0;
    Stroker.setWidth(Geometric ? Pen->Width : 1);
    const QPainterPath Device = D->Path.ToPainterPath(D->FillRule());
    // The stored outline is in device pixels, so for a geometric pen it goes back to world units,
    // is widened there and is mapped forward again: under a scale of 3, a pen of width 2 gives a
    // band 6 pixels wide.
    const QPainterPath Wide = Geometric ? T.map(Stroker.createStroke(Back.map(Device))) : Stroker.createStroke(Device);
    // The outline is filled with the DC's fill mode later: without overlaps
    // both modes give the same area.
    D->Path.Clear();
    // PathEnded stays set, so the widened area can be filled or made a region next.
    D->Path.AddPath(Wide.simplified(), true);
    return true;
}

int GetPath(HDC DC, POINT* Points, quint8* Types, int Size)
{
    TGdiDC* D = Ended(DC);
    if (!D)
        return -1;
    // The count is answered before the size check, so a caller can ask with Size 0, allocate and
    // call again.
    const int Count = int(D->Path.Points.size());
    if (Size == 0 || !Points || !Types)
        return Count;
    if (Size < Count) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    bool Invertible = true;
    const QTransform Back = D->Transform().inverted(&Invertible);
    if (!Invertible)
        return -1;
    for (int I = 0; I < Count; ++I) {
        const QPointF P = Back.map(D->Path.Points[size_t(I)]);
        Points[I] = POINT{gdi::ToInt(P.x()), gdi::ToInt(P.y())};
        Types[I] = D->Path.Types[size_t(I)];
    }
    return Count;
}

HRGN PathToRegion(HDC DC)
{
    TGdiDC* D = Ended(DC);
    if (!D)
        return {};
    QPainterPath Area = D->Path.ToPainterPath(D->FillRule());
    Consume(*D);
    return HRGN{gdi::Insert(std::make_unique<TGdiRegionObject>(std::move(Area)))};
}

bool SelectClipPath(HDC DC, int Mode)
{
    // A Mode outside RGN_AND to RGN_COPY fails with the path kept for another try.
    TGdiDC* D = Ended(DC);
    if (!D || Mode < RGN_AND || Mode > RGN_COPY)
        return false;
    D->CombineClip(D->Path.ToPainterPath(D->FillRule()), Mode);
    Consume(*D);
    return true;
}
