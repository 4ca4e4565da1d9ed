#pragma once
// CSS colours beyond 8-bit ARGB: a value in one of fourteen colour spaces
// with Double channels, conversion between any two spaces (through linear
// sRGB, after the sample algorithms of CSS Color 4), reduction to ARGB for
// drawing, angle units and the color-mix() interpolation. A NaN channel is
// missing (the keyword none, or a powerless hue).

#include <QStringView>
#include <QtGlobal>

enum TCSSColorSpaceKind
{
    csSrgb,  // gamma-encoded red, green, blue, nominally 0..1
    csSrgbLinear,
    csDisplayP3,
    csA98Rgb,
    csProphotoRgb,  // D50 white
    csRec2020,
    csXyzD50,
    csXyzD65,
    csHsl,    // hue in degrees, saturation and lightness 0..100
    csHwb,    // hue in degrees, whiteness and blackness 0..100
    csLab,    // L 0..100, a, b (D50)
    csLch,    // L, chroma, hue in degrees
    csOklab,  // L 0..1, a, b
    csOklch,  // L, chroma, hue in degrees
};

struct TCSSColorValue
{
    TCSSColorSpaceKind Space = csSrgb;
    double C0 = 0;
    double C1 = 0;
    double C2 = 0;
    double Alpha = 1;  // 0..1
};

// How color-mix() goes round the hue circle.
enum THueMethod
{
    hmShorter,
    hmLonger,
    hmIncreasing,
    hmDecreasing
};

// The CSS names ("srgb", "display-p3", "xyz" for xyz-d65, ...), without
// regard to ASCII case; False with Space csSrgb for any other name.
bool ColorSpaceFromName(QStringView Name, TCSSColorSpaceKind& Space);
bool IsPolarColorSpace(TCSSColorSpaceKind Space);
TCSSColorValue SetColorValue(TCSSColorSpaceKind Space, double C0, double C1, double C2, double Alpha);
TCSSColorValue ARGBToColorValue(quint32 ARGB);
// Channels clipped to the sRGB gamut (no gamut mapping); missing ones are 0.
quint32 ColorValueToARGB(const TCSSColorValue& Value);
// The value in another space; alpha is kept. Missing channels count as 0.
TCSSColorValue ConvertColorValue(const TCSSColorValue& Value, TCSSColorSpaceKind Space);
double NormalizeHue(double H);  // into [0, 360)
// "deg", "grad", "rad" and "turn" without regard to ASCII case; False with
// 0 for any other unit.
bool AngleToDegrees(QStringView Unit, double Value, double& Degrees);
// color-mix() of C1 and C2 in Space, P the share of C2 (0..1). The result
// alpha is multiplied by AlphaMultiplier (for percentages below 100 %).
void MixColorValues(const TCSSColorValue& C1, const TCSSColorValue& C2, TCSSColorSpaceKind Space,
                    TCSSColorValue& Result, double AlphaMultiplier, double P, THueMethod HueMethod);
