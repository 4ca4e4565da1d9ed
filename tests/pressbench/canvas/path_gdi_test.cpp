// The GDI path: its rectangle shortcuts, integer points and bounds, clip
// paths, clones and the open-path check.
#include "gdi_test_support.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_paths.h"
#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/gdi/path_gdi.h"

namespace {

// Drives the GDI path class through its own state and through real device contexts. A path that
// holds a single rectangle or round rectangle is kept as a shortcut, and any further figure turns
// it back into a general path that is replayed point by point. The tests read that state, the
// bounds and the replayed point count, and one fills a bitmap to show the effect in pixels.
// Construction already opens the path, so callers end it with EndPath and do not call BeginPath.
class GdiPath : public TGdiObjectsTest
{};

TRectF BoundsOf(const THtPathGDI& Path)
{
    TRectF R;
    Path.GetBounds(R, nullptr);
    return R;
}

// The points a path leaves in a DC's path when replayed.
int ReplayedPoints(const THtPathGDI& Path)
{
    const HDC DC = CreateCompatibleDC(HDC());
    Path.Replay(DC, true);
    // A zero size makes GetPath return the number of points without writing them.
    const int Count = GetPath(DC, nullptr, nullptr, 0);
    DeleteDC(DC);
    return Count;
}

}  // namespace

TEST_F(GdiPath, RectangleShortcutUntilAnotherFigure)
{
    THtPathGDI Rect;
    Rect.AddRectangle(10, 10, 20, 20);
    Rect.EndPath();
    EXPECT_TRUE(Rect.IsRectShortcut());
    EXPECT_FALSE(Rect.HasCurves());

    THtPathGDI Poly;
    Poly.AddRectangle(10, 10, 20, 20);
    // The replay now holds the rectangle's points and the line's, so its count must exceed that of
    // the rectangle alone.
    Poly.LineTo(40, 40);
    Poly.EndPath();
    EXPECT_FALSE(Poly.IsRectShortcut());
    EXPECT_GT(ReplayedPoints(Poly), ReplayedPoints(Rect));

    THtPathGDI Round;
    Round.AddRoundRect(0, 0, 20, 20, 4, 4);
    EXPECT_TRUE(Round.IsRoundRectShortcut());
    EXPECT_TRUE(Round.HasCurves());
}

TEST_F(GdiPath, TwoRectanglesFillBoth)
{
    TGdiBitmapScene S(60, 30);
    S.Begin();
    THtPathGDI Path;
    Path.AddRectangle(5, 5, 10, 10);
    Path.AddRectangle(30, 5, 10, 10);
    S.Canvas.FillPath(S.Canvas.GetBrush(0xFF000000), Path);
    S.End();
    EXPECT_FALSE(Path.IsRectShortcut());
    EXPECT_EQ(S.Pixel(10, 10), QColor(Qt::black));
    EXPECT_EQ(S.Pixel(35, 10), QColor(Qt::black));
    // Column 22 lies in the gap between the first rectangle, which ends at 15, and the second,
    // which starts at 30.
    EXPECT_EQ(S.Pixel(22, 10), QColor(Qt::white));
}

TEST_F(GdiPath, ClipPathRectangleIsOneUnitLarger)
{
    THtPathGDI Fill;
    Fill.AddRectangle(10, 10, 20, 20);
    // The flag makes this a clip path, whose right and bottom edges move out by one while left and
    // top stay.
    THtPathGDI Clip(true);
    Clip.AddRectangle(10, 10, 20, 20);
    const TRectF F = BoundsOf(Fill);
    const TRectF C = BoundsOf(Clip);
    EXPECT_EQ(C.Left, F.Left);
    EXPECT_EQ(C.Top, F.Top);
    EXPECT_EQ(C.Right, F.Right + 1);
    EXPECT_EQ(C.Bottom, F.Bottom + 1);
}

TEST_F(GdiPath, BoundsOfNegativeAndEmptyPaths)
{
    THtPathGDI Negative;
    // With all coordinates below zero, a maximum that started from 0 would give a right and bottom
    // of 0 instead of -10 and -5.
    Negative.MoveTo(-30, -20);
    Negative.LineTo(-10, -5);
    Negative.LineTo(-25, -8);
    const TRectF N = BoundsOf(Negative);
    EXPECT_EQ(N.Left, -30);
    EXPECT_EQ(N.Top, -20);
    EXPECT_EQ(N.Right, -10);
    EXPECT_EQ(N.Bottom, -5);

    THtPathGDI Empty;
    EXPECT_EQ(BoundsOf(Empty), TRectF());
    EXPECT_TRUE(Empty.Empty());
}

TEST_F(GdiPath, CloneLosesTheCurvesFlag)
{
    THtPathGDI Curved;
    Curved.AddArc(0, 0, 40, 40, 0, 180, 1);
    ASSERT_TRUE(Curved.HasCurves());
    const std::unique_ptr<THtPath> Copy = Curved.Clone();
    auto* Clone = dynamic_cast<THtPathGDI*>(Copy.get());
    ASSERT_NE(Clone, nullptr);
    // The points are equal but the flag is not carried over, so HasCurves on a clone does not tell
    // whether its source had curves.
    EXPECT_FALSE(Clone->HasCurves());
    EXPECT_TRUE(Clone->SealedClone());
    EXPECT_EQ(Clone->Points(), Curved.Points());
    EXPECT_EQ(Clone->AsString(), Curved.AsString());
}

TEST_F(GdiPath, SecondBeginPathRaises)
{
    THtPathGDI Path;
    try {
        // This is the first explicit call, yet it raises because the constructor has opened the
        // path. The failed call leaves the path usable, as EndPath and Clear show.
        Path.BeginPath();
        ADD_FAILURE() << "no exception";
    } catch (const EHtCanvasError& E) {
        EXPECT_STREQ(E.what(), "Duplicate call to BeginPath");
    }
    Path.EndPath();
    EXPECT_NO_THROW(Path.Clear());
}

TEST_F(GdiPath, PointInPathUsesTheRegion)
{
    THtPathGDI Path;
    Path.AddEllipse(0, 0, 40, 40);
    const THtCanvasClass C = THtCanvasGDI::StaticClass();
    EXPECT_TRUE(C->PointInPath(20, 20, Path));
    // The point (2, 2) is inside the bounding box, but about 25.5 from the centre (20, 20) and so
    // outside the radius of 20.
    EXPECT_FALSE(C->PointInPath(2, 2, Path));
}
