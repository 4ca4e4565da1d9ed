#pragma once
// Translucent solid colour for the GDI back-end: one 32-bit pixel stretched
// by AlphaBlend over the target, instead of a bitmap of the target's size.

#include "platform/gdi/gdi_types.h"

#include <QtGlobal>

// Pixel (0xAARRGGBB, premultiplied when PerPixelAlpha) blended over
// (X, Y, Width, Height) of Dest with the constant alpha; AlphaBlend's result
// (false, last error set, for empty sizes).
bool BlendPixel(HDC Dest, qint32 X, qint32 Y, qint32 Width, qint32 Height, quint32 Pixel, quint8 ConstantAlpha,
                bool PerPixelAlpha);
