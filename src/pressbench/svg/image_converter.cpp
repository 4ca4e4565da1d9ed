/*
 * Moves raster pictures between encoded bytes and THtBitmapData, using the imaging layer for
 * reading and writing. The three named decoders share Decode, which keeps the source depth where
 * the bitmap can hold it and widens palette and 16-bit-per-channel pictures to 32 bits. The two
 * encoders share Encode, and DecodeTiff and FileIcon finish through EncodePNG. MakeTransparent
 * bypasses the bitmap type and works on QImage, replacing the caller's bytes once the new PNG
 * exists. Failure shows as false or an empty result, except in MakeTransparent, which throws.
 */
#include "pressbench/svg/image_converter.h"

#include "pressbench/canvas/bitmap_data.h"
#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/canvas_image.h"
#include "pressbench/canvas/direct2d/canvas_dx.h"
#include "pressbench/canvas/gdiplus/tiff_gp.h"

#include "platform/graphics/gfx_imaging.h"

#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

// The bit depth of each format of the table; 0 for the others.
qint32 BitsOfFormat(TGfxPixelFormat Format)
{
    switch (Format) {
    case TGfxPixelFormat::Indexed1: return 1;
    case TGfxPixelFormat::Indexed4: return 4;
    case TGfxPixelFormat::Indexed8: return 8;
    case TGfxPixelFormat::Rgb555: return 16;
    case TGfxPixelFormat::Rgb24: return 24;
    case TGfxPixelFormat::Argb32:
    case TGfxPixelFormat::Cmyk32: return 32;
    case TGfxPixelFormat::Rgb48: return 48;
    default: return 0;
    }
}

// Goes back from a depth to a format for Encode. It is not a full inverse of BitsOfFormat: 32 bits
// come back as Argb32, so a bitmap filled from Cmyk32 data is not marked as such.
TGfxPixelFormat FormatOfBits(qint32 Bits)
{
    switch (Bits) {
    case 1: return TGfxPixelFormat::Indexed1;
    case 4: return TGfxPixelFormat::Indexed4;
    case 8: return TGfxPixelFormat::Indexed8;
    case 16: return TGfxPixelFormat::Rgb555;
    case 24: return TGfxPixelFormat::Rgb24;
    case 32: return TGfxPixelFormat::Argb32;
    case 48: return TGfxPixelFormat::Rgb48;
    default: return TGfxPixelFormat::Unsupported;
    }
}

// Palette entries of 8-bit data for both encoders and of 4-bit data for
// JPEG: opaque greys of level Step x i.
QVector<QRgb> GreyLevels(int Count, int Step)
{
    QVector<QRgb> Palette(Count);
    // The multiplication copies one byte into red, green and blue: entry 5 with Step 17 is 85, or
    // 0x55, giving 0xFF555555. Step x i must stay within 255 or it carries into the next channel;
    // 15 x 17 and 255 x 1 both end exactly there.
    for (int i = 0; i < Count; ++i)
        Palette[i] = 0xFF000000u + quint32(Step * i) * 0x010101u;
    return Palette;
}

// The transparent colour in the platform's order (red in the low byte).
QRgb KeyColour(quint32 TransparentColor)
{
    // 0x000000FF therefore becomes pure red, whereas a QRgb keeps red in bits 16 to 23.
    return qRgb(int(TransparentColor & 0xFF), int((TransparentColor >> 8) & 0xFF),
                int((TransparentColor >> 16) & 0xFF));
}

// Image with every pixel of Key made transparent.
QImage KeyedOut(const QImage& Image, QRgb Key)
{
    // ARGB32 gives one 32-bit value per pixel and room for alpha. The comparison masks alpha off,
    // so a pixel matches by colour alone, and a match is cleared to 0, colour included.
    QImage Out = Image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < Out.height(); ++y) {
        auto* Row = reinterpret_cast<QRgb*>(Out.scanLine(y));
        for (int x = 0; x < Out.width(); ++x)
            if ((Row[x] & 0x00FFFFFF) == (Key & 0x00FFFFFF))
                Row[x] = 0;
    }
    return Out;
}

// Whether a PNG's colour type (IHDR byte 25) carries alpha: 4 or 6.
bool PngHasAlpha(const QByteArray& Data)
{
    // The offset is 8 signature bytes, 8 of chunk length and type, 8 of width and height and 1 of
    // bit depth. A palette picture has colour type 3 and counts as having no alpha here.
    return Data.size() > 25 && (Data[25] == 4 || Data[25] == 6);
}

}  // namespace

THtImageConverter::THtImageConverter() : CanvasClass(THtCanvasDX::StaticClass())
{}

QString THtImageConverter::EMFtoSVG(void*, QByteArray&, qint32, qint32, const QString&, bool)
{
    return QString();
}

QString THtImageConverter::WMZtoSVG(void*, QByteArray&, qint32, qint32, const QString&)
{
    return QString();
}

// False means the data could not be loaded. True can still come with an empty bitmap, so callers
// that need pixels must check the size.
bool THtImageConverter::Decode(const QByteArray& Data, THtBitmapData& Res)
{
    // Clearing first keeps an earlier picture from surviving a failed load.
    Res = THtBitmapData();
    TGfxImageFile File;
    if (!File.Load(Data))
        return false;
    // Pictures of 16 bits a channel (scanners and image editors write
    // them) come as the 32-bit pixels every user of the bitmap reads.
    if (File.PixelFormat() == TGfxPixelFormat::Rgb48 || File.PixelFormat() == TGfxPixelFormat::Argb64) {
        const QImage Argb = File.Image().convertToFormat(QImage::Format_ARGB32);
        Res.Create(Argb.width(), Argb.height(), 32);
        for (qint32 y = 0; y < Argb.height(); ++y)
            std::memcpy(Res.GetScanLine(y), Argb.constScanLine(y), size_t(Argb.width()) * 4);
        return true;
    }
    const qint32 Bits = BitsOfFormat(File.PixelFormat());
    if (Bits == 0)
        return true;  // unsupported format: no pixels
    const TGfxPixels Pixels = File.LockBits();
    if (File.PixelFormat() == TGfxPixelFormat::Indexed8) {
        // Indexed8 pictures are widened through their palette, because the bitmap receives pixels
        // but no palette.
        Res.Create(Pixels.Width, Pixels.Height, 32);
        for (qint32 y = 0; y < Pixels.Height; ++y) {
            const auto* Src = reinterpret_cast<const uchar*>(Pixels.Bits.constData()) + qint64(y) * Pixels.Stride;
            uchar* Dest = Res.GetScanLine(y);
            for (qint32 x = 0; x < Pixels.Width; ++x) {
                // An index past the end of a short palette gives opaque black instead of reading
                // outside it.
                const QRgb Entry = Src[x] < Pixels.Palette.size() ? Pixels.Palette[Src[x]] : 0xFF000000u;
                // Writing little-endian fixes the byte order as blue, green, red, alpha on any
                // host.
                qToLittleEndian<quint32>(Entry, Dest + 4 * qint64(x));
            }
        }
        return true;
    }
    // The remaining formats keep their depth and are copied as raw rows; 1-bit and 4-bit data stay
    // packed indices.
    Res.Create(Pixels.Width, Pixels.Height, Bits);
    // With equal strides the rows lie alike in both buffers and one copy is enough. The smaller of
    // the two sizes bounds it.
    if (Res.Stride() == Pixels.Stride) {
        std::memcpy(Res.GetScanLine(0), Pixels.Bits.constData(),
                    size_t(std::min<qint64>(Res.Data().size(), Pixels.Bits.size())));
        return true;
    }
    // The strides differ in row padding, so each row starts at its own offset and the shorter
    // stride limits the copy.
    const size_t Row = size_t(std::min(Res.Stride(), Pixels.Stride));
    for (qint32 y = 0; y < Pixels.Height; ++y)
        std::memcpy(Res.GetScanLine(y), Pixels.Bits.constData() + qint64(y) * Pixels.Stride, Row);
    return true;
}

bool THtImageConverter::DecodeJPEG(const QByteArray& Data, THtBitmapData& Res)
{
    return Decode(Data, Res);
}

// The loader recognises the format from the bytes, so the method's name does not restrict what is
// read.
bool THtImageConverter::DecodePNG(const QByteArray& Data, THtBitmapData& Res)
{
    return Decode(Data, Res);
}

bool THtImageConverter::DecodeGIF(const QByteArray& Data, THtBitmapData& Res)
{
    return Decode(Data, Res);
}

bool THtImageConverter::Encode(const THtBitmapData& ABitmap, const QByteArray& MimeType, QByteArray& Res)
{
    Res.clear();
    const TGfxPixelFormat Format = FormatOfBits(ABitmap.PixelBits());
    // An empty bitmap is refused here, before any buffer is sized from its stride and height.
    if (Format == TGfxPixelFormat::Unsupported || ABitmap.Width() <= 0 || ABitmap.Height() <= 0)
        return false;
    TGfxPixels Pixels;
    Pixels.Width = ABitmap.Width();
    Pixels.Height = ABitmap.Height();
    Pixels.Stride = ABitmap.Stride();
    // A bitmap without data encodes blank.
    Pixels.Bits =
        ABitmap.Data().isEmpty() ? QByteArray(qsizetype(Pixels.Stride) * Pixels.Height, '\0') : ABitmap.Data();
    // The bitmap has no palette, so 8-bit values are taken as grey levels. For JPEG, 4-bit values
    // are spread over the full range: 15 becomes 255.
    if (Format == TGfxPixelFormat::Indexed8)
        Pixels.Palette = GreyLevels(256, 1);
    else if (Format == TGfxPixelFormat::Indexed4 && MimeType == "image/jpeg")
        Pixels.Palette = GreyLevels(16, 17);
    Res = GfxEncodeImage(GfxImageOfPixels(Format, Pixels), MimeType);
    return !Res.isEmpty();
}

bool THtImageConverter::EncodePNG(const THtBitmapData& ABitmap, QByteArray& Res)
{
    return Encode(ABitmap, "image/png", Res);
}

bool THtImageConverter::EncodeJPEG(const THtBitmapData& ABitmap, QByteArray& Res)
{
    return Encode(ABitmap, "image/jpeg", Res);
}

void THtImageConverter::MakeTransparent(void*, QByteArray& Data, QString& Ext, quint32 TransparentColor)
{
    if (TransparentColor == 0)
        return;  // 0 means none: pure black cannot be chosen
    // The kind is judged from the bytes, not from Ext. Other formats are left untouched.
    const bool Jpeg = THtImage::IsJPEG(Data);
    if (!Jpeg && !THtImage::IsPNG(Data))
        return;
    TGfxImageFile File;
    if (!File.Load(Data))
        throw EHtCanvasError(QStringLiteral("Cannot read the image"));
    // A PNG that already has an alpha channel keeps it and is not keyed; JPEG and other PNG data
    // get the key colour removed.
    const QImage Keyed = Jpeg || !PngHasAlpha(Data) ? KeyedOut(File.Image(), KeyColour(TransparentColor))
                                                    : File.Image().convertToFormat(QImage::Format_ARGB32);
    const QByteArray Png = GfxEncodeImage(Keyed, "image/png");
    if (Png.isEmpty())
        throw EHtCanvasError(QStringLiteral("Cannot write the image"));
    // Data changes after both steps that can throw, so an exception leaves the caller's picture
    // intact. JPEG has no alpha, hence the PNG output and the new extension.
    Data = Png;
    if (Jpeg)
        Ext = QStringLiteral("PNG");
}

bool THtImageConverter::DecodeJPEG2000(QByteArray& Data)
{
    // The codec is looked up in the converter registry on each call; without one Data stays as it
    // was.
    const THtImageDecodeProc Decoder = THtDocumentConverter::GetDecoder(QStringLiteral("JPX"));
    if (!Decoder)
        return false;
    QByteArray Output;
    const bool Done = Decoder(Data, Output);
    Data = Output;
    return Done;
}

bool THtImageConverter::DecodeTiff(QIODevice& Data, TBytesArray& Res)
{
    Res.clear();
    // The stream is read from its current position to the end, and each page becomes one PNG in
    // page order.
    const std::vector<std::unique_ptr<THtBitmapData>> Pages = DecodeTiffPages(Data.readAll(), MaxTiffFrames);
    if (Pages.empty())
        return false;
    for (const std::unique_ptr<THtBitmapData>& Page : Pages) {
        QByteArray Png;
        if (!EncodePNG(*Page, Png)) {
            // One page that cannot be encoded voids the whole result, so callers do not get a list
            // with a gap.
            Res.clear();
            return false;
        }
        Res.push_back(Png);
    }
    return true;
}

QByteArray THtImageConverter::FileIcon(const QString& Ext, qint32 Height)
{
    const QImage Icon = GfxFileTypeIcon(Ext, Height <= 32);
    if (Icon.isNull() || Icon.height() <= 0)
        return QByteArray();
    qint32 W = Icon.width();
    qint32 H = Icon.height();
    // A Height below 1 keeps the icon's own size. Otherwise the width follows the proportions: a
    // 32 x 32 icon at Height 48 becomes 48 x 48.
    if (Height >= 1) {
        H = std::min(Height, MaxGfxImageSide);
        W = qint32(std::lround(double(H) * Icon.width() / Icon.height()));
    }
    // BGR888 has the byte order of a 24-bit bitmap row. It has no alpha, so transparent icon parts
    // are laid over white.
    QImage Canvas(W, H, QImage::Format_BGR888);
    Canvas.fill(Qt::white);
    {
        // The inner block ends the painter before the canvas rows are read.
        QPainter Painter(&Canvas);
        if (H == Icon.height())
            Painter.drawImage(0, 0, Icon);
        else
            Painter.drawImage(QRect(0, 0, W, H), Icon);
    }
    THtBitmapData Bitmap(W, H, 24);
    // Rows are copied singly, W x 3 bytes each, because the two buffers may pad their rows
    // differently.
    for (qint32 y = 0; y < H; ++y)
        std::memcpy(Bitmap.GetScanLine(y), Canvas.constScanLine(y), size_t(W) * 3);
    QByteArray Png;
    EncodePNG(Bitmap, Png);
    return Png;
}

void RegisterImageConverter()
{
    THtDocumentConverter::RegisterPictova(std::make_shared<THtImageConverter>());
}

void UnregisterImageConverter()
{
    THtDocumentConverter::UnRegisterPictova();
}
