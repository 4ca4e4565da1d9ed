/*
 * Checks how picture data is recognised by its first bytes, loaded, measured, saved as PNG and
 * split into pages. Small red images encoded by Qt serve as input, next to hand-written signatures
 * for kinds that are tested by their opening bytes alone.
 */
#include "platform/image/picture_kinds.h"
#include "platform/image/tiff_pages.h"

#include "common/tiff_bytes.h"

#include <QBuffer>
#include <QImageWriter>

#include <gtest/gtest.h>

namespace {

QByteArray Encoded(const char* Format, int Width = 4, int Height = 3)
{
    QImage Image(Width, Height, QImage::Format_RGB32);
    Image.fill(Qt::red);
    QByteArray Data;
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::WriteOnly);
    QImageWriter(&Buffer, Format).write(Image);
    return Data;
}

}  // namespace

TEST(PictureKinds, DetectsKindsByTheirFirstBytes)
{
    // AVI and WebP both open with RIFF, so the name at byte 8 has to decide between them. Their
    // lengths are given because of the zero bytes inside.
    const struct
    {
        QByteArray Data;
        TPictureKind Kind;
    } Cases[] = {
        {Encoded("png"), pkPNG},
        {Encoded("jpeg"), pkJPEG},
        {Encoded("bmp"), pkBMP},
        {QByteArray("GIF89a\x01\x00"), pkGIF},
        {Encoded("tiff"), pkTIFF},
        {QByteArray("%PDF-1.4"), pkPDF},
        {QByteArray("%!PS-Adobe"), pkPS},
        {QByteArray("RIFF\0\0\0\0AVI LIST", 16), pkAVI},
        {QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16), pkUnknown},
        {QByteArray("8BPS"), pkPSD},
        {QByteArray(), pkUnknown},
        {QByteArray("hello"), pkUnknown},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(DetectPictureKind(Case.Data), Case.Kind) << Case.Data.left(8).toHex().constData();
}

TEST(PictureKinds, StreamDetectionKeepsThePosition)
{
    QByteArray Data = Encoded("png");
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::ReadOnly);
    // Position 5 is inside the PNG signature, so detection has to look from the start of the
    // stream and then seek back.
    Buffer.seek(5);
    EXPECT_EQ(DetectPictureKind(Buffer), pkPNG);
    EXPECT_EQ(Buffer.pos(), 5);
}

TEST(PictureKinds, LoadsAndSavesPNG)
{
    const QImage Image = LoadPicture(Encoded("bmp", 7, 5));
    EXPECT_EQ(Image.size(), QSize(7, 5));
    const QByteArray Png = SavePicturePNG(Image, 1);
    EXPECT_EQ(DetectPictureKind(Png), pkPNG);
    EXPECT_EQ(PictureSize(Png), QSize(7, 5));
    EXPECT_THROW(LoadPicture("not a picture"), EPictureError);
    // Asking for the size reports bad data by an invalid QSize, where loading throws.
    EXPECT_FALSE(PictureSize("not a picture").isValid());
}

TEST(PictureKinds, TiffPagesComeOneByOne)
{
    const QByteArray Tiff = MultiPageTiff(3);
    EXPECT_EQ(PicturePageCount(Tiff), 3);
    const QList<QImage> Pages = LoadPicturePages(Tiff);
    ASSERT_EQ(Pages.size(), 3);
    // The pages are 1, 2 and 3 pixels wide, so the widths also prove their order.
    for (int Page = 0; Page < 3; ++Page)
        EXPECT_EQ(Pages[Page].width(), Page + 1);
    EXPECT_EQ(PicturePageCount(Encoded("png")), 1);
    EXPECT_EQ(PicturePageCount("junk"), 0);
}
