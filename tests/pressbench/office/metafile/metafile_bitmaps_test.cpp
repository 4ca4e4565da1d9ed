/*
 * Checks how bitmaps in metafile records reach the SVG, pixel by pixel where possible. The helpers
 * build a DIB, wrap it in a record and, after playing, decode the PNG data URI back into a QImage
 * for comparison. The raster operation decides whether a bitmap is drawn, merged with another or
 * dropped. The 4-bit decoder and the average colour function are also called directly.
 */
#include "metafile_test_writer.h"

#include "pressbench/canvas/bitmap_data.h"
#include "pressbench/canvas/document_converters.h"
#include "pressbench/office/metafile/emf_player.h"
#include "pressbench/office/metafile/metafile_bitmaps.h"
#include "pressbench/svg/image_converter.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace metafile_test;

namespace {

// The image converter is registered globally, so each test gets it before it runs and gives it up
// afterwards. The PNG output that ImageOf looks for depends on it.
class MetafileSvgBitmaps : public ::testing::Test
{
protected:
    void SetUp() override { RegisterImageConverter(); }
    void TearDown() override { UnregisterImageConverter(); }
};

// A 2 x 2 24-bit DIB, bottom-up, of the colours given top row first
// (0xRRGGBB).
QByteArray Dib24(quint32 TopLeft, quint32 TopRight, quint32 BottomLeft, quint32 BottomRight)
{
    TBytes B;
    B.bytes(DibHeader(2, 2, 24, 0, 16));
    // A DIB with positive height stores its bottom row first, so the rows are swapped here. Each
    // pixel is written as blue, green, red.
    const quint32 Pixels[] = {BottomLeft, BottomRight, TopLeft, TopRight};
    for (int i = 0; i < 4; ++i) {
        const quint32 c = Pixels[i];
        B.u8(quint8(c)).u8(quint8(c >> 8)).u8(quint8(c >> 16));
        if (i % 2)
            B.zeros(2);  // rows end on four bytes
    }
    return B.Data;
}

// EMR_STRETCHDIBITS of Dib into (x, y, w, h).
QByteArray StretchDIBits(const QByteArray& Dib, quint32 Rop, int X = 0, int Y = 0, int W = 20, int H = 20)
{
    TBytes B;
    B.i32(0).i32(0).i32(100).i32(100).i32(X).i32(Y).i32(0).i32(0).i32(2).i32(2);
    // The pixel size is everything after the 40-byte header, so Dib must not contain a colour
    // table.
    B.u32(80).u32(40).u32(120).u32(quint32(Dib.size() - 40)).u32(0).u32(Rop).i32(W).i32(H);
    B.bytes(Dib);
    return B.Data;
}

// Returns a null image when the SVG has fewer PNG images than Index asks for. Images in other
// formats do not match the pattern and are not counted.
QImage ImageOf(const QString& Svg, int Index = 0)
{
    static const QRegularExpression Uri(QStringLiteral("data:image/PNG;base64,([^\"]*)\""));
    auto It = Uri.globalMatch(Svg);
    for (int i = 0; i < Index && It.hasNext(); ++i)
        It.next();
    if (!It.hasNext())
        return QImage();
    return QImage::fromData(QByteArray::fromBase64(It.next().captured(1).toLatin1()), "PNG");
}

constexpr quint32 SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6;

}  // namespace

TEST_F(MetafileSvgBitmaps, SrcPaintAndSrcAndMakeOneMaskedImage)
{
    TEmfBuilder B;
    // Two bitmaps on the same rectangle, SRCPAINT then SRCAND, form one picture: the first is the
    // mask, the second the colours. White at the top left keeps 0xFF0000, while black at the top
    // right makes 0x00FF00 transparent.
    B.Raw(81, StretchDIBits(Dib24(0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF), SRCPAINT));
    B.Raw(81, StretchDIBits(Dib24(0xFF0000, 0x00FF00, 0x0000FF, 0x808080), SRCAND));
    const QString Svg = Play(B.Finish());
    ASSERT_EQ(Svg.count(QStringLiteral("<image")), 1) << Svg.toStdString();
    EXPECT_TRUE(Svg.contains(QStringLiteral("<image x=\"0\" y=\"0\" width=\"20\" height=\"20\" xlink:href=")));
    const QImage Image = ImageOf(Svg);
    ASSERT_EQ(Image.size(), QSize(2, 2));
    EXPECT_TRUE(Image.hasAlphaChannel());
    EXPECT_EQ(qAlpha(Image.pixel(1, 0)), 0);               // black in the first bitmap
    EXPECT_EQ(Image.pixel(0, 0), qRgba(0xFF, 0, 0, 255));  // white in the first bitmap
}

TEST_F(MetafileSvgBitmaps, LoneSrcPaintDrawsNothing)
{
    TEmfBuilder B;
    // With no SRCAND bitmap after it, the mask has no colours to go with, and playing ends without
    // an image.
    B.Raw(81, StretchDIBits(Dib24(0xFF0000, 0x00FF00, 0x0000FF, 0x808080), SRCPAINT));
    EXPECT_FALSE(Play(B.Finish()).contains(QStringLiteral("<image")));
}

TEST_F(MetafileSvgBitmaps, WhiteSrcAndDrawsNothing)
{
    TEmfBuilder White, Coloured;
    // ANDing white leaves the target as it was, so an all-white bitmap needs no image. If one
    // pixel differs, an image is written in which white is transparent and the other colour
    // opaque.
    White.Raw(81, StretchDIBits(Dib24(0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF), SRCAND));
    Coloured.Raw(81, StretchDIBits(Dib24(0xFFFFFF, 0x102030, 0xFFFFFF, 0xFFFFFF), SRCAND));
    EXPECT_FALSE(Play(White.Finish()).contains(QStringLiteral("<image")));
    const QImage Image = ImageOf(Play(Coloured.Finish()));
    ASSERT_FALSE(Image.isNull());
    EXPECT_EQ(Image.pixel(1, 0), qRgba(0x10, 0x20, 0x30, 255));
    EXPECT_EQ(qAlpha(Image.pixel(0, 0)), 0);
}

TEST_F(MetafileSvgBitmaps, AlphaBlendOf24BitsFallsBackToTheDibDrawer)
{
    const QByteArray Dib = Dib24(0xFF0000, 0x00FF00, 0x0000FF, 0x808080);
    TBytes B;
    // The blend value means a constant alpha of 255 and no alpha in the pixels, so the bitmap is
    // to be drawn fully opaque.
    B.i32(0).i32(0).i32(100).i32(100).i32(5).i32(5).i32(10).i32(10).u32(0x00FF0000);
    B.i32(0).i32(0).f32(1).f32(0).f32(0).f32(1).f32(0).f32(0).u32(0).u32(0);
    // The fixed fields take 100 bytes, and 8 more for type and size put the DIB at 108 and its
    // pixels at 108 + 40 = 148.
    B.u32(108).u32(40).u32(148).u32(16).i32(2).i32(2).bytes(Dib);
    TEmfBuilder E;
    E.Raw(114, B.Data);
    const QString Svg = Play(E.Finish());
    EXPECT_TRUE(Svg.contains(QStringLiteral("<image x=\"5\" y=\"5\" width=\"10\" height=\"10\" "
                                            "preserveAspectRatio=\"none\" xlink:href=\"data:image/PNG")))
        << Svg.toStdString();
    EXPECT_EQ(ImageOf(Svg).pixel(0, 0), qRgb(0xFF, 0, 0));
}

TEST_F(MetafileSvgBitmaps, EmbeddedPngHasNoPosition)
{
    TBytes Dib;
    // Compression 5 is BI_PNG: the bytes after the header are a PNG stream, not pixels. They are
    // passed on undecoded, so the four signature bytes are enough and encode to iVBORw==.
    Dib.bytes(DibHeader(2, 2, 0, 5, 4)).bytes("\x89PNG");
    TEmfBuilder E;
    E.Raw(81, StretchDIBits(Dib.Data, SRCCOPY));
    EXPECT_TRUE(Play(E.Finish()).contains(QStringLiteral("<image xlink:href=\"data:image/PNG;base64,iVBORw==\"/>")));
}

TEST_F(MetafileSvgBitmaps, FourBitDibWithSixteenColours)
{
    TBytes Dib;
    // A used-colour count of 0 means the full table of 16 entries for 4 bits. Entry i has blue i *
    // 16 and red 255 - i * 16.
    Dib.bytes(DibHeader(2, 1, 4));
    for (int i = 0; i < 16; ++i)
        Dib.u8(quint8(i * 16)).u8(0).u8(quint8(255 - i * 16)).u8(0);
    // The high half of the byte is the left pixel. Colour 15 gives blue 15 * 16 = 240 and red 255
    // - 240 = 15; colour 1 gives blue 16.
    Dib.u8(0xF1).zeros(3);  // colours 15 and 1
    QBuffer Stream;
    Stream.setData(Dib.Data);
    Stream.open(QIODevice::ReadOnly);
    THtBitmapData Bitmap;
    ASSERT_TRUE(Decode4BitDIB(Stream, QByteArray(), false, Bitmap));
    // Decoding has to leave the stream at its start, although the data has been read.
    EXPECT_EQ(Stream.pos(), 0);
    ASSERT_EQ(Bitmap.PixelBits(), 24);
    const uchar* p = Bitmap.ScanLine(0);
    EXPECT_EQ(p[0], 240);  // blue of colour 15
    EXPECT_EQ(p[2], 15);
    EXPECT_EQ(p[3], 16);  // blue of colour 1
}

TEST_F(MetafileSvgBitmaps, PatternBrushColours)
{
    // EMR_CREATEDIBPATTERNBRUSHPT: a 2 x 1 24-bit DIB of red and blue.
    auto Brush = [](quint32 Usage) {
        TBytes B;
        B.u32(94).u32(0).u32(1).u32(Usage).u32(32).u32(40).u32(72).u32(8);
        B.bytes(DibHeader(2, 1, 24)).u8(0).u8(0).u8(255).u8(255).u8(0).u8(0).zeros(2);
        // The size field was written as 0 above and is filled in once the record's length is
        // known.
        qToLittleEndian<quint32>(quint32(B.Data.size()), B.Data.data() + 4);
        return B.Data;
    };
    // Averages of red and blue: (255 + 0) / 2 = 127, or 0x7F, in both channels. With palette usage
    // the pixels are not direct colours, and a fixed grey comes back.
    EXPECT_EQ(DibAverageColor(Brush(0)), 0xFF7F007Fu);
    EXPECT_EQ(DibAverageColor(Brush(1)), 0xFF808080u);  // DIB_PAL_COLORS
    TEmfBuilder E;
    // Raw writes its own type and size, so the first 8 bytes of the finished record are cut off.
    E.Raw(94, Brush(1).mid(8)).Add(U_EMRSELECTOBJECT_set(1)).Add(U_EMRRECTANGLE_set(Rect(0, 0, 5, 5)));
    EXPECT_TRUE(Play(E.Finish()).contains(QStringLiteral("fill=\"#808080\"")));
}

TEST_F(MetafileSvgBitmaps, HugeDibIsRefused)
{
    TBytes Dib;
    // At 24 bits this size would need about 30 GB of pixels, while only 64 bytes follow. The
    // bitmap is skipped and the rectangle after it is still drawn.
    Dib.bytes(DibHeader(100000, 100000, 24)).zeros(64);
    TEmfBuilder E;
    E.Raw(81, StretchDIBits(Dib.Data, SRCCOPY)).Add(U_EMRRECTANGLE_set(Rect(0, 0, 5, 5)));
    const QString Svg = Play(E.Finish());
    EXPECT_FALSE(Svg.contains(QStringLiteral("<image")));
    EXPECT_TRUE(Svg.contains(QStringLiteral("<rect")));
}

TEST_F(MetafileSvgBitmaps, GifWithoutAnImageConverter)
{
    THtDocumentConverter::UnRegisterPictova();
    TEmfBuilder E;
    E.Raw(81, StretchDIBits(Dib24(0xFF0000, 0x00FF00, 0x0000FF, 0x808080), SRCCOPY));
    // R0lGOD is the base64 form of the GIF8 signature: with the converter gone, the bitmap is
    // written as GIF instead of PNG.
    EXPECT_TRUE(Play(E.Finish()).contains(QStringLiteral("xlink:href=\"data:image/GIF;base64,R0lGOD")));
}
