// Recording: the operations that append records, with their merging rules.

#include "pressbench/canvas/custom_path.h"

#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/custom_path_records.h"
#include "pressbench/css/measure.h"

#include <cmath>

namespace {

bool IsMoveOrLine(THtPathRecKind Kind)
{
    return Kind == prMoveTo || Kind == prLineTo;
}

}  // namespace

THtCustomPath::THtCustomPath(bool AForClip) : THtPath(AForClip)
{
    FCustomPath = this;
}

THtPathRec& THtCustomPath::Add()
{
    return FRecs.emplace_back();
}

void THtCustomPath::AddRec(THtPathRecKind Kind, const TPointF& Point)
{
    THtPathRec& Rec = Add();
    Rec.Kind = Kind;
    Rec.Point = Point;
}

std::unique_ptr<THtCustomPath> THtCustomPath::NewInstance() const
{
    return std::make_unique<THtCustomPath>();
}

std::unique_ptr<THtPath> THtCustomPath::Clone() const
{
    std::unique_ptr<THtCustomPath> Result = NewInstance();
    Result->Assign(*this);
    return Result;
}

// Copies the records alone; Tolerance keeps the value this path already has.
void THtCustomPath::Assign(const THtCustomPath& ASource)
{
    if (&ASource != this)
        FRecs = ASource.FRecs;
}

void THtCustomPath::StartFigure()
{
    AddRec(prStartFigure, {});
}

void THtCustomPath::CloseFigure()
{
    AddRec(prCloseFigure, {});
}

void THtCustomPath::AddArc(float X, float Y, float w, float h, float StartAngle, float SweepAngle, float /*Width*/)
{
    THtPathRec& Rec = Add();
    Rec.Kind = prArc;
    Rec.Points = {{X, Y}, {w, h}, {StartAngle, SweepAngle}};
}

void THtCustomPath::AddEllipse(float X, float Y, float w, float h)
{
    THtPathRec& Rec = Add();
    Rec.Kind = prEllipse;
    Rec.Points = {{X, Y}, {w, h}};
}

void THtCustomPath::AddRectangle(float X, float Y, float w, float h)
{
    AddRec(prMoveTo, {X, Y});
    AddRec(prLineTo, {X + w, Y});
    AddRec(prLineTo, {X + w, Y + h});
    AddRec(prLineTo, {X, Y + h});
    AddRec(prCloseFigure, {});
}

// Each full triple becomes a curve record of its own. One or two points left over at the end are
// ignored: 7 points give 2 curves.
void THtCustomPath::AddBeziers(std::span<const TPointF> Points)
{
    const auto Same = [this](const TPointF& A, const TPointF& B) {
        return std::fabs(A.X - B.X) <= Tolerance && std::fabs(A.Y - B.Y) <= Tolerance;
    };
    TPointF Start = LastPoint();
    for (std::size_t i = 0; i + 3 <= Points.size(); i += 3) {
        const TPointF& e = Points[i + 2];
        if (Same(e, Start) && Same(Points[i], Start) && Same(Points[i + 1], Start)) {
            // Going through LineTo applies the merging rules, so a degenerate triple right after a
            // line to the same point adds no record.
            LineTo(e.X, e.Y);
        } else {
            THtPathRec& Rec = Add();
            Rec.Kind = prCurveTo;
            Rec.Points.assign(Points.begin() + std::ptrdiff_t(i), Points.begin() + std::ptrdiff_t(i + 3));
        }
        Start = e;
    }
}

void THtCustomPath::AddPath(const THtPath& APath)
{
    const auto* Source = dynamic_cast<const THtCustomPath*>(&APath);
    if (!Source)
        throw EHtInvalidCast(QStringLiteral("Invalid class typecast"));
    // Indexing after the reservation keeps a path that adds itself valid.
    const std::size_t n = Source->FRecs.size();
    // n was read before anything is appended, so a path of 5 records added to itself ends at 10
    // instead of chasing its own growing end.
    FRecs.reserve(FRecs.size() + n);
    for (std::size_t i = 0; i < n; ++i)
        FRecs.push_back(Source->FRecs[i]);
}

void THtCustomPath::MoveTo(float CX, float CY)
{
    if (!FRecs.empty() && FRecs.back().Kind == prMoveTo) {
        FRecs.back().Point = {CX, CY};
        return;
    }
    // After a close the move is recorded in any case. LastPoint steps over the close and gives the
    // last vertex, not the start of the figure: after AddRectangle(0, 0, 10, 5) it is (0, 5), and
    // a move there must still begin a new figure.
    if (!FRecs.empty() && FRecs.back().Kind != prCloseFigure) {
        const TPointF Current = FRecs.back().Kind == prLineTo ? FRecs.back().Point : LastPoint();
        if (SameFloat(CX, Current.X) && SameFloat(CY, Current.Y))
            return;
    }
    AddRec(prMoveTo, {CX, CY});
}

void THtCustomPath::LineTo(float X, float Y)
{
    const int n = Count();
    // Merging needs a known straight segment from P to L, so the last record must be a line and
    // the one before it a move or a line, whose Point is then the start of that segment.
    if (n >= 2 && FRecs[std::size_t(n - 1)].Kind == prLineTo && IsMoveOrLine(FRecs[std::size_t(n - 2)].Kind)) {
        TPointF& L = FRecs[std::size_t(n - 1)].Point;
        const TPointF& P = FRecs[std::size_t(n - 2)].Point;
        const auto Same = [this](float a, float b) { return std::fabs(a - b) <= Tolerance; };
        if (Same(X, L.X) && Same(Y, L.Y))
            return;
        // The product is negative when the run turns back. With P (0, 0) and L (0, 5), a line to
        // (0, 9) gives 5 * 4 and only moves L; a further line to (0, 7) gives 9 * -2 and becomes a
        // record, so the furthest point is kept. L.X stays as it is, so offsets below Tolerance do
        // not add up.
        if (Same(X, L.X) && Same(X, P.X) && (L.Y - P.Y) * (Y - L.Y) >= 0) {
            L.Y = Y;
            return;
        }
        if (Same(Y, L.Y) && Same(Y, P.Y) && (L.X - P.X) * (X - L.X) >= 0) {
            L.X = X;
            return;
        }
    }
    AddRec(n > 0 && FRecs.back().Kind == prCloseFigure ? prMoveTo : prLineTo, {X, Y});
}

// Unlike MoveTo, this leaves the point of a move already at the end unchanged and ignores CX and
// CY.
void THtCustomPath::KeepMoveTo(float CX, float CY)
{
    if (FRecs.empty() || FRecs.back().Kind != prMoveTo)
        AddRec(prMoveTo, {CX, CY});
}

TPointF THtCustomPath::LastPoint() const
{
    return EndPointBefore(Count());
}

// End is exclusive and may be 0. Start and close markers carry no position, so the search walks
// back over them to the last record with geometry.
TPointF THtCustomPath::EndPointBefore(int End) const
{
    int i = End - 1;
    while (i >= 0 && (FRecs[std::size_t(i)].Kind == prStartFigure || FRecs[std::size_t(i)].Kind == prCloseFigure))
        --i;
    if (i < 0)
        return {};
    const THtPathRec& Rec = FRecs[std::size_t(i)];
    THtArcPayload A;
    switch (Rec.Kind) {
    case prArc: return ReadArcPayload(Rec, A) ? A.PointAt(A.SweepAngle) : TPointF{};
    case prEllipse:
        // An ellipse is a closed figure that starts and ends at angle 0.
        return ReadArcPayload(Rec, A) ? TPointF{A.X + A.w, A.Y + A.h / 2} : TPointF{};
    case prCurveTo:
    case prQCurveto:
    // The end point is the last entry in both curve layouts, with or without a leading start
    // point.
    case prPolyline: return Rec.Points.empty() ? TPointF{} : Rec.Points.back();
    default: return Rec.Point;
    }
}
