/*
 * Turns one QuickDraw picture, from a file, a stream or a byte array, into inline svg. The loading
 * code settles where the picture begins; Parse then reads the bytes from that position into memory
 * and hands them to a TPictInterpreter, which writes to FBody and to the document's HTML.
 * PictBytesToHTML takes the same path for bytes at hand and sets box, style and image switch
 * before it loads.
 */
#include "pressbench/office/metafile/pict_image.h"

#include "pressbench/canvas/svg_writer.h"
#include "pressbench/office/metafile/pict_interpreter.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace {

// Pictures beyond this are read up to it: keeps hostile files from
// occupying memory without bound.
constexpr qint64 MaxPictureBytes = qint64(256) << 20;

qint16 BigEndian16(const QByteArray& Bytes, int Offset)
{
    return qint16((uchar(Bytes[Offset]) << 8) | uchar(Bytes[Offset + 1]));
}

bool ProbePicture(QIODevice& Stream, qint64 Position)
{
    if (Position + 12 > Stream.size() || !Stream.seek(Position))
        return false;
    const QByteArray B = Stream.read(14);
    if (B.size() < 12)
        return false;
    // Bytes 0 to 9 are the size word and the frame, so the version opcode sits at 10. 0x0011 with
    // 0x02FF is accepted without a look at the frame.
    if (B.size() == 14 && B[10] == 0x00 && B[11] == 0x11 && B[12] == 0x02 && uchar(B[13]) == 0xFF)
        return true;
    if (B[10] != 0x11 || B[11] != 0x01)
        return false;
    // The bytes 11 01 alone could occur by chance, so the frame must also be in order, have some
    // extent and span at most 2048 units each way.
    const int Top = BigEndian16(B, 2), Left = BigEndian16(B, 4), Bottom = BigEndian16(B, 6), Right = BigEndian16(B, 8);
    return Bottom >= Top && Right >= Left && (Bottom > Top || Right > Left) && Bottom - Top <= 2048
           && Right - Left <= 2048;
}

}  // namespace

TPictImage::TPictImage() = default;

TPictImage::~TPictImage()
{
    FBody.reset();
}

void TPictImage::Parse()
{
    FBody = std::make_unique<THtSVGWriter>(65535);
    const qint64 Available = std::max<qint64>(0, StreamSize - InputStream->pos());
    const QByteArray Data = InputStream->read(std::min(Available, MaxPictureBytes));
    auto Interpreter = std::make_unique<TPictInterpreter>(*this, *FBody, Data);
    Interpreter->Run();
}

qint64 TPictImage::PictureStart(QIODevice& Stream)
{
    const qint64 P = Stream.pos();
    const bool At512 = ProbePicture(Stream, P + 512);
    const bool At0 = !At512 && ProbePicture(Stream, P);
    Stream.seek(P);
    // 512 is also the answer when neither place looks like a picture.
    return At0 ? 0 : 512;
}

void TPictImage::LoadfromFile(const QString& AFileName)
{
    auto File = std::make_unique<QFile>(AFileName);
    if (!File->open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, File->errorString()));
    FileName = AFileName;
    ShortName = QFileInfo(AFileName).fileName();
    File->seek(PictureStart(*File));
    FFile = std::move(File);
    LoadfromStream(FFile.get());
}

void TPictImage::PictBytesToHTML(const QByteArray& ABytes, const TPictRect& ARect, QString& AHTML, bool ANoImages,
                                 const QString& AStyle)
{
    // The stream outlives the document that reads it.
    QBuffer Stream;
    Stream.setData(ABytes);
    Stream.open(QIODevice::ReadOnly);
    const auto Doc = StaticClass().Construct();
    auto& Pict = static_cast<TPictImage&>(*Doc);
    Pict.TargetRect = ARect;
    Pict.ExtraStyle = AStyle;
    Pict.SetImagesEnabled(!ANoImages);
    Pict.LoadfromStream(&Stream);
    Pict.GetHTML(AHTML);
}
