#include "platform/image/picture_kinds.h"
#include "platform/image/readable_picture.h"

#include "common/png_chunks.h"
#include "common/tiff_bytes.h"
#include "platform/image/tiff_pages.h"

#include <QBuffer>
#include <QImageReader>

#include <gtest/gtest.h>

using namespace png_chunks;

namespace {

// Chunk types libpng reads whole, one it skips, and lengths from one past
// the file's end to the largest a chunk may claim (and beyond).
const char* const DamagedTypes[] = {"tEXt", "zTXt", "iTXt", "iCCP", "sPLT", "eXIf", "teSt"};
const quint32 Claims[] = {400, 0x10000000u, 0x7FFFFFFFu, 0xFFFFFFFFu};

QByteArray Icon(const QByteArray& Png)
{
    QByteArray Data("\0\0\1\0\1\0\4\4\0\0\1\0\x20\0", 14);
    Data += QByteArray(4, '\0') + QByteArray("\x16\0\0\0", 4) + Png;
    qToLittleEndian(quint32(Png.size()), Data.data() + 14);
    return Data;
}

QByteArray AppleIcon(const QByteArray& Png)
{
    const QByteArray Element = "ic07" + BigEndian(quint32(8 + Png.size())) + Png;
    return "icns" + BigEndian(quint32(8 + Element.size())) + Element;
}

QImage Decoded(const QByteArray& Data)
{
    QBuffer Buffer;
    OpenPictureBuffer(Buffer, Data);
    return QImageReader(&Buffer).read();
}

}  // namespace

TEST(ReadablePicture, CutsAPngBeforeAChunkThatClaimsMoreThanTheDataHolds)
{
    const TShape Shape;
    for (const char* Type : DamagedTypes)
        for (const quint32 Claim : Claims)
            for (const bool After : {false, true}) {
                SCOPED_TRACE(testing::Message() << Type << " claims " << Claim << (After ? " after" : " before"));
                const QByteArray Damaged = DamagedPicture(Shape, Type, Claim, After);
                EXPECT_EQ(ReadablePictureData(Damaged), After ? Picture(Shape) : Start(Shape));
                if (After)
                    EXPECT_EQ(Decoded(Damaged), Decoded(Picture(Shape)));
                else
                    EXPECT_THROW(LoadPicture(Damaged), EPictureError);
            }
}

TEST(ReadablePicture, LeavesSoundPicturesAndTruncatedImageDataAsTheyAre)
{
    const struct
    {
        TShape Shape;
        QByteArray Before;
    } Cases[] = {
        {{5, 3, 8, 2, false}, TextChunks()},
        {{9, 9, 8, 2, true}, TextChunks()},
        {{6, 4, 16, 6, false}, {}},
        {{7, 5, 16, 0, true}, {}},
        {{5, 3, 8, 3, false}, {}},
        {{11, 6, 4, 3, true}, {}},
        {{5, 3, 8, 4, true}, Chunk("iCCP", QByteArray("none\0\0", 6) + Deflated(QByteArray(200, 'p')))},
        {{5, 3, 8, 6, false}, Chunk("pHYs", QByteArray("\0\0\x0B\x13\0\0\x0B\x13\x01", 9))},
    };
    for (const auto& Case : Cases) {
        const TShape& S = Case.Shape;
        SCOPED_TRACE(testing::Message() << S.Width << "x" << S.Height << " depth " << int(S.BitDepth) << " type "
                                        << int(S.ColorType) << (S.Interlaced ? " interlaced" : ""));
        const QByteArray Data = Picture(S, Case.Before);
        EXPECT_EQ(ReadablePictureData(Data), Data);
        const QImage Image = LoadPicture(Data);
        EXPECT_EQ(Image.size(), QSize(int(S.Width), int(S.Height)));
        EXPECT_EQ(Image.hasAlphaChannel(), S.ColorType >= 3);
        // The pixels of a file that ends inside its image data stay readable.
        const QByteArray Truncated = Data.left(Data.indexOf("IDAT") + 20);
        EXPECT_EQ(ReadablePictureData(Truncated), Truncated);
    }
    for (const QByteArray& Other : {QByteArray(), QByteArray("\x89PNG"), QByteArray("GIF89a\x01\x00"),
                                    QByteArray("\xFF\xD8\xFF\xE0\xFF\xFF\xFF\xFF")})
        EXPECT_EQ(ReadablePictureData(Other), Other);
}

TEST(ReadablePicture, RefusesIconFilesHoldingADamagedPng)
{
    const TShape Shape{4, 4, 8, 6, false};
    for (const bool After : {false, true}) {
        const QByteArray Damaged = DamagedPicture(Shape, "tEXt", 0x7FFFFFFFu, After);
        EXPECT_TRUE(ReadablePictureData(Icon(Damaged)).isEmpty());
        EXPECT_TRUE(ReadablePictureData(AppleIcon(Damaged)).isEmpty());
    }
    for (const QByteArray& Sound : {Icon(Picture(Shape)), AppleIcon(Picture(Shape))})
        EXPECT_EQ(ReadablePictureData(Sound), Sound);
    EXPECT_EQ(Decoded(Icon(Picture(Shape))).size(), QSize(4, 4));
}

TEST(ReadablePicture, CutsATiffBeforeTheFirstPageTooLargeToRead)
{
    const TTiffPage Small{5, 3};
    // A page of 10754 x 13 pixels of 14863 samples each: 2 GB in libtiff's
    // strip buffer, from a file of a few hundred bytes.
    const TTiffPage ManySamples{10754, 13, 14863};
    const TTiffPage HugeTile{4, 4, 1, 65536};
    for (const TTiffLayout Layout : {TTiffLayout{}, TTiffLayout{true, false}, TTiffLayout{false, true}}) {
        SCOPED_TRACE(testing::Message() << (Layout.Motorola ? "MM" : "II") << (Layout.Big ? " big" : ""));
        const QByteArray Sound = HandMadeTiff({Small, Small}, Layout);
        EXPECT_EQ(ReadablePictureData(Sound), Sound);
        for (const TTiffPage& Large : {ManySamples, HugeTile}) {
            EXPECT_TRUE(ReadablePictureData(HandMadeTiff({Large, Small}, Layout)).isEmpty());
            // libtiff reads a page whose entries run past the file's end.
            EXPECT_TRUE(ReadablePictureData(HandMadeTiff({Large}, Layout).chopped(6)).isEmpty());
            const QByteArray Cut = ReadablePictureData(HandMadeTiff({Small, Large, Small}, Layout));
            const QByteArray First = HandMadeTiff({Small}, Layout);
            EXPECT_EQ(Cut.left(First.size()), First);
            const QList<QImage> Pages = LoadPicturePages(HandMadeTiff({Small, Large, Small}, Layout));
            ASSERT_EQ(Pages.size(), 1);
            EXPECT_EQ(Pages[0].size(), QSize(5, 3));
        }
        // A chain that links back to its start is walked once.
        const QByteArray Loop = HandMadeTiff({Small, Small}, {Layout.Motorola, Layout.Big, true});
        EXPECT_EQ(ReadablePictureData(Loop), Loop);
    }
    EXPECT_EQ(Decoded(HandMadeTiff({Small})).size(), QSize(5, 3));
    // Found by fuzzing: 10754 x 13 pixels of 14863 samples, the second time
    // with the image length given twice (13, then 1), tags out of order and
    // the last entry cut off by the file's end, the third time with the
    // length as a signed byte, which libtiff takes as well.
    for (const char* Hostile :
         {"SUkqAAgAAAAJAAABBAABAAAAAioAAAEBBAABAAAADQAAAAIBAwABAAAACAAAAAMBAwABAAAAAAAGAQEAAwABAAAAAQAAABEBAwABAAAAAQAA"
          "AAYBAwABAAAAAgAAABEBBAABAAAADAEAABUBAwABAAAADzoAABYBAA==",
          "SUkqAAgAAAAJAAABBAABAAAAAioAAAEBBAABAAAADQAAAAIBAwABAAAACAAAAAMBAwABAAAAAAAGAQEBAwABAAAAAQAAABEBAwABAAAAAQAA"
          "AAYBAwABAAAAAgAAABEBBAABAAAADAEAABUBAwABAAAADzoAABYBAA==",
          "SUkqAAgAAAAJAAABBAABAAAAAioAAAEBBgABAAAADQAAAAIBAwABAAAACAAAAAMBAwABAAAAAAAGAQEBAwABAAAAAQAAABEBAwABAAAqAgAA"
          "AAYBAwABAAAAAgAAABEBBAABAAAADAEAABUBAwABAAAADzoAABYBAA=="})
        EXPECT_TRUE(ReadablePictureData(QByteArray::fromBase64(Hostile)).isEmpty()) << Hostile;
}
