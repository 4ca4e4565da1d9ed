#pragma once
// Box shadows and outlines: TElement::DrawBoxShadow and
// TElement::DrawOutline (declared in element.h) and what they compute.

#include "pressbench/canvas/canvas.h"
#include "pressbench/css/css_properties.h"

class TElement;
struct TElementShadow;

// The canvas description of Shadow cast by the box R: R grown (outer) or
// shrunk (inset) by the spread, radii following and limited to it.
THtShadowProps ShadowProps(TElement& Element, const TElementShadow& Shadow, const TRectF& R);
// The pen style an outline of Style is drawn with: dotted and dashed keep
// their look, every other style is drawn solid.
THtPenStyle OutlinePenStyle(TLineStyle Style);
