#include "platform/image/readable_picture.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QtEndian>

namespace {

constexpr QByteArrayView PngSignature("\x89PNG\r\n\x1A\n", 8);
// Length, type and CRC around each chunk's data.
constexpr qint64 ChunkFrame = 12;
constexpr QByteArrayView EndChunk("\0\0\0\0IEND\xAE\x42\x60\x82", 12);

}  // namespace

QByteArray ReadablePictureData(const QByteArray& Data)
{
    if (!Data.startsWith(PngSignature))
        return Data;
    const qint64 Size = Data.size();
    bool ImageData = false;
    for (qint64 Pos = PngSignature.size(); Pos + 8 <= Size;) {
        const qint64 Length = qFromBigEndian<quint32>(Data.constData() + Pos);
        const QByteArrayView Type(Data.constData() + Pos + 4, 4);
        if (Type == "IEND")
            break;
        if (Type == "IDAT")
            ImageData = true;
        else if (Length + ChunkFrame > Size - Pos) {
            QByteArray Cut = Data.left(Pos);
            if (ImageData)
                Cut.append(EndChunk);
            return Cut;
        }
        Pos += Length + ChunkFrame;
    }
    return Data;
}

void OpenPictureBuffer(QBuffer& Buffer, const QByteArray& Data)
{
    Buffer.setData(ReadablePictureData(Data));
    Buffer.open(QIODevice::ReadOnly);
}
