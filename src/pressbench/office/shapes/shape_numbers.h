#pragma once
// Number forms the shape writers share.

#include "pressbench/dom/ht_text.h"

#include <QString>

#include <cmath>

// At most two decimals, trailing zeros dropped.
inline QString Dec2(double Value)
{
    return FloatToStrDec(2, Value);
}

// Rounded to the nearest integer, halves to even; values no int holds
// (and NaN) are clamped, so absurd geometry stays printable.
inline int RoundPixels(double Value)
{
    if (!(Value == Value))
        return 0;
    return int(std::nearbyint(std::fmax(-2e9, std::fmin(2e9, Value))));
}
