#pragma once
// Which boxes leave the normal flow, and which keep out of their
// container's floats: rules the layout passes share.

#include "pressbench/css/css_properties.h"
#include "pressbench/dom/ht_geometry.h"

class TElement;
struct TElementRareState;
class THtDocument;
class TElementStyle;
class TStyledHTMLNode;

// Absolute, fixed and running boxes are out of the flow.
inline bool IsOutOfFlowPosition(TElementPosition P)
{
    return P == epAbsolute || P == epFixed || P == epRunning;
}

// The element starts a formatting context of its own, so it keeps out of
// the floats of its container.
bool AvoidsFloats(const TElement* E);

// A content width of E (min- or max-content) under E's own fixed
// max-width: what E asks of the widths of the box around it.
float CappedContentWidth(TElement* E, float Width);
// What E adds to the min-content width of the box around it: its capped
// min-content width, or nothing for a replaced box that a percentage width
// or max-width sizes by its container (such a picture shrinks to fit).
float MinContentContribution(TElement* E);

// How far the relatively positioned E moves from its place: its top or
// else bottom offset, and its start-side offset or else the other one.
TPointF RelativeOffset(const TElement& E);

// The left (Left) or right margin of S is auto.
bool MarginAuto(TElementStyle* S, bool Left);

// The element whose padding box holds an absolutely positioned box E: the
// nearest element from E's container up that is the root, positioned,
// floated or transformed.
TElement* AbsoluteContainingElement(const TElement* E);

// Whether the absolute box E is placed against the initial containing block.
bool InitialBlockRelative(const TElement* E);

// Whether the absolute box E ran on below the page that ended its block:
// the document paints it on the pages after, by its offset.
bool RunsBelowBlock(const TElement& E);

// The ancestor whose padding box an absolute box with auto offsets
// starts from; the container when there is none.
const TStyledHTMLNode* StaticPositionAncestor(const TElement* E);

// The containing rectangle of a positioned box and how it is measured.
struct TContainingBlock
{
    TRectF R;
    float Width = 0;
    float Height = 0;
    bool ViewportRelative = false;
    // Where the block's origin lies from the origin the box is placed
    // against (the padding box of its containing element): non-zero only
    // for the viewport of a root with a margin or border of its own.
    float OriginX = 0;
    float OriginY = 0;
};

// The containing rectangle of the absolute, fixed or running box E: the
// padding box of its containing element, the viewport or a page band.
TContainingBlock ContainingBlockOf(TElement* E);

// The top the absolute box E takes in its containing block by its top
// offset, moved up by what earlier pages printed of that block; false
// while the offset is auto.
bool PositionedTop(TElement* E, float& Top);

// Starts this paging run's placement of an absolute box by its top offset:
// no shift yet and no line cut of an earlier page.
void StartOffsetRun(TElementRareState& R, const THtDocument& Doc);

// Moves an absolute box the pages place by its top offset down by what the
// page before cut off above a line, once that page is done.
void TakeLineCut(TElement& E);

// The top on this page's area of an absolute box the pages place by its
// top offset (FOffsetPage set), after TakeLineCut.
float OffsetTopOnPage(TElement& E);

// The top on this page's area of A's inner box.
float BlockTopOnPage(const TElement& A);

// How far down this page's area the absolute box E placed by its offset may
// print: the page's height, or the end of what this page prints of E's
// containing block when a page cut ends that block here (the next page
// goes on from there). GoesOn tells whether a later page shows the rest.
float OffsetBoxRoom(const TElement& E, bool& GoesOn);

// A root that is neither positioned, floated nor transformed: boxes it holds
// are placed in the viewport.
bool IsPlainRoot(const TElement* A);
