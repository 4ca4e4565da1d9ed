// The path class of the Direct2D canvas.

#include "dx_test_support.h"
#include "pressbench/canvas/direct2d/path_dx.h"
#include "pressbench/canvas/gdiplus/gp_convert.h"

#include <memory>

namespace {

using DxPath = TDXTest;

// Builds paths with the Direct2D path class and checks the QPainterPath that its geometry ends up
// holding. A path keeps two things: the geometry read here through elements, end points and
// bounds, and a recorded copy read through CustomPath and AsString. Several tests check where the
// two must agree, as after a transform, and where they may differ, as after a round rectangle. The
// helpers turn points into QPointF values, and only the clone test draws pixels.
QPointF ToQ(const TPointF& P)
{
    return QPointF(P.X, P.Y);
}

QPointF Element(const QPainterPath& P, int i)
{
    return QPointF(P.elementAt(i).x, P.elementAt(i).y);
}

// The tolerance is needed because arc points are computed in floating point and expected values
// such as 85.355 are written with three decimals.
void ExpectNear(const QPointF& A, const QPointF& B)
{
    EXPECT_NEAR(A.x(), B.x(), 1e-3);
    EXPECT_NEAR(A.y(), B.y(), 1e-3);
}

}  // namespace

TEST_F(DxPath, LineToOnANewPathStartsAFigure)
{
    THtPathDX Path;
    // The first LineTo has no current point to draw from, so it only sets the start of the figure.
    // Two calls therefore leave two elements, a move and a line, not three.
    Path.LineTo(10, 10);
    EXPECT_FALSE(Path.Empty());
    Path.LineTo(20, 10);
    const QPainterPath& P = Path.Geometry().Path();
    ASSERT_EQ(P.elementCount(), 2);
    EXPECT_TRUE(P.elementAt(0).isMoveTo());
    EXPECT_EQ(Element(P, 1), QPointF(20, 10));
}

TEST_F(DxPath, AddLineContinuesAnOpenFigure)
{
    THtPathDX Path;
    Path.MoveTo(0, 0);
    // With a figure open at (0, 0), the line's own start (50, 50) is not added; only its end (100,
    // 0) is.
    Path.AddLine(50, 50, 100, 0);
    const QPainterPath& P = Path.Geometry().Path();
    ASSERT_EQ(P.elementCount(), 2);
    EXPECT_EQ(Element(P, 1), QPointF(100, 0));
}

TEST_F(DxPath, ArcsStartAndEndOnTheEllipse)
{
    ExpectNear(QPointF(100, 25), ToQ(THtPathDX::EllipsePointAtAngle(TPointF{50, 25}, 50, 25, 0)));
    struct TCase
    {
        float Sweep;
        QPointF End, Middle;
    };
    // The box has its centre at (50, 25) and radii 50 and 25. A sweep of 90 ends at the bottom
    // point (50, 50), and 45 degrees lies at 50 + 50 * 0.7071 = 85.355 and 25 + 25 * 0.7071 =
    // 42.678.
    for (const TCase& C : {TCase{90, {50, 50}, {85.355f, 42.678f}}, TCase{180, {0, 25}, {50, 50}}}) {
        THtPathDX Path;
        Path.AddArc(0, 0, 100, 50, 0, C.Sweep, 1);
        const QPainterPath& P = Path.Geometry().Path();
        ExpectNear(Element(P, 0), QPointF(100, 25));
        ExpectNear(P.currentPosition(), C.End);
        // Clockwise on the y-down canvas: through the lower half.
        EXPECT_GT(P.pointAtPercent(0.5).y(), 25) << C.Sweep;
        // Half the length is the middle angle only for the symmetric half ellipse; a quarter of an
        // unequal ellipse is not symmetric.
        if (C.Sweep == 180)
            ExpectNear(P.pointAtPercent(0.5), C.Middle);
    }
}

TEST_F(DxPath, AZeroWidthArcIsALine)
{
    THtPathDX Path;
    Path.MoveTo(5, 5);
    // Without a width the path runs to the box corner (20, 30), not to y = 40, where the sweep
    // would have ended.
    Path.AddArc(20, 30, 0, 10, 0, 90, 1);
    ExpectNear(Path.Geometry().Path().currentPosition(), QPointF(20, 30));
}

TEST_F(DxPath, AnArcAfterCloseFigureStartsANewFigure)
{
    THtPathDX Path;
    Path.MoveTo(0, 0);
    Path.LineTo(10, 0);
    Path.CloseFigure();
    Path.AddArc(0, 0, 100, 50, 0, 90, 1);
    const QPainterPath& P = Path.Geometry().Path();
    int Moves = 0;
    // Each figure opens with a move element, so counting moves counts figures.
    for (int i = 0; i < P.elementCount(); ++i)
        Moves += P.elementAt(i).isMoveTo() ? 1 : 0;
    EXPECT_EQ(Moves, 2);
}

TEST_F(DxPath, RectanglesFillByWindingInOneGeometry)
{
    THtPathDX Path;
    Path.AddRectangle(0, 0, 10, 10);
    Path.AddRectangle(2, 2, 4, 4);
    EXPECT_FALSE(Path.GetFillModeWinding()) << "the recorded mode stays";
    EXPECT_TRUE(Path.Geometry().Winding());
    // The point lies in both rectangles, so an even-odd fill would leave a hole there.
    EXPECT_TRUE(Path.Geometry().FillContainsPoint(QPointF(3, 3), QTransform(), 0.25f));
}

TEST_F(DxPath, ARoundRectAfterLinesIsTheWholeGeometry)
{
    THtPathDX Path;
    Path.MoveTo(-100, -100);
    Path.LineTo(-50, -100);
    Path.AddRoundRect(10, 10, 40, 20, 5, 5);
    // Had the lines stayed in the geometry, its bounds would start at -100.
    EXPECT_EQ(Path.Geometry().Bounds(), QRectF(10, 10, 40, 20));
    EXPECT_GT(Path.CustomPath()->Count(), 2) << "the lines stay in the recorded copy";
}

TEST_F(DxPath, BoundsOfEmptyAndTransformedPaths)
{
    THtPathDX Empty;
    // Starting from non-zero values shows that an empty path writes zeros into the rectangle.
    TRectF R{1, 1, 1, 1};
    Empty.GetBounds(R, nullptr);
    EXPECT_EQ(ToQRectF(R), QRectF(0, 0, 0, 0));

    THtPathDX Box;
    Box.AddRectangle(0, 0, 10, 10);
    THtMatrixData Move;
    Move.Init(1, 0, 0, 1, 100, 0);
    Box.Transform(Move);
    Box.GetBounds(R, nullptr);
    EXPECT_EQ(ToQRectF(R), QRectF(100, 0, 10, 10));
    EXPECT_EQ(Box.Geometry().Bounds(), QRectF(100, 0, 10, 10)) << "the geometry follows";
}

TEST_F(DxPath, ACloneOutlivesItsSource)
{
    auto Source = std::make_unique<THtPathDX>();
    Source->AddRectangle(5, 5, 10, 10);
    std::unique_ptr<THtPath> Clone = Source->Clone();
    // The source dies before the drawing, so the clone must own all that FillPath needs.
    Source.reset();
    TDXBitmapScene S(20, 20);
    S.Begin();
    S.Canvas.FillPath(S.Canvas.GetBrush(0xFF0000FF), *Clone);
    S.End();
    EXPECT_EQ(S.Pixel(10, 10), QColor(Qt::blue));
    EXPECT_EQ(S.Pixel(2, 2), QColor(Qt::white));
}

TEST_F(DxPath, AddPathReplaysTheRecordedCopy)
{
    THtPathDX Source;
    Source.MoveTo(0, 0);
    Source.LineTo(10, 0);
    Source.AddArc(0, 0, 20, 20, 0, 90, 1);
    Source.CloseFigure();
    THtPathDX Copy;
    Copy.AddPath(Source);
    EXPECT_EQ(Copy.AsString(), Source.AsString());
    EXPECT_EQ(Copy.Geometry().Bounds(), Source.Geometry().Bounds());
}
