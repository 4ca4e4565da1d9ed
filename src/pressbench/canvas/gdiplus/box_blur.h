#pragma once
// In-place box blur of a rectangle of a 32-bit pixel buffer: a box filter of
// radius r run horizontally then vertically, the two passes run twice (close
// to a Gaussian). The four bytes of a pixel are blurred as independent 8-bit
// channels, so channel order and alpha convention do not matter. The cost per
// pixel does not depend on the radius.

#include "platform/core/graphics_types.h"

#include <QtGlobal>

// Blurs the pixels of Rect (right and bottom exclusive, clipped to the
// buffer) in place; pixels outside it are neither read nor written, and the
// area's edge pixels are averaged with copies of themselves. Rows are counted
// from the first row in memory. The radius is limited to w div 2 - 1 and
// h div 2 - 1 of the clipped area; a radius of 0 or less changes nothing.
// Stride is in bytes.
void BoxBlur32(void* Bits, qint32 Width, qint32 Height, qint32 Radius, const TRect& Rect, qint32 Stride);
