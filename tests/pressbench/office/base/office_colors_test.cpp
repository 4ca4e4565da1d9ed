/*
 * Checks the colour, border, path and link helpers with fixed inputs and results. Colours occur in
 * two forms: numbers with the alpha in the top byte, and CSS text with the alpha, if present, at
 * the end. The later tests cover helpers that filter text from a document before it reaches the
 * HTML: CSS values, colours and URL schemes.
 */
#include "pressbench/office/base/link_safety.h"
#include "pressbench/office/base/office_colors.h"

#include "pressbench/dom/colour_text.h"

#include <gtest/gtest.h>

TEST(OfficeColors, DefaultPalette)
{
    EXPECT_EQ(IndexedColorCss(0), QStringLiteral("#000000"));
    EXPECT_EQ(IndexedColorCss(3), QStringLiteral("#00ff00"));
    EXPECT_EQ(IndexedColorCss(24), QStringLiteral("#9999ff"));
    EXPECT_EQ(IndexedColorCss(63), QStringLiteral("#333333"));
    EXPECT_EQ(IndexedColorCss(64), QString());
    // 63 is the last palette index. Past it the number is 0, which differs from palette black
    // because that has alpha 255.
    EXPECT_EQ(IndexedColor(64), 0u);
    EXPECT_EQ(IndexedColor(10), 0xFFFF0000u);
}

TEST(OfficeColors, SpreadsheetTint)
{
    // The tint changes lightness, seen in the sum of the highest and lowest channel. Here it rises
    // from 268 to 364, two fifths of the way to the maximum of 510; with -0.25 below it drops to
    // 201, three quarters of 268.
    EXPECT_EQ(ApplyTint(0xFF4F81BDu, 0.4), 0xFF95B3D7u);    // lighter
    EXPECT_EQ(ApplyTint(0xFF4F81BDu, -0.25), 0xFF376092u);  // darker
    EXPECT_EQ(ApplyTint(0x804F81BDu, 0), 0xFF4F81BDu);      // unchanged, alpha 255
    EXPECT_EQ(ApplyTint(0xFF808080u, 1.5), 0xFFFFFFFFu);    // clamped to 1: white
    EXPECT_EQ(ApplyColorTint(QStringLiteral("#4f81bd"), 0.4), QStringLiteral("#95b3d7"));
}

TEST(OfficeColors, HlsChanges)
{
    // Saturation changes leave greys and white alone.
    EXPECT_EQ(ApplySatMod(QStringLiteral("#808080"), 2.0), QStringLiteral("#808080"));
    EXPECT_EQ(ApplySatMod(QStringLiteral("#ffffff"), 0.5), QStringLiteral("#ffffff"));
    // A shade darkens and keeps the alpha of the input.
    EXPECT_EQ(ApplyColorShade(QStringLiteral("#ff0000"), 0.5), QStringLiteral("#800000"));
    // In CSS text the alpha is the last pair, so 80 stays in place while ff is halved to 80.
    EXPECT_EQ(ApplyColorShade(QStringLiteral("#ff000080"), 0.5), QStringLiteral("#80000080"));
    // A tint lightens towards white and never wraps round to a dark colour.
    EXPECT_EQ(ApplyColorTintHls(QStringLiteral("#ffffff"), 0.5), QStringLiteral("#ffffff"));
    // Only the direction is checked: the tinted colour must have more lightness than the original,
    // whatever its exact value.
    const quint32 Tinted = ParseColor(ApplyColorTintHls(QStringLiteral("#204080"), 0.5));
    EXPECT_GT(RgbToHls240(Tinted).L, RgbToHls240(0xFF204080u).L);
    EXPECT_EQ(ApplyColorTintHls(QStringLiteral("#204080"), -1.0), QStringLiteral("#000000"));
}

TEST(OfficeColors, HlsOn240Scale)
{
    const THls240 Red = RgbToHls240(0xFFFF0000u);
    EXPECT_EQ(Red.H, 0);
    EXPECT_EQ(Red.S, 240);
    // Lightness is the mean of the highest and lowest channel: (255 + 0) / 2 is half the range,
    // hence 120 of 240.
    EXPECT_EQ(Red.L, 120);
    const THls240 Blue = RgbToHls240(0xFF0000FFu);
    EXPECT_EQ(Blue.H, 159);                          // 2/3 of 239, halves to even
    // Takes fractions, not numbers on the 240 scale, in the order lightness, saturation, hue. Half
    // lightness with full saturation at hue 0 is pure red; without saturation it is mid grey.
    EXPECT_EQ(HlsToRgb240(0.5, 1, 0), 0x00FF0000u);  // no alpha
    EXPECT_EQ(HlsToRgb240(0.5, 0, 0), 0x00808080u);
}

TEST(OfficeColors, BorderStyles)
{
    // Codes 1, 5 and 14 have no CSS text here and give an empty string, not a default border.
    const struct
    {
        int Code;
        const char16_t* Css;
    } Cases[] = {{3, u"dashed 1px"}, {4, u"dotted 1px"}, {5, u""},           {6, u"double 3px"},
                 {7, u"solid 1px"},  {8, u"dashed 2px"}, {9, u"dashed 1px"}, {13, u"dashed 2px"},
                 {1, u""},           {14, u""}};
    for (const auto& C : Cases)
        EXPECT_EQ(BiffBorderStyleCss(C.Code), QString::fromUtf16(C.Css)) << C.Code;

    // G is not a hex digit, so the colour is replaced by black while the style still counts.
    EXPECT_EQ(XlsxBorderToCss("thick", "", "#12345G"), QStringLiteral("solid black 3px"));
    EXPECT_EQ(XlsxBorderToCss("medium", "", "red"), QStringLiteral("solid red 2px"));
    EXPECT_EQ(XlsxBorderToCss("thin", "1px", "red"), QStringLiteral("solid red 1px"));
    // A width with other characters in it is dropped whole; the border then has no width instead
    // of a cut one.
    EXPECT_EQ(XlsxBorderToCss("thin", "1px;x", "red"), QStringLiteral("solid red"));
    // A dotted border is 1px wide and ignores the width passed in.
    EXPECT_EQ(XlsxBorderToCss("dotted", "9px", "#00ff00"), QStringLiteral("dotted #00ff00 1px"));
    EXPECT_EQ(XlsxBorderToCss("unknown", "2pt", ""), QStringLiteral("solid  2pt"));
}

TEST(OfficeColors, CssSafetyChecks)
{
    EXPECT_TRUE(IsSafeCssValue(""));
    EXPECT_TRUE(IsSafeCssValue("1.5px"));
    EXPECT_TRUE(IsSafeCssValue("-50%"));
    EXPECT_FALSE(IsSafeCssValue("red;}"));
    EXPECT_FALSE(IsSafeCssValue("</style>"));
    // A space is refused, so just one value can pass at a time.
    EXPECT_FALSE(IsSafeCssValue("1px 2px"));

    const QString Default = QStringLiteral("black");
    EXPECT_EQ(SanitizeCssColor("", Default), QString());
    EXPECT_EQ(SanitizeCssColor("#A0b1C2", Default), QStringLiteral("#A0b1C2"));
    EXPECT_EQ(SanitizeCssColor("navy", Default), QStringLiteral("navy"));
    EXPECT_EQ(SanitizeCssColor("#", Default), Default);
    // The digits are checked one by one; the right length is not enough. Accepted colours come
    // back unchanged, including the case of their letters.
    EXPECT_EQ(SanitizeCssColor("#12345G", Default), Default);
    EXPECT_EQ(SanitizeCssColor("red;}", Default), Default);
    EXPECT_EQ(SanitizeCssColor("</style>", Default), Default);
}

TEST(OfficeColors, PathsAndSystemColours)
{
    EXPECT_EQ(StripPathToLastSlash("xl/worksheets/sheet1.xml"), QStringLiteral("sheet1.xml"));
    EXPECT_EQ(StripPathToLastSlash("sheet1.xml"), QStringLiteral("sheet1.xml"));
    EXPECT_EQ(StripPathToLastSlash("xl/"), QString());

    // A known name wins over the fallback colour and is found in any letter case. The fallback is
    // used, with # put in front, only for unknown names.
    EXPECT_EQ(SystemColorToHex("WINDOWTEXT", "FF0000"), QStringLiteral("#000000"));
    EXPECT_EQ(SystemColorToHex("highlight", ""), QStringLiteral("#0078D7"));
    EXPECT_EQ(SystemColorToHex("gradientInactiveCaption", ""), QStringLiteral("#D7E4F2"));
    EXPECT_EQ(SystemColorToHex("unknown", "FF0000"), QStringLiteral("#FF0000"));
    EXPECT_EQ(SystemColorToHex("unknown", ""), QStringLiteral("unknown"));
}

TEST(OfficeColors, ScriptUrlSchemes)
{
    // Leading spaces, and tabs and line breaks anywhere in the scheme, are skipped because
    // browsers drop them too. A space inside the word is kept and breaks the scheme. A scheme also
    // needs a colon and a letter at its start, and a colon after # belongs to the fragment.
    const struct
    {
        const char16_t* Url;
        bool Script;
    } Cases[] = {
        {u" JavaScript:alert(1)", true},
        {u"java\tscript:alert(1)", true},
        {u"jav\r\nascript:x", true},
        {u"VBScript:x", true},
        {u"data:text/html,<b>", true},
        {u"https://example.org/", false},
        {u"page.html#javascript:", false},
        {u"java script:x", false},
        {u"1javascript:x", false},
        {u"javascript", false},
        {u"", false},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(IsScriptURLScheme(QStringView(C.Url)), C.Script) << QString::fromUtf16(C.Url).toStdString();
}
