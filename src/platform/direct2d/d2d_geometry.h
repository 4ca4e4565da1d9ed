#pragma once
// Geometries of the Direct2D device layer over QPainterPath: path
// geometries filled through a sink (figures of lines, cubic and quadratic
// Béziers and end-point arcs), rectangles, rounded rectangles and ellipses,
// with bounds and fill and stroke containment tests. A closed geometry is
// immutable and may be shared.

#include "platform/direct2d/d2d_stroke.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

class TD2DGeometry
{
public:
    // An empty path geometry with its sink open, alternate fill mode.
    TD2DGeometry();
    static TD2DGeometry Rectangle(const QRectF& R);
    // Radii are clamped to half the rectangle's size.
    static TD2DGeometry RoundedRectangle(const QRectF& R, float RadiusX, float RadiusY);
    static TD2DGeometry Ellipse(const QPointF& Centre, float RadiusX, float RadiusY);

    // Sink operations; nothing once the sink is closed. A segment outside a
    // figure is ignored, as the sink would reject it.
    void SetFillMode(bool Winding);
    bool Winding() const { return FPath.fillRule() == Qt::WindingFill; }
    void BeginFigure(const QPointF& P);
    void AddLine(const QPointF& P);
    void AddBezier(const QPointF& C1, const QPointF& C2, const QPointF& End);
    void AddQuadraticBezier(const QPointF& C, const QPointF& End);
    // Elliptical arc from the current point to End with the radii of Size,
    // the ellipse rotated by RotationDeg; zero radii make a line, radii too
    // small to reach End are scaled up.
    void AddArc(const QPointF& End, const QSizeF& Size, float RotationDeg, bool Clockwise, bool LargeArc);
    void EndFigure(bool Closed);
    // Ends an open figure (open) and fixes the geometry.
    void Close();
    bool IsClosed() const { return FClosed; }
    bool FigureOpen() const { return FFigureOpen; }

    const QPainterPath& Path() const { return FPath; }
    bool IsEmpty() const { return FPath.isEmpty(); }
    // Bounds of the geometry through M (identity when null); an empty
    // rectangle for an empty geometry.
    QRectF Bounds(const QTransform* M = nullptr) const;
    // Whether P (in the space M maps the geometry to) lies in the fill;
    // Tolerance is the flattening tolerance the test allows.
    bool FillContainsPoint(const QPointF& P, const QTransform& M, float Tolerance) const;
    // Whether P lies within a stroke of Width along the geometry (Style
    // null: solid, flat caps, mitre joins).
    bool StrokeContainsPoint(const QPointF& P, float Width, const TD2DStrokeStyle* Style, const QTransform& M,
                             float Tolerance) const;
    // The geometry moved by M (the sink state is kept).
    void Transform(const QTransform& M);

private:
    QPainterPath FPath;
    bool FClosed = false;
    bool FFigureOpen = false;
};
