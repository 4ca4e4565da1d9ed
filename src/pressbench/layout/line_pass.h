#pragma once
// The line layout pass of a flow (TFlow::CalcLines): it walks the block
// chain from the first block not yet placed, decides where each line ends
// (break opportunities, word breaking and hyphenation, forced breaks, block
// boxes, floats, out-of-flow and atomic inline boxes, tabs) and hands each
// line to TFlow::CalcCurrentLine. Page decisions are asked of
// TPagedLines (paged_lines.h), line-clamp decisions of TLineClamp
// (line_clamp.h); multi-column and flex decisions are not taken here.

// Makes TFlow::CalcLines the line pass that element layout runs.
void InstallLineLayoutPass();
