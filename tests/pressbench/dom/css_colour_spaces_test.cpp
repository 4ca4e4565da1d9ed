/*
 * Checks conversion between CSS colour spaces, mixing, hue angles and the final step to a 32-bit
 * ARGB number. A colour value carries its space, three channels and an alpha; what the channels
 * mean depends on the space, and NaN marks a missing one. Values are built with SetColorValue or
 * ARGBToColorValue, passed through ConvertColorValue or MixColorValues, and compared channel by
 * channel within a tolerance. Conversion does not clip, so display-p3 red has an srgb red above 1;
 * ColorValueToARGB brings the channels into range.
 */
#include "pressbench/dom/css_colour_spaces.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <vector>

namespace {

struct TTriple
{
    // The order follows the space. The hue is C0 in hsl and hwb but C2 in lch and oklch.
    double C0, C1, C2;
};

// A NaN channel fails EXPECT_NEAR whatever the tolerance, so missing hues have to be tested with
// std::isnan instead. A tolerance of 0 asks for equal values.
void ExpectChannels(const TCSSColorValue& Value, const TTriple& Expected, double Tolerance)
{
    EXPECT_NEAR(Value.C0, Expected.C0, Tolerance);
    EXPECT_NEAR(Value.C1, Expected.C1, Tolerance);
    EXPECT_NEAR(Value.C2, Expected.C2, Tolerance);
}

TCSSColorValue Srgb(double R, double G, double B, double Alpha = 1)
{
    return SetColorValue(csSrgb, R, G, B, Alpha);
}

}  // namespace

TEST(HtColourSpaces, ToARGBClipsChannels)
{
    EXPECT_EQ(ColorValueToARGB(Srgb(1, 0, 0)), 0xFFFF0000u);
    // 1.2 is cut to 1 and -0.1 to 0, while 0.5 gives 127.5 and rounds to 0x80, for the channel and
    // for alpha alike.
    EXPECT_EQ(ColorValueToARGB(Srgb(1.2, -0.1, 0.5, 0.5)), 0x80FF0080u);
    // Missing channels count as 0, and so does a missing alpha, which makes the result fully
    // transparent.
    EXPECT_EQ(ColorValueToARGB(Srgb(NAN, 1, NAN, NAN)), 0x0000FF00u);
    EXPECT_EQ(ColorValueToARGB(SetColorValue(csHsl, 120, 100, 50, 1)), 0xFF00FF00u);
    // Whiteness and blackness add up to 120, so the hue drops out and the grey is 60 / 120 = 0.5,
    // which is 0x80.
    EXPECT_EQ(ColorValueToARGB(SetColorValue(csHwb, 0, 60, 60, 1)), 0xFF808080u);  // whiteness + blackness >= 100
    EXPECT_EQ(ColorValueToARGB(SetColorValue(csOklch, 0.627955, 0.257683, 29.23388, 1)), 0xFFFF0000u);
    EXPECT_EQ(ColorValueToARGB(SetColorValue(csDisplayP3, 1, 0, 0, 1)), 0xFFFF0000u);  // out of gamut, clipped
}

// Expected values from an independent implementation with the published
// CSS Color 4 matrices.
TEST(HtColourSpaces, ConversionsMatchSampleValues)
{
    struct Case
    {
        TCSSColorSpaceKind From;
        TTriple Source;
        TCSSColorSpaceKind To;
        TTriple Expected;
        double Tolerance;
    };
    // The scales differ: lightness runs to 100 in lab and lch but to 1 in oklab and oklch, hence
    // the wider tolerance on lab and lch results. An example by hand is (0.2, 0.4, 0.6): the
    // smallest channel gives whiteness 20, the largest gives blackness 100 - 60 = 40, the hsl
    // lightness is their middle, 40, and the hue is 60 * (4 - 0.5) = 210.
    const std::vector<Case> Cases = {
        {csSrgb, {1, 0, 0}, csLab, {54.290541, 80.804928, 69.890965}, 2e-3},
        {csSrgb, {1, 0, 0}, csOklch, {0.627955, 0.257683, 29.233880}, 1e-3},
        {csDisplayP3, {1, 0, 0}, csSrgb, {1.093066, -0.226742, -0.150135}, 1e-4},
        {csSrgb, {1, 1, 1}, csXyzD65, {0.950456, 1.0, 1.089058}, 1e-4},
        {csSrgb, {1, 0, 0}, csXyzD50, {0.436066, 0.222493, 0.013924}, 1e-4},
        {csSrgb, {0, 1, 0}, csA98Rgb, {0.564972, 1.0, 0.234424}, 1e-4},
        {csSrgb, {0, 0, 1}, csProphotoRgb, {0.336205, 0.137630, 0.922866}, 1e-4},
        {csSrgb, {1, 0.5, 0}, csRec2020, {0.835716, 0.506393, 0.144611}, 1e-4},
        {csSrgb, {0.2, 0.4, 0.6}, csHwb, {210, 20, 40}, 1e-6},
        {csSrgb, {0.2, 0.4, 0.6}, csHsl, {210, 50, 40}, 1e-6},
        {csSrgb, {0.2, 0.4, 0.6}, csSrgbLinear, {0.033105, 0.132868, 0.318547}, 1e-5},
        {csRec2020, {0.3, 0.6, 0.9}, csDisplayP3, {-0.108523, 0.648666, 0.914152}, 1e-4},
        {csOklch, {0.7, 0.15, 200}, csSrgb, {-0.316508, 0.724403, 0.764399}, 1e-4},
        {csLch, {50, 40, 120}, csSrgb, {0.387560, 0.500994, 0.220842}, 1e-4},
        {csProphotoRgb, {0.4, 0.5, 0.6}, csA98Rgb, {0.396294, 0.585890, 0.668988}, 1e-4},
        {csXyzD50, {0.3, 0.4, 0.5}, csOklab, {0.730094, -0.093400, -0.059037}, 1e-4},
        {csHwb, {210, 20, 30}, csLab, {46.559234, -4.224289, -40.519458}, 2e-3},
        {csOklab, {0.6, 0.1, -0.1}, csLch, {51.486820, 51.209283, 315.155101}, 2e-3},
        {csHsl, {30, 80, 40}, csXyzD50, {0.260207, 0.201817, 0.024678}, 1e-4},
        {csSrgb, {0.25, 0.5, 0.75}, csOklab, {0.585550, -0.039415, -0.111505}, 1e-4},
    };
    for (const Case& C : Cases) {
        // ExpectChannels reports failures at its own lines, so this trace is what tells which row
        // was running.
        SCOPED_TRACE(testing::Message() << "space " << C.From << " to " << C.To);
        const TCSSColorValue Result =
            ConvertColorValue(SetColorValue(C.From, C.Source.C0, C.Source.C1, C.Source.C2, 0.25), C.To);
        EXPECT_EQ(Result.Space, C.To);
        // Compared exactly, because a conversion must pass alpha on untouched.
        EXPECT_EQ(Result.Alpha, 0.25);
        ExpectChannels(Result, C.Expected, C.Tolerance);
    }
}

TEST(HtColourSpaces, EverySpaceRoundTrips)
{
    // The loop counts through the enum, so it relies on csSrgb being first, csOklch being last and
    // no gaps between them. A space added outside these ends would go untested.
    for (int Space = csSrgb; Space <= csOklch; ++Space)
        for (const quint32 ARGB : {0xFF336699u, 0x80FF8000u, 0xFF000000u, 0xFFFFFFFFu, 0xFF808287u}) {
            // Black, white and the faintly tinted grey are the hard cases, since their hue is
            // missing or rests on a tiny chroma. The result still has to land on the same 8-bit
            // channels.
            const TCSSColorValue There = ConvertColorValue(ARGBToColorValue(ARGB), TCSSColorSpaceKind(Space));
            EXPECT_EQ(ColorValueToARGB(There), ARGB) << "space " << Space << " colour " << std::hex << ARGB;
            EXPECT_EQ(ColorValueToARGB(ConvertColorValue(There, csSrgb)), ARGB) << "space " << Space;
        }
}

TEST(HtColourSpaces, PowerlessHues)
{
    const TCSSColorValue Hsl = ConvertColorValue(Srgb(1, 1, 1), csHsl);
    EXPECT_TRUE(std::isnan(Hsl.C0));
    EXPECT_EQ(Hsl.C1, 0);
    EXPECT_NEAR(Hsl.C2, 100, 1e-9);
    EXPECT_TRUE(std::isnan(ConvertColorValue(Srgb(1, 1, 1), csOklch).C2));
    EXPECT_TRUE(std::isnan(ConvertColorValue(Srgb(0.5, 0.5, 0.5), csLch).C2));
    EXPECT_TRUE(std::isnan(ConvertColorValue(Srgb(0.3, 0.3, 0.3), csHwb).C0));
    EXPECT_TRUE(std::isnan(ConvertColorValue(SetColorValue(csOklab, 0.5, 0, 0, 1), csOklch).C2));
    // A grey with a faint tint keeps its hue in oklch.
    const TCSSColorValue Tinted = ConvertColorValue(ARGBToColorValue(0xFF808287), csOklch);
    // The limit below which a hue is dropped therefore has to lie under the small chroma of this
    // grey.
    EXPECT_NEAR(Tinted.C2, 268.505, 0.01);
    // A missing hue counts as 0.
    EXPECT_EQ(ColorValueToARGB(SetColorValue(csLch, 50, 0, NAN, 1)),
              ColorValueToARGB(SetColorValue(csLch, 50, 0, 0, 1)));
}

TEST(HtColourSpaces, MixingMatchesIndependentValues)
{
    struct Case
    {
        TCSSColorValue C1, C2;
        TCSSColorSpaceKind Space;
        // P is the weight of C2: alphas 0.5 and 1 at 0.25 give 0.5 * 0.75 + 1 * 0.25 = 0.625.
        double P;
        // Chooses the way round the hue circle. From 30 to 300, increasing goes up 270 and has its
        // middle at 165, while decreasing goes down 90 and has it at -15, which is 345.
        THueMethod Method;
        // Scales the mixed alpha only: 1 * 0.7 + 0.6 * 0.3 = 0.88, and 0.88 * 0.8 = 0.704.
        double AlphaMultiplier;
        TTriple Expected;
        double ExpectedAlpha;
        double Tolerance;
    };
    const TCSSColorValue Red = Srgb(1, 0, 0), Blue = Srgb(0, 0, 1);
    const std::vector<Case> Cases = {
        {Red, Blue, csSrgb, 0.5, hmShorter, 1, {0.5, 0, 0.5}, 1, 1e-12},
        {Red, Blue, csHsl, 0.5, hmShorter, 1, {300, 100, 50}, 1, 1e-9},
        {Red, Blue, csHsl, 0.5, hmLonger, 1, {120, 100, 50}, 1, 1e-9},
        {Red, Blue, csOklch, 0.5, hmShorter, 1, {0.539985, 0.285449, 326.642951}, 1, 2e-3},
        {Srgb(1, 0, 0, 0.5), Blue, csLab, 0.25, hmShorter, 1, {44.401646, 75.797903, -2.877305}, 0.625, 2e-3},
        {Srgb(1, 1, 1), Srgb(0, 0, 0), csSrgbLinear, 0.5, hmShorter, 1, {0.5, 0.5, 0.5}, 1, 1e-9},
        {SetColorValue(csLch, 60, 50, 30, 1),
         SetColorValue(csLch, 60, 50, 300, 1),
         csLch,
         0.5,
         hmIncreasing,
         1,
         {60, 50, 165},
         1,
         1e-9},
        {SetColorValue(csLch, 60, 50, 30, 1),
         SetColorValue(csLch, 60, 50, 300, 1),
         csLch,
         0.5,
         hmDecreasing,
         1,
         {60, 50, 345},
         1,
         1e-9},
        {Srgb(1, 1, 1), Red, csHsl, 0.5, hmShorter, 1, {0, 50, 75}, 1, 1e-9},  // white's missing hue takes red's
        {Srgb(0, 0.5, 1),
         Srgb(1, 0.5, 0, 0.6),
         csXyzD65,
         0.3,
         hmShorter,
         0.8,
         {0.304455, 0.253996, 0.785572},
         0.704,
         1e-4},
        {SetColorValue(csHwb, 120, 10, 10, 1),
         SetColorValue(csHwb, 330, 20, 20, 1),
         csHwb,
         0.5,
         hmLonger,
         1,
         {225, 15, 15},
         1,
         1e-9},
        // Hues beyond one turn are the same angle: 720 and 0 mix to 0.
        {SetColorValue(csHsl, 720, 100, 50, 1),
         SetColorValue(csHsl, 0, 100, 50, 1),
         csHsl,
         0.5,
         hmShorter,
         1,
         {0, 100, 50},
         1,
         1e-9},
    };
    for (size_t i = 0; i < Cases.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        const Case& C = Cases[i];
        TCSSColorValue Result;
        MixColorValues(C.C1, C.C2, C.Space, Result, C.AlphaMultiplier, C.P, C.Method);
        // The result stays in the mixing space, whatever spaces the two inputs had.
        EXPECT_EQ(Result.Space, C.Space);
        EXPECT_NEAR(Result.Alpha, C.ExpectedAlpha, 1e-12);
        ExpectChannels(Result, C.Expected, C.Tolerance);
    }
}

TEST(HtColourSpaces, MixingPremultipliesAlpha)
{
    TCSSColorValue Result;
    // Channels are weighted by alpha, so fully transparent red adds no colour and the mix is pure
    // blue at half alpha. Without that weighting it would be (0.5, 0, 0.5).
    MixColorValues(Srgb(1, 0, 0, 0), Srgb(0, 0, 1, 1), csSrgb, Result, 1, 0.5, hmShorter);
    EXPECT_DOUBLE_EQ(Result.Alpha, 0.5);
    ExpectChannels(Result, {0, 0, 1}, 1e-12);
    // With both alphas 0 there is nothing to divide by, and the channels must come out as 0, not
    // NaN.
    MixColorValues(Srgb(1, 0, 0, 0), Srgb(0, 0, 1, 0), csSrgb, Result, 1, 0.5, hmShorter);
    EXPECT_EQ(Result.Alpha, 0);
    ExpectChannels(Result, {0, 0, 0}, 0);
}

TEST(HtColourSpaces, AnglesAndNames)
{
    struct Case
    {
        const char* Unit;
        double Value;
        bool Known;
        double Degrees;
    };
    for (const Case& C : std::vector<Case>{{"turn", 0.5, true, 180},
                                           {"GRAD", 100, true, 90},
                                           {"rad", M_PI, true, 180},
                                           {"deg", -45, true, -45},
                                           {"px", 3, false, 0},
                                           {"", 3, false, 0}}) {
        // Starts at -1 so that the rows with an unknown unit prove that 0 is written on failure
        // too. Known angles are not brought into one turn: -45 stays -45.
        double Degrees = -1;
        EXPECT_EQ(AngleToDegrees(QString::fromLatin1(C.Unit), C.Value, Degrees), C.Known) << C.Unit;
        EXPECT_NEAR(Degrees, C.Degrees, 1e-12) << C.Unit;
    }

    TCSSColorSpaceKind Space = csOklch;
    EXPECT_TRUE(ColorSpaceFromName(u"XYZ", Space));
    EXPECT_EQ(Space, csXyzD65);
    EXPECT_TRUE(ColorSpaceFromName(u"Display-P3", Space));
    EXPECT_EQ(Space, csDisplayP3);
    EXPECT_TRUE(ColorSpaceFromName(u"prophoto-rgb", Space));
    EXPECT_EQ(Space, csProphotoRgb);
    EXPECT_FALSE(ColorSpaceFromName(u"cmyk", Space));
    // A failed lookup overwrites the csProphotoRgb left by the call before, so callers must go by
    // the return value and can't count on their old space being kept.
    EXPECT_EQ(Space, csSrgb);
    // Full Unicode case folding turns the long s into s and would find srgb here, so names may
    // only be folded within ASCII.
    EXPECT_FALSE(ColorSpaceFromName(u"\u017Frgb", Space));  // long s is not an ASCII letter

    EXPECT_TRUE(IsPolarColorSpace(csHwb));
    EXPECT_TRUE(IsPolarColorSpace(csOklch));
    EXPECT_FALSE(IsPolarColorSpace(csLab));
}

TEST(HtColourSpaces, HuesAndARGBValues)
{
    EXPECT_EQ(NormalizeHue(-30), 330);
    EXPECT_EQ(NormalizeHue(720), 0);
    // Adding 360 to so small a negative number rounds to exactly 360 in a double, which lies
    // outside the range from 0 up to but not including 360.
    EXPECT_EQ(NormalizeHue(-1e-20), 0);
    EXPECT_EQ(NormalizeHue(359.5), 359.5);

    const TCSSColorValue Value = ARGBToColorValue(0x80FF3300);
    EXPECT_EQ(Value.Space, csSrgb);
    // 0x33 is 51, and 51 / 255 is 0.2.
    ExpectChannels(Value, {1, 0.2, 0}, 1e-12);
    // The alpha byte 0x80 is 128 / 255, a little more than one half, so an alpha of 0.5 does not
    // come back exactly after a trip through ARGB.
    EXPECT_DOUBLE_EQ(Value.Alpha, 128.0 / 255);
}
