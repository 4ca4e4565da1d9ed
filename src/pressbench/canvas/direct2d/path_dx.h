#pragma once
// The path of the Direct2D back-end: a device geometry built through its
// open sink while every call is also recorded in a THtCustomPath. The canvas
// draws, fills, clips and hit-tests with the geometry; the recorded copy
// serves bounds, rectangle detection, replay and the recording canvases.
// Clones share the closed geometry.

#include "platform/direct2d/d2d_geometry.h"
#include "pressbench/canvas/class_ref.h"
#include "pressbench/canvas/custom_path.h"
#include "pressbench/canvas/path.h"

#include <memory>

class THtPathDX : public THtPath
{
public:
    // A new geometry with its sink open; the recorded copy is freed by the
    // base.
    explicit THtPathDX(bool AForClip = false);

    static THtClassRef<THtPath> StaticClass();

    bool GetFillModeWinding() const override { return FFillModeWindings; }
    void SetFillModeWinding(bool Value) override;
    // Ends an open figure (open) and closes the sink, storing the bounds.
    void EndPath() override;
    void Clear() override;
    // Ends this path; the clone shares the closed geometry.
    std::unique_ptr<THtPath> Clone() const override;
    void CloseFigure() override;
    void AddLine(float x1, float y1, float x2, float y2) override;
    // Width is not used.
    void AddArc(float X, float Y, float w, float h, float StartAngle, float SweepAngle, float Width) override;
    void AddRectangle(float X, float Y, float w, float h) override;
    // The geometry becomes the rounded rectangle alone; other figures stay
    // in the recorded copy only.
    void AddRoundRect(float X, float Y, float w, float h, float RadiusX, float RadiusY) override;
    void AddBeziers(std::span<const TPointF> Points) override;
    // Replays the recorded copy of APath (quadratic and polyline records
    // are skipped).
    void AddPath(const THtPath& APath) override;
    // Ends the path; (0, 0, 0, 0) when nothing was recorded.
    void GetBounds(TRectF& R, const THtMatrixData* M) const override;
    // Moves the recorded copy and the geometry.
    void Transform(const THtMatrixData& M) override;
    void MoveTo(float CX, float CY) override;
    void LineTo(float X, float Y) override;
    bool Empty() const override { return FEmpty; }
    using THtPath::AddRectangle;
    using THtPath::AddRoundRect;

    // The closed geometry (the path is ended first).
    const TD2DGeometry& Geometry() const;
    bool Closed() const { return FClosed; }
    // The point on the ellipse of centre C and radii Rx, Ry at the polar
    // angle AngleDeg.
    static TPointF EllipsePointAtAngle(const TPointF& C, float Rx, float Ry, double AngleDeg);

private:
    // A figure begins at P unless one is open; answers whether it began.
    bool BeginFigureIfEnded(const QPointF& P);
    void NewGeometry();
    // Ends an open figure and closes the sink once; const because a closed
    // geometry is what readers see.
    void EnsureClosed() const;
    // The open sink, or null once the path is closed.
    TD2DGeometry* Sink();

    mutable std::shared_ptr<TD2DGeometry> FGeometry;
    bool FEmpty = true;
    mutable bool FClosed = false;
    mutable bool FEnded = true;
    bool FFillModeWindings = false;
    mutable TRectF R{};
};
