#pragma once
// Questions the page painter asks about absolute boxes that pages place by
// their offset: where a page may end one between lines, and whether one
// that runs on below its block carries on over the pages after.

class TElement;

// Whether the pages place the absolute box E by its top offset.
bool OffsetPaged(const TElement& E);

// The top of the first line of X's content that crosses Y, both on X's
// content box, looking into the blocks of its lines; Y when none does or
// when the line is taller than a page (Room) and would cross the next
// page's bottom as well. Budget bounds the lines looked at.
float LineCut(const TElement& X, float Y, float Room, int& Budget);

// The bottom on the page area of what E holds, Top being E's top there:
// its lines and blocks, not the room a set height leaves below them.
float ContentBottom(const TElement& E, float Top);

// Whether what runs out of a block around E is cut at the block's end: the
// block clips it, or it is a sheet E was laid out on.
bool KeptOnItsSheet(const TElement& E);

// Whether an absolute box around E pages on after this page by its offset,
// taking E along.
bool InsideBoxPagedByOffset(const TElement& E);
