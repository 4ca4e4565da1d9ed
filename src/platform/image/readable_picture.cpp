#include "platform/image/readable_picture.h"

#include "platform/image/tiff_pages.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QList>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

constexpr QByteArrayView PngSignature("\x89PNG\r\n\x1A\n", 8);
// Length, type and CRC around each chunk's data.
constexpr qint64 ChunkFrame = 12;
constexpr QByteArrayView EndChunk("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
constexpr qint64 IconHeader = 6;
constexpr qint64 IconEntry = 16;
constexpr qint64 IcnsHeader = 8;

struct TDamage
{
    qint64 At = -1;          // where the first chunk that does not fit starts; -1 for none
    bool ImageData = false;  // image data came before it
};

TDamage FirstDamagedChunk(QByteArrayView Png)
{
    TDamage Damage;
    const qint64 Size = Png.size();
    for (qint64 Pos = PngSignature.size(); Pos + 8 <= Size;) {
        const qint64 Length = qFromBigEndian<quint32>(Png.data() + Pos);
        const QByteArrayView Type = Png.sliced(Pos + 4, 4);
        if (Type == "IEND")
            break;
        if (Type == "IDAT")
            Damage.ImageData = true;
        else if (Length + ChunkFrame > Size - Pos) {
            Damage.At = Pos;
            break;
        }
        Pos += Length + ChunkFrame;
    }
    return Damage;
}

bool DamagedPng(QByteArrayView Entry)
{
    return Entry.startsWith(PngSignature) && FirstDamagedChunk(Entry).At >= 0;
}

// Icon files (and cursors) keep PNG pictures as entries of their directory.
bool IconWithDamagedPng(QByteArrayView Data)
{
    if (Data.size() < IconHeader
        || !(Data.startsWith(QByteArrayView("\0\0\1\0", 4)) || Data.startsWith(QByteArrayView("\0\0\2\0", 4))))
        return false;
    const qint64 Count = qFromLittleEndian<quint16>(Data.data() + 4);
    for (qint64 I = 0; I < Count && IconHeader + (I + 1) * IconEntry <= Data.size(); ++I) {
        const char* Entry = Data.data() + IconHeader + I * IconEntry;
        const qint64 Size = qFromLittleEndian<quint32>(Entry + 8);
        const qint64 Offset = qFromLittleEndian<quint32>(Entry + 12);
        if (Offset < Data.size() && DamagedPng(Data.sliced(Offset, std::min(Size, Data.size() - Offset))))
            return true;
    }
    return false;
}

// So do the elements of Apple icon files.
bool IcnsWithDamagedPng(QByteArrayView Data)
{
    if (!Data.startsWith("icns"))
        return false;
    for (qint64 Pos = IcnsHeader; Pos + IcnsHeader <= Data.size();) {
        const qint64 Length = qFromBigEndian<quint32>(Data.data() + Pos + 4);
        if (Length < IcnsHeader)
            break;
        if (DamagedPng(Data.sliced(Pos + IcnsHeader, std::min(Length, Data.size() - Pos) - IcnsHeader)))
            return true;
        Pos += Length;
    }
    return false;
}

// libtiff holds a strip or tile of a page in the file's own samples before
// it converts them, so a page claiming thousands of samples per pixel costs
// gigabytes whatever the file's size. Pages above Qt's own limit on a decoded
// picture are not read.
constexpr double MaxTiffPageBytes = 256.0 * 1024 * 1024;

constexpr quint16 TagImageWidth = 256;
constexpr quint16 TagImageLength = 257;
constexpr quint16 TagBitsPerSample = 258;
constexpr quint16 TagSamplesPerPixel = 277;
constexpr quint16 TagTileWidth = 322;
constexpr quint16 TagTileLength = 323;

class TTiffFile
{
public:
    explicit TTiffFile(QByteArrayView Data)
        : FData(Data), FMotorola(Data.startsWith("MM")), FBig(Data.size() >= 4 && Data[2 + int(FMotorola)] == '+')
    {}

    static bool Is(QByteArrayView Data)
    {
        const QByteArrayView Head = Data.first(std::min<qsizetype>(Data.size(), 4));
        return Head == QByteArrayView("II*\0", 4) || Head == QByteArrayView("MM\0*", 4)
               || Head == QByteArrayView("II+\0", 4) || Head == QByteArrayView("MM\0+", 4);
    }

    qint64 FirstPage() const { return qint64(FBig ? Unsigned(8, 8) : Unsigned(4, 4)); }
    // Where the offset of the page after the one at Page is kept.
    qint64 NextLink(qint64 Page) const { return Page + CountBytes() + EntryCount(Page) * EntryBytes(); }
    // Reads as 0 where the link lies past the data's end.
    qint64 Next(qint64 Page) const { return qint64(Unsigned(NextLink(Page), LinkBytes())); }
    int LinkBytes() const { return FBig ? 8 : 4; }

    // libtiff reads a page whose entries run past the data's end.
    bool HoldsPage(qint64 Page) const { return Page >= 8 && Page + CountBytes() <= FData.size(); }

    // Bytes of the page's largest strip or tile in its own samples (for the
    // untiled, whole pages: rows per strip never widens a strip).
    double SampleBytes(qint64 Page) const
    {
        double Width = 0, Height = 0, Bits = 1, Samples = 1, TileWidth = 0, TileHeight = 0;
        for (qint64 I = 0, Count = EntryCount(Page); I < Count; ++I) {
            const qint64 Entry = Page + CountBytes() + I * EntryBytes();
            const double Value = double(FirstValue(Entry));
            // A tag given twice counts at its larger value, whichever libtiff keeps.
            switch (Unsigned(Entry, 2)) {
            case TagImageWidth: Width = std::max(Width, Value); break;
            case TagImageLength: Height = std::max(Height, Value); break;
            case TagBitsPerSample: Bits = std::max(Bits, Value); break;
            case TagSamplesPerPixel: Samples = std::max(Samples, Value); break;
            case TagTileWidth: TileWidth = std::max(TileWidth, Value); break;
            case TagTileLength: TileHeight = std::max(TileHeight, Value); break;
            default: break;
            }
        }
        if (TileWidth > 0 && TileHeight > 0) {
            Width = std::ceil(Width / TileWidth) * TileWidth;
            Height = std::ceil(Height / TileHeight) * TileHeight;
        }
        return Width * Height * Samples * std::ceil(Bits / 8);
    }

private:
    int CountBytes() const { return FBig ? 8 : 2; }
    int EntryBytes() const { return FBig ? 20 : 12; }
    qint64 EntryCount(qint64 Page) const
    {
        const quint64 Count = Unsigned(Page, CountBytes());
        return qint64(std::min<quint64>(Count, quint64(FData.size() / EntryBytes())));
    }

    // The first of the entry's values, read where it is kept: in the entry
    // when the values fit there, else at the offset the entry holds.
    quint64 FirstValue(qint64 Entry) const
    {
        const int Size = ValueBytes(int(Unsigned(Entry + 2, 2)));
        const qint64 Count = qint64(Unsigned(Entry + 4, FBig ? 8 : 4));
        const qint64 Field = Entry + (FBig ? 12 : 8);
        const bool Inline = Count <= LinkBytes() / std::max(Size, 1);
        return Size == 0 ? 0 : Unsigned(Inline ? Field : qint64(Unsigned(Field, LinkBytes())), Size);
    }

    // libtiff takes every integer type for the sizes; a negative signed
    // value, read here as a large one, only cuts a page libtiff refuses.
    static int ValueBytes(int Type)
    {
        switch (Type) {
        case 1:             // BYTE
        case 6: return 1;   // SBYTE
        case 3:             // SHORT
        case 8: return 2;   // SSHORT
        case 4:             // LONG
        case 9:             // SLONG
        case 13: return 4;  // IFD
        case 16:            // LONG8
        case 17:            // SLONG8
        case 18: return 8;  // IFD8
        default: return 0;
        }
    }

    // 0 for bytes outside the data.
    quint64 Unsigned(qint64 Pos, int Bytes) const
    {
        if (Pos < 0 || Pos > FData.size() - Bytes)
            return 0;
        quint64 Value = 0;
        for (int I = 0; I < Bytes; ++I) {
            const quint64 Byte = quint8(FData[Pos + (FMotorola ? I : Bytes - 1 - I)]);
            Value = Value << 8 | Byte;
        }
        return Value;
    }

    QByteArrayView FData;
    bool FMotorola;
    bool FBig;
};

// Data with the chain of pages cut before the first page too large to read;
// empty when that is the first page.
QByteArray ReadableTiff(const QByteArray& Data)
{
    const TTiffFile Tiff(Data);
    qint64 Link = -1;
    QList<qint64> Seen;
    for (qint64 Page = Tiff.FirstPage(); Tiff.HoldsPage(Page) && !Seen.contains(Page) && Seen.size() < MaxPicturePages;
         Page = Tiff.Next(Page)) {
        if (Tiff.SampleBytes(Page) > MaxTiffPageBytes) {
            if (Link < 0)
                return {};
            QByteArray Cut = Data;
            std::fill_n(Cut.data() + Link, Tiff.LinkBytes(), '\0');
            return Cut;
        }
        Seen.append(Page);
        Link = Tiff.NextLink(Page);
    }
    return Data;
}

}  // namespace

QByteArray ReadablePictureData(const QByteArray& Data)
{
    if (IconWithDamagedPng(Data) || IcnsWithDamagedPng(Data))
        return {};
    if (TTiffFile::Is(Data))
        return ReadableTiff(Data);
    if (!Data.startsWith(PngSignature))
        return Data;
    const TDamage Damage = FirstDamagedChunk(Data);
    if (Damage.At < 0)
        return Data;
    QByteArray Cut = Data.left(Damage.At);
    if (Damage.ImageData)
        Cut.append(EndChunk);
    return Cut;
}

void OpenPictureBuffer(QBuffer& Buffer, const QByteArray& Data)
{
    Buffer.setData(ReadablePictureData(Data));
    Buffer.open(QIODevice::ReadOnly);
}
