#pragma once
// Wrap pins: tables that a converter pulled up beside the text before them
// (relatively positioned with a negative top and marked
// "data-dud-wrap-pin"). One measuring layout on an endless page records
// where each table sat against the lines beside it; while paging the table
// becomes a float band beside those lines on whatever page they land, when
// it still fits there.
//
// The operations are members of THtDocument (document.h, "wrap pins"),
// built in wrap_pins.cpp.

#include "pressbench/dom/ht_geometry.h"

#include <QString>

class TElement;

struct THtWrapPin
{
    TElement* M = nullptr;       // the pinned table (not owned)
    TElement* Cont = nullptr;    // the block whose flow holds table and lines
    TElement* Anchor = nullptr;  // the block of the first line overlapped
    float D = 0;                 // table top minus the anchor line's y
    float Span = 0;              // the table's own line's y minus the anchor line's y
    TRectF Rect;                 // the table's outer rectangle when measured
    float W0 = 0;                // the container's inner width when measured
    float DL = 0;                // extra gap left of the table
    float DR = 0;                // extra gap right of the table
    bool Active = false;         // a float band on the current page
    float BandTop = 0;           // y of that band in the container
};

// The resolved "top" offset of a relatively positioned element.
float WrapPinLift(const TElement* E);

// "DL,DR" of the attribute; anything without a comma gives 0 and 0.
void ReadWrapPinGaps(const QString& Value, float& DL, float& DR);
