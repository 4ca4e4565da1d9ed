#pragma once
// The path of the QPainter back-end: a device path and the engine's recorded
// path side by side, every operation applied to both. Geometry questions go
// to the recorded path; drawing uses the device path.

#include "platform/graphics/gfx_path.h"
#include "pressbench/canvas/class_ref.h"
#include "pressbench/canvas/custom_path.h"
#include "pressbench/canvas/path.h"

#include <QPointF>

#include <memory>
#include <optional>

class THtPathGP : public THtPath
{
public:
    // The recorded twin is created here and freed by the base.
    explicit THtPathGP(bool AForClip = false);

    static THtClassRef<THtPath> StaticClass();

    bool GetFillModeWinding() const override { return Path.Winding(); }
    void SetFillModeWinding(bool Value) override;
    void Clear() override;
    std::unique_ptr<THtPath> Clone() const override;
    void StartFigure() override;
    void CloseFigure() override;
    void AddLine(float x1, float y1, float x2, float y2) override;
    void AddArc(float X, float Y, float w, float h, float StartAngle, float SweepAngle, float AWidth) override;
    void AddRectangle(float X, float Y, float w, float h) override;
    void AddRoundRect(float X, float Y, float w, float h, float RadiusX, float RadiusY) override;
    void AddBeziers(std::span<const TPointF> Points) override;
    void AddPath(const THtPath& APath) override;
    void GetBounds(TRectF& R, const THtMatrixData* M) const override;
    void Transform(const THtMatrixData& M) override;
    void MoveTo(float CX, float CY) override;
    void LineTo(float X, float Y) override;
    using THtPath::AddRectangle;
    using THtPath::AddRoundRect;

    // Hit test against the filled device path; the region is built on the
    // first call and dropped whenever the path changes.
    bool VisibleContains(float X, float Y);

    TGfxPath Path;
    QPointF LastMoveTo;
    bool LastIsMoveTo = false;
    bool InFigure = false;

private:
    // A segment was added: the pending move is used, the figure is open and
    // the hit-test region is stale.
    void SegmentAdded();

    std::optional<QPainterPath> fVisRegion;
};
