#pragma once
// Flex layout of a flow whose owner is a flex container (TFlow::CalcFlexLines
// in flex_layout.cpp) and the item queries it is built from.

#include "pressbench/css/css_properties.h"

class TElement;

// The largest main size of an item without a max property.
constexpr float FlexNoMaxSize = 1e9f;

// A CSS length X along the main axis (Row: horizontal) of E turned into an
// outer size by E's box-sizing, paddings, borders (when declared) and
// margins.
float FlexOuterSize(const TElement* E, bool Row, float X);

// The gap along one axis (Columns: horizontal) of flex container Owner in
// pixels: normal is none, and so is a percentage of a height that is not
// definite.
float FlexGap(TElement* Owner, bool Columns);

// The cross alignment of item E in its container: its declared align-self,
// else the container's align-items.
TCSSAlignItems FlexItemAlignment(const TElement* E);
