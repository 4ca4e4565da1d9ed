#include "platform/image/readable_picture.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QtEndian>

#include <algorithm>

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
    if (Data.size() < IconHeader || !(Data.startsWith("\0\0\1\0") || Data.startsWith("\0\0\2\0")))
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

}  // namespace

QByteArray ReadablePictureData(const QByteArray& Data)
{
    if (IconWithDamagedPng(Data) || IcnsWithDamagedPng(Data))
        return {};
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
