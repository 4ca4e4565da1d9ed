#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/gdiplus/bitmap_alpha.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <vector>

namespace {

quint32 Pixel(const QImage& Image, int x, int y)
{
    return reinterpret_cast<const quint32*>(Image.constScanLine(y))[x];
}

// The shape of a box shadow as BlurBitmap32 finds it: R filled with the
// premultiplied colour on transparent black.
QImage ShadowShape(int Width, int Height, const TRect& R, quint32 Color)
{
    QImage Image = CreateAlphaBitmap(Width, Height, 0);
    SetBitmapRectAlpha(Image, R, Color);
    return Image;
}

TEST(BitmapAlpha, FillAlphaRectPremultipliesAndClips)
{
    struct TCase
    {
        TRect R;
        quint32 Color;
        int Filled;  // cells changed
        int FirstRow;
    };
    const TCase Cases[] = {
        {{1, 1, 3, 3}, 0x80FF0000u, 4, 1},    // red MulDiv(255, 128, 255) = 128
        {{-5, 2, 20, 9}, 0xFF102030u, 8, 2},  // clipped to rows 2..3, full width
        {{4, 0, 9, 4}, 0xFF000000u, 0, -1},   // Left >= Width
        {{-3, 0, 0, 4}, 0xFF000000u, 0, -1},  // Right <= 0
    };
    for (const TCase& Case : Cases) {
        std::vector<quint32> Buffer(16, 0x12345678u);
        FillAlphaRect(Buffer.data(), 4, 4, Case.Color, Case.R);
        int Filled = 0;
        int FirstRow = -1;
        for (int I = 0; I < 16; ++I)
            if (Buffer[std::size_t(I)] != 0x12345678u) {
                ++Filled;
                if (FirstRow < 0)
                    FirstRow = I / 4;
            }
        EXPECT_EQ(Filled, Case.Filled);
        EXPECT_EQ(FirstRow, Case.FirstRow);
    }
    std::vector<quint32> Buffer(16, 0);
    FillAlphaRect(Buffer.data(), 4, 4, 0x80FF0000u, TRect{1, 1, 3, 3});
    EXPECT_EQ(Buffer[5], 0x80800000u);
    EXPECT_EQ(Buffer[4], 0u);
}

TEST(BitmapAlpha, CreateAlphaBitmap)
{
    const QImage Red = CreateAlphaBitmap(3, 2, 0x80FF0000u);
    ASSERT_EQ(Red.size(), QSize(3, 2));
    EXPECT_EQ(Red.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(Pixel(Red, 2, 1), 0x80800000u);
    EXPECT_EQ(Pixel(CreateAlphaBitmap(2, 2, 0), 1, 1), 0u);
    EXPECT_TRUE(CreateAlphaBitmap(0, 5, 0).isNull());
    EXPECT_TRUE(CreateAlphaBitmap(1 << 20, 1 << 20, 0).isNull());
}

TEST(BitmapAlpha, AlphaChannels)
{
    QImage Image(2, 1, QImage::Format_ARGB32_Premultiplied);
    reinterpret_cast<quint32*>(Image.scanLine(0))[0] = 0x00000000u;
    reinterpret_cast<quint32*>(Image.scanLine(0))[1] = 0x00102030u;
    SetAlphaExceptColor(Image, 0xFF, 0);
    EXPECT_EQ(Pixel(Image, 0, 0), 0x00000000u);  // black keeps its alpha
    EXPECT_EQ(Pixel(Image, 1, 0), 0xFF102030u);
    SetBitmapAlpha(Image, 0x40);
    EXPECT_EQ(Pixel(Image, 0, 0), 0x40000000u);
    EXPECT_EQ(Pixel(Image, 1, 0), 0x40102030u);
    QImage Empty;
    SetBitmapRectAlpha(Empty, TRect{0, 0, 4, 4}, 0xFF000000u);
    EXPECT_TRUE(Empty.isNull());
}

TEST(BitmapAlpha, BlurBitmap32RefusesOtherDepthsAndTinySigma)
{
    QImage Rgb(20, 20, QImage::Format_RGB888);
    Rgb.fill(Qt::white);
    const QImage RgbBefore = Rgb;
    try {
        BlurBitmap32(Rgb, TRect{5, 5, 15, 15}, 0xFF000000u, 2, 0, true);
        FAIL() << "no error";
    } catch (const EHtCanvasError& E) {
        EXPECT_EQ(QString::fromUtf8(E.what()), QStringLiteral("Blur only works for 32-bit bitmaps"));
    }
    EXPECT_EQ(Rgb, RgbBefore);

    QImage Shape = ShadowShape(40, 40, TRect{10, 10, 30, 30}, 0xFF000000u);
    const QImage Before = Shape;
    BlurBitmap32(Shape, TRect{10, 10, 30, 30}, 0xFF000000u, 0.05f, 0, true);
    EXPECT_EQ(Shape, Before);
    // Sigma near the kernel's limit is clamped rather than refused.
    EXPECT_NO_THROW(BlurBitmap32(Shape, TRect{10, 10, 30, 30}, 0xFF000000u, 5000, 0, true));
}

TEST(BitmapAlpha, SmallShapeIsBlurredAsOneArea)
{
    // f = max(0, ceil(2 * 3)) = 6: a shape of 12 pixels has no room for
    // separate corners and edges.
    const TRect R{20, 20, 32, 40};
    QImage Actual = ShadowShape(60, 60, R, 0xFF0000FFu);
    QImage Expected = Actual;
    BlurBitmap32(Actual, R, 0xFF0000FFu, 3, 0, true);
    TGaussKernel Kernel;
    BuildGaussKernel(Kernel, 1, 255, 3);
    CopyAlphaRect(Expected, Kernel, TRect{14, 14, 38, 46}, TRect{-1, -1, -1, -1});
    EXPECT_EQ(Actual, Expected);
    EXPECT_NE(Pixel(Actual, 19, 30), 0u);  // the blur reaches outside the shape
}

// Alpha along a row, for the profile checks.
std::vector<int> AlphaRow(const QImage& Image, int y)
{
    std::vector<int> Alphas;
    for (int x = 0; x < Image.width(); ++x)
        Alphas.push_back(int(Pixel(Image, x, y) >> 24));
    return Alphas;
}

TEST(BitmapAlpha, BlurredBorderRisesAcrossTheEdge)
{
    const TRect R{40, 40, 160, 120};
    QImage Image = ShadowShape(200, 160, R, 0xFF000000u);
    BlurBitmap32(Image, R, 0xFF000000u, 4, 2, true);
    Image.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bitmap_alpha_shadow.png")));
    const std::vector<int> Row = AlphaRow(Image, 80);
    EXPECT_EQ(Row[5], 0);
    EXPECT_EQ(Row[100], 255);
    EXPECT_GT(Row[40], 64);  // the edge itself is about half covered
    EXPECT_LT(Row[40], 192);
    for (int x = 25; x < 60; ++x)
        EXPECT_LE(Row[std::size_t(x)], Row[std::size_t(x + 1)]) << x;
    // Outside the shape the top edge has the same profile as the left one
    // (the cells inside it come from the blurred top-right corner).
    for (int k = 0; k < 22; ++k)
        EXPECT_NEAR(int(Pixel(Image, 100, 25 + k) >> 24), Row[std::size_t(25 + k)], 1) << k;
}

TEST(BitmapAlpha, EqualCornersAreMirrored)
{
    // f = max(2 * 2, ceil(2 * 3)) = 6: row R.Bottom - f - 1 + j takes row
    // R.Top + f - 1 - j; the first of them belongs to the left edge, which
    // is written afterwards.
    const TRect R{20, 20, 100, 80};
    QImage Image = ShadowShape(120, 100, R, 0xFF000000u);
    BlurBitmap32(Image, R, 0xFF000000u, 3, 2, true);
    const int f = 6;
    for (int j = 1; j < 2 * f; ++j)
        for (int x = R.Left - f; x < R.Left + f; ++x)
            EXPECT_EQ(Pixel(Image, x, R.Bottom - f - 1 + j), Pixel(Image, x, R.Top + f - 1 - j)) << x << "," << j;
}

TEST(BitmapAlpha, CornersOutsideTheBitmapAreBlurredSeparately)
{
    // The top-left block reaches above row 0, so mirroring is not used and
    // OneRadius makes no difference.
    const TRect R{10, 3, 70, 50};
    QImage One = ShadowShape(80, 60, R, 0xFF000000u);
    QImage Separate = One;
    BlurBitmap32(One, R, 0xFF000000u, 3, 1, true);
    BlurBitmap32(Separate, R, 0xFF000000u, 3, 1, false);
    EXPECT_EQ(One, Separate);
    EXPECT_NE(Pixel(One, 71, 25), 0u);
}

}  // namespace
