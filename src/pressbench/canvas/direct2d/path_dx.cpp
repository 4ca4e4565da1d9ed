/*
 * Builds a Direct2D geometry and, beside it, a THtCustomPath record of the same calls. Drawing
 * methods write to the geometry through Sink() and to the record; Geometry, GetBounds and Clone
 * first close the geometry, which ends building. Three flags steer this: FEmpty until a figure has
 * begun, FEnded between figures, FClosed once the geometry takes no more. Clear starts a new
 * geometry, and AddPath replays another path's record through these same methods.
 */
#include "pressbench/canvas/direct2d/path_dx.h"

#include "pressbench/canvas/gdiplus/gp_convert.h"

#include <cmath>
#include <numbers>

namespace {
QPointF ToQ(const TPointF& P)
{
    return QPointF(P.X, P.Y);
}
}  // namespace

THtPathDX::THtPathDX(bool AForClip) : THtPath(AForClip)
{
    FCustomPath = new THtCustomPath(AForClip);
    NewGeometry();
}

THtClassRef<THtPath> THtPathDX::StaticClass()
{
    return HtClassOf<THtPath, THtPathDX>();
}

void THtPathDX::NewGeometry()
{
    FGeometry = std::make_shared<TD2DGeometry>();
    FGeometry->SetFillMode(FFillModeWindings);
    FClosed = false;
}

// Null once the geometry is closed; drawing calls then extend the record alone.
TD2DGeometry* THtPathDX::Sink()
{
    return FClosed ? nullptr : FGeometry.get();
}

void THtPathDX::EnsureClosed() const
{
    if (FClosed)
        return;
    // Direct2D wants every begun figure ended before Close; false leaves the outline open.
    if (!FEnded)
        FGeometry->EndFigure(false);
    FEnded = true;
    FGeometry->Close();
    FClosed = true;
    R = FromQRectF(FGeometry->Bounds());
}

const TD2DGeometry& THtPathDX::Geometry() const
{
    EnsureClosed();
    return *FGeometry;
}

void THtPathDX::SetFillModeWinding(bool Value)
{
    if (Value == FFillModeWindings)
        return;
    // A closed geometry keeps its fill mode; the flag still reaches the next one through
    // NewGeometry.
    if (TD2DGeometry* S = Sink())
        S->SetFillMode(Value);
    FFillModeWindings = Value;
}

void THtPathDX::EndPath()
{
    THtPath::EndPath();
    EnsureClosed();
}

void THtPathDX::Clear()
{
    FCustomPath->Clear();
    if (FEmpty && !FClosed)
        return;
    EnsureClosed();
    // A new object instead of emptying the old one, which clones may still share.
    NewGeometry();
    FEmpty = true;
    FEnded = true;
}

std::unique_ptr<THtPath> THtPathDX::Clone() const
{
    // Cloning ends building of this path too: the geometry is shared, and a closed one takes no
    // further figures from either side.
    EnsureClosed();
    auto Result = std::make_unique<THtPathDX>(ForClip());
    Result->FGeometry = FGeometry;
    Result->FClosed = true;
    Result->FEmpty = FEmpty;
    Result->FFillModeWindings = FFillModeWindings;
    Result->R = R;
    Result->FCustomPath->Assign(*FCustomPath);
    return Result;
}

// True when a figure was started at P. On false a figure is already open, and the caller has to
// draw a line to P itself if it needs to get there.
bool THtPathDX::BeginFigureIfEnded(const QPointF& P)
{
    if (!FEmpty && !FEnded)
        return false;
    if (TD2DGeometry* S = Sink())
        S->BeginFigure(P);
    FEmpty = false;
    FEnded = false;
    return true;
}

void THtPathDX::CloseFigure()
{
    if (!FEnded) {
        if (TD2DGeometry* S = Sink())
            S->EndFigure(true);
        FEnded = true;
    }
    THtPath::CloseFigure();
    FCustomPath->CloseFigure();
}

void THtPathDX::AddLine(float x1, float y1, float x2, float y2)
{
    BeginFigureIfEnded(QPointF(x1, y1));
    if (TD2DGeometry* S = Sink())
        S->AddLine(QPointF(x2, y2));
    FCustomPath->AddLine(x1, y1, x2, y2);
}

TPointF THtPathDX::EllipsePointAtAngle(const TPointF& C, float Rx, float Ry, double AngleDeg)
{
    const double t = AngleDeg * std::numbers::pi / 180.0;
    const double c = std::cos(t);
    const double s = std::sin(t);
    // The angle is that of the ray from the centre, not the ellipse's parameter. Radii 10 and 5 at
    // 45 degrees give d = 50 / 7.91 = 6.32, an offset of (4.47, 4.47).
    const double Den = std::hypot(Ry * c, Rx * s);
    const double d = Den > 0 ? Rx * Ry / Den : 0;
    return TPointF{float(C.X + d * c), float(C.Y + d * s)};
}

void THtPathDX::AddArc(float X, float Y, float w, float h, float StartAngle, float SweepAngle, float /*Width*/)
{
    if (!(w > 0) || !(h > 0)) {
        LineTo(X, Y);
        return;
    }
    const TPointF C{X + w / 2, Y + h / 2};
    // For a box of 20 by 10 at the origin, start 0 and sweep 90, the arc runs from (20, 5) to (10,
    // 10).
    const TPointF Start = EllipsePointAtAngle(C, w / 2, h / 2, StartAngle);
    const TPointF End = EllipsePointAtAngle(C, w / 2, h / 2, double(StartAngle) + SweepAngle);
    if (!BeginFigureIfEnded(ToQ(Start)))
        if (TD2DGeometry* S = Sink())
            S->AddLine(ToQ(Start));
    if (TD2DGeometry* S = Sink())
        S->AddArc(ToQ(End), QSizeF(w / 2, h / 2), 0, SweepAngle > 0, std::fabs(SweepAngle) >= 180);
    FCustomPath->AddArc(X, Y, w, h, StartAngle, SweepAngle, 1.0f);
}

void THtPathDX::AddRectangle(float X, float Y, float w, float h)
{
    TD2DGeometry* S = Sink();
    if (FEmpty) {
        // The sink fills by winding from here on; the recorded mode stays.
        if (S)
            S->SetFillMode(true);
        FEmpty = false;
    }
    if (FEnded && S)
        S->BeginFigure(QPointF(X, Y));
    if (S) {
        S->AddLine(QPointF(X + w, Y));
        S->AddLine(QPointF(X + w, Y + h));
        S->AddLine(QPointF(X, Y + h));
        S->AddLine(QPointF(X, Y));
        S->EndFigure(true);
    }
    FEnded = true;
    FCustomPath->AddLine(X, Y, X + w, Y);
    FCustomPath->LineTo(X + w, Y + h);
    FCustomPath->LineTo(X, Y + h);
    FCustomPath->LineTo(X, Y);
}

void THtPathDX::AddRoundRect(float X, float Y, float w, float h, float RadiusX, float RadiusY)
{
    FGeometry = std::make_shared<TD2DGeometry>(TD2DGeometry::RoundedRectangle(QRectF(X, Y, w, h), RadiusX, RadiusY));
    FClosed = true;
    FEnded = true;
    // EnsureClosed returns at once for a geometry that is already closed, so the bounds must be
    // set here.
    R = FromQRectF(FGeometry->Bounds());
    FEmpty = false;
    FCustomPath->AddRoundRect(X, Y, w, h, RadiusX, RadiusY);
}

void THtPathDX::AddBeziers(std::span<const TPointF> Points)
{
    if (Points.empty())
        return;
    BeginFigureIfEnded(ToQ(Points[0]));
    // Each step takes two control points and an end point; one or two points left over draw
    // nothing.
    if (TD2DGeometry* S = Sink())
        for (std::size_t i = 0; i + 2 < Points.size(); i += 3)
            S->AddBezier(ToQ(Points[i]), ToQ(Points[i + 1]), ToQ(Points[i + 2]));
    FCustomPath->AddBeziers(Points);
}

// Replays the record and not the geometry, so the source may belong to another back-end; one
// without a record adds nothing.
void THtPathDX::AddPath(const THtPath& APath)
{
    const THtCustomPath* Source = APath.CustomPath();
    if (!Source)
        return;
    for (int i = 0; i < Source->Count(); ++i) {
        const THtPathRec& Rec = Source->GetRec(i);
        const TPointFArray& P = Rec.Points;
        switch (Rec.Kind) {
        case prMoveTo: MoveTo(Rec.Point.X, Rec.Point.Y); break;
        case prLineTo: LineTo(Rec.Point.X, Rec.Point.Y); break;
        case prCurveTo: {
            // A transformed arc carries its start point before the triples.
            std::span<const TPointF> Triples(P);
            if (P.size() % 3 == 1) {
                LineTo(P[0].X, P[0].Y);
                Triples = Triples.subspan(1);
            }
            AddBeziers(Triples);
            break;
        }
        case prArc:
            // The three points hold the box's corner, its size, and the start and sweep angles.
            if (P.size() >= 3)
                AddArc(P[0].X, P[0].Y, P[1].X, P[1].Y, P[2].X, P[2].Y, 1.0f);
            break;
        case prStartFigure: StartFigure(); break;
        case prCloseFigure: CloseFigure(); break;
        case prEllipse:
            if (P.size() >= 2)
                AddEllipse(P[0].X, P[0].Y, P[1].X, P[1].Y);
            break;
        case prQCurveto:
        case prPolyline: break;
        }
    }
}

void THtPathDX::GetBounds(TRectF& Result, const THtMatrixData* M) const
{
    EnsureClosed();
    if (FCustomPath->Empty()) {
        Result = TRectF{0, 0, 0, 0};
        return;
    }
    if (!M) {
        Result = R;
        return;
    }
    const QTransform T = ToQTransform(*M);
    // The matrix goes to the geometry, since transforming the box R could give too large a
    // rectangle under rotation.
    Result = FromQRectF(FGeometry->Bounds(&T));
}

void THtPathDX::Transform(const THtMatrixData& M)
{
    FCustomPath->Transform(M);
    // A shared geometry is copied before it moves, so clones keep theirs.
    FGeometry = std::make_shared<TD2DGeometry>(*FGeometry);
    FGeometry->Transform(ToQTransform(M));
    if (FClosed)
        R = FromQRectF(FGeometry->Bounds());
}

void THtPathDX::MoveTo(float CX, float CY)
{
    if (!FEnded) {
        if (TD2DGeometry* S = Sink())
            S->EndFigure(false);
        // Without this, BeginFigureIfEnded would see an open figure and not start at the new
        // point.
        FEnded = true;
    }
    BeginFigureIfEnded(QPointF(CX, CY));
    FCustomPath->MoveTo(CX, CY);
}

void THtPathDX::LineTo(float X, float Y)
{
    if (!BeginFigureIfEnded(QPointF(X, Y)))
        if (TD2DGeometry* S = Sink())
            S->AddLine(QPointF(X, Y));
    FCustomPath->LineTo(X, Y);
}
