#pragma once
// The imaging library under the image converter: a picture read from bytes
// with the pixel format its source has, its pixels in that format, and
// encoding by MIME type. Qt's image I/O decodes and encodes; where Qt's
// decoded format does not tell the source's (4-bit palettes, 32-bit BMPs
// without alpha), the file header does.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>
#include <QtGlobal>

// The formats of the imaging library's table, plus the ones it reads but
// the converter does not take.
enum class TGfxPixelFormat : quint32
{
    Unsupported = 0,
    Indexed1 = 0x30101,
    Indexed4 = 0x30402,
    Indexed8 = 0x30803,
    Rgb555 = 0x21005,
    Rgb565 = 0x21006,
    Rgb24 = 0x21808,
    Rgb32 = 0x22009,
    Argb32 = 0x26200A,
    Cmyk32 = 0x200F,
    Rgb48 = 0x10300C,
    Argb64 = 0x34400D
};

// Pictures beyond these are refused before their pixels are allocated.
constexpr qint32 MaxGfxImageSide = 16384;
constexpr int GfxImageAllocationLimitMiB = 256;

// Pixels as the library hands them out: rows top-down, Stride bytes each
// (a multiple of 4); indexed formats carry their palette (ARGB).
struct TGfxPixels
{
    qint32 Width = 0;
    qint32 Height = 0;
    qint32 Stride = 0;
    QByteArray Bits;
    QVector<QRgb> Palette;
};

class TGfxImageFile
{
public:
    // False for data the library cannot read or a picture beyond the caps.
    bool Load(const QByteArray& Data);
    TGfxPixelFormat PixelFormat() const { return FFormat; }
    qint32 Width() const { return FImage.width(); }
    qint32 Height() const { return FImage.height(); }
    // The pixels in PixelFormat(); empty for formats the table lacks.
    TGfxPixels LockBits() const;
    const QImage& Image() const { return FImage; }

private:
    QImage FImage;
    TGfxPixelFormat FFormat = TGfxPixelFormat::Unsupported;
};

// Pixels of a table format (not CMYK) as a picture Qt can write; a null
// image when the pixels are too short for their size.
QImage GfxImageOfPixels(TGfxPixelFormat Format, const TGfxPixels& Pixels);
// The file bytes of Image written by the encoder for MimeType; empty when
// there is none or writing fails.
QByteArray GfxEncodeImage(const QImage& Image, const QByteArray& MimeType);

// The icon of a file type from the icon theme (by the name's extension;
// no file is opened), 16 pixels when Small, else 32; null when the theme
// has none.
QImage GfxFileTypeIcon(const QString& FileName, bool Small);
