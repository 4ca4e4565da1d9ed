// Reading a Windows device-independent bitmap (header, palette, pixels).
// Every size of the header is checked against the stream before anything
// is allocated.

#include "pressbench/canvas/bitmap_data.h"

#include <QIODevice>
#include <QtEndian>

#include <array>
#include <cstdlib>

namespace {

constexpr qint32 InfoHeaderSize = 40;
constexpr qint32 CoreHeaderSize = 12;

// Both header forms are read into this one shape. The 64-bit sizes let the height be negated even
// at the lowest 32-bit value, and the core form leaves ImageSize and ColorsUsed at 0, which later
// selects the defaults.
struct TDIBHeader
{
    quint32 Size = 0;
    qint64 Width = 0;
    qint64 Height = 0;  // negative: rows stored top-down
    qint32 BitCount = 0;
    quint32 ImageSize = 0;
    quint32 ColorsUsed = 0;
};

[[noreturn]] void Malformed(const char* What)
{
    throw EHtBitmapError(QStringLiteral("Invalid bitmap: ") + QLatin1String(What));
}

QByteArray ReadExactly(QIODevice& ST, qint64 Count, const char* What)
{
    // The count is compared with the stream before read can allocate for it; the second test
    // catches a device that delivers less than it announced.
    if (Count < 0 || Count > ST.bytesAvailable())
        Malformed(What);
    QByteArray Bytes = ST.read(Count);
    if (Bytes.size() != Count)
        Malformed(What);
    return Bytes;
}

TDIBHeader ReadHeader(QIODevice& ST)
{
    const QByteArray SizeBytes = ReadExactly(ST, 4, "truncated header");
    TDIBHeader H;
    H.Size = qFromLittleEndian<quint32>(SizeBytes.constData());
    if (H.Size == CoreHeaderSize) {
        // The size field is already consumed, so offsets into B are header offsets minus 4: the
        // bit count at header offset 10 is read at 6 here, and at 10 instead of 14 in the longer
        // form.
        const QByteArray B = ReadExactly(ST, CoreHeaderSize - 4, "truncated header");
        H.Width = qFromLittleEndian<quint16>(B.constData());
        H.Height = qFromLittleEndian<quint16>(B.constData() + 2);
        H.BitCount = qFromLittleEndian<quint16>(B.constData() + 6);
        return H;
    }
    // Larger headers are accepted: their first 40 bytes are read here and LoadfromDIB seeks past
    // the rest.
    if (H.Size < InfoHeaderSize)
        Malformed("header size");
    const QByteArray B = ReadExactly(ST, InfoHeaderSize - 4, "truncated header");
    H.Width = qFromLittleEndian<qint32>(B.constData());
    H.Height = qFromLittleEndian<qint32>(B.constData() + 4);
    H.BitCount = qFromLittleEndian<quint16>(B.constData() + 10);
    H.ImageSize = qFromLittleEndian<quint32>(B.constData() + 16);
    H.ColorsUsed = qFromLittleEndian<quint32>(B.constData() + 28);
    return H;
}

void CheckHeader(const TDIBHeader& H)
{
    switch (H.BitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: Malformed("bit count");
    }
    // Rows is tested for 0 before it divides. With 16384 rows the widest image allowed is 16384
    // pixels. Passing this test also means that both sizes fit the qint32 casts in LoadfromDIB.
    const qint64 Rows = std::abs(H.Height);
    if (H.Width <= 0 || Rows == 0 || H.Width > MaxBitmapPixels / Rows)
        Malformed("image size");
}

// The palette as triples; entries beyond the stored ones stay black.
using TPalette = std::array<std::array<uchar, 3>, 256>;

TPalette ReadPalette(QIODevice& ST, const TDIBHeader& H)
{
    TPalette Palette{};
    // Zero colours used means a full palette, 16 entries for 4 bits. The shift stays within 256
    // because the caller comes here only for depths up to 8.
    const qint64 Count = H.ColorsUsed ? qint64(H.ColorsUsed) : (qint64(1) << H.BitCount);
    if (Count > 256)
        Malformed("palette size");
    const bool Core = H.Size == CoreHeaderSize;
    const int EntrySize = Core ? 3 : 4;
    const QByteArray Bytes = ReadExactly(ST, Count * EntrySize, "palette beyond the data");
    for (qint64 i = 0; i < Count; ++i) {
        const auto* e = reinterpret_cast<const uchar*>(Bytes.constData()) + i * EntrySize;
        // Core entries are kept in the order read; the others become red,
        // green, blue.
        Palette[size_t(i)] = Core ? std::array<uchar, 3>{e[0], e[1], e[2]} : std::array<uchar, 3>{e[2], e[1], e[0]};
    }
    return Palette;
}

}  // namespace

void THtBitmapData::LoadfromDIB(QIODevice& ST, const QByteArray& AData, qint32 ABits, bool AFlip)
{
    // The header size counts from this position, so it is taken before anything is read. The steps
    // then follow the stream order: header, palette, pixels.
    const qint64 Start = ST.pos();
    const TDIBHeader H = ReadHeader(ST);
    CheckHeader(H);
    const bool HasPalette = H.BitCount <= 8;
    // ABits matters only for palette images; deeper ones keep the bit count of the header.
    if (HasPalette && ABits != 8 && ABits != 24)
        Malformed("palette target depth");
    if (qint64(H.Size) > ST.size() - Start || !ST.seek(Start + H.Size))
        Malformed("header size beyond the stream");
    TPalette Palette{};
    if (HasPalette)
        Palette = ReadPalette(ST, H);
    const qint32 Width = qint32(H.Width);
    const qint32 Height = qint32(std::abs(H.Height));
    QByteArray Pixels;
    if (H.ImageSize != 0)
        Pixels = ReadExactly(ST, H.ImageSize, "image size beyond the stream");
    else if (!AData.isEmpty())
        Pixels = AData;
    else
        Pixels =
            ReadExactly(ST, BitmapBufferSize(CalcStride(Width, H.BitCount), Height), "pixel data beyond the stream");
    // Rows the data cannot cover would only be invented (and allocated).
    if (Pixels.size() < BitmapBufferSize((H.Width * H.BitCount + 7) / 8, Height))
        Malformed("pixel data too short");
    // The fourth byte of each pixel is forced to opaque, whatever was stored. Writing detaches
    // Pixels, so the caller's AData keeps its bytes.
    if (H.BitCount == 32)
        for (qsizetype i = 3; i < Pixels.size(); i += 4)
            Pixels[i] = char(0xFF);
    // For palette images this stores the raw indices, which the loop below reads back through
    // ScanLine. They must stay in place until the final Replace.
    SetData(Pixels, Width, Height, H.BitCount);
    if (!HasPalette) {
        if (AFlip)
            FlipVertical();
        return;
    }
    THtBitmapData Expanded(Width, Height, ABits);
    const qint32 PerByte = 8 / H.BitCount;
    const int Mask = (1 << H.BitCount) - 1;
    for (qint32 y = 0; y < Height; ++y) {
        const uchar* s = ScanLine(AFlip ? Height - 1 - y : y);
        uchar* d = Expanded.GetScanLine(y);
        for (qint32 x = 0; x < Width; ++x) {
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 reads byte 1 with
            // shift 8 - 4 * 2 = 0, the low nibble. Mask keeps the index below 256, inside the
            // palette.
            const int Shift = 8 - H.BitCount * (x % PerByte + 1);
            const auto& Entry = Palette[size_t((s[x / PerByte] >> Shift) & Mask)];
            if (ABits == 24)
                std::copy(Entry.begin(), Entry.end(), d + qint64(x) * 3);
            else
                d[x] = Entry[0];
        }
    }
    Replace(QByteArray(Expanded.Data()), Width, Height, ABits, Expanded.Stride());
}
