#pragma once
// Visual order of lines whose paragraph-direction text sits inside an
// element of the opposite dir: levels per block and their reversal, so
// that such text reads in its own direction inside the reversed run.

#include <vector>

class TElement;
class THtLineBlock;

// Unicode rule L2 over block levels: from the highest level down to the
// lowest odd level, every maximal run at or above it is reversed. The
// answer lists the logical indexes in visual order.
std::vector<int> VisualOrder(const std::vector<int>& Levels);

// LineRTL matches the owner's direction, the line holds no tab or block
// box, and a block of the paragraph class lies inside an opposite-dir
// element.
bool HasSameDirScopeRun(const TElement* Owner, THtLineBlock* FirstBox, THtLineBlock* LastBox, bool LineRTL);

// A leading start mark of an element of the paragraph direction whose
// content on the line is its own takes the paragraph class, so that its
// decoration stays at the start (its old class is kept in IsoWas).
void FixLeadingEdgeClasses(THtLineBlock* FirstBox, THtLineBlock* LastBox, const TElement* Owner, bool LineRTL);

// The widths of inline start and end marks follow the visual place of
// their element's content: the left decoration goes to whichever mark sits
// at the content's visual left, the right one to the mark at its right.
void RedistributeEdgeWidths(THtLineBlock* FirstBox, THtLineBlock* LastBox, bool LineRTL);

// An ltr line whose rtl-dir element starts or ends in neutral text on it
// (and holds no digits or blocks of their own scope) must be resolved
// again with the element as an isolate.
bool LtrLineHasRtlScope(const TElement* Owner, THtLineBlock* FirstBox, THtLineBlock* LastBox);

// Reorders the in-flow blocks of a line by their levels and writes their
// new Left and NestLvl (level + 1); True when a block moved. Avail is the
// width the line may fill.
bool ReorderBidiScopes(const TElement* Owner, THtLineBlock* FirstBox, THtLineBlock* LastBox, float Avail, bool LineRTL);
