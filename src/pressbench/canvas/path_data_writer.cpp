// The path-data writer: a recorded path back into SVG path data, through the
// markup writer's number format and implicit command letters.

#include "pressbench/canvas/custom_path.h"
#include "pressbench/canvas/custom_path_records.h"
#include "pressbench/canvas/svg_writer.h"
#include "pressbench/css/measure.h"

#include <cmath>
#include <optional>

namespace {

constexpr double DegToRad = M_PI / 180;
constexpr int CurveDecimals = 3;

bool SamePoint(const TPointF& A, const TPointF& B)
{
    return SameFloat(A.X, B.X) && SameFloat(A.Y, B.Y);
}

// Whether the previous record lets a line or curve be written relative to
// its end point.
bool EndsAtPoint(THtPathRecKind Kind)
{
    return Kind == prMoveTo || Kind == prLineTo || Kind == prCurveTo;
}

// A curve record without points falls back to its Point.
TPointF EndOf(const THtPathRec& Rec)
{
    if (Rec.Kind == prCurveTo)
        return Rec.Points.empty() ? Rec.Point : Rec.Points.back();
    return Rec.Point;
}

// Goes through the records once, in order. FLast tells an arc whether it must first move or draw a
// line to its start, while FStart and FLineOnly decide whether a final line may become a close.
class TPathDataWriter
{
public:
    explicit TPathDataWriter(const THtCustomPath& APath) : FPath(APath) {}
    QString Run();

private:
    void Line(int Index, const THtPathRec& Rec);
    void Curve(int Index, const THtPathRec& Rec);
    void Arc(const THtPathRec& Rec);
    void Polyline(const THtPathRec& Rec);
    void QCurve(const THtPathRec& Rec);
    // Tracks whether the figure so far lies on one straight line.
    void TrackLineOnly(const THtPathRec& Rec);
    const THtPathRec* Previous(int Index) const { return Index > 0 ? &FPath.GetRec(Index - 1) : nullptr; }
    void Coordinate(float Value, char16_t After) { FOut.Add(double(Value), CurveDecimals, false).AddChar(After); }

    const THtCustomPath& FPath;
    THtSVGWriter FOut{4096};
    TPointF FStart;                     // of the current figure
    bool FLineOnly = false;             // every line so far on one line through the start
    std::optional<TPointF> FDirection;  // the first point after the start that differs from it
    std::optional<TPointF> FLast;       // last written point; none at a figure's beginning
};

QString TPathDataWriter::Run()
{
    for (int i = 0; i < FPath.Count(); ++i) {
        const THtPathRec& Rec = FPath.GetRec(i);
        // Must run before the record is written, since Line reads a FLineOnly that already covers
        // its own end point.
        TrackLineOnly(Rec);
        switch (Rec.Kind) {
        case prMoveTo:
            FOut.Move(Rec.Point.X, Rec.Point.Y);
            FLast = Rec.Point;
            break;
        case prLineTo: Line(i, Rec); break;
        case prCurveTo: Curve(i, Rec); break;
        case prArc: Arc(Rec); break;
        case prCloseFigure:
            FOut.Z();
            // With no last point, a following arc opens with its own move.
            FLast.reset();
            break;
        case prStartFigure: FLast.reset(); break;
        case prQCurveto: QCurve(Rec); break;
        case prPolyline: Polyline(Rec); break;
        case prEllipse:  // path data cannot carry it
            break;
        }
    }
    return FOut.AsString();
}

void TPathDataWriter::TrackLineOnly(const THtPathRec& Rec)
{
    switch (Rec.Kind) {
    case prMoveTo:
        FStart = Rec.Point;
        FLineOnly = true;
        FDirection.reset();
        break;
    case prLineTo:
        if (!FLineOnly)
            break;
        // FDirection receives the offset from the start to the first differing point; lines of
        // zero length are passed over.
        if (!FDirection) {
            if (!SamePoint(Rec.Point, FStart))
                FDirection = TPointF{Rec.Point.X - FStart.X, Rec.Point.Y - FStart.Y};
        } else {
            const double ax = FDirection->X;
            const double ay = FDirection->Y;
            const double bx = double(Rec.Point.X) - FStart.X;
            const double by = double(Rec.Point.Y) - FStart.Y;
            // The cross product is zero for parallel offsets, and the tolerance grows with their
            // lengths. With direction (10, 0), the offset (20, 0.0001) gives 0.001 against about
            // 0.002 and still counts as straight; (5, 5) gives 50 against 0.001 and does not.
            FLineOnly = std::fabs(ax * by - ay * bx)
                        <= 1e-5 * (std::fabs(ax) + std::fabs(ay)) * (std::fabs(bx) + std::fabs(by));
        }
        break;
    case prStartFigure:
    case prCloseFigure: break;
    // Any curve, arc or polyline rules out a straight figure until the next move.
    default: FLineOnly = false; break;
    }
}

void TPathDataWriter::Line(int Index, const THtPathRec& Rec)
{
    const TPointF& P = Rec.Point;
    FLast = P;
    // A last line back to the start is written as a close, so a rectangle of one move and four
    // lines ends in Z. A figure that only runs back along one straight line keeps its line.
    if (Index == FPath.Count() - 1 && SamePoint(P, FStart) && !FLineOnly) {
        FOut.Z();
        return;
    }
    const THtPathRec* Prev = Previous(Index);
    // A relative line needs the pen exactly at the end of the previous record; after an arc or a
    // close the absolute form is used.
    if (Prev && EndsAtPoint(Prev->Kind)) {
        const TPointF From = EndOf(*Prev);
        FOut.LineRel(P.X - From.X, P.Y - From.Y);
    } else {
        FOut.LineTo(P.X, P.Y);
    }
}

void TPathDataWriter::Curve(int Index, const THtPathRec& Rec)
{
    const std::size_t Count = Rec.Points.size();
    // A curve made from an arc by a transform starts with the arc's start point.
    const std::size_t First = Count % 3 == 1 ? 1 : 0;
    // Seven points give First 1 and two triples, six give First 0 and two triples. Points beyond
    // the last full triple are not written.
    const std::size_t Triples = (Count - First) / 3;
    if (Triples == 0)
        return;
    const THtPathRec* Prev = Previous(Index);
    if (Prev && EndsAtPoint(Prev->Kind)) {
        TPointF Origin = EndOf(*Prev);
        if (First == 1) {
            FOut.LineRel(Rec.Points[0].X - Origin.X, Rec.Points[0].Y - Origin.Y);
            Origin = Rec.Points[0];
        }
        FOut.Com(u'c');
        for (std::size_t t = 0; t < Triples; ++t) {
            const std::size_t Base = First + 3 * t;
            for (std::size_t k = Base; k < Base + 3; ++k) {
                Coordinate(Rec.Points[k].X - Origin.X, u' ');
                Coordinate(Rec.Points[k].Y - Origin.Y, u',');
            }
            // All three points of a relative segment count from its start, so Origin advances only
            // after the third.
            Origin = Rec.Points[Base + 2];
        }
        // Removes the comma left behind the last pair.
        FOut.DeletefromEnd(1);
    } else {
        if (First == 1)
            FOut.LineTo(Rec.Points[0].X, Rec.Points[0].Y);
        FOut.Com(u'C');
        const std::size_t End = First + 3 * Triples;
        for (std::size_t k = First; k < End; ++k) {
            Coordinate(Rec.Points[k].X, u' ');
            Coordinate(Rec.Points[k].Y, k + 1 < End ? u',' : u' ');
        }
    }
    // An arc that follows compares its start with this point.
    FLast = Rec.Points[First + 3 * Triples - 1];
}

void TPathDataWriter::Arc(const THtPathRec& Rec)
{
    THtArcPayload A;
    // An unreadable payload writes nothing and leaves FLast as it was.
    if (!ReadArcPayload(Rec, A))
        return;
    // The record holds polar angles, while positions on the ellipse need parametric ones. Width
    // and height can stand in for the radii because XCircle uses only their ratio.
    const auto Parametric = [&A](double Angle) {
        return THtPath::XCircle(float(Angle * DegToRad), A.w, A.h) / DegToRad;
    };
    const double StartT = Parametric(A.StartAngle);
    const double EndT = Parametric(double(A.StartAngle) + A.SweepAngle);
    const auto At = [&A](double T) { return THtPath::GetPositionForAngle(T, A.Center(), A.w / 2, A.h / 2); };
    const TPointF S = At(StartT);
    const TPointF E = At(EndT);
    // Without a last point the arc opens with a move. Otherwise a joining line is written only for
    // a gap above 0.01 on either axis, so an edge that already ends at the arc's start gains no
    // extra line.
    if (!FLast)
        FOut.Move(S.X, S.Y);
    else if (std::fabs(S.X - FLast->X) > 0.01 || std::fabs(S.Y - FLast->Y) > 0.01)
        FOut.LineTo(S.X, S.Y);
    const float rx = A.w / 2;
    const float ry = A.h / 2;
    const int Sweep = A.SweepAngle >= 0 ? 1 : 0;
    // An SVG arc whose end equals its start draws nothing, so a full turn is split into two halves
    // at the opposite point. A sweep of 359.9 stays below the limit and goes out as one large arc.
    if (std::fabs(A.SweepAngle) >= 359.99f) {
        const TPointF Opposite = At(StartT + 180);
        FOut.Arc(rx, ry, 0, 0, Sweep, Opposite.X, Opposite.Y);
        FOut.Arc(rx, ry, 0, 0, Sweep, E.X, E.Y);
    } else {
        FOut.Arc(rx, ry, 0, std::fabs(A.SweepAngle) > 180 ? 1 : 0, Sweep, E.X, E.Y);
    }
    FLast = E;
}

void TPathDataWriter::QCurve(const THtPathRec& Rec)
{
    if (Rec.Points.empty())
        return;
    FOut.Com(u'Q');
    // One Q serves the whole record; the further pairs repeat it implicitly.
    for (const TPointF& P : Rec.Points)
        FOut.FS(P.X).FS(P.Y);
    FLast = Rec.Points.back();
}

void TPathDataWriter::Polyline(const THtPathRec& Rec)
{
    if (Rec.Points.empty())
        return;
    // The first point is absolute, as the pen may be elsewhere, and the rest are steps: (0, 0),
    // (10, 0), (10, 5) become a line to (0, 0), then the offsets (10, 0) and (0, 5).
    FOut.LineTo(Rec.Points[0].X, Rec.Points[0].Y);
    for (std::size_t k = 1; k < Rec.Points.size(); ++k)
        FOut.LineRel(Rec.Points[k].X - Rec.Points[k - 1].X, Rec.Points[k].Y - Rec.Points[k - 1].Y);
    FLast = Rec.Points.back();
}

}  // namespace

QString THtCustomPath::AsString() const
{
    if (Empty())
        return QString();
    // A new writer for each call means that no start point or last point carries over from an
    // earlier one.
    return TPathDataWriter(*this).Run();
}
