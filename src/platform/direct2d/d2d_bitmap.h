#pragma once
// Bitmaps of the Direct2D device layer: premultiplied 32-bit pixels that
// render targets draw and brushes tile. A bitmap whose alpha is ignored is
// stored fully opaque. Shared by owners (brushes, images, caches).

#include "platform/direct2d/d2d_bitmap_types.h"
#include "platform/graphics/gfx_bitmap.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <memory>

class TD2DRenderTarget;

class TD2DBitmap
{
public:
    // Transparent black of Size (opaque black when the alpha is ignored);
    // raises EGraphicsError for negative sizes or sizes above
    // TGfxBitmap32::MaxPixels. An empty size makes an empty bitmap.
    TD2DBitmap(const QSize& Size, TD2DAlphaMode Mode);
    // A copy of Pixels (any format) as premultiplied 32-bit pixels; a null
    // image makes an empty bitmap.
    static std::shared_ptr<TD2DBitmap> FromImage(const QImage& Pixels, TD2DAlphaMode Mode);

    QSize Size() const { return FSurface.Image().size(); }
    bool IsEmpty() const { return FSurface.IsEmpty(); }
    TD2DAlphaMode AlphaMode() const { return FMode; }
    const QImage& Image() const { return FSurface.Image(); }

    // Copies Src (device pixels of Target) to At; false when the target
    // draws to no pixels or Src lies outside them. Parts outside either
    // surface are left alone.
    bool CopyFromRenderTarget(const QPoint& At, const TD2DRenderTarget& Target, const QRect& Src);
    // Copies Src of Pixels to At without blending.
    void CopyFromImage(const QPoint& At, const QImage& Pixels, const QRect& Src);

private:
    void Opaque(const QRect& R);

    TGfxBitmap32 FSurface;
    TD2DAlphaMode FMode;
};

using TD2DBitmapRef = std::shared_ptr<const TD2DBitmap>;
