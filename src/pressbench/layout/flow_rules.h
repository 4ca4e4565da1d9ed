#pragma once
// Which boxes leave the normal flow, and which keep out of their
// container's floats: rules the layout passes share.

#include "pressbench/css/css_properties.h"

class TElement;

// Absolute, fixed and running boxes are out of the flow.
inline bool IsOutOfFlowPosition(TElementPosition P)
{
    return P == epAbsolute || P == epFixed || P == epRunning;
}

// The element starts a formatting context of its own, so it keeps out of
// the floats of its container.
bool AvoidsFloats(const TElement* E);

// The element whose padding box holds an absolutely positioned box E: the
// nearest element from E's container up that is the root, positioned,
// floated or transformed.
TElement* AbsoluteContainingElement(const TElement* E);

// A root that is neither positioned, floated nor transformed: boxes it holds
// are placed in the viewport.
bool IsPlainRoot(const TElement* A);
