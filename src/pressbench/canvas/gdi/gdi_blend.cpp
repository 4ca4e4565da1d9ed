/*
 * Fills a rectangle with one blended colour: a one-pixel image gets a DC of its own, and
 * AlphaBlend stretches it, using the constant alpha alone or multiplied with the pixel's.
 */
#include "pressbench/canvas/gdi/gdi_blend.h"

#include "platform/gdi/gdi_blit.h"
#include "pressbench/canvas/gdi/gdi_handles.h"

#include <QImage>

bool BlendPixel(HDC Dest, qint32 X, qint32 Y, qint32 Width, qint32 Height, quint32 Pixel, quint8 ConstantAlpha,
                bool PerPixelAlpha)
{
    QImage Source(1, 1, QImage::Format_ARGB32_Premultiplied);
    Source.setPixel(0, 0, Pixel);
    const TOwnedDC SourceDC(CreateImageDC(Source));
    BLENDFUNCTION Blend;
    Blend.SourceConstantAlpha = ConstantAlpha;
    Blend.AlphaFormat = PerPixelAlpha ? AC_SRC_ALPHA : 0;
    return AlphaBlend(Dest, X, Y, Width, Height, SourceDC, 0, 0, 1, 1, Blend);
}
