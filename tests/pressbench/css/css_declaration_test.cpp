/*
 * Pushes single CSS declarations through the compiler and checks what comes out. Each text is
 * tokenised by DeclarationFromText, then CompileValue either rejects the declaration or rewrites
 * it in place, and the tests read its tokens, measures, hook and flags. Most tests walk a table of
 * texts and expected results. The property table has to be registered before the first compile,
 * and some expectations depend on switches that are asked at run time. The last test also sends
 * random values on through the expansion.
 */
#include "pressbench/css/css_declaration.h"
#include "pressbench/css/css_feature_switches.h"
#include "pressbench/css/css_section.h"
#include "pressbench/css/css_token_sequence.h"

#include "css_declaration_text.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>

using csstest::DeclarationFromText;
using csstest::TokensText;

namespace {

class CssDeclaration : public ::testing::Test
{
protected:
    // Googletest runs this once before the first test of the suite, so the names compiled below
    // are registered by then.
    static void SetUpTestSuite() { RegisterCSSProperties(); }

    // The compiled declaration, or nothing when it was dropped.
    static std::optional<TCSSValue> Compile(const QString& Text, TCSSSection* Section = nullptr)
    {
        // CompileValue edits V itself, so the object handed back is the rewritten one and not the
        // tokenised input.
        TCSSValue V = DeclarationFromText(Text);
        if (!CompileValue(V, Section))
            return std::nullopt;
        // V changes its address on the way into the optional. A Measure.Calc that refers to the
        // declaration's own tokens has to follow it, which the min() case further down checks.
        return V;
    }
};

// Asks the environment directly, so a switch test decides whether to run without using the switch
// function whose effect it checks.
bool SwitchVariableIsOne(const char* Name)
{
    const char* Value = std::getenv(Name);
    // An unset variable gives a null pointer, which must not reach strcmp.
    return Value && std::strcmp(Value, "1") == 0;
}

TEST_F(CssDeclaration, NameIsLowerCasedAndLooksUpTheRecord)
{
    const auto V = Compile(u"COLOR: Red"_qs);
    ASSERT_TRUE(V);
    EXPECT_EQ(V->Name, u"color");
    ASSERT_NE(V->Prop, nullptr);
    EXPECT_EQ(V->Prop->Id, cspColor);
    // The colour is stored as 0xAARRGGBB, so this is opaque red. The keyword was written "Red", so
    // its case does not matter either.
    EXPECT_EQ(V->Tokens[0].Color, 0xFFFF0000u);
    EXPECT_FALSE(V->Vendor);
}

TEST_F(CssDeclaration, UnregisteredNameCompilesAgainstTheUnknownRecord)
{
    const auto V = Compile(u"-moz-thing: 12"_qs);
    ASSERT_TRUE(V);
    // Prop is not null for a name without a record; it points at a shared-purpose record called
    // "unknown", and the declaration is kept.
    EXPECT_EQ(V->Prop->Name, u"unknown");
    EXPECT_EQ(V->Prop->Id, cspUnknown);
    EXPECT_TRUE(V->Vendor);
}

// One text with the state expected after compilation. When Kept is false the remaining columns are
// not read.
struct TWideCase
{
    const char16_t* Text;
    bool Kept;
    const char16_t* Tokens;  // after compilation
    bool IsInherit;
    bool IsRevert;
};

TEST_F(CssDeclaration, CSSWideKeywordsAndInitialValues)
{
    // "unset" becomes "inherit" for color and font-family but the initial value for width, where
    // it gives "auto". A wide keyword mixed with other values mostly drops the declaration, yet
    // "margin: 0 unset" is kept as written while "margin-block: 0 unset" is not. "REVERT" keeps
    // its spelling and only sets IsRevert, and "all: unset" keeps the word with neither flag set.
    const TWideCase Cases[] = {
        {u"color: inherit", true, u"inherit", true, false},
        {u"color: revert-layer", false, u"", false, false},
        {u"color: REVERT", true, u"REVERT", false, true},
        {u"color: unset", true, u"inherit", true, false},
        {u"width: unset", true, u"auto", false, false},
        {u"width: Initial", true, u"auto", false, false},
        {u"display: initial", true, u"inline", false, false},
        {u"opacity: initial", true, u"1", false, false},
        {u"flex: initial", true, u"0 1 auto", false, false},
        {u"background: initial", true, u"rgba ( 0 , 0 , 0 , 0 )", false, false},
        {u"overflow-wrap: initial", true, u"normal", false, false},
        {u"margin: 0 initial", false, u"", false, false},
        {u"margin: 0 unset", true, u"0 unset", false, false},
        {u"margin-block: 0 unset", false, u"", false, false},
        {u"font-family: Arial, inherit", false, u"", false, false},
        {u"font-family: Arial, default", false, u"", false, false},
        {u"font-family: unset", true, u"inherit", true, false},
        {u"font-family: Arial, serif", true, u"Arial , serif", false, false},
        {u"all: unset", true, u"unset", false, false},
        {u"width: revert-layer", false, u"", false, false},
    };
    for (const TWideCase& C : Cases) {
        SCOPED_TRACE(QString::fromUtf16(C.Text).toStdString());
        const auto V = Compile(QString::fromUtf16(C.Text));
        // A mismatch here ends the whole test, so the rows after it are not run. This also
        // protects the dereferences below.
        ASSERT_EQ(bool(V), C.Kept);
        if (!V)
            continue;
        EXPECT_EQ(TokensText(V->Tokens), QString::fromUtf16(C.Tokens));
        EXPECT_EQ(V->IsInherit, C.IsInherit);
        EXPECT_EQ(V->IsRevert, C.IsRevert);
        if (C.IsInherit) {
            // An inherited value is marked in the Color field of its first token, the same field
            // that holds colours and keyword ordinals elsewhere.
            EXPECT_EQ(V->Tokens[0].Color, CSSInheritMark);
        }
    }
}

TEST_F(CssDeclaration, InitialValueTables)
{
    EXPECT_EQ(InitialValueText(u"flex"_qs), u"0 1 auto");
    EXPECT_EQ(InitialValueText(u"max-block-size"_qs), u"none");
    EXPECT_EQ(InitialValueText(u"overflow-wrap"_qs), u"normal");
    // The two queries are not interchangeable: overflow-wrap has the initial text "normal" just
    // above, yet HasInitialValue answers false for it.
    EXPECT_FALSE(HasInitialValue(u"overflow-wrap"_qs));
    EXPECT_EQ(InitialValueText(u"color"_qs), u"");
    EXPECT_TRUE(IsKnownForWideKeywords(u"font-family"_qs));
    EXPECT_TRUE(IsKnownForWideKeywords(u"color"_qs));
    EXPECT_TRUE(IsKnownForWideKeywords(u"inset"_qs));
    EXPECT_FALSE(IsKnownForWideKeywords(u"content"_qs));
    EXPECT_TRUE(IsCSSWideKeyword(u"Revert-Layer"_qs));
    EXPECT_FALSE(IsCSSWideKeyword(u"none"_qs));
}

TEST_F(CssDeclaration, VarReferences)
{
    // Only the tokens matter here. CompileValue is not run, so the property name "x" needs no
    // record.
    const auto Valid = [](const char16_t* Text) {
        return VarReferencesValid(DeclarationFromText(u"x: "_qs + QString::fromUtf16(Text)).Tokens);
    };
    EXPECT_TRUE(Valid(u"var(--a)"));
    // References are also found inside other functions, and a fallback after the comma is allowed.
    EXPECT_TRUE(Valid(u"calc(var(--a, 1px) + 2px)"));
    // A reference needs a name that starts with two dashes and goes on after them, and a closing
    // bracket. The four texts here break these rules in turn.
    EXPECT_FALSE(Valid(u"var(--)"));
    EXPECT_FALSE(Valid(u"var(a)"));
    EXPECT_FALSE(Valid(u"var(--a"));
    EXPECT_FALSE(Valid(u"var(1)"));

    const auto V = Compile(u"width: var(--w)"_qs);
    ASSERT_TRUE(V);
    EXPECT_TRUE(V->HasVar);
}

TEST_F(CssDeclaration, OpacityIsNormalised)
{
    // A percentage or calc() is reduced to a plain number and then limited to 0 to 1: 150% is 1.5
    // and becomes 1, 0.5 / 2 becomes 0.25, and -3 becomes 0.
    const struct
    {
        const char16_t* Text;
        const char16_t* Tokens;  // empty: dropped
        float Value;
    } Cases[] = {
        {u"opacity: 150%", u"1", 1},     {u"opacity: calc(0.5 / 2)", u"0.25", 0.25f},
        {u"opacity: 0.5", u"0.5", 0.5f}, {u"opacity: -3", u"0", 0},
        {u"opacity: red", u"", 0},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(QString::fromUtf16(C.Text).toStdString());
        const auto V = Compile(QString::fromUtf16(C.Text));
        const QString Expected = QString::fromUtf16(C.Tokens);
        ASSERT_EQ(bool(V), !Expected.isEmpty());
        if (!V)
            continue;
        // The several tokens of calc(0.5 / 2) must have shrunk to one, and its type, text and
        // number must agree, since each is checked separately below.
        ASSERT_EQ(V->Tokens.size(), 1);
        EXPECT_EQ(V->Tokens[0].CType, ctNumber);
        EXPECT_EQ(V->Tokens[0].Name, Expected);
        EXPECT_FLOAT_EQ(V->Tokens[0].AsFloat, C.Value);
    }
}

struct TMeasureCase
{
    const char16_t* Text;
    bool Kept;
    bool Auto;
    float Value;
    TMeasureUnit Unit;
};

// Takes a pointer range so that tables of different lengths can share it. The googletest ASSERT
// macros need a function returning void, and a failing one leaves only this helper, not the
// calling test.
void CheckMeasures(const TMeasureCase* Begin, const TMeasureCase* End)
{
    for (const TMeasureCase* C = Begin; C != End; ++C) {
        SCOPED_TRACE(QString::fromUtf16(C->Text).toStdString());
        TCSSValue V = DeclarationFromText(QString::fromUtf16(C->Text));
        ASSERT_EQ(CompileValue(V, nullptr), C->Kept);
        if (!C->Kept)
            continue;
        EXPECT_EQ(V.Measure.GetAuto(), C->Auto);
        // FValue is the stored number before any conversion, so it has to be read with its unit:
        // 150% is 150 with muPercent, and 12pt stays 12 with muPt.
        EXPECT_FLOAT_EQ(V.Measure.FValue, C->Value);
        EXPECT_EQ(V.Measure.FMUnit, C->Unit);
    }
}

TEST_F(CssDeclaration, SizingKeywordsAndUnits)
{
    // With the switch off, the unknown unit in "10foo" drops the declaration. With it on, the
    // declaration stays with the value 0 and no unit.
    const bool UnitDrop = !QM_NO_UNITDROP();
    // The same keyword can end differently by property: "stretch" is dropped for width but becomes
    // 100% for max-width. The fit-content forms turn into auto, and the border words thin, medium
    // and thick become 1, 3 and 5 pixels. A line-height of 1.5 stays without a unit, so it remains
    // distinct from 150%.
    const TMeasureCase Cases[] = {
        {u"width: 10px", true, false, 10, muPX},
        {u"width: 10foo", !UnitDrop, false, 0, muNone},
        {u"width: stretch", false, false, 0, muNone},
        {u"max-width: stretch", true, false, 100, muPercent},
        {u"max-width: -webkit-fill-available", true, false, 100, muPercent},
        {u"width: -webkit-fit-content", true, true, 0, muNone},
        {u"width: -webkit-max-content 2px", false, false, 0, muNone},
        {u"width: foo", false, false, 0, muNone},
        {u"width: auto", true, true, 0, muNone},
        {u"inline-size: foo", false, false, 0, muNone},
        {u"inline-size: fit-content", true, true, 0, muNone},
        {u"width: \"10px\"", false, false, 0, muNone},
        {u"width: #10", false, false, 0, muNone},
        {u"line-height: 1.5", true, false, 1.5f, muNone},
        {u"line-height: 150%", true, false, 150, muPercent},
        {u"line-height: 2em", true, false, 2, muEM},
        {u"border-top-width: thick", true, false, 5, muPX},
        {u"border-top-width: medium", true, false, 3, muPX},
        {u"outline-width: thin", true, false, 1, muPX},
        {u"border-inline-start-width: thick", true, false, 5, muPX},
    };
    CheckMeasures(std::begin(Cases), std::end(Cases));
}

TEST_F(CssDeclaration, FontSizeKeywords)
{
    // Decides the "foo" row only: an unknown word is dropped unless the switch is set, in which
    // case it is kept with the value 0.
    const bool IdentDrop = !QM_NO_FONTSIZEIDENTDROP();
    // Absolute keywords become pixels, while the relative ones become percentages. "larger" is
    // 120% and "smaller" is 100 / 1.2, about 83.33%, so one step up followed by one step down
    // returns to the starting size.
    const TMeasureCase Cases[] = {
        {u"font-size: small", true, false, 13, muPX},
        {u"font-size: XX-Large", true, false, 32, muPX},
        {u"font-size: xxx-large", true, false, 48, muPX},
        {u"font-size: larger", true, false, 120, muPercent},
        {u"font-size: smaller", true, false, 100.0f / 1.2f, muPercent},
        {u"font-size: 12pt", true, false, 12, muPt},
        {u"font-size: foo", !IdentDrop, false, 0, muNone},
        {u"font-size: 12px, 14px", false, false, 0, muNone},
        {u"font-size: 12px /", false, false, 0, muNone},
        {u"font-size: \"medium\"", false, false, 0, muNone},
    };
    CheckMeasures(std::begin(Cases), std::end(Cases));
}

TEST_F(CssDeclaration, SecondMeasureFollowsTheSlash)
{
    auto V = Compile(u"border-top-left-radius: 10px / 5%"_qs);
    ASSERT_TRUE(V);
    EXPECT_FLOAT_EQ(V->Measure.FValue, 10);
    EXPECT_FLOAT_EQ(V->Measure2.FValue, 5);
    EXPECT_EQ(V->Measure2.FMUnit, muPercent);

    V = Compile(u"border-top-left-radius: 10px"_qs);
    ASSERT_TRUE(V);
    // Without a slash the second measure is flagged mfInitial, which tells an absent value apart
    // from one that was written.
    EXPECT_TRUE(V->Measure2.Flags.Has(mfInitial));

    // A slash with nothing behind it drops the declaration instead of being ignored.
    EXPECT_FALSE(Compile(u"line-height: 2 /"_qs));
}

TEST_F(CssDeclaration, CalcValuesLiveInTheRuleOrTheDeclaration)
{
    // Declared before V, so it is destroyed after it and the tokens V->Measure.Calc points to stay
    // alive.
    TCSSSection Section;
    auto V = Compile(u"width: calc(100% - 20px)"_qs, &Section);
    ASSERT_TRUE(V);
    EXPECT_EQ(Section.CalcValueCount(), 1);
    ASSERT_NE(V->Measure.Calc, nullptr);
    EXPECT_NE(V->Measure.Calc, &V->Tokens);
    EXPECT_EQ(TokensText(*V->Measure.Calc), u"calc ( 100% - 20px )");
    const float Base = 300;
    // Parent is a pointer to the base length, so Base must exist whenever GetValue runs. Here 100%
    // of 300 less 20 gives 280.
    V->Measure.Parent = &Base;
    EXPECT_FLOAT_EQ(V->Measure.GetValue(), 280);

    // Without a rule the measure refers to the declaration's own tokens, and
    // copies refer to theirs.
    V = Compile(u"width: min(10px, 20px)"_qs);
    ASSERT_TRUE(V);
    EXPECT_EQ(V->Measure.Calc, &V->Tokens);
    TCSSValues Values;
    Values.push_back(*V);
    // A pointer copied unchanged would still name V->Tokens or, after the container relocates its
    // elements, a place that is gone. Each copy must therefore point at its own tokens.
    Values.push_back(*V);
    for (const TCSSValue& Copy : Values)
        EXPECT_EQ(Copy.Measure.Calc, &Copy.Tokens);
    // Both arguments are pixels, so min(10px, 20px) resolves to 10 without a Parent being set.
    EXPECT_FLOAT_EQ(Values[1].Measure.GetValue(), 10);
}

TEST_F(CssDeclaration, KeywordOrdinals)
{
    // The ordinal of a recognised keyword is kept in the Color field of the first token. Different
    // keywords may share one, as the table header and footer groups do with 6, and a kept
    // declaration may have 0, so neither identifies a keyword alone. The weight 550 has no ordinal
    // of its own and gets CSSUnknownKeywordMark, while 700 has one.
    const struct
    {
        const char16_t* Text;
        bool Kept;
        quint32 Ordinal;
    } Cases[] = {
        {u"display: inline-block", true, quint32(dsInlineBlock)},
        {u"display: table-header-group", true, 6},
        {u"display: Table-Footer-Group", true, 6},
        {u"float: sideways", false, 0},
        {u"float: left", true, quint32(fLeft)},
        {u"font-weight: 550", true, CSSUnknownKeywordMark},
        {u"font-weight: 700", true, quint32(fw700)},
        {u"font-weight: bold", true, quint32(fwBold)},
        {u"cursor: crosshair", true, quint32(ecCrossHair)},
        {u"overflow-wrap: break-word", true, quint32(wwBreakWord)},
        {u"contenteditable: true", true, 0},
        {u"overflow: hidden", true, 0},
        {u"text-decoration-line: line-through", true, quint32(tlLineThrough)},
        {u"text-decoration: line-through", true, 8},
        {u"text-decoration: underline", true, 4},
        {u"text-decoration: overline", true, 0},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(QString::fromUtf16(C.Text).toStdString());
        const auto V = Compile(QString::fromUtf16(C.Text));
        ASSERT_EQ(bool(V), C.Kept);
        if (V) {
            EXPECT_EQ(V->Tokens[0].Color, C.Ordinal);
        }
    }
}

TEST_F(CssDeclaration, ColoursFromEverySyntax)
{
    // An unknown colour name drops the declaration unless the switch is set.
    const bool IdentDrop = !QM_NO_COLORIDENTDROP();
    // CSS writes the alpha of a hash colour last, but it is stored first: #11223380 becomes
    // 0x80112233. An alpha of 0.5 is 127.5 of 255 and is stored as 0x80, which is 128. The comma
    // form of hsl() does not accept a slash before the alpha, so that row is dropped.
    const struct
    {
        const char16_t* Text;
        bool Kept;
        quint32 Color;
    } Cases[] = {
        {u"color: #0f0", true, 0xFF00FF00},
        {u"color: #11223380", true, 0x80112233},
        {u"color: transparent", true, 0x00000000},
        {u"color: rgb(255 0 0)", true, 0xFFFF0000},
        {u"color: rgba(0, 0, 255, 0.5)", true, 0x800000FF},
        {u"color: hsl(120, 100%, 50%)", true, 0xFF00FF00},
        {u"color: hwb(0 0% 0%)", true, 0xFFFF0000},
        {u"background-color: color(srgb 0 0 1)", true, 0xFF0000FF},
        {u"color: light-dark(white, black)", true, 0xFFFFFFFF},
        {u"color: color-mix(in srgb, red, red)", true, 0xFFFF0000},
        {u"color: #zz", false, 0},
        {u"color: 123456", false, 0},
        {u"color: hsl(120, 100%, 50% / 0.5)", false, 0},
        {u"color: nocolour", !IdentDrop, 0},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(QString::fromUtf16(C.Text).toStdString());
        const auto V = Compile(QString::fromUtf16(C.Text));
        ASSERT_EQ(bool(V), C.Kept);
        // Rows whose expected colour is 0 check only that the declaration is kept; this covers
        // "transparent" and "nocolour".
        if (V && C.Color) {
            EXPECT_EQ(V->Tokens[0].Color, C.Color);
        }
    }
}

TEST_F(CssDeclaration, HashTokensCacheTheirColour)
{
    const auto V = Compile(u"box-shadow: 1px 1px #123 #zz"_qs);
    ASSERT_TRUE(V);
    // Tokens 0 and 1 are the lengths. Each digit of #123 is doubled and an opaque alpha added. The
    // unreadable #zz leaves 0 and does not drop the declaration, as it does for color.
    EXPECT_EQ(V->Tokens[2].Color, 0xFF112233u);
    EXPECT_EQ(V->Tokens[3].Color, 0u);
}

TEST_F(CssDeclaration, ApplyOperations)
{
    // Selects how the declaration is applied. The background shorthand has a hook of its own,
    // while background-color and background-size use Default.
    const struct
    {
        const char16_t* Text;
        TCSSApplyHook Hook;
    } Cases[] = {
        {u"background: red", TCSSApplyHook::Background},
        {u"display: block", TCSSApplyHook::Display},
        {u"font-weight: bold", TCSSApplyHook::FontWeight},
        {u"white-space: pre", TCSSApplyHook::WhiteSpace},
        {u"position: absolute", TCSSApplyHook::Default},
        {u"background-color: red", TCSSApplyHook::Default},
        {u"background-size: cover", TCSSApplyHook::Default},
        {u"color: red", TCSSApplyHook::None},
        {u"width: 1px", TCSSApplyHook::None},
        {u"-webkit-line-clamp: 2", TCSSApplyHook::None},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(QString::fromUtf16(C.Text).toStdString());
        const auto V = Compile(QString::fromUtf16(C.Text));
        ASSERT_TRUE(V);
        EXPECT_EQ(V->Hook, C.Hook);
    }
}

TEST_F(CssDeclaration, LineClampAndVendorFlags)
{
    // The count must be a whole number above zero, written plainly: 1e1 is refused although it
    // equals 10. The keywords none and inherit are accepted as well.
    const struct
    {
        const char16_t* Text;
        bool Kept;
    } Cases[] = {
        {u"-webkit-line-clamp: 2", true},       {u"-webkit-line-clamp: none", true},
        {u"-webkit-line-clamp: inherit", true}, {u"-webkit-line-clamp: 2.5", false},
        {u"-webkit-line-clamp: 0", false},      {u"-webkit-line-clamp: 1e1", false},
        {u"-webkit-line-clamp: 2 3", false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(QString::fromUtf16(C.Text).toStdString());
        const auto V = Compile(QString::fromUtf16(C.Text));
        ASSERT_EQ(bool(V), C.Kept);
        if (V) {
            // The prefix alone does not set Vendor: this name and -webkit-box-orient stay
            // unflagged, unlike -moz-thing above.
            EXPECT_FALSE(V->Vendor);
        }
    }
    const auto Orient = Compile(u"-webkit-box-orient: vertical"_qs);
    ASSERT_TRUE(Orient);
    EXPECT_FALSE(Orient->Vendor);
}

TEST_F(CssDeclaration, ProcessWideFlags)
{
    // These flags outlast the declaration that raises them, and an earlier test in the process may
    // have raised one already. The test therefore expects true after each compile and makes no
    // claim about the state before.
    ASSERT_TRUE(Compile(u"-webkit-background-clip: TEXT"_qs));
    EXPECT_TRUE(BackgroundClipTextSeen());
    ASSERT_TRUE(Compile(u"inset-block-start: 1px"_qs));
    EXPECT_TRUE(LogicalInsetsSeen());
    ASSERT_TRUE(Compile(u"margin-inline: 1px"_qs));
    EXPECT_TRUE(LogicalBoxSeen());
    ASSERT_TRUE(Compile(u"max-inline-size: 10px"_qs));
    EXPECT_TRUE(LogicalSizeSeen());
}

TEST_F(CssDeclaration, TextFormAndHash)
{
    const auto V = Compile(u"color: #fff !important"_qs);
    ASSERT_TRUE(V);
    EXPECT_TRUE(V->Important);
    EXPECT_EQ(V->AsString(), u"color: #fff!important;");
    EXPECT_NE(V->Hash(), 0u);
    // The hash leaves out the importance, so equal hashes do not mean equal priority.
    EXPECT_EQ(V->Hash(), Compile(u"color: #fff"_qs)->Hash());
}

TEST_F(CssDeclaration, Switch_QM_NO_FONTSIZEIDENTDROP)
{
    // The switch cannot be turned on from inside the test, because its answer is fixed for the
    // life of the process. The variable has to be set before the program starts.
    if (!SwitchVariableIsOne("QM_NO_FONTSIZEIDENTDROP"))
        GTEST_SKIP() << "QM_NO_FONTSIZEIDENTDROP is not 1";
    const auto V = Compile(u"font-size: foo"_qs);
    ASSERT_TRUE(V);
    EXPECT_FLOAT_EQ(V->Measure.FValue, 0);
    EXPECT_TRUE(Compile(u"font-size: small"_qs));
}

TEST_F(CssDeclaration, Switch_QM_NO_COLORIDENTDROP)
{
    if (!SwitchVariableIsOne("QM_NO_COLORIDENTDROP"))
        GTEST_SKIP() << "QM_NO_COLORIDENTDROP is not 1";
    EXPECT_TRUE(Compile(u"color: nocolour"_qs));
    EXPECT_TRUE(Compile(u"background-color: nocolour"_qs));
    // With the switch on, known names must still resolve to their colour.
    const auto V = Compile(u"color: red"_qs);
    ASSERT_TRUE(V);
    EXPECT_EQ(V->Tokens[0].Color, 0xFFFF0000u);
}

// Random texts through the tokenizer, CompileValue and the expansion: every
// one must come back, and nothing may grow beyond the input's size.
TEST_F(CssDeclaration, RandomInputFinishes)
{
    // The last character takes two char16_t units, and units are drawn one by one, so half of a
    // surrogate pair can reach the tokenizer alone.
    static const char16_t Alphabet[] = u"abcdefghijklmnopqrstuvwxyz-ABCDEFZ0123456789.,:;()[]{}/\\*+%#!@'\" \t\n"
                                       u"\u00e9\u0416\U0001F600";
    const QStringList Names = {
        u"color"_qs,     u"width"_qs,   u"font"_qs,       u"background"_qs,          u"margin"_qs,
        u"border"_qs,    u"flex"_qs,    u"list-style"_qs, u"border-radius"_qs,       u"all"_qs,
        u"font-size"_qs, u"opacity"_qs, u"outline"_qs,    u"background-position"_qs, u"inset-block"_qs,
        u"x-unknown"_qs};
    // A fixed seed gives the same texts on each run. The standard defines the output of mt19937,
    // and the plain remainder avoids the distributions, whose results vary between libraries.
    std::mt19937 Random(20240521);
    const int AlphabetSize = int(std::char_traits<char16_t>::length(Alphabet));
    int Iterations = 0;
    for (int i = 0; i < 10000; ++i) {
        QString Value;
        const int Length = int(Random() % 40);
        for (int k = 0; k < Length; ++k)
            Value += QChar(Alphabet[Random() % AlphabetSize]);
        // A new section for each round keeps stored calc() tokens from piling up, and it outlives
        // V and Output, which are declared after it.
        TCSSSection Section;
        TCSSValue V = DeclarationFromText(Names[int(Random() % Names.size())] + u':' + Value);
        // A token uses up at least one unit of the value, so there can be no more tokens than
        // units. An empty value must give none.
        ASSERT_LE(V.Tokens.size(), Length);
        if (CompileValue(V, &Section)) {
            TCSSValues Output;
            TCSSSection::CompileValueInto(V, Output, &Section);
            // The bound is a fixed 256 and not Length, since one short shorthand value may expand
            // into several declarations.
            ASSERT_LE(Output.size(), 256u);
        }
        ++Iterations;
    }
    // A failed ASSERT leaves the test early, so arriving here with the full count shows that the
    // loop ran to its end.
    EXPECT_EQ(Iterations, 10000);
}

}  // namespace
