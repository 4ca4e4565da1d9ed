#pragma once
// Stroke styles of the Direct2D device layer: caps, join, mitre limit, dash
// style and offset, independent of the brush and width a stroke is drawn
// with. Dash lengths and the dash offset are in units of the stroke width.

#include "platform/graphics/gfx_pen.h"

#include <QBrush>
#include <QPen>

#include <vector>

struct TD2DStrokeStyle
{
    TGfxLineCap StartCap = TGfxLineCap::Flat;
    TGfxLineCap EndCap = TGfxLineCap::Flat;
    TGfxLineCap DashCap = TGfxLineCap::Flat;
    TGfxLineJoin LineJoin = TGfxLineJoin::Miter;
    float MiterLimit = 10.0f;
    TGfxDashStyle DashStyle = TGfxDashStyle::Solid;
    float DashOffset = 0;
    std::vector<float> Dashes;  // dash, gap, ...; with TGfxDashStyle::Custom

    // The painter's pen stroking with Brush at Width (a non-positive or
    // non-finite width strokes nothing).
    QPen ToQPen(const QBrush& Brush, float Width) const;
};
