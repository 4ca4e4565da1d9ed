/*
 * Computes line heights, leading, super- and subscript shifts and font metrics, snapping values to
 * 1/64 pixel or to whole pixels so that layout works on fixed steps. A font size is clamped and
 * snapped before a height or shift is derived from it. The functions share no state and need no
 * call order.
 */
#include "pressbench/canvas/line_box_metrics.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double LayoutUnits = 64;
constexpr double MinLayoutValue = -33554432;
constexpr double MaxLayoutValue = 33554431;
constexpr double MaxFontSize = 33554430;

// The font size in whole layout units.
double SnappedFontUnits(float FontSize)
{
    return std::floor(std::clamp(double(FontSize), 0.0, MaxFontSize) * LayoutUnits + 0.5);
}

}  // namespace

bool LineBoxModeOff()
{
    return true;
}

float RoundToLayoutUnit(double X)
{
    X = std::clamp(X, MinLayoutValue, MaxLayoutValue);
    // The small bias keeps a product just under a whole unit from losing that unit to floor.
    return float(std::floor(X * LayoutUnits + 1e-7) / LayoutUnits);
}

float LineHeightFromFactor(float Factor, float FontSize)
{
    const double Snapped = SnappedFontUnits(FontSize) / LayoutUnits;
    const float Percent = Factor * 100;
    return RoundToLayoutUnit(Snapped * double(Percent) / 100);
}

void SplitLineBoxLeading(float Top, float Height, float& OutTop, float& OutRest, float LineHeight)
{
    const double E = std::nearbyint(double(RoundToLayoutUnit(LineHeight)) * LayoutUnits);
    // Half the leading goes above, floored to whole pixels: Top 12, Height 4 and LineHeight 19
    // leave 3, so OutTop is 13 and OutRest 6, which still add up to 19.
    OutTop = float(double(Top) + std::floor((E - (double(Top) + double(Height)) * LayoutUnits) / 2 / LayoutUnits));
    OutRest = float(E / LayoutUnits - double(OutTop));
}

float SuperSubBaselineShift(bool Super, float FontSize)
{
    const double A = SnappedFontUnits(FontSize);
    const double Shift = std::floor(A / (Super ? 3 : 5));
    return float(Shift / LayoutUnits + 1);
}

float ChromeBoxMetrics(float Ascent, float Descent, float LineGap, float& LineHeight, float& DescentF, float& AscentF,
                       float UnitsPerEm, float Height)
{
    // A face without units per em has no usable metrics: everything is 0.
    auto Scaled = [&](float V) {
        return UnitsPerEm > 0 ? float(std::floor(double(V) * Height / UnitsPerEm + 0.5)) : 0.0f;
    };
    const float A = Scaled(Ascent);
    const float D = Scaled(Descent);
    const float G = Scaled(LineGap);
    // A gap of 3 adds 1 here but 3 to LineHeight, so AscentF and DescentF need not add up to the
    // line height.
    AscentF = A + std::floor(G / 2);
    DescentF = D;
    LineHeight = A + D + G;
    return G;
}
