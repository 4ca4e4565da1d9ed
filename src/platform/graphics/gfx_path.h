#pragma once
// A device path built figure by figure: a segment added while a figure is
// open is joined to it by a line; StartFigure and CloseFigure end the figure.
// Arcs take angles in degrees, clockwise on the y-down device, measured as
// true (polar) angles on the ellipse. Alternate filling unless winding.

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <optional>
#include <span>

class TGfxPath
{
public:
    TGfxPath() { FPath.setFillRule(Qt::OddEvenFill); }

    bool Winding() const { return FPath.fillRule() == Qt::WindingFill; }
    void SetWinding(bool Value) { FPath.setFillRule(Value ? Qt::WindingFill : Qt::OddEvenFill); }

    void Reset();
    void StartFigure() { FOpen = false; }
    void CloseFigure();
    void AddLine(const QPointF& A, const QPointF& B);
    void AddArc(const QRectF& R, float StartAngle, float SweepAngle);
    // A closed figure of its own.
    void AddRectangle(const QRectF& R);
    // Start point followed by (control, control, end) triples.
    void AddBeziers(std::span<const QPointF> Points);
    // Appends the figures of APath; with Connect its first figure is joined
    // to the open figure by a line.
    void AddPath(const TGfxPath& APath, bool Connect);
    // The last point, none for an empty path.
    std::optional<QPointF> LastPoint() const;
    // Bounds of the path's points, transformed by M when given.
    QRectF Bounds(const QTransform* M) const;
    void Transform(const QTransform& M);
    bool Contains(const QPointF& P) const { return FPath.contains(P); }
    const QPainterPath& Path() const { return FPath; }

private:
    // Moves to P for a new figure, or joins P to the open one.
    void ContinueAt(const QPointF& P);

    QPainterPath FPath;
    bool FOpen = false;
};
