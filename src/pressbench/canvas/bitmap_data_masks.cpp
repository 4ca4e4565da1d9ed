// Masks, colour-range transparency, the single-colour test and the
// combination of bitmaps.

#include "pressbench/canvas/bitmap_data.h"
#include "pressbench/canvas/matrix.h"  // EHtCanvasAssertion

#include <QtEndian>

#include <algorithm>

namespace {

// Expands a 2- or 4-bit mask to 8 bits in place, samples high bits first
// scaled to 0 .. 255.
void ExpandMaskTo8(THtBitmapData& AMask)
{
    // Has to run before Resize, which ignores 2-bit data, and before MaskAlpha, which has no rule
    // for 2 or 4 bits.
    const qint32 Bits = AMask.PixelBits();
    if (Bits != 2 && Bits != 4)
        return;
    // The factors map the largest sample to full alpha: 3 * 85 = 255 and 15 * 17 = 255.
    const quint32 Scale = Bits == 2 ? 85 : 17;
    const qint32 PerByte = 8 / Bits;
    THtBitmapData Wide(AMask.Width(), AMask.Height(), 8);
    for (qint32 y = 0; y < AMask.Height(); ++y) {
        const uchar* s = AMask.ScanLine(y);
        uchar* d = Wide.GetScanLine(y);
        for (qint32 x = 0; x < AMask.Width(); ++x) {
            // At 2 bits, x = 2 gives shift 8 - 2 * 3 = 2, the third pair from the top.
            const int Shift = 8 - Bits * (x % PerByte + 1);
            d[x] = uchar(((s[x / PerByte] >> Shift) & ((1 << Bits) - 1)) * Scale);
        }
    }
    AMask = Wide;
}

// The alpha a mask gives the pixel at (x, y), or -1 to leave it.
int MaskAlpha(const THtBitmapData& AMask, const uchar* Row, qint32 x)
{
    // A set bit in a 1-bit mask hides the pixel and a clear bit leaves its alpha alone. A 32-bit
    // mask is read from its first byte, blue, and not from its alpha.
    switch (AMask.PixelBits()) {
    case 1: return ((Row[x / 8] >> (7 - x % 8)) & 1) ? 0 : -1;
    case 8: return Row[x];
    case 32: return Row[qint64(x) * 4];
    default: return -1;
    }
}

}  // namespace

void THtBitmapData::ApplyMask(THtBitmapData& AMask)
{
    // The caller's mask object itself is expanded and resized, so it may come back with another
    // depth and size.
    ExpandMaskTo8(AMask);
    AMask.Resize(FWidth, FHeight);
    // Converting from a lower depth with the identity space yields alpha 255, so pixels that a
    // 1-bit mask leaves alone end up opaque. A bitmap already at 32 bits keeps its own alpha
    // there.
    if (FBits != 32)
        Convertto32(nullptr);
    // A mask that could not follow the size (or a depth without rule) does
    // nothing rather than read outside its rows.
    if (FBits != 32 || AMask.Width() != FWidth || AMask.Height() != FHeight)
        return;
    for (qint32 y = 0; y < FHeight; ++y) {
        const uchar* m = AMask.ScanLine(y);
        uchar* Row = GetScanLine(y);
        for (qint32 x = 0; x < FWidth; ++x)
            if (const int Alpha = MaskAlpha(AMask, m, x); Alpha >= 0)
                Row[qint64(x) * 4 + 3] = uchar(Alpha);
    }
}

void THtBitmapData::Convertto32Mask(THtBitmapData& AMask)
{
    // Only 24-bit bitmaps take the path below, which copies colour and writes alpha in one pass.
    // Unlike ApplyMask, it raises an error for a mask it cannot use.
    if (FBits != 24) {
        ApplyMask(AMask);
        return;
    }
    AMask.Resize(FWidth, FHeight);
    if (AMask.PixelBits() != 1 && AMask.PixelBits() != 8)
        throw EHtBitmapError(QStringLiteral("Mask bits ") + QString::number(AMask.PixelBits()));
    // Resize returns without work when either size is not positive, so the result has to be
    // checked before mask rows are read.
    if (AMask.Width() != FWidth || AMask.Height() != FHeight)
        throw EHtBitmapError(QStringLiteral("Mask size differs from the bitmap"));
    QByteArray Data(BitmapBufferSize(qint64(FWidth) * 4, FHeight), '\0');
    for (qint32 y = 0; y < FHeight; ++y) {
        const uchar* s = ScanLine(y);
        const uchar* m = AMask.ScanLine(y);
        uchar* d = reinterpret_cast<uchar*>(Data.data()) + qint64(y) * FWidth * 4;
        for (qint32 x = 0; x < FWidth; ++x) {
            std::copy(s + qint64(x) * 3, s + qint64(x) * 3 + 3, d + qint64(x) * 4);
            const int Alpha = MaskAlpha(AMask, m, x);
            // The new buffer starts at zero, so -1 must be turned into 255 here or the pixels the
            // mask leaves alone would be transparent.
            d[qint64(x) * 4 + 3] = uchar(Alpha < 0 ? 255 : Alpha);
        }
    }
    Replace(std::move(Data), FWidth, FHeight, 32, FWidth * 4);
}

void THtBitmapData::ApplyColorMask(quint32 AColor)
{
    // The roles are swapped: a solid bitmap receives this one as its mask, then its pixels move in
    // here. An 8-bit mask replaces the alpha of AColor; a 1-bit mask keeps it where the bit is
    // clear.
    THtBitmapData Solid(FWidth, FHeight, 32);
    Solid.Clear(AColor);
    Solid.ApplyMask(*this);
    Replace(QByteArray(Solid.Data()), FWidth, FHeight, 32, Solid.Stride());
}

void THtBitmapData::ApplyColorRangeMask(quint8 R1, quint8 R2, quint8 G1, quint8 G2, quint8 B1, quint8 B2)
{
    if (FData.isEmpty())
        return;
    if (FBits != 32)
        Convertto32(nullptr);
    // Convertto32 leaves unsupported depths as they are, and steps of four bytes would then run
    // beyond the rows.
    if (FBits != 32)
        return;
    // Both ends are included, and a range with Lo above Hi matches nothing. All three components
    // must match; then only the alpha changes and the colour bytes stay.
    const auto Within = [](uchar v, quint8 Lo, quint8 Hi) { return v >= Lo && v <= Hi; };
    ForEachPixel(4, [&](uchar* p) {
        if (Within(p[2], R1, R2) && Within(p[1], G1, G2) && Within(p[0], B1, B2))
            p[3] = 0;
    });
}

bool THtBitmapData::IsSingleColor() const
{
    if (FBits != 32)
        throw EHtBitmapError(QStringLiteral("Only 32 bit image is supported"));
    // An empty bitmap counts as one colour, but it has no pixel to read. Resize rules out empty
    // sizes before it asks.
    if (FWidth <= 0 || FHeight <= 0)
        return true;
    const quint32 First = GetPixel(0, 0);
    for (qint32 y = 0; y < FHeight; ++y) {
        const uchar* Row = ScanLine(y);
        // Whole pixels are compared, so a difference in alpha alone also ends the search.
        for (qint32 x = 0; x < FWidth; ++x)
            if (qFromLittleEndian<quint32>(Row + qint64(x) * 4) != First)
                return false;
    }
    return true;
}

namespace {

// Works on whole bytes. Combine passes single bits as 0x00 or 0xFF, so that the complement in
// poNXor gives a clean 0x00 or 0xFF too.
uchar Combined(uchar d, uchar s, THtPixelOperation Op)
{
    switch (Op) {
    case poOr: return d | s;
    case poAnd: return d & s;
    case poXor: return d ^ s;
    case poNXor: return uchar(~(d ^ s));
    default: return s;
    }
}

}  // namespace

void THtBitmapData::Combine(const THtBitmapData& ASource, qint32 X, qint32 Y, THtPixelOperation AOperation)
{
    // Differing depths raise an error, whereas equal depths other than 1 and 24 return with
    // nothing changed.
    if (ASource.FBits != FBits)
        throw EHtCanvasAssertion(QStringLiteral("Assertion failure (htcanvas)"));
    if (FBits != 1 && FBits != 24)
        return;
    // The overlap in destination coordinates.
    const qint64 Left = std::max<qint64>(X, 0);
    const qint64 Top = std::max<qint64>(Y, 0);
    // The sums are made in 64 bits so that a large offset cannot overflow. With X = -3, a source
    // 10 wide and a target 5 wide, x runs from 0 to 4 and sx from 3 to 7.
    const qint64 Right = std::min<qint64>(qint64(X) + ASource.FWidth, FWidth);
    const qint64 Bottom = std::min<qint64>(qint64(Y) + ASource.FHeight, FHeight);
    if (Left >= Right || Top >= Bottom)
        return;
    for (qint64 y = Top; y < Bottom; ++y) {
        const uchar* s = ASource.ScanLine(qint32(y - Y));
        uchar* d = GetScanLine(qint32(y));
        for (qint64 x = Left; x < Right; ++x) {
            const qint64 sx = x - X;
            if (FBits == 24) {
                for (int c = 0; c < 3; ++c)
                    d[x * 3 + c] = Combined(d[x * 3 + c], s[sx * 3 + c], AOperation);
                continue;
            }
            const uchar Bit = uchar(0x80 >> (x % 8));
            const uchar sv = ((s[sx / 8] >> (7 - sx % 8)) & 1) ? 0xFF : 0;
            const uchar v = Combined((d[x / 8] & Bit) ? 0xFF : 0, sv, AOperation);
            // Only the addressed bit changes and the other seven pixels of the byte are kept. For
            // x = 10 that is Bit 0x20 in byte 1.
            d[x / 8] = (v & 1) ? (d[x / 8] | Bit) : (d[x / 8] & ~Bit);
        }
    }
}
