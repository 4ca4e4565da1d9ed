// Device-independent bitmaps found in documents, turned into GIF files.

#include "pressbench/elements/gif/gif_bitmap.h"
#include "pressbench/elements/gif/gif_extensions.h"

#include <QtEndian>

namespace {

struct TDIBHeader
{
    quint32 Size = 0;
    qint64 Width = 0;
    qint64 Height = 0;
    int BitCount = 0;
    quint32 Compression = 0;
    quint32 ImageSize = 0;
    quint32 ColorsUsed = 0;
    TDIBMasks Masks{};
};

// Reads Count bytes; what the stream lacks stays zero.
QByteArray ReadPadded(QIODevice& ST, qint64 Count)
{
    QByteArray Bytes = ST.read(Count);
    Bytes.resize(Count, '\0');
    return Bytes;
}

// The first 4 bytes tell the layout: 12 means the short header with 16-bit sizes, anything else is
// read like the 40-byte one. A stream that ends early gives zeros, and ConvertDIB refuses a zero
// width or height.
TDIBHeader ReadDIBHeader(QIODevice& ST)
{
    TDIBHeader H;
    const QByteArray First = ReadPadded(ST, 4);
    H.Size = qFromLittleEndian<quint32>(First.constData());
    if (H.Size == 12) {
        const QByteArray Core = ReadPadded(ST, 8);
        H.Width = qFromLittleEndian<quint16>(Core.constData());
        H.Height = qFromLittleEndian<quint16>(Core.constData() + 2);
        H.BitCount = qFromLittleEndian<quint16>(Core.constData() + 6);
        return H;
    }
    // The mask fields follow the 40 bytes in the larger header versions.
    const QByteArray Info = ReadPadded(ST, H.Size >= 52 ? 48 : 36);
    // Offsets count from behind the size field, which is why 36 bytes complete a 40-byte header
    // and 48 also cover the three masks.
    H.Width = qFromLittleEndian<qint32>(Info.constData());
    // A negative height marks rows stored top to bottom. The sign is dropped here, as the caller's
    // Flip decides the row order; in 64 bits even the lowest 32-bit value has an absolute value.
    H.Height = std::abs(qint64(qFromLittleEndian<qint32>(Info.constData() + 4)));
    H.BitCount = qFromLittleEndian<quint16>(Info.constData() + 10);
    H.Compression = qFromLittleEndian<quint32>(Info.constData() + 12);
    H.ImageSize = qFromLittleEndian<quint32>(Info.constData() + 16);
    H.ColorsUsed = qFromLittleEndian<quint32>(Info.constData() + 28);
    if (H.Size >= 52)
        for (int C = 0; C < 3; ++C)
            H.Masks[size_t(C)] = qFromLittleEndian<quint32>(Info.constData() + 36 + 4 * C);
    return H;
}

THtGIFPixelFormat FormatOfBitCount(int BitCount)
{
    switch (BitCount) {
    case 1: return gpf1bit;
    case 4: return gpf4bit;
    case 8: return gpf8bit;
    case 15: return gpf15bit;
    case 16: return gpf16bit;
    case 32: return gpf32bit;
    default: return gpf24bit;
    }
}

// Unknown depths (0 among them) read as 24 bits, so rows have a size.
int KnownBitCount(int BitCount)
{
    return FormatOfBitCount(BitCount) == gpf24bit ? 24 : BitCount;
}

}  // namespace

void THtGifImage::ConvertDIB(QIODevice& ST, QByteArray& Data, bool Flip, bool Transparent)
{
    // The stream has to stand at the DIB header; the seek to the colour table counts from here.
    const qint64 P0 = ST.pos();
    TDIBHeader H = ReadDIBHeader(ST);
    H.BitCount = KnownBitCount(H.BitCount);
    const qint64 BytesLeft = std::max<qint64>(ST.size() - P0, 0);
    if (H.Width == 0 || H.Height == 0)
        throw EHtGIFException(QStringLiteral("Invalid image dimensions"));
    // This has to be the same row size that SetBits computes. The row limit below rounds up: with
    // 100 bytes left and 12 per row, at most 9 rows remain.
    const qint64 Stride = ((H.Width * H.BitCount + 31) & ~qint64(31)) / 8;
    // No more rows than the bytes left can hold, so a lying header cannot
    // make us allocate for pixels that are not there.
    if (Stride > 0)
        H.Height = std::min(H.Height, std::max<qint64>(1, (BytesLeft + Stride - 1) / Stride));
    // GIF stores sizes in 16 bits. A negative width also ends here, before it reaches the bitmap.
    if (H.Width < 0 || H.Width > 65535 || H.Height > 65535)
        throw EHtGIFException(QStringLiteral("Invalid image size"));
    CheckGifPixels(H.Width, H.Height);

    THtGifImage Image;
    TGifBitmap Bitmap;
    Bitmap.SetWidth(int(H.Width));
    Bitmap.SetHeight(int(H.Height));
    Bitmap.SetPixelFormat(FormatOfBitCount(H.BitCount));
    // Header versions longer than the part read above are skipped to their end.
    ST.seek(std::min(P0 + qint64(H.Size), ST.size()));
    const bool BitFields = H.Compression == 3 && (H.BitCount == 16 || H.BitCount == 32);
    if (H.BitCount <= 8) {
        // Entries are blue, green, red, with a fourth, ignored byte except after the 12-byte
        // header. Entries the stream lacks become black.
        const int EntrySize = H.Size == 12 ? 3 : 4;
        qint64 Colors = H.BitCount == 1 ? 2 : H.BitCount == 4 ? 16 : 256;
        if (H.ColorsUsed != 0)
            Colors = std::min<qint64>(H.ColorsUsed, 256);
        const QByteArray Table = ReadPadded(ST, Colors * EntrySize);
        TGIFPalette Palette(static_cast<size_t>(Colors));
        for (qint64 I = 0; I < Colors; ++I) {
            const char* E = Table.constData() + I * EntrySize;
            Palette[size_t(I)] = {quint8(E[2]), quint8(E[1]), quint8(E[0])};
        }
        Bitmap.SetPalette(Palette);
    } else {
        // After a 40-byte header the masks stand between header and colour table; from 52 bytes on
        // they were read with the header.
        if (BitFields && H.Size < 52) {
            const QByteArray Masks = ReadPadded(ST, 12);
            for (int C = 0; C < 3; ++C)
                H.Masks[size_t(C)] = qFromLittleEndian<quint32>(Masks.constData() + 4 * C);
        }
        // A colour table of a true-colour DIB only suggests a palette.
        ST.seek(std::min(ST.pos() + qint64(std::min<quint32>(H.ColorsUsed, 256)) * 4, ST.size()));
    }
    const qint64 PixelBytes =
        std::min<qint64>(H.ImageSize != 0 ? H.ImageSize : Stride * H.Height, std::max<qint64>(ST.size() - ST.pos(), 0));
    // Data serves as the row buffer first. It holds at least Stride * Height bytes, so SetBits
    // finds every row complete, with zeros where the stream ended.
    Data = ReadPadded(ST, std::max(PixelBytes, Stride * H.Height));
    if (!Data.isEmpty())
        Bitmap.SetBits(Data, H.BitCount, Flip, BitFields ? &H.Masks : nullptr);
    // The flag has to be set before the bitmap is added, because the import reads it.
    Bitmap.SetTransparent(Transparent);
    THtGIFFrame* Frame = Image.Add(Bitmap);
    if (Bitmap.Transparent()) {
        // The top left pixel of the imported frame chooses the transparent index, replacing one
        // the import may have set.
        const TGifBitmap* Own = Frame->Bitmap();
        const int First = Own != nullptr ? int(Own->GetPixel(0, 0)) : 0;
        // One control block per frame: the import may have made one already.
        if (Frame->Transparent())
            Frame->GraphicControlExtension()->SetTransparentColorIndex(First);
        else
            Frame->MakeTransparent(First);
    }
    // The row bytes give way to the finished GIF file, which is what the caller receives.
    Data = Image.SaveToBytes();
}
