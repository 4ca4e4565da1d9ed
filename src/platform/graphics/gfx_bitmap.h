#pragma once
// A 32-bit off-screen surface: premultiplied pixels stored blue, green, red,
// alpha, rows top-down, stride width x 4. Sizes are checked before anything
// is allocated.

#include "platform/core/errors.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QtGlobal>

// Failures of the device layer, with the system's message.
DECLARE_EXCEPTION(EGraphicsError, Exception)

class TGfxBitmap32
{
public:
    // The largest surface accepted, in pixels.
    static constexpr qint64 MaxPixels = qint64(1) << 28;

    TGfxBitmap32() = default;
    // Transparent black of AWidth x AHeight (see Resize).
    TGfxBitmap32(qint32 AWidth, qint32 AHeight);

    // A width or height of 0 frees the pixels. Otherwise new pixels,
    // transparent black, with the overlapping top-left part of the old ones
    // copied over. Negative sizes and sizes above MaxPixels raise
    // EGraphicsError and keep the old pixels.
    void Resize(qint32 AWidth, qint32 AHeight);
    bool IsEmpty() const { return FImage.isNull(); }
    qint32 Width() const { return FImage.width(); }
    qint32 Height() const { return FImage.height(); }
    qint32 Stride() const { return qint32(FImage.bytesPerLine()); }
    // Null for an empty surface.
    uchar* Bits() { return FImage.isNull() ? nullptr : FImage.bits(); }
    QImage& Image() { return FImage; }
    const QImage& Image() const { return FImage; }

    // Plain pixel copy (no blending) of SrcR of Source to At, clipped to
    // both surfaces; Source may be this surface's own image.
    void CopyFrom(const QImage& Source, const QRect& SrcR, const QPoint& At);

private:
    QImage FImage;
};
