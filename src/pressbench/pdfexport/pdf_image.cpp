/*
 * Turns pictures into PDF image objects: pixels or JPEG bytes go to the object's stream, their
 * properties to its dictionary. Bitmaps are first given a pixel format by TPdfBitmap, from which
 * the public constructor chooses indexed or RGB output. JPEG data bypasses that path; its header
 * is scanned for size and component count, and the bytes are stored as they are unless the
 * document forces a quality. A picture with alpha becomes two objects, its colours and a grey soft
 * mask they refer to.
 */
#include "pressbench/pdfexport/pdf_image.h"

#include "pressbench/pdfexport/pdf_document.h"

#include "platform/image/readable_picture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cstdlib>

namespace {

// Pictures inside documents are bounded: 256 MiB of decoded pixels.
constexpr int ImageAllocationLimitMiB = 256;

}  // namespace

// The switch reads the member, since AImage has already been moved from. A premultiplied ARGB
// image matches no case and becomes pfDevice, which the TPdfImage constructor converts to 24 bits.
TPdfBitmap::TPdfBitmap(QImage AImage) : Image(std::move(AImage))
{
    switch (Image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: PixelFormat = pf1bit; break;
    case QImage::Format_Indexed8:
        PixelFormat = pf8bit;
        // The platform's 8-bit bitmaps always carry 256 palette entries;
        // decoded pictures often bring fewer (unused entries are black).
        if (Image.colorCount() < 256) {
            QList<QRgb> Palette = Image.colorTable();
            Palette.resize(256, qRgb(0, 0, 0));
            Image.setColorTable(Palette);
        }
        break;
    case QImage::Format_RGB555: PixelFormat = pf15bit; break;
    case QImage::Format_RGB16: PixelFormat = pf16bit; break;
    case QImage::Format_BGR888: PixelFormat = pf24bit; break;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32: PixelFormat = pf32bit; break;
    default: PixelFormat = pfDevice;
    }
}

// The limit is checked against the decoded size, so a small file that unpacks to a huge picture
// gives a null image. Callers have to test for that.
QImage ReadDocumentImage(const QByteArray& Data)
{
    QBuffer Buffer;
    OpenPictureBuffer(Buffer, Data);
    QImageReader Reader(&Buffer);
    Reader.setAllocationLimit(ImageAllocationLimitMiB);
    return Reader.read();
}

// An alpha channel alone does not count; the pixels are searched and the first one below 255 ends
// the search. Converting to ARGB32 first lets one loop serve the various formats with alpha.
bool HasSeeThroughPixels(const QImage& Image)
{
    if (Image.isNull() || !Image.hasAlphaChannel())
        return false;
    const QImage Argb = Image.convertToFormat(QImage::Format_ARGB32);
    for (int Y = 0; Y < Argb.height(); ++Y) {
        const auto* Line = reinterpret_cast<const QRgb*>(Argb.constScanLine(Y));
        if (std::any_of(Line, Line + Argb.width(), [](QRgb P) { return qAlpha(P) < 255; }))
            return true;
    }
    return false;
}

// Size is filled in when a frame header is found. Adobe may be set before that and is not reset
// here, so callers pass a fresh TJpegSize.
bool GetJpegSize(QByteArrayView Data, TJpegSize& Size)
{
    // Signed on purpose of the comparison below: data shorter than 8 bytes gives a negative bound,
    // and the loop is not entered.
    const qsizetype Bound = Data.size() - 8;
    if (Data.size() < 2 || uchar(Data[0]) != 0xFF || uchar(Data[1]) != 0xD8)
        return false;
    qsizetype Pos = 2;
    auto Next = [&]() -> int { return Pos < Data.size() ? uchar(Data[Pos++]) : -1; };
    int Byte = Next();
    while (Pos < Bound && Byte == 0xFF) {
        const int Marker = Next();
        if (Marker == 0x01 || (Marker >= 0xD0 && Marker <= 0xD9)) {
            ++Pos;
            Byte = Next();
        } else if (Marker >= 0xC0 && Marker <= 0xC3) {
            // Skips the two length bytes and the sample precision. The bytes FF C0 00 11 08 01 00
            // 02 00 03 then give height 256, width 512 and, from 3 components, 24 bits per pixel.
            Pos += 3;
            if (Pos + 5 > Data.size())
                return false;
            Size.Height = (uchar(Data[Pos]) << 8) | uchar(Data[Pos + 1]);
            Size.Width = (uchar(Data[Pos + 2]) << 8) | uchar(Data[Pos + 3]);
            Size.BitsPerPixel = uchar(Data[Pos + 4]) * 8;
            return true;
        } else if (Marker == 0xFF)
            Byte = Next();  // a fill byte: the marker follows
        else {
            if (Pos + 2 > Data.size())
                return false;
            const int Length = (uchar(Data[Pos]) << 8) | uchar(Data[Pos + 1]);
            if (Marker == 0xEE && Data.sliced(Pos + 2).startsWith("Adobe"))
                Size.Adobe = true;
            // The length counts its own two bytes and Pos still stands on them, so adding it lands
            // on the next marker. With Pos at 4 and a length of 14, the next byte read is at 18.
            Pos += Length;
            Byte = Next();
        }
    }
    return false;
}

// A null ColorSpace leaves that entry to the caller, as the bitmap constructor needs: its colour
// space depends on the pixel format.
void TPdfImage::SetImageEntries(const char* ColorSpace)
{
    FAttributes->AddItem("Type", "XObject");
    FAttributes->AddItem("Subtype", "Image");
    if (ColorSpace)
        FAttributes->AddItem("ColorSpace", ColorSpace);
}

void TPdfImage::SetJpegData(const QByteArray& Jpeg, const TJpegSize& Size)
{
    const int Components = Size.BitsPerPixel / 8;
    // Component counts other than 1 and 4 are written as DeviceRGB.
    SetImageEntries(Components == 1 ? "DeviceGray" : Components == 4 ? "DeviceCMYK" : "DeviceRGB");
    // Adobe's CMYK JPEGs hold inverted inks; without the inversion the
    // picture prints as its negative.
    if (Components == 4 && Size.Adobe)
        FAttributes->AddItem("Decode", new TPdfArray(nullptr, {1, 0, 1, 0, 1, 0, 1, 0}));
    // The JPEG bytes themselves are the stream, and this filter name tells the reader to decode
    // them.
    FFilter = "DCTDecode";
    Writer().Add(Jpeg);
    fPixelWidth = Size.Width;
    fPixelHeight = Size.Height;
    FAttributes->AddItem("Width", Size.Width);
    FAttributes->AddItem("Height", Size.Height);
    FAttributes->AddItem("BitsPerComponent", 8);
}

std::unique_ptr<TPdfImage> TPdfImage::CreateJpegDirect(TPdfDocument* aDoc, const QByteArray& aJpegFile,
                                                       bool DontAddToFXref)
{
    std::unique_ptr<TPdfImage> Image(new TPdfImage(aDoc, DontAddToFXref));
    TJpegSize Size;
    if (GetJpegSize(aJpegFile, Size))
        Image->SetJpegData(aJpegFile, Size);
    return Image;
}

// Reads the whole file into memory and hands over to the overload for bytes. A file that cannot be
// opened throws EFOpenError before an image is created.
std::unique_ptr<TPdfImage> TPdfImage::CreateJpegDirect(TPdfDocument* aDoc, const QString& aJpegFileName,
                                                       bool DontAddToFXref)
{
    QFile File(aJpegFileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(aJpegFileName, File.errorString()));
    return CreateJpegDirect(aDoc, File.readAll(), DontAddToFXref);
}

std::unique_ptr<TPdfImage> TPdfImage::CreateJpeg(TPdfDocument* aDoc, const QByteArray& aJpeg, bool DontAddToFXref)
{
    std::unique_ptr<TPdfImage> Image(new TPdfImage(aDoc, DontAddToFXref));
    TJpegSize Size;
    GetJpegSize(aJpeg, Size);
    QByteArray Data = aJpeg;
    // Zero means no forced quality; other values are passed to the encoder as they are.
    if (aDoc && aDoc->ForceJPEGCompression() != 0) {
        const QImage Decoded = ReadDocumentImage(aJpeg);
        Data.clear();
        if (!Decoded.isNull()) {
            QBuffer Buffer(&Data);
            Buffer.open(QIODevice::WriteOnly);
            QImageWriter Writer(&Buffer, "jpeg");
            Writer.setQuality(aDoc->ForceJPEGCompression());
            Writer.write(Decoded.convertToFormat(QImage::Format_RGB888));
            // The new JPEG is RGB, so the size read from the old header no longer fits. Setting 24
            // bits selects DeviceRGB, and the Adobe flag falls back to false, which avoids
            // inverting a picture that was CMYK before.
            Size = {Decoded.width(), Decoded.height(), 24};
        }
    }
    Image->SetJpegData(Data, Size);
    return Image;
}

namespace {

// The one colour of a picture whose pixels differ only in their alpha (a
// shadow, a glyph of one ink), read from its most opaque pixel; false when
// some pixel has another colour. The pixels are premultiplied, so a channel
// may stray by the rounding of the blur that made it.
bool SingleColour(const QImage& Premultiplied, QRgb& Colour)
{
    // Starts fully transparent, so a picture without any visible pixel yields colour 0 and passes
    // the test below. The most opaque pixel is used because premultiplying rounds its channels
    // least.
    QRgb Most = 0;
    for (int Y = 0; Y < Premultiplied.height(); ++Y) {
        const auto* Line = reinterpret_cast<const QRgb*>(Premultiplied.constScanLine(Y));
        for (int X = 0; X < Premultiplied.width(); ++X)
            if (qAlpha(Line[X]) > qAlpha(Most))
                Most = Line[X];
    }
    Colour = qUnpremultiply(Most);
    // Compares the channel with Ink * Alpha / 255 in whole numbers, allowing 2 levels. For ink 200
    // at alpha 128 the exact value is about 100.4, so 99 to 102 pass. Pixels of alpha 2 or less
    // fit any ink.
    const auto Near = [](int Channel, int Ink, int Alpha) { return std::abs(Channel * 255 - Ink * Alpha) <= 2 * 255; };
    for (int Y = 0; Y < Premultiplied.height(); ++Y) {
        const auto* Line = reinterpret_cast<const QRgb*>(Premultiplied.constScanLine(Y));
        for (int X = 0; X < Premultiplied.width(); ++X) {
            const QRgb P = Line[X];
            const int A = qAlpha(P);
            if (!Near(qRed(P), qRed(Colour), A) || !Near(qGreen(P), qGreen(Colour), A)
                || !Near(qBlue(P), qBlue(Colour), A))
                return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<TPdfImage> TPdfImage::CreateWithAlpha(TPdfDocument* aDoc, const QImage& aImage, bool DontAddToFXref)
{
    // A picture of one colour is that colour as one pixel under a soft mask
    // of the picture's size (a reader stretches both over the same square):
    // a large shadow then writes and compresses its alpha only.
    QImage Pixels = aImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QRgb Colour = 0;
    QImage Colours;
    if (SingleColour(Pixels, Colour)) {
        // PixelWidth() and PixelHeight() of the result are then 1, while the mask carries the
        // picture's real size.
        Colours = QImage(1, 1, QImage::Format_BGR888);
        Colours.setPixel(0, 0, Colour | 0xFF000000u);
    } else {
        // Straight colours, not rounded from premultiplied ones; one copy of
        // a large picture at a time.
        Pixels = QImage();
        // Either branch leaves Pixels in a 32-bit QRgb layout with the picture's alpha, which the
        // mask loop below relies on.
        Pixels = aImage.convertToFormat(QImage::Format_ARGB32);
        Colours = Pixels.convertToFormat(QImage::Format_BGR888);
    }
    std::unique_ptr<TPdfImage> Image(new TPdfImage(aDoc, TPdfBitmap(Colours), DontAddToFXref));
    // Without a document there is no table to hold the mask, so the colours are returned without
    // transparency.
    if (!aDoc)
        return Image;
    auto* Mask = new TPdfImage(aDoc, false);  // the table owns it
    Mask->SetImageEntries("DeviceGray");
    Mask->FAttributes->AddItem("Width", Pixels.width());
    Mask->FAttributes->AddItem("Height", Pixels.height());
    Mask->FAttributes->AddItem("BitsPerComponent", 8);
    // One byte per pixel without padding, as wide as the Width entry promises. The buffer is
    // reused for the next row.
    QByteArray Row(Pixels.width(), '\0');
    char* Alpha = Row.data();
    for (int Y = 0; Y < Pixels.height(); ++Y) {
        const auto* Line = reinterpret_cast<const QRgb*>(Pixels.constScanLine(Y));
        for (int X = 0; X < Pixels.width(); ++X)
            Alpha[X] = char(qAlpha(Line[X]));
        Mask->Writer().Add(Alpha, Row.size());
    }
    Image->FAttributes->AddItem("SMask", Mask);
    return Image;
}

// PixelFormat decides the route, not the format of the QImage. Bitmaps of 1, 4 and 8 bits are
// written with a palette, the others as RGB. The alpha of a 32-bit bitmap is dropped;
// CreateWithAlpha is the way to keep it.
TPdfImage::TPdfImage(TPdfDocument* aDoc, const TPdfBitmap& aImage, bool DontAddToFXref)
    : TPdfXObject(aDoc, DontAddToFXref)
{
    const QImage& Source = aImage.Image;
    fPixelWidth = Source.width();
    fPixelHeight = Source.height();
    SetImageEntries(nullptr);
    const TPdfPixelFormat Format = aImage.PixelFormat;
    if (Format == pf1bit || Format == pf4bit || Format == pf8bit)
        WriteIndexed(Source, Format);
    else {
        FAttributes->AddItem("ColorSpace", "DeviceRGB");
        QImage Pixels = Source;
        int BytesPerPixel = 4;
        if (Format == pf24bit)
            BytesPerPixel = 3;
        else if (Format != pf32bit) {
            // An alpha channel is not carried over.
            Pixels = Source.convertToFormat(QImage::Format_BGR888);
            BytesPerPixel = 3;
        }
        // PixelFormat is a public field and may disagree with the image it describes. These two
        // conversions bring the pixels to the declared depth.
        if (BytesPerPixel == 4 && Pixels.format() != QImage::Format_RGB32 && Pixels.format() != QImage::Format_ARGB32)
            Pixels = Pixels.convertToFormat(QImage::Format_ARGB32);
        if (BytesPerPixel == 3 && Pixels.format() != QImage::Format_BGR888)
            Pixels = Pixels.convertToFormat(QImage::Format_BGR888);
        if (Format == pf24bit && aImage.TransparentFixed) {
            const QRgb T = aImage.TransparentColor;
            // The array holds a lowest and highest value per channel, here equal, so one exact
            // colour is masked out. For qRgb(255, 0, 128) it reads 255 255 0 0 128 128.
            FAttributes->AddItem("Mask",
                                 new TPdfArray(nullptr, {qRed(T), qRed(T), qGreen(T), qGreen(T), qBlue(T), qBlue(T)}));
        }
        // Qt turns the rows into R, G, B bytes, the colour space's order.
        const QImage Rgb = Pixels.convertToFormat(QImage::Format_RGB888);
        // QImage pads its rows to 4 bytes, but the stream must not contain the padding. A width of
        // 5 writes 15 bytes of a 16-byte row.
        const qsizetype RowBytes = qsizetype(Rgb.width()) * 3;
        for (int Y = 0; Y < Rgb.height(); ++Y)
            Writer().Add(reinterpret_cast<const char*>(Rgb.constScanLine(Y)), RowBytes);
    }
    FAttributes->AddItem("Width", fPixelWidth);
    FAttributes->AddItem("Height", fPixelHeight);
    FAttributes->AddItem("BitsPerComponent", 8);
}

// Writes one byte per pixel whatever the source depth, which is why the constructor can state 8
// bits per component for indexed pictures too.
void TPdfImage::WriteIndexed(const QImage& Image, TPdfPixelFormat Format)
{
    QImage Indexed = Image.format() == QImage::Format_Indexed8 ? Image : Image.convertToFormat(QImage::Format_Indexed8);
    QList<QRgb> Palette = Indexed.colorTable();
    // A 1- or 4-bit bitmap drawn onto an 8-bit one gets a full palette.
    if (Format != pf8bit)
        while (Palette.size() < 256)
            Palette.append(qRgb(0, 0, 0));
    // The loop below reads 256 entries, so a shorter palette must not get past this point. Padding
    // has already been done for the 1- and 4-bit formats.
    if (Palette.size() < 256)
        throw EPdfInvalidValue(QStringLiteral("TPdfImage"));
    QByteArray Hex = "<";
    for (int I = 0; I < 256; ++I) {
        const char Rgb[3] = {char(qRed(Palette[I])), char(qGreen(Palette[I])), char(qBlue(Palette[I]))};
        // An entry of qRgb(255, 0, 128) becomes "FF0080 ".
        Hex += QByteArray(Rgb, 3).toHex().toUpper() + ' ';
    }
    Hex += '>';
    auto ColorSpace = TPdfArray::CreateNames(nullptr, {"Indexed", "DeviceRGB"});
    // The highest valid index, not the number of entries; it has to match the 256 colours in the
    // string after it.
    ColorSpace->AddItem(std::make_unique<TPdfNumber>(255));
    ColorSpace->AddItem(std::make_unique<TPdfRawText>(Hex));
    FAttributes->AddItem("ColorSpace", std::move(ColorSpace));
    for (int Y = 0; Y < Indexed.height(); ++Y)
        Writer().Add(reinterpret_cast<const char*>(Indexed.constScanLine(Y)), Indexed.width());
}
