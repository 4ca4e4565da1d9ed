#pragma once
// Routines on 32-bit bitmaps (QImage with 32 bits per pixel, premultiplied
// ARGB) and raw 32-bit pixel buffers: premultiplied fills, alpha channels,
// and the blurred border of a box shadow whose shape is already painted.
// Rows are top-down (device row y is buffer row y); pixels are 0xAARRGGBB
// values, B, G, R, A in memory.

#include "pressbench/dom/ht_geometry.h"

#include <QImage>
#include <QtGlobal>

// Fills R (device pixels, right and bottom exclusive, clipped to the
// buffer) of a buffer of Width x Height cells with Color premultiplied by
// its alpha.
void FillAlphaRect(quint32* Buffer, qint32 Width, qint32 Height, quint32 Color, const TRect& R);
// FillAlphaRect on a 32-bit image; nothing for an image without rows or of
// another depth.
void SetBitmapRectAlpha(QImage& Bitmap, const TRect& R, quint32 Color);
// The alpha byte of every pixel becomes Alpha; colour bytes stay.
void SetBitmapAlpha(QImage& Bitmap, quint8 Alpha);
// The alpha byte of every pixel whose 24-bit colour (0xRRGGBB) differs from
// RGB becomes Alpha (painting that does not write alpha leaves black
// background pixels transparent this way).
void SetAlphaExceptColor(QImage& Bitmap, quint8 Alpha, quint32 RGB);
// A new premultiplied 32-bit image, filled with Color when it is not 0 and
// transparent otherwise; a side of 0 or less gives a null image.
QImage CreateAlphaBitmap(qint32 Width, qint32 Height, quint32 Color);

// Two-pass Gaussian blur of Area (inclusive bounds) of a 32-bit image in
// place. Pixels of Exclude (inclusive; (-1, -1, -1, -1) excludes nothing)
// that lie farther than the kernel radius inside Area keep their values;
// columns of Exclude are not blurred vertically. Uniform rows and columns
// are skipped.
void CopyAlphaRect(QImage& Bitmap, const TGaussKernel& Kernel, const TRect& Area, const TRect& Exclude);

// The box-shadow blur: R is the shape (right and bottom exclusive), painted
// in Color (ARGB, premultiplied in the image); Radius its largest corner
// radius in whole pixels, OneRadius when all corners are equal. Replaces the
// pixels along the shape's border by their Gaussian-blurred values: corner
// blocks blurred (or mirrored from the top-left one), edges copied from one
// blurred profile row. Sigma below 0.1 changes nothing; sigma is limited to
// 999 and Radius to the image's larger side. Raises EHtCanvasError "Blur only
// works for 32-bit bitmaps" for an image of another depth.
void BlurBitmap32(QImage& Bitmap, const TRect& R, quint32 Color, float Sigma, qint32 Radius, bool OneRadius);
