#pragma once
// Bitmaps and pixel transfers of the device-context layer. Bitmaps are
// 32-bit, premultiplied B, G, R, A, rows top-down in memory (device
// coordinates, no flips). Transfers take logical coordinates of both DCs
// (through their transforms; a rotated or sheared destination draws the
// image transformed) and clip to the destination's clip.

#include "platform/gdi/gdi_types.h"

#include <QImage>
#include <QtGlobal>

// A bitmap of the size; Bits (when given) receives the first byte of the
// top row. A negative or zero size, or one above the pixel limit, answers
// no handle. Info.biHeight < 0 and > 0 both give top-down rows here.
HBITMAP CreateDIBSection(HDC DC, const BITMAPINFOHEADER& Info, void** Bits);
HBITMAP CreateCompatibleBitmap(HDC DC, qint32 Width, qint32 Height);
// A bitmap holding a copy of Image converted to 32-bit premultiplied.
HBITMAP CreateBitmapFromImage(const QImage& Image);
// The bitmap's pixels (writes go to the bitmap); null for another handle.
QImage* BitmapImage(HBITMAP Bitmap);

// Copies (SRCCOPY only) the source rectangle onto the destination; the
// source must draw into pixels (an image or memory DC). Source and
// destination may be the same DC (scrolling).
bool BitBlt(HDC Dest, qint32 X, qint32 Y, qint32 Width, qint32 Height, HDC Src, qint32 XSrc, qint32 YSrc, quint32 Rop);
// Scales in the destination's stretch mode (HALFTONE: smooth; others:
// nearest pixel). Negative sizes mirror.
bool StretchBlt(HDC Dest, qint32 X, qint32 Y, qint32 Width, qint32 Height, HDC Src, qint32 XSrc, qint32 YSrc,
                qint32 WidthSrc, qint32 HeightSrc, quint32 Rop);
// Source-over blend: with AC_SRC_ALPHA the source is premultiplied and its
// alpha is used, multiplied by SourceConstantAlpha; without it the source
// is opaque at the constant alpha. Sizes must be positive and the source
// rectangle inside the source bitmap (else false, ERROR_INVALID_PARAMETER).
bool AlphaBlend(HDC Dest, qint32 X, qint32 Y, qint32 Width, qint32 Height, HDC Src, qint32 XSrc, qint32 YSrc,
                qint32 WidthSrc, qint32 HeightSrc, BLENDFUNCTION Blend);
// Rows of Bits (32-bit; biHeight > 0 bottom-up, < 0 top-down, stride
// width × 4) from the source rectangle to the destination, SRCCOPY.
// Answers the number of scan lines drawn, 0 on failure.
int StretchDIBits(HDC DC, qint32 XDest, qint32 YDest, qint32 DestWidth, qint32 DestHeight, qint32 XSrc, qint32 YSrc,
                  qint32 SrcWidth, qint32 SrcHeight, const void* Bits, const BITMAPINFOHEADER& Info, quint32 Rop);

// GRADIENT_FILL_RECT_H / _V: each GRADIENT_RECT (Mesh) fills the
// rectangle between its two vertices with colours interpolated
// horizontally or vertically; GRADIENT_FILL_TRIANGLE: each
// GRADIENT_TRIANGLE is filled with colours interpolated between its three
// vertices (Gouraud). Vertex positions are logical. The pixels come out
// opaque, as every colour call of the layer leaves them (vertex alpha is
// not written: our surfaces are shown with their alpha). False for
// indexes outside the vertices or an unknown mode.
bool GradientFill(HDC DC, const TRIVERTEX* Vertices, quint32 VertexCount, const void* Mesh, quint32 MeshCount,
                  quint32 Mode);
