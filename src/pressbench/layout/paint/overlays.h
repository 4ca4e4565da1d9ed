#pragma once
// The overlays that an unpaged paint pass draws over the element tree: the
// blended selection outline, the touch selection handles and the size label
// of the element being resized. They are THtDocument members
// (AddSelectionRect, DrawBlendedSelection, DrawSelectionHandles,
// DrawResizeHint, defined in overlays.cpp); this header holds the geometry
// they share with their tests.

#include "pressbench/dom/ht_geometry.h"

#include <QString>
#include <QtGlobal>

#include <vector>

class THtCanvas;
class TElement;

// The shapes of the touch-selection handle glyph.
enum THtSelectHandleStyle : quint8
{
    shsDefault,  // drawn as shsDrop
    shsCircle,
    shsDrop,
    shsSquare
};

// The colour of the touch-selection handle and its stem.
constexpr quint32 SelectionHandleColor = 0xA09090FEu;

// The vertical overlap of two spans, never negative.
float SpanOverlap(float Top1, float Bottom1, float Top2, float Bottom2);
// Inserts R into Rects (ordered by Top, pieces of one line left to right).
void InsertSelectionRect(std::vector<TRectF>& Rects, const TRectF& R);
// Merges the rectangles that continue one line into one.
void MergeSelectionLines(std::vector<TRectF>& Rects);
// The corners of the one closed outline around merged rectangles, in
// drawing order.
std::vector<TPointF> BlendedSelectionOutline(const std::vector<TRectF>& Rects);
// The label of the element being resized ("25%", "120 px").
QString ResizeHintText(const TElement& E);
// The handle glyph of Style centred below the stem end (X, Y).
void DrawHandleGlyph(THtCanvas& Canvas, float Radius, quint32 Colour, THtSelectHandleStyle Style, float Y, float X);
