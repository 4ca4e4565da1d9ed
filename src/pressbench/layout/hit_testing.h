#pragma once
// Hit testing of the layout tree. The element operations are declared in
// element.h (HitTest, ContainsPoint, HitTestEx, CollectElementsAt,
// GetNearestLineBlockAt) and defined in hit_testing.cpp with the
// document's ElementsFromPoint (document.h).

#include "pressbench/layout/element.h"
