#pragma once
// What the block painter shares with the inner content painter. A context
// paints the backgrounds and borders of its in-flow blocks before any of
// their line content, as CSS orders it: text and inline boxes never lie
// under the background of a later block that overlaps them.

class TElement;
struct THtDrawInfo;

// E is an in-flow block (unpositioned, not floated, no context or clip of
// its own) whose context's first phase, run for DI's layer, painted its
// decorations already.
bool BackgroundsPaintedBefore(const TElement& E, const THtDrawInfo& DI);
// The first phase over Owner's flow (the part of the page in paged output):
// the decorations of its phase blocks and of theirs in turn. DI is the draw
// information of Owner's runs. False when nothing was walked.
bool PaintBlockBackgrounds(TElement& Owner, const THtDrawInfo& DI);
