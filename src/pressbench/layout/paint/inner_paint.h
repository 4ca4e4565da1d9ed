#pragma once
// The walk over an element's line blocks that DrawInnerElements runs once
// per z layer, the per-line ellipsis state it shares with the line text
// painter, and small helpers of the element painters.

#include "pressbench/canvas/text_split.h"
#include "pressbench/css/css_selector.h"
#include "pressbench/dom/ht_geometry.h"
#include "pressbench/layout/draw_info.h"

class TBaseElementStyle;
class TElement;
class TFlow;
class THtLineBlock;

// Ellipsis bookkeeping of the line being painted; reset for every layer.
struct THtLineEllipsisState
{
    qint32 Line = -1;
    bool EllipsisDrawn = false;
    bool ContentDrawn = false;

    void Reset() { *this = THtLineEllipsisState(); }
    // A run on another line starts the line afresh.
    void EnterLine(qint32 ALine)
    {
        if (ALine != Line) {
            Line = ALine;
            EllipsisDrawn = false;
            ContentDrawn = false;
        }
    }
};

// What the painters of one element's content share during a layer.
struct TInnerPaintPass
{
    TElement* Container = nullptr;  // owns Flow
    TFlow* Flow = nullptr;
    THtDrawInfo ChildDI;
    THtTextRunFlags MergeMask;
    bool TextLayouts = false;  // the surface takes text objects
    float PaintOriginX = 0;
    float PaintOriginY = 0;
    THtLineEllipsisState Line;
};

// The style has the pseudo-class.
bool StyleHasPseudo(const TBaseElementStyle* S, TCSSPseudoClass C);
TRectF ShiftedRect(const TRectF& R, float DX, float DY);
// The element declares a non-zero word spacing.
bool HasWordSpacing(const TElement* E);
// The z-index a block is painted in inside Container's content.
qint32 BlockZIndex(const TElement& Container, const THtLineBlock& B);
// Notes a box run for the ellipsis state of a text-overflow container.
void TrackBoxForEllipsis(TInnerPaintPass& Pass, const THtLineBlock& B);
// The relative top offset of an inline run in pixels, 0 when none applies;
// Shifted is the element that carries it.
float RelativeRunShift(const THtLineBlock& B, TElement*& Shifted);
