#pragma once
// The one conversion of layout values to whole numbers. Geometry comes
// from documents (width: 1e30px, z-index: 1e9), so every conversion
// saturates at the ends of the int range and maps NaN to 0 instead of
// converting out of range.

#include <cmath>
#include <limits>

// A whole double within the int range.
inline int LayoutSaturate(double Whole)
{
    if (std::isnan(Whole))
        return 0;
    if (Whole >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (Whole <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(Whole);
}

// Rounds half away from zero.
inline int LayoutRound(float Value)
{
    return LayoutSaturate(std::round(double(Value)));
}

// Rounds half to even.
inline int LayoutRoundEven(float Value)
{
    return LayoutSaturate(std::nearbyint(double(Value)));
}

// Truncates towards zero.
inline int LayoutTrunc(float Value)
{
    return LayoutRound(std::trunc(Value));
}
