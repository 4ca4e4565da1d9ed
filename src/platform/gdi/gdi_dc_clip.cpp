/*
 * Keeps a device context's clip as an optional path in device pixels and answers questions about
 * it. Rectangles arrive in logical units and are mapped through the DC's transform, while regions
 * are taken as they are; both meet in CombineClip, which stores the new clip that ClipKind then
 * classifies. No clip at all means the whole surface is visible, whereas an empty path means
 * nothing is.
 */
#include "platform/gdi/gdi_dc.h"

#include "platform/gdi/gdi_dc_object.h"
#include "platform/gdi/gdi_errors.h"
#include "platform/gdi/gdi_objects.h"

#include <QPolygonF>

#include <cmath>

namespace {

int ClipKind(const TGdiDC& D)
{
    if (!D.S.Clip)
        return SIMPLEREGION;
    // A path with area can still cover no pixel centre: a rectangle from 0.1 to 0.4 does not reach
    // the one at 0.5, so it counts as null.
    if (gdi::PixelBox(*D.S.Clip).isEmpty())
        return NULLREGION;
    return gdi::IsRectPath(*D.S.Clip, nullptr) ? SIMPLEREGION : COMPLEXREGION;
}

QPainterPath LogicalRect(const TGdiDC& D, qint32 Left, qint32 Top, qint32 Right, qint32 Bottom)
{
    // Corners may come in either order; a rectangle without width or height gives an empty path,
    // so intersecting with it hides everything.
    const QRectF R = QRectF(QPointF(Left, Top), QPointF(Right, Bottom)).normalized();
    QPainterPath P;
    if (!R.isEmpty())
        P.addPolygon(D.Transform().map(QPolygonF(R)));
    P.closeSubpath();
    return P;
}

int ClipRect(HDC DC, qint32 Left, qint32 Top, qint32 Right, qint32 Bottom, int Mode)
{
    TGdiDC* D = gdi::DC(DC);
    if (!D)
        return ERROR;
    D->CombineClip(LogicalRect(*D, Left, Top, Right, Bottom), Mode);
    return ClipKind(*D);
}

}  // namespace

void TGdiDC::CombineClip(const QPainterPath& Device, int Mode)
{
    // Without a clip everything on the surface is visible.
    const QPainterPath Current = S.Clip ? *S.Clip : gdi::RectPath(Surface().Bounds());
    QPainterPath R;
    switch (Mode) {
    case RGN_AND:
        R = Current.intersected(Device);
        // Keep rectangles as rectangles: painters clip those fastest.
        if (QRectF A, B; gdi::IsRectPath(Current, &A) && gdi::IsRectPath(Device, &B))
            R = gdi::RectPath(A.intersected(B));
        break;
    case RGN_OR: R = Current.united(Device); break;
    case RGN_XOR: R = Current.united(Device).subtracted(Current.intersected(Device)); break;
    case RGN_DIFF: R = Current.subtracted(Device); break;
    default: R = Device; break;
    }
    S.Clip = R;
}

QRect TGdiDC::DeviceClipBox() const
{
    return S.Clip ? gdi::PixelBox(*S.Clip) : Surface().Bounds();
}

int SelectClipRgn(HDC DC, HRGN Region)
{
    return ExtSelectClipRgn(DC, Region, RGN_COPY);
}

int ExtSelectClipRgn(HDC DC, HRGN Region, int Mode)
{
    TGdiDC* D = gdi::DC(DC);
    if (!D || Mode < RGN_AND || Mode > RGN_COPY)
        return ERROR;
    if (!Region) {
        if (Mode != RGN_COPY)
            return ERROR;
        D->S.Clip.reset();
        return SIMPLEREGION;
    }
    if (GetObjectType(Region) != OBJ_REGION) {
        SetLastError(ERROR_INVALID_HANDLE);
        return ERROR;
    }
    D->CombineClip(RegionPath(Region), Mode);
    return ClipKind(*D);
}

int IntersectClipRect(HDC DC, qint32 Left, qint32 Top, qint32 Right, qint32 Bottom)
{
    return ClipRect(DC, Left, Top, Right, Bottom, RGN_AND);
}

int ExcludeClipRect(HDC DC, qint32 Left, qint32 Top, qint32 Right, qint32 Bottom)
{
    return ClipRect(DC, Left, Top, Right, Bottom, RGN_DIFF);
}

int GetClipBox(HDC DC, RECT& Box)
{
    TGdiDC* D = gdi::DC(DC);
    if (!D)
        return ERROR;
    const QRect Device = D->DeviceClipBox();
    bool Invertible = true;
    const QTransform Back = D->Transform().inverted(&Invertible);
    if (Device.isEmpty() || !Invertible) {
        Box = RECT{};
        return Device.isEmpty() ? NULLREGION : ERROR;
    }
    // Rounding outward keeps partly covered logical units: a device box 0..5 under a scale of 2 is
    // 0..2.5 and comes back as 0..3.
    const QRectF L = Back.mapRect(QRectF(Device));
    Box = RECT{gdi::ToInt(std::floor(L.left())), gdi::ToInt(std::floor(L.top())), gdi::ToInt(std::ceil(L.right())),
               gdi::ToInt(std::ceil(L.bottom()))};
    return ClipKind(*D);
}

// Answers -1 for a bad handle, 0 without touching Region when there is no clip, and 1 after
// copying the clip into the caller's existing region.
int GetClipRgn(HDC DC, HRGN Region)
{
    TGdiDC* D = gdi::DC(DC);
    auto* R = gdi::FindAs<TGdiRegionObject>(Region.Id, OBJ_REGION);
    if (!D || !R)
        return -1;
    if (!D->S.Clip)
        return 0;
    R->Path = *D->S.Clip;
    return 1;
}
