/*
 * Builds a device path and a recorded twin in parallel, while bounds and hit tests are answered
 * from the device path. LastMoveTo, LastIsMoveTo and InFigure carry the pen position between
 * calls, since a move reaches the device path only as the start of the next line. SegmentAdded
 * brings these flags up to date after new geometry and drops the cached hit-test region.
 */
#include "pressbench/canvas/gdiplus/path_gp.h"

#include "pressbench/canvas/canvas_scene.h"
#include "pressbench/canvas/gdiplus/gp_convert.h"

#include <vector>

THtPathGP::THtPathGP(bool AForClip) : THtPath(AForClip)
{
    FCustomPath = new THtCustomPath(AForClip);
}

THtClassRef<THtPath> THtPathGP::StaticClass()
{
    return HtClassOf<THtPath, THtPathGP>();
}

void THtPathGP::SegmentAdded()
{
    LastIsMoveTo = false;
    InFigure = true;
    fVisRegion.reset();
}

void THtPathGP::SetFillModeWinding(bool Value)
{
    THtPath::SetFillModeWinding(Value);
    Path.SetWinding(Value);
    // The fill rule decides which points count as inside, so the cached region is stale although
    // no segment changed.
    fVisRegion.reset();
}

void THtPathGP::Clear()
{
    Path.Reset();
    InFigure = false;
    fVisRegion.reset();
    FCustomPath->Clear();
}

std::unique_ptr<THtPath> THtPathGP::Clone() const
{
    auto Result = std::make_unique<THtPathGP>(false);
    Result->Path = Path;
    Result->LastMoveTo = LastMoveTo;
    Result->LastIsMoveTo = LastIsMoveTo;
    Result->InFigure = InFigure;
    // The constructor has already made a twin, which would leak if the pointer were simply
    // overwritten. The released copy then belongs to the clone; its hit-test region stays empty
    // until it is asked for.
    delete Result->FCustomPath;
    Result->FCustomPath = static_cast<THtCustomPath*>(FCustomPath->Clone().release());
    return Result;
}

void THtPathGP::StartFigure()
{
    Path.StartFigure();
    LastIsMoveTo = false;
    InFigure = false;
    FCustomPath->StartFigure();
}

void THtPathGP::CloseFigure()
{
    Path.CloseFigure();
    InFigure = false;
    fVisRegion.reset();
    FCustomPath->CloseFigure();
}

void THtPathGP::MoveTo(float CX, float CY)
{
    // Only the twin is told of the move at once. An open figure is ended on the device path so
    // that the coming line does not connect to it.
    LastMoveTo = QPointF(CX, CY);
    if (InFigure)
        Path.StartFigure();
    LastIsMoveTo = true;
    FCustomPath->MoveTo(CX, CY);
}

void THtPathGP::LineTo(float X, float Y)
{
    // After MoveTo(10, 10), LineTo(20, 10) starts at the pending move. SegmentAdded then clears
    // the flag, so the next LineTo goes on from the path's last point. On an empty path without a
    // move the line starts at its own end point.
    const QPointF From = LastIsMoveTo ? LastMoveTo : Path.LastPoint().value_or(QPointF(X, Y));
    Path.AddLine(From, QPointF(X, Y));
    SegmentAdded();
    FCustomPath->LineTo(X, Y);
}

void THtPathGP::AddLine(float x1, float y1, float x2, float y2)
{
    // A line without length adds no segment to the device path; its point becomes the pending
    // start of the next LineTo.
    if (HtSameSingle(x1, x2) && HtSameSingle(y1, y2)) {
        MoveTo(x2, y2);
        return;
    }
    Path.AddLine(QPointF(x1, y1), QPointF(x2, y2));
    SegmentAdded();
    FCustomPath->AddLine(x1, y1, x2, y2);
}

void THtPathGP::AddArc(float X, float Y, float w, float h, float StartAngle, float SweepAngle, float /*AWidth*/)
{
    Path.AddArc(QRectF(X, Y, w, h), StartAngle, SweepAngle);
    SegmentAdded();
    FCustomPath->AddArc(X, Y, w, h, StartAngle, SweepAngle, 1);
}

void THtPathGP::AddRectangle(float X, float Y, float w, float h)
{
    // Pixel edges lie on whole coordinates for the painter, so the device
    // rectangle needs no half-pixel shift.
    Path.AddRectangle(QRectF(X, Y, w, h));
    SegmentAdded();
    FCustomPath->AddRectangle(X, Y, w, h);
}

void THtPathGP::AddRoundRect(float X, float Y, float w, float h, float RadiusX, float RadiusY)
{
    THtPath::AddRoundRect(X, Y, w, h, RadiusX, RadiusY);
    Path.CloseFigure();
}

void THtPathGP::AddBeziers(std::span<const TPointF> Points)
{
    if (!Points.empty()) {
        // Points leaves out the start of the curve, so the current point is put in front: two
        // control points and an end point make a chain of four. It must be read before the twin
        // takes the curve, which moves its last point.
        const TPointF Start = FCustomPath->LastPoint();
        std::vector<QPointF> Chain{QPointF(Start.X, Start.Y)};
        for (const TPointF& P : Points)
            Chain.emplace_back(P.X, P.Y);
        Path.AddBeziers(Chain);
        FCustomPath->AddBeziers(Points);
    }
    SegmentAdded();
}

void THtPathGP::AddPath(const THtPath& APath)
{
    const auto* Other = dynamic_cast<const THtPathGP*>(&APath);
    if (Other)
        Path.AddPath(Other->Path, true);
    if (APath.CustomPath())
        FCustomPath->AddPath(*APath.CustomPath());
    SegmentAdded();
}

void THtPathGP::GetBounds(TRectF& R, const THtMatrixData* M) const
{
    if (M) {
        const QTransform T = ToQTransform(*M);
        R = FromQRectF(Path.Bounds(&T));
    } else
        R = FromQRectF(Path.Bounds(nullptr));
}

void THtPathGP::Transform(const THtMatrixData& M)
{
    Path.Transform(ToQTransform(M));
    fVisRegion.reset();
    FCustomPath->Transform(M);
}

bool THtPathGP::VisibleContains(float X, float Y)
{
    // The copy is taken lazily, so building a path costs nothing for hit tests that are never
    // made.
    if (!fVisRegion)
        fVisRegion = Path.Path();
    return fVisRegion->contains(QPointF(X, Y));
}
