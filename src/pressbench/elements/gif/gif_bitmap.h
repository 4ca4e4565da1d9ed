#pragma once
// The GIF module's own pixel bitmap, and DIB rows loaded into it.

#include "pressbench/elements/gif/gif_types.h"

#include <QByteArray>
#include <QRect>
#include <array>

enum THtGIFPixelFormat
{
    gpfDevice,
    gpf1bit,
    gpf4bit,
    gpf8bit,
    gpf15bit,
    gpf16bit,
    gpf24bit,
    gpf32bit,
    gpfCustom
};

// Red, green and blue masks of bit-field DIB pixels.
using TDIBMasks = std::array<quint32, 3>;

// Rows top to bottom without padding; 8-bit pixels are palette indices,
// 24-bit ones blue, green, red, 32-bit ones words their producer defines.
class TGifBitmap
{
public:
    TGifBitmap() = default;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    THtGIFPixelFormat PixelFormat() const { return FPixelFormat; }
    void SetWidth(int Value);
    void SetHeight(int Value);
    void SetPixelFormat(THtGIFPixelFormat Value);
    int PixelSize() const;
    const TGIFPalette& Palette() const { return FPalette; }
    void SetPalette(const TGIFPalette& Value) { FPalette = Value; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; }
    int TransparentIndex() const { return FTransparentIndex; }
    void SetTransparentIndex(int Value) { FTransparentIndex = Value; }
    quint32 TransparentColor() const;
    void SetTransparentColor(quint32 Value) { FTransparentColor = Value; }

    quint8* ScanLine(int Row);
    const quint8* ScanLine(int Row) const;
    // The pixel value at (Col, Row) for 8-, 16- and 24-bit bitmaps, else 0.
    quint32 GetPixel(int Col, int Row) const;

    // Shares Source's pixels and palette.
    void Assign(const TGifBitmap& Source);
    void Fill(quint32 AColor);
    void FillRect(const QRect& Rect, quint32 AColor);
    // Loads DIB pixel rows (stride padded to 32 bits); Masks decode
    // bit-field pixels of 16 and 32 bits.
    void SetBits(const QByteArray& AData, int ABitsPerPixel, bool Flip, const TDIBMasks* Masks = nullptr);

private:
    void Resize();

    TGIFPalette FPalette;
    QByteArray FData;
    int FWidth = 0;
    int FHeight = 0;
    THtGIFPixelFormat FPixelFormat = gpf24bit;
    bool FTransparent = false;
    int FTransparentIndex = 0;
    quint32 FTransparentColor = 0;
};

// Sets up a bitmap to be written with pixels of APixelFormat.
class TDIBWriter
{
public:
    TDIBWriter(TGifBitmap& ABitmap, const TGIFPalette& APalette, int AHeight, int AWidth,
               THtGIFPixelFormat APixelFormat);
};
