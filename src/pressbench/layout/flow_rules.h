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
