#pragma once
// Background painting: TElement::FillBackground paints the colour, the one
// background image and the one CSS gradient of an element (declared in
// element.h); these are the pieces of arithmetic it is built from.

#include "pressbench/dom/ht_geometry.h"

#include <QtGlobal>

class TElement;
class TElementBackground;

// A table cell by its display or by its element class.
bool IsTableCellBox(const TElement& Element);
// A table cell that the document's selection covers completely while the
// selection is shown.
bool IsSelectedCell(TElement& Element);
// The colour a selected cell is highlighted with: the system highlight
// colour at alpha 0x30.
quint32 SelectedCellColor();
// The size of one background-image tile in the positioning area Wa x Ha for
// an image of IW x IH pixels (cover, contain, declared sizes or the
// natural size); the size measures take Wa and Ha as their bases here.
void BackgroundTileSize(TElementBackground& B, float Wa, float Ha, float IW, float IH, float& TW, float& TH);
// How many whole tiles of Size widen the span [Low, High] to cover
// [ClipLow, ClipHigh] on each side; a centred tile keeps the two counts'
// difference even.
void CoverClipByTiles(float Low, float High, float ClipLow, float ClipHigh, float Size, bool Centred, int& Before,
                      int& After);
