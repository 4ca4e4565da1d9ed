#pragma once
// Geometry of an element's background: the outline of its box with rounded
// corners (circular or elliptical) and its declared definite height.

#include "pressbench/css/css_value_readers.h"  // THtCornerRadii
#include "pressbench/dom/ht_geometry.h"

#include <memory>

class TElement;
class THtPath;
struct THtCanvasClassInfo;
struct THtDrawInfo;

// The canvas class of the element's document; raises EHtLayoutAssertion
// when the document has none (its paths and brushes are made from it).
const THtCanvasClassInfo* CanvasClassOf(TElement& Element);

// The outline of R with the element's border radii as circular corners, in
// a winding path of the document's canvas class; empty for an empty R.
std::unique_ptr<THtPath> RoundedBoxPath(TElement& Element, const TRectF& R);
// The same with separate horizontal and vertical radii.
std::unique_ptr<THtPath> RoundedBoxPathXY(TElement& Element, const TRectF& R);
// A corner radius of a box grown by Grow on every side (negative shrinks);
// radii below Grow grow less, so sharp corners stay sharp.
float GrownCornerRadius(float Radius, float Grow);
// The outline of R with the element's corner radii each grown by Grow and
// scaled down to fit R; empty for an empty R.
std::unique_ptr<THtPath> GrownBoxPath(TElement& Element, const TRectF& R, float Grow);
// Adds the closed outline of R with four elliptical corners.
void CornerRadiiPath(THtPath& Path, const TRectF& R, const THtCornerRadii& Radii);
// The declared height when it is a positive absolute length (at most
// 1,000,000 pixels); else H := 0 and False.
bool DefiniteHeight(TElement& Element, float& H);
// R with its edges on whole device pixels on screen, as the canvas fills
// boxes, so that a border meets the backgrounds beside it; unchanged when
// paged, under a rotating or skewing matrix, or when the box would vanish.
TRectF PixelSnappedBox(const TElement& Element, const TRectF& R);
// The padding, content or border box by background-origin, offset by DI.
TRectF BackgroundOriginRect(TElement& Element, const THtDrawInfo& DI);
// Fills R with the visible background colour (with the element's opacity),
// without anti-aliasing.
void FillBackgroundColor(TElement& Element, const TRectF& R);
// The printable area of a page for the document element of a paged
// document: 0 when it needs no background of its own (no area, no colour,
// opaque white), 1 for an opaque colour, 2 for a translucent one.
int PageBackgroundRect(TElement& Element, TRectF& R);
// The style declares a background image that can be painted now (it is
// loaded, or it was requested and the URL still stands).
bool BackgroundImageReady(TElement& Element);
// The page area of the document element of a paged document below its
// top margin: 0 when its border box covers it already, 1 when an opaque
// colour fills it, 2 when a page band must paint it (R is then limited to
// the part of the border box on the page).
int PageBackgroundArea(TElement& Element, const THtDrawInfo& DI, TRectF& R);
// PageBackgroundArea answers 2 and the background image is ready.
bool PageBandNeedsImage(TElement& Element, const THtDrawInfo& DI, TRectF& R);
// The body's background fills every page of a paged document.
bool BodyBackgroundCoversPage(TElement& Element);
// The body's background is the canvas's: the root paints none of its own.
bool BodyBackgroundIsCanvas(TElement& Body);
// Paints the body's image and gradient inside the page band R.
void PaintBodyBackgroundOnPage(TElement& Element, const THtDrawInfo& DI, const TRectF& R);
