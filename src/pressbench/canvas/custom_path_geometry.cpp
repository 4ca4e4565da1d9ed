// Reading the recorded geometry: bounds, transforms, the rectangle test and
// the point test.

#include "pressbench/canvas/custom_path.h"

#include "pressbench/canvas/custom_path_records.h"
#include "pressbench/canvas/matrix.h"
#include "pressbench/css/measure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float BoundsStart = 2147483648.0f;
// As a float this rounds to the same value as BoundsStart, so a side counts as unset while it
// still holds its starting value or lies beyond it.
constexpr float BoundsUnset = 2147483646.0f;

struct TBoundsBuilder
{
    // The box starts inside out, so the first point replaces all four sides: adding (3, 4) gives
    // 3, 4, 3, 4.
    TRectF R{BoundsStart, BoundsStart, -BoundsStart, -BoundsStart};

    void Add(float X, float Y)
    {
        R.Left = std::min(R.Left, X);
        R.Top = std::min(R.Top, Y);
        R.Right = std::max(R.Right, X);
        R.Bottom = std::max(R.Bottom, Y);
    }
    void Add(const TPointF& P) { Add(P.X, P.Y); }

    // Sides that no point has moved become 0, so a path holding only start and close markers gives
    // an empty box at the origin.
    TRectF Result() const
    {
        TRectF Res = R;
        for (float* Side : {&Res.Left, &Res.Top})
            if (*Side >= BoundsUnset)
                *Side = 0;
        for (float* Side : {&Res.Right, &Res.Bottom})
            if (*Side <= -BoundsUnset)
                *Side = 0;
        return Res;
    }
};

double DegToRad(float Degrees)
{
    return double(Degrees) * std::numbers::pi / 180;
}

int Sign(float Value)
{
    return (Value > 0) - (Value < 0);
}

// Three points on one axis-parallel line where the run turns back.
bool Reverses(const TPointF& P0, const TPointF& P1, const TPointF& P2)
{
    // The product of the two steps is negative when the direction flips: heights 0, 5, 3 give 5 *
    // -2.
    if (SameFloat(P0.X, P1.X) && SameFloat(P1.X, P2.X) && (P1.Y - P0.Y) * (P2.Y - P1.Y) < 0)
        return true;
    return SameFloat(P0.Y, P1.Y) && SameFloat(P1.Y, P2.Y) && (P1.X - P0.X) * (P2.X - P1.X) < 0;
}

// Crossing counter of the point test: an edge counts when it crosses the
// horizontal ray from (x, y) to the left.
struct TCrossings
{
    float x;
    float y;
    TPointF Start;
    TPointF V;
    int Count = 0;

    void Edge(const TPointF& Q)
    {
        // Differing signs mean the two ends differ in height, so the division cannot be by zero;
        // the test must therefore stay before it. For the point (5, 5) in a square from (0, 0) to
        // (10, 10), the left edge counts and the right edge fails the first test, which leaves an
        // odd count.
        if ((x >= V.X || x >= Q.X) && Sign(y - Q.Y) != Sign(y - V.Y)
            && x >= V.X + (y - V.Y) * (Q.X - V.X) / (Q.Y - V.Y))
            ++Count;
        // V advances even when the edge does not count, since the next edge starts here.
        V = Q;
    }
    bool Odd() const { return Count % 2 != 0; }
};

}  // namespace

void THtCustomPath::GetBounds(TRectF& R, const THtMatrixData* M) const
{
    if (FRecs.empty()) {
        R = {};
        return;
    }
    TBoundsBuilder B;
    for (const THtPathRec& Rec : FRecs) {
        THtArcPayload A;
        switch (Rec.Kind) {
        case prMoveTo:
        case prLineTo: B.Add(Rec.Point); break;
        case prArc:
        case prEllipse:
            if (ReadArcPayload(Rec, A)) {
                // Both corners go through min and max, so a negative w or h still gives an ordered
                // box.
                B.Add(A.X, A.Y);
                B.Add(A.X + A.w, A.Y + A.h);
            }
            break;
        // Curves count with their control points, so the box can be larger than the curve. Markers
        // have no Points, which keeps the unused (0, 0) in their Point out of the box.
        default:
            for (const TPointF& P : Rec.Points)
                B.Add(P);
        }
    }
    R = B.Result();
    // M is applied to the finished box, not to the single points.
    if (M)
        R = M->TransformRect(R);
}

void THtCustomPath::Translate(float dx, float dy)
{
    for (THtPathRec& Rec : FRecs) {
        switch (Rec.Kind) {
        case prMoveTo:
        case prLineTo:
            Rec.Point.X += dx;
            Rec.Point.Y += dy;
            break;
        case prCurveTo:
        case prQCurveto:
        case prPolyline:
            for (TPointF& P : Rec.Points) {
                P.X += dx;
                P.Y += dy;
            }
            break;
        case prArc:
        case prEllipse:
            // Only the first entry is a position; the others hold the size and the angles, which a
            // shift must not touch.
            if (!Rec.Points.empty()) {
                Rec.Points[0].X += dx;
                Rec.Points[0].Y += dy;
            }
            break;
        default: break;
        }
    }
}

void THtCustomPath::Transform(const THtMatrixData& M)
{
    for (THtPathRec& Rec : FRecs) {
        THtArcPayload A;
        switch (Rec.Kind) {
        case prMoveTo:
        case prLineTo: Rec.Point = M.TransformPoint(Rec.Point); break;
        case prCurveTo:
        case prQCurveto:
        case prPolyline:
            for (TPointF& P : Rec.Points)
                P = M.TransformPoint(P);
            break;
        case prArc:
        case prEllipse:
            if (!ReadArcPayload(Rec, A))
                break;
            // Moving the corner alone leaves w and h exactly as recorded.
            if (Rec.Kind == prEllipse && (M.Flags == mfIdentity || M.Flags == mfTranslation)) {
                Rec.Points[0] = M.TransformPoint(Rec.Points[0]);
                break;
            }
            if (Rec.Kind == prEllipse && SameFloat(M.M12(), 0) && SameFloat(M.M21(), 0)) {
                // An axis-parallel scale keeps an ellipse an ellipse: map its box.
                const TRectF Box = M.TransformRect({A.X, A.Y, A.X + A.w, A.Y + A.h});
                Rec.Points = {{Box.Left, Box.Top}, {Box.Right - Box.Left, Box.Bottom - Box.Top}};
                break;
            }
            // Arcs, and ellipses under a rotation or shear, become Bezier
            // curves holding their start point first.
            Rec.Points.clear();
            // A already holds the old payload, so Points can be emptied and refilled with the
            // curve. The centre and half sizes describe the ellipse, and the angles are passed in
            // radians.
            ArctoBezier(A.Center().X, A.Center().Y, A.w / 2, A.h / 2, DegToRad(A.StartAngle),
                        Rec.Kind == prArc ? DegToRad(A.SweepAngle) : 2 * std::numbers::pi, Rec.Points);
            for (TPointF& P : Rec.Points)
                P = M.TransformPoint(P);
            // The kind changes only after the call above, which still reads it to choose the
            // sweep.
            Rec.Kind = prCurveTo;
            break;
        default: break;
        }
    }
}

bool THtCustomPath::HasCurves() const
{
    // Polylines count as straight. Transform may turn arcs and ellipses into curve records without
    // changing this answer.
    return std::any_of(FRecs.begin(), FRecs.end(), [](const THtPathRec& Rec) {
        return Rec.Kind == prCurveTo || Rec.Kind == prArc || Rec.Kind == prEllipse || Rec.Kind == prQCurveto;
    });
}

bool THtCustomPath::IsRect() const
{
    const int n = Count();
    if (n > 7)
        return false;
    int Lines = 0;
    for (int i = 1; i < n; ++i) {
        const THtPathRec& Rec = FRecs[std::size_t(i)];
        switch (Rec.Kind) {
        case prLineTo: {
            const TPointF& Prev = FRecs[std::size_t(i - 1)].Point;
            if (!SameFloat(Rec.Point.X, Prev.X) && !SameFloat(Rec.Point.Y, Prev.Y))
                return false;
            // Two lines in a row are checked together with the point before them: (0, 0), (10, 0),
            // (4, 0) is axis-parallel throughout but doubles back, so it is refused.
            if (i >= 2 && FRecs[std::size_t(i - 1)].Kind == prLineTo) {
                const THtPathRec& First = FRecs[std::size_t(i - 2)];
                if ((First.Kind == prMoveTo || First.Kind == prLineTo) && Reverses(First.Point, Prev, Rec.Point))
                    return false;
            }
            ++Lines;
            break;
        }
        case prStartFigure:
        case prCloseFigure:
        case prPolyline: break;
        default: return false;
        }
    }
    // AddRectangle records three lines and leaves the fourth edge to the close; a path that draws
    // that edge itself has four.
    return Lines == 3 || Lines == 4;
}

bool THtCustomPath::ContainsPoint(float x, float y) const
{
    if (Count() < 2)
        return false;
    TCrossings C{x, y, {}, {}};
    for (const THtPathRec& Rec : FRecs) {
        switch (Rec.Kind) {
        case prMoveTo:
            // A move ends the previous figure, so that figure is judged before the counter
            // restarts. Counts of different figures are never added up: a point inside two nested
            // squares is found in the first one judged instead of the two crossings cancelling
            // out.
            if (C.Odd())
                return true;
            C.Count = 0;
            C.Start = Rec.Point;
            C.V = Rec.Point;
            break;
        case prLineTo: C.Edge(Rec.Point); break;
        case prCurveTo:
            // The edges run through the control points, so a curve is judged by its control
            // polygon.
            for (const TPointF& P : Rec.Points)
                C.Edge(P);
            break;
        case prCloseFigure:
            // The close record has no point of its own; the closing edge leads back to the start
            // kept from the last move.
            C.Edge(C.Start);
            if (C.Odd())
                return true;
            break;
        default: break;
        }
    }
    return C.Odd();
}
