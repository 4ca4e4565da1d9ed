#pragma once
// Line placement: the block kinds the placement of a line tells apart, and
// the trailing white-space tests that the line breaker shares with it. The
// placement itself is TFlow::CalcCurrentLine (line_placement.cpp).

class TElement;
class THtLineBlock;
struct THtLineInfo;

// Walks over neighbouring blocks in the trailing-space tests stop here.
constexpr int TrailingWalkLimit = 64;

// trfSpace and trfBlank.
bool IsBlankBlock(const THtLineBlock* B);
// A block without text that starts or ends an inline element.
bool IsInlineMarkBlock(const THtLineBlock* B);
// Out of flow, or an inline mark of no width.
bool IsEmptyLineBlock(const THtLineBlock* B);
// A blank whose white space collapses (normal, nowrap, pre-line), neither a
// forced break nor a tab.
bool IsCollapsibleBlank(const THtLineBlock* B);
// A wbr, or an empty block other than an out-of-flow float.
bool IsSkippableBlock(const THtLineBlock* B);
// C is empty and the nearest earlier non-empty block (not before First) is
// a blank of collapsing white space that is neither a break nor a tab.
bool CollapsibleSpaceContinuesAt(const THtLineBlock* C, const THtLineBlock* First);
// The summed width of the collapsible blanks met walking back from B,
// passing skippable blocks.
float CollapsibleBlankWidthBefore(const THtLineBlock* B);
// The line's float offsets (rounded) for the band Top .. Bottom of Owner.
void ReadLineOffsets(const TElement* Owner, THtLineInfo& L, float Bottom, float Top);
