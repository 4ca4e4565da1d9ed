#pragma once
// Painting SVG content on a canvas: the element transforms (SVG transform
// functions applied last to first, skews and 3-D functions ignored), the
// viewBox mapping of svg elements and the walk that paints shapes with the
// opacity of their ancestors. Opacity never opens a transparency group: it
// is multiplied into the colours of each shape.

#include "pressbench/canvas/matrix.h"

class TBaseElementStyle;
class THtCanvas;
class TSVGElement;
struct TTransform;

// The matrix of a decoded transform list; pattern and gradient transforms
// and element transforms share it. Legacy (the gradients of imported office
// documents): rotate ignores a centre and matrix() replaces what came before.
void SvgMatrixFromTransform(TTransform& Transform, THtMatrixData& M, bool Legacy = false);
// The linear part collapses the element (it is not drawn).
bool SvgMatrixCollapsed(const THtMatrixData& M);
// Paints the content of Root, whose box is offset by (CX, CY) on the canvas.
void PaintSvgRoot(TSVGElement& Root, THtCanvas& Canvas, float CX, float CY);
