// The recorded path: merging rules, bounds, arcs as Beziers, flattening,
// the rectangle and point tests, and the base path's generic operations.

#include "pressbench/canvas/custom_path.h"

#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/matrix.h"
#include "test_canvas.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// Six significant digits hide float noise, so 0.1f prints as 0.1 and the expected strings can stay
// short.
QString Num(float Value)
{
    return QString::number(double(Value), 'g', 6);
}

QString Pt(const TPointF& P)
{
    return Num(P.X) + u',' + Num(P.Y);
}

// One token per record: "M1,2", "L3,4", "C" and the points, "A" and the six
// arc values, "E" and the four ellipse values, "S" and "Z".
std::string Dump(const THtCustomPath& Path)
{
    // Each record gives one token, and tokens are joined by a blank; an empty path gives an empty
    // string.
    QStringList Parts;
    for (int i = 0; i < Path.Count(); ++i) {
        const THtPathRec& Rec = Path.GetRec(i);
        // The record's kind is the index into this string, so the letters must stand in the order
        // of the kind values.
        static const char16_t Letters[] = u"MLCASZEQP";
        QString Token = QChar(Letters[Rec.Kind]);
        // Move and line records keep their coordinates in Point. The other kinds print from their
        // Points array, which is empty for a close or start marker, so those print the bare
        // letter.
        if (Rec.Kind == prMoveTo || Rec.Kind == prLineTo)
            Token += Pt(Rec.Point);
        QStringList Points;
        for (const TPointF& P : Rec.Points)
            Points << Pt(P);
        Token += Points.join(u' ');
        Parts << Token;
    }
    return Parts.join(u' ').toStdString();
}

// The tolerance is absolute, in path units, and applies to each coordinate on its own.
void ExpectNear(const TPointF& P, float X, float Y, float Tolerance = 1e-4f)
{
    EXPECT_NEAR(P.X, X, Tolerance);
    EXPECT_NEAR(P.Y, Y, Tolerance);
}

// Build records into a fresh path, and Expected is that path in the notation of Dump.
struct TRecordCase
{
    const char* Name;
    std::function<void(THtCustomPath&)> Build;
    const char* Expected;
};

// A line is merged into the one before only when it goes on in the same horizontal or vertical
// direction. Turning back from 5 to 2 must keep both lines, or the part from 2 to 5 would be lost.
// After a close, a line has no open figure to continue and is recorded as a move.
TEST(CanvasPath, MergingRules)
{
    // AddRectangle and AddEllipse bypass the merging: the rectangle of width 0 keeps its repeated
    // points 1,2 and 1,6. In the arc case the last argument, the width 1, does not show in the six
    // printed values.
    const TRecordCase Cases[] = {
        {"duplicate point", [](THtCustomPath& P) { P.MoveTo(0, 0), P.LineTo(5, 0), P.LineTo(5, 0); }, "M0,0 L5,0"},
        {"horizontal run extends", [](THtCustomPath& P) { P.MoveTo(0, 0), P.LineTo(5, 0), P.LineTo(9, 0); },
         "M0,0 L9,0"},
        {"vertical run extends", [](THtCustomPath& P) { P.MoveTo(0, 0), P.LineTo(0, 5), P.LineTo(0, 9); }, "M0,0 L0,9"},
        {"run turning back", [](THtCustomPath& P) { P.MoveTo(0, 0), P.LineTo(5, 0), P.LineTo(2, 0); },
         "M0,0 L5,0 L2,0"},
        {"three horizontal lines",
         [](THtCustomPath& P) { P.MoveTo(0, 0), P.LineTo(1, 0), P.LineTo(2, 0), P.LineTo(3, 0); }, "M0,0 L3,0"},
        {"corner", [](THtCustomPath& P) { P.MoveTo(0, 0), P.LineTo(5, 0), P.LineTo(5, 5); }, "M0,0 L5,0 L5,5"},
        {"line after close", [](THtCustomPath& P) { P.MoveTo(0, 0), P.LineTo(5, 5), P.CloseFigure(), P.LineTo(7, 7); },
         "M0,0 L5,5 Z M7,7"},
        {"move after move", [](THtCustomPath& P) { P.MoveTo(0, 0), P.MoveTo(3, 4); }, "M3,4"},
        {"move to current point", [](THtCustomPath& P) { P.MoveTo(0, 0), P.LineTo(5, 5), P.MoveTo(5, 5); },
         "M0,0 L5,5"},
        {"move to current point after close",
         [](THtCustomPath& P) { P.MoveTo(0, 0), P.LineTo(5, 5), P.CloseFigure(), P.MoveTo(5, 5); }, "M0,0 L5,5 Z M5,5"},
        {"keep move after merged move",
         [](THtCustomPath& P) { P.MoveTo(0, 0), P.LineTo(5, 5), P.MoveTo(5, 5), P.KeepMoveTo(5, 5); },
         "M0,0 L5,5 M5,5"},
        {"rectangle without merging", [](THtCustomPath& P) { P.AddRectangle(1, 2, 0, 4); }, "M1,2 L1,2 L1,6 L1,6 Z"},
        {"line", [](THtCustomPath& P) { P.AddLine(1, 2, 3, 4); }, "M1,2 L3,4"},
        {"arc", [](THtCustomPath& P) { P.AddArc(1, 2, 3, 4, 90, -45, 1); }, "A1,2 3,4 90,-45"},
        {"ellipse", [](THtCustomPath& P) { P.AddEllipse(1, 2, 3, 4); }, "E1,2 3,4"},
        {"figures", [](THtCustomPath& P) { P.StartFigure(), P.MoveTo(1, 1), P.CloseFigure(); }, "S M1,1 Z"},
    };
    for (const TRecordCase& C : Cases) {
        THtCustomPath Path;
        C.Build(Path);
        // The case name is printed on failure, as the loop would otherwise not tell which entry
        // differed.
        EXPECT_EQ(Dump(Path), C.Expected) << C.Name;
    }
}

TEST(CanvasPath, AddBeziers)
{
    THtCustomPath Path;
    Path.MoveTo(5, 5);
    Path.LineTo(5, 0);
    // All three points equal the current point 5,0, so the curve shrinks to a line of no length,
    // which the duplicate rule then drops.
    Path.AddBeziers(std::vector<TPointF>{{5, 0}, {5, 0}, {5, 0}});
    EXPECT_EQ(Dump(Path), "M5,5 L5,0");  // degenerate: a line to the same point
    // A cubic takes three points. Of these five, the first three make one curve and the two left
    // over are ignored.
    Path.AddBeziers(std::vector<TPointF>{{6, 0}, {7, 1}, {8, 2}, {9, 3}, {10, 4}});
    EXPECT_EQ(Dump(Path), "M5,5 L5,0 C6,0 7,1 8,2");
    // Two points do not fill a single cubic, so the path keeps its three records: move, line and
    // curve.
    Path.AddBeziers(std::vector<TPointF>{{1, 1}, {2, 2}});
    EXPECT_EQ(Path.Count(), 3);

    // With no current point the curve is recorded as given; no move is put in front of it.
    THtCustomPath Empty;
    Empty.AddBeziers(std::vector<TPointF>{{1, 0}, {2, 0}, {3, 0}});
    EXPECT_EQ(Dump(Empty), "C1,0 2,0 3,0");
    EXPECT_TRUE(Empty.HasCurves());
}

TEST(CanvasPath, AddQBeziersBuildsCubics)
{
    THtCustomPath Path;
    Path.MoveTo(0, 0);
    // Each control point of the cubic lies two thirds of the way from an end point to the
    // quadratic control point. From 0,0 with 3,3 and 6,0 this gives 2,2 and 4,2; the next pair
    // starts at 6,0 and gives 8,-2 and 10,-2. The fifth point has no partner and is dropped.
    Path.AddQBeziers(std::vector<TPointF>{{3, 3}, {6, 0}, {9, -3}, {12, 0}, {99, 99}});
    EXPECT_EQ(Dump(Path), "M0,0 C2,2 4,2 6,0 C8,-2 10,-2 12,0");
}

TEST(CanvasPath, AddRoundRect)
{
    THtCustomPath Path;
    // The radii 10 and 5 give corner boxes of 20 by 10, each placed inside its corner, such as
    // 80,0 at the top right. The corners follow from the top right round to the top left, each
    // sweeping 90 degrees, with a line leading to the next.
    Path.AddRoundRect(TRectF{0, 0, 100, 50}, 10, 5);
    EXPECT_EQ(Dump(Path), "M10,0 L90,0 A80,0 20,10 270,90 L100,45 A80,40 20,10 360,90 L10,50 A0,40 20,10 90,90 "
                          "L0,45 A0,0 20,10 180,90");
}

// A path class with only the mandatory operations: the base forms of the
// others reach them.
class TBarePath : public THtPath
{
public:
    // Clear empties the call log, the only state this class has.
    void Clear() override { Calls.clear(); }
    std::unique_ptr<THtPath> Clone() const override { return std::make_unique<TBarePath>(); }
    void AddArc(float X, float Y, float w, float h, float StartAngle, float SweepAngle, float Width) override
    {
        // All seven arguments are logged, the width included, so that values filled in by the base
        // class become visible.
        Calls << QStringLiteral("arc %1 %2 %3 %4 %5 %6 %7")
                     .arg(Num(X), Num(Y), Num(w), Num(h), Num(StartAngle), Num(SweepAngle), Num(Width));
    }
    void AddPath(const THtPath&) override {}
    void GetBounds(TRectF& R, const THtMatrixData*) const override { R = {}; }
    void Transform(const THtMatrixData&) override {}
    void MoveTo(float CX, float CY) override { Calls << QStringLiteral("move %1").arg(Pt({CX, CY})); }
    void LineTo(float X, float Y) override { Calls << QStringLiteral("line %1").arg(Pt({X, Y})); }
    void AddBeziers(std::span<const TPointF> Points) override
    {
        QStringList List;
        for (const TPointF& P : Points)
            List << Pt(P);
        // One call is one entry, however many points it carries.
        Calls << QStringLiteral("beziers ") + List.join(u' ');
    }

    // Calls in the order they arrived; the tests compare the whole list, so order counts as well
    // as content.
    QStringList Calls;
};

// The ellipse arrives as an arc of 359.9 degrees with width 1. The rectangle arrives as a move and
// four lines, the last of them returning to the start in place of a close.
TEST(CanvasPath, BasePathForms)
{
    TBarePath Path;
    Path.AddEllipse(1, 2, 3, 4);
    Path.AddRectangle(0, 0, 2, 1);
    Path.AddQBeziers(std::vector<TPointF>{{3, 3}, {6, 0}});  // no twin: starts at (0, 0)
    EXPECT_EQ(Path.Calls.join(u'|').toStdString(),
              "arc 1 2 3 4 0 359.9 1|move 0,0|line 2,0|line 2,1|line 0,1|line 0,0|beziers 2,2 4,2 6,0");
    // The base forms know nothing of the calls just logged: Empty answers false, AsString is empty
    // and there is no recorded path behind the object.
    EXPECT_FALSE(Path.Empty());
    EXPECT_TRUE(Path.AsString().isEmpty());
    EXPECT_EQ(Path.CustomPath(), nullptr);

    THtCustomPath Custom;
    // A recorded path can only append another recorded path, and TBarePath offers none, so the
    // call throws rather than adding nothing.
    EXPECT_THROW(Custom.AddPath(Path), EHtInvalidCast);
}

// Clone, Assign and AddPath must each copy the records with their point arrays. A shared array
// would show the later shift as C11,11 in the copies.
TEST(CanvasPath, CopiesAreIndependent)
{
    THtCustomPath Path;
    Path.MoveTo(0, 0);
    Path.AddBeziers(std::vector<TPointF>{{1, 1}, {2, 2}, {3, 0}});
    Path.LineTo(4, 0);
    std::unique_ptr<THtPath> Clone = Path.Clone();
    THtCustomPath Assigned;
    Assigned.Assign(Path);
    THtCustomPath Added;
    Added.AddPath(Path);
    // Changing the source both in place and by appending tests the coordinates and the length of
    // the copies.
    Path.Translate(10, 10);
    Path.LineTo(9, 0);
    for (const THtCustomPath* Copy : {Clone->CustomPath(), &Assigned, &Added})
        EXPECT_EQ(Dump(*Copy), "M0,0 C1,1 2,2 3,0 L4,0");
    // Here source and target are the same object, so the three records must be appended without
    // reading from storage that grows meanwhile: 3 becomes 6.
    Added.AddPath(Added);
    EXPECT_EQ(Added.Count(), 6);
    EXPECT_EQ(Path.CustomPath(), &Path);
}

TEST(CanvasPath, LastPoint)
{
    THtCustomPath Path;
    // An empty path answers 0,0 instead of failing.
    ExpectNear(Path.LastPoint(), 0, 0);
    Path.MoveTo(3, 4);
    Path.CloseFigure();
    Path.StartFigure();
    // Close and start markers carry no point, so the search goes back past both to the move.
    ExpectNear(Path.LastPoint(), 3, 4);
    // The box 0,0 20,10 has its centre at 10,5. A sweep from 0 to 90 degrees ends straight below
    // it, at 10,10, as Y grows downwards.
    Path.AddArc(0, 0, 20, 10, 0, 90, 1);
    ExpectNear(Path.LastPoint(), 10, 10);
    // A full ellipse starts and ends at the right end of its horizontal axis, here 20,5.
    Path.AddEllipse(0, 0, 20, 10);
    ExpectNear(Path.LastPoint(), 20, 5);
    // A move to the ellipse's end point adds nothing.
    Path.MoveTo(20, 5);
    EXPECT_EQ(Path.GetRec(Path.Count() - 1).Kind, prEllipse);
}

TEST(CanvasPath, Bounds)
{
    THtCustomPath Path;
    // R starts out non-zero to prove that GetBounds overwrites it. The matrix must not move the
    // result either: an empty path gives an empty rectangle at 0,0, not at 5,5.
    TRectF R{1, 1, 1, 1};
    THtMatrixData Shift;
    Shift.Translate(5, 5);
    Path.GetBounds(R, &Shift);
    EXPECT_EQ(R, (TRectF{}));

    Path.AddArc(10, 20, 30, 40, 0, 90, 1);  // a quarter: bounds of the whole ellipse
    Path.GetBounds(R, nullptr);
    EXPECT_EQ(R, (TRectF{10, 20, 40, 60}));
    Path.GetBounds(R, &Shift);
    EXPECT_EQ(R, (TRectF{15, 25, 45, 65}));

    // Markers alone make the path non-empty in records but give no extent, so the result is the
    // same as for no records.
    THtCustomPath Figures;
    Figures.StartFigure();
    Figures.CloseFigure();
    Figures.GetBounds(R, nullptr);
    EXPECT_EQ(R, (TRectF{}));
}

// The result holds the start point plus three points for each piece of at most 90 degrees. 91
// degrees needs two pieces, so 1 + 2 * 3 = 7, and 450 degrees needs five, so 16. The sign of the
// sweep does not change the count.
TEST(CanvasPath, ArctoBezierPointCounts)
{
    const struct
    {
        double Degrees;
        std::size_t Points;
    } Cases[] = {{90, 4}, {91, 7}, {-90, 4}, {360, 13}, {450, 16}, {720, 25}};
    for (const auto& C : Cases) {
        TPointFArray Pts;
        THtPath::ArctoBezier(0, 0, 10, 5, 0, C.Degrees * Pi / 180, Pts);
        EXPECT_EQ(Pts.size(), C.Points) << C.Degrees;
    }
    // A sweep of many turns keeps one turn and the remainder.
    TPointFArray Huge;
    // One turn alone is 13 points and a remainder of nearly a full turn brings it to 25, which
    // gives the two limits below.
    THtPath::ArctoBezier(0, 0, 10, 5, 0, 1e30, Huge);
    EXPECT_GE(Huge.size(), 13u);
    EXPECT_LE(Huge.size(), 25u);
    // A sweep of zero or NaN appends nothing and leaves the points already in the array untouched.
    TPointFArray Kept{{1, 2}};
    THtPath::ArctoBezier(0, 0, 10, 5, 0, 0, Kept);
    THtPath::ArctoBezier(0, 0, 10, 5, 0, std::nan(""), Kept);
    ASSERT_EQ(Kept.size(), 1u);
    ExpectNear(Kept[0], 1, 2);

    TPointFArray Quarter;
    // The first four arguments are the centre and the radii, unlike AddArc, which takes the corner
    // and the size of the box.
    THtPath::ArctoBezier(100, 50, 10, 5, 0, Pi / 2, Quarter);
    ExpectNear(Quarter.front(), 110, 50);
    ExpectNear(Quarter.back(), 100, 55);
    // The middle of a quarter circle's Bezier lies on the circle.
    TPointFArray Circle;
    THtPath::ArctoBezier(0, 0, 1, 1, 0, Pi / 2, Circle);
    // A cubic at parameter 1/2 weighs its four points 1, 3, 3 and 1, divided by 8.
    const float Mx = (Circle[0].X + 3 * Circle[1].X + 3 * Circle[2].X + Circle[3].X) / 8;
    const float My = (Circle[0].Y + 3 * Circle[1].Y + 3 * Circle[2].Y + Circle[3].Y) / 8;
    EXPECT_NEAR(std::hypot(Mx, My), 1, 1e-3);
}

TEST(CanvasPath, EllipseAnglesAreInverse)
{
    for (const auto& Radii : {std::pair<float, float>{3, 1}, {1, 4}, {2, 2}}) {
        for (int i = 0; i < 64; ++i) {
            // The angles stay below a full turn, so they can be compared directly, without
            // allowing for a difference of 2 * Pi.
            const auto a = float(i * 2 * Pi / 64);
            const float Back =
                THtPath::XEllipse(THtPath::XCircle(a, Radii.first, Radii.second), Radii.first, Radii.second);
            EXPECT_NEAR(Back, a, 1e-4) << i;
        }
    }
    // XEllipse turns the parameter angle into the angle seen from the centre. At Pi / 4 with radii
    // 1 and 2 the point is in the direction 1,2, hence atan2(2, 1). On the axes, as in the next
    // line, both angles agree.
    EXPECT_NEAR(THtPath::XEllipse(float(Pi / 4), 1, 2), std::atan2(2.0, 1.0), 1e-5);
    EXPECT_NEAR(THtPath::XEllipse(float(Pi / 2), 3, 1), Pi / 2, 1e-5);
}

// A move to the first point and lines through the others.
void AddPolyline(THtCustomPath& Path, std::initializer_list<TPointF> Points)
{
    // The list must hold at least one point, because the first is read without a check.
    Path.MoveTo(Points.begin()->X, Points.begin()->Y);
    for (auto P = Points.begin() + 1; P != Points.end(); ++P)
        Path.LineTo(P->X, P->Y);
}

TEST(CanvasPath, IsRect)
{
    THtCustomPath Rect;
    Rect.AddRectangle(0, 0, 10, 5);
    EXPECT_TRUE(Rect.IsRect());

    THtCustomPath Open;
    // Four corners are enough; neither a close nor a line back to the start is required.
    AddPolyline(Open, {{0, 0}, {10, 0}, {10, 5}, {0, 5}});
    EXPECT_TRUE(Open.IsRect());

    THtCustomPath Curve;
    Curve.AddRectangle(0, 0, 10, 5);
    // One curve rules the path out, even though the records before it form a rectangle.
    Curve.AddBeziers(std::vector<TPointF>{{1, 1}, {2, 2}, {3, 3}});
    EXPECT_FALSE(Curve.IsRect());

    THtCustomPath Diagonal;
    // The edge from 10,0 to 5,5 is neither horizontal nor vertical.
    AddPolyline(Diagonal, {{0, 0}, {10, 0}, {5, 5}, {0, 5}});
    EXPECT_FALSE(Diagonal.IsRect());

    THtCustomPath Many;
    Many.AddRectangle(0, 0, 10, 5);
    // The markers add no points, yet with them the path has eight records instead of five and is
    // no longer taken as a rectangle.
    for (int i = 0; i < 3; ++i)
        Many.StartFigure();
    EXPECT_FALSE(Many.IsRect());

    THtCustomPath Reversing;
    // Every edge is parallel to an axis, but the line back from 10 to 5 leaves a spur. The merging
    // rules keep it, which the count of 5 confirms, so the path must not pass for the rectangle
    // 0,0 5,5.
    AddPolyline(Reversing, {{0, 0}, {10, 0}, {5, 0}, {5, 5}, {0, 5}});
    EXPECT_EQ(Reversing.Count(), 5);
    EXPECT_FALSE(Reversing.IsRect());
}

TEST(CanvasPath, ContainsPoint)
{
    THtCustomPath Square;
    Square.AddRectangle(0, 0, 10, 10);
    EXPECT_TRUE(Square.ContainsPoint(5, 5));
    EXPECT_FALSE(Square.ContainsPoint(15, 5));
    EXPECT_FALSE(Square.ContainsPoint(5, -1));

    THtCustomPath One;
    // A single move makes no edge, so not even the point itself is inside.
    One.MoveTo(5, 5);
    EXPECT_FALSE(One.ContainsPoint(5, 5));

    // Without a close, the figure is judged without its closing edge.
    THtCustomPath Open;
    // The missing edge is the left side, from 0,10 to 0,0; with it, the point 5,5 would be inside
    // as in the square above.
    AddPolyline(Open, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_FALSE(Open.ContainsPoint(5, 5));

    THtCustomPath Two;
    Two.AddRectangle(0, 0, 10, 10);
    // The figures are tested with no edge between them, so the gap at X = 15 stays outside.
    Two.AddRectangle(20, 0, 10, 10);
    EXPECT_TRUE(Two.ContainsPoint(25, 5));
    EXPECT_FALSE(Two.ContainsPoint(15, 5));
}

TEST(CanvasPath, TransformTurnsArcsIntoCurves)
{
    THtCustomPath Path;
    Path.MoveTo(0, 0);
    Path.AddArc(0, 0, 20, 20, 0, 90, 1);
    Path.AddEllipse(0, 0, 4, 2);
    THtMatrixData M;
    // Scale by 2, then shift by 1. The arc starts at 20,10 and ends at 10,20, which map to 41,21
    // and 21,41.
    M.Init(2, 0, 0, 2, 1, 1);
    Path.Transform(M);
    const THtPathRec& Arc = Path.GetRec(1);
    ASSERT_EQ(Arc.Kind, prCurveTo);
    // The converted arc keeps its own start point, so it has four points where a curve from
    // AddBeziers has three.
    ASSERT_EQ(Arc.Points.size(), 4u);
    ExpectNear(Arc.Points.front(), 41, 21);
    ExpectNear(Arc.Points.back(), 21, 41);
    EXPECT_EQ(Dump(Path).substr(0, 5), "M1,1 ");
    // An axis-parallel scale maps the ellipse's box.
    EXPECT_EQ(Dump(Path).substr(Dump(Path).rfind('E')), "E1,1 8,4");

    // A turned ellipse no longer fits an axis-parallel box and becomes four cubics, 1 + 4 * 3
    // points. The turn maps x,y to -y,x, so the arc's ends 21,41 and 41,21 become -41,21 and
    // -21,41, which set the left and bottom limits below.
    THtMatrixData Rot;
    Rot.CreateRotation(90);
    Path.Transform(Rot);
    const THtPathRec& Ellipse = Path.GetRec(2);
    ASSERT_EQ(Ellipse.Kind, prCurveTo);
    EXPECT_EQ(Ellipse.Points.size(), 13u);
    TRectF R;
    Path.GetBounds(R, nullptr);
    EXPECT_NEAR(R.Left, -41, 1e-3);
    EXPECT_NEAR(R.Bottom, 41, 1e-3);

    THtMatrixData Shift;
    Shift.Translate(3, 0);
    THtCustomPath Kept;
    Kept.AddEllipse(0, 0, 4, 2);
    Kept.Transform(Shift);
    EXPECT_EQ(Dump(Kept), "E3,0 4,2");
}

TEST(CanvasPath, FlattenLinesAndCurves)
{
    THtCustomPath Path;
    Path.MoveTo(0, 0);
    Path.LineTo(10, 0);
    Path.LineTo(10, 0.01f);  // within the tolerance: moves the last point
    Path.AddBeziers(std::vector<TPointF>{{10, 10}, {20, 10}, {20, 0}});
    Path.CloseFigure();
    THtCustomPath Flat;
    // The target's earlier content must be gone afterwards, so it is given a point that would
    // show.
    Flat.MoveTo(99, 99);
    Path.Flatten(0.5f, Flat);
    ASSERT_GE(Flat.Count(), 4);
    EXPECT_EQ(Dump(Flat).substr(0, 15), "M0,0 L10,0.01 L");
    EXPECT_EQ(Flat.GetRec(Flat.Count() - 1).Kind, prCloseFigure);
    ExpectNear(Flat.GetRec(Flat.Count() - 2).Point, 20, 0);
    EXPECT_FALSE(Flat.HasCurves());
    // 6 to 12 segments per cubic.
    EXPECT_GE(Flat.Count(), 2 + 6 + 1);
    EXPECT_LE(Flat.Count(), 2 + 12 + 1);

    // Source and target are the same path, so the result must be complete before the old records
    // are replaced.
    Path.Flatten(0.5f, Path);
    EXPECT_EQ(Dump(Path), Dump(Flat));
}

TEST(CanvasPath, FlattenArcs)
{
    THtCustomPath Path;
    Path.AddArc(0, 0, 100, 100, 0, 90, 1);
    THtCustomPath Flat;
    // With no current point, flattening opens with a move to the arc's start rather than a line.
    Path.Flatten(0.25f, Flat);
    ASSERT_EQ(Flat.GetRec(0).Kind, prMoveTo);
    ExpectNear(Flat.GetRec(0).Point, 100, 50);
    ExpectNear(Flat.LastPoint(), 50, 100);
    for (int i = 0; i < Flat.Count(); ++i) {
        const TPointF P = Flat.GetRec(i).Point;
        // Each point must lie on the circle of radius 50 round 50,50, so only the chords between
        // the points depart from it.
        EXPECT_NEAR(std::hypot(P.X - 50, P.Y - 50), 50, 1e-3);
    }
    EXPECT_EQ(Flat.Count(), 1 + 9);  // steps of 10 degrees

    THtCustomPath Back;
    Back.MoveTo(0, 0);
    // The arc runs from 50,100 to 100,50. As a current point exists, a line from 0,0 joins it to
    // the arc.
    Back.AddArc(0, 0, 100, 100, 90, -90, 1);  // a negative sweep: one chord
    Back.Flatten(0.25f, Flat);
    EXPECT_EQ(Dump(Flat), "M0,0 L50,100 L100,50");

    // A curve made from an arc starts at the arc's own start point.
    THtMatrixData Identity;
    // Even the identity matrix turns the arc into a curve. Its first stored point must be reached
    // by a line, or the curve would wrongly begin at 0,0.
    Back.Transform(Identity);
    Back.Flatten(0.25f, Flat);
    EXPECT_EQ(Dump(Flat).substr(0, 14), "M0,0 L50,100 L");
    ExpectNear(Flat.LastPoint(), 100, 50);
}

TEST(CanvasPath, FlattenStaysBoundedOnHugeArcs)
{
    const struct
    {
        float Size;
        float Sweep;
        float Tolerance;
    } Cases[] = {{1e6f, 1e30f, 1e-6f}, {1e30f, 360, 1}, {-50, 360, 0.5f}, {0, 360, 0}, {10, NAN, 0.5f}};
    // Huge, negative, zero and NaN values must neither run on without end nor leave the target
    // empty.
    for (const auto& C : Cases) {
        THtCustomPath Path;
        Path.AddArc(0, 0, C.Size, C.Size, 0, C.Sweep, 1);
        THtCustomPath Flat;
        Path.Flatten(C.Tolerance, Flat);
        EXPECT_LE(Flat.Count(), 10001) << C.Size << ' ' << C.Sweep;
        EXPECT_GE(Flat.Count(), 1);
    }
}

TEST(CanvasPath, DrawPathOutlinesThroughTheCanvas)
{
    TTestCanvas Canvas;
    THtPen Pen;
    Pen.Create(0xFF000000, 1);
    THtCustomPath Path;
    Path.DrawPath(Canvas, Pen);
    // An empty path must not reach the canvas at all.
    EXPECT_TRUE(Canvas.Calls.empty());
    Path.MoveTo(0, 0);
    Path.LineTo(10, 0);
    Path.AddArc(0, 0, 20, 20, 0, 90, 1);
    Path.AddEllipse(0, 0, 4, 2);
    Path.AddBeziers(std::vector<TPointF>{{1, 1}, {2, 2}, {3, 0}});
    Path.DrawPath(Canvas, Pen);
    // The five records after the empty draw lead to three canvas calls, so records and calls do
    // not match one to one.
    EXPECT_EQ(Canvas.Calls.size(), 3u);
}

}  // namespace
