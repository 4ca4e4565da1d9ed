#pragma once
// Lines, curves and figures of a device context, in logical coordinates.
// Each call draws with the selected pen (outline) and brush (interior), or
// adds its figure to the DC's path while one is open. Lines leave out
// their last pixel; figures leave out their right and bottom edge (see
// gdi_dc.h). Arcs run in the DC's arc direction.

#include "platform/gdi/gdi_types.h"

#include <QtGlobal>

bool LineTo(HDC DC, qint32 X, qint32 Y);
bool Polyline(HDC DC, const POINT* Points, int Count);
bool PolylineTo(HDC DC, const POINT* Points, int Count);
// Count = 1 + 3·n: start, then control, control, end per segment.
bool PolyBezier(HDC DC, const POINT* Points, int Count);
// Count = 3·n from the current position.
bool PolyBezierTo(HDC DC, const POINT* Points, int Count);
// Points with PT_* types (PT_BEZIERTO in threes); false, drawing nothing,
// for a malformed list.
bool PolyDraw(HDC DC, const POINT* Points, const quint8* Types, int Count);
bool Polygon(HDC DC, const POINT* Points, int Count);
bool PolyPolygon(HDC DC, const POINT* Points, const int* Counts, int Polygons);
bool Rectangle(HDC DC, qint32 Left, qint32 Top, qint32 Right, qint32 Bottom);
// Corners are quarter ellipses of Width × Height.
bool RoundRect(HDC DC, qint32 Left, qint32 Top, qint32 Right, qint32 Bottom, qint32 Width, qint32 Height);
bool Ellipse(HDC DC, qint32 Left, qint32 Top, qint32 Right, qint32 Bottom);
// The arc of the ellipse in the box from the ray through (XStart, YStart)
// to the ray through (XEnd, YEnd) from the centre. ArcTo draws a line from
// the current position to the arc's start and moves to its end.
bool Arc(HDC DC, qint32 Left, qint32 Top, qint32 Right, qint32 Bottom, qint32 XStart, qint32 YStart, qint32 XEnd,
         qint32 YEnd);
bool ArcTo(HDC DC, qint32 Left, qint32 Top, qint32 Right, qint32 Bottom, qint32 XStart, qint32 YStart, qint32 XEnd,
           qint32 YEnd);
// A line from the current position to the circle's point at StartAngle
// (degrees, counter-clockwise on screen), then the arc sweeping
// SweepAngle degrees (positive: counter-clockwise); the current position
// ends at the arc's end. Fails for a negative radius.
bool AngleArc(HDC DC, qint32 X, qint32 Y, quint32 Radius, float StartAngle, float SweepAngle);
// The rectangle with the brush, no pen, in logical coordinates.
bool FillRect(HDC DC, const RECT& R, HBRUSH Brush);
