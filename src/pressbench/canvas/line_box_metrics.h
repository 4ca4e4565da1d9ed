#pragma once
// Line-box functions of layout, in units of 1/64 pixel. Line boxes are not
// snapped (LineBoxModeOff answers True): layout and the back-ends, which ask
// it first, keep their ordinary line metrics.

bool LineBoxModeOff();
float RoundToLayoutUnit(double X);
float LineHeightFromFactor(float Factor, float FontSize);
void SplitLineBoxLeading(float Top, float Height, float& OutTop, float& OutRest, float LineHeight);
float SuperSubBaselineShift(bool Super, float FontSize);
// Scales the three font-unit values to pixels; answers the scaled line gap.
float ChromeBoxMetrics(float Ascent, float Descent, float LineGap, float& LineHeight, float& DescentF, float& AscentF,
                       float UnitsPerEm, float Height);
