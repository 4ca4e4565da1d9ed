#pragma once
// Where a background gradient's tiles lie (declared size and position,
// repeat), the page band that runs one gradient on from page to page, and
// the colour that text takes from a background clipped to it.

#include "pressbench/css/measure.h"
#include "pressbench/dom/ht_geometry.h"

#include <QtGlobal>

class TElement;
class THtNode;
struct TGradientTile;
struct THtDrawInfo;

// The offset of a position inside the free space Free (the caller has made
// Free the measure's percentage base); Low and High are the keywords of
// the axis (mfLeft and mfRight, or mfTop and mfBottom).
float BackgroundPositionOffset(TMeasure& M, TMeasureFlag Low, TMeasureFlag High, float Free);
// The tile of the element's gradient for the positioning area R; answers
// RepeatY.
bool GradientTileFor(TElement& Element, const TRectF& R, TGradientTile& Tile);
// Paints the element's gradient into R as positioned, possibly repeated
// tiles when its background declares a size or a position; False leaves
// the gradient to the caller.
bool PaintElementGradientTiles(TElement& Element, const THtDrawInfo& DI, const TRectF& R);
// The declared size is what a whole-pixel zoomed fill would paint.
bool GradientSizeMatchesZoomed(TElement& Element, const TGradientTile& Tile);
// A visible colour, or an image or gradient declared as background-image.
bool HasOwnBackground(TElement& Element);
// Paints the root's (or, standing in for it, the body's) gradient as one
// band across the pages of a paged document; False paints nothing.
bool PaintPageBandGradient(TElement& Element, bool IsBody);
bool ClipsBackgroundToText(THtNode* Node);
// Straight-alpha source-over of Top on Bottom.
quint32 BlendOver(quint32 Top, quint32 Bottom);
// The mean colour of the element's gradient over its background colour.
bool ClipTextBackgroundColor(TElement& Element, quint32& C);
// From Node up, the first background clipped to text with a visible colour.
bool FindClipTextBackground(THtNode* Node, quint32& C);
// The colour of the element's text when an ancestor clips its background
// to the text and the text is not opaque.
bool ClipTextFillColor(TElement& Element, quint32& C);
