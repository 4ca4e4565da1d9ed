#include "pressbench/canvas/color_space.h"

#include <algorithm>
#include <cmath>

namespace {

// Components outside 0 .. 1 are limited to the byte range.
quint32 Channel(double x)
{
    const double v = std::trunc(x * 255 + 0.5);
    return v > 0 ? quint32(std::min(v, 255.0)) : 0;
}

}  // namespace

quint32 THtColorSpace::ConvertFloat(double a, double b, double c, double /*d*/) const
{
    return 0xFF000000u | (Channel(c) << 16) | (Channel(b) << 8) | Channel(a);
}
