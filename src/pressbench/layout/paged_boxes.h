#pragma once
// The paged-box helpers that are no element members: the page property
// matcher, the next page's orientation and the offset guards that keep
// paged x coordinates on the sheet.

#include "pressbench/css/css_properties.h"

class TElement;
class TStyledHTMLNode;

// The document itself, or its "html" element, absolutely or fixed
// positioned in a paged document.
bool IsPositionedRoot(const TStyledHTMLNode* Node);
bool PageSelectorMatches(const TElement* Element, int PageIndex);
void PageOrientationFromAttributes(const TElement* Element);

float PagedRightLimit(float LeftMargin, float RightMargin, float PageWidth);
float ClampRunawayX(float OffsetSum, float Limit, float X);
float PositionedOffset(TElementPosition Position, float Offset, float Value);
float FloatAwareOffset(TElementPosition Position, TFloat Float, float Offset, float Value);
