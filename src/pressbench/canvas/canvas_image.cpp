/*
 * Recognises image formats from their leading bytes and gives the back-ends' images and off-screen
 * bitmaps their base behaviour. Bytes pass straight to the virtual LoadFromBytes, and text is
 * first narrowed to bytes; the base version only records the detected type, so pixels appear only
 * through an override. AsBytes goes the other way and reads the encoded data back from the image's
 * stream. WebP has no type of its own here and is handled by a separate conversion step through a
 * registered decoder.
 */
#include "pressbench/canvas/canvas_image.h"

#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/document_converters.h"
#include "pressbench/canvas/meta_list.h"

#include <QBuffer>
#include <QIODevice>

#include <cstring>

namespace {

bool StartsWith(const QByteArray& Data, qsizetype At, const char* Bytes, qsizetype Len)
{
    // The size test comes first so that memcmp stays inside the array. The length is passed
    // explicitly because some signatures contain zero bytes, where a C string would end early.
    return Data.size() >= At + Len && std::memcmp(Data.constData() + At, Bytes, size_t(Len)) == 0;
}

bool StartsWith(const QByteArray& Data, const char* Bytes, qsizetype Len)
{
    return StartsWith(Data, 0, Bytes, Len);
}

// Being noreturn, it lets the value-returning methods below end without a return statement.
[[noreturn]] void AbstractCall(const char* Operation)
{
    throw EHtAbstractError(QStringLiteral("THtBitmap.") + QLatin1String(Operation) + QStringLiteral(" is abstract"));
}

}  // namespace

THtImage::~THtImage()
{
    // A shared Meta can be a member of another object, as in THtPageMeta::AsImage, where deleting
    // it would corrupt that page.
    if (!SharedMeta)
        delete Meta;
}

std::unique_ptr<THtImage> THtImage::CreateFromBytes(THtImageClass AClass, const QByteArray& Data)
{
    std::unique_ptr<THtImage> Image = AClass->Create();
    if (!Data.isEmpty())
        Image->LoadFromBytes(Data, false);
    return Image;
}

std::unique_ptr<THtImage> THtImage::CreateFromText(THtImageClass AClass, const QString& Text)
{
    std::unique_ptr<THtImage> Image = AClass->Create();
    if (!Text.isEmpty())
        Image->LoadFromString(Text);
    return Image;
}

void THtImage::LoadFromString(const QString& Text)
{
    // One byte per character: the low byte of each UTF-16 unit (Latin-1).
    QByteArray Data(Text.size(), '\0');
    // Binary data carried in characters up to U+00FF survives unchanged; a higher unit loses its
    // top byte, so U+20AC becomes 0xAC.
    for (qsizetype i = 0; i < Text.size(); ++i)
        Data[i] = char(Text[i].unicode() & 0xFF);
    LoadFromBytes(Data, false);
}

void THtImage::LoadFromBytes(const QByteArray& Data, bool /*Flag*/)
{
    // Unrecognised data leaves ImageType as it was, so a type set earlier is kept.
    if (const THtImageType Type = ImageTypeOfBytes(Data); Type != hitUnknown)
        ImageType = Type;
}

QByteArray THtImage::AsBytes() const
{
    QIODevice* Stream = GetStream();
    if (!Stream)
        return {};
    if (const auto* Buffer = qobject_cast<QBuffer*>(Stream))
        return Buffer->data().left(Buffer->size());
    // The position is put back afterwards, so a reader part-way through the stream is not
    // disturbed by this const method.
    const qint64 Pos = Stream->pos();
    Stream->seek(0);
    QByteArray Result = Stream->readAll();
    Stream->seek(Pos);
    return Result;
}

bool THtImage::IsJPEG(const QByteArray& Data)
{
    return Data.size() > 5 && StartsWith(Data, "\xFF\xD8", 2);
}

bool THtImage::IsPNG(const QByteArray& Data)
{
    return Data.size() > 5 && StartsWith(Data, "\x89PNG\x0D", 5);
}

bool THtImage::IsGIF(const QByteArray& Data)
{
    return Data.size() > 5 && StartsWith(Data, "GIF", 3);
}

bool THtImage::IsBMP(const QByteArray& Data)
{
    return Data.size() > 5 && StartsWith(Data, "BM", 2);
}

bool THtImage::IsWebP(const QByteArray& Data)
{
    // Bytes 4 to 7 hold the RIFF length, which varies from file to file and is therefore not
    // compared.
    return Data.size() > 15 && StartsWith(Data, "RIFF", 4) && StartsWith(Data, 8, "WEBP", 4);
}

bool THtImage::IsTIFF(const QByteArray& Data)
{
    // Both byte orders are accepted, each with version 42 (classic TIFF) or 43 (BigTIFF).
    return Data.size() > 3
           && (StartsWith(Data, "II\x2A\x00", 4) || StartsWith(Data, "II\x2B\x00", 4)
               || StartsWith(Data, "MM\x00\x2A", 4) || StartsWith(Data, "MM\x00\x2B", 4));
}

bool THtImage::IsTIFFData(const QByteArray& Data)
{
    return Data.size() >= 10 && IsTIFF(Data);
}

bool THtImage::IsMetafile(const QByteArray& Data)
{
    if (Data.size() < 45)
        return false;
    return (StartsWith(Data, "\x01\x00\x00\x00", 4) && StartsWith(Data, 40, " EMF", 4))
           || StartsWith(Data, "\xD7\xCD\xC6\x9A", 4) || StartsWith(Data, "\x01\x00\x09\x00", 4)
           || StartsWith(Data, "\x02\x00\x09\x00", 4);
}

bool THtImage::IsSVG(const QByteArray& Data)
{
    // A UTF-8 byte order mark and then white space are skipped, and six bytes must remain. A mark,
    // a newline and "<svg>" make 9 bytes with i = 4, which leaves 5 and gives false. Case is
    // ignored for "<svg" but not for "<?xml".
    qsizetype i = StartsWith(Data, "\xEF\xBB\xBF", 3) ? 3 : 0;
    while (i < Data.size() && (Data[i] == '\t' || Data[i] == '\n' || Data[i] == '\r' || Data[i] == ' '))
        ++i;
    if (Data.size() - i <= 5)
        return false;
    const QByteArray Head = Data.mid(i, 5);
    return Head.left(4).toLower() == "<svg" || Head == "<?xml";
}

bool THtImage::IsRasterImage(const QByteArray& Data)
{
    return IsJPEG(Data) || IsPNG(Data) || IsGIF(Data) || IsBMP(Data) || IsTIFFData(Data)
           || (Data.size() >= 11 && StartsWith(Data, "\x01\x00\x00\x01", 4));
}

THtImageType THtImage::ImageTypeOfBytes(const QByteArray& Data)
{
    if (IsJPEG(Data))
        return hitJPEG;
    if (IsPNG(Data))
        return hitPNG;
    if (IsGIF(Data))
        return hitGIF;
    if (IsBMP(Data))
        return hitBMP;
    if (IsSVG(Data))
        return hitSVG;
    if (Data.size() >= 6 && StartsWith(Data, "\x00\x00\x01\x00", 4))
        return hitICO;
    // Looser than IsTIFF: the two byte-order letters are enough, without the version number.
    if (Data.size() > 5 && (StartsWith(Data, "II", 2) || StartsWith(Data, "MM", 2)))
        return hitTIFF;
    if (IsMetafile(Data))
        return hitMetafile;
    return hitUnknown;
}

void THtImage::DecodeWebPBytes(const QByteArray& Data, QByteArray& Result)
{
    // Assigned first, so that each early return and a failing decoder leave the caller with the
    // original bytes.
    Result = Data;
    if (!IsWebP(Data))
        return;
    const THtImageDecodeProc Decoder = THtDocumentConverter::GetDecoder(QStringLiteral("WEBP"));
    if (!Decoder)
        return;
    // The decoder writes to a separate array, so output from a failed or too short decode never
    // reaches Result.
    QByteArray Output;
    try {
        if (Decoder(Data, Output) && Output.size() > 8)
            Result = Output;
    } catch (...) {  // a failing decoder leaves the input bytes
    }
}

qint32 THtBitmap::GetHeight() const
{
    AbstractCall("GetHeight");
}

qint32 THtBitmap::GetWidth() const
{
    AbstractCall("GetWidth");
}

void* THtBitmap::GetCanvas() const
{
    AbstractCall("GetCanvas");
}

void* THtBitmap::GetBuffer()
{
    throw EHtCanvasError(QStringLiteral("HtBitmap buffer not implemented"));
}

THtBitmap& THtBitmap::Create(qint32 /*AWidth*/, qint32 /*AHeight*/, bool /*DIB*/)
{
    // The size arguments are ignored and no surface is allocated; that is left to the overriding
    // class.
    VerticalInverted = 1;
    return *this;
}

void THtBitmap::DrawOnCanvas(void* /*Canvas*/, const TRect& /*R*/, quint8 /*Alpha*/, bool /*AlphaBlend*/)
{
    AbstractCall("DrawOnCanvas");
}

void THtBitmap::SetSize(qint32 /*NewWidth*/, qint32 /*NewHeight*/)
{
    AbstractCall("SetSize");
}
