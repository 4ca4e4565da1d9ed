/*
 * Converts metafiles made by a builder into bitmaps and checks their size, background and
 * downscaling, and the null result for unusable data.
 */
#include "pressbench/canvas/gdiplus/metafile_bitmap.h"

#include "../../platform/metafile/emf_builder.h"

#include <gtest/gtest.h>

TEST(MetafileBitmap, DrawsThePictureAtItsSizeOverTheColour)
{
    TEmfBuilder E(QSize(60, 30));
    E.SolidBrush(1, 0, 0, 255).NoPen().Rect(0, 0, 20, 30);
    const auto Bitmap = MetafileToBitmap(E.Finish(), 0xFF00FF00);
    ASSERT_NE(Bitmap, nullptr);
    EXPECT_EQ(Bitmap->GetWidth(), 60);
    EXPECT_EQ(Bitmap->GetHeight(), 30);
    // The rectangle covers x from 0 to 20, so x = 10 shows the picture and x = 45 the background
    // colour.
    EXPECT_EQ(Bitmap->Image().pixel(10, 15), qRgb(0, 0, 255));
    EXPECT_EQ(Bitmap->Image().pixel(45, 15), qRgb(0, 255, 0));
}

TEST(MetafileBitmap, LargePicturesAreScaledToTheLimit)
{
    // 8192 x 4096 pixels is twice the limit: sqrt(0.5) of each side.
    TEmfBuilder E(QSize(8192, 4096));
    const auto Bitmap = MetafileToOpaqueBitmap(E.Finish());
    ASSERT_NE(Bitmap, nullptr);
    // 8192 * sqrt(0.5) is 5792.6 and 4096 * sqrt(0.5) is 2896.3, each rounded to the nearest
    // pixel.
    EXPECT_EQ(Bitmap->GetWidth(), 5793);
    EXPECT_EQ(Bitmap->GetHeight(), 2896);
    // Nothing was drawn, so the white fill shows.
    EXPECT_EQ(Bitmap->Image().pixel(100, 100), qRgb(255, 255, 255));
}

TEST(MetafileBitmap, ShortUnreadableOrSizelessDataGivesNothing)
{
    TEmfBuilder Empty(QSize(0, 0));
    const QByteArray Cases[] = {QByteArray("EMF"), QByteArray(64, 'x'), Empty.Finish()};
    for (const QByteArray& Data : Cases) {
        EXPECT_EQ(MetafileToBitmap(Data, 0xFFFFFFFF), nullptr) << Data.size();
        EXPECT_EQ(MetafileToOpaqueBitmap(Data), nullptr) << Data.size();
    }
}
