/*
 * Checks the format, size, resolution and coding details that are read from picture files and from
 * bytes in memory. The pictures are made during the test: Qt encodes JPEG, PNG and BMP,
 * WriteTestTIFF writes the TIFF files, and the JPEG 2000 header is put together by hand. Cut or
 * contradictory data is expected to give zero sizes, and data of no known format the Unknown
 * format, without an error being raised.
 */
#include "platform/image/image_params.h"

#include "platform/image/tiff_writer_fixture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr double InchesPerMetre = 39.3700787;

// Returns the encoded file as bytes. A quality of -1 leaves the choice to Qt's image writer.
QByteArray Encode(const QImage& Image, const char* Format, int Quality = -1)
{
    QByteArray Data;
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(Image.save(&Buffer, Format, Quality));
    return Data;
}

QImage Picture(QImage::Format Format, int Dpi)
{
    QImage Image(40, 30, Format);
    Image.fill(Qt::darkCyan);
    // QImage keeps whole dots per metre, so the value is rounded: 150 dpi is 5905.5 and is stored
    // as 5906, which still reads back as 150.
    Image.setDotsPerMeterX(int(Dpi * InchesPerMetre + 0.5));
    Image.setDotsPerMeterY(int(Dpi * InchesPerMetre + 0.5));
    return Image;
}

TEST(ImageParams, TIFFTagsAreRead)
{
    QTemporaryDir Dir;
    struct Case
    {
        TTestTIFF Tiff;
        int Dpi;
        TSourceJPEGColorSpace ColorSpace;
    };
    // Resolutions are expected in dots per inch: 100 per centimetre becomes 100 * 2.54 = 254, and
    // a file without a unit gives 0 although it holds the number 72. The colour space is set for
    // JPEG compression and stays Unknown for the others.
    const Case Cases[] = {
        {{8, 4, COMPRESSION_LZW, PHOTOMETRIC_RGB, 8, 3, 300, RESUNIT_INCH}, 300, TSourceJPEGColorSpace::Unknown},
        {{8, 4, COMPRESSION_PACKBITS, PHOTOMETRIC_SEPARATED, 16, 4, 100, RESUNIT_CENTIMETER},
         254,
         TSourceJPEGColorSpace::Unknown},
        {{16, 16, COMPRESSION_JPEG, PHOTOMETRIC_YCBCR, 8, 3, 72, RESUNIT_INCH}, 72, TSourceJPEGColorSpace::YCbCr},
        {{16, 16, COMPRESSION_JPEG, PHOTOMETRIC_MINISBLACK, 8, 1, 72, RESUNIT_NONE}, 0, TSourceJPEGColorSpace::Gray},
    };
    for (const Case& C : Cases) {
        const QString Name = Dir.filePath(QStringLiteral("t.tif"));
        ASSERT_TRUE(WriteTestTIFF(Name, C.Tiff));
        const TSourceImageParams P = ReadImageParams(Name);
        SCOPED_TRACE(C.Tiff.Compression);
        EXPECT_EQ(P.Format, TSourceImageFormat::TIFF);
        EXPECT_EQ(P.Width, C.Tiff.Width);
        EXPECT_EQ(P.Height, C.Tiff.Height);
        EXPECT_EQ(P.TIFFCompression, C.Tiff.Compression);
        EXPECT_EQ(P.TIFFPhotometric, C.Tiff.Photometric);
        EXPECT_EQ(P.BitsPerPixel(), C.Tiff.BitsPerSample * C.Tiff.SamplesPerPixel);
        EXPECT_EQ(P.DpiX, C.Dpi);
        EXPECT_EQ(P.JPEGColorSpace, C.ColorSpace);
    }
}

TEST(ImageParams, JPEGColourSpaceDensityAndQualityEstimate)
{
    for (const int Quality : {30, 75, 95}) {
        const TSourceImageParams P =
            ReadImageParamsFromData(Encode(Picture(QImage::Format_RGB32, 150), "JPEG", Quality));
        EXPECT_EQ(P.Format, TSourceImageFormat::JPEG);
        EXPECT_EQ(P.Width, 40);
        EXPECT_EQ(P.Height, 30);
        EXPECT_EQ(P.DpiX, 150);
        EXPECT_EQ(P.JPEGColorSpace, TSourceJPEGColorSpace::YCbCr);
        // A JPEG stores quantisation tables and not the quality setting behind them, so the
        // quality is an estimate and may differ by 2.
        EXPECT_NEAR(P.JPEGQuality, Quality, 2);
    }
    const TSourceImageParams Gray = ReadImageParamsFromData(Encode(Picture(QImage::Format_Grayscale8, 96), "JPEG"));
    EXPECT_EQ(Gray.JPEGColorSpace, TSourceJPEGColorSpace::Gray);
}

TEST(ImageParams, OtherFormatsGiveSizeAndResolution)
{
    const TSourceImageParams Png = ReadImageParamsFromData(Encode(Picture(QImage::Format_ARGB32, 200), "PNG"));
    EXPECT_EQ(Png.Format, TSourceImageFormat::PNG);
    EXPECT_EQ(Png.Width, 40);
    EXPECT_EQ(Png.DpiX, 200);
    // The fill colour is opaque, but the ARGB32 format still gives the file an alpha channel as
    // its fourth sample.
    EXPECT_EQ(Png.SamplesPerPixel, 4);
    const TSourceImageParams Bmp = ReadImageParamsFromData(Encode(Picture(QImage::Format_RGB32, 120), "BMP"));
    EXPECT_EQ(Bmp.Format, TSourceImageFormat::BMP);
    EXPECT_EQ(Bmp.Height, 30);
    EXPECT_EQ(Bmp.DpiX, 120);
}

TEST(ImageParams, TruncatedOrLyingFilesGiveDefaults)
{
    const QByteArray Jpeg = Encode(Picture(QImage::Format_RGB32, 150), "JPEG");
    const QByteArray Png = Encode(Picture(QImage::Format_RGB32, 150), "PNG");
    QTemporaryDir Dir;
    const QString TiffName = Dir.filePath(QStringLiteral("t.tif"));
    ASSERT_TRUE(WriteTestTIFF(TiffName, {}));
    QFile TiffFile(TiffName);
    ASSERT_TRUE(TiffFile.open(QIODevice::ReadOnly));
    const QByteArray Tiff = TiffFile.readAll();

    // The cuts fall before the size is complete: 12 bytes of a PNG hold the signature and a chunk
    // length, but no width or height yet.
    for (const QByteArray& Data : {Jpeg.left(3), Jpeg.left(20), Png.left(12), Tiff.left(10), Tiff.left(40)}) {
        const TSourceImageParams P = ReadImageParamsFromData(Data);
        EXPECT_EQ(P.Width, 0);
        EXPECT_EQ(P.Height, 0);
    }
    // A JPEG frame header that claims a zero height.
    QByteArray Lying("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x00\x00\x10\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 21);
    // The header gives a width of 16, yet 0 is expected: one bad side discards the whole size.
    EXPECT_EQ(ReadImageParamsFromData(Lying).Width, 0);
    EXPECT_EQ(ReadImageParams(Dir.filePath(QStringLiteral("missing.jpg"))).Format, TSourceImageFormat::Unknown);
    EXPECT_EQ(ReadImageParamsFromData("not a picture").Format, TSourceImageFormat::Unknown);
}

TEST(ImageParams, JPEG2000CodestreamSizeAndRate)
{
    // SOC, SIZ for a 100 x 50 picture of three 8-bit components.
    QByteArray Data("\xFF\x4F\xFF\x51\x00\x2F\x00\x00", 8);
    // Appends the value with its high byte first, the byte order of the codestream.
    auto Put32 = [&Data](quint32 V) {
        for (int Shift = 24; Shift >= 0; Shift -= 8)
            Data.append(char((V >> Shift) & 0xFF));
    };
    Put32(100);
    Put32(50);
    // Image offset, tile size and tile offset, two values each. With a zero offset the picture
    // size is the plain 100 x 50.
    for (int I = 0; I < 6; ++I)
        Put32(0);
    // The component count 3, then three bytes for each: the depth less one, so 7 for 8 bits, and
    // the two sampling steps.
    Data.append("\x00\x03\x07\x01\x01\x07\x01\x01\x07\x01\x01", 11);
    // Padding to 1500 bytes fixes the rate: 100 * 50 * 3 is 15000 bytes unpacked, and 1500 / 15000
    // = 0.1.
    Data.append(QByteArray(1500 - Data.size(), '\0'));
    const TSourceImageParams P = ReadImageParamsFromData(Data);
    EXPECT_EQ(P.Format, TSourceImageFormat::JPEG2000);
    EXPECT_EQ(P.Width, 100);
    EXPECT_EQ(P.Height, 50);
    EXPECT_DOUBLE_EQ(P.J2KRate, 0.1);
}

}  // namespace
