/*
 * Keeps the pixels in one surface and brings outside pixels in through CopyFromImage, which then
 * restores full alpha over the written rectangle if the mode is Ignore. Copies from a render
 * target are first clipped to its pixels.
 */
#include "platform/direct2d/d2d_bitmap.h"

#include "platform/direct2d/d2d_target.h"

TD2DBitmap::TD2DBitmap(const QSize& Size, TD2DAlphaMode Mode) : FMode(Mode)
{
    FSurface.Resize(Size.width(), Size.height());
    Opaque(QRect(QPoint(0, 0), this->Size()));
}

std::shared_ptr<TD2DBitmap> TD2DBitmap::FromImage(const QImage& Pixels, TD2DAlphaMode Mode)
{
    auto Result = std::make_shared<TD2DBitmap>(Pixels.size(), Mode);
    Result->CopyFromImage(QPoint(0, 0), Pixels, Pixels.rect());
    return Result;
}

void TD2DBitmap::Opaque(const QRect& R)
{
    if (FMode != TD2DAlphaMode::Ignore || FSurface.IsEmpty())
        return;
    // R may reach past the surface, because CopyFromImage passes its destination unclipped; the
    // intersection keeps the row and column indexes in range.
    const QRect Area = R & FSurface.Image().rect();
    for (int y = Area.top(); y <= Area.bottom(); ++y) {
        auto* Row = reinterpret_cast<quint32*>(FSurface.Image().scanLine(y));
        for (int x = Area.left(); x <= Area.right(); ++x)
            Row[x] |= 0xFF000000u;
    }
}

void TD2DBitmap::CopyFromImage(const QPoint& At, const QImage& Pixels, const QRect& Src)
{
    FSurface.CopyFrom(Pixels, Src, At);
    Opaque(QRect(At, Src.size()));
}

bool TD2DBitmap::CopyFromRenderTarget(const QPoint& At, const TD2DRenderTarget& Target, const QRect& Src)
{
    const QImage* Pixels = Target.Pixels();
    if (!Pixels)
        return false;
    // Src is in the render target's pixels, which start at PixelRect's corner.
    const QRect From = Src.translated(Target.PixelRect().topLeft());
    const QRect Area = From & Target.PixelRect();
    if (Area.isEmpty())
        return false;
    // Clipping at the left or top moves the destination by the same amount: if Src starts 3 pixels
    // left of the target, the copy lands 3 pixels right of At.
    CopyFromImage(At + (Area.topLeft() - From.topLeft()), *Pixels, Area);
    return true;
}
