/*
 * Turns picture files into raw rows in the pixel format of their source, and turns such rows back
 * into Qt images and encoded files. Load decodes the bytes and settles the format once, from Qt's
 * decoded format plus the file header; LockBits relies on that stored format to choose its
 * conversion. GfxImageOfPixels is the way back, and its result can go to GfxEncodeImage. Both
 * directions share RowBytesOf, so a format has to be handled there, in LockBits and in
 * GfxImageOfPixels to make the round trip. Failures come back as false, a null image or empty
 * data; nothing here throws by itself.
 */
#include "platform/graphics/gfx_imaging.h"

#include "platform/image/readable_picture.h"

#include <QBuffer>
#include <QIcon>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

// Rounds up to the next multiple of 4: a 5-pixel Rgb24 row has 15 bytes and gets a stride of 16,
// while 8 bytes stay 8.
qint32 AlignedStride(qint64 RowBytes)
{
    return qint32((RowBytes + 3) / 4 * 4);
}

// Bytes a row really uses, before padding; partial bytes round up, so 5 pixels of Indexed4 take 3
// bytes. The result is -1 for formats without a row layout here (Rgb565, Rgb32, Cmyk32, Argb64),
// which GfxImageOfPixels uses to refuse them. The product is 64-bit, so a large Width cannot
// overflow before it is checked.
qint64 RowBytesOf(TGfxPixelFormat Format, qint32 Width)
{
    switch (Format) {
    case TGfxPixelFormat::Indexed1: return (qint64(Width) + 7) / 8;
    case TGfxPixelFormat::Indexed4: return (qint64(Width) + 1) / 2;
    case TGfxPixelFormat::Indexed8: return Width;
    case TGfxPixelFormat::Rgb555: return qint64(Width) * 2;
    case TGfxPixelFormat::Rgb24: return qint64(Width) * 3;
    case TGfxPixelFormat::Argb32: return qint64(Width) * 4;
    case TGfxPixelFormat::Rgb48: return qint64(Width) * 6;
    default: return -1;
    }
}

// The palette bits of an indexed PNG or BMP, 0 when the header does not
// name them.
int SourceIndexBits(const QByteArray& Data)
{
    // In a PNG header byte 24 is the bit depth and byte 25 the colour type, where 3 means palette.
    // The size test has to come before the index.
    if (Data.startsWith("\x89PNG") && Data.size() > 25 && Data[25] == 3)
        return int(quint8(Data[24]));
    // A BMP keeps its bits per pixel as a 16-bit little-endian number at offset 28. This can also
    // be 24 or 32, so callers compare with the depth they want.
    if (Data.startsWith("BM") && Data.size() > 30)
        return qFromLittleEndian<quint16>(Data.constData() + 28);
    return 0;
}

bool IsBmpOfBits(const QByteArray& Data, int Bits)
{
    return Data.startsWith("BM") && Data.size() > 30 && qFromLittleEndian<quint16>(Data.constData() + 28) == Bits;
}

// Data must be the bytes Image was decoded from, since the header settles the cases where two
// source formats decode to the same Qt format. Some results, such as Rgb565 and Argb64, are only
// reported: LockBits returns empty pixels for them.
TGfxPixelFormat SourceFormat(const QImage& Image, const QByteArray& Data)
{
    switch (Image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return TGfxPixelFormat::Indexed1;
    case QImage::Format_Indexed8:
        return SourceIndexBits(Data) == 4 ? TGfxPixelFormat::Indexed4 : TGfxPixelFormat::Indexed8;
    // Grey pictures count as indexed; LockBits adds the grey palette that makes each byte its own
    // index.
    case QImage::Format_Grayscale8: return TGfxPixelFormat::Indexed8;
    case QImage::Format_RGB555: return TGfxPixelFormat::Rgb555;
    case QImage::Format_RGB16: return TGfxPixelFormat::Rgb565;
    case QImage::Format_RGB888:
    case QImage::Format_BGR888: return TGfxPixelFormat::Rgb24;
    // JPEG and 24-bit files decode to 32-bit RGB; only a 32-bit BMP is RGB32.
    case QImage::Format_RGB32: return IsBmpOfBits(Data, 32) ? TGfxPixelFormat::Rgb32 : TGfxPixelFormat::Rgb24;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: return TGfxPixelFormat::Argb32;
    case QImage::Format_RGBX64:
    case QImage::Format_Grayscale16: return TGfxPixelFormat::Rgb48;
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied: return TGfxPixelFormat::Argb64;
    default: return TGfxPixelFormat::Unsupported;
    }
}

// Rows of Image (already in the wanted layout) of RowBytes each.
TGfxPixels CopyRows(const QImage& Image, qint64 RowBytes)
{
    TGfxPixels P;
    P.Width = Image.width();
    P.Height = Image.height();
    P.Stride = AlignedStride(RowBytes);
    // Zero filling gives the padding bytes after each row a fixed value, as the copy below writes
    // only RowBytes of each Stride.
    P.Bits = QByteArray(qsizetype(P.Stride) * P.Height, '\0');
    for (qint32 y = 0; y < P.Height; ++y)
        std::memcpy(P.Bits.data() + qsizetype(y) * P.Stride, Image.constScanLine(y), size_t(RowBytes));
    return P;
}

QVector<QRgb> GreyPalette()
{
    QVector<QRgb> Palette(256);
    for (int i = 0; i < 256; ++i)
        Palette[i] = qRgb(i, i, i);
    return Palette;
}

// The standard 16-colour palette given to 4-bit pictures without their own.
QVector<QRgb> DefaultPalette16()
{
    return {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFF808080,
            0xFFC0C0C0, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
}

}  // namespace

bool TGfxImageFile::Load(const QByteArray& Data)
{
    // Clearing first means that a failed load leaves a null image and Unsupported, not the
    // previous picture.
    FImage = QImage();
    FFormat = TGfxPixelFormat::Unsupported;
    QBuffer Buffer;
    OpenPictureBuffer(Buffer, Data);
    QImageReader Reader(&Buffer);
    // This limit works beside the side limit: 16384 by 16384 pixels of 4 bytes pass the side check
    // but need 1 GiB, so the reader refuses them.
    Reader.setAllocationLimit(GfxImageAllocationLimitMiB);
    const QSize Size = Reader.size();
    // The size comes from the header, before decoding. It is invalid when the format cannot tell
    // it in advance, so the decoded image is measured again below.
    if (Size.isValid() && (Size.width() > MaxGfxImageSide || Size.height() > MaxGfxImageSide))
        return false;
    QImage Image;
    if (!Reader.read(&Image) || Image.isNull() || Image.width() > MaxGfxImageSide || Image.height() > MaxGfxImageSide)
        return false;
    FImage = std::move(Image);
    FFormat = SourceFormat(FImage, Data);
    return true;
}

TGfxPixels TGfxImageFile::LockBits() const
{
    const qint32 W = FImage.width();
    switch (FFormat) {
    case TGfxPixelFormat::Indexed1: {
        // Format_Mono puts the leftmost pixel in the highest bit; a MonoLSB image has its bits
        // reversed here.
        const QImage Mono = FImage.convertToFormat(QImage::Format_Mono);
        TGfxPixels P = CopyRows(Mono, RowBytesOf(FFormat, W));
        P.Palette = Mono.colorTable();
        return P;
    }
    case TGfxPixelFormat::Indexed4: {
        TGfxPixels P;
        P.Width = W;
        P.Height = FImage.height();
        P.Stride = AlignedStride(RowBytesOf(FFormat, W));
        P.Bits = QByteArray(qsizetype(P.Stride) * P.Height, '\0');
        // Qt holds one index per byte, and two are packed into one here, the left pixel in the
        // high half: indexes 3 and 10 become 0x3A. The halves are joined with OR, so the buffer
        // must start as zeros.
        for (qint32 y = 0; y < P.Height; ++y) {
            const uchar* Src = FImage.constScanLine(y);
            auto* Dest = reinterpret_cast<uchar*>(P.Bits.data()) + qsizetype(y) * P.Stride;
            for (qint32 x = 0; x < W; ++x)
                Dest[x / 2] |= uchar((Src[x] & 0x0F) << (x % 2 ? 0 : 4));
        }
        P.Palette = FImage.colorTable();
        return P;
    }
    case TGfxPixelFormat::Indexed8: {
        TGfxPixels P = CopyRows(FImage, W);
        // A Grayscale8 image has no colour table of its own.
        P.Palette = FImage.format() == QImage::Format_Grayscale8 ? GreyPalette() : FImage.colorTable();
        return P;
    }
    case TGfxPixelFormat::Rgb555: return CopyRows(FImage, RowBytesOf(FFormat, W));
    // BGR888 stores blue first, the byte order Rgb24 rows have here.
    case TGfxPixelFormat::Rgb24: return CopyRows(FImage.convertToFormat(QImage::Format_BGR888), RowBytesOf(FFormat, W));
    case TGfxPixelFormat::Argb32:
        return CopyRows(FImage.convertToFormat(QImage::Format_ARGB32), RowBytesOf(FFormat, W));
    case TGfxPixelFormat::Rgb48: {
        // Qt holds red, green, blue, pad; the library's order is blue, green, red.
        const QImage Wide = FImage.convertToFormat(QImage::Format_RGBX64);
        TGfxPixels P;
        P.Width = W;
        P.Height = Wide.height();
        P.Stride = AlignedStride(RowBytesOf(FFormat, W));
        P.Bits = QByteArray(qsizetype(P.Stride) * P.Height, '\0');
        // Index 2 - c walks blue, green, red while the target offset grows by 2 bytes, so pixel 0
        // puts Src[2] at byte 0 and Src[0] at byte 4. The fourth value is skipped, which turns 8
        // bytes per pixel into 6.
        for (qint32 y = 0; y < P.Height; ++y) {
            const auto* Src = reinterpret_cast<const quint16*>(Wide.constScanLine(y));
            char* Dest = P.Bits.data() + qsizetype(y) * P.Stride;
            for (qint32 x = 0; x < W; ++x)
                for (int c = 0; c < 3; ++c)
                    qToLittleEndian<quint16>(Src[4 * x + 2 - c], Dest + 6 * x + 2 * c);
        }
        return P;
    }
    default: return TGfxPixels();
    }
}

QImage GfxImageOfPixels(TGfxPixelFormat Format, const TGfxPixels& Pixels)
{
    const qint64 RowBytes = RowBytesOf(Format, Pixels.Width);
    // These checks guard the raw copies below. The stride may be any value that holds a row, but
    // Bits must contain Stride bytes for the last row too; the product is 64-bit to avoid
    // overflow.
    if (RowBytes < 0 || Pixels.Width <= 0 || Pixels.Height <= 0 || Pixels.Width > MaxGfxImageSide
        || Pixels.Height > MaxGfxImageSide || Pixels.Stride < RowBytes
        || qint64(Pixels.Bits.size()) < qint64(Pixels.Stride) * Pixels.Height)
        return QImage();
    const auto Row = [&](qint32 y) {
        return reinterpret_cast<const uchar*>(Pixels.Bits.constData()) + qint64(y) * Pixels.Stride;
    };
    // Only for formats whose rows Qt stores in the same layout. QImage is null when its allocation
    // fails, hence the test in the loop condition.
    const auto Copied = [&](QImage::Format QFormat) {
        QImage Image(Pixels.Width, Pixels.Height, QFormat);
        for (qint32 y = 0; y < Pixels.Height && !Image.isNull(); ++y)
            std::memcpy(Image.scanLine(y), Row(y), size_t(RowBytes));
        return Image;
    };
    switch (Format) {
    case TGfxPixelFormat::Indexed1: {
        QImage Image = Copied(QImage::Format_Mono);
        Image.setColorTable(Pixels.Palette.size() >= 2 ? Pixels.Palette : QVector<QRgb>{0xFF000000, 0xFFFFFFFF});
        return Image;
    }
    case TGfxPixelFormat::Indexed4: {
        QImage Image(Pixels.Width, Pixels.Height, QImage::Format_Indexed8);
        // Reverses the packing in LockBits: 0x3A gives index 3 for the even pixel and 10 for the
        // odd one.
        for (qint32 y = 0; y < Pixels.Height && !Image.isNull(); ++y) {
            uchar* Dest = Image.scanLine(y);
            for (qint32 x = 0; x < Pixels.Width; ++x)
                Dest[x] = uchar(x % 2 ? Row(y)[x / 2] & 0x0F : Row(y)[x / 2] >> 4);
        }
        Image.setColorTable(Pixels.Palette.size() >= 16 ? Pixels.Palette : DefaultPalette16());
        return Image;
    }
    case TGfxPixelFormat::Indexed8: {
        QImage Image = Copied(QImage::Format_Indexed8);
        QVector<QRgb> Palette = Pixels.Palette;
        // Every byte value needs an entry, so a short palette is filled up with opaque black.
        Palette.resize(256, 0xFF000000);
        Image.setColorTable(Palette);
        return Image;
    }
    case TGfxPixelFormat::Rgb555: return Copied(QImage::Format_RGB555);
    case TGfxPixelFormat::Rgb24: return Copied(QImage::Format_BGR888);
    case TGfxPixelFormat::Argb32: return Copied(QImage::Format_ARGB32);
    case TGfxPixelFormat::Rgb48: {
        QImage Image(Pixels.Width, Pixels.Height, QImage::Format_RGBX64);
        for (qint32 y = 0; y < Pixels.Height && !Image.isNull(); ++y) {
            auto* Dest = reinterpret_cast<quint16*>(Image.scanLine(y));
            const uchar* Src = Row(y);
            for (qint32 x = 0; x < Pixels.Width; ++x) {
                for (int c = 0; c < 3; ++c)
                    Dest[4 * x + 2 - c] = qFromLittleEndian<quint16>(Src + 6 * x + 2 * c);
                // The fourth value of RGBX64 must be fully opaque.
                Dest[4 * x + 3] = 0xFFFF;
            }
        }
        return Image;
    }
    default: return QImage();
    }
}

QByteArray GfxEncodeImage(const QImage& Image, const QByteArray& MimeType)
{
    const QList<QByteArray> Formats = QImageWriter::imageFormatsForMimeType(MimeType);
    if (Image.isNull() || Formats.isEmpty())
        return QByteArray();
    // The buffer writes straight into Bytes; if the writer fails, whatever it wrote so far is
    // dropped and the caller gets empty data.
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    if (!Buffer.open(QIODevice::WriteOnly))
        return QByteArray();
    // Of several encoders for one type the last one listed is taken.
    QImageWriter Writer(&Buffer, Formats.last());
    return Writer.write(Image) ? Bytes : QByteArray();
}

QImage GfxFileTypeIcon(const QString& FileName, bool Small)
{
    const QMimeType Type = QMimeDatabase().mimeTypeForFile(FileName, QMimeDatabase::MatchExtension);
    // The specific icon is tried before the generic one of its family, and the first the theme
    // knows wins.
    for (const QString& Name : {Type.iconName(), Type.genericIconName()}) {
        const QIcon Icon = QIcon::fromTheme(Name);
        if (!Icon.isNull())
            return Icon.pixmap(Small ? 16 : 32).toImage();
    }
    return QImage();
}
