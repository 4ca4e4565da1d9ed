#pragma once
// Geometry of an element's background: the outline of its box with rounded
// corners (circular or elliptical) and its declared definite height.

#include "pressbench/css/css_value_readers.h"  // THtCornerRadii
#include "pressbench/dom/ht_geometry.h"

#include <memory>

class TElement;
class THtPath;
struct THtDrawInfo;

// The outline of R with the element's border radii as circular corners, in
// a winding path of the document's canvas class; empty for an empty R.
std::unique_ptr<THtPath> RoundedBoxPath(TElement& Element, const TRectF& R);
// The same with separate horizontal and vertical radii.
std::unique_ptr<THtPath> RoundedBoxPathXY(TElement& Element, const TRectF& R);
// Adds the closed outline of R with four elliptical corners.
void CornerRadiiPath(THtPath& Path, const TRectF& R, const THtCornerRadii& Radii);
// The declared height when it is a positive absolute length (at most
// 1,000,000 pixels); else H := 0 and False.
bool DefiniteHeight(TElement& Element, float& H);
// The padding, content or border box by background-origin, offset by DI.
TRectF BackgroundOriginRect(TElement& Element, const THtDrawInfo& DI);
// Fills R with the visible background colour (with the element's opacity),
// without anti-aliasing.
void FillBackgroundColor(TElement& Element, const TRectF& R);
// The printable area of a page for the document element of a paged
// document: 0 when it needs no background of its own (no area, no colour,
// opaque white), 1 for an opaque colour, 2 for a translucent one.
int PageBackgroundRect(TElement& Element, TRectF& R);
