// The GDI image: short data, PNG through the registered image converter,
// GIF animation pace, metafiles without size and dormant bitmaps.
#include "gdi_test_support.h"

#include "platform/gdi/gdi_objects.h"
#include "pressbench/canvas/bitmap_data.h"
#include "pressbench/canvas/document_converters.h"
#include "pressbench/canvas/gdi/image_gdi.h"

#include <QBuffer>
#include <QImage>

#include <cstring>
#include <vector>

namespace {

// Decodes PNG into straight 32-bit B, G, R, A rows, as the engine's image
// converter does; everything else is refused.
class TPngOnlyConverter : public IHtImageConverter
{
public:
    QString EMFtoSVG(void*, QByteArray&, qint32, qint32, const QString&, bool) override { return {}; }
    void MakeTransparent(void*, QByteArray&, QString&, quint32) override {}
    bool DecodeJPEG(const QByteArray&, THtBitmapData&) override { return false; }
    bool DecodeJPEG2000(QByteArray&) override { return false; }
    bool DecodePNG(const QByteArray& Data, THtBitmapData& Res) override
    {
        // Format_ARGB32 keeps straight alpha, and its bytes lie as B, G, R, A on a little-endian
        // machine. Converting a null image gives a null image, so one check afterwards covers
        // failed decoding too.
        const QImage Image = QImage::fromData(Data, "PNG").convertToFormat(QImage::Format_ARGB32);
        if (Image.isNull())
            return false;
        Res.Create(Image.width(), Image.height(), 32);
        // Rows are fetched by number on both sides, so neither the stride nor the row order of the
        // two bitmaps has to agree.
        for (int y = 0; y < Image.height(); ++y)
            std::memcpy(Res.GetScanLine(y), Image.constScanLine(y), size_t(Image.width()) * 4);
        return true;
    }
    bool DecodeGIF(const QByteArray&, THtBitmapData&) override { return false; }
    bool EncodePNG(const THtBitmapData&, QByteArray&) override { return false; }
    bool EncodeJPEG(const THtBitmapData&, QByteArray&) override { return false; }
    bool HTMLtoPNG(void*, const QString&, qint32, qint32, qint32, qint32, const THtGetImageData&, QByteArray&,
                   bool) override
    {
        return false;
    }
    QString WMZtoSVG(void*, QByteArray&, qint32, qint32, const QString&) override { return {}; }
    QByteArray SVGtoEMF(void*, const QString&, qint32&, qint32&) override { return {}; }
    QString HTMLtoSVG(const QString&, const QString&, qint32, qint32, bool) override { return {}; }
    bool DecodeTiff(QIODevice&, TBytesArray&) override { return false; }
    QByteArray FileIcon(const QString&, qint32) override { return {}; }
};

class GdiImage : public TGdiObjectsTest
{};

// The buffer writes straight into Bytes. If Qt cannot write the format, the returned array stays
// empty.
QByteArray Encoded(const QImage& Image, const char* Format)
{
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, Format);
    return Bytes;
}

// A GIF of Frames 1 x 1 images without graphic control extensions.
QByteArray PlainGif(int Frames)
{
    QByteArray Gif = QByteArray::fromHex("474946383961010001008000"
                                         "00ffffff000000");
    // Each pass appends the same frame, so Frames alone decides the count the loader must report.
    for (int i = 0; i < Frames; ++i)
        Gif += QByteArray::fromHex("2c0000000001000100000202440100");
    return Gif + QByteArray::fromHex("3b");
}

// Appends the lowest byte first whatever the host's byte order: 88 becomes 58 00 00 00.
void Put32(QByteArray& B, quint32 V)
{
    for (int i = 0; i < 4; ++i)
        B += char(V >> (8 * i));
}

// A header and an end-of-file record; the picture has no extent.
QByteArray EmfWithoutSize()
{
    // The lengths have to add up: 22 values of 4 bytes make the 88 bytes of the header, 5 more
    // make the closing record of 20, and together they are the 108 given as file size. Adding or
    // dropping a value means changing these numbers as well.
    QByteArray B;
    Put32(B, 1);
    Put32(B, 88);
    for (int i = 0; i < 8; ++i)
        Put32(B, 0);  // bounds and frame
    Put32(B, 0x464D4520);
    Put32(B, 0x10000);
    Put32(B, 108);  // file size
    Put32(B, 2);    // records
    Put32(B, 1);    // handles (16 bits) and reserved
    Put32(B, 0);
    Put32(B, 0);
    Put32(B, 0);
    for (int i = 0; i < 4; ++i)
        Put32(B, 0);  // device and millimetre sizes
    // The closing record gives its size of 20 twice, as its second and as its last value.
    Put32(B, 14);
    Put32(B, 20);
    Put32(B, 0);
    Put32(B, 16);
    Put32(B, 20);
    return B;
}

}  // namespace

TEST_F(GdiImage, NineBytesDecodeToNothing)
{
    QImage Red(4, 4, QImage::Format_RGB32);
    Red.fill(Qt::red);
    THtImageGDI Image;
    // A BMP file header alone takes 14 bytes, so nine hold no picture size and the loader has to
    // refuse them.
    Image.LoadFromBytes(Encoded(Red, "BMP").left(9), false);
    EXPECT_FALSE(Image.IsValid());
    // The same object loads again, so a refused load must leave it usable.
    Image.LoadFromBytes(Encoded(Red, "BMP"), false);
    EXPECT_TRUE(Image.IsValid());
    EXPECT_EQ(Image.Width, 4);
    EXPECT_FALSE(Image.Premultiplied());
}

TEST_F(GdiImage, PngPixelsArePremultiplied)
{
    QImage Pixel(1, 1, QImage::Format_ARGB32);
    Pixel.setPixel(0, 0, qRgba(255, 0, 0, 128));
    const QByteArray Png = Encoded(Pixel, "PNG");
    {
        // This object only shows that PNG data stays undecoded without a converter; a second one
        // is loaded after the registration.
        THtImageGDI Image;
        Image.LoadFromBytes(Png, false);
        EXPECT_FALSE(Image.IsValid()) << "no converter registered";
    }
    THtDocumentConverter::RegisterPictova(std::make_shared<TPngOnlyConverter>());
    THtImageGDI Image;
    Image.LoadFromBytes(Png, false);
    // The converter is taken out before the first ASSERT, which could otherwise leave the test
    // with it still registered for the tests that follow.
    THtDocumentConverter::UnRegisterPictova();
    ASSERT_TRUE(Image.IsValid());
    EXPECT_TRUE(Image.Premultiplied());
    // Stored red is 255 x 128 / 255 = 128. A pixel kept with straight alpha would still read 255
    // here.
    const QRgb Stored = reinterpret_cast<const QRgb*>(Image.Pixels().constScanLine(0))[0];
    EXPECT_EQ(qRed(Stored), 128);
    EXPECT_EQ(qGreen(Stored), 0);
    EXPECT_EQ(qBlue(Stored), 0);
    EXPECT_EQ(qAlpha(Stored), 128);
}

TEST_F(GdiImage, GifWithoutDelayUsesTheDefaultPace)
{
    THtImageGDI Image;
    Image.LoadFromBytes(PlainGif(2), false);
    ASSERT_TRUE(Image.IsValid());
    ASSERT_TRUE(Image.Animated);
    EXPECT_EQ(Image.FrameCount(), 2);
    // 10 hundredths are 100 ms, and 100 x 100 / 120 = 83.3 is cut to 83.
    EXPECT_EQ(Image.FrameDelay(), 83) << "10 hundredths at speed 120";
    // Elapsed times add up between calls: 50 ms is short of 83, and the next 40 bring the sum to
    // 90 and move to frame 1.
    EXPECT_FALSE(Image.NextFrame(50));
    EXPECT_TRUE(Image.NextFrame(40));
    EXPECT_EQ(Image.Frame(), 1);
    // With no time passing the animation must stay where it is.
    EXPECT_FALSE(Image.NextFrame(0));
    Image.SelectFrame();
    EXPECT_TRUE(Image.IsValid());
}

TEST_F(GdiImage, MetafileWithoutSizeDrawsNothing)
{
    THtImageGDI Image;
    Image.LoadFromBytes(EmfWithoutSize(), false);
    // The kind of picture is recognised from the data even though there is nothing to draw, so
    // ImageType alone does not tell that an image is usable.
    EXPECT_EQ(Image.ImageType, hitMetafile);
    EXPECT_FALSE(Image.IsValid());
}

TEST_F(GdiImage, StillImagesGoDormantUnderHandlePressure)
{
    QImage Blue(3, 3, QImage::Format_RGB32);
    Blue.fill(Qt::blue);
    const QByteArray Bmp = Encoded(Blue, "BMP");
    THtImageGDI Awake;
    // Loaded while few handles are in use, this image keeps its bitmap; it is the counterpart to
    // the one loaded under pressure.
    Awake.LoadFromBytes(Bmp, false);
    EXPECT_FALSE(Awake.Dormant());

    std::vector<HRGN> Pressure;
    // Regions serve as filler, each taking one GDI object, until the process count reaches the
    // threshold.
    while (GetGuiResources(GR_GDIOBJECTS) < THtImageGDI::DormantThreshold)
        Pressure.push_back(CreateRectRgn(0, 0, 1, 1));
    {
        THtImageGDI Image;
        Image.LoadFromBytes(Bmp, false);
        EXPECT_TRUE(Image.IsValid());
        EXPECT_TRUE(Image.Dormant());
        // Asking for the handle has a side effect: it makes the bitmap again, which is why
        // Dormant() is false on the next line.
        EXPECT_TRUE(Image.Handle()) << "drawn again, the bitmap comes back";
        EXPECT_FALSE(Image.Dormant());
    }
    // Regions left behind would keep the count high and send the images of later tests dormant as
    // well.
    for (HRGN R : Pressure)
        DeleteObject(R);
}

TEST_F(GdiImage, DrawnCopiedStretchedOrBlended)
{
    QImage Red(4, 4, QImage::Format_RGB32);
    Red.fill(Qt::red);
    THtImageGDI Image;
    Image.LoadFromBytes(Encoded(Red, "BMP"), false);
    ASSERT_TRUE(Image.IsValid());
    TGdiBitmapScene S(40, 20);
    S.Begin();
    // A target of the image's own 4 x 4 size is copied, one of 8 x 8 is stretched, and an opacity
    // below 1 is blended.
    S.Canvas.DrawImage(Image, TRectF{1, 1, 5, 5}, 1);
    S.Canvas.DrawImage(Image, TRectF{10, 1, 18, 9}, 1);
    S.Canvas.DrawImage(Image, TRectF{20, 1, 24, 5}, 0.5f);
    S.End();
    EXPECT_EQ(S.Pixel(1, 1), QColor(Qt::red));
    // Right and bottom edges are exclusive: a target from 1 to 5 paints pixels 1 to 4 and leaves
    // pixel 5 white.
    EXPECT_EQ(S.Pixel(4, 4), QColor(Qt::red));
    EXPECT_EQ(S.Pixel(5, 5), QColor(Qt::white));
    EXPECT_EQ(S.InkInRow(4, 10, 19), 8) << "stretched to twice the size";
    const QColor Half = S.Pixel(22, 2);
    // Red is 255 in both the image and the white ground, so only green and blue show the blend:
    // 255 x 0.5 is about 128, with 2 allowed for rounding.
    EXPECT_EQ(Half.red(), 255);
    EXPECT_NEAR(Half.green(), 128, 2);
}
