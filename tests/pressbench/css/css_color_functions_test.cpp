/*
 * Turns colour text into tokens, reads it with ReadColor and compares the success flag, the ARGB
 * value and the cursor position. Tables of rows pass through ExpectColors and Read. For the wider
 * colour spaces the expected value is computed with SetColorValue and ColorValueToARGB, so those
 * rows check parsing, units and clamping and not the conversion itself. Later tests call the
 * rounding, HSL and dark theme helpers directly. The environment switch QM_NO_COLORIDENTDROP
 * changes the answer for unknown names, so the first table is skipped when it is on and the last
 * test when it is off.
 */
#include "pressbench/css/css_color_functions.h"
#include "pressbench/css/css_feature_switches.h"
#include "pressbench/css/css_test_tokens.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <vector>

namespace {

// Placed in the output before each read. It tells a colour that was never written from one that
// was written as 0, as "#0000" does.
constexpr quint32 Untouched = 0xDEADBEEF;

struct TRead
{
    bool Ok;
    quint32 Color;
    qint32 Position;  // of the cursor afterwards
};

TRead Read(const QString& Text)
{
    // Seq is given the address of Tokens, so the two share a scope until the results have been
    // copied into R.
    TCSSTokens Tokens = ValueTokens(Text);
    TCSSTokenSequence Seq;
    Seq.Init(&Tokens);
    TRead R{false, Untouched, 0};
    R.Ok = Seq.ReadColor(R.Color);
    R.Position = Seq.Position();
    return R;
}

quint32 Argb(const TCSSColorValue& Value)
{
    return ColorValueToARGB(Value);
}

struct TRow
{
    QString Text;
    bool Ok;
    quint32 Color;  // Untouched: left as it was
};

// The colour is compared for refused rows too, so a failing read that writes to its output is
// noticed.
void ExpectColors(const std::vector<TRow>& Rows)
{
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(Row.Text.toStdString());
        const TRead R = Read(Row.Text);
        EXPECT_EQ(R.Ok, Row.Ok);
        EXPECT_EQ(R.Color, Row.Color) << std::hex << R.Color;
    }
}

}  // namespace

TEST(CssColor, NamesHashesAndNumbers)
{
    // With the switch on, an unknown name is read successfully, and the "nosuchcolour" row would
    // not hold.
    if (QM_NO_COLORIDENTDROP())
        GTEST_SKIP() << "QM_NO_COLORIDENTDROP set";
    // Success and a written colour are separate matters. "123456" is refused yet stores
    // 0xFF123456, while "var(--c)" is accepted and stores nothing, since its value is not known at
    // this point.
    ExpectColors({
        {"red", true, 0xFFFF0000},
        {"RED", true, 0xFFFF0000},
        {"transparent", true, 0x00FFFFFF},
        {"inherit", false, Untouched},
        {"nosuchcolour", false, Untouched},
        {"#f00", true, 0xFFFF0000},
        {"#0000", true, 0},
        {"#00000000", true, 0},
        {"#zzz", false, Untouched},
        {"123456", false, 0xFF123456},
        {"12", false, Untouched},
        {"10px", false, Untouched},
        {"var(--c)", true, Untouched},
        {"calc(1)", false, Untouched},
    });
}

TEST(CssColor, IdentifierColoursAreCached)
{
    TCSSTokens Tokens = ValueTokens("red");
    TCSSTokenSequence Seq;
    Seq.Init(&Tokens);
    quint32 Color = 0;
    ASSERT_TRUE(Seq.ReadColor(Color));
    // The read leaves its result in the token itself, and Flags stays 0 for a colour that may be
    // cached.
    EXPECT_EQ(Tokens[0].Color, 0xFFFF0000u);
    EXPECT_EQ(Tokens[0].Flags, 0);
    // The cached value is answered without parsing the name again.
    Tokens[0].Color = 0xFF010203;
    // The read can be repeated without a new Init, because a single identifier leaves the cursor
    // where it was.
    ASSERT_TRUE(Seq.ReadColor(Color));
    EXPECT_EQ(Color, 0xFF010203u);

    // A system colour is marked and read afresh, leaving the cache.
    TCSSTokens System = ValueTokens("buttonface");
    Seq.Init(&System);
    ASSERT_TRUE(Seq.ReadColor(Color));
    EXPECT_EQ(System[0].Flags, 1);
    // The first answer becomes the expected value, so the test names no fixed colour for
    // buttonface.
    const quint32 Fresh = Color;
    System[0].Color = 0xFF010203;
    ASSERT_TRUE(Seq.ReadColor(Color));
    EXPECT_EQ(Color, Fresh);
    EXPECT_EQ(System[0].Color, 0xFF010203u);

    // An unknown name caches the invalid answer too.
    TCSSTokens Unknown = ValueTokens("nosuchcolour");
    Seq.Init(&Unknown);
    // The return value depends on QM_NO_COLORIDENTDROP, so only the cached entry is checked.
    Seq.ReadColor(Color);
    EXPECT_EQ(Unknown[0].Color, 1u);
}

TEST(CssColor, RgbFunctions)
{
    // Channels are clamped and then rounded with halves going to the even number: 300 and -5
    // become 255 and 0, 1.5 and 2.5 both become 2, and an alpha of 0.5 is 127.5, which gives 0x80.
    // A missing closing parenthesis is accepted here, unlike in the hsl() rows further down.
    ExpectColors({
        {"rgb(255 0 0)", true, 0xFFFF0000},
        {"rgb(255, 0, 0)", true, 0xFFFF0000},
        {"rgb(100%, 0%, 0%)", true, 0xFFFF0000},
        {"rgba(0, 0, 255, 0.5)", true, 0x800000FF},
        {"rgba(0, 0, 255, 50%)", true, 0x800000FF},
        {"rgb(0 0 255 / 0.5)", true, 0x800000FF},
        {"rgb(300, -5, 0)", true, 0xFFFF0000},
        {"rgb(1.5, 2.5, 0)", true, 0xFF020200},
        {"rgb()", false, Untouched},
        {"rgb(#00f 0.5)", true, 0xFF0000FF},
        {"rgb(255 0 0", true, 0xFFFF0000},
    });
    // Spaces between the arguments take up positions as well, which is how the closing parenthesis
    // comes to stand at 7. The x after it stays unread.
    EXPECT_EQ(Read("rgb(255 0 0) x").Position, 7);
}

TEST(CssColor, ColourFunctions)
{
    // Hues wrap while other channels clamp: 480 becomes 120 and 390 becomes 30, but a lab
    // lightness of 150% stops at 100. What a percentage means depends on the channel, so 100% is
    // 125 for the a axis of lab, 150 for the chroma of lch and 0.4 for the axes of oklab. Angles
    // are converted to degrees, 10grad being 9. Commas and a slash cannot be mixed, and only the
    // hsl forms here accept commas.
    ExpectColors({
        {"hsl(120, 100%, 50%)", true, 0xFF00FF00},
        {"hsla(120, 100%, 50%, 0.5)", true, Argb(SetColorValue(csHsl, 120, 100, 50, 0.5))},
        {"hsl(120 100% 50%)", true, 0xFF00FF00},
        {"hsl(120deg 100% 50% / 1)", true, 0xFF00FF00},
        {"HSL(0.3333turn 100% 50%)", true, 0xFF00FF00},
        {"hsl(480 100% 50%)", true, 0xFF00FF00},
        {"hsl(120 200% 150%)", true, 0xFFFFFFFF},
        {"hsl(none 0% 100% / 50%)", true, Argb(SetColorValue(csHsl, 0, 0, 100, 0.5))},
        {"hsl(120, 100%, 50% / 0.5)", false, Untouched},
        {"hsl(120, 100%, 50%, 1, 1)", false, Untouched},
        {"hsl(120 100% 50% / 1 / 1)", false, Untouched},
        {"hsl(120 100%)", false, Untouched},
        {"hsl(120 100% 50% 1)", false, Untouched},
        {"hsl(10% 100% 50%)", false, Untouched},
        {"hsl(120 100% 50% / 10deg)", false, Untouched},
        {"hsl(120 100% calc(50%))", false, Untouched},
        {"hsl(120 100% foo)", false, Untouched},
        {"hsl(120 100% 50%", false, Untouched},
        {"lab(50% 40 59.5)", true, Argb(SetColorValue(csLab, 50, 40, 59.5, 1))},
        {"lab(150% 100% 0)", true, Argb(SetColorValue(csLab, 100, 125, 0, 1))},
        {"lab(50, 40, 59.5)", false, Untouched},
        {"lch(50% 100% 10grad)", true, Argb(SetColorValue(csLch, 50, 150, 9, 1))},
        {"oklab(50% 100% -100%)", true, Argb(SetColorValue(csOklab, 0.5, 0.4, -0.4, 1))},
        {"oklch(2 -1 390)", true, Argb(SetColorValue(csOklch, 1, 0, 30, 1))},
        {"hwb(0 -10% 0%)", true, Argb(SetColorValue(csHwb, 0, 0, 0, 1))},
        {"color(display-p3 1 0 0)", true, Argb(SetColorValue(csDisplayP3, 1, 0, 0, 1))},
        {"color(srgb 50% none 1 / 0.5)", true, Argb(SetColorValue(csSrgb, 0.5, 0, 1, 0.5))},
        {"color(hsl 1 0 0)", false, Untouched},
        {"color(foo 1 0 0)", false, Untouched},
        {"color(1 0 0)", false, Untouched},
    });
    // Success and failure both leave the cursor on the closing parenthesis.
    EXPECT_EQ(Read("hsl(120 100% 50%) x").Position, 7);
    // Each comma adds a position to the space after it, so two commas move the end from 7 to 9.
    EXPECT_EQ(Read("lab(50, 40, 59.5) x").Position, 9);
    // The inner pair of parentheses adds two positions. The cursor has to pass the inner closing
    // one and stop at the outer, even though the arguments are refused.
    EXPECT_EQ(Read("hsl(1 (2) 3) x").Position, 9);
}

TEST(CssColor, ColorMixAndLightDark)
{
    // The last two numbers given to MixColorValues are a factor for the alpha and the share of the
    // second colour. Quarter therefore has 0.25 for 75% red, and Faded has 0.6 because 30% and 30%
    // add up to 60%, of which each colour holds half.
    TCSSColorValue Half;
    MixColorValues(ARGBToColorValue(0xFFFF0000), ARGBToColorValue(0xFF0000FF), csSrgb, Half, 1, 0.5, hmShorter);
    TCSSColorValue Longer;
    MixColorValues(ARGBToColorValue(0xFFFF0000), ARGBToColorValue(0xFF0000FF), csHsl, Longer, 1, 0.5, hmLonger);
    TCSSColorValue Faded;
    MixColorValues(ARGBToColorValue(0xFFFF0000), ARGBToColorValue(0xFF0000FF), csSrgb, Faded, 0.6, 0.5, hmShorter);
    TCSSColorValue Quarter;
    MixColorValues(ARGBToColorValue(0xFFFF0000), ARGBToColorValue(0xFF0000FF), csSrgb, Quarter, 1, 0.25, hmShorter);
    // One given percentage fixes the other, so "red 75%", "75% red" and "25% blue" are the same
    // mix. Two zero shares leave nothing to scale and are refused. A hue direction needs both the
    // word hue and a space that has a hue, which srgb lacks. The light-dark rows expect the first
    // colour, and the second argument need not be a valid colour.
    ExpectColors({
        {"color-mix(in srgb, red, blue)", true, Argb(Half)},
        {"color-mix(in srgb, red 75%, blue)", true, Argb(Quarter)},
        {"color-mix(in srgb, 75% red, blue)", true, Argb(Quarter)},
        {"color-mix(in srgb, red, 25% blue)", true, Argb(Quarter)},
        {"color-mix(in srgb, red 30%, blue 30%)", true, Argb(Faded)},
        {"color-mix(in hsl longer hue, red, blue)", true, Argb(Longer)},
        {"color-mix(in srgb, red 0%, blue 0%)", false, Untouched},
        {"color-mix(in srgb longer hue, red, blue)", false, Untouched},
        {"color-mix(in hsl longer, red, blue)", false, Untouched},
        {"color-mix(in srgb, 10% red 10%, blue)", false, Untouched},
        {"color-mix(in srgb, red 120%, blue)", false, Untouched},
        {"color-mix(in nowhere, red, blue)", false, Untouched},
        {"color-mix(srgb, red, blue)", false, Untouched},
        {"color-mix(in srgb, red, blue", false, Untouched},
        {"color-mix(in srgb, red, rgb(0 0 255))", true, Argb(Half)},
        {"color-mix(in srgb, red, #00f)", true, Argb(Half)},
        {"light-dark(white, black)", true, 0xFFFFFFFF},
        {"light-dark(color-mix(in srgb, red, blue), nosuchcolour(1))", true, Argb(Half)},
        {"light-dark(white, black", false, Untouched},
        {"light-dark(10px, black)", false, Untouched},
    });
    EXPECT_EQ(Read("color-mix(in srgb, red, blue) x").Position, 11);
}

TEST(CssColor, NestingIsCapped)
{
    // Nested(2) gives "color-mix(in srgb, color-mix(in srgb, red, blue), blue)".
    const auto Nested = [](int Levels) {
        return QString("color-mix(in srgb, ").repeated(Levels) + "red" + QString(", blue)").repeated(Levels);
    };
    EXPECT_TRUE(Read(Nested(8)).Ok);
    EXPECT_FALSE(Read(Nested(9)).Ok);
    // Hostile depth is refused without deep recursion.
    const TRead Deep = Read(Nested(20000));
    EXPECT_FALSE(Deep.Ok);
    EXPECT_FALSE(Read("hsl(" + QString("(").repeated(100000)).Ok);
}

TEST(CssColor, ReadColorValueForms)
{
    // Depth is the nesting level the read starts at, so the limit can be tried with a plain name
    // instead of nested text.
    const auto Value = [](const QString& Text, int Depth, TCSSColorValue& V) {
        TCSSTokens Tokens = ValueTokens(Text);
        TCSSTokenSequence Seq;
        Seq.Init(&Tokens);
        return ReadColorValue(Seq, V, Depth);
    };
    TCSSColorValue V;
    ASSERT_TRUE(Value("#ff000080", 0, V));
    EXPECT_EQ(V.Space, csSrgb);
    // The alpha stays the exact fraction 128/255, about 0.502, and is not rounded to 0.5.
    EXPECT_NEAR(V.Alpha, 128.0 / 255, 1e-9);
    ASSERT_TRUE(Value("lab(50 0 0)", 0, V));
    EXPECT_EQ(V.Space, csLab);
    // The limit itself is still allowed; one level more is refused even for a plain name.
    EXPECT_TRUE(Value("red", MaxColorNesting, V));
    EXPECT_FALSE(Value("red", MaxColorNesting + 1, V));
    EXPECT_FALSE(Value("12", 0, V));
    EXPECT_FALSE(Value("", 0, V));
}

TEST(CssColor, ColorFunctionKinds)
{
    EXPECT_EQ(ColorFunctionKind(u"HSLA"), cfkHsl);
    EXPECT_EQ(ColorFunctionKind(u"Color-Mix"), cfkColorMix);
    EXPECT_EQ(ColorFunctionKind(u"light-dark"), cfkLightDark);
    // rgb has no kind of its own although ReadColor accepts it, so cfkNone does not mean that the
    // text is no colour.
    EXPECT_EQ(ColorFunctionKind(u"rgb"), cfkNone);
    EXPECT_FALSE(IsColorFunction(u"colors"));
}

TEST(CssColor, ClampChannelRoundsHalfToEven)
{
    // Halves go to the even neighbour, so 1.5 and 2.5 both give 2 and 127.5 gives 128. 255.5 would
    // round to 256 and is held at 255, and NaN becomes 0.
    const std::vector<std::pair<double, quint32>> Rows = {
        {-1, 0}, {NAN, 0}, {0.5, 0}, {1.5, 2}, {2.5, 2}, {127.5, 128}, {254.6, 255}, {255.5, 255}, {1e30, 255}};
    for (const auto& [x, Expected] : Rows)
        EXPECT_EQ(ClampChannel(x), Expected) << x;
}

TEST(CssColor, HslConversions)
{
    float H, S, L;
    RGBToHSL(0xFFFF0000, H, S, L);
    EXPECT_FLOAT_EQ(H, 0);
    EXPECT_FLOAT_EQ(S, 1);
    EXPECT_FLOAT_EQ(L, 0.5f);
    // The results are fractions of 1, the hue being a part of a full turn. The channels are 0.2,
    // 0.4 and 0.6, so lightness is (0.6 + 0.2) / 2 = 0.4, saturation is 0.4 / 0.8 = 0.5 and the
    // hue is 210 degrees.
    RGBToHSL(0x336699, H, S, L);
    EXPECT_NEAR(H, 210.0f / 360, 1e-6);
    EXPECT_NEAR(S, 0.5f, 1e-6);
    EXPECT_NEAR(L, 0.4f, 1e-6);
    RGBToHSL(0xFF00FF, H, S, L);  // hue below 0 wraps
    EXPECT_NEAR(H, 300.0f / 360, 1e-6);
    // The arguments run lightness, saturation, hue, the reverse of what RGBToHSL fills in, and the
    // result carries no alpha. Swapping them compiles without complaint, as all are numbers.
    EXPECT_EQ(HSLToRGB(0.5f, 1, 1.0f / 3), 0x00FF00u);
    EXPECT_EQ(HSLToRGB(0.4f, 0.5f, 210.0f / 360), 0x336699u);
    EXPECT_EQ(HSLToRGB(1.5f, 0, 0), 0xFFFFFFu);
    // The lower channels come to 0.5, and 127.5 rounds to 0x80.
    EXPECT_EQ(HSLToRGB(0.75f, 1, 0), 0xFF8080u);
}

TEST(CssColor, DarkThemeRewrites)
{
    TCSSToken Black;
    Black.CType = ctIdent;
    Black.Name = "black";
    Black.Color = 0xFF000000;
    // Black turns into 0xF2 in each channel, a lightness of about 0.95 and not full white. Type,
    // name and colour change together, so the token's text agrees with its cached colour.
    LightenColorToken(Black);
    EXPECT_EQ(Black.CType, ctHash);
    EXPECT_EQ(Black.Name, "f2f2f2");
    EXPECT_EQ(Black.Color, 0xFFF2F2F2u);

    TCSSToken Text;
    Text.Color = 0x80336699;  // lightness 0.4 gives 0.7; saturation 0.5 stays
    LightenColorToken(Text);
    float H, S, L;
    RGBToHSL(Text.Color, H, S, L);
    // The tolerances leave room for channels stored as whole bytes, where one step is about 0.004.
    EXPECT_NEAR(L, 0.7f, 0.003);
    EXPECT_NEAR(S, 0.5f, 0.01);
    EXPECT_NEAR(H, 210.0f / 360, 0.003);
    EXPECT_EQ(Text.Color >> 24, 0x80u);

    TCSSToken White;
    White.CType = ctHash;
    White.Name = "fff";
    White.Color = 0xFFFFFFFF;
    // White is not inverted to black: the token becomes the identifier transparent, with a colour
    // of 0.
    DarkenColorToken(White);
    EXPECT_EQ(White.CType, ctIdent);
    EXPECT_EQ(White.Name, "transparent");
    EXPECT_EQ(White.Color, 0u);

    TCSSToken Blue;
    Blue.CType = ctHash;
    Blue.Color = 0xFF336699;
    // Lightness 0.4 is inverted to 0.6 while hue and saturation stay, which turns 336699 into
    // 6699cc.
    DarkenColorToken(Blue);
    EXPECT_EQ(Blue.CType, ctHash);
    EXPECT_EQ(Blue.Name, "6699cc");
    EXPECT_EQ(Blue.Color, 0xFF6699CCu);

    TCSSToken Dark;
    Dark.Color = 0xFFE0E0E0;  // lightness below 0.15 after inversion is raised
    // 0xE0 is a lightness of about 0.88, which inverts to 0.12 and is raised to 0.15. That is 38
    // of 255, or 0x26.
    DarkenColorToken(Dark);
    EXPECT_EQ(Dark.Color, 0xFF262626u);
}

TEST(CssColor, Switch_QM_NO_COLORIDENTDROP)
{
    // Does its work only in a run where the environment variable is 1; an ordinary run skips it.
    if (!EnvironmentSwitchSet("QM_NO_COLORIDENTDROP"))
        GTEST_SKIP() << "QM_NO_COLORIDENTDROP is not 1";
    ASSERT_TRUE(QM_NO_COLORIDENTDROP());
    const TRead Unknown = Read("nosuchcolour");
    EXPECT_TRUE(Unknown.Ok);
    // The name counts as read, but no colour is stored, so a caller cannot take success to mean
    // that Color was set.
    EXPECT_EQ(Unknown.Color, Untouched);
    EXPECT_FALSE(Read("inherit").Ok);
    EXPECT_EQ(Read("red").Color, 0xFFFF0000u);
}
