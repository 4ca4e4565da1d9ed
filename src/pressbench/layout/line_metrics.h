#pragma once
// Line box metrics: the vertical measures of a line collected block by
// block in a THtLineSize, and turned into the line's height, ascent and
// margins when the line is finished. Adding blocks and finishing a line are
// TFlow operations (AddBlockToLineSize, FinishLineSize).

class TElement;
struct THtLineSize;
class THtLineBlock;

// How far a sub- or superscript block moves its baseline up (negative:
// down); 0 for other alignments.
float BaselineRaise(const THtLineBlock* B);

// The extra room above a candidate line of the blocks First..Last and its
// natural height (ascent + descent), by the same leading as the placed line.
void FinishLineMetrics(const TElement* Owner, const THtLineBlock* First, const THtLineBlock* Last, bool HasVisibleText,
                       bool HasAtomic, THtLineSize Size, float& TopExtra, float& Natural);
// The largest ascent and descent of the visible baseline-aligned text
// blocks from First to Last.
void PlainTextAscentDescent(const THtLineBlock* First, const THtLineBlock* Last, float& Ascent, float& Descent);
