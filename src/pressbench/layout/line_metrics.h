#pragma once
// Line box metrics: the vertical measures of a line collected block by
// block in a THtLineSize, and turned into the line's height, ascent and
// margins when the line is finished. Adding blocks and finishing a line are
// TFlow operations (AddBlockToLineSize, FinishLineSize).

struct THtLineSize;
class THtLineBlock;

// The extra room above a candidate line and its natural height (ascent +
// descent), as the line breaker tests lines with them.
void FinishLineMetrics(const THtLineSize& Size, float& TopExtra, float& Natural);
// The largest ascent and descent of the visible baseline-aligned text
// blocks from First to Last.
void PlainTextAscentDescent(const THtLineBlock* First, const THtLineBlock* Last, float& Ascent, float& Descent);
