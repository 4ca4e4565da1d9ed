/*
 * Identifies an image by its leading bytes and collects size, sample layout, resolution and
 * compression hints without decoding pixels. Both entry points wrap their input in a QIODevice and
 * pass it to ReadFromDevice, which reads one header block and picks a reader by signature. The
 * JPEG, PNG, GIF, BMP and JPEG 2000 readers parse that block through TBytes, while TIFF goes to
 * libtiff and anything unrecognised to QImageReader, both working on the device itself. Each
 * reader fills in what it finds in the one TSourceImageParams, so a truncated header leaves the
 * remaining fields as they were.
 */
#include "platform/image/image_params.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QSize>

#include <tiffio.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>

namespace {

// Headers are read from the start of the file; no format needs more.
constexpr qint64 HeaderBytes = qint64(1) << 20;
// What libtiff may allocate for one directory of a hostile file.
constexpr tmsize_t TIFFMemoryLimit = tmsize_t(64) << 20;
// Both constants turn a density per metric unit into dots per inch by multiplication: 118 dots per
// centimetre times 2.54 is 299.72, which RoundDpi makes 300.
constexpr double CentimetresPerInch = 2.54;
constexpr double MetresPerInch = 0.0254;

// Reads big- and little-endian integers at an offset; zero past the end.
class TBytes
{
public:
    // Keeps a reference and copies nothing, so the byte array must outlive this object.
    explicit TBytes(const QByteArray& Data) : FData(Data) {}
    qsizetype Size() const { return FData.size(); }
    // Compares against Size() - Count rather than adding Pos and Count, so a large offset taken
    // from the file can't overflow the sum.
    bool Has(qsizetype Pos, qsizetype Count) const { return Pos >= 0 && Count >= 0 && Pos <= Size() - Count; }
    unsigned Byte(qsizetype Pos) const { return Has(Pos, 1) ? quint8(FData[Pos]) : 0; }
    // Count may be at most 4, as earlier bytes are shifted out of the 32-bit result. The bytes 01
    // 2C give 0x012C, or 300.
    quint32 BE(qsizetype Pos, int Count) const
    {
        quint32 Value = 0;
        for (int I = 0; I < Count; ++I)
            Value = (Value << 8) | Byte(Pos + I);
        return Value;
    }
    // Walks from the highest offset down so that the last byte ends up most significant: 2C 01
    // gives 300.
    quint32 LE(qsizetype Pos, int Count) const
    {
        quint32 Value = 0;
        for (int I = Count - 1; I >= 0; --I)
            Value = (Value << 8) | Byte(Pos + I);
        return Value;
    }
    // The length is passed explicitly because several signatures contain zero bytes, which would
    // end a plain C string early.
    bool StartsWith(const char* Magic, qsizetype Count) const { return FData.startsWith(QByteArray(Magic, Count)); }
    qsizetype IndexOf(const char* Pattern, qsizetype Count) const { return FData.indexOf(QByteArray(Pattern, Count)); }

private:
    const QByteArray& FData;
};

// Zero stands for an unknown resolution. NaN, infinity, negative values and anything from a
// million up all become 0, which also keeps the conversion to int in range.
int RoundDpi(double Value)
{
    return std::isfinite(Value) && Value > 0 && Value < 1e6 ? int(std::lround(Value)) : 0;
}

// ------------------------------------------------------------ JPEG

// The IJG luminance table; a table written at quality q is this one scaled
// by 5000/q (q < 50) or 200 - 2q percent.
constexpr std::array<int, 64> StandardLuminance{16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                                14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                                18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                                49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

// Compares only the sums of the two tables, so it doesn't matter that the file stores its entries
// in zigzag order. A table equal to the standard one gives Scale 100 and quality (200 - 100) / 2 =
// 50; one with doubled entries gives Scale 200 and quality 5000 / 200 = 25.
int EstimateQuality(const TBytes& B, qsizetype Pos, bool Wide)
{
    double Sum = 0;
    for (int I = 0; I < 64; ++I)
        Sum += Wide ? B.BE(Pos + I * 2, 2) : B.Byte(Pos + I);
    double StandardSum = 0;
    for (int Value : StandardLuminance)
        StandardSum += Value;
    const double Scale = Sum * 100.0 / StandardSum;
    // An all-zero table would otherwise yield quality 100; returning 0 leaves the quality unknown.
    if (Scale <= 0)
        return 0;
    const double Quality = Scale <= 100 ? (200 - Scale) / 2 : 5000 / Scale;
    return std::clamp(int(std::lround(Quality)), 1, 100);
}

bool IsStartOfFrame(unsigned Marker)
{
    // The three excluded codes lie inside the range but aren't frame headers: C4 defines Huffman
    // tables, C8 is reserved and CC sets arithmetic conditioning.
    return Marker >= 0xC0 && Marker <= 0xCF && Marker != 0xC4 && Marker != 0xC8 && Marker != 0xCC;
}

void ReadJFIFDensity(const TBytes& B, qsizetype Pos, TSourceImageParams& P)
{
    const unsigned Units = B.Byte(Pos + 7);
    const double X = B.BE(Pos + 8, 2);
    const double Y = B.BE(Pos + 10, 2);
    // Units 0 means the two numbers give only a pixel aspect ratio, so the factor of 0 makes both
    // resolutions unknown.
    const double Factor = Units == 1 ? 1.0 : Units == 2 ? CentimetresPerInch : 0.0;
    P.DpiX = RoundDpi(X * Factor);
    P.DpiY = RoundDpi(Y * Factor);
}

// Walks the marker segments from just after the two-byte start marker. The colour space is settled
// after the loop, because it needs both the component count from the frame header and the Adobe
// transform, whichever comes first.
void ReadJPEG(const TBytes& B, TSourceImageParams& P)
{
    P.Format = TSourceImageFormat::JPEG;
    // -1 means no Adobe segment was seen, which must stay distinct from transform 0: three
    // components are RGB with transform 0 but YCbCr without the segment.
    int AdobeTransform = -1;
    int Components = 0;
    qsizetype Pos = 2;
    while (B.Has(Pos, 4) && B.Byte(Pos) == 0xFF) {
        const unsigned Marker = B.Byte(Pos + 1);
        if (Marker == 0xFF) {  // fill byte
            ++Pos;
            continue;
        }
        // Entropy-coded data follows the start of scan and can't be walked as segments.
        if (Marker == 0xD9 || Marker == 0xDA)  // end of image, start of scan
            break;
        const qsizetype Length = B.BE(Pos + 2, 2);
        // The length counts its own two bytes, so a smaller value is malformed and ends the walk.
        if (Length < 2)
            break;
        const qsizetype Body = Pos + 4;
        if (Marker == 0xE0 && B.Has(Body, 12) && B.BE(Body, 4) == 0x4A464946)  // "JFIF"
            ReadJFIFDensity(B, Body, P);
        else if (Marker == 0xEE && B.Has(Body, 12) && B.BE(Body, 4) == 0x41646F62)  // "Adob"
            AdobeTransform = int(B.Byte(Body + 11));
        else if (Marker == 0xDB && P.JPEGQuality == 0 && B.Has(Body, 1) && (B.Byte(Body) & 0x0F) == 0) {
            // The high half of this byte gives the entry size, 8 or 16 bits, and the low half the
            // table number. Only table 0 is used, and the first estimate is kept.
            const bool Wide = (B.Byte(Body) >> 4) != 0;
            if (B.Has(Body + 1, Wide ? 128 : 64))
                P.JPEGQuality = EstimateQuality(B, Body + 1, Wide);
        } else if (IsStartOfFrame(Marker) && B.Has(Body, 6)) {
            P.BitsPerSample = int(B.Byte(Body));
            P.Height = int(B.BE(Body + 1, 2));
            P.Width = int(B.BE(Body + 3, 2));
            Components = int(B.Byte(Body + 5));
            P.SamplesPerPixel = Components;
        }
        Pos += 2 + Length;
    }
    switch (Components) {
    case 1: P.JPEGColorSpace = TSourceJPEGColorSpace::Gray; break;
    case 3: P.JPEGColorSpace = AdobeTransform == 0 ? TSourceJPEGColorSpace::RGB : TSourceJPEGColorSpace::YCbCr; break;
    case 4: P.JPEGColorSpace = AdobeTransform == 2 ? TSourceJPEGColorSpace::YCCK : TSourceJPEGColorSpace::CMYK; break;
    default: break;
    }
}

// ------------------------------------------------------------ PNG, GIF, BMP

void ReadPNG(const TBytes& B, TSourceImageParams& P)
{
    P.Format = TSourceImageFormat::PNG;
    // Indexed by PNG colour type: gray 1, RGB 3, palette 1, gray with alpha 2, RGBA 4. Types 1 and
    // 5 don't exist and map to 0.
    static constexpr std::array<int, 7> SamplesOfColorType{1, 0, 3, 1, 2, 0, 4};
    qsizetype Pos = 8;
    // Twelve bytes is the smallest chunk: length, type and checksum around an empty body.
    while (B.Has(Pos, 12)) {
        const qsizetype Length = B.BE(Pos, 4);
        const quint32 Type = B.BE(Pos + 4, 4);
        const qsizetype Body = Pos + 8;
        if (Type == 0x49484452 && B.Has(Body, 13)) {  // IHDR
            // Clamped while still unsigned, since a value above INT32_MAX would turn negative as
            // an int.
            P.Width = int(std::min<quint32>(B.BE(Body, 4), INT32_MAX));
            P.Height = int(std::min<quint32>(B.BE(Body + 4, 4), INT32_MAX));
            P.BitsPerSample = int(B.Byte(Body + 8));
            const unsigned ColorType = B.Byte(Body + 9);
            P.SamplesPerPixel = ColorType < SamplesOfColorType.size() ? SamplesOfColorType[ColorType] : 0;
        } else if (Type == 0x70485973 && B.Has(Body, 9) && B.Byte(Body + 8) == 1) {  // pHYs in metres
            P.DpiX = RoundDpi(B.BE(Body, 4) * MetresPerInch);
            P.DpiY = RoundDpi(B.BE(Body + 4, 4) * MetresPerInch);
        } else if (Type == 0x49444154 || Type == 0x49454E44) {  // IDAT, IEND
            break;
        }
        if (Length > B.Size())
            break;
        // Steps over the body and the four-byte checksum behind it.
        Pos = Body + Length + 4;
    }
}

void ReadGIF(const TBytes& B, TSourceImageParams& P)
{
    P.Format = TSourceImageFormat::GIF;
    P.Width = int(B.LE(6, 2));
    P.Height = int(B.LE(8, 2));
    // The low three bits hold the colour table's depth less one, so 7 means 8 bits per pixel
    // index.
    P.BitsPerSample = int((B.Byte(10) & 0x07) + 1);
    P.SamplesPerPixel = 1;
}

void ReadBMP(const TBytes& B, TSourceImageParams& P)
{
    P.Format = TSourceImageFormat::BMP;
    if (!B.Has(14, 26))
        return;
    P.Width = std::abs(qint32(B.LE(18, 4)));
    // A negative height marks rows stored top-down; only its magnitude is the size.
    P.Height = std::abs(qint32(B.LE(22, 4)));
    const int BitCount = int(B.LE(28, 2));
    // Above 8 bits the pixel is split into 8-bit samples, so 24 bits become 3 samples of 8; a
    // 4-bit image is one sample of 4.
    P.SamplesPerPixel = BitCount > 8 ? BitCount / 8 : 1;
    P.BitsPerSample = BitCount > 8 ? 8 : BitCount;
    if (B.Has(38, 8)) {
        // Read as signed so that a negative density ends up as 0 in RoundDpi. 3780 pixels per
        // metre times 0.0254 is 96.012, giving 96.
        P.DpiX = RoundDpi(qint32(B.LE(38, 4)) * MetresPerInch);
        P.DpiY = RoundDpi(qint32(B.LE(42, 4)) * MetresPerInch);
    }
}

// ------------------------------------------------------------ JPEG 2000

void ReadJPEG2000(const TBytes& B, qint64 FileSize, TSourceImageParams& P)
{
    // The SIZ segment right after the start of the codestream.
    const qsizetype Start = B.IndexOf("\xFF\x4F\xFF\x51", 4);
    // Skips both two-byte markers, so the offsets below count from the segment's length field.
    const qsizetype Siz = Start + 4;
    if (Start < 0 || !B.Has(Siz, 38))
        return;
    // The image extent is the grid size less the image offset. Subtracting in 64 bits lets an
    // offset beyond the grid show up as a negative width, which is rejected below.
    const qint64 Width = qint64(B.BE(Siz + 4, 4)) - B.BE(Siz + 12, 4);
    const qint64 Height = qint64(B.BE(Siz + 8, 4)) - B.BE(Siz + 16, 4);
    if (Width <= 0 || Height <= 0 || Width > INT32_MAX || Height > INT32_MAX)
        return;
    P.Width = int(Width);
    P.Height = int(Height);
    P.SamplesPerPixel = int(B.BE(Siz + 36, 2));
    // The low seven bits hold the first component's depth less one; the top bit only flags signed
    // samples.
    if (B.Has(Siz + 38, 1))
        P.BitsPerSample = int((B.Byte(Siz + 38) & 0x7F) + 1);
    // The rate is file size over raw size, capped at 1: 1000 x 1000 pixels of 3 samples at 8 bits
    // take 3,000,000 bytes, so a 300,000-byte file has rate 0.1. FileSize must be that of the
    // whole device, not of the header block.
    const double Uncompressed = double(Width) * double(Height) * P.SamplesPerPixel * P.BitsPerSample / 8.0;
    if (Uncompressed > 0 && FileSize > 0)
        P.J2KRate = std::min(1.0, double(FileSize) / Uncompressed);
}

// ------------------------------------------------------------ TIFF

tmsize_t DeviceRead(thandle_t Handle, void* Buffer, tmsize_t Size)
{
    return tmsize_t(static_cast<QIODevice*>(Handle)->read(static_cast<char*>(Buffer), qint64(Size)));
}

tmsize_t DeviceWrite(thandle_t, void*, tmsize_t)
{
    return 0;
}

toff_t DeviceSeek(thandle_t Handle, toff_t Offset, int Whence)
{
    auto* const Device = static_cast<QIODevice*>(Handle);
    qint64 Base = 0;
    if (Whence == SEEK_CUR)
        Base = Device->pos();
    else if (Whence == SEEK_END)
        Base = Device->size();
    // toff_t is unsigned; casting the offset back to a signed type restores negative steps
    // relative to the current position or the end.
    const qint64 Target = Base + qint64(Offset);
    if (Target < 0 || !Device->seek(Target))
        return toff_t(-1);
    return toff_t(Target);
}

int DeviceClose(thandle_t)
{
    // TIFFClose calls this, but the device belongs to the caller and stays open.
    return 0;
}

toff_t DeviceSize(thandle_t Handle)
{
    return toff_t(static_cast<QIODevice*>(Handle)->size());
}

int QuietHandler(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;  // handled: hostile files are expected, nothing is printed
}

void ReadTIFF(QIODevice& Device, TSourceImageParams& P)
{
    P.Format = TSourceImageFormat::TIFF;
    if (!Device.seek(0))
        return;
    TIFFOpenOptions* const Options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetMaxSingleMemAlloc(Options, TIFFMemoryLimit);
    TIFFOpenOptionsSetErrorHandlerExtR(Options, QuietHandler, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(Options, QuietHandler, nullptr);
    // In the mode string "r" opens for reading and "m" turns off memory mapping, which is why no
    // map and unmap callbacks are given.
    TIFF* const Tiff = TIFFClientOpenExt("source", "rm", &Device, DeviceRead, DeviceWrite, DeviceSeek, DeviceClose,
                                         DeviceSize, nullptr, nullptr, Options);
    // libtiff has taken over the settings by now, so they are freed at once, whether or not the
    // open succeeded.
    TIFFOpenOptionsFree(Options);
    if (!Tiff)
        return;
    uint32_t Width = 0, Height = 0;
    uint16_t Compression = 1, Photometric = 0, Bits = 1, Samples = 1, Unit = RESUNIT_INCH;
    float XRes = 0, YRes = 0;
    TIFFGetField(Tiff, TIFFTAG_IMAGEWIDTH, &Width);
    TIFFGetField(Tiff, TIFFTAG_IMAGELENGTH, &Height);
    TIFFGetFieldDefaulted(Tiff, TIFFTAG_COMPRESSION, &Compression);
    // Photometric 0 is a real value (white is zero), so a missing tag has to be tracked separately
    // and is reported as -1.
    const bool HasPhotometric = TIFFGetField(Tiff, TIFFTAG_PHOTOMETRIC, &Photometric) == 1;
    TIFFGetFieldDefaulted(Tiff, TIFFTAG_BITSPERSAMPLE, &Bits);
    TIFFGetFieldDefaulted(Tiff, TIFFTAG_SAMPLESPERPIXEL, &Samples);
    TIFFGetFieldDefaulted(Tiff, TIFFTAG_RESOLUTIONUNIT, &Unit);
    const bool HasRes = TIFFGetField(Tiff, TIFFTAG_XRESOLUTION, &XRes) == 1;
    TIFFGetField(Tiff, TIFFTAG_YRESOLUTION, &YRes);
    TIFFClose(Tiff);

    P.Width = int(std::min<uint32_t>(Width, INT32_MAX));
    P.Height = int(std::min<uint32_t>(Height, INT32_MAX));
    P.TIFFCompression = Compression;
    P.TIFFPhotometric = HasPhotometric ? Photometric : -1;
    P.BitsPerSample = Bits;
    P.SamplesPerPixel = Samples;
    // A resolution unit of "none" gives factor 0 and so an unknown resolution.
    const double Factor = Unit == RESUNIT_CENTIMETER ? CentimetresPerInch : Unit == RESUNIT_INCH ? 1.0 : 0.0;
    if (HasRes) {
        P.DpiX = RoundDpi(XRes * Factor);
        P.DpiY = RoundDpi(YRes * Factor);
    }
    if (Compression == COMPRESSION_JPEG || Compression == COMPRESSION_OJPEG) {
        switch (Photometric) {
        case PHOTOMETRIC_MINISBLACK:
        case PHOTOMETRIC_MINISWHITE: P.JPEGColorSpace = TSourceJPEGColorSpace::Gray; break;
        case PHOTOMETRIC_SEPARATED: P.JPEGColorSpace = TSourceJPEGColorSpace::CMYK; break;
        case PHOTOMETRIC_YCBCR: P.JPEGColorSpace = TSourceJPEGColorSpace::YCbCr; break;
        default: P.JPEGColorSpace = TSourceJPEGColorSpace::RGB; break;
        }
    }
}

// ------------------------------------------------------------ dispatch

void ReadOther(QIODevice& Device, TSourceImageParams& P)
{
    // The header read has moved the position, and QImageReader detects the format from the current
    // one.
    if (!Device.seek(0))
        return;
    QImageReader Reader(&Device);
    if (Reader.format().isEmpty())
        return;
    P.Format = TSourceImageFormat::Other;
    const QSize Size = Reader.size();
    // A format can be recognised without its handler being able to tell the size; the size then
    // stays unset.
    if (Size.isValid()) {
        P.Width = Size.width();
        P.Height = Size.height();
    }
}

// The device must be open and at its start. Header has to live as long as B, which only refers to
// it.
TSourceImageParams ReadFromDevice(QIODevice& Device)
{
    TSourceImageParams P;
    const QByteArray Header = Device.read(HeaderBytes);
    const TBytes B(Header);
    if (B.StartsWith("II*\0", 4) || B.StartsWith("MM\0*", 4) || B.StartsWith("II+\0", 4) || B.StartsWith("MM\0+", 4))
        ReadTIFF(Device, P);
    else if (B.StartsWith("\xFF\xD8\xFF", 3))
        ReadJPEG(B, P);
    else if (B.StartsWith("\x89PNG\r\n\x1A\n", 8))
        ReadPNG(B, P);
    else if (B.StartsWith("GIF87a", 6) || B.StartsWith("GIF89a", 6))
        ReadGIF(B, P);
    else if (B.StartsWith("BM", 2))
        ReadBMP(B, P);
    else if (B.StartsWith("\0\0\0\x0CjP  \r\n\x87\n", 12)) {
        P.Format = TSourceImageFormat::JP2;
        ReadJPEG2000(B, Device.size(), P);
    } else if (B.StartsWith("\xFF\x4F\xFF\x51", 4)) {
        P.Format = TSourceImageFormat::JPEG2000;
        ReadJPEG2000(B, Device.size(), P);
    } else
        ReadOther(Device, P);
    // A file that lies about its size gives no size at all.
    if (P.Width <= 0 || P.Height <= 0)
        P.Width = P.Height = 0;
    // The format and other fields found remain set even when the size was zeroed.
    return P;
}

}  // namespace

TSourceImageParams ReadImageParams(const QString& FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        return {};
    return ReadFromDevice(File);
}

TSourceImageParams ReadImageParamsFromData(const QByteArray& Data)
{
    QBuffer Buffer;
    // The data must be set before opening, as QBuffer ignores setData while open.
    Buffer.setData(Data);
    if (!Buffer.open(QIODevice::ReadOnly))
        return {};
    return ReadFromDevice(Buffer);
}
