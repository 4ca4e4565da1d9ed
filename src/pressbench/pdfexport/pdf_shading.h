#pragma once
// Gradient brushes as PDF shadings: a linear gradient becomes an axial
// shading (type 2), a radial one a radial shading (type 3); the stops
// become one exponential function per segment, joined by a stitching
// function. The geometry follows what the screen canvas paints. Stops
// that are not opaque also give a grey shading of their alphas, over the
// same geometry, for a soft mask; the colours are then blended as the
// screen blends them, premultiplied by their alphas.

#include "pressbench/canvas/matrix.h"

#include <QtGlobal>

class TPdfDictionary;
class TPdfObjectMgr;
class THtBrush;

// Where a radial gradient lies: a filled rectangle places its circle at
// the brush offset plus the centre, focus at the centre and no transform;
// other shapes use centre, focus and the brush transform.
enum class TPdfRadialPlacement
{
    RectangleOffset,
    Transformed
};

struct TPdfGradientShading
{
    TPdfDictionary* Shading = nullptr;       // indirect, owned by the table; null: no shading
    TPdfDictionary* AlphaShading = nullptr;  // the stops' alphas; null when every stop is opaque
    THtMatrixData Matrix;                    // the shading's space within the user space
    bool Transformed = false;                // Matrix differs from the identity
};

// True for a linear or radial brush with at least one stop.
bool IsGradientBrush(const THtBrush& Brush);

// The shading of a gradient brush, registered in Mgr; no shading for a
// brush that is not a gradient or whose geometry is not finite.
TPdfGradientShading CreateGradientShading(TPdfObjectMgr& Mgr, const THtBrush& Brush, TPdfRadialPlacement Placement);
