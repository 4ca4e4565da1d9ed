#pragma once
// Dragging and interactive sizing of elements. The element operations
// (BeginDrag, DragMove, EndDrag, BeginSizing, SizeTrack, EndSizing) are
// declared in element.h and defined in drag_sizing.cpp.

#include "pressbench/css/css_properties.h"

class TElementStyle;

// The CSS resize value lets the user size the width (height).
bool ResizesWidth(TElementResize R);
bool ResizesHeight(TElementResize R);

// The computed left (Horizontal) or top in whole zoomed CSS pixels;
// percentages of Base; 0 for auto.
int DragWholeOffset(TElementStyle& S, bool Horizontal, const float* Base);
