// Images: JPEG bytes kept, colour conversion, Decode, masks and the pixel
// limit.

#include "pdf_image_test_support.h"

#include "pressbench/pdfreader/pdf_images.h"
#include "pressbench/pdfreader/pdf_limits.h"

#include <gtest/gtest.h>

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
    Page.Content = Before + " q 20 0 0 10 5 5 cm /Im Do Q";
    Page.Builder.SetStream(5, "/Type /XObject /Subtype /Image " + ImageDict, Data);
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
    EXPECT_EQ(URIs[0], u"data:image/jpeg;base64,"_s + QString::fromLatin1(Jpeg.toBase64()));
    EXPECT_TRUE(Svg.contains(u"<image x=\"6.67\" y=\"113.33\" width=\"26.67\" height=\"13.33\""_s))
        << Svg.toStdString();
}

TEST(PdfImageDecoding, GrayDecodeInvertedAndRGBSamples)
{
    const QString Gray = PaintedImage("/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /Decode [1 0]",
                                      QByteArray("\x00\xFF", 2));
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

TEST(PdfImageDecoding, StencilMaskTakesTheFillColour)
{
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
    const QString Svg = PaintedImage(
        "/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /SMask 6 0 R", QByteArray("\x80\x80", 2),
        "/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", QByteArray("\x00\x00", 2));
    EXPECT_FALSE(Svg.contains(u"<image"_s)) << Svg.toStdString();
}

TEST(PdfImageDecoding, RotatedImageGetsATransformAndAlphaAnOpacity)
{
    const QString Svg = PaintedImage("/Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                                     QByteArray("\x80", 1), {}, {}, "0 1 -1 0 50 50 cm");
    EXPECT_TRUE(Svg.contains(u"<image preserveAspectRatio=\"none\""_s)) << Svg.toStdString();
    EXPECT_TRUE(Svg.contains(u"transform=\"matrix("_s));
    const QString Half = PaintedImage("/Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                                      QByteArray("\x80", 1), {}, {}, "/Half gs");
    EXPECT_TRUE(Half.contains(u";opacity:.5\""_s)) << Half.toStdString();
}

TEST(PdfImageDecoding, PixelLimitRefusesBeforeAllocating)
{
    TPDFReaderLimits Limits;
    Limits.MaxImagePixels = 1000;
    const TPDFReaderLimitsScope Scope(Limits);
    const QString Svg = PaintedImage("/Width 100000 /Height 100000 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                                     QByteArray("\x01\x02\x03", 3));
    EXPECT_FALSE(Svg.contains(u"<image"_s));
}
