#pragma once
// Parameters of a source picture that an image conversion carries over to
// its output: the format found from the content, size, resolution, the TIFF
// compression, photometric interpretation and sample layout, and the JPEG
// colour space. JPEG quality is estimated from the luminance quantisation
// table (0 when it cannot be). Truncated or malformed files give whatever
// was read before the fault; nothing here raises.

#include <QByteArray>
#include <QString>

enum class TSourceImageFormat
{
    Unknown,
    BMP,
    GIF,
    PNG,
    JPEG,
    JPEG2000,  // raw codestream
    JP2,       // JPEG 2000 in its box container
    TIFF,
    Other  // readable by the image plugins, none of the above
};

enum class TSourceJPEGColorSpace
{
    Unknown,
    Gray,
    RGB,
    YCbCr,
    CMYK,
    YCCK
};

struct TSourceImageParams
{
    TSourceImageFormat Format = TSourceImageFormat::Unknown;
    int Width = 0;
    int Height = 0;
    int DpiX = 0;
    int DpiY = 0;
    // TIFF: libtiff's tag values (COMPRESSION_*, PHOTOMETRIC_*); -1 unknown.
    int TIFFCompression = -1;
    int TIFFPhotometric = -1;
    int BitsPerSample = 0;
    int SamplesPerPixel = 0;
    // JPEG itself, or the JPEG data inside a TIFF.
    TSourceJPEGColorSpace JPEGColorSpace = TSourceJPEGColorSpace::Unknown;
    int JPEGQuality = 0;
    // JPEG 2000: compression rate (compressed / uncompressed size), 0 unknown.
    double J2KRate = 0;

    int BitsPerPixel() const { return BitsPerSample * SamplesPerPixel; }
};

// Reads the parameters of the file; a missing or unreadable file gives the
// defaults above.
TSourceImageParams ReadImageParams(const QString& FileName);
// The same from bytes in memory.
TSourceImageParams ReadImageParamsFromData(const QByteArray& Data);
