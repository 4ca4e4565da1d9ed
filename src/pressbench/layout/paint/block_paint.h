#pragma once
// What the block painter shares with the inner content painter. A context
// paints the backgrounds and borders of its in-flow blocks before any of
// their line content, as CSS orders it: text and inline boxes never lie
// under the background of a later block that overlaps them.

class TElement;
class TElementStyle;
struct THtDrawInfo;

// E is an in-flow, unpositioned block of its container's flow whose
// background and border belong to the first phase of the context around it.
// Anything else (floats, positioned boxes, inline-level boxes, flex items,
// tables, replaced and clipping boxes) paints itself where its run stands.
bool PaintsInBackgroundPhase(const TElement& E);
// E is a phase block whose context's first phase, run for DI's layer,
// painted its decorations already.
bool BackgroundsPaintedBefore(const TElement& E, const THtDrawInfo& DI);
// The first phase over Owner's flow (the part of the page in paged output):
// the decorations of its phase blocks and of theirs in turn. DI is the draw
// information of Owner's runs. False when nothing was walked.
bool PaintBlockBackgrounds(TElement& Owner, const THtDrawInfo& DI);
// Page backgrounds, shadow, background, border and outline of a block in
// its own layer; OwnPaint: the box itself is in view.
void PaintBlockDecorations(TElement& E, TElementStyle& S, const THtDrawInfo& DI, bool OwnPaint);
