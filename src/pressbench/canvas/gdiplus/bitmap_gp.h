#pragma once
// The off-screen bitmap of the QPainter back-end: a 32-bit surface of
// premultiplied B, G, R, A pixels, rows top-down in memory (stride width x
// 4). VerticalInverted stays 1 as for every back-end bitmap: the shadow
// cut-out arithmetic relies on it, while pixel operations work in device
// rows. The bitmap is itself a drawing target (GetCanvas answers it as a
// TGfxTarget), so a scene can draw on it.

#include "platform/graphics/gfx_bitmap.h"
#include "platform/graphics/gfx_target.h"
#include "pressbench/canvas/canvas_image.h"

#include <QImage>
#include <QtGlobal>

class THtBitmapGP : public THtBitmap, public TGfxTarget
{
public:
    THtBitmapGP() = default;

    static THtBitmapClass StaticClass() { return HtClassOf<THtBitmap, THtBitmapGP>(); }

    qint32 GetHeight() const override { return FSurface.Height(); }
    qint32 GetWidth() const override { return FSurface.Width(); }
    // This bitmap as a TGfxTarget*.
    void* GetCanvas() const override;
    // The pixels; null while the size is empty.
    void* GetBuffer() override { return FSurface.Bits(); }
    THtBitmap& Create(qint32 AWidth, qint32 AHeight, bool DIB) override;
    // R (device pixels) clipped to the bitmap, filled with Color
    // premultiplied by its alpha.
    void FillRect(const TRect& R, quint32 Color) override;
    // Canvas: a TGfxTarget whose device is an image (else EHtInvalidCast);
    // copies R of it to (0, 0) without blending.
    void CopyFromCanvas(void* Canvas, const TRect& R) override;
    // Canvas: a TGfxTarget. Without blending the pixels replace the
    // target's at R's top-left in their own size; with it they are blended
    // source-over into R with the constant Alpha.
    void DrawOnCanvas(void* Canvas, const TRect& R, quint8 Alpha, bool DoAlphaBlend) override;
    // Keeps the overlapping top-left pixels; 0 in either size frees them.
    // Raises EGraphicsError (old pixels kept) for sizes it cannot hold.
    void SetSize(qint32 NewWidth, qint32 NewHeight) override;

    QPaintDevice* Device() const override;
    QImage& Image() { return FSurface.Image(); }
    const QImage& Image() const { return FSurface.Image(); }
    qint32 Stride() const { return FSurface.Stride(); }
    TGfxBitmap32& Surface() { return FSurface; }

    bool Valid = false;  // the pixels hold a painted scene

private:
    mutable TGfxBitmap32 FSurface;  // a painter opened on it changes pixels only
};
