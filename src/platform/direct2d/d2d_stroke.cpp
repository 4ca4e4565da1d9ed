/*
 * Builds a QPen from a stroke style by way of TGfxPen; the opaque black it starts with is only a
 * placeholder that setBrush replaces at the end.
 */
#include "platform/direct2d/d2d_stroke.h"

#include <cmath>

QPen TD2DStrokeStyle::ToQPen(const QBrush& Brush, float Width) const
{
    if (!(Width > 0) || !std::isfinite(Width))
        return QPen(Qt::NoPen);
    TGfxPen Pen(0xFF000000, Width);
    Pen.DashStyle = DashStyle;
    Pen.DashPattern = Dashes;
    Pen.DashOffset = DashOffset;
    Pen.LineJoin = LineJoin;
    Pen.StartCap = StartCap;
    Pen.EndCap = EndCap;
    Pen.DashCap = DashCap;
    Pen.MiterLimit = MiterLimit;
    QPen Result = Pen.ToQPen();
    Result.setBrush(Brush);
    return Result;
}
