#pragma once
// The engine's plain pixel buffer: width, height, bit depth, row stride and
// the bytes. Decoders and readers fill it, convert it between depths and
// colour spaces, apply masks, combine 1-bit pages and hand the bytes to a
// back-end.
//
// Rows run top to bottom. 1-bit pixels: most significant bit first; 8-bit:
// a byte; 16-bit: a little-endian 5-5-5 word (red in bits 10-14); 24-bit:
// blue, green, red; 32-bit: blue, green, red, alpha. Buffer sizes are
// computed in 64 bits and limited to MaxBitmapPixels pixels.

#include "platform/core/errors.h"
#include "platform/core/graphics_types.h"

#include <QByteArray>
#include <QtGlobal>

class QIODevice;
class THtColorSpace;

// A bitmap operation refused with the message of the operation (wrong
// depth, a size beyond the limit, a malformed device-independent bitmap).
DECLARE_EXCEPTION(EHtBitmapError, Exception)

// Keeps hostile sizes from allocating without bound.
constexpr qint64 MaxBitmapPixels = qint64(1) << 28;

enum THtPixelOperation : quint8
{
    poOr,
    poAnd,
    poXor,
    poNXor,  // not exclusive-or
    poCopy
};

class THtBitmapData
{
public:
    THtBitmapData() = default;
    THtBitmapData(qint32 AWidth, qint32 AHeight, qint32 ABits) { Create(AWidth, AHeight, ABits); }
    virtual ~THtBitmapData() = default;

    // Virtual initialiser: the stride of the stride rule and zeroed data.
    virtual THtBitmapData& Create(qint32 AWidth, qint32 AHeight, qint32 ABits);

    // Bytes per row: ceil(AWidth * ABits / 8) rounded up to a multiple of
    // 4. ABits must be 1 .. 48; a negative width or one beyond the pixel
    // limit raises EHtBitmapError.
    static qint32 CalcStride(qint32 AWidth, qint32 ABits);
    // Opaque RGB of a CMYK value (C byte 0 .. K byte 3), interpolated
    // between the corners of the CMYK cube.
    static quint32 CMYKToRGB(quint32 Value);

    qint32 Width() const { return FWidth; }
    qint32 Height() const { return FHeight; }
    // Recompute the stride / resize the data; existing rows are not moved.
    void SetWidth(qint32 Value);
    void SetHeight(qint32 Value);
    const QByteArray& Data() const { return FData; }
    qint32 PixelBits() const { return FBits; }
    qint32 PixelBytes() const { return FBits / 8; }
    qint32 Stride() const { return FStride; }

    // Adopts foreign pixel data (shared when the strides agree); 48-bit
    // samples become 32-bit pixels of their high bytes with alpha 0.
    void SetData(const QByteArray& AData, qint32 AWidth, qint32 AHeight, qint32 ABits);
    // The address of row Index (not checked).
    uchar* GetScanLine(qint32 Index);
    const uchar* ScanLine(qint32 Index) const;
    // 1, 8, 24 and 32 bits; 0 / nothing outside the bitmap or at other depths.
    quint32 GetPixel(qint32 X, qint32 Y) const;
    void SetPixel(qint32 X, qint32 Y, quint32 Value);
    void Clear(quint32 AColor);

    // Conversions: each replaces the data and sets the new depth and stride.
    void Convertto32(const THtColorSpace* AColorSpace);
    // 32 bits only ("Bitness not supported"): the alpha bytes, stride = width.
    void Convertto8(const THtColorSpace* AColorSpace);
    void ConverttoMask();
    void CMYKtoRGBA();
    void BGRtoRGB();
    void InvertComponents();
    void FlipVertical();
    // Raises EHtBitmapError when CropRect is not inside the bitmap.
    void Crop(const TRect& CropRect);
    // Nearest neighbour for 1, 4, 8 and 32 bits.
    void Resize(qint32 NewWidth, qint32 NewHeight);

    // Masks: AMask is resized to this bitmap (2- and 4-bit masks expanded to
    // 8 bits first) and its values become the alpha of this bitmap, which is
    // converted to 32 bits when needed.
    void ApplyMask(THtBitmapData& AMask);
    void Convertto32Mask(THtBitmapData& AMask);
    // This bitmap is a mask: it becomes AColor with the mask as alpha.
    void ApplyColorMask(quint32 AColor);
    // Pixels whose red, green and blue lie in the ranges become transparent.
    void ApplyColorRangeMask(quint8 R1, quint8 R2, quint8 G1, quint8 G2, quint8 B1, quint8 B2);
    // 32 bits only ("Only 32 bit image is supported").
    bool IsSingleColor() const;
    // Combines ASource, placed at (X, Y), into the overlap (1 and 24 bits).
    void Combine(const THtBitmapData& ASource, qint32 X, qint32 Y, THtPixelOperation AOperation);

    // Reads a device-independent bitmap at the stream position: header,
    // palette (expanded to ABits, 8 or 24) and pixels (AData when the header
    // gives no image size and AData is not empty). AFlip turns bottom-up
    // rows top-down. Malformed headers raise EHtBitmapError.
    void LoadfromDIB(QIODevice& ST, const QByteArray& AData, qint32 ABits, bool AFlip);

protected:
    // Calls Fn with the address of every pixel of Bytes bytes, row by row.
    template <class TFn>
    void ForEachPixel(qint32 Bytes, TFn&& Fn)
    {
        for (qint32 y = 0; y < FHeight; ++y) {
            uchar* Row = GetScanLine(y);
            for (qint32 x = 0; x < FWidth; ++x)
                Fn(Row + qint64(x) * Bytes);
        }
    }
    // Takes over new data of the given shape.
    void Replace(QByteArray&& AData, qint32 AWidth, qint32 AHeight, qint32 ABits, qint32 AStride);

    qint32 FWidth = 0;
    qint32 FHeight = 0;
    QByteArray FData;
    qint32 FBits = 0;
    qint32 FStride = 0;
};

// stride * rows as a checked buffer size (EHtBitmapError beyond the limit).
qsizetype BitmapBufferSize(qint64 Stride, qint64 Rows);
