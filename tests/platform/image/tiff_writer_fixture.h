/*
 * Turns a small struct of tag values into a real TIFF file on disk through libtiff, so that a test
 * can change one tag and leave the rest at working defaults. The pixels are a constant filler;
 * only the tags matter.
 */
#pragma once
// Writes small TIFF files with chosen tags for the tests of the image
// parameter reader and its users.

#include <QString>

#include <tiffio.h>

#include <vector>

struct TTestTIFF
{
    int Width = 8;
    int Height = 4;
    int Compression = COMPRESSION_LZW;
    int Photometric = PHOTOMETRIC_RGB;
    int BitsPerSample = 8;
    int SamplesPerPixel = 3;
    float Resolution = 300;
    int ResolutionUnit = RESUNIT_INCH;
};

// Returns false when the file can't be created or a row can't be written. In the second case a
// partial file may be left behind.
inline bool WriteTestTIFF(const QString& FileName, const TTestTIFF& T)
{
    TIFF* const Tiff = TIFFOpen(FileName.toLocal8Bit().constData(), "w");
    if (!Tiff)
        return false;
    TIFFSetField(Tiff, TIFFTAG_IMAGEWIDTH, T.Width);
    TIFFSetField(Tiff, TIFFTAG_IMAGELENGTH, T.Height);
    TIFFSetField(Tiff, TIFFTAG_BITSPERSAMPLE, T.BitsPerSample);
    TIFFSetField(Tiff, TIFFTAG_SAMPLESPERPIXEL, T.SamplesPerPixel);
    TIFFSetField(Tiff, TIFFTAG_COMPRESSION, T.Compression);
    TIFFSetField(Tiff, TIFFTAG_PHOTOMETRIC, T.Photometric);
    TIFFSetField(Tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // Rows per strip equal to the height puts the whole image in one strip.
    TIFFSetField(Tiff, TIFFTAG_ROWSPERSTRIP, T.Height);
    TIFFSetField(Tiff, TIFFTAG_XRESOLUTION, T.Resolution);
    TIFFSetField(Tiff, TIFFTAG_YRESOLUTION, T.Resolution);
    TIFFSetField(Tiff, TIFFTAG_RESOLUTIONUNIT, T.ResolutionUnit);
    // The colour mode belongs to the JPEG codec, so it can be set only after the compression tag
    // has chosen that codec. In RGB mode the codec takes RGB rows and converts them to YCbCr
    // itself.
    if (T.Compression == COMPRESSION_JPEG && T.Photometric == PHOTOMETRIC_YCBCR)
        TIFFSetField(Tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    // With the defaults a row is 8 * 3 * 8 / 8 = 24 bytes.
    const std::size_t RowBytes = std::size_t(T.Width) * T.SamplesPerPixel * T.BitsPerSample / 8;
    std::vector<unsigned char> Row(RowBytes, 0x80);
    bool Ok = true;
    for (int Y = 0; Y < T.Height && Ok; ++Y)
        Ok = TIFFWriteScanline(Tiff, Row.data(), uint32_t(Y), 0) >= 0;
    // Reached after a failed row too, so the handle is released on both paths.
    TIFFClose(Tiff);
    return Ok;
}
