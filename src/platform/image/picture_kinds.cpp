/*
 * Tells picture kinds apart by their leading bytes, and loads, measures and writes pictures.
 * Loading and measuring take their bytes through OpenPictureBuffer, ask the probes of the
 * registered formats first, and turn to QImageReader when none matches. The detected kind plays no
 * part in that choice. Both load paths hold the result to MaxPicturePixels, while PictureSize
 * reports a size without checking it.
 */
#include "platform/image/picture_kinds.h"

#include "platform/image/picture_formats.h"
#include "platform/image/readable_picture.h"

#include <QBuffer>
#include <QIODevice>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>

namespace {

// Bytes read for detection.
constexpr qint64 HeaderSize = 64;

bool StartsWith(const QByteArray& Data, std::initializer_list<unsigned char> Magic, qsizetype Offset = 0)
{
    // Short data fails here, before the loop could index past its end.
    if (Data.size() < Offset + qsizetype(Magic.size()))
        return false;
    qsizetype I = Offset;
    for (const unsigned char C : Magic)
        if (static_cast<unsigned char>(Data[I++]) != C)
            return false;
    return true;
}

bool At(const QByteArray& Data, qsizetype Offset, const char* Text)
{
    const QByteArrayView Needle(Text);
    return Data.size() >= Offset + Needle.size() && QByteArrayView(Data).sliced(Offset, Needle.size()) == Needle;
}

}  // namespace

void CheckPictureSize(const QSize& Size)
{
    // The product is taken in 64 bits because 50000 x 50000 already overflows an int. An invalid
    // size passes, so a size the reader cannot tell in advance is no error.
    if (Size.isValid() && qint64(Size.width()) * Size.height() > MaxPicturePixels)
        throw EPictureError(QStringLiteral("The picture is too large."));
}

TPictureKind DetectPictureKind(const QByteArray& Data)
{
    if (StartsWith(Data, {0xFF, 0xD8, 0xFF}))
        return pkJPEG;
    if (StartsWith(Data, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}))
        return pkPNG;
    if (At(Data, 0, "GIF87a") || At(Data, 0, "GIF89a"))
        return pkGIF;
    if (At(Data, 0, "II*") || StartsWith(Data, {'M', 'M', 0, '*'}))
        return pkTIFF;
    // Two letters alone match too easily, so the length of a BMP file header is required as well.
    if (At(Data, 0, "BM") && Data.size() >= 14)
        return pkBMP;
    if (StartsWith(Data, {0, 0, 1, 0}))
        return pkICO;
    if (StartsWith(Data, {0, 0, 2, 0}))
        return pkCUR;
    if (StartsWith(Data, {0xD7, 0xCD, 0xC6, 0x9A}) || StartsWith(Data, {1, 0, 9, 0}) || StartsWith(Data, {2, 0, 9, 0}))
        return pkWMF;
    // The farthest test of all: it needs bytes 40 to 43, which HeaderSize must keep covering.
    if (StartsWith(Data, {1, 0, 0, 0}) && At(Data, 40, " EMF"))
        return pkEMF;
    if (At(Data, 0, "RIFF") && At(Data, 8, "AVI "))
        return pkAVI;
    if (At(Data, 0, "%PDF"))
        return pkPDF;
    if (At(Data, 0, "%!"))
        return pkPS;
    if (At(Data, 0, "8BPS"))
        return pkPSD;
    if (StartsWith(Data, {0, 0, 0, 0x0C, 'j', 'P', ' ', ' '}))
        return pkJP2;
    if (StartsWith(Data, {0xFF, 0x4F, 0xFF, 0x51}))
        return pkJ2K;
    if (StartsWith(Data, {0xB1, 0x68, 0xDE, 0x3A}))
        return pkDCX;
    if (Data.size() >= 2 && Data[0] == 'P' && Data[1] >= '1' && Data[1] <= '7')
        return pkPXM;
    // The second and third bytes are checked to cut down chance matches on a single leading byte.
    if (Data.size() >= 4 && Data[0] == 0x0A && static_cast<unsigned char>(Data[1]) <= 5 && Data[2] == 1)
        return pkPCX;
    return pkUnknown;
}

TPictureKind DetectPictureKind(QIODevice& Stream)
{
    if (!Stream.isReadable())
        return pkUnknown;
    const qint64 Position = Stream.pos();
    Stream.seek(0);
    const QByteArray Header = Stream.read(HeaderSize);
    Stream.seek(Position);
    return DetectPictureKind(Header);
}

QSize PictureSize(const QByteArray& Data)
{
    QBuffer Buffer;
    OpenPictureBuffer(Buffer, Data);
    if (const TPictureFormat* Format = PictureFormats().FindByContent(Buffer)) {
        QImage None;
        TPictureReadParams Params;
        try {
            // With ParamsOnly set the reader fills Params alone, so None stays unused; a failure
            // becomes an invalid size.
            Format->Reader(Buffer, None, Params, true);
        } catch (const Exception&) {
            return {};
        }
        return QSize(Params.Width, Params.Height);
    }
    QImageReader Reader(&Buffer);
    return Reader.canRead() ? Reader.size() : QSize();
}

QImage LoadPicture(const QByteArray& Data)
{
    QBuffer Buffer;
    OpenPictureBuffer(Buffer, Data);
    QImage Image;
    // formats that units added (metafiles) come before QImage's own readers
    if (const TPictureFormat* Format = PictureFormats().FindByContent(Buffer)) {
        TPictureReadParams Params;
        try {
            Format->Reader(Buffer, Image, Params, false);
        } catch (const Exception& E) {
            throw EPictureError(QStringLiteral("Cannot read the picture: ") + E.Message());
        }
        CheckPictureSize(Image.size());
        return Image;
    }
    QImageReader Reader(&Buffer);
    // Checked before decoding, so that an oversized picture is refused before its pixels take
    // memory. The check after the read covers pictures whose size was not known here.
    CheckPictureSize(Reader.size());
    if (!Reader.read(&Image))
        throw EPictureError(QStringLiteral("Cannot read the picture: ") + Reader.errorString());
    CheckPictureSize(Image.size());
    return Image;
}

QByteArray SavePicturePNG(const QImage& Image, int Level)
{
    QByteArray Result;
    QBuffer Buffer(&Result);
    Buffer.open(QIODevice::WriteOnly);
    QImageWriter Writer(&Buffer, "png");
    // The PNG writer turns quality q into the zlib level (100 - q) * 9 / 91.
    Level = std::clamp(Level, 0, 9);
    // Adding 8 rounds the division up, so that the writer's own rounding down lands on Level
    // again. Level 6 gives 554 / 9 = 61 and quality 39, which the writer turns into 549 / 91 = 6;
    // without the 8 it would come out as 5.
    Writer.setQuality(100 - (91 * Level + 8) / 9);
    if (!Writer.write(Image))
        throw EPictureError(QStringLiteral("Cannot write the picture: ") + Writer.errorString());
    return Result;
}
