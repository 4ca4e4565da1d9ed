#pragma once
// THtDrawInfo: the record that every paint, hit-test and mouse walk passes
// down the element tree.

#include <QtGlobal>

class TElement;

struct THtDrawInfo
{
    qint32 ZIndex = 0;  // the z-index layer being painted
    // Offset from the coordinates of the current containing flow to
    // surface coordinates.
    float CX = 0;
    float CY = 0;
    // Origin of the nearest containing block of absolutely positioned
    // descendants.
    float ACX = 0;
    float ACY = 0;
    // The element whose flow's in-flow blocks painted their backgrounds and
    // borders for this layer already, before any line content (not owned).
    const TElement* BackgroundsPaintedIn = nullptr;
};
