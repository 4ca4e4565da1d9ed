/*
 * Records figures between BeginPath and EndPath, then reads the path back or turns it into a
 * region, a fill, a clip or a widened outline. The path is state of the DC: it must be ended
 * before use, a new BeginPath replaces it, and converting it to a region uses it up. Other tests
 * draw with styled pens directly and check which pen arguments are refused.
 */
#include "gdi_test_support.h"

#include "platform/gdi/gdi_paths.h"
#include "platform/gdi/gdi_shapes.h"

#include <vector>

using GdiPaths = TGdiTest;

namespace {

// The two arrays run in parallel: the type at an index says how the point at that index is
// reached.
struct TPathPoints
{
    std::vector<POINT> Points;
    std::vector<quint8> Types;
};

// Asks for the count first and then fetches into arrays of that size. No ended path (-1) and an
// empty path (0) both give empty arrays, so tests that must tell them apart call GetPath
// themselves.
TPathPoints ReadPath(HDC DC)
{
    const int N = GetPath(DC, nullptr, nullptr, 0);
    TPathPoints P;
    if (N <= 0)
        return P;
    P.Points.resize(size_t(N));
    P.Types.resize(size_t(N));
    EXPECT_EQ(GetPath(DC, P.Points.data(), P.Types.data(), N), N);
    return P;
}

}  // namespace

TEST_F(GdiPaths, FiguresAreRecordedWithPointTypes)
{
    TImageDC D(QSize(10, 10));
    BeginPath(D.DC);
    MoveToEx(D.DC, 1, 1, nullptr);
    LineTo(D.DC, 5, 1);
    const POINT Curve[] = {{6, 1}, {7, 2}, {7, 3}};
    // The curve starts at the current position (5, 1), so only its two control points and its end
    // point are added.
    PolyBezierTo(D.DC, Curve, 3);
    // Closing adds no point; it sets a flag on the last one, here the end of the curve.
    CloseFigure(D.DC);
    // The rectangle is a closed figure of its own with four points, which makes nine in all.
    Rectangle(D.DC, 2, 2, 4, 4);
    EndPath(D.DC);
    const TPathPoints P = ReadPath(D.DC);
    const std::vector<quint8> Types{PT_MOVETO,
                                    PT_LINETO,
                                    PT_BEZIERTO,
                                    PT_BEZIERTO,
                                    PT_BEZIERTO | PT_CLOSEFIGURE,
                                    PT_MOVETO,
                                    PT_LINETO,
                                    PT_LINETO,
                                    PT_LINETO | PT_CLOSEFIGURE};
    EXPECT_EQ(P.Types, Types);
    EXPECT_EQ(P.Points[0], (POINT{1, 1}));
    EXPECT_EQ(P.Points[4], (POINT{7, 3}));
    EXPECT_EQ(P.Points[5], (POINT{2, 2}));
}

TEST_F(GdiPaths, GetPathAnswersLogicalPointsAndNeedsAnEndedPath)
{
    TImageDC D(QSize(10, 10));
    EXPECT_EQ(GetPath(D.DC, nullptr, nullptr, 0), -1);
    // The device points are (2x + 10, 2y), so (3, 4) is drawn at (16, 8). GetPath must undo this
    // and answer (3, 4) again.
    SetWorldTransform(D.DC, XFORM{2, 0, 0, 2, 10, 0});
    BeginPath(D.DC);
    MoveToEx(D.DC, 3, 4, nullptr);
    LineTo(D.DC, 5, 4);
    EXPECT_EQ(GetPath(D.DC, nullptr, nullptr, 0), -1);  // still open
    EndPath(D.DC);
    POINT Small[1];
    quint8 SmallTypes[1];
    // One place is too few for two points. The call fails without using up the path, which is read
    // in full next.
    EXPECT_EQ(GetPath(D.DC, Small, SmallTypes, 1), -1);
    EXPECT_EQ(ReadPath(D.DC).Points, (std::vector<POINT>{{3, 4}, {5, 4}}));
}

TEST_F(GdiPaths, RegionOfAPathAnswersPointTests)
{
    TImageDC D(QSize(10, 10));
    BeginPath(D.DC);
    // The ellipse is larger than the 10 by 10 image; the region keeps its full size, because a
    // path is not cut to the surface.
    Ellipse(D.DC, 0, 0, 20, 20);
    EndPath(D.DC);
    const HRGN R = PathToRegion(D.DC);
    ASSERT_TRUE(R);
    EXPECT_TRUE(PtInRegion(R, 10, 10));
    EXPECT_FALSE(PtInRegion(R, 1, 1));
    EXPECT_FALSE(PtInRegion(R, 20, 10));
    RECT Box;
    GetRgnBox(R, Box);
    EXPECT_EQ(Box, (RECT{0, 0, 20, 20}));
    EXPECT_EQ(GetPath(D.DC, nullptr, nullptr, 0), -1);  // consumed
    DeleteObject(R);
}

TEST_F(GdiPaths, FillModeDecidesTheOverlapOfFigures)
{
    for (const int Mode : {ALTERNATE, WINDING}) {
        TImageDC D(QSize(20, 20));
        SetPolyFillMode(D.DC, Mode);
        SelectObject(D.DC, GetStockObject(BLACK_BRUSH));
        BeginPath(D.DC);
        Rectangle(D.DC, 0, 0, 20, 20);
        Rectangle(D.DC, 5, 5, 15, 15);
        EndPath(D.DC);
        EXPECT_TRUE(FillPath(D.DC));
        // Both rectangles run in the same direction, so the centre has a winding number of 2.
        // WINDING fills it as nonzero, while ALTERNATE leaves a hole because 2 is even.
        EXPECT_EQ(D.Painted(10, 10), Mode == WINDING);
        EXPECT_TRUE(D.Painted(2, 2));
    }
}

TEST_F(GdiPaths, ClipPathLimitsLaterDrawing)
{
    TImageDC D(QSize(20, 20));
    BeginPath(D.DC);
    Rectangle(D.DC, 0, 0, 10, 20);
    EndPath(D.DC);
    EXPECT_TRUE(SelectClipPath(D.DC, RGN_AND));
    const HBRUSH Black = HBRUSH::FromObject(GetStockObject(BLACK_BRUSH));
    FillRect(D.DC, RECT{0, 0, 20, 20}, Black);
    // The read covers columns 8 to 11, and the clip ends before column 10.
    EXPECT_EQ(D.Row(4, 8, 11), "##..");
    RECT Box;
    GetClipBox(D.DC, Box);
    EXPECT_EQ(Box, (RECT{0, 0, 10, 20}));
}

TEST_F(GdiPaths, WidenedGeometricPenScalesWithTheTransform)
{
    TImageDC D(QSize(60, 60));
    const LOGBRUSH Solid{BS_SOLID, 0, 0};
    TSelected Pen(D.DC, ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 4, Solid, 0, nullptr));
    SetWorldTransform(D.DC, XFORM{2, 0, 0, 2, 0, 0});
    BeginPath(D.DC);
    MoveToEx(D.DC, 5, 10, nullptr);
    LineTo(D.DC, 25, 10);
    EndPath(D.DC);
    // Widening replaces the line with the outline of its stroke. From here on the brush matters
    // and no longer the pen, so the black brush is selected before the fill.
    EXPECT_TRUE(WidenPath(D.DC));
    SelectObject(D.DC, GetStockObject(BLACK_BRUSH));
    FillPath(D.DC);
    // 4 units wide at scale 2 around y = 20: rows 16 to 23.
    EXPECT_EQ(D.Column(30, 14, 25), "..########..");
    EXPECT_EQ(D.Row(20, 8, 11), "..##");  // flat caps end at x = 10
}

TEST_F(GdiPaths, DashedUserStylePenDrawsDashesInWorldUnits)
{
    TImageDC D(QSize(80, 20));
    const LOGBRUSH Solid{BS_SOLID, 0, 0};
    const quint32 Style[] = {6, 4};
    TSelected Pen(D.DC, ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT | PS_JOIN_MITER, 3, Solid, 2, Style));
    MoveToEx(D.DC, 0, 10, nullptr);
    LineTo(D.DC, 40, 10);
    // Dashes of 6 and gaps of 4 paint columns 0 to 5, 10 to 15 and 20 onwards. The lengths are not
    // multiplied by the pen width of 3.
    EXPECT_EQ(D.Row(10, 0, 21), "######....######....##");
    // A width of 3 centred on row 10 covers rows 9 to 11.
    EXPECT_EQ(D.Column(2, 8, 12), ".###.");
    // A gap of 0 draws the line whole.
    const quint32 NoGap[] = {3, 0};
    TSelected Whole(D.DC, ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 1, Solid, 2, NoGap));
    MoveToEx(D.DC, 0, 2, nullptr);
    LineTo(D.DC, 20, 2);
    EXPECT_EQ(D.Row(2, 0, 21), "####################..");
}

TEST_F(GdiPaths, PenCreationChecksItsArguments)
{
    const LOGBRUSH Solid{BS_SOLID, 0, 0};
    const quint32 Zeros[] = {0, 0};
    // A style whose lengths are all 0 has no period, so a dash pattern could never advance along
    // the line.
    EXPECT_FALSE(ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 3, Solid, 2, Zeros));
    // Cosmetic pens are one pixel wide, so a width of 3 is refused.
    EXPECT_FALSE(ExtCreatePen(PS_COSMETIC | PS_SOLID, 3, Solid, 0, nullptr));
    // A style may have at most 16 entries. Zeros holds only two, so the count has to be refused
    // before the array is read.
    EXPECT_FALSE(ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 3, Solid, 17, Zeros));
    EXPECT_FALSE(CreateHatchBrush(9, 0));
}

TEST_F(GdiPaths, AbortedAndRestartedPathsKeepNothing)
{
    TImageDC D(QSize(10, 10));
    BeginPath(D.DC);
    Rectangle(D.DC, 0, 0, 5, 5);
    BeginPath(D.DC);
    EndPath(D.DC);
    // The second BeginPath discards the rectangle. The result is an ended path with no points, 0,
    // and not the -1 of a missing path.
    EXPECT_EQ(GetPath(D.DC, nullptr, nullptr, 0), 0);
    AbortPath(D.DC);
    EXPECT_FALSE(FillPath(D.DC));
    // After the abort there is neither an ended path to fill nor an open one to end.
    EXPECT_FALSE(EndPath(D.DC));
}
