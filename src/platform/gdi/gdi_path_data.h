#pragma once
// Figures as the platform keeps a path (internal): points with PT_* types,
// Béziers in threes, a close flag on a figure's last point.

#include "platform/gdi/gdi_types.h"

#include <QPainterPath>
#include <QPointF>
#include <QTransform>
#include <QtGlobal>

#include <vector>

class TGdiPathData
{
public:
    std::vector<QPointF> Points;
    std::vector<quint8> Types;

    bool Empty() const { return Points.empty(); }
    void Clear();
    void MoveTo(const QPointF& P);
    // Starts a figure at From first when the last figure is closed or none
    // is open.
    void LineTo(const QPointF& From, const QPointF& P);
    void BezierTo(const QPointF& From, const QPointF& C1, const QPointF& C2, const QPointF& P);
    // Flags the open figure's last point.
    void CloseFigure();
    // Appends Path's figures; Closed figures get the close flag (a closing
    // line back to the start is dropped).
    void AddPath(const QPainterPath& Path, bool Closed);
    void Append(const TGdiPathData& Other);
    void Transform(const QTransform& M);
    // Lines and Béziers with closed figures closed.
    QPainterPath ToPainterPath(Qt::FillRule Rule) const;
    // Starts at the first point of the open figure (the current position
    // after CloseFigure).
    QPointF FigureStart() const;
};

// Points with PT_* types as PolyDraw takes them, starting from the current
// position Start; false for a malformed list (Béziers not in threes,
// unknown types).
bool GdiPathFromTypes(const QPointF* Points, const quint8* Types, int Count, const QPointF& Start, TGdiPathData& Out);
