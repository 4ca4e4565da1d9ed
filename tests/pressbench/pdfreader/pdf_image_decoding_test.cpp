// Images: JPEG bytes kept, JPEG 2000 decoded, colour conversion, Decode,
// masks and the pixel limit.

#include "pdf_image_test_support.h"

#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/pdfreader/jpx_decoder.h"
#include "pressbench/pdfreader/pdf_images.h"
#include "pressbench/pdfreader/pdf_limits.h"

#include <openjpeg.h>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A page painting image XObject 5 (and its mask 6 when given) over the unit
// square scaled to 20 x 10.
QString PaintedImage(const QByteArray& ImageDict, const QByteArray& Data, const QByteArray& MaskDict = {},
                     const QByteArray& MaskData = {}, const QByteArray& Before = "")
{
    RegisterTestImageConverter();
    TOnePage Page;
    Page.Resources = "<< /XObject << /Im 5 0 R >> /ExtGState << /Half << /ca 0.5 >> >> >>";
    // Before stands ahead of q, so a colour, matrix or graphics state set there still holds when
    // Do paints. The matrix puts the lower left corner of the image at 5,5.
    Page.Content = Before + " q 20 0 0 10 5 5 cm /Im Do Q";
    Page.Builder.SetStream(5, "/Type /XObject /Subtype /Image " + ImageDict, Data);
    // Object 6 exists only when a mask is given. The image dictionary has to refer to it itself
    // with /SMask 6 0 R.
    if (!MaskDict.isEmpty())
        Page.Builder.SetStream(6, "/Type /XObject /Subtype /Image " + MaskDict, MaskData);
    const auto Doc = LoadPdf(Page.Build());
    return PageSVG(*Doc);
}

}  // namespace

TEST(PdfImageDecoding, RGBJpegKeepsItsBytes)
{
    const QByteArray Jpeg = JpegBytes(SolidImage(4, 4, Qt::blue));
    const QString Svg =
        PaintedImage("/Width 4 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode", Jpeg);
    const QStringList URIs = ImageURIs(Svg);
    ASSERT_EQ(URIs.size(), 1) << Svg.toStdString();
    // Equal base64 text proves that the JPEG was passed through and not decoded and compressed
    // again.
    EXPECT_EQ(URIs[0], u"data:image/jpeg;base64,"_s + QString::fromLatin1(Jpeg.toBase64()));
    // Lengths are scaled by 4/3: x is 5 * 4/3 = 6.67 and the width 20 * 4/3 = 26.67. SVG counts y
    // downwards from the top, so on a page 100 high the upper edge at 5 + 10 = 15 becomes (100 -
    // 15) * 4/3 = 113.33.
    EXPECT_TRUE(Svg.contains(u"<image x=\"6.67\" y=\"113.33\" width=\"26.67\" height=\"13.33\""_s))
        << Svg.toStdString();
}

TEST(PdfImageDecoding, GrayDecodeInvertedAndRGBSamples)
{
    // Decode [1 0] swaps the ends of the gray range, so sample 0x00 must come out white and 0xFF
    // black.
    const QString Gray = PaintedImage("/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /Decode [1 0]",
                                      QByteArray("\x00\xFF", 2));
    // value(0) gives an empty string when no image was written, and the width check then stops the
    // test before any pixel is read.
    const QImage G = DecodeURI(ImageURIs(Gray).value(0));
    ASSERT_EQ(G.width(), 2);
    EXPECT_GT(qGray(G.pixel(0, 0)), 240);
    EXPECT_LT(qGray(G.pixel(1, 0)), 15);
    const QString Rgb =
        PaintedImage("/Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8", QByteArray("\xFF\x00\x00", 3));
    const QImage R = DecodeURI(ImageURIs(Rgb).value(0));
    ASSERT_EQ(R.width(), 1);
    EXPECT_GT(qRed(R.pixel(0, 0)), 200);
    EXPECT_LT(qBlue(R.pixel(0, 0)), 50);
}

TEST(PdfImageDecoding, SoftMaskGivesPNGWithAlpha)
{
    // The mask samples 0x00 and 0xFF become the alphas 0 and 255. JPEG has no alpha channel, which
    // is why the result must be a PNG.
    const QString Svg = PaintedImage(
        "/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /SMask 6 0 R", QByteArray("\x80\x80", 2),
        "/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", QByteArray("\x00\xFF", 2));
    const QStringList URIs = ImageURIs(Svg);
    ASSERT_EQ(URIs.size(), 1) << Svg.toStdString();
    EXPECT_TRUE(URIs[0].startsWith(u"data:image/png;base64,"_s));
    const QImage Image = DecodeURI(URIs[0]);
    EXPECT_EQ(qAlpha(Image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(Image.pixel(1, 0)), 255);
}

// A mask finer than its picture keeps its own pixels: one RGB pixel under a
// 4 x 2 mask becomes a 4 x 2 picture of that colour with the mask's alphas.
TEST(PdfImageDecoding, FinerSoftMaskKeepsItsPixels)
{
    const QString Svg =
        PaintedImage("/Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 6 0 R",
                     QByteArray("\xC8\x1E\x3C", 3), "/Width 4 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8",
                     QByteArray("\x00\x40\x80\xFF\xFF\x80\x40\x00", 8));
    const QImage Image = DecodeURI(ImageURIs(Svg).value(0));
    ASSERT_EQ(Image.width(), 4) << Svg.toStdString();
    ASSERT_EQ(Image.height(), 2);
    // The second row is the first one reversed, so swapped rows or mirrored columns would each
    // show up.
    const int Alphas[2][4] = {{0x00, 0x40, 0x80, 0xFF}, {0xFF, 0x80, 0x40, 0x00}};
    for (int Y = 0; Y < 2; ++Y)
        for (int X = 0; X < 4; ++X)
            EXPECT_EQ(qAlpha(Image.pixel(X, Y)), Alphas[Y][X]) << X << "," << Y;
    // The colour is compared where the mask is 0xFF, as a fully opaque pixel has no alpha that
    // could affect its colour.
    EXPECT_EQ(QColor(Image.pixel(3, 0)).rgb(), qRgb(0xC8, 0x1E, 0x3C));
}

TEST(PdfImageDecoding, StencilMaskTakesTheFillColour)
{
    // 0x0F is 00001111 in bits. In a stencil mask a 0 bit paints and a 1 bit leaves the page
    // alone, so the left four pixels take the red set by rg and the right four stay clear.
    const QString Svg = PaintedImage("/Width 8 /Height 1 /ImageMask true /BitsPerComponent 1", QByteArray("\x0F", 1),
                                     {}, {}, "1 0 0 rg");
    const QImage Image = DecodeURI(ImageURIs(Svg).value(0));
    ASSERT_EQ(Image.width(), 8) << Svg.toStdString();
    const QRgb Painted = Image.pixel(0, 0), Clear = Image.pixel(7, 0);
    EXPECT_EQ(qAlpha(Painted), 255);
    EXPECT_EQ(qRed(Painted), 255);
    EXPECT_EQ(qAlpha(Clear), 0);
}

TEST(PdfImageDecoding, AllTransparentMaskWritesNothing)
{
    // Both mask samples are 0, so nothing of the picture could be seen and no image element may
    // appear.
    const QString Svg = PaintedImage(
        "/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /SMask 6 0 R", QByteArray("\x80\x80", 2),
        "/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", QByteArray("\x00\x00", 2));
    EXPECT_FALSE(Svg.contains(u"<image"_s)) << Svg.toStdString();
}

TEST(PdfImageDecoding, RotatedImageGetsATransformAndAlphaAnOpacity)
{
    // The matrix is a quarter turn, which x, y, width and height alone cannot express, so the
    // element needs a transform.
    const QString Svg = PaintedImage("/Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                                     QByteArray("\x80", 1), {}, {}, "0 1 -1 0 50 50 cm");
    EXPECT_TRUE(Svg.contains(u"<image preserveAspectRatio=\"none\""_s)) << Svg.toStdString();
    EXPECT_TRUE(Svg.contains(u"transform=\"matrix("_s));
    const QString Half = PaintedImage("/Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                                      QByteArray("\x80", 1), {}, {}, "/Half gs");
    // The 0.5 comes from the ca entry of the Half graphics state and is written without its
    // leading zero.
    EXPECT_TRUE(Half.contains(u";opacity:.5\""_s)) << Half.toStdString();
}

TEST(PdfImageDecoding, PixelLimitRefusesBeforeAllocating)
{
    TPDFReaderLimits Limits;
    Limits.MaxImagePixels = 1000;
    // The scope has to be in place before PaintedImage, which both loads and renders the page. The
    // image claims 100000 * 100000 = 10 billion pixels against a limit of 1000, with data for a
    // single pixel.
    const TPDFReaderLimitsScope Scope(Limits);
    const QString Svg = PaintedImage("/Width 100000 /Height 100000 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                                     QByteArray("\x01\x02\x03", 3));
    EXPECT_FALSE(Svg.contains(u"<image"_s));
}

namespace {

// A JPEG 2000 codestream of W x H pixels with Components 8-bit components,
// sample c of pixel i being Value(i, c), written through the encoder.
QByteArray JpxCodestream(int W, int H, int Components, const std::function<int(int, int)>& Value)
{
    std::vector<opj_image_cmptparm_t> Parms(static_cast<std::size_t>(Components));
    for (opj_image_cmptparm_t& P : Parms) {
        // Clearing the struct leaves the sample offsets at 0 and the samples unsigned; a step of 1
        // in both directions means no subsampling.
        P = opj_image_cmptparm_t{};
        P.dx = P.dy = 1;
        P.w = OPJ_UINT32(W);
        P.h = OPJ_UINT32(H);
        P.prec = 8;
    }
    opj_image_t* Image =
        opj_image_create(OPJ_UINT32(Components), Parms.data(), Components == 3 ? OPJ_CLRSPC_SRGB : OPJ_CLRSPC_GRAY);
    // opj_image_create does not take the image extent from the component sizes, so the far corner
    // is set by hand for the encoder.
    Image->x1 = OPJ_UINT32(W);
    Image->y1 = OPJ_UINT32(H);
    // Each component has its own plane, filled row by row: pixel i lies at column i % W and row i
    // / W.
    for (int c = 0; c < Components; ++c)
        for (int i = 0; i < W * H; ++i)
            Image->comps[c].data[i] = Value(i, c);
    opj_cparameters_t Settings;
    opj_set_default_encoder_parameters(&Settings);
    // A single resolution means no wavelet decomposition, which suits pictures as small as 3 x 1.
    Settings.numresolution = 1;
    // J2K is the bare codestream without the JP2 boxes, so no colour space box travels with it. It
    // also puts the SIZ segment at the very start, where the limits test patches it.
    opj_codec_t* Codec = opj_create_compress(OPJ_CODEC_J2K);
    opj_setup_encoder(Codec, &Settings, Image);
    QByteArray Out;
    opj_stream_t* Stream = opj_stream_default_create(OPJ_FALSE);
    // The stream only borrows Out: with no free function given, destroying the stream leaves the
    // array alone. Out must stay alive until then.
    opj_stream_set_user_data(Stream, &Out, nullptr);
    opj_stream_set_write_function(Stream, [](void* Buffer, OPJ_SIZE_T Bytes, void* User) -> OPJ_SIZE_T {
        static_cast<QByteArray*>(User)->append(static_cast<const char*>(Buffer), qsizetype(Bytes));
        return Bytes;
    });
    // The sink can only append, so skipping and seeking report failure.
    opj_stream_set_skip_function(Stream, [](OPJ_OFF_T, void*) -> OPJ_OFF_T { return -1; });
    opj_stream_set_seek_function(Stream, [](OPJ_OFF_T, void*) -> OPJ_BOOL { return OPJ_FALSE; });
    // The steps must run in this order, and the first failure stops the rest. The cleanup below
    // runs either way, and a failed encoding is returned as an empty array.
    const bool Done =
        opj_start_compress(Codec, Image, Stream) && opj_encode(Codec, Stream) && opj_end_compress(Codec, Stream);
    opj_stream_destroy(Stream);
    opj_destroy_codec(Codec);
    opj_image_destroy(Image);
    return Done ? Out : QByteArray();
}

}  // namespace

TEST(PdfImageDecoding, JpxImagesDrawTheirPixels)
{
    // Red on the left, blue on the right; without a ColorSpace entry the
    // three components are RGB.
    const QByteArray Rgb = JpxCodestream(4, 2, 3, [](int i, int c) {
        // The picture is 4 wide, so i % 4 is the column, and columns 0 and 1 are red in both rows.
        const bool Left = i % 4 < 2;
        return c == 0 ? (Left ? 255 : 0) : c == 2 ? (Left ? 0 : 255) : 0;
    });
    ASSERT_FALSE(Rgb.isEmpty());
    const QImage R = DecodeURI(ImageURIs(PaintedImage("/Width 4 /Height 2 /Filter /JPXDecode", Rgb)).value(0));
    ASSERT_EQ(R.width(), 4);
    EXPECT_GT(qRed(R.pixel(0, 0)), 200);
    EXPECT_LT(qBlue(R.pixel(0, 0)), 50);
    EXPECT_GT(qBlue(R.pixel(3, 1)), 200);
    // A gray ramp under a DeviceGray entry.
    const QByteArray Gray = JpxCodestream(3, 1, 1, [](int i, int) { return i * 120; });
    const QImage G = DecodeURI(
        ImageURIs(PaintedImage("/Width 3 /Height 1 /ColorSpace /DeviceGray /Filter /JPXDecode", Gray)).value(0));
    ASSERT_EQ(G.width(), 3);
    // The ramp holds 0, 120 and 240; the bounds leave some room around its two ends.
    EXPECT_LT(qGray(G.pixel(0, 0)), 15);
    EXPECT_GT(qGray(G.pixel(2, 0)), 225);
    // With SMaskInData the component after the colours is the soft mask.
    const QByteArray Masked = JpxCodestream(2, 1, 2, [](int i, int c) { return c == 0 ? 128 : i * 255; });
    const QString Svg =
        PaintedImage("/Width 2 /Height 1 /ColorSpace /DeviceGray /SMaskInData 1 /Filter /JPXDecode", Masked);
    // Component 1 holds i * 255, giving alphas 0 and 255 for the two pixels. Were it ignored, the
    // picture would have no transparency to keep.
    ASSERT_TRUE(ImageURIs(Svg).value(0).startsWith(u"data:image/png;base64,"_s)) << Svg.toStdString();
    const QImage M = DecodeURI(ImageURIs(Svg).value(0));
    ASSERT_EQ(M.width(), 2);
    EXPECT_EQ(qAlpha(M.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(M.pixel(1, 0)), 255);
}

TEST(PdfImageDecoding, JpxClaimsBeyondTheLimitsAreRefusedBeforeDecoding)
{
    QByteArray Huge = JpxCodestream(8, 8, 1, [](int, int) { return 0; });
    ASSERT_GT(Huge.size(), 16);
    // The SIZ segment's image and tile sizes (bytes 8 to 15 and 24 to 31)
    // claim one tile of 60000 x 60000.
    const QByteArray Size("\x00\x00\xEA\x60\x00\x00\xEA\x60", 8);
    // Eight bytes replace eight, so every later marker keeps its place and only the claimed sizes
    // change.
    Huge.replace(8, 8, Size);
    Huge.replace(24, 8, Size);
    TJPXImage Image;
    EXPECT_THROW(DecodeJPXImage(Huge, Image), EHtOfficeFileCorrupted);
    // Or millions of tiles of 16 x 16, which the decoder would set up first.
    QByteArray Tiled = Huge;
    // 60000 / 16 = 3750 tiles a side, about 14 million in all.
    Tiled.replace(24, 8, QByteArray("\x00\x00\x00\x10\x00\x00\x00\x10", 8));
    EXPECT_THROW(DecodeJPXImage(Tiled, Image), EHtOfficeFileCorrupted);
    // Or one-pixel tiles over sides of 3.6 billion, whose count overflows.
    QByteArray Overflowing = Huge;
    // Each side is 0xD9D9D9D9 = 3654932953. The tile count, about 1.34e19, is beyond the signed
    // 64-bit maximum of about 9.22e18; wrapped to a negative number it would slip under an upper
    // limit.
    Overflowing.replace(8, 8, QByteArray("\xD9\xD9\xD9\xD9\xD9\xD9\xD9\xD9", 8));
    Overflowing.replace(24, 8, QByteArray("\x00\x00\x00\x01\x00\x00\x00\x01", 8));
    EXPECT_THROW(DecodeJPXImage(Overflowing, Image), EHtOfficeFileCorrupted);
    // Or one tile of four by three billion pixels, whose area overflows.
    QByteArray Wide = Huge;
    // The sides are 4294902512 and 3204854530, with an area of about 1.38e19, again beyond the
    // signed 64-bit range. As the tile is as large as the image, a check on the number of tiles
    // alone would see just one.
    const QByteArray Sides("\xFF\xFF\x02\xF0\xBF\x06\x33\x02", 8);
    Wide.replace(8, 8, Sides);
    Wide.replace(24, 8, Sides);
    EXPECT_THROW(DecodeJPXImage(Wide, Image), EHtOfficeFileCorrupted);
    // In a page the image is only left out.
    EXPECT_TRUE(
        ImageURIs(PaintedImage("/Width 8 /Height 8 /ColorSpace /DeviceGray /Filter /JPXDecode", Huge)).isEmpty());
    // Data that is no JPEG 2000 at all decodes to nothing.
    EXPECT_FALSE(DecodeJPXImage(QByteArray(64, 'x'), Image));
}
