// Polyline approximation of a recorded path.

#include "pressbench/canvas/custom_path.h"

#include "pressbench/canvas/custom_path_records.h"
#include "pressbench/css/measure.h"

#include <algorithm>
#include <cmath>

namespace {

// Hostile sizes, tolerances or sweeps must not produce unbounded output.
constexpr double MaxArcSteps = 10000;

// Appends the flattened records to Res. The First argument of its methods is true for record 0 of
// the source, which has no geometry before it to join.
struct TFlattener
{
    THtCustomPath& Res;
    float d2;  // squared distance below which a line only moves the last point
    float Density;

    // False after a close, so that a short line following it is added rather than moving a point
    // of the finished figure.
    bool ResEndsWithPoint() const
    {
        return !Res.Empty()
               && (Res.GetRec(Res.Count() - 1).Kind == prMoveTo || Res.GetRec(Res.Count() - 1).Kind == prLineTo);
    }

    // Goes through Add and so bypasses the merging rules of MoveTo and LineTo, which Arc does use.
    void Copy(THtPathRecKind Kind, const TPointF& P)
    {
        THtPathRec& Rec = Res.Add();
        Rec.Kind = Kind;
        Rec.Point = P;
    }

    void Line(bool First, const TPointF& P)
    {
        if (!First && ResEndsWithPoint()) {
            TPointF& Last = Res.GetRec(Res.Count() - 1).Point;
            const float dx = P.X - Last.X;
            const float dy = P.Y - Last.Y;
            // d2 is the square of a quarter of the tolerance: with a tolerance of 1, a line
            // shorter than 0.25 moves the last point instead of adding one.
            if (dx * dx + dy * dy < d2) {
                Last = P;
                return;
            }
        }
        Copy(prLineTo, P);
    }

    // A point of a curve is added only where it moves.
    void CurvePoint(const TPointF& P)
    {
        const TPointF Last = Res.LastPoint();
        if (!SameFloat(P.X, Last.X) || !SameFloat(P.Y, Last.Y))
            Copy(prLineTo, P);
    }

    void Cubic(const TPointF& P0, const TPointF& P1, const TPointF& P2, const TPointF& P3)
    {
        // The step count follows the chord, not the curve's length, and stays within 6 to 12. A
        // tolerance of 0.1 gives a Density of 2, so a chord of 4 takes 8 steps, one of 1 takes 6
        // and one of 50 takes 12. The negated comparison also catches NaN before the conversion to
        // int.
        double Steps = std::nearbyint(Density * std::hypot(double(P3.X) - P0.X, double(P3.Y) - P0.Y));
        if (!(Steps >= 6))
            Steps = 6;
        else if (Steps > 12)
            Steps = 12;
        const int n = int(Steps);
        // Polynomial coefficients of the cubic, evaluated below by Horner's scheme. At t = 1 they
        // add up with P0 to P3, so the last step reaches the end point up to rounding.
        const float cx = 3 * (P1.X - P0.X);
        const float cy = 3 * (P1.Y - P0.Y);
        const float bx = 3 * (P2.X - P1.X) - cx;
        const float by = 3 * (P2.Y - P1.Y) - cy;
        const float ax = P3.X - P0.X - cx - bx;
        const float ay = P3.Y - P0.Y - cy - by;
        for (int i = 1; i <= n; ++i) {
            const float t = float(i) / float(n);
            CurvePoint({((ax * t + bx) * t + cx) * t + P0.X, ((ay * t + by) * t + cy) * t + P0.Y});
        }
    }

    // Start is the end of the geometry before the record; a curve made from
    // an arc carries its own start point first.
    void Curve(bool First, TPointF Start, const TPointFArray& Points)
    {
        std::size_t i = 0;
        // The remainder tells the two layouts apart: 6 points are two triples, 7 are a start point
        // and two triples.
        if (Points.size() % 3 == 1) {
            Start = Points[0];
            if (First)
                Copy(prMoveTo, Start);
            else
                CurvePoint(Start);
            i = 1;
        }
        for (; i + 3 <= Points.size(); i += 3) {
            Cubic(Start, Points[i], Points[i + 1], Points[i + 2]);
            Start = Points[i + 2];
        }
    }

    void Arc(bool First, const THtArcPayload& A, float Tolerance)
    {
        double Step = std::min(360 / (double(std::max(std::fabs(A.w), std::fabs(A.h))) * Tolerance), 10.0);
        // A NaN, zero or negative step would make the count below meaningless, so it falls back to
        // 10 degrees.
        if (!(Step > 0))
            Step = 10;
        const double Sweep = A.SweepAngle;
        double Steps = Sweep > 0 ? std::ceil(Sweep / Step) : 1;
        // The step widens so that the capped count still covers the sweep: 360,000 degrees at 10
        // each would take 36,000 steps and become 10,000 steps of 36 degrees.
        if (Steps > MaxArcSteps) {
            Steps = MaxArcSteps;
            Step = Sweep / MaxArcSteps;
        }
        const TPointF P = A.PointAt(0);
        if (First)
            Res.MoveTo(P.X, P.Y);
        else
            Res.LineTo(P.X, P.Y);
        const int n = int(Steps);
        for (int i = 1; i <= n; ++i) {
            // The last step uses Sweep itself, so rounding in i * Step cannot miss the end of the
            // arc.
            const TPointF Q = A.PointAt(i == n ? Sweep : std::min(i * Step, Sweep));
            Res.LineTo(Q.X, Q.Y);
        }
    }
};

}  // namespace

void THtCustomPath::Flatten(float ATolerance, THtCustomPath& Res) const
{
    // Clearing Res would destroy the source when both are the same path, so the result is built
    // aside first.
    if (&Res == this) {
        THtCustomPath Temp;
        Flatten(ATolerance, Temp);
        Res.Assign(Temp);
        return;
    }
    Res.Clear();
    Res.FRecs.reserve(FRecs.size());
    // The lower limit of 0.001 keeps Density at 200 or less and avoids a division by zero.
    TFlattener F{Res, ATolerance * ATolerance / 16, 0.2f / std::max(ATolerance, 0.001f)};
    for (int i = 0; i < Count(); ++i) {
        const THtPathRec& Rec = FRecs[std::size_t(i)];
        THtArcPayload A;
        switch (Rec.Kind) {
        case prMoveTo:
        case prCloseFigure: F.Copy(Rec.Kind, Rec.Point); break;
        case prLineTo: F.Line(i == 0, Rec.Point); break;
        // The start comes from the source records, because Line may have shifted the last point in
        // Res.
        case prCurveTo: F.Curve(i == 0, EndPointBefore(i), Rec.Points); break;
        case prArc:
            if (ReadArcPayload(Rec, A))
                F.Arc(i == 0, A, ATolerance);
            break;
        default: break;
        }
    }
}
