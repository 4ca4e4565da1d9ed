// Pens, brushes and shapes of the Direct2D canvas.

#include "dx_test_support.h"
#include "pressbench/canvas/direct2d/dx_brushes.h"
#include "pressbench/canvas/direct2d/path_dx.h"

#include <memory>

namespace {

using DxCanvasShapes = TDXTest;

// The concrete pen type comes from the canvas class object, so these tests get the pen that
// belongs to the Direct2D canvas. The factory's Create makes the object, the pen's own Create then
// sets colour and width, and the caller owns the result.
std::unique_ptr<THtPen> NewPen(quint32 Color, float Width)
{
    std::unique_ptr<THtPen> Pen = THtCanvasDX::StaticClass()->PenClass()->Create();
    Pen->Create(Color, Width);
    return Pen;
}

}  // namespace

TEST_F(DxCanvasShapes, TransparentSolidFillsAreSkipped)
{
    struct TCase
    {
        quint32 Color;
        bool Changes;
    };
    // The skip is decided at alpha 0 exactly: 0x00FF0000 must leave the pixel's alpha at 0
    // although its red is full, while 0x01FF0000, the lowest non-zero alpha, must still leave a
    // trace.
    for (const TCase& C : {TCase{0x00FF0000, false}, TCase{0x01FF0000, true}}) {
        TDXBitmapScene S(10, 10, 0);
        S.Begin();
        S.Canvas.FillRectangle(S.Canvas.GetBrush(C.Color), 0, 0, 10, 10);
        S.End();
        EXPECT_EQ(S.Pixel(5, 5).alpha() != 0, C.Changes) << std::hex << C.Color;
    }
}

TEST_F(DxCanvasShapes, StrokeStylesFollowThePen)
{
    THtCanvasDX Canvas;
    auto Plain = NewPen(0xFF000000, 1);
    const TD2DStrokeStyle Default = Canvas.StrokeStyleOfPen(*Plain);
    EXPECT_EQ(Default.MiterLimit, 4.0f);
    EXPECT_EQ(Default.DashStyle, TGfxDashStyle::Solid);

    auto Dashed = NewPen(0xFF000000, 3);
    Dashed->SetStyle(hpsDash);
    Dashed->SetLineCap(lcRound);
    // Dash offsets and lengths are given to Direct2D in units of the stroke width, so offset 6
    // with a pen 3 wide becomes 2.
    Dashed->SetDashOffset(6);
    const TD2DStrokeStyle D = Canvas.StrokeStyleOfPen(*Dashed);
    EXPECT_EQ(D.DashStyle, TGfxDashStyle::Dash);
    // The round cap set above does not survive the dashed style: all three caps come out square.
    EXPECT_EQ(D.StartCap, TGfxLineCap::Square);
    EXPECT_EQ(D.EndCap, TGfxLineCap::Square);
    EXPECT_EQ(D.DashCap, TGfxLineCap::Square);
    EXPECT_FLOAT_EQ(D.DashOffset, 2.0f);

    auto Pattern = NewPen(0xFF000000, 2);
    Pattern->SetLineCap(lcRound);
    // The lengths are divided by the pen width 2, so {4, 2} becomes {2, 1}. A custom pattern also
    // turns the round start cap into a flat one, unlike the built-in dash above.
    Pattern->SetDashes({4, 2});
    const TD2DStrokeStyle P = Canvas.StrokeStyleOfPen(*Pattern);
    EXPECT_EQ(P.DashStyle, TGfxDashStyle::Custom);
    EXPECT_EQ(P.StartCap, TGfxLineCap::Flat);
    EXPECT_EQ(P.Dashes, (std::vector<float>{2, 1}));
}

TEST_F(DxCanvasShapes, LinearGradientAnglesAndEndPoints)
{
    THtBrushDX Brush;
    Brush.Kind = hbGradient;
    Brush.GradientRect = TRectF{0, 0, 200, 100};
    Brush.Angle = -90;
    QPointF Start, End;
    // The brush is passed by reference and its angle is normalised in place: -90 becomes 270.
    LinearGradientPoints(Brush, Start, End);
    EXPECT_FLOAT_EQ(Brush.Angle, 270.0f);

    Brush.Angle = 45;
    LinearGradientPoints(Brush, Start, End);
    // With 45 degrees in a 200 x 100 rectangle the line starts at the bottom-left corner and ends
    // on the top edge at x = 100 * sin 45, about 70.7.
    EXPECT_EQ(Start, QPointF(0, 100));
    EXPECT_DOUBLE_EQ(End.y(), 0.0) << "tan 45 below the ratio 2: the end lies on the top edge";
    EXPECT_NEAR(End.x(), 100 * std::sin(45 * 3.14159265358979 / 180), 1e-3);
}

TEST_F(DxCanvasShapes, DrawRectangleLeavesSmoothingOn)
{
    TDXBitmapScene S(20, 20);
    S.Begin();
    // Smoothing is switched off first so that the checks below prove DrawRectangle itself turns it
    // on, both in the canvas and in the target.
    S.Canvas.SetSmoothingMode(false);
    auto Pen = NewPen(0xFF000000, 2);
    S.Canvas.DrawRectangle(*Pen, 2, 2, 16, 16);
    EXPECT_TRUE(S.Canvas.Smoothing());
    EXPECT_EQ(S.Canvas.Context()->AntialiasMode(), TD2DAntialias::PerPrimitive);
    S.End();
    // The outline spans x = 2 to 4 when the 2 wide pen is moved inwards by 1. Centred on the edge
    // at 2 it would span 1 to 3 and leave this pixel white.
    EXPECT_EQ(S.Pixel(3, 10), QColor(Qt::black)) << "inset by half the pen width";
    EXPECT_EQ(S.Pixel(10, 10), QColor(Qt::white));
}

TEST_F(DxCanvasShapes, ShapesReachThePixels)
{
    TDXBitmapScene S(200, 200);
    S.Begin();
    THtCanvasDX& C = S.Canvas;
    auto Pen = NewPen(0xFF0000FF, 4);
    C.DrawLine(*Pen, 10, 10, 90, 10);
    C.RoundRect(*Pen, TRectF{110, 10, 190, 60}, 10, 10);
    C.DrawEllipse(*Pen, 10, 110, 80, 40);
    // The box gives centre (150, 150) and radius 40, so angle 0 is the point (190, 150) and 180
    // would be (110, 150). Both are probed below.
    C.DrawArc(*Pen, 110, 110, 80, 80, 0, 90);
    C.FillRoundRect(C.GetBrush(0xFF00FF00), TRectF{20, 40, 80, 90}, 8, 8);
    THtBrushDX Gradient;
    Gradient.CreateGradient(TRectF{120, 70, 190, 100}, 0, 0, 90, TRectF{120, 70, 190, 100});
    Gradient.SetGradientColors({0, 1}, {0xFFFF0000, 0xFF0000FF});
    C.FillRectangle(Gradient, 120, 70, 70, 30);
    THtPathDX Triangle;
    Triangle.MoveTo(10, 190);
    Triangle.LineTo(50, 160);
    Triangle.LineTo(90, 190);
    Triangle.CloseFigure();
    C.FillPath(C.GetBrush(0xFFFF00FF), Triangle);
    S.End();
    struct TProbe
    {
        int X, Y;
        QRgb Color;
    };
    // The pixels are read after End, and each probe lies well inside a stroke, a fill or an
    // untouched area, so blended edges cannot disturb the exact comparison.
    const TProbe Probes[] = {
        {50, 10, 0xFF0000FF},    // line
        {150, 10, 0xFF0000FF},   // top of the rounded rectangle
        {10, 130, 0xFF0000FF},   // left of the ellipse
        {50, 130, 0xFFFFFFFF},   // inside the ellipse
        {190, 150, 0xFF0000FF},  // the arc starts at 0 degrees
        {110, 150, 0xFFFFFFFF},  // and does not reach 180
        {50, 65, 0xFF00FF00},    // rounded fill
        {50, 185, 0xFFFF00FF},   // path fill
    };
    for (const TProbe& P : Probes)
        EXPECT_EQ(S.Rgba(P.X, P.Y), P.Color) << P.X << ", " << P.Y;
    // The gradient runs from red on the left to blue on the right.
    EXPECT_GT(S.Pixel(122, 85).red(), 200);
    // The probes sit about 2 pixels inside the ends of the 70 pixel wide gradient, where the end
    // colour is slightly mixed. A threshold is used instead of an exact colour for that reason.
    EXPECT_GT(S.Pixel(188, 85).blue(), 200);
}

TEST_F(DxCanvasShapes, RadialGradientAndHitTests)
{
    TDXBitmapScene S(100, 100);
    S.Begin();
    THtBrushDX Radial;
    Radial.CreateRadialGradient(0, 0, 50, 50, 50, 50, 40, THtMatrixData());
    Radial.SetGradientColors({0, 1}, {0xFFFFFF00, 0xFF000080});
    S.Canvas.FillRectangle(Radial, 0, 0, 100, 100);
    S.End();
    EXPECT_GT(S.Pixel(50, 50).red(), 200) << "the first stop at the centre";
    // This pixel is about 38 of the 40 units from the centre, so red has nearly dropped to the 0
    // of the last stop.
    EXPECT_LT(S.Pixel(50, 88).red(), 60);

    THtPathDX Box;
    // The arguments are position and size, so the box spans 10 to 30. (10, 20) is on its left
    // edge, while (20, 20) is its centre, inside the path but 10 away from the outline.
    Box.AddRectangle(10, 10, 20, 20);
    EXPECT_TRUE(THtCanvasDX::StaticClass()->PointInPath(15, 15, Box));
    EXPECT_FALSE(THtCanvasDX::StaticClass()->PointInPath(35, 15, Box));
    EXPECT_TRUE(THtCanvasDX::StaticClass()->PointOnPath(10, 20, Box, 2));
    EXPECT_FALSE(THtCanvasDX::StaticClass()->PointOnPath(20, 20, Box, 2));
}
