/*
 * Draws lines, figures, arcs and curves through a DC onto small white images and checks the pixels
 * they leave. A test builds a TImageDC, sets the pen, brush or transform, calls the drawing
 * function and reads the image back as strings of '#' and '.' or as single pixels. The expected
 * strings fix the edge rules to the pixel, so a change in rounding or antialiasing shows up here.
 */
#include "gdi_test_support.h"

#include "platform/gdi/gdi_paths.h"
#include "platform/gdi/gdi_shapes.h"

using GdiShapes = TGdiTest;

TEST_F(GdiShapes, LineToLeavesOutItsLastPixel)
{
    TImageDC D(QSize(30, 30));
    MoveToEx(D.DC, 10, 10, nullptr);
    EXPECT_TRUE(LineTo(D.DC, 21, 10));
    // The string starts at x = 9, so its 11 marks are x = 10 to 20 and the end point x = 21 stays
    // white.
    EXPECT_EQ(D.Row(10, 9, 22), ".###########..");
    MoveToEx(D.DC, 5, 12, nullptr);
    LineTo(D.DC, 5, 20);
    EXPECT_EQ(D.Column(5, 11, 21), ".########..");
    POINT P;
    GetCurrentPositionEx(D.DC, P);
    // The position moves to the end point although that pixel is unpainted; a following LineTo
    // starts there and paints it.
    EXPECT_EQ(P, (POINT{5, 20}));
}

TEST_F(GdiShapes, FiguresLeaveOutTheirRightAndBottomEdge)
{
    struct TCase
    {
        const char* Name;
        std::function<bool(HDC)> Draw;
        std::string Row5, Column5;
    };
    const TCase Cases[] = {
        {"rectangle", [](HDC DC) { return Rectangle(DC, 2, 2, 9, 9); }, "..#######..", "..#######.."},
        {"ellipse", [](HDC DC) { return Ellipse(DC, 2, 2, 9, 9); }, "..#######..", "..#######.."},
        {"round rect", [](HDC DC) { return RoundRect(DC, 2, 2, 9, 9, 2, 2); }, "..#######..", "..#######.."},
    };
    for (const TCase& C : Cases) {
        TImageDC D(QSize(12, 12));
        // Without an outline the brush alone makes the 7 marks from 2 to 8; the edge at 9 is left
        // out.
        SelectObject(D.DC, GetStockObject(NULL_PEN));
        SelectObject(D.DC, GetStockObject(BLACK_BRUSH));
        EXPECT_TRUE(C.Draw(D.DC)) << C.Name;
        EXPECT_EQ(D.Row(5, 0, 10), C.Row5) << C.Name;
        EXPECT_EQ(D.Column(5, 0, 10), C.Column5) << C.Name;
    }
}

TEST_F(GdiShapes, OutlinedRectangleKeepsItsSizeAndFillsInside)
{
    TImageDC D(QSize(12, 12));
    // Declared after D, so it is destroyed first and can restore the old brush while the DC still
    // exists.
    TSelected Brush(D.DC, CreateSolidBrush(RGB(0, 0, 255)));
    Rectangle(D.DC, 2, 2, 9, 9);
    EXPECT_EQ(D.Row(5, 0, 10), "..#######..");
    EXPECT_EQ(D.At(2, 5), QColor(Qt::black));
    EXPECT_EQ(D.At(8, 5), QColor(Qt::black));
    EXPECT_EQ(D.At(5, 5), QColor(0, 0, 255));
}

TEST_F(GdiShapes, WideGeometricPenFollowsTheTransform)
{
    TImageDC D(QSize(40, 40));
    TSelected Pen(D.DC, CreatePen(PS_SOLID, 4, RGB(255, 0, 0)));
    SetWorldTransform(D.DC, XFORM{2, 0, 0, 2, 0, 0});
    MoveToEx(D.DC, 2, 10, nullptr);
    LineTo(D.DC, 15, 10);
    // 4 units at scale 2 are 8 device pixels around y = 20.5.
    EXPECT_EQ(D.Column(15, 14, 27), "..########....");
}

TEST_F(GdiShapes, ArcsRunInTheArcDirection)
{
    TImageDC D(QSize(40, 40));
    // From the rightmost to the topmost point: counter-clockwise a quarter,
    // clockwise three quarters.
    Arc(D.DC, 0, 0, 31, 31, 40, 15, 15, 0);
    // These pixels lie at 45 degrees in the top right quarter, which the counter-clockwise arc
    // covers; those near (4, 26) lie opposite, on the clockwise arc.
    EXPECT_TRUE(D.Painted(26, 4) || D.Painted(25, 4));
    EXPECT_FALSE(D.Painted(4, 26) || D.Painted(5, 25));
    D.Image.fill(Qt::white);
    SetArcDirection(D.DC, AD_CLOCKWISE);
    Arc(D.DC, 0, 0, 31, 31, 40, 15, 15, 0);
    EXPECT_FALSE(D.Painted(26, 4) || D.Painted(25, 4));
    EXPECT_TRUE(D.Painted(4, 26) || D.Painted(5, 25) || D.Painted(4, 25));
}

TEST_F(GdiShapes, AngleArcMovesTheCurrentPositionToItsEnd)
{
    TImageDC D(QSize(40, 40));
    MoveToEx(D.DC, 30, 20, nullptr);
    EXPECT_TRUE(AngleArc(D.DC, 20, 20, 10, 0, 90));
    POINT P;
    GetCurrentPositionEx(D.DC, P);
    // Angles run counter-clockwise from the x axis while y grows downwards, so 90 degrees from
    // (30, 20) ends at the top, (20, 10).
    EXPECT_EQ(P, (POINT{20, 10}));
    EXPECT_TRUE(D.Painted(27, 12) || D.Painted(27, 13) || D.Painted(28, 13));
    EXPECT_FALSE(D.Painted(12, 27));
}

TEST_F(GdiShapes, PolyDrawTakesTypesAndRejectsBrokenBeziers)
{
    TImageDC D(QSize(30, 30));
    const POINT Points[] = {{2, 2}, {20, 2}, {20, 20}, {2, 20}};
    const quint8 Types[] = {PT_MOVETO, PT_LINETO, PT_LINETO, PT_LINETO | PT_CLOSEFIGURE};
    EXPECT_TRUE(PolyDraw(D.DC, Points, Types, 4));
    EXPECT_TRUE(D.Painted(2, 10));  // the closing edge
    // A bezier takes three points in a row, and here a line follows after two.
    const quint8 Broken[] = {PT_MOVETO, PT_BEZIERTO, PT_BEZIERTO, PT_LINETO};
    EXPECT_FALSE(PolyDraw(D.DC, Points, Broken, 4));
    const quint8 Unknown[] = {PT_MOVETO, 0x10, PT_LINETO, PT_LINETO};
    EXPECT_FALSE(PolyDraw(D.DC, Points, Unknown, 4));
}

TEST_F(GdiShapes, DegenerateInputDrawsNothing)
{
    TImageDC D(QSize(10, 10));
    const POINT One[] = {{1, 1}};
    EXPECT_FALSE(Polyline(D.DC, One, 1));
    EXPECT_FALSE(Polygon(D.DC, nullptr, 3));
    EXPECT_FALSE(PolyBezier(D.DC, One, 1));
    SelectObject(D.DC, GetStockObject(NULL_PEN));
    // An empty box is no error: the call succeeds and paints nothing.
    EXPECT_TRUE(Rectangle(D.DC, 5, 5, 5, 9));
    EXPECT_TRUE(Ellipse(D.DC, 3, 3, 3, 3));
    for (int Y = 0; Y < 10; ++Y)
        EXPECT_EQ(D.Row(Y, 0, 9), "..........");
}

TEST_F(GdiShapes, PatternAndHatchBrushesStayOnTheDevicePixels)
{
    TImageDC D(QSize(16, 16));
    TSelected Hatch(D.DC, CreateHatchBrush(HS_HORIZONTAL, RGB(0, 0, 0)));
    SelectObject(D.DC, GetStockObject(NULL_PEN));
    SetWorldTransform(D.DC, XFORM{3, 0, 0, 3, 0, 0});
    Rectangle(D.DC, 0, 0, 5, 5);
    // One line in every 8 rows whatever the scale.
    int Lines = 0;
    for (int Y = 0; Y < 15; ++Y)
        Lines += D.Painted(7, Y) ? 1 : 0;
    EXPECT_EQ(Lines, 2);
}
