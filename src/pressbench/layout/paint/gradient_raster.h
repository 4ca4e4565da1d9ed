#pragma once
// One normalised description of an element's CSS gradient for a box size
// (THtGradStops), the colour look-up in it, its mean colour, a software
// rasteriser of gradient tiles, the canvas brushes made from it and the
// painter of elliptical radial gradients.

#include "pressbench/dom/ht_geometry.h"

#include <QtGlobal>

#include <memory>
#include <vector>

class TElement;
class THtBrush;
class THtPath;

struct THtGradStops
{
    std::vector<quint32> Colors;  // straight ARGB, one per stop
    std::vector<float> Pos;       // 0 start, 1 end; neither sorted nor clamped
    bool Radial = false;
    float CX = 0;  // radial centre from the box's top-left
    float CY = 0;
    float Radius = 0;  // horizontal radius
    float RadiusY = 0;
    float Angle = 0;  // linear direction, degrees, 0 up, clockwise
};

// The element's gradient for a box of W x H pixels.
void BuildGradStops(TElement& Element, THtGradStops& Stops, float W, float H);
// Radii of the ending shape for the centre (CX, CY) in a W x H box.
void RadialEndingShape(TElement& Element, float& RX, float& RY, float W, float H, float CX, float CY);
quint32 GradientColorAt(const THtGradStops& Stops, float T);
// The alpha-weighted mean over a 12 x 12 grid of the box.
quint32 GradientMeanColor(const THtGradStops& Stops, float W, float H);
// Renders the W x H box into PixW x PixH straight ARGB pixels, row by row,
// with Samples x Samples samples per pixel; True when a pixel is not fully
// transparent.
bool RasterizeGradientTile(const THtGradStops& Stops, int PixW, int PixH, float W, float H, int Samples,
                           quint32* Pixels);
bool IsEllipticGradient(const THtGradStops& Stops);
// A brush of the document's canvas class for the box R; always circular
// when radial.
std::unique_ptr<THtBrush> CreateGradientBrush(TElement& Element, const TRectF& R, const THtGradStops& Stops);
// Paints an elliptical radial gradient over exactly R; does not clip.
void PaintEllipticGradient(TElement& Element, const TRectF& R, const THtGradStops& Stops);
// The element's radial gradient is not the plain circle to the farthest
// corner that a caller's own brush would paint.
bool NeedsRadialShapePainter(TElement& Element, float W, float H);
// Paints the element's radial gradient for the box R into Path (or R).
void PaintRadialGradient(TElement& Element, const TRectF& R, THtPath* Path);
