#pragma once
// The colour functions of CSS values (hsl(), hwb(), lab(), lch(), oklab(),
// oklch(), color(), color-mix(), light-dark()) read from a token sequence,
// the channel clamp, and the HSL conversions behind the light-to-dark
// rewriting of colours.

#include "pressbench/css/css_token_sequence.h"
#include "pressbench/dom/css_colour_spaces.h"

#include <QStringView>
#include <QtGlobal>

enum TCSSColorFunctionKind
{
    cfkNone,
    cfkHsl,  // hsl and hsla
    cfkHwb,
    cfkLab,
    cfkLch,
    cfkOklab,
    cfkOklch,
    cfkColor,
    cfkColorMix,
    cfkLightDark
};

// Nesting of colour arguments (color-mix(), light-dark()) beyond this is refused.
constexpr int MaxColorNesting = 8;

// Without regard to ASCII case.
TCSSColorFunctionKind ColorFunctionKind(QStringView Name);
bool IsColorFunction(QStringView Name);

// The colour function at Seq.T into Value; Depth counts enclosing colour
// arguments (0 at the top). On failure the cursor is on the function's ")"
// (or past the end).
bool ReadColorFunction(TCSSTokenSequence& Seq, TCSSColorValue& Value, int Depth);
// One colour argument: a colour function, or an identifier, hash or rgb()
// read by ReadColor as an sRGB value. Refused past MaxColorNesting.
bool ReadColorValue(TCSSTokenSequence& Seq, TCSSColorValue& Value, int Depth);

// 0 for x not above 0 (NaN too), 255 above 255, else x rounded half to even.
quint32 ClampChannel(double x);

// Hue, saturation and lightness 0..1 (hue below 1) of the colour's channels.
void RGBToHSL(quint32 Color, float& Hue, float& Saturation, float& Lightness);
// 0x00RRGGBB.
quint32 HSLToRGB(float Lightness, float Saturation, float Hue);

// Rewrite one colour token in place for a dark theme: text colours become
// light, backgrounds dark (a near-white background becomes "transparent").
void LightenColorToken(TCSSToken& Token);
void DarkenColorToken(TCSSToken& Token);
