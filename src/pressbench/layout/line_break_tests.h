#pragma once
// Questions the line breaker and its paged flex step ask: whether preserved
// trailing spaces of pre-wrap lines hang past the line end, and whether a
// flex container's subtree can be cut between pages like plain flow
// content. Every walk is bounded: the run scans by HangScanLimit, the
// subtree tests by a work budget passed by reference.

#include "pressbench/css/css_properties.h"

class TElement;
class TFlow;
class THtLineBlock;

constexpr int HangScanLimit = 512;

// ContentBottom's answer when its budget ran out.
constexpr float ContentBottomUnknown = 3.4028235e38f;

bool IsEmptyInlineMark(const THtLineBlock* Block);
bool HangsAtLineEnd(const THtLineBlock* Block, const THtLineBlock* Stop);
bool CanHang(const THtLineBlock* Block, const THtLineBlock* Stop);
float WidthWithoutHangingSpaces(const THtLineBlock* Last, const THtLineBlock* First, const THtLineBlock* Stop,
                                bool KeepLast, float Width);

// A flex container that paging never splits (absolutely positioned or
// fixed): it is laid out as flex on every page.
bool IsUnsplitFlex(const TElement* E);
bool AlignNeedsMeasure(const TElement* E, TCSSAlignItems Align);
bool FlexNeedsMeasure(const TElement* E);
THtLineBlock* FirstVisibleBlock(const TFlow* Flow);

// Budget is decremented per visited element; an exhausted budget answers
// False.
bool IsSimpleFlowSubtree(const TElement* E, int Depth, bool& HasContent, int& Budget, int& MaxDepth);
float ContentBottom(const TElement* E, int& Budget);
