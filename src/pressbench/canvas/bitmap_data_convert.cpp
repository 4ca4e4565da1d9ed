// Depth and colour conversions and resampling of bitmap data: each builds
// the new buffer in one pass and swaps it in.

#include "pressbench/canvas/bitmap_data.h"
#include "pressbench/canvas/color_space.h"
#include "pressbench/canvas/matrix.h"  // EHtCanvasAssertion

#include <QtEndian>

#include <array>
#include <cmath>
#include <optional>

namespace {

constexpr quint32 Opaque = 0xFF000000u;

quint32 Grey(quint32 Level)
{
    return Opaque | (Level << 16) | (Level << 8) | Level;
}

// A 5-bit sample scaled to 0 .. 255.
quint32 Expand5(quint32 v)
{
    // The mask drops the neighbouring fields, so callers may pass the shifted word as it is: w >>
    // 5 still carries the red bits. 31 gives (16337 + 23) >> 6 = 255, 16 gives 132 and 0 stays 0.
    return ((v & 31) * 527 + 23) >> 6;
}

// One converted value remembered, so runs of equal pixels convert once.
class TColorCache
{
public:
    explicit TColorCache(const THtColorSpace& ASpace) : Space(ASpace) {}
    quint32 operator()(quint32 c)
    {
        // Zero is a possible first value. Without Valid it would match the initial Last and come
        // back as 0, unconverted.
        if (!Valid || c != Last) {
            Last = c;
            Result = Space.ConvertColor(c);
            Valid = true;
        }
        return Result;
    }

private:
    const THtColorSpace& Space;
    bool Valid = false;
    quint32 Last = 0;
    quint32 Result = 0;
};

// The corner colours of the CMYK cube, index C*8 + M*4 + Y*2 + K.
constexpr std::array<std::array<double, 3>, 16> CMYKCorners{{
    {1, 1, 1},
    {0.1373, 0.1216, 0.1255},
    {1, 0.949, 0},
    {0.1098, 0.102, 0},
    {0.9255, 0, 0.549},
    {0.1412, 0, 0},
    {0.9294, 0.1098, 0.1412},
    {0.1333, 0, 0},
    {0, 0.6784, 0.9373},
    {0, 0.0588, 0.1412},
    {0, 0.651, 0.3137},
    {0, 0.0745, 0},
    {0.1804, 0.1922, 0.5725},
    {0, 0, 0.0078},
    {0.2118, 0.2119, 0.2235},
    {0, 0, 0},
}};

// The 32-bit pixels Pixel(Row, x) gives for every pixel of B.
template <class TPixel>
QByteArray Pixels32(const THtBitmapData& B, TPixel&& Pixel)
{
    // Rows are packed at width * 4 bytes, already a multiple of 4, so no padding is needed. Pixel
    // is called left to right and top to bottom, which lets a cache of one value catch runs.
    QByteArray Data(BitmapBufferSize(qint64(B.Width()) * 4, B.Height()), '\0');
    auto* Dest = reinterpret_cast<uchar*>(Data.data());
    for (qint32 y = 0; y < B.Height(); ++y) {
        const uchar* Row = B.ScanLine(y);
        uchar* d = Dest + qint64(y) * B.Width() * 4;
        for (qint32 x = 0; x < B.Width(); ++x)
            qToLittleEndian<quint32>(Pixel(Row, x), d + qint64(x) * 4);
    }
    return Data;
}

}  // namespace

quint32 THtBitmapData::CMYKToRGB(quint32 Value)
{
    // Each corner weighs the product of k or 1 - k over the four inks, so the 16 weights add up to
    // 1. Value 0 leaves only corner 0, white; 0xFF000000 (K alone) leaves corner 1 and gives 35,
    // 31, 32, that is 0xFF231F20.
    double k[4];
    for (int i = 0; i < 4; ++i)
        k[i] = double((Value >> (8 * i)) & 0xFF) / 255;
    double rgb[3] = {0, 0, 0};
    for (int Corner = 0; Corner < 16; ++Corner) {
        double Weight = 1;
        // Bit 3 of Corner belongs to C and bit 0 to K, the reverse of the byte order in Value,
        // hence 3 - i.
        for (int i = 0; i < 4; ++i)
            Weight *= ((Corner >> (3 - i)) & 1) ? k[i] : 1 - k[i];
        for (int c = 0; c < 3; ++c)
            rgb[c] += Weight * CMYKCorners[size_t(Corner)][size_t(c)];
    }
    const auto Byte = [](double v) { return quint32(std::min(v, 1.0) * 255); };
    return Opaque | (Byte(rgb[0]) << 16) | (Byte(rgb[1]) << 8) | Byte(rgb[2]);
}

// Samples of up to 8 bits go through a table filled once per call, deeper ones through the
// one-value cache. A depth outside the switch leaves the bitmap unchanged without an error, so a
// caller that needs 32 bits must test FBits afterwards, as ApplyMask does.
void THtBitmapData::Convertto32(const THtColorSpace* AColorSpace)
{
    const bool Identity = IsIdentitySpace(AColorSpace);
    // Colour-space results by sample value, for depths of 8 bits and less.
    std::array<quint32, 256> Table{};
    // With a colour space, an 8-bit sample is repeated in all four bytes (0x80 becomes
    // 0x80808080), while 1- and 4-bit samples are passed as the bare index.
    const auto FillTable = [&](int Count, auto Of) {
        for (int i = 0; i < Count; ++i)
            Table[size_t(i)] =
                Identity ? Of(quint32(i)) : AColorSpace->ConvertColor(quint32(i) * (Count == 256 ? 0x01010101u : 1));
    };
    std::optional<TColorCache> Cache;
    // Cache stays empty for an identity space, so each use of *Cache has to sit behind a test of
    // Identity.
    if (!Identity)
        Cache.emplace(*AColorSpace);
    QByteArray Data;
    switch (FBits) {
    case 1:
        FillTable(2, [](quint32 v) { return v ? 0xFFFFFFFFu : Opaque; });
        Data = Pixels32(*this, [&](const uchar* Row, qint32 x) { return Table[(Row[x / 8] >> (7 - x % 8)) & 1]; });
        break;
    case 4:
        FillTable(16, [](quint32 v) { return Grey(v * 17); });
        Data = Pixels32(*this, [&](const uchar* Row, qint32 x) { return Table[(Row[x / 2] >> (x % 2 ? 0 : 4)) & 15]; });
        break;
    case 8:
        if (!Identity) {
            // The colour space may convert the whole block at once; it gets FStride because source
            // rows can be padded. When it returns false, this buffer is dropped and the table
            // below does the work.
            Data = QByteArray(BitmapBufferSize(qint64(FWidth) * 4, FHeight), '\0');
            if (AColorSpace->Convert8to32(reinterpret_cast<const uchar*>(FData.constData()),
                                          reinterpret_cast<quint32*>(Data.data()), FWidth, FHeight, FStride))
                break;
        }
        FillTable(256, [](quint32 v) { return Grey(v); });
        Data = Pixels32(*this, [&](const uchar* Row, qint32 x) { return Table[Row[x]]; });
        break;
    case 16:
        Data = Pixels32(*this, [&](const uchar* Row, qint32 x) {
            const quint32 w = qFromLittleEndian<quint16>(Row + qint64(x) * 2);
            const quint32 c = Opaque | (Expand5(w >> 10) << 16) | (Expand5(w >> 5) << 8) | Expand5(w);
            if (Identity)
                return c;
            if (AColorSpace->InComponentCount() == 3)
                return (*Cache)(c);
            // Four 4-bit components, lowest nibble in byte 0.
            quint32 Nibbles = 0;
            // For w = 0x4321 the nibbles 1, 2, 3, 4 become 0x11, 0x22, 0x33, 0x44, so the value is
            // 0x44332211.
            for (int i = 0; i < 4; ++i)
                Nibbles |= (((w >> (4 * i)) & 15) * 17) << (8 * i);
            return (*Cache)(Nibbles);
        });
        break;
    case 24:
        Data = Pixels32(*this, [&](const uchar* Row, qint32 x) {
            const uchar* p = Row + qint64(x) * 3;
            const quint32 c = p[0] | (quint32(p[1]) << 8) | (quint32(p[2]) << 16);
            return Identity ? (Opaque | c) : (*Cache)(c);
        });
        break;
    case 32:
        if (Identity)
            return;
        Data = Pixels32(*this, [&](const uchar* Row, qint32 x) {
            return (*Cache)(qFromLittleEndian<quint32>(Row + qint64(x) * 4));
        });
        break;
    default: return;
    }
    // The pixel lambdas read the old rows through this object, so the swap has to come last.
    Replace(std::move(Data), FWidth, FHeight, 32, FWidth * 4);
}

void THtBitmapData::Convertto8(const THtColorSpace* /*AColorSpace*/)
{
    // The result has one byte per pixel and no row padding: a width of 5 gives a stride of 5,
    // where CalcStride would give 8. Code that walks the rows must go by the stride held here.
    if (FBits != 32)
        throw EHtBitmapError(QStringLiteral("Bitness not supported"));
    QByteArray Data(BitmapBufferSize(FWidth, FHeight), '\0');
    for (qint32 y = 0; y < FHeight; ++y) {
        const uchar* Row = ScanLine(y);
        for (qint32 x = 0; x < FWidth; ++x)
            Data[qint64(y) * FWidth + x] = char(Row[qint64(x) * 4 + 3]);
    }
    Replace(std::move(Data), FWidth, FHeight, 8, FWidth);
}

void THtBitmapData::ConverttoMask()
{
    // Tested here, ahead of the same test in Convertto8, so that a wrong depth raises the
    // assertion type and not EHtBitmapError.
    if (FBits != 32)
        throw EHtCanvasAssertion(QStringLiteral("Assertion failure (htcanvas)"));
    Convertto8(nullptr);
}

void THtBitmapData::CMYKtoRGBA()
{
    if (FBits != 32)
        return;
    // A first pixel of 0 is valid CMYK (no ink). HasLast makes it convert to opaque white;
    // otherwise it would equal LastIn and be written as 0.
    bool HasLast = false;
    quint32 LastIn = 0;
    quint32 LastOut = 0;
    ForEachPixel(4, [&](uchar* p) {
        const quint32 In = qFromLittleEndian<quint32>(p);
        if (!HasLast || In != LastIn) {
            LastIn = In;
            LastOut = CMYKToRGB(In);
            HasLast = true;
        }
        qToLittleEndian<quint32>(LastOut, p);
    });
}

void THtBitmapData::Resize(qint32 NewWidth, qint32 NewHeight)
{
    // These cases and unsupported depths return silently, so callers that rely on the new size
    // compare it afterwards. The test also keeps zero out of the divisions below.
    if ((NewWidth == FWidth && NewHeight == FHeight) || NewWidth <= 0 || NewHeight <= 0 || FWidth <= 0 || FHeight <= 0)
        return;
    if (FBits != 1 && FBits != 4 && FBits != 8 && FBits != 32)
        return;
    if (FBits == 32 && IsSingleColor()) {
        // The colour must be read before Create, which zeroes the data.
        const quint32 Color = GetPixel(0, 0);
        Create(NewWidth, NewHeight, 32);
        Clear(Color);
        return;
    }
    THtBitmapData Target(NewWidth, NewHeight, FBits);
    const float ColumnScale = float(FWidth) / float(NewWidth);
    for (qint32 y = 0; y < NewHeight; ++y) {
        // 32-bit pixels round to the nearest source row, other depths round down. Doubling 4 rows,
        // y = 7 gives 3.5, which rounds to 4 and is held at 3; the integer form gives 28 / 8 = 3
        // directly.
        const qint64 SrcY = FBits == 32
                                ? std::min<qint64>(qint64(std::nearbyint(double(y) * FHeight / NewHeight)), FHeight - 1)
                                : qint64(y) * FHeight / NewHeight;
        const uchar* s = ScanLine(qint32(SrcY));
        uchar* d = Target.GetScanLine(y);
        // With the width unchanged the packed row is copied whole. This relies on the source
        // stride being no longer than the target's.
        if (FBits == 1 && NewWidth == FWidth) {
            std::copy(s, s + FStride, d);
            continue;
        }
        for (qint32 x = 0; x < NewWidth; ++x) {
            const qint64 SrcX = FBits == 32
                                    ? std::min<qint64>(qint64(std::nearbyint(float(x) * ColumnScale)), FWidth - 1)
                                    : qint64(x) * FWidth / NewWidth;
            switch (FBits) {
            case 1:
                // Bits are only ever set, here and for 4 bits, which works because Create hands
                // out zeroed rows.
                if ((s[SrcX / 8] >> (7 - SrcX % 8)) & 1)
                    d[x / 8] |= uchar(0x80 >> (x % 8));
                break;
            case 4: d[x / 2] |= uchar((((s[SrcX / 2] >> (SrcX % 2 ? 0 : 4)) & 15)) << (x % 2 ? 0 : 4)); break;
            case 8: d[x] = s[SrcX]; break;
            default: std::copy(s + SrcX * 4, s + SrcX * 4 + 4, d + qint64(x) * 4); break;
            }
        }
    }
    Replace(QByteArray(Target.Data()), NewWidth, NewHeight, FBits, Target.Stride());
}
