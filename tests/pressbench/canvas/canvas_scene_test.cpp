// Scenes: update rectangles, scrolling and the visibility tests.

#include "test_canvas.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using CanvasContract = TTestCanvasTest;

namespace {
const TRect ViewPort{0, 0, 100, 80};

// Init sets ClipRect to the view port, which would hide any growth, so it is emptied first. The
// empty rectangle still counts as the point (0, 0): adding (10, 10, 20, 20) gives a ClipRect of
// (0, 0, 20, 20).
THtCanvasScene SceneWith(std::initializer_list<TRect> Updates)
{
    THtCanvasScene Scene;
    Scene.Init(ViewPort, nullptr);
    Scene.ClipRect = {};
    for (const TRect& R : Updates)
        Scene.AddUpdateRect(R);
    return Scene;
}
}  // namespace

TEST_F(CanvasContract, SceneInitSetsDefaults)
{
    THtCanvasScene Scene;
    // Scale and an update rectangle are set beforehand to show that Init clears what an earlier
    // use left behind.
    Scene.Scale = 3;
    Scene.UpdateRects.push_back({1, 1, 2, 2});
    // Any address will do, as only the stored pointer is compared.
    int Target = 0;
    Scene.Init({5, 6, 50, 60}, &Target);
    EXPECT_EQ(Scene.Canvas, &Target);
    EXPECT_EQ(Scene.ViewPort, (TRect{5, 6, 50, 60}));
    EXPECT_EQ(Scene.ClipRect, Scene.ViewPort);
    EXPECT_TRUE(Scene.UpdateRects.empty());
    EXPECT_EQ(Scene.Scale, 1.0f);
    EXPECT_EQ(Scene.Transform.Flags, mfIdentity);
    EXPECT_FALSE(Scene.EditorMode);
}

// Right and bottom edges are exclusive, so a rectangle starting at x = 100 lies outside a view
// port that ends there. One that partly overlaps is kept whole, and ClipRect grows with it to
// (130, 90), beyond the view port.
TEST_F(CanvasContract, AddUpdateRectFiltersAndGrowsClip)
{
    struct TCase
    {
        TRect R;
        bool Added;
    };
    const std::array<TCase, 6> Cases{{
        {{10, 10, 10, 20}, false},    // no width
        {{10, 20, 30, 20}, false},    // no height
        {{200, 10, 220, 20}, false},  // outside the view port
        {{100, 10, 120, 20}, false},  // only touches the view port
        {{12, 12, 18, 18}, false},    // inside the existing update rectangle
        {{90, 70, 130, 90}, true},    // kept as given, not clipped
    }};
    for (const TCase& Case : Cases) {
        THtCanvasScene Scene = SceneWith({{10, 10, 20, 20}});
        Scene.AddUpdateRect(Case.R);
        ASSERT_EQ(Scene.UpdateRects.size(), Case.Added ? 2u : 1u) << Case.R.Left << "," << Case.R.Top;
        if (Case.Added) {
            EXPECT_EQ(Scene.UpdateRects.back(), Case.R);
            EXPECT_EQ(Scene.ClipRect, (TRect{0, 0, 130, 90}));
        }
    }
}

// The four amounts apply to left, top, right and bottom in that order. In the second rectangle 95
// + 6 = 101 and 75 + 7 = 82 are cut to the view port's 100 and 80.
TEST_F(CanvasContract, ExpandUpdateRectsClampsToViewPort)
{
    THtCanvasScene Scene = SceneWith({{10, 10, 20, 20}, {90, 5, 95, 75}});
    Scene.ExpandUpdateRects(3, 4, 6, 7);
    EXPECT_EQ(Scene.UpdateRects[0], (TRect{7, 6, 26, 27}));
    EXPECT_EQ(Scene.UpdateRects[1], (TRect{87, 1, 100, 80}));
}

// A positive shift moves the destination pointer and a negative one the source, by 4 bytes a pixel
// or one stride a row: 5 pixels are 20 bytes, 3 rows of 400 are 1200. A negative stride swaps the
// roles for vertical shifts. The update rectangle is stretched in the direction of the scroll, and
// the uncovered strip is one pixel wider than the shift, so 5 gives 6.
TEST_F(CanvasContract, ScrollUpdateRectsMovePointersAndAddStrip)
{
    struct TCase
    {
        int dx, dy, Stride;
        long SrcMove, DestMove;
        TRect Expanded;  // of the update rectangle (40, 40, 50, 50)
        TRect Strip;
    };
    const std::array<TCase, 5> Cases{{
        {5, 0, 400, 0, 20, {40, 40, 55, 50}, {0, 0, 6, 80}},
        {-5, 0, 400, 20, 0, {35, 40, 50, 50}, {94, 0, 100, 80}},
        {0, 3, 400, 0, 1200, {40, 40, 50, 53}, {0, 0, 100, 4}},
        {0, -3, 400, 1200, 0, {40, 37, 50, 50}, {0, 76, 100, 80}},
        {0, 3, -400, 1200, 0, {40, 40, 50, 53}, {0, 0, 100, 4}},
    }};
    for (const TCase& Case : Cases) {
        THtCanvasScene Scene = SceneWith({{40, 40, 50, 50}});
        // Larger than the biggest move of 1200, so the moved pointers stay inside the buffer.
        std::vector<quint8> Buffer(1300);
        quint8* Src = Buffer.data();
        quint8* Dest = Buffer.data();
        // Only the pointer values are compared; nothing is dereferenced.
        const auto Start = reinterpret_cast<quintptr>(Buffer.data());
        Scene.AddScrollUpdateRects(Case.dx, Case.dy, 100, 80, Case.Stride, &Src, &Dest);
        EXPECT_EQ(long(reinterpret_cast<quintptr>(Src) - Start), Case.SrcMove) << Case.dx << "," << Case.dy;
        EXPECT_EQ(long(reinterpret_cast<quintptr>(Dest) - Start), Case.DestMove) << Case.dx << "," << Case.dy;
        ASSERT_EQ(Scene.UpdateRects.size(), 2u);
        EXPECT_EQ(Scene.UpdateRects[0], Case.Expanded);
        EXPECT_EQ(Scene.UpdateRects[1], Case.Strip);
    }
}

// Null pointers are allowed when just the rectangles are wanted. With no update rectangle to
// stretch, the strip of 4 + 2 = 6 is the only result.
TEST_F(CanvasContract, ScrollUpdateRectsWithoutPointers)
{
    THtCanvasScene Scene = SceneWith({});
    Scene.Scale = 1.5f;  // the strip widens by ceil(1.5) = 2
    Scene.AddScrollUpdateRects(4, 0, 100, 80, 400, nullptr, nullptr);
    ASSERT_EQ(Scene.UpdateRects.size(), 1u);
    EXPECT_EQ(Scene.UpdateRects[0], (TRect{0, 0, 6, 80}));
}

// A positive scroll extends the left or top edge and a negative one the right or bottom edge, cut
// to the view port: 60 - 10 = 50, but 5 - 10 becomes 0. Fractions are reduced to whole pixels
// first, 10.4 to 10 and 2.5 to 2.
TEST_F(CanvasContract, BeginSceneWidensUpdateRectsByScroll)
{
    struct TCase
    {
        float ScrollX, ScrollY;
        TRect First, Second;  // of (5, 10, 20, 30) and (60, 40, 98, 78)
    };
    const std::array<TCase, 4> Cases{{
        {10.4f, 0, {0, 10, 20, 30}, {50, 40, 98, 78}},
        {-3, 0, {5, 10, 23, 30}, {60, 40, 100, 78}},
        {0, 12, {5, 0, 20, 30}, {60, 28, 98, 78}},
        {0, -2.5f, {5, 10, 20, 32}, {60, 40, 98, 80}},
    }};
    for (const TCase& Case : Cases) {
        THtCanvasScene Scene = SceneWith({{5, 10, 20, 30}, {60, 40, 98, 78}});
        Scene.ScrollX = Case.ScrollX;
        Scene.ScrollY = Case.ScrollY;
        TTestCanvas Canvas;
        Canvas.BeginScene(Scene);
        EXPECT_EQ(Canvas.Scene.UpdateRects[0], Case.First) << Case.ScrollX << "," << Case.ScrollY;
        EXPECT_EQ(Canvas.Scene.UpdateRects[1], Case.Second) << Case.ScrollX << "," << Case.ScrollY;
        EXPECT_EQ(Scene.UpdateRects[0], (TRect{5, 10, 20, 30}));  // copied, not shared
    }
}

TEST_F(CanvasContract, BeginSceneResetsStateAndBuildsRootMatrix)
{
    TTestCanvas Canvas;
    // A saved state and a moved matrix are left open on purpose; BeginScene has to discard both.
    Canvas.SaveState();
    Canvas.TranslateTransform(7, 7);
    THtCanvasScene Scene;
    Scene.Init({10, 20, 110, 120}, nullptr);
    Scene.OffsetX = 5;
    Scene.OffsetY = -4;
    Scene.Scale = 2;
    Canvas.BeginScene(Scene);
    EXPECT_EQ(Canvas.StateDepth(), 0);
    EXPECT_EQ(Canvas.CurrentMatrix()->Flags, mfIdentity);
    EXPECT_EQ(Canvas.ReverseMatrix().Flags, mfIdentity);
    EXPECT_EQ(Canvas.InitialMatrix.Flags, mfIdentity);
    // The view port's position, the offset and the scale go into the root matrix alone, while the
    // current matrix starts as the identity, so drawing code works in document coordinates.
    const THtMatrixData& Root = Canvas.RootMatrix;
    EXPECT_FLOAT_EQ(Root.M11(), 2);
    EXPECT_FLOAT_EQ(Root.M22(), 2);
    EXPECT_FLOAT_EQ(Root.Dx(), 30);  // (10 + 5) * 2
    EXPECT_FLOAT_EQ(Root.Dy(), 32);  // (20 - 4) * 2
    EXPECT_EQ(Canvas.ScaleFactor(), 2.0f);

    Scene.Scale = 1.00001f;  // counts as 1: no scale
    Canvas.BeginScene(Scene);
    EXPECT_EQ(Canvas.RootMatrix.Flags, mfTranslation);
}

TEST_F(CanvasContract, RectInViewTests)
{
    TTestCanvas Canvas;
    // The scene is a temporary, which is fine because BeginScene copies it.
    Canvas.BeginScene(SceneWith({{10, 10, 20, 20}}));  // ClipRect (0, 0, 20, 20)
    struct TCase
    {
        TRectF R;
        bool InView;
    };
    const std::array<TCase, 4> Cases{{
        {{15, 15, 30, 30}, true},
        {{20, 10, 30, 20}, false},  // touches only
        {{0, 0, 10.6f, 10.6f}, true},
        {{50, 50, 60, 60}, false},
    }};
    for (const TCase& Case : Cases) {
        EXPECT_EQ(Canvas.CanvasRectInView(Case.R), Case.InView) << Case.R.Left;
        EXPECT_EQ(Canvas.CanvasRectInView(RectFToRect(Case.R)), Case.InView) << Case.R.Left;
    }

    // A document rectangle is tested where the current matrix puts it.
    Canvas.TranslateTransform(40, 40);
    // Moved by 40, this becomes (15, 15, 18, 18), inside the update rectangle, while the next one
    // moves to (55, 55, 70, 70) and is out.
    EXPECT_TRUE(Canvas.DocumentRectInView({-25, -25, -22, -22}));
    EXPECT_FALSE(Canvas.DocumentRectInView({15, 15, 30, 30}));
    // Measured against the view port, not the update rectangles: (-5, -5, 5, 5) overlaps the view
    // port's corner but misses the update rectangle, and (110, 90) lies beyond 100 x 80.
    EXPECT_TRUE(Canvas.DocumentRectInViewPort({-45, -45, -35, -35}));
    EXPECT_FALSE(Canvas.DocumentRectInViewPort({70, 50, 80, 60}));
}
