/*
 * Exercises the readers that turn CSS and legacy HTML value text into numbers, units, keywords and
 * lengths, covering both accepted and refused input. Most tests are tables walked by a loop, with
 * the case text streamed into each failure so that the row can be found. Text reaches a reader
 * either as a plain string or as tokens made by CompactTokens or TokenizeAll. Some readers answer
 * differently when an environment switch is set, so their normal expectations are guarded by that
 * switch, and separate tests that skip themselves without the variable check the other answer.
 */
#include "pressbench/css/css_value_readers.h"

#include "pressbench/css/css_declaration.h"
#include "pressbench/css/css_feature_switches.h"

#include "measure_test_tokens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Value readers sit under the measures: their suite is CssMeasure.

namespace {

// True needs both an accepted function and a reader position at the end of the tokens, so text
// left over after the closing parenthesis counts as a failure.
bool EvalText(const QString& Text, THtCalcResult& Result, bool CheckSpacing)
{
    THtAlphaCalc Calc;
    Calc.Tokens = CompactTokens(Text);
    Calc.CheckSpacing = CheckSpacing;
    return EvalCalcFunction(Calc, Result) && Calc.Pos == Calc.Tokens.size();
}

// Value and IsPercent are compared only for rows that are expected to succeed; in the refused rows
// they are fillers.
struct TCalcCase
{
    const char* Text;
    bool Ok;
    double Value;
    bool IsPercent;
};

TEST(CssMeasure, NumberCalcEvaluatesSumsProductsAndFunctions)
{
    const double Inf = std::numeric_limits<double>::infinity();
    // A percentage keeps its written number, so 50% * 2 is 100 with IsPercent set. Dividing two
    // percentages cancels the sign (50 / 25 = 2, a plain number), while percent times percent,
    // number by percent and sums or comparisons of mixed kinds are refused. Division by zero
    // follows floating point and gives a signed infinity. clamp takes exactly three arguments:
    // CLAMP(0, 2, 1) limits 2 to the upper bound 1.
    const TCalcCase Cases[] = {{"calc(1 + 2)", true, 3, false},         {"calc(50% * 2)", true, 100, true},
                               {"calc(2 * 50%)", true, 100, true},      {"calc(50% * 50%)", false, 0, false},
                               {"calc(50% / 25%)", true, 2, false},     {"calc(1 / 50%)", false, 0, false},
                               {"calc(1 / 0)", true, Inf, false},       {"calc(-1 / 0)", true, -Inf, false},
                               {"calc(2 * (3 + 4))", true, 14, false},  {"calc(1 + 2 * 3)", true, 7, false},
                               {"calc(+2 * 3)", true, 6, false},        {"calc(1 + 50%)", false, 0, false},
                               {"calc(1, 2)", false, 0, false},         {"calc(1 + 2", false, 0, false},
                               {"CLAMP(0, 2, 1)", true, 1, false},      {"clamp(0, 1)", false, 0, false},
                               {"clamp(0, 1, 2, 3)", false, 0, false},  {"min(1, 50%)", false, 0, false},
                               {"min(3, 1, 2)", true, 1, false},        {"max(10%, 20%)", true, 20, true},
                               {"max(1, calc(1 + 1))", true, 2, false}, {"rgb(1, 2, 3)", false, 0, false},
                               {"calc(1px)", false, 0, false}};
    for (const TCalcCase& C : Cases) {
        THtCalcResult Result;
        const bool Ok = EvalText(QString::fromLatin1(C.Text), Result, false);
        EXPECT_EQ(Ok, C.Ok) << C.Text;
        // A wrong Ok is already reported above; the result is read only when evaluation succeeded
        // as expected.
        if (Ok && C.Ok) {
            EXPECT_EQ(Result.Value, C.Value) << C.Text;
            EXPECT_EQ(Result.IsPercent, C.IsPercent) << C.Text;
        }
    }
    THtCalcResult Result;
    // This case stands outside the table because NaN is unequal even to itself, so EXPECT_EQ could
    // not confirm it. It also shows that min passes on a NaN argument instead of choosing the 1.
    ASSERT_TRUE(EvalText(QStringLiteral("min(0 / 0, 1)"), Result, false));
    EXPECT_TRUE(std::isnan(Result.Value));
}

// The same text, calc(1+2), is refused with CheckSpacing on and read with it off. Products need no
// white space even with the check on.
TEST(CssMeasure, NumberCalcDemandsSpacingAroundPlusAndMinus)
{
    THtCalcResult Result;
    EXPECT_FALSE(EvalText(QStringLiteral("calc(1+2)"), Result, true));
    EXPECT_TRUE(EvalText(QStringLiteral("calc(1+2)"), Result, false));
    EXPECT_TRUE(EvalText(QStringLiteral("calc(1 + 2)"), Result, true));
    EXPECT_TRUE(EvalText(QStringLiteral("calc(2*3)"), Result, true));
    EXPECT_EQ(Result.Value, 6);
}

// Writes Depth openings, a single 1 and Depth closings: "calc(" with a depth of 2 gives
// calc(calc(1)). The text balances only if Open holds exactly one unclosed parenthesis.
QString NestedText(const QString& Open, int Depth)
{
    return Open.repeated(Depth) + u'1' + QStringLiteral(")").repeated(Depth);
}

TEST(CssMeasure, NumberCalcNestingIsLimited)
{
    THtCalcResult Result;
    // The function's own parenthesis counts: 24 levels in all are read.
    EXPECT_TRUE(EvalText(QStringLiteral("calc") + NestedText(QStringLiteral("("), AlphaCalcDepthLimit), Result, false));
    // One level past the limit makes the whole evaluation fail; no partial value is accepted.
    EXPECT_FALSE(
        EvalText(QStringLiteral("calc") + NestedText(QStringLiteral("("), AlphaCalcDepthLimit + 1), Result, false));
    // Nested functions use up the same allowance as bare parentheses, one level each.
    EXPECT_TRUE(EvalText(NestedText(QStringLiteral("calc("), AlphaCalcDepthLimit), Result, false));
    EXPECT_FALSE(EvalText(NestedText(QStringLiteral("calc("), AlphaCalcDepthLimit + 1), Result, false));
    // Far beyond the limit the answer must still be a plain false. A reader that recursed once for
    // each of these 100000 levels would risk exhausting the stack.
    EXPECT_FALSE(EvalText(NestedText(QStringLiteral("min(1, "), 100000), Result, false));
}

// Normalized is the text the single remaining token must carry. Refused rows hold nullptr there,
// which the loop never reads because it moves on first.
struct TAlphaCase
{
    const char* Text;
    bool Ok;
    float Alpha;
    const char* Normalized;
};

TEST(CssMeasure, AlphaValuesNormaliseToOneNumber)
{
    // Accepted values are clamped to the range 0 to 1: 150% and infinity become 1, -3 and NaN
    // become 0. Percentages are divided by 100 after the arithmetic, so calc(50% * 1.5) is 75%, or
    // 0.75. The text keeps four decimals, "0.3333" for a third, while the number in the token is
    // not shortened that way. calc(1 +2) fails because spacing around the plus is checked here.
    const TAlphaCase Cases[] = {{"0.5", true, 0.5f, "0.5"},
                                {"150%", true, 1, "1"},
                                {"40%", true, 0.4f, "0.4"},
                                {"-3", true, 0, "0"},
                                {"+0.25", true, 0.25f, "0.25"},
                                {"calc(0.5 / 2)", true, 0.25f, "0.25"},
                                {"calc(1 / 0)", true, 1, "1"},
                                {"calc(0 / 0)", true, 0, "0"},
                                {"calc(50% * 1.5)", true, 0.75f, "0.75"},
                                {"calc(1/3)", true, 1.0f / 3, "0.3333"},
                                {"calc(1 +2)", false, 0, nullptr},
                                {"red", false, 0, nullptr},
                                {"0.5 0.5", false, 0, nullptr},
                                {"", false, 0, nullptr}};
    for (const TAlphaCase& C : Cases) {
        TCSSTokens Tokens = TokenizeAll(QString::fromLatin1(C.Text));
        // Starts outside the valid range, so an Alpha that was never written cannot pass for a
        // result.
        float Alpha = -1;
        // AlphaValue goes first because it has to see the tokens as written; NormalizeAlpha then
        // replaces them in place with one number.
        EXPECT_EQ(AlphaValue(Tokens, Alpha), C.Ok) << C.Text;
        EXPECT_EQ(NormalizeAlpha(Tokens), C.Ok) << C.Text;
        if (!C.Ok)
            continue;
        EXPECT_FLOAT_EQ(Alpha, C.Alpha) << C.Text;
        // Stops the test on a wrong count, since the lines below index the first token.
        ASSERT_EQ(Tokens.size(), 1) << C.Text;
        EXPECT_EQ(Tokens[0].CType, ctNumber) << C.Text;
        EXPECT_FLOAT_EQ(Tokens[0].AsFloat, C.Alpha) << C.Text;
        EXPECT_EQ(Tokens[0].Name, QString::fromLatin1(C.Normalized)) << C.Text;
    }
}

// AlphaValue normally demands white space around the plus, as the refused calc(1 +2) shows. With
// every token at the same position no gap can be measured, and the calculation must be read all
// the same.
TEST(CssMeasure, AlphaCalcOfGeneratedTokensSkipsTheSpacingTest)
{
    // Tokens that do not come from one text overlap in position.
    TCSSTokens Tokens = CompactTokens(QStringLiteral("calc(1 + 2)"));
    for (TCSSToken& T : Tokens)
        T.StartPos = T.EndPos = 1;
    float Alpha = 0;
    EXPECT_TRUE(AlphaValue(Tokens, Alpha));
    // The sum is 3, clamped to 1.
    EXPECT_EQ(Alpha, 1);
}

struct TUnitWordCase
{
    const char* Word;
    TMeasureUnit Unit;
};

TEST(CssMeasure, ViewportAndContainerWords)
{
    // Case is ignored, and the d, s and l prefixes fold into the unit of the plain word, so dvh
    // and svh are both muVH. The i words count as width and the b words as height. A sign after
    // the word, as in "vmax;", ends it, but a further letter makes it unknown: dvhx gives muNone.
    const TUnitWordCase Viewport[] = {{"vw", muVW},      {"VI", muVW},      {"vh", muVH},      {"vb", muVH},
                                      {"dvh", muVH},     {"svh", muVH},     {"lvw", muVW},     {"vmin", muVMIN},
                                      {"svmin", muVMIN}, {"dvmax", muVMAX}, {"vmax;", muVMAX}, {"vx", muNone},
                                      {"dvhx", muNone},  {"v", muNone},     {"xvh", muNone},   {"vminxx", muNone}};
    // With the switch on, viewport words give muNone and this table would fail. The container
    // words below are read whatever the switch says.
    if (!QM_NO_DVHUNITS()) {
        for (const TUnitWordCase& C : Viewport)
            EXPECT_EQ(ViewportUnitFromWord(QString::fromLatin1(C.Word)), C.Unit) << C.Word;
    }
    const TUnitWordCase Container[] = {{"cqw", muCQW},     {"cqi", muCQW},      {"CQH", muCQH}, {"cqb", muCQH},
                                       {"cqmin", muCQMIN}, {"cqmax)", muCQMAX}, {"cq", muNone}, {"cqx", muNone},
                                       {"cqminx", muNone}, {"xcqw", muNone}};
    for (const TUnitWordCase& C : Container)
        EXPECT_EQ(ContainerUnitFromWord(QString::fromLatin1(C.Word)), C.Unit) << C.Word;
}

// Counterpart of the guard in the test above. The switch takes away the plain vw as well as the
// prefixed words.
TEST(CssMeasure, Switch_QM_NO_DVHUNITS_ViewportWordsAreNoUnits)
{
    if (!EnvironmentSwitchSet("QM_NO_DVHUNITS"))
        GTEST_SKIP() << "runs with QM_NO_DVHUNITS=1";
    EXPECT_EQ(ViewportUnitFromWord(u"vw"), muNone);
    EXPECT_EQ(ViewportUnitFromWord(u"dvh"), muNone);
}

// ---------------------------------------------------------------------------
// Font sizes

TEST(CssMeasure, FontSizeKeywords)
{
    const std::pair<const char*, float> Px[] = {{"xx-small", 9}, {"x-small", 10}, {"small", 13},    {"MEDIUM", 16},
                                                {"large", 18},   {"x-large", 24}, {"xx-large", 32}, {"xxx-large", 48}};
    for (const auto& [Word, Size] : Px) {
        TMeasure M;
        M.Parent = nullptr;
        // Starts with a different flag to prove that the reader replaces the whole set; merely
        // adding mfNotAuto would leave mfInherit behind and fail the comparison below.
        M.Flags = {mfInherit};
        ASSERT_TRUE(FontSizeKeyword(QString::fromLatin1(Word), M)) << Word;
        EXPECT_FLOAT_EQ(M.FValue, Size) << Word;
        EXPECT_EQ(M.FMUnit, muPX) << Word;
        EXPECT_TRUE(M.Flags == TMeasureFlags{mfNotAuto}) << Word;
        EXPECT_TRUE(IsFontSizeKeyword(QString::fromLatin1(Word))) << Word;
    }
    // The relative words become percentages instead of pixels. Smaller undoes larger: 100 / 1.2 is
    // 83.33, compared exactly against the nearest float.
    TMeasure M;
    ASSERT_TRUE(FontSizeKeyword(u"larger", M));
    EXPECT_EQ(M.FValue, 120);
    EXPECT_EQ(M.FMUnit, muPercent);
    ASSERT_TRUE(FontSizeKeyword(u"Smaller", M));
    EXPECT_EQ(M.FValue, 83.333336f);
    EXPECT_FALSE(FontSizeKeyword(u"huge", M));
    EXPECT_FALSE(IsFontSizeKeyword(u"huge"));
    EXPECT_TRUE(IsFontSizeKeyword(u"smaller"));

    // Indexes run from 1 to 8 over the absolute sizes. 0 means none of them, which is also the
    // answer for larger, although FontSizeKeyword accepts that word.
    EXPECT_EQ(FontSizeKeywordIndex(u"xx-small"), 1);
    EXPECT_EQ(FontSizeKeywordIndex(u"Medium"), 4);
    EXPECT_EQ(FontSizeKeywordIndex(u"xxx-large"), 8);
    EXPECT_EQ(FontSizeKeywordIndex(u"larger"), 0);
}

TEST(CssMeasure, FontSizeTables)
{
    // Each array starts at 0 while the size index starts at 1, hence I - 1 below. The second
    // argument picks a monospace table and the third chooses between the two of them, which differ
    // at index 2 (9 or 10), 3 (10 or 12) and 8 (40 or 39).
    const float Plain[] = {9, 10, 13, 16, 18, 24, 32, 48};
    const float MonoQuirks[] = {9, 9, 10, 13, 16, 20, 26, 40};
    const float Mono[] = {9, 10, 12, 13, 16, 20, 26, 39};
    for (int I = 1; I <= 8; ++I) {
        EXPECT_EQ(FontSizeForIndex(I, false, true), Plain[I - 1]);
        EXPECT_EQ(FontSizeForIndex(I, true, true), MonoQuirks[I - 1]);
        EXPECT_EQ(FontSizeForIndex(I, true, false), Mono[I - 1]);
    }
    // An index outside 1 to 8 falls back to 16 in the monospace case too, where the medium index 4
    // would give 13.
    EXPECT_EQ(FontSizeForIndex(0, true, false), 16);
    EXPECT_EQ(FontSizeForIndex(9, false, false), 16);

    int Index = 0;
    // Both flags start as true, so a false afterwards must have been written by the call.
    bool A = true;
    bool B = true;
    DecodeFontState(0x80 | 0x40 | 0x07, Index, A, B);
    EXPECT_EQ(Index, 7);
    EXPECT_TRUE(A);
    EXPECT_FALSE(B);
    // The low bits hold 7 as in the first call, but neither 0x80 nor 0x40 is set, so that number
    // is not taken and the index comes out as 4, the one for medium.
    DecodeFontState(0x27, Index, A, B);
    EXPECT_EQ(Index, 4);
    EXPECT_FALSE(A);
    EXPECT_FALSE(B);
}

// The answer is 2 for inherit, 1 for monospace standing alone in any letter case, and 0 otherwise.
// A second family after a comma or quotes around the name turn 1 into 0.
TEST(CssMeasure, FontFamilyKinds)
{
    TCSSValue Family;
    Family.IsInherit = true;
    EXPECT_EQ(FontFamilyKind(Family), 2);
    // Cleared so that the rows below are judged by their tokens.
    Family.IsInherit = false;
    const std::pair<const char*, int> Cases[] = {
        {"monospace", 1}, {"MonoSpace", 1}, {"monospace, serif", 0}, {"'monospace'", 0}, {"serif", 0}};
    for (const auto& [Text, Kind] : Cases) {
        Family.Tokens = CompactTokens(QString::fromLatin1(Text));
        EXPECT_EQ(FontFamilyKind(Family), Kind) << Text;
    }
}

TEST(CssMeasure, LegacyFontSizes)
{
    // Signed text counts from 3, and the sum is held within 1 to 7: +1 gives 4, large, and -5
    // gives -2, raised to 1, x-small. An unsigned 9 is lowered to 7, xxx-large. A number too long
    // for an int ends at x-small, not at the largest word. Leading white space is skipped, and
    // text without digits gives an empty keyword.
    const std::pair<const char*, const char*> Keywords[] = {
        {"+1", "large"},  {"9", "xxx-large"},         {"-5", "x-small"}, {" 3", "medium"}, {"\t-1", "small"},
        {"0", "x-small"}, {"99999999999", "x-small"}, {"abc", ""},       {"+", ""},        {"", ""}};
    for (const auto& [Text, Keyword] : Keywords)
        EXPECT_EQ(LegacyFontSizeKeyword(QString::fromLatin1(Text)), QString::fromLatin1(Keyword)) << Text;

    // The pixel reader follows other rules than the keyword reader. +2 still counts from 3 and
    // gives size 5, 24 pixels, but -1 gives 10 where the keyword would be small. A plain 9 lies
    // past the seven sizes and is taken as 9 pixels, as the 12 of 12pt is taken as 12. Unreadable
    // text gives 10.
    const std::pair<const char*, int> Px[] = {{"12pt", 12}, {"xpt", 10}, {"+2", 24}, {"1", 10},   {"3", 16}, {"7", 48},
                                              {"9", 9},     {"0", 10},   {"-1", 10}, {"abc", 10}, {"t", 10}};
    for (const auto& [Text, Size] : Px)
        EXPECT_EQ(LegacyFontSizePx(QString::fromLatin1(Text)), Size) << Text;
}

// ---------------------------------------------------------------------------
// Other keywords and tests

TEST(CssMeasure, BorderWidthKeywordsAndPropertyGroups)
{
    const std::pair<const char*, float> Cases[] = {{"thin", 1}, {"Medium", 3}, {"thick", 5}};
    for (const auto& [Word, Px] : Cases) {
        TMeasure M;
        ASSERT_TRUE(BorderWidthKeyword(QString::fromLatin1(Word), M)) << Word;
        EXPECT_EQ(M.FValue, Px);
        EXPECT_EQ(M.FMUnit, muPX);
        EXPECT_TRUE(M.Flags == TMeasureFlags{mfNotAuto});
    }
    TMeasure M;
    EXPECT_FALSE(BorderWidthKeyword(u"wide", M));

    // These are raw property ids, so renumbering the properties breaks the lists. Accepted ids sit
    // at the ends of their groups and most refused ones directly beside them: 49 and 52 pass, 48
    // and 53 do not.
    for (int Id : {49, 52, 69, 70, 115, 119, 212})
        EXPECT_TRUE(IsBorderWidthProperty(Id)) << Id;
    for (int Id : {48, 53, 71, 114, 120, 211})
        EXPECT_FALSE(IsBorderWidthProperty(Id)) << Id;
    // The same edge test for two groups, 15 to 18 and 88 to 89.
    for (int Id : {15, 18, 88, 89})
        EXPECT_TRUE(IsSizeProperty(Id)) << Id;
    for (int Id : {14, 19, 87, 90})
        EXPECT_FALSE(IsSizeProperty(Id)) << Id;
}

struct TSizingCase
{
    TCSSProperty Id;
    const char* Text;
    TSizingDecision Decision;
};

TEST(CssMeasure, SizingKeywords)
{
    // There are three outcomes: sdValid accepts the keyword, sdInvalid refuses the value, and
    // sdNone makes no decision, as for auto, lengths and the unprefixed Fit-Content. The property
    // matters, since stretch is valid for the maximum width but not for the width. A second token
    // spoils a keyword that would be valid alone.
    const TSizingCase Cases[] = {{cspMaxWidth, "stretch", sdValid},
                                 {cspMaxWidth, "-WEBKIT-fill-available", sdValid},
                                 {cspWidth, "stretch", sdInvalid},
                                 {cspMaxWidth, "stretch 1px", sdInvalid},
                                 {cspWidth, "-webkit-fit-content", sdValid},
                                 {cspHeight, "-webkit-min-content", sdValid},
                                 {cspWidth, "-webkit-max-content 2px", sdInvalid},
                                 {cspWidth, "foo", sdInvalid},
                                 {cspWidth, "auto", sdNone},
                                 {cspWidth, "Fit-Content", sdNone},
                                 {cspWidth, "10px", sdNone}};
    for (const TSizingCase& C : Cases) {
        TMeasure M;
        M.Parse(u"7px");
        EXPECT_EQ(SizingKeyword(C.Id, CompactTokens(QString::fromLatin1(C.Text)), M), C.Decision) << C.Text;
    }
    // Both calls below use one measure on purpose. The 100 percent left by stretch must be fully
    // replaced when the second keyword turns it into auto, with value 0 and no unit.
    TMeasure M;
    SizingKeyword(cspMaxWidth, CompactTokens(QStringLiteral("stretch")), M);
    EXPECT_EQ(M.FValue, 100);
    EXPECT_EQ(M.FMUnit, muPercent);
    EXPECT_TRUE(M.Flags == TMeasureFlags{mfNotAuto});
    SizingKeyword(cspWidth, CompactTokens(QStringLiteral("-webkit-fit-content")), M);
    EXPECT_TRUE(M.GetAuto());
    EXPECT_EQ(M.FValue, 0);
    EXPECT_EQ(M.FMUnit, muNone);

    // An identifier the reader does not know counts as other. The CSS-wide inherit, in any letter
    // case, and dimensions do not.
    EXPECT_TRUE(IsOtherSizeKeyword(CompactTokens(QStringLiteral("stretchy"))));
    EXPECT_FALSE(IsOtherSizeKeyword(CompactTokens(QStringLiteral("INHERIT"))));
    EXPECT_FALSE(IsOtherSizeKeyword(CompactTokens(QStringLiteral("5px"))));
}

TEST(CssMeasure, TokenTests)
{
    // With the switch set, unknown identifiers are kept, so the first expectation would fail.
    if (!QM_NO_FONTSIZEIDENTDROP()) {
        EXPECT_TRUE(IsUnknownFontSizeIdent(CompactTokens(QStringLiteral("bigger"))));
        EXPECT_FALSE(IsUnknownFontSizeIdent(CompactTokens(QStringLiteral("medium"))));
        EXPECT_FALSE(IsUnknownFontSizeIdent(CompactTokens(QStringLiteral("inherit"))));
        EXPECT_FALSE(IsUnknownFontSizeIdent(CompactTokens(QStringLiteral("normal"))));
        EXPECT_FALSE(IsUnknownFontSizeIdent(CompactTokens(QStringLiteral("12px"))));
    }
    if (!QM_NO_UNITDROP()) {
        // One bad unit anywhere in the value is enough; here it sits in the second token.
        EXPECT_TRUE(HasUnknownUnit(CompactTokens(QStringLiteral("1px 10foo"))));
        EXPECT_FALSE(HasUnknownUnit(CompactTokens(QStringLiteral("1px 10em"))));
    }
    EXPECT_TRUE(HasTopLevelComma(CompactTokens(QStringLiteral("a, b"))));
    // Commas between function arguments are below the top level and do not count.
    EXPECT_FALSE(HasTopLevelComma(CompactTokens(QStringLiteral("rgb(1, 2, 3) x"))));
    EXPECT_TRUE(HasRemUnit(CompactTokens(QStringLiteral("1px 2rem"))));
    EXPECT_FALSE(HasRemUnit(CompactTokens(QStringLiteral("2em"))));
    // Unlike the comma test, this one also looks inside functions.
    EXPECT_TRUE(HasPercentage(CompactTokens(QStringLiteral("calc(50% - 1px)"))));
    EXPECT_FALSE(HasPercentage(CompactTokens(QStringLiteral("50px"))));
    EXPECT_TRUE(HasContainerUnit(CompactTokens(QStringLiteral("3cqmax"))));
    EXPECT_FALSE(HasContainerUnit(CompactTokens(QStringLiteral("3vmax"))));
    EXPECT_TRUE(SameKeyword(u"Inline-Block", u"inline-BLOCK"));
    // The first letter is the Kelvin sign, whose Unicode lower case is k, so full case folding
    // would call these words equal.
    EXPECT_FALSE(SameKeyword(u"\u212Aelvin", u"kelvin"));  // ASCII case only
    EXPECT_EQ(MinSingle(1, 2), 1);
    EXPECT_EQ(MaxSingle(1, 2), 2);
}

TEST(CssMeasure, Switch_QM_NO_FONTSIZEIDENTDROP_UnknownIdentifiersKept)
{
    if (!EnvironmentSwitchSet("QM_NO_FONTSIZEIDENTDROP"))
        GTEST_SKIP() << "runs with QM_NO_FONTSIZEIDENTDROP=1";
    EXPECT_FALSE(IsUnknownFontSizeIdent(CompactTokens(QStringLiteral("bigger"))));
}

TEST(CssMeasure, Switch_QM_NO_UNITDROP_UnknownUnitsKept)
{
    if (!EnvironmentSwitchSet("QM_NO_UNITDROP"))
        GTEST_SKIP() << "runs with QM_NO_UNITDROP=1";
    // The token is built by hand, a dimension with no unit, so the answer does not depend on how
    // the tokenizer treats an unknown unit.
    TCSSTokens Tokens(1);
    Tokens[0].CType = ctDimension;
    Tokens[0].MUnit = muNone;
    EXPECT_FALSE(HasUnknownUnit(Tokens));
}

TEST(CssMeasure, DisplayValues)
{
    // Kind 1 marks the prefixed box values, 2 the other accepted ones and 0 a refusal. Two words
    // may stand together in either order, as "list-item block" shows, but none cannot join another
    // word, and a quoted word is not a keyword.
    const std::pair<const char*, int> Cases[] = {{"-webkit-box", 1}, {"-WEBKIT-INLINE-BOX", 1},
                                                 {"block", 2},       {"Table-Header-Group", 2},
                                                 {"inherit", 2},     {"flow-root", 2},
                                                 {"sideways", 0},    {"block flow", 2},
                                                 {"inline flex", 2}, {"list-item block", 2},
                                                 {"block none", 0},  {"block 1", 0},
                                                 {"\"block\"", 0},   {"", 0}};
    for (const auto& [Text, Kind] : Cases)
        EXPECT_EQ(DisplayValueKind(TokenizeAll(QString::fromLatin1(Text))), Kind) << Text;
}

TEST(CssMeasure, QuotesValues)
{
    // The codes are 1 for inherit, 2 for none, 3 for auto or initial, 4 for strings in pairs and 0
    // for a refusal. Strings must come in an even number, so three of them fail while four pass.
    const std::pair<const char*, int> Cases[] = {
        {"auto", 3},    {"initial", 3},     {"none", 2}, {"inherit", 1},         {"foo", 0},   {"none none", 0},
        {"'a' 'b'", 4}, {"'a' 'b' 'c'", 0}, {"'a'", 0},  {"'a' 'b' 'c' 'd'", 4}, {"'a' 1", 0}, {"", 0}};
    for (const auto& [Text, Result] : Cases) {
        QStringList Pairs;
        const TCSSTokens Tokens = CompactTokens(QString::fromLatin1(Text));
        EXPECT_EQ(ParseQuotePairs(Tokens, Pairs), Result) << Text;
        // QuotesValid must agree with the parser: any code but 0 is valid.
        EXPECT_EQ(QuotesValid(Tokens), Result != 0) << Text;
    }
    QStringList Pairs;
    ParseQuotePairs(CompactTokens(QStringLiteral("'\u00ab' '\u00bb'")), Pairs);
    // Pairs is a flat list, opening mark then closing mark, with the CSS quotes removed.
    EXPECT_EQ(Pairs, QStringList({QStringLiteral("\u00ab"), QStringLiteral("\u00bb")}));
}

// ---------------------------------------------------------------------------
// Tables

TEST(CssMeasure, PageSizes)
{
    // Sizes are in millimetres, width first: index 1 is A4.
    float W = 0;
    float H = 0;
    ASSERT_TRUE(GetPageSize(1, W, H));
    EXPECT_EQ(W, 210);
    EXPECT_EQ(H, 297);
    ASSERT_TRUE(GetPageSize(12, W, H));
    // The f suffix is needed because W is a float, and the double 184.15 would not compare equal
    // to it.
    EXPECT_EQ(W, 184.15f);
    EXPECT_EQ(H, 266.7f);
    EXPECT_EQ(QStringView(PageSizes[6].Name), u"letter");
    // 12 is the last valid index; one past it and a negative index are both refused.
    EXPECT_FALSE(GetPageSize(13, W, H));
    EXPECT_FALSE(GetPageSize(-1, W, H));
}

struct TLengthAttrCase
{
    const char* Text;
    const char* Tag;
    bool IsWidth;
    const char* Css;
};

TEST(CssMeasure, LegacyLengthAttributes)
{
    // A zero is dropped for td and th, and for the width of a table, yet kept as 0px for a table's
    // height and for img. Reading stops at the first character that does not fit, so 1e3 gives
    // 1px. Leading zeros go, trailing ones stay, and decimals end after nine digits. Numbers above
    // 33554428 are lowered to it. A width on tr, or a length on span, comes back without a unit.
    const TLengthAttrCase Cases[] = {{"50%", "td", true, "50%"},
                                     {"0", "td", true, ""},
                                     {"0.0%", "th", false, ""},
                                     {"0", "table", true, ""},
                                     {"0", "table", false, "0px"},
                                     {"0", "img", true, "0px"},
                                     {"007.500", "img", true, "7.500px"},
                                     {"2*", "col", true, ""},
                                     {"1e3", "img", true, "1px"},
                                     {"  12 ", "iframe", false, "12px"},
                                     {"x12", "img", true, ""},
                                     {"5.", "img", true, "5px"},
                                     {"1.1234567891234", "img", true, "1.123456789px"},
                                     {"123456789", "img", true, "33554428px"},
                                     {"33554428", "img", true, "33554428px"},
                                     {"33554427", "img", true, "33554427px"},
                                     {"10", "tr", false, "10px"},
                                     {"10", "tr", true, "10"},
                                     {"10", "span", false, "10"}};
    for (const TLengthAttrCase& C : Cases)
        EXPECT_EQ(HtmlLengthAttrToCSS(QString::fromLatin1(C.Text), QString::fromLatin1(C.Tag), C.IsWidth),
                  QString::fromLatin1(C.Css))
            << C.Text << " on " << C.Tag;
}

TEST(CssMeasure, LegacyAlignment)
{
    // Case is ignored, and empty or unknown text falls back to left; middle is not taken for
    // center.
    const std::pair<const char*, THAlign> Cases[] = {{"center", thCenter},   {"Justify", thJustify}, {"RIGHT", thRight},
                                                     {"xcenter", thXCenter}, {"left", thLeft},       {"", thLeft},
                                                     {"middle", thLeft}};
    for (const auto& [Text, Align] : Cases)
        EXPECT_EQ(HAlignFromText(QString::fromLatin1(Text)), Align) << Text;
}

TEST(CssMeasure, CornerRadii)
{
    THtCornerRadii Radii;
    // Two radii of 60 need 120 on a side of 100, so each is scaled by 100 / 120 to 50.
    Radii.fill({60, 60});
    NormalizeCornerRadii(Radii, 100, 100);
    for (const THtCornerRadius& R : Radii) {
        EXPECT_FLOAT_EQ(R.Rx, 50);
        EXPECT_FLOAT_EQ(R.Ry, 50);
    }
    EXPECT_TRUE(RadiiUniform(Radii));
    EXPECT_FALSE(RadiiElliptic(Radii));

    // Nothing overflows here, so the first corner keeps 10 by 20. Its unequal radii make the set
    // elliptic.
    Radii = {{{10, 20}, {-5, 5}, {0, 0}, {30, 30}}};
    NormalizeCornerRadii(Radii, 100, 100);
    EXPECT_FLOAT_EQ(Radii[0].Rx, 10);
    EXPECT_FLOAT_EQ(Radii[0].Ry, 20);
    EXPECT_EQ(Radii[1].Rx, 0);  // a corner with a radius at 0 loses both
    EXPECT_EQ(Radii[1].Ry, 0);
    EXPECT_TRUE(RadiiElliptic(Radii));
    EXPECT_FALSE(RadiiUniform(Radii));

    // The tightest side decides: 300 across a 150 wide box halves every radius.
    Radii = {{{200, 10}, {100, 10}, {10, 10}, {10, 10}}};
    NormalizeCornerRadii(Radii, 150, 1000);
    EXPECT_FLOAT_EQ(Radii[0].Rx, 100);
    EXPECT_FLOAT_EQ(Radii[1].Rx, 50);
    // The factor 0.5 found on the width also shrinks the vertical radii, from 10 to 5, although a
    // height of 1000 has ample room.
    EXPECT_FLOAT_EQ(Radii[3].Ry, 5);
}

}  // namespace
