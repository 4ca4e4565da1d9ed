// Raster images of the QPainter back-end: GIF animation frames and delays,
// TIFF decoding with libtiff (CMYK, 16 bits, the pixel limit and the failure
// counter), hostile bytes, and image-list items saved as icons.
#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/gdiplus/image_gp.h"
#include "pressbench/canvas/gdiplus/image_list_gp.h"
#include "pressbench/canvas/gdiplus/tiff_gp.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>

#include <tiffio.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 1 x 1 GIF of black and white frames with the given delays (hundredths
// of a second), written block by block.
QByteArray AnimatedGif(const std::vector<quint16>& Delays)
{
    QByteArray Gif("GIF89a");
    // The lengths are given explicitly because the data contains zero bytes, at which a plain
    // string append would stop.
    Gif.append("\x01\x00\x01\x00\x80\x00\x00", 7);  // 1 x 1, a global table of two colours
    Gif.append("\x00\x00\x00\xFF\xFF\xFF", 6);      // black, white
    // Even frames are black and odd ones white, so a test can tell from the single pixel which
    // frame is showing.
    for (size_t i = 0; i < Delays.size(); ++i) {
        // Start of the graphic control block that carries the delay of the frame after it.
        Gif.append("\x21\xF9\x04\x00", 4);
        // The delay is stored low byte first: 300 would become 2C 01.
        Gif.append(char(Delays[i] & 0xFF)).append(char(Delays[i] >> 8));
        Gif.append("\x00\x00", 2);
        Gif.append("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
        // LZW, minimum code size 2: clear, the colour index, end.
        Gif.append(i % 2 == 0 ? QByteArray("\x02\x02\x44\x01\x00", 5) : QByteArray("\x02\x02\x4C\x01\x00", 5));
    }
    // The trailer byte ends the file; without it the GIF would count as cut off.
    Gif.append('\x3B');
    return Gif;
}

// A TIFF written with libtiff into a temporary file and read back.
class TTiffFile
{
public:
    TTiffFile() : FName(FDir.filePath(QStringLiteral("picture.tif"))) {}

    // One strip of Rows, each of Width pixels of Samples samples.
    QByteArray Write(quint32 Width, quint32 Height, quint16 Samples, quint16 Bits, quint16 Photometric,
                     const QByteArray& Pixels, quint16 Compression = COMPRESSION_NONE)
    {
        // A failed open gives an empty array, which callers can tell from a written file.
        TIFF* Tif = TIFFOpen(FName.toLocal8Bit().constData(), "w");
        if (!Tif)
            return {};
        TIFFSetField(Tif, TIFFTAG_IMAGEWIDTH, Width);
        TIFFSetField(Tif, TIFFTAG_IMAGELENGTH, Height);
        TIFFSetField(Tif, TIFFTAG_SAMPLESPERPIXEL, Samples);
        TIFFSetField(Tif, TIFFTAG_BITSPERSAMPLE, Bits);
        TIFFSetField(Tif, TIFFTAG_PHOTOMETRIC, Photometric);
        TIFFSetField(Tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // As many rows per strip as the picture is high puts all pixels into strip 0, the only one
        // written below.
        TIFFSetField(Tif, TIFFTAG_ROWSPERSTRIP, Height);
        TIFFSetField(Tif, TIFFTAG_COMPRESSION, Compression);
        if (Photometric == PHOTOMETRIC_SEPARATED)
            TIFFSetField(Tif, TIFFTAG_INKSET, INKSET_CMYK);
        // Without pixels the file still claims its full size, so a huge picture can be described
        // without allocating it.
        if (Pixels.isEmpty())
            TIFFWriteDirectory(Tif);  // the header alone
        else
            TIFFWriteEncodedStrip(Tif, 0, const_cast<char*>(Pixels.constData()), Pixels.size());
        // Closing writes out the directory and any buffered data, so it has to come before the
        // file is read back.
        TIFFClose(Tif);
        QFile File(FName);
        return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
    }

private:
    // Must be declared before FName, whose initial value is a path inside this directory. The
    // directory and the picture are removed together with the object.
    QTemporaryDir FDir;
    QString FName;
};

// Samples of 8 or 16 bits (16-bit ones as v * 257, in host order).
QByteArray Samples(std::initializer_list<quint8> Values, quint16 Bits)
{
    QByteArray Result;
    for (quint8 v : Values) {
        if (Bits == 8) {
            Result.append(char(v));
        } else {
            // Multiplying by 257 repeats the byte in both halves, so 255 becomes 65535 and the
            // full range is kept. Host order fits because libtiff writes files in the machine's
            // own byte order by default.
            const quint16 Wide = quint16(v * 257);
            Result.append(reinterpret_cast<const char*>(&Wide), 2);
        }
    }
    return Result;
}

// Reads the first row only, which is enough for the one-row pictures it is used on.
quint32 PixelAt(const THtBitmapData& Bitmap, qint32 X)
{
    return Bitmap.GetPixel(X, 0);
}

}  // namespace

TEST(GdiPlusImages, GifDelaysOfZeroBecomeAShareOfASecond)
{
    THtImageGP Image;
    Image.LoadFromBytes(AnimatedGif({0, 10, 0}), false);
    ASSERT_TRUE(Image.Valid);
    EXPECT_TRUE(Image.Animated);
    EXPECT_EQ(Image.FrameCount(), 3);
    // A zero delay becomes 100 / 3 = 33 hundredths for three frames, while the given delay of 10
    // is kept. The duration is their sum, 33 + 10 + 33 = 76.
    EXPECT_EQ(Image.Delays(), (std::vector<qint32>{33, 10, 33}));
    EXPECT_EQ(Image.Duration, 76);
    EXPECT_EQ(Image.Width, 1);
    EXPECT_EQ(Image.Height, 1);
}

TEST(GdiPlusImages, ManyZeroDelayFramesStillTakeTime)
{
    THtImageGP Image;
    Image.LoadFromBytes(AnimatedGif(std::vector<quint16>(150, 0)), false);
    ASSERT_TRUE(Image.Valid);
    EXPECT_EQ(Image.FrameCount(), 150);
    // Here 100 / 150 would round down to 0, so the share is raised to 1. Otherwise the animation
    // would have no duration at all.
    EXPECT_EQ(Image.Delays(), std::vector<qint32>(150, 1));
    EXPECT_EQ(Image.Duration, 150);
    // The argument is in milliseconds, so 10 is exactly one hundredth of a second and enough to
    // leave the first frame.
    EXPECT_TRUE(Image.NextFrame(10));
}

TEST(GdiPlusImages, NextFrameWaitsForTheCurrentFramesDelay)
{
    THtImageGP Image;
    Image.LoadFromBytes(AnimatedGif({0, 10, 0}), false);
    ASSERT_TRUE(Image.Valid);
    EXPECT_EQ(Image.RasterImage().pixelColor(0, 0), QColor(Qt::black));
    EXPECT_FALSE(Image.NextFrame(300));  // still below 330 ms
    // Waiting time adds up between calls: 300 + 40 = 340 ms passes the 330 ms of the first frame.
    EXPECT_TRUE(Image.NextFrame(40));
    EXPECT_EQ(Image.Frame(), 1);
    // NextFrame only moves the frame number; the pixels are looked at after SelectFrame has made
    // that frame the active one.
    Image.SelectFrame();
    EXPECT_EQ(Image.ActiveFrame(), 1);
    EXPECT_EQ(Image.RasterImage().pixelColor(0, 0), QColor(Qt::white));
    // 100 ms on the second frame, then back to the first after the third.
    EXPECT_TRUE(Image.NextFrame(100));
    // This ends the third frame, so the number wraps around to 0.
    EXPECT_TRUE(Image.NextFrame(330));
    EXPECT_EQ(Image.Frame(), 0);
    Image.SelectFrame();
    EXPECT_EQ(Image.RasterImage().pixelColor(0, 0), QColor(Qt::black));
}

TEST(GdiPlusImages, StillImagesKeepTheirBytesAndDoNotAnimate)
{
    QImage Source(3, 2, QImage::Format_ARGB32);
    Source.fill(QColor(10, 20, 30));
    QByteArray Png;
    QBuffer Buffer(&Png);
    Buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(Source.save(&Buffer, "PNG"));
    THtImageGP Image;
    Image.LoadFromBytes(Png, false);
    ASSERT_TRUE(Image.Valid);
    EXPECT_EQ(Image.ImageType, hitPNG);
    EXPECT_FALSE(Image.Animated);
    // However much time passes, a still image has no next frame to report.
    EXPECT_FALSE(Image.NextFrame(100000));
    // The bytes are handed back as they came in, not encoded anew from the pixels.
    EXPECT_EQ(Image.AsBytes(), Png);
    // The source was saved without premultiplied alpha, so the loader has to convert to the format
    // the canvas draws from.
    EXPECT_EQ(Image.RasterImage().format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(Image.RasterImage().pixelColor(2, 1), QColor(10, 20, 30));
}

TEST(GdiPlusImages, CmykTiffWithoutInkIsWhite)
{
    for (quint16 Bits : {8, 16}) {
        SCOPED_TRACE(Bits);
        TTiffFile File;
        // White (no ink), then full black ink, then full cyan.
        const QByteArray Tiff =
            File.Write(3, 1, 4, Bits, PHOTOMETRIC_SEPARATED, Samples({0, 0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0}, Bits));
        // Starts with the opposite of the expected answer, so the check below proves that the
        // decoder set it.
        bool AllOpaque = false;
        auto Bitmap = DecodeTiffGP(Tiff, true, AllOpaque);
        ASSERT_TRUE(Bitmap);
        EXPECT_TRUE(AllOpaque);
        // Ink takes light away: no ink leaves white, full black ink leaves nothing, and full cyan
        // removes only red, giving 00FFFF.
        EXPECT_EQ(PixelAt(*Bitmap, 0), 0xFFFFFFFFu);
        EXPECT_EQ(PixelAt(*Bitmap, 1), 0xFF000000u);
        EXPECT_EQ(PixelAt(*Bitmap, 2), 0xFF00FFFFu);
    }
}

TEST(GdiPlusImages, CmykAlphaIsPremultipliedWhenAsked)
{
    TTiffFile File;
    // Four ink samples plus a fifth that serves as alpha; 128 is the 80 at the front of the
    // expected values.
    const QByteArray Tiff = File.Write(1, 1, 5, 8, PHOTOMETRIC_SEPARATED, Samples({0, 0, 0, 0, 128}, 8));
    bool AllOpaque = true;
    auto Straight = DecodeTiffGP(Tiff, false, AllOpaque);
    ASSERT_TRUE(Straight);
    EXPECT_FALSE(AllOpaque);
    // Without premultiplying, the colour stays full white and only the alpha drops.
    EXPECT_EQ(PixelAt(*Straight, 0), 0x80FFFFFFu);
    auto Premultiplied = DecodeTiffGP(Tiff, true, AllOpaque);
    ASSERT_TRUE(Premultiplied);
    EXPECT_EQ(PixelAt(*Premultiplied, 0), 0x80808080u);  // (128 * 255 + 127) div 255
}

TEST(GdiPlusImages, RgbTiffDecodesThroughTheImageClass)
{
    for (quint16 Bits : {8, 16}) {
        SCOPED_TRACE(Bits);
        TTiffFile File;
        const QByteArray Tiff = File.Write(2, 1, 3, Bits, PHOTOMETRIC_RGB, Samples({255, 0, 0, 0, 0, 255}, Bits));
        THtImageGP Image;
        // The same kind of file now goes through the general loader, which has to recognise the
        // TIFF from its bytes alone.
        Image.LoadFromBytes(Tiff, false);
        ASSERT_TRUE(Image.Valid);
        EXPECT_EQ(Image.ImageType, hitTIFF);
        EXPECT_EQ(Image.RasterImage().pixelColor(0, 0), QColor(Qt::red));
        EXPECT_EQ(Image.RasterImage().pixelColor(1, 0), QColor(Qt::blue));
    }
}

TEST(GdiPlusImages, HugeTiffIsRefusedAndCounted)
{
    TTiffFile File;
    // 1.6 billion pixels are claimed, but only the directory is written, so the test file stays
    // tiny.
    const QByteArray Tiff = File.Write(40000, 40000, 1, 8, PHOTOMETRIC_MINISBLACK, {});
    // Makes sure that the refusal below is due to the size and not to a file that could not be
    // written.
    ASSERT_FALSE(Tiff.isEmpty());
    // The counter is shared by all decodes in the process, so it is cleared before counting.
    ResetTiffDecodeFailures();
    bool AllOpaque = true;
    EXPECT_FALSE(DecodeTiffGP(Tiff, true, AllOpaque));
    EXPECT_FALSE(AllOpaque);
    EXPECT_EQ(TiffDecodeFailures(), 1u);
    THtImageGP Image;
    // The image class runs into the same refusal, which adds the second failure.
    Image.LoadFromBytes(Tiff, false);
    EXPECT_FALSE(Image.Valid);
    // Resetting returns the count reached so far and then clears it.
    EXPECT_EQ(ResetTiffDecodeFailures(), 2u);
    EXPECT_EQ(TiffDecodeFailures(), 0u);
}

TEST(GdiPlusImages, TiffSizesNearTheirLargestAreRefusedWithoutOverflow)
{
    // 4294967295 x 4294967055 pixels: the pixel count needs more than 63 bits.
    const QByteArray Tiff = QByteArray::fromBase64(
        "SUkqABAAAAAAAAAAAAAA/woAAAEEAAEAAAD/////AQEEAAEAAAAP/////f79AAEAAAAIAAAAAwEDAAEAAAABAAAABgEDXgEAgAAFAAAAEQEEAA"
        "gAAAAIAAAAVQEDAAEAAAAEAAAAIAEEAAEAAAABAAAAFwEEAAEAAAAPAAAAHAEDAAEAAAABACwAAAAAAA==");
    bool AllOpaque = true;
    // The product has to be refused before it is used as a size; wrapped around, it could look
    // like a small picture.
    EXPECT_FALSE(DecodeTiffGP(Tiff, true, AllOpaque));
    EXPECT_FALSE(AllOpaque);
}

TEST(GdiPlusImages, TiffWhoseDataCannotHoldItsPixelsIsRefused)
{
    // 141 bytes claiming 2562 x 19845 uncompressed RGB pixels in a 6-byte strip.
    const QByteArray Claim = QByteArray::fromBase64(
        "SUkqAA4AAAD/AAAAAP8KAAABBAABAAAAAgoAAAEBBAABAAAAhU0AAAIBAwABAAAACAAmAAMBAwABAAAAAQAAAAYBAwABAAAAAgAAABEBBAAB"
        "AAAACAAAABUBAwABAAAAAwAAABYBBAABAAAAAQAAABcBBAABAAAABgAAABwBAwABAAAAAQAAAAAAAAA=");
    // The claim needs 2562 * 19845 * 3 = 152528670 bytes, while the strip holds 6. A decoder that
    // believed the header would allocate all of it for nothing.
    bool AllOpaque = true;
    EXPECT_FALSE(DecodeTiffGP(Claim, true, AllOpaque));

    // Blank pages pack far better than raw strips; they still decode.
    const struct
    {
        quint16 Compression;
        quint16 Bits;
        quint16 Photometric;
    } Packed[] = {{COMPRESSION_ADOBE_DEFLATE, 8, PHOTOMETRIC_MINISBLACK},
                  {COMPRESSION_LZW, 8, PHOTOMETRIC_MINISBLACK},
                  {COMPRESSION_PACKBITS, 8, PHOTOMETRIC_MINISBLACK},
                  {COMPRESSION_CCITTFAX4, 1, PHOTOMETRIC_MINISWHITE}};
    for (const auto& Case : Packed) {
        SCOPED_TRACE(Case.Compression);
        const quint32 Width = 1728;
        const quint32 Height = 1100;
        // At 8 bits this is 1728 * 1100 = 1900800 bytes, at 1 bit 216 * 1100 = 237600. The width
        // divides by 8, so rows need no padding.
        const QByteArray Blank(int(Width / (8 / Case.Bits) * Height), '\0');
        TTiffFile File;
        const QByteArray Tiff = File.Write(Width, Height, 1, Case.Bits, Case.Photometric, Blank, Case.Compression);
        // Each file must really be packed to less than a twentieth. Only then does the test show
        // that the check on data size leaves well-compressed pictures alone.
        ASSERT_LT(Tiff.size(), Blank.size() / 20);
        const std::unique_ptr<THtBitmapData> Bitmap = DecodeTiffGP(Tiff, true, AllOpaque);
        ASSERT_TRUE(Bitmap);
        EXPECT_EQ(Bitmap->Height(), qint32(Height));
    }
}

TEST(GdiPlusImages, DataThatIsNoTiffIsNotCounted)
{
    ResetTiffDecodeFailures();
    bool AllOpaque = true;
    EXPECT_FALSE(DecodeTiffGP(QByteArray("II*\0\x08\0\0\0", 8), true, AllOpaque));  // 15 bytes or fewer
    // Long enough to be examined, but without a TIFF signature. Such data is someone else's format
    // and not a failed TIFF, so the counter stays at 0.
    EXPECT_FALSE(DecodeTiffGP(QByteArray(32, 'x'), true, AllOpaque));
    EXPECT_EQ(TiffDecodeFailures(), 0u);
}

TEST(GdiPlusImages, HostileBytesGiveInvalidImages)
{
    const QByteArray Gif = AnimatedGif({5, 5});
    TTiffFile File;
    const QByteArray Tiff = File.Write(2, 1, 3, 8, PHOTOMETRIC_RGB, Samples({1, 2, 3, 4, 5, 6}, 8));
    // The file header is 14 bytes, "BM" and 12 more; the info header that follows has 16 + 24 = 40
    // bytes, the 28 hex in its first field.
    QByteArray HugeBmp("BM", 2);
    HugeBmp.append(QByteArray(12, '\0'));
    HugeBmp.append("\x28\0\0\0\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F\x01\0\x20\0", 16);  // 2^31 - 1 square, 32 bits
    HugeBmp.append(QByteArray(24, '\0'));
    const struct
    {
        const char* Name;
        QByteArray Data;
    } Cases[] = {
        {"truncated GIF", Gif.left(20)},
        {"GIF header only", Gif.left(13)},
        {"truncated TIFF", Tiff.left(Tiff.size() / 2)},
        {"TIFF signature with garbage", QByteArray("MM\0*", 4) + QByteArray(40, '\xFF')},
        {"huge BMP", HugeBmp},
        {"PNG signature only", QByteArray("\x89PNG\r\n\x1A\n", 8)},
        {"random bytes", QByteArray(64, '\x5A')},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        THtImageGP Image;
        Image.LoadFromBytes(Case.Data, false);
        // Either outcome is accepted. What matters is that an image calling itself valid has
        // pixels and a bounded size.
        if (Image.Valid) {
            // A decoder may recover part of a truncated picture, never more than its size.
            EXPECT_LE(qint64(Image.Width) * Image.Height, qint64(1) << 26);
            EXPECT_FALSE(Image.RasterImage().isNull());
        }
        // Both calls are made on invalid images as well, since they must cope with having no
        // frames.
        Image.SelectFrame();
        Image.NextFrame(1000);
    }
}

TEST(GdiPlusImages, EmptyAndVectorDataAreOnlyKept)
{
    THtImageGP Empty;
    Empty.LoadFromBytes({}, false);
    EXPECT_FALSE(Empty.Valid);
    THtImageGP Svg;
    const QByteArray Markup("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>");
    Svg.LoadFromBytes(Markup, false);
    EXPECT_EQ(Svg.ImageType, hitSVG);
    // The type is recognised, but no raster picture results, so the image is not valid although
    // its bytes are kept.
    EXPECT_FALSE(Svg.Valid);
    EXPECT_EQ(Svg.AsBytes(), Markup);
}

TEST(GdiPlusImages, ImageListItemsBecomeIcons)
{
    THtImageList List;
    QImage Item(16, 16, QImage::Format_ARGB32);
    Item.fill(QColor(0, 128, 0, 100));
    // Two items make index 1 the last valid one, so the calls with 2 and -1 below step just
    // outside on either side.
    List.Images = {Item, Item};
    const QByteArray Icon = ImageListItemToIconBytes(&List, 1);
    // An icon file opens with a reserved zero and the type 1, each as two bytes with the low one
    // first.
    ASSERT_TRUE(Icon.startsWith(QByteArray("\0\0\x01\0", 4)));
    QImage Back = QImage::fromData(Icon, "ICO");
    ASSERT_FALSE(Back.isNull());
    EXPECT_EQ(Back.size(), QSize(16, 16));
    EXPECT_TRUE(Back.hasAlphaChannel());
    // The half-transparent alpha must survive the way through the icon, not just be reduced to a
    // visible-or-not mask.
    EXPECT_EQ(qAlpha(Back.pixel(3, 3)), 100);
    // A wrong index gives empty bytes, whereas an object that is no image list raises an
    // exception.
    EXPECT_TRUE(ImageListItemToIconBytes(&List, 2).isEmpty());
    EXPECT_TRUE(ImageListItemToIconBytes(&List, -1).isEmpty());
    QObject NotAList;
    EXPECT_THROW(ImageListItemToIconBytes(&NotAList, 0), EHtInvalidCast);
}

TEST(GdiPlusImages, OpaqueImageListsGiveOpaqueIcons)
{
    THtImageList List;
    // This format has no alpha channel, so the icon must get full alpha; taken as zero, the item
    // would vanish.
    QImage Item(8, 8, QImage::Format_RGB32);
    Item.fill(Qt::red);
    List.Images = {Item};
    QImage Back = QImage::fromData(ImageListItemToIconBytes(&List, 0), "ICO");
    ASSERT_FALSE(Back.isNull());
    EXPECT_EQ(qAlpha(Back.pixel(0, 0)), 255);
    EXPECT_EQ(QColor(Back.pixel(0, 0)), QColor(Qt::red));
}
