#pragma once
// Path fills of the GDI canvas: the route a brush takes through the fill
// dispatcher, the two environment switches that turn gradient techniques
// off, and the colour arithmetic the gradient routes share. The routes
// themselves are members of THtCanvasGDI and its filler (gdi_fills.cpp).

#include "pressbench/canvas/brush.h"

#include <QByteArray>
#include <QtGlobal>

#include <optional>
#include <span>

// QM_NO_RADIALGRAD and QM_NO_HTGRADALPHA; a switch is set when its value is
// exactly "1".
struct TGdiGradientSwitches
{
    bool NoRadialGrad = false;
    bool NoHtGradAlpha = false;
};
bool GradientSwitchSet(const QByteArray& Value);
// Read from the process environment once and cached.
const TGdiGradientSwitches& GdiGradientSwitches();

enum class TGdiFillRoute : quint8
{
    PerPixel,          // a 32-bit DIB of the gradient, alpha-blended
    PerPixelExact,     // the same, radial (exact mode)
    Radial,            // concentric ellipses or focal circles
    GradientOrSolid,   // GradientFill rectangles or triangles, or a solid fill
    TranslucentSolid,  // one pixel alpha-blended over the bounds
};

// The route of a brush for a path that has something to fill. CanBlend:
// the DC can alpha-blend (SHADEBLENDCAPS above 0).
TGdiFillRoute GdiFillRoute(const THtBrush& Brush, bool CanBlend, const TGdiGradientSwitches& Switches);

// Gradient colour at t: interpolated red, green and blue (each rounded),
// alpha 255; Translucent interpolates alpha too.
quint32 GradientColorAt(std::span<const quint32> Colors, std::span<const float> Positions, float t, bool Translucent);

// Sub-bands of one band of the triangle mesh: (largest red, green or blue
// difference + 7) div 8, at most half the band length, at least 1.
qint32 MeshSubBands(quint32 From, quint32 To, float BandLength);

// The focal parameter of point P for a radial gradient of centre C, focus
// F and radius, P already in gradient space; none where the gradient does
// not reach.
std::optional<float> FocalParameter(float PX, float PY, float CX, float CY, float FX, float FY, float Radius);
