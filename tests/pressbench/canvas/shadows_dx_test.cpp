// Box shadows and backdrop blur of the Direct2D canvas.

#include "dx_test_support.h"
#include "pressbench/canvas/box_shadow.h"
#include "pressbench/canvas/direct2d/dx_shadows.h"

#include <limits>

namespace {

using DxShadows = TDXTest;

// The blur follows the radius here but is passed after both offsets to MakeShadowProps, so mind
// the two orders when adding a call.
THtShadowProps Shadow(const TRectF& R, float Radius, float Blur, float HOffset, float VOffset, bool Background)
{
    THtShadowProps P;
    MakeShadowProps(R, true, 0xFF000000, Radius, HOffset, VOffset, Blur, 255, false, P);
    P.HasBackground = Background;
    return P;
}

}  // namespace

TEST_F(DxShadows, ALargeShadowIsNineSlicesOfOneTile)
{
    TDXBitmapScene S(500, 400);
    S.Begin();
    const THtShadowProps P = Shadow(TRectF{100, 100, 400, 300}, 8, 10, 5, 5, false);
    S.Canvas.DrawShadow(nullptr, P);
    // These two stop the test on failure, because the lines below dereference the cache and its
    // BA.
    ASSERT_NE(S.Canvas.BlurCache(), nullptr);
    ASSERT_TRUE(S.Canvas.BlurCache()->BA);
    // T = max(25, 16, 5, 3) = 25, E = 6: the corner of a 50 x 50 tile.
    EXPECT_EQ(S.Canvas.BlurCache()->BA->Size(), QSize(44, 43));
    EXPECT_FALSE(S.Canvas.BlurCache()->Small);
    S.Canvas.DrawShadow(nullptr, P);
    EXPECT_EQ(S.Canvas.ShadowBuilds(), 1) << "the second shadow builds nothing";
    S.End();
    // The shadow's right edge is 400 + 5 = 405 and its bottom edge 305, so column 406 and row 306
    // are darkened by the blur alone. A transparent pixel would also have a red of 0, hence the
    // checks for alpha and for a red above 0.
    EXPECT_GT(S.Pixel(406, 200).alpha(), 0);
    EXPECT_LT(S.Pixel(406, 200).red(), 200) << "dark beyond the right edge";
    EXPECT_GT(S.Pixel(250, 306).red(), 0);
    EXPECT_LT(S.Pixel(250, 306).red(), 200) << "and below the bottom edge";
    EXPECT_EQ(S.Pixel(480, 200), QColor(Qt::white)) << "fades out within the blur";
    EXPECT_EQ(S.Pixel(395, 200), QColor(Qt::white)) << "the box without background is knocked out";
}

TEST_F(DxShadows, ABackgroundLeavesNoKnockout)
{
    TDXBitmapScene S(500, 400);
    S.Begin();
    S.Canvas.DrawShadow(nullptr, Shadow(TRectF{100, 100, 400, 300}, 8, 10, 5, 5, true));
    S.End();
    EXPECT_LT(S.Pixel(398, 200).red(), 200) << "the shadow shows under the box";
}

TEST_F(DxShadows, ASmallShadowIsOneBitmapAndIsReused)
{
    TDXBitmapScene S(200, 200);
    S.Begin();
    const THtShadowProps P = Shadow(TRectF{50, 50, 100, 100}, 0, 4, 3, 3, false);
    S.Canvas.DrawShadow(nullptr, P);
    ASSERT_NE(S.Canvas.BlurCache(), nullptr);
    EXPECT_TRUE(S.Canvas.BlurCache()->Small);
    S.Canvas.DrawShadow(nullptr, P);
    EXPECT_EQ(S.Canvas.ShadowBuilds(), 1);
    S.End();
    // Box edge 100 plus offset 3 puts the shadow's edge at 103. Only the blur reaches this pixel,
    // so it need only be darker than white.
    EXPECT_LT(S.Pixel(103, 75).red(), 255);
    EXPECT_EQ(S.Pixel(75, 75), QColor(Qt::white)) << "the box itself is cleared";
}

TEST_F(DxShadows, AnOffsetAboveTheTileFillsTheCentre)
{
    TDXBitmapScene S(500, 500);
    S.Begin();
    S.Canvas.DrawShadow(nullptr, Shadow(TRectF{100, 100, 400, 300}, 0, 10, 0, 40, true));
    S.End();
    // The shadow spans 140 to 340 vertically, so this point is 100 px from both edges and must be
    // full black; a gap between the slices would show here.
    EXPECT_EQ(S.Pixel(250, 240), QColor(Qt::black));
}

TEST_F(DxShadows, AnotherHorizontalOffsetBuildsANewTile)
{
    TDXBitmapScene S(500, 400);
    S.Begin();
    S.Canvas.DrawShadow(nullptr, Shadow(TRectF{100, 100, 400, 300}, 8, 10, 5, 5, true));
    // Only the horizontal offset differs, 5 against 30, so it has to count when a kept tile is
    // matched.
    S.Canvas.DrawShadow(nullptr, Shadow(TRectF{100, 100, 400, 300}, 8, 10, 30, 5, true));
    EXPECT_EQ(S.Canvas.ShadowBuilds(), 2);
    S.End();
}

TEST_F(DxShadows, ShadowsOutsideTheViewMakeNoCache)
{
    TDXBitmapScene S(100, 100);
    S.Begin();
    // The box starts at 1000 on a surface of 100 px, so no part of it is visible and the cache
    // pointer stays null.
    S.Canvas.DrawShadow(nullptr, Shadow(TRectF{1000, 1000, 1300, 1200}, 8, 10, 5, 5, false));
    EXPECT_EQ(S.Canvas.BlurCache(), nullptr);
    S.End();
}

TEST_F(DxShadows, BlurRectBlursWindowScenesOnly)
{
    const auto Paint = [](THtCanvasDX& C) {
        C.Clear(0xFFFFFFFF);
        // The black part ends at x = 20. Column 21 stays white unless a blur carries black over
        // that edge, which makes it the probe below.
        C.FillRectangle(C.GetBrush(0xFF000000), 0, 0, 20, 40);
    };
    struct TCase
    {
        float Radius;
        bool Changes;
    };
    for (const TCase& C : {TCase{0, false}, TCase{4, true}}) {
        TDXWindowScene W(40, 40);
        W.Begin();
        Paint(W.Canvas);
        W.Canvas.BlurRect(TRectF{0, 0, 40, 40}, nullptr, C.Radius);
        W.End();
        EXPECT_EQ(W.Pixel(21, 20) != QColor(Qt::white), C.Changes) << C.Radius;
    }
    TDXBitmapScene S(40, 40);
    S.Begin();
    Paint(S.Canvas);
    S.Canvas.BlurRect(TRectF{0, 0, 40, 40}, nullptr, 4);
    S.End();
    EXPECT_EQ(S.Pixel(21, 20), QColor(Qt::white)) << "device-context scenes are left alone";
}

TEST_F(DxShadows, ClearRoundRectPixelsSparesTheCorners)
{
    QImage Image(20, 20, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::black);
    ClearRoundRectPixels(Image, QRect(0, 0, 20, 20), 8);
    EXPECT_EQ(Image.pixel(10, 10), 0u);
    // With radius 8 the straight part of the top edge runs from 8 to 12, so (10, 0) is cleared
    // while the corner pixels keep their black.
    EXPECT_EQ(Image.pixel(10, 0), 0u);
    EXPECT_NE(Image.pixel(0, 0), 0u);
    EXPECT_NE(Image.pixel(19, 19), 0u);
}

TEST_F(DxShadows, HostileValuesAreCappedBeforeSizingBitmaps)
{
    TDXBitmapScene S(200, 200);
    S.Begin();
    THtShadowProps P = Shadow(TRectF{20, 20, 180, 180}, 1e9f, 1e9f, 1e9f, -1e9f, false);
    S.Canvas.DrawShadow(nullptr, P);
    P = Shadow(TRectF{20, 20, 180, 180}, 4, 4, 0, 0, false);
    // Written into the finished props, so the NaN reaches DrawShadow without passing through
    // MakeShadowProps.
    P.R.Right = std::numeric_limits<float>::quiet_NaN();
    S.Canvas.DrawShadow(nullptr, P);
    S.End();
    const TDXBlurCache* Cache = S.Canvas.BlurCache();
    // Having no cache is a valid outcome too. If there is one, its area stays within 2^24 pixels,
    // for example 4096 x 4096; the product is taken in 64 bits so that a huge size cannot wrap
    // around and pass.
    if (Cache && Cache->BA) {
        EXPECT_LE(qint64(Cache->BA->Size().width()) * Cache->BA->Size().height(), qint64(1) << 24);
    }
}
