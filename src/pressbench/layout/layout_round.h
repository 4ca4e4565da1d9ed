#pragma once
// The one conversion of layout values to whole numbers. Geometry comes
// from documents (width: 1e30px, z-index: 1e9), so every conversion
// saturates at the ends of the int range and maps NaN to 0 instead of
// converting out of range.

#include <cmath>
#include <limits>

// Rounds half away from zero.
inline int LayoutRound(float Value)
{
    if (std::isnan(Value))
        return 0;
    const double R = std::round(double(Value));
    if (R >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (R <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(R);
}

// Truncates towards zero.
inline int LayoutTrunc(float Value)
{
    return LayoutRound(std::trunc(Value));
}
