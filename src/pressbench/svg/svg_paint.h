#pragma once
// Painting SVG content on a canvas: the element transforms (SVG transform
// functions applied last to first, skews and 3-D functions ignored), the
// container painting of groups and the opacity of their content. Opacity
// never opens a transparency group: it is multiplied into the colours of
// each shape.

#include "pressbench/canvas/matrix.h"

class TBaseElementStyle;
class TElement;
class THtCanvas;
struct TTransform;

// The matrix of a decoded transform list; pattern and gradient transforms
// and element transforms share it. Legacy (the gradients of imported office
// documents): rotate ignores a centre and matrix() replaces what came before.
void SvgMatrixFromTransform(TTransform& Transform, THtMatrixData& M, bool Legacy = false);
// The linear part collapses the element (it is not drawn).
bool SvgMatrixCollapsed(const THtMatrixData& M);
// The surface E paints on, or nil.
THtCanvas* SvgSurface(const TElement* E);
// CalculatedOpacity := own opacity x the parent's (the document's without
// a parent).
void UpdateSvgOpacity(TElement& E);

// Restores the canvas states that clip paths, masks and pattern fills
// saved, also when an exception passes.
struct TSvgSavedStates
{
    explicit TSvgSavedStates(THtCanvas* ACanvas) : Canvas(ACanvas) {}
    TSvgSavedStates(const TSvgSavedStates&) = delete;
    TSvgSavedStates& operator=(const TSvgSavedStates&) = delete;
    ~TSvgSavedStates();

    THtCanvas* Canvas;
    int Count = 0;
};

class TSVGBaseElement;

// E's clip path (unless Clip is false) and mask on Saved's canvas.
void ApplySvgClipAndMask(TSVGBaseElement* E, TSvgSavedStates& Saved, bool Clip = true);
