#pragma once
// The brush of the Direct2D back-end: the engine's brush that keeps the
// device brush made for it (linear or radial gradient, or image pattern) on
// first use, for the rest of its life.

#include "platform/direct2d/d2d_brushes.h"
#include "pressbench/canvas/brush.h"

#include <optional>

class THtBrushDX : public THtBrush
{
public:
    static THtClassRef<THtBrush> StaticClass();
    THtClassRef<THtBrush> ClassType() const override { return StaticClass(); }

    std::optional<TD2DBrush> DeviceBrush;
};

// The start and end points of the linear gradient of Brush over its
// GradientRect at its angle; the angle is brought into 0 .. 360 in the
// brush.
void LinearGradientPoints(THtBrush& Brush, QPointF& Start, QPointF& End);
// A linear gradient (clamped) of Brush; a brush without colours first gets
// the one stop (0, colour 0).
TD2DBrush MakeLinearGradientBrush(THtBrush& Brush);
// A radial gradient (mirrored) of Brush; raises EHtCanvasError without
// colours.
TD2DBrush MakeRadialGradientBrush(const THtBrush& Brush);
