// Shape, adoption, pixel access and the simple in-place operations of
// bitmap data.

#include "pressbench/canvas/bitmap_data.h"

#include "pressbench/canvas/matrix.h"  // EHtCanvasAssertion

#include <algorithm>
#include <cstring>

namespace {

// Guards conditions the caller must meet; sizes that are too large raise EHtBitmapError instead.
void Check(bool Condition)
{
    if (!Condition)
        throw EHtCanvasAssertion(QStringLiteral("Assertion failure (htcanvas)"));
}

// Starts at the highest byte, so the bytes 11 22 33 give 0x332211.
quint32 ReadLE(const uchar* p, int Count)
{
    quint32 v = 0;
    for (int i = Count - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// Bytes of v above Count are dropped: with Count 3 the top byte of a 32-bit value is lost.
void WriteLE(uchar* p, int Count, quint32 v)
{
    for (int i = 0; i < Count; ++i, v >>= 8)
        p[i] = uchar(v);
}

}  // namespace

// The limit allows 6 bytes a pixel, the deepest format CalcStride accepts. Dividing by Rows
// instead of multiplying keeps the test itself from overflowing, and zero rows give size 0.
qsizetype BitmapBufferSize(qint64 Stride, qint64 Rows)
{
    if (Stride < 0 || Rows < 0 || (Rows > 0 && Stride > 6 * MaxBitmapPixels / Rows))
        throw EHtBitmapError(QStringLiteral("Bitmap too large"));
    return qsizetype(Stride * Rows);
}

// Bits are rounded up to whole bytes and those to a multiple of 4. Five pixels of 24 bits take 15
// bytes and get 16; 33 pixels of 1 bit take 5 and get 8.
qint32 THtBitmapData::CalcStride(qint32 AWidth, qint32 ABits)
{
    Check(ABits >= 1 && ABits <= 48);
    if (AWidth < 0 || AWidth > MaxBitmapPixels)
        throw EHtBitmapError(QStringLiteral("Bitmap too large"));
    const qint64 Bytes = (qint64(AWidth) * ABits + 7) / 8;
    return qint32((Bytes + 3) / 4 * 4);
}

// Gives a zero-filled bitmap. The checks and the allocation come before Replace, so a failure
// leaves the old bitmap as it was.
THtBitmapData& THtBitmapData::Create(qint32 AWidth, qint32 AHeight, qint32 ABits)
{
    const qint32 Stride = CalcStride(AWidth, ABits);
    if (AHeight < 0 || (AHeight > 0 && AWidth > MaxBitmapPixels / AHeight))
        throw EHtBitmapError(QStringLiteral("Bitmap too large"));
    Replace(QByteArray(BitmapBufferSize(Stride, AHeight), '\0'), AWidth, AHeight, ABits, Stride);
    return *this;
}

// Checks nothing: the caller must pass a buffer and stride that fit the given shape.
void THtBitmapData::Replace(QByteArray&& AData, qint32 AWidth, qint32 AHeight, qint32 ABits, qint32 AStride)
{
    FData = std::move(AData);
    FWidth = AWidth;
    FHeight = AHeight;
    FBits = ABits;
    FStride = AStride;
}

void THtBitmapData::SetWidth(qint32 Value)
{
    FStride = CalcStride(Value, FBits);
    FWidth = Value;
    FData.resize(BitmapBufferSize(FStride, FHeight));
}

// The stride does not change, so the rows that remain keep their place. A size that is refused
// throws before either field is touched.
void THtBitmapData::SetHeight(qint32 Value)
{
    FData.resize(BitmapBufferSize(FStride, Value));
    FHeight = Value;
}

// Takes over foreign pixel rows, packed or padded, and stores them with the 4-byte row alignment
// used here.
void THtBitmapData::SetData(const QByteArray& AData, qint32 AWidth, qint32 AHeight, qint32 ABits)
{
    Check(ABits > 0 && AHeight > 0 && AWidth >= 0);
    // The row length is inferred from the data: 18 bytes in 2 rows give 9, which is 3 packed
    // pixels of 24 bits, while the stored stride is 12.
    qint64 SrcStride = AData.size() / AHeight;
    // Above 4 bytes a pixel the quotient is replaced by the packed row length; 2 pixels of 48 bits
    // give 12 bytes.
    if (SrcStride > 4 * qint64(AWidth))
        SrcStride = (qint64(AWidth) * ABits + 7) / 8;
    // 48-bit pixels are reduced to 32 bits, and the bitmap reports 32 from then on.
    const qint32 Bits = std::min(ABits, 32);
    const qint32 Stride = CalcStride(AWidth, Bits);
    // Ensures that every source row read below lies inside AData.
    Check(SrcStride > 0 && AData.size() >= AHeight * SrcStride);
    const qsizetype Size = BitmapBufferSize(Stride, AHeight);
    QByteArray Data;
    if (SrcStride == Stride) {
        Data = AData;  // shared until either side writes
        // The check above rules out missing bytes, so this can only cut off a surplus at the end.
        if (Data.size() != Size)
            Data.resize(Size);
    } else {
        Data = QByteArray(Size, '\0');
        const auto* Src = reinterpret_cast<const uchar*>(AData.constData());
        auto* Dest = reinterpret_cast<uchar*>(Data.data());
        for (qint64 y = 0; y < AHeight; ++y) {
            // The shorter of the two strides is copied; what the source lacks stays zero.
            const uchar* s = Src + y * SrcStride;
            uchar* d = Dest + y * Stride;
            if (ABits <= 32)
                std::memcpy(d, s, size_t(std::min<qint64>(SrcStride, Stride)));
            else if (ABits == 48)
                for (qint64 x = 0; x < AWidth && (x + 1) * 6 <= SrcStride; ++x)
                    for (int c = 0; c < 3; ++c)
                        d[x * 4 + c] = s[x * 6 + c * 2 + 1];
        }
    }
    Replace(std::move(Data), AWidth, AHeight, Bits, Stride);
}

// Index is not checked. data() gives this bitmap its own copy of a buffer still shared after
// SetData, so writing through the pointer does not alter the caller's array; such a copy also
// makes earlier ScanLine pointers stale.
uchar* THtBitmapData::GetScanLine(qint32 Index)
{
    return reinterpret_cast<uchar*>(FData.data()) + qint64(Index) * FStride;
}

const uchar* THtBitmapData::ScanLine(qint32 Index) const
{
    return reinterpret_cast<const uchar*>(FData.constData()) + qint64(Index) * FStride;
}

quint32 THtBitmapData::GetPixel(qint32 X, qint32 Y) const
{
    if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight)
        return 0;
    const uchar* Row = ScanLine(Y);
    switch (FBits) {
    // The leftmost pixel is the highest bit: X = 10 reads byte 1 shifted right by 5.
    case 1: return (Row[X / 8] >> (7 - X % 8)) & 1;
    case 8:
    case 24:
    case 32: return ReadLE(Row + qint64(X) * (FBits / 8), FBits / 8);
    default: return 0;
    }
}

// Coordinates outside the bitmap are ignored, matching GetPixel, which returns 0 for them.
void THtBitmapData::SetPixel(qint32 X, qint32 Y, quint32 Value)
{
    if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight)
        return;
    uchar* Row = GetScanLine(Y);
    switch (FBits) {
    case 1: {
        const uchar Bit = uchar(0x80 >> (X % 8));
        // The other seven pixels in the byte keep their value; only the lowest bit of Value
        // counts.
        Row[X / 8] = (Value & 1) ? (Row[X / 8] | Bit) : (Row[X / 8] & ~Bit);
        break;
    }
    case 8:
    case 24:
    case 32: WriteLE(Row + qint64(X) * (FBits / 8), FBits / 8, Value); break;
    default: break;
    }
}

void THtBitmapData::Clear(quint32 AColor)
{
    switch (FBits) {
    // Any nonzero colour sets every bit, padding included.
    case 1: FData.fill(AColor ? char(0xFF) : '\0'); break;
    case 8: FData.fill(char(AColor & 0xFF)); break;
    case 32: ForEachPixel(4, [AColor](uchar* p) { WriteLE(p, 4, AColor); }); break;
    default: break;
    }
}

void THtBitmapData::BGRtoRGB()
{
    if (FBits != 24 && FBits != 32)
        return;
    ForEachPixel(FBits / 8, [](uchar* p) { std::swap(p[0], p[2]); });
}

// Works on the raw bytes, so in 32-bit bitmaps the fourth byte is inverted along with the colours.
void THtBitmapData::InvertComponents()
{
    for (char& c : FData)
        c = char(~c);
}

void THtBitmapData::FlipVertical()
{
    // Pairs move inwards until they meet: with 5 rows, 0 and 4 then 1 and 3 are swapped and row 2
    // stays.
    for (qint32 Top = 0, Bottom = FHeight - 1; Top < Bottom; ++Top, --Bottom)
        std::swap_ranges(GetScanLine(Top), GetScanLine(Top) + FStride, GetScanLine(Bottom));
}

// Right and Bottom are exclusive, and an empty rectangle inside the bitmap is allowed. The result
// is built in a new buffer, as the old rows are read until the end.
void THtBitmapData::Crop(const TRect& CropRect)
{
    if (CropRect.Left < 0 || CropRect.Top < 0 || CropRect.Left > CropRect.Right || CropRect.Top > CropRect.Bottom
        || CropRect.Right > FWidth || CropRect.Bottom > FHeight)
        throw EHtBitmapError(QStringLiteral("Crop rectangle outside the bitmap"));
    const qint32 W = CropRect.Right - CropRect.Left;
    const qint32 H = CropRect.Bottom - CropRect.Top;
    const qint32 Stride = CalcStride(W, FBits);
    QByteArray Data(BitmapBufferSize(Stride, H), '\0');
    auto* Dest = reinterpret_cast<uchar*>(Data.data());
    for (qint32 y = 0; y < H; ++y) {
        const uchar* s = ScanLine(CropRect.Top + y);
        uchar* d = Dest + qint64(y) * Stride;
        if (FBits % 8 == 0) {
            const qint64 Bytes = FBits / 8;
            std::memcpy(d, s + CropRect.Left * Bytes, size_t(W * Bytes));
            continue;
        }
        // Depths below 8 bits: the columns start inside a byte.
        const qint64 First = qint64(CropRect.Left) * FBits;
        // Copies bit by bit into the zeroed row. With Left 3 at 1 bit, source bit 3 of byte 0
        // lands in the top bit of the first target byte.
        for (qint64 b = 0; b < qint64(W) * FBits; ++b)
            if ((s[(First + b) / 8] >> (7 - (First + b) % 8)) & 1)
                d[b / 8] |= uchar(0x80 >> (b % 8));
    }
    Replace(std::move(Data), W, H, FBits, Stride);
}
