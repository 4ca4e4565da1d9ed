/*
 * Checks how TMeasure reads a CSS length and turns it into pixels. Parse takes text and Decode
 * takes tokens; both leave a number, a unit and flags behind. GetValue and GetZoomedValue work out
 * the pixels when they are called, from the percentage base in Parent and from the style bound by
 * Init, so a change to either shows in the next read. TFakeStyle and TFakeElement supply font
 * sizes, viewport and containers as plain fields, so no document is needed. Base values, styles
 * and token lists are held by pointer and must outlive the measure that uses them.
 */
#include "pressbench/css/measure.h"

#include "pressbench/css/css_token_sequence.h"

#include "measure_test_tokens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A measure decoded from the first token of Tokens (kept alive by the caller).
TMeasure Decoded(const TCSSTokens& Tokens, IMeasureStyle* Style = nullptr, const float* Parent = nullptr)
{
    TMeasure M;
    M.Init(Style);
    M.Parent = Parent;
    TCSSTokenSequence TS;
    // Init wants a non-const pointer, hence the cast. For a math function the returned measure
    // keeps this very pointer in Calc, so a caller may not pass a temporary list and evaluate
    // later.
    TS.Init(const_cast<TCSSTokens*>(&Tokens));
    M.Decode(TS);
    return M;
}

struct TFakeElement : IMeasureElement
{
    TFakeElement* Parent = nullptr;
    QSizeF Viewport{800, 600};
    // Viewport sizes are divided by this before a unit uses them.
    float Scale = 1;
    TMeasure* RootFont = nullptr;
    float Inner[2] = {0, 0};  // width, height
    bool SizeContainer = false;
    struct TRead
    {
        IMeasureElement* Container;
        bool IsWidth;
        float Value;
    };
    // A log of the container sizes the measure has read, in order, kept by the element whose
    // length is evaluated and not by the container.
    std::vector<TRead> Reads;

    IMeasureElement* ParentElement() const override { return Parent; }
    QSizeF ViewportSize() const override { return Viewport; }
    float PixelScale() const override { return Scale; }
    TMeasure* RootFontSize() const override { return RootFont; }
    float InnerWidth() const override { return Inner[0]; }
    float InnerHeight() const override { return Inner[1]; }
    void NoteContainerRead(IMeasureElement* Container, bool IsWidth, float Value) override
    {
        Reads.push_back({Container, IsWidth, Value});
    }
};

struct TFakeStyle : IMeasureStyle
{
    TFakeElement* Node = nullptr;
    float FontSize = 16;
    float Ex = 8;
    float ZoomFactor = 1;
    int CQ = 0;

    IMeasureElement* Element() const override { return Node; }
    float IntFontSize() const override { return FontSize; }
    float ExHeight() const override { return Ex; }
    float Zoom() const override { return ZoomFactor; }
    int CQChild() const override { return CQ; }
    IMeasureElement* FindQueryContainer(IMeasureElement* From, bool) const override
    {
        // The search starts with From itself, so the caller decides whether an element may be its
        // own container. The axis argument is ignored. The cast holds because the tests link
        // nothing but TFakeElement objects.
        for (auto* E = static_cast<TFakeElement*>(From); E; E = E->Parent)
            if (E->SizeContainer)
                return E;
        return nullptr;
    }
};

// ---------------------------------------------------------------------------
// Parse

struct TParseCase
{
    const char* Text;
    float Value;
    TMeasureUnit Unit;
};

TEST(CssMeasure, ParseReadsNumberAndUnit)
{
    // An e counts as an exponent only when digits follow, so 1.5e2px is 150 pixels while 1.25em
    // keeps its unit. The dvh and svmin variants read as plain vh and vmin, cqi and cqb map to
    // width and height, and an unknown unit leaves muNone with the number kept.
    const TParseCase Cases[] = {
        {"12", 12, muNone},   {"1.5e2px", 150, muPX},  {"1e-2", 0.01f, muNone},  {"5rx", 5, muREM},
        {"5sec", 5, muS},     {"50%", 50, muPercent},  {"2in", 2, muIN},         {"3mm", 3, muMM},
        {"4pt", 4, muPt},     {"5pc", 5, muPC},        {"6cm", 6, muCM},         {"1.25em", 1.25f, muEM},
        {"2ex", 2, muEX},     {"3ch", 3, muCH},        {"10vw", 10, muVW},       {"10vh", 10, muVH},
        {"10dvh", 10, muVH},  {"10svmin", 10, muVMIN}, {"10vmax", 10, muVMAX},   {"10cqw", 10, muCQW},
        {"10CQI", 10, muCQW}, {"10cqb", 10, muCQH},    {"10cqmin", 10, muCQMIN}, {"-.5px", -0.5f, muPX},
        {"7foo", 7, muNone},  {"2e3", 2000, muNone}};
    for (const TParseCase& C : Cases) {
        TMeasure M;
        M.Parse(QString::fromLatin1(C.Text));
        EXPECT_FLOAT_EQ(M.FValue, C.Value) << C.Text;
        EXPECT_EQ(M.FMUnit, C.Unit) << C.Text;
        EXPECT_FALSE(M.GetAuto()) << C.Text;
    }
}

TEST(CssMeasure, ParseKeepsStateForTextsWithoutNumber)
{
    TMeasure M;
    M.Parse(u"5px");
    // A text without number is not an error: the 5 and its state from the call before remain.
    M.Parse(u"px");
    EXPECT_FLOAT_EQ(M.FValue, 5);
    EXPECT_FALSE(M.GetAuto());

    M.Parse(u"auto");
    EXPECT_TRUE(M.GetAuto());
    EXPECT_EQ(M.FValue, 0);

    M.Parse(u"AUTO");  // "auto" is case-sensitive: no number, auto state kept
    EXPECT_TRUE(M.GetAuto());

    // Takes the measure out of the auto state; the number parsed next has to clear the inherit
    // flag again.
    M.Parse(u"inherit");
    EXPECT_TRUE(M.Flags.Has(mfInherit));
    EXPECT_FALSE(M.GetAuto());
    M.Parse(u"3px");
    EXPECT_FALSE(M.Flags.Has(mfInherit));
}

TEST(CssMeasure, ParseOfHostileNumbersStaysFinite)
{
    for (const char* Text :
         {"1e-99999999999999", "9e999999999", "1e38px", "99999999999999999999999999999999999999999"}) {
        TMeasure M;
        M.Parse(QString::fromLatin1(Text));
        EXPECT_FALSE(std::isnan(M.GetValue())) << Text;
        // Called without checking the result: converting a value far beyond 32 bits must simply
        // come back.
        M.GetZoomedValue();
    }
}

// ---------------------------------------------------------------------------
// Decode

struct TDecodeCase
{
    const char* Text;
    float Value;
    TMeasureUnit Unit;
    TMeasureFlags Flags;
};

TEST(CssMeasure, DecodeReadsTokensAndKeywords)
{
    // A bare number decodes to pixels here, while Parse leaves it without a unit. Position words
    // become 0, 50 or 100 percent plus a flag that remembers the word, and larger and smaller
    // become 120 and 80 percent. The word medium is 2, between thin and thick, so it is a line
    // width and no font size. Words that mean auto show it by the absence of mfNotAuto.
    const TDecodeCase Cases[] = {{"12", 12, muPX, {mfNotAuto}},
                                 {"25%", 25, muPercent, {mfNotAuto}},
                                 {"3em", 3, muEM, {mfNotAuto}},
                                 {"left", 0, muPercent, {mfNotAuto, mfLeft}},
                                 {"Center", 50, muPercent, {mfNotAuto, mfCenter}},
                                 {"right", 100, muPercent, {mfNotAuto, mfRight}},
                                 {"top", 0, muPercent, {mfNotAuto, mfTop}},
                                 {"bottom", 100, muPercent, {mfNotAuto, mfBottom}},
                                 {"xx-small", 9, muPX, {mfNotAuto}},
                                 {"x-small", 10, muPX, {mfNotAuto}},
                                 {"small", 14, muPX, {mfNotAuto}},
                                 {"large", 22, muPX, {mfNotAuto}},
                                 {"x-large", 24, muPX, {mfNotAuto}},
                                 {"xx-large", 26, muPX, {mfNotAuto}},
                                 {"larger", 120, muPercent, {mfNotAuto}},
                                 {"smaller", 80, muPercent, {mfNotAuto}},
                                 {"thin", 1, muPX, {mfNotAuto}},
                                 {"medium", 2, muPX, {mfNotAuto}},
                                 {"THICK", 3, muPX, {mfNotAuto}},
                                 {"auto", 0, muNone, {}},
                                 {"fit-content", 0, muNone, {}},
                                 {"inherit", 0, muNone, {mfNotAuto, mfInherit}},
                                 {"initial", 0, muNone, {mfInitial}},
                                 {"normal", 0, muNone, {mfNotAuto, mfInitial}},
                                 {"none", 0, muNone, {}},
                                 {"NONE", 0, muNone, {mfNotAuto}},  // "none" is exact lower case
                                 {"foo", 0, muNone, {mfNotAuto}},
                                 {"rgb(1,2,3)", 0, muNone, {}},  // a function other than a math one: auto
                                 {"#fff", 0, muNone, {mfNotAuto}}};
    for (const TDecodeCase& C : Cases) {
        const TCSSTokens Tokens = CompactTokens(QString::fromLatin1(C.Text));
        const TMeasure M = Decoded(Tokens);
        EXPECT_FLOAT_EQ(M.FValue, C.Value) << C.Text;
        EXPECT_EQ(M.FMUnit, C.Unit) << C.Text;
        // Compares the whole set, so a flag too many fails as well as a missing one.
        EXPECT_TRUE(M.Flags == C.Flags) << C.Text;
        EXPECT_EQ(M.Calc, nullptr) << C.Text;
    }
}

TEST(CssMeasure, DecodeOfMathFunctionKeepsTheTokens)
{
    const TCSSTokens Tokens = CompactTokens(QStringLiteral("calc(1px + 2px)"));
    const TMeasure M = Decoded(Tokens);
    // Just the pointer is stored and nothing is computed yet. The measure counts as relative even
    // though both terms are pixels.
    EXPECT_EQ(M.Calc, &Tokens);
    EXPECT_TRUE(M.Flags == TMeasureFlags{mfNotAuto});
    EXPECT_TRUE(M.Relative());
}

TEST(CssMeasure, UnknownIdentifierKeepsEarlierValue)
{
    const TCSSTokens Tokens = CompactTokens(QStringLiteral("7px foo"));
    TMeasure M;
    M.DecodeToken(Tokens[0], &Tokens);
    // The second token goes into the same measure. An unknown word must leave the 7px of the first
    // token in place.
    M.DecodeToken(Tokens[1], &Tokens);
    EXPECT_FLOAT_EQ(M.FValue, 7);
    EXPECT_EQ(M.FMUnit, muPX);
}

// ---------------------------------------------------------------------------
// Pixels

struct TPixelCase
{
    const char* Text;
    float Pixels;
};

TEST(CssMeasure, AbsoluteUnitsGivePixelsAt96PerInch)
{
    const float Base = 300;
    // A bare number and a number of seconds act as factors of the base, so 12 gives 3600 and 2s
    // gives 600. Absolute units count from 96 pixels per inch: 1pt is 96 / 72 and 10mm is 960 /
    // 25.4.
    const TPixelCase Cases[] = {
        {"10px", 10}, {"1in", 96},       {"1pt", 96.0f / 72}, {"1pc", 16}, {"1cm", 96 / 2.54f}, {"10mm", 960 / 25.4f},
        {"50%", 150}, {"12", 12 * Base}, {"2s", 2 * Base},    {"0", 0},    {"auto", 0}};
    for (const TPixelCase& C : Cases) {
        TMeasure M;
        M.Parent = &Base;
        M.Parse(QString::fromLatin1(C.Text));
        EXPECT_NEAR(M.GetValue(), C.Pixels, 1e-3) << C.Text;
    }
    // Without a base a percentage is 0, whereas a bare number stands for itself.
    TMeasure NoBase;
    NoBase.Parse(u"50%");
    EXPECT_EQ(NoBase.GetValue(), 0);
    NoBase.Parse(u"12");
    EXPECT_EQ(NoBase.GetValue(), 12);
}

TEST(CssMeasure, CalcEvaluatesAgainstThePercentageBase)
{
    const float Base = 300;
    const float SmallBase = 40;
    struct TCase
    {
        const char* Text;
        const float* Parent;
        float Pixels;
        TMeasureUnit Unit;
    };
    // Bad input has fixed answers. A division by zero keeps the left operand, a function that is
    // not a math one adds nothing, and an empty argument or a clamp with two arguments gives 0.
    // When the bounds of clamp cross, the lower one wins, so clamp(30px, 10px, 20px) is 30.
    // Multiplication binds tighter than addition: 2 + 3 x 4 is 14, and with parentheses 20. A calc
    // of bare numbers stays without a unit.
    const TCase Cases[] = {{"calc(100% - 20px)", &Base, 280, muPX},
                           {"calc(10px / 0)", nullptr, 10, muPX},
                           {"calc(2 * 3)", nullptr, 6, muNone},
                           {"calc(- (10px) + 5px)", nullptr, -5, muPX},
                           {"calc(2px + 3px * 4)", nullptr, 14, muPX},
                           {"calc((2px + 3px) * 4)", nullptr, 20, muPX},
                           {"calc(1in - calc(6px * 2))", nullptr, 84, muPX},
                           {"calc(10px + rgb(1, 2, 3))", nullptr, 10, muPX},
                           {"calc(10px + min(1px, 2px))", nullptr, 11, muPX},
                           {"clamp(10px, 50%, 100px)", &SmallBase, 20, muPX},
                           {"clamp(1px, 2px)", nullptr, 0, muPX},
                           {"clamp(30px, 10px, 20px)", nullptr, 30, muPX},
                           {"max(1px, 2px, 3px)", nullptr, 3, muPX},
                           {"min(4px, 2px, 3px)", nullptr, 2, muPX},
                           {"min(4px, , 3px)", nullptr, 0, muPX},
                           {"min()", nullptr, 0, muPX},
                           {"calc(", nullptr, 0, muNone},
                           // Tokens after the function's own ")" are no operands.
                           {"calc(10px) 5px", nullptr, 10, muPX},
                           {"min(1px, 2px) 9px", nullptr, 1, muPX}};
    for (const TCase& C : Cases) {
        const TCSSTokens Tokens = CompactTokens(QString::fromLatin1(C.Text));
        TMeasure M = Decoded(Tokens, nullptr, C.Parent);
        EXPECT_NEAR(M.GetValue(), C.Pixels, 1e-4) << C.Text;
        EXPECT_EQ(M.FMUnit, C.Unit) << C.Text;
        EXPECT_EQ(M.Calc, &Tokens) << C.Text;  // evaluated again on every read
    }
}

// Each argument of min(), max() and clamp() is a whole sum, not only its
// first token.
TEST(CssMeasure, MathFunctionArgumentsAreWholeSums)
{
    const float Base = 200;
    // Reading only the first token of an argument would give 10 for the first two rows instead of
    // 15 and 11. With the base of 200, 50% - 10px is 90, and a minus sign may stand apart from its
    // number.
    const TPixelCase Cases[] = {{"min(10px + 5px, 20px)", 15},  {"max(10px, 2px * 3 + 5px)", 11},
                                {"min(50% - 10px, 200px)", 90}, {"clamp(0px, 10px - 30px, 5px)", 0},
                                {"max(- 4px, -3px)", -3},       {"min(calc(1px + 2px), 4px)", 3}};
    for (const TPixelCase& C : Cases) {
        const TCSSTokens Tokens = CompactTokens(QString::fromLatin1(C.Text));
        TMeasure M = Decoded(Tokens, nullptr, &Base);
        EXPECT_FLOAT_EQ(M.GetValue(), C.Pixels) << C.Text;
    }
}

QString Nested(const QString& Open, const QString& Inner, int Depth)
{
    // Repeats Open and closes it as often: "(" around "5px" at depth 2 gives "((5px))".
    return Open.repeated(Depth) + Inner + QStringLiteral(")").repeated(Depth);
}

TEST(CssMeasure, NestedMathFunctionsAreDepthLimited)
{
    // The 4px of any level is smaller than the 7px inside, so this shows that nesting up to the
    // limit evaluates at all. The next case needs the innermost value itself to come out.
    const TCSSTokens Shallow =
        CompactTokens(Nested(QStringLiteral("min(4px, "), QStringLiteral("7px"), MeasureMathDepthLimit));
    EXPECT_FLOAT_EQ(Decoded(Shallow).GetValue(), 4);
    const TCSSTokens AtLimit =
        CompactTokens(Nested(QStringLiteral("max(1px, "), QStringLiteral("7px"), MeasureMathDepthLimit));
    EXPECT_FLOAT_EQ(Decoded(AtLimit).GetValue(), 7);
    // One more level: the innermost function answers 0.
    const TCSSTokens Deep =
        CompactTokens(Nested(QStringLiteral("max(-1px, "), QStringLiteral("7px"), MeasureMathDepthLimit + 1));
    EXPECT_FLOAT_EQ(Decoded(Deep).GetValue(), 0);
    // Hostile depth: bounded work, no crash.
    const TCSSTokens Hostile = CompactTokens(Nested(QStringLiteral("clamp(1px, "), QStringLiteral("2px, 3px"), 20000));
    EXPECT_FLOAT_EQ(Decoded(Hostile).GetValue(), 0);
    // Plain parentheses do not count against the depth limit: 20000 pairs still give the 5px
    // within.
    const TCSSTokens Parens = CompactTokens(
        QStringLiteral("calc(") + Nested(QStringLiteral("("), QStringLiteral("5px"), 20000) + QStringLiteral(")"));
    EXPECT_FLOAT_EQ(Decoded(Parens).GetValue(), 5);
}

TEST(CssMeasure, ZoomedValueRounds)
{
    TFakeStyle Style;
    Style.FontSize = 1;
    struct TCase
    {
        const char* Text;
        float Zoom;
        std::int32_t Pixels;
    };
    const float Base = 100;
    // Percentages and bare numbers are not zoomed, since their base is taken as it is: 50% of 100
    // stays 50 at zoom 2. Pixel halves round away from zero, 2.5 to 3 and -2.5 to -3. Em lengths
    // differ: 2.5 gives 2 and 3.5 gives 4, yet the 0.5 from 0.25em at zoom 2 gives 1.
    const TCase Cases[] = {{"10px", 1.5f, 15}, {"50%", 2, 50},    {"2.5em", 1, 2}, {"3.5em", 1, 4},
                           {"2.5px", 1, 3},    {"-2.5px", 1, -3}, {"2.5em", 2, 5}, {"1in", 0.5f, 48},
                           {"3", 2, 300},      {"0.25em", 2, 1},  {"auto", 2, 0}};
    for (const TCase& C : Cases) {
        Style.ZoomFactor = C.Zoom;
        TMeasure M;
        M.Init(&Style);
        M.Parent = &Base;
        M.Parse(QString::fromLatin1(C.Text));
        EXPECT_EQ(M.GetZoomedValue(), C.Pixels) << C.Text << " at zoom " << C.Zoom;
    }
    TMeasure Huge;
    // 3e38 still fits a float but no 32-bit integer, so the result must stop at the largest
    // integer.
    Huge.Parse(QStringLiteral("3") + QString(38, u'0') + QStringLiteral("px"));
    EXPECT_EQ(Huge.GetZoomedValue(), std::numeric_limits<std::int32_t>::max());
}

// ---------------------------------------------------------------------------
// Units that need the style and its element

TEST(CssMeasure, FontRelativeUnitsReadTheStyle)
{
    TFakeStyle Style;
    Style.FontSize = 20;
    Style.Ex = 9;
    // The ex comes from ExHeight, 2 x 9 = 18, while ch counts as half the font size, so 2ch is 20.
    // None of the three needs an element, which is why Style.Node stays null.
    const TPixelCase Cases[] = {{"2em", 40}, {"2ex", 18}, {"2ch", 20}};
    for (const TPixelCase& C : Cases) {
        TMeasure M;
        M.Init(&Style);
        M.Parse(QString::fromLatin1(C.Text));
        EXPECT_FLOAT_EQ(M.GetValue(), C.Pixels) << C.Text;
    }
    TMeasure Unbound;
    Unbound.Parse(u"2ex");
    EXPECT_FLOAT_EQ(Unbound.GetValue(), 22);  // 11 pixels per ex without a style
}

TEST(CssMeasure, RemReadsTheRootFontSize)
{
    TFakeElement Top;
    TFakeElement Node;
    // The parent matters: the root font size is used for an element that has one, and the check
    // further down reads the element without a parent.
    Node.Parent = &Top;
    TMeasure RootFont;
    RootFont.Parse(u"10.5px");
    Node.RootFont = &RootFont;
    TFakeStyle Style;
    Style.Node = &Node;
    TMeasure M;
    M.Init(&Style);
    M.Parse(u"2rem");
    EXPECT_FLOAT_EQ(M.GetValue(), 21);
    // Zoomed reads round the root size first: 10.5 becomes 11, and 2 x 11 = 22. Zoom comes after
    // that, so 2 gives 44 and not the 42 of an unrounded 21.
    EXPECT_EQ(M.GetZoomedValue(), 22);  // 2 x round(10.5)
    Style.ZoomFactor = 2;
    EXPECT_EQ(M.GetZoomedValue(), 44);

    Style.Node = &Top;  // no parent: 13 pixels per rem
    Style.ZoomFactor = 1;
    EXPECT_FLOAT_EQ(M.GetValue(), 26);
    Style.ZoomFactor = 2;
    EXPECT_EQ(M.GetZoomedValue(), 52);
}

TEST(CssMeasure, ViewportUnitsReadTheViewportAndScale)
{
    TFakeElement Node;
    Node.Viewport = QSizeF(800, 600);
    Node.Scale = 2;
    TFakeStyle Style;
    Style.Node = &Node;
    // The scale of 2 halves the viewport to 400 by 300, so 10vw is 40 and 10vh is 30; vmin and
    // vmax pick the smaller and the larger of the two.
    const TPixelCase Cases[] = {{"10vw", 40}, {"10vh", 30}, {"10vmin", 30}, {"10vmax", 40}};
    for (const TPixelCase& C : Cases) {
        TMeasure M;
        M.Init(&Style);
        M.Parse(QString::fromLatin1(C.Text));
        EXPECT_FLOAT_EQ(M.GetValue(), C.Pixels) << C.Text;
    }
    // Without a style there is no viewport to ask, and the length is 0.
    TMeasure Unbound;
    Unbound.Parse(u"10vw");
    EXPECT_EQ(Unbound.GetValue(), 0);
}

TEST(CssMeasure, ContainerUnitsFallBackToTheViewport)
{
    TFakeElement Top;
    TFakeElement Node;
    Node.Parent = &Top;
    Node.Viewport = QSizeF(1000, 500);
    Node.Scale = 2;
    TFakeStyle Style;
    Style.Node = &Node;
    TMeasure M;
    M.Init(&Style);
    M.Parse(u"10cqw");
    // No element in the chain is a size container, so the viewport serves: 1000 / 2 x 10% = 50.
    // Zoom multiplies this fallback too.
    EXPECT_FLOAT_EQ(M.GetValue(), 50);
    Style.ZoomFactor = 2;
    EXPECT_EQ(M.GetZoomedValue(), 100);
    EXPECT_TRUE(Node.Reads.empty());  // no container found: nothing noted
}

TEST(CssMeasure, ContainerUnitsReadTheQueryContainer)
{
    TFakeElement Container;
    Container.SizeContainer = true;
    Container.Inner[0] = 400;
    Container.Inner[1] = 0;  // no height yet: falls back to the viewport
    TFakeElement Node;
    Node.Parent = &Container;
    Node.Viewport = QSizeF(1000, 500);
    TFakeStyle Style;
    Style.Node = &Node;
    // Width comes from the container, 400, and height from the viewport, 500, because a container
    // height of 0 counts as not known. The fallback is made per axis before comparing, so cqmin
    // uses 400 and cqmax 500.
    const TPixelCase Cases[] = {{"10cqw", 40}, {"10cqh", 50}, {"10cqmin", 40}, {"10cqmax", 50}};
    for (const TPixelCase& C : Cases) {
        TMeasure M;
        M.Init(&Style);
        M.Parse(QString::fromLatin1(C.Text));
        EXPECT_FLOAT_EQ(M.GetValue(), C.Pixels) << C.Text;
    }
    ASSERT_FALSE(Node.Reads.empty());
    EXPECT_EQ(Node.Reads[0].Container, &Container);
    // The entries follow the order of the cases: the first is the width read by 10cqw, the second
    // the height read by 10cqh.
    EXPECT_TRUE(Node.Reads[0].IsWidth);
    EXPECT_FLOAT_EQ(Node.Reads[0].Value, 400);
    EXPECT_FALSE(Node.Reads[1].IsWidth);
    EXPECT_FLOAT_EQ(Node.Reads[1].Value, 500);  // noted even when the fallback was used

    // Evaluated against the node itself while it is the container of a child.
    Node.SizeContainer = true;
    Node.Inner[0] = 120;
    TMeasure M;
    M.Init(&Style);
    M.Parse(u"50cqw");
    // The node is now a size container itself but is skipped for its own length: the search starts
    // at its parent, and half of 400 is 200.
    EXPECT_FLOAT_EQ(M.GetValue(), 200);
    // With a nonzero CQChild the search starts at the node itself, so half of its own 120 is used.
    Style.CQ = 1;
    EXPECT_FLOAT_EQ(M.GetValue(), 60);
}

// ---------------------------------------------------------------------------
// State and text

TEST(CssMeasure, ValueStateOperations)
{
    TMeasure M;
    M.Init(nullptr);
    EXPECT_TRUE(M.GetAuto());
    EXPECT_TRUE(M.Relative());
    M.SetFixed(0.5f);
    EXPECT_FALSE(M.GetAuto());
    EXPECT_EQ(M.FMUnit, muPX);
    EXPECT_FALSE(M.Relative());
    // Zero is marked by a flag and written without its unit. The next SetFixedInt must clear the
    // flag, or a 3 would still count as zero.
    M.SetValue(0);
    EXPECT_TRUE(M.Flags.Has(mfZero));
    EXPECT_EQ(M.AsString(), u"0");
    M.SetFixedInt(3);
    EXPECT_FALSE(M.Flags.Has(mfZero));
    M.SetAuto(true);
    EXPECT_EQ(M.AsString(), u"auto");

    const float Base = 10;
    TMeasure Source;
    Source.Parent = &Base;
    Source.Parse(u"2em");
    TFakeStyle Style;
    TMeasure Copy;
    Copy.Init(&Style);
    // Assign copies value, unit and the Parent pointer but not the style: Copy stays bound to the
    // one given to Init, so its 2em counts from its own font.
    Copy.Assign(Source);
    EXPECT_EQ(Copy.Style, &Style);
    EXPECT_EQ(Copy.Parent, &Base);
    EXPECT_EQ(Copy.FMUnit, muEM);
}

TEST(CssMeasure, AsStringWritesNumberAndSuffix)
{
    // At most three decimals are written, so 1.23456 becomes 1.235, and trailing zeros are
    // dropped. A number without unit gets no suffix.
    const std::pair<const char*, const char*> Cases[] = {
        {"1.25em", "1.25em"}, {"0.5px", "0.5px"}, {"12", "12"}, {"1.23456cqmin", "1.235cqmin"}, {"50%", "50%"}};
    for (const auto& [Text, Expected] : Cases) {
        TMeasure M;
        M.Parse(QString::fromLatin1(Text));
        EXPECT_EQ(M.AsString(), QString::fromLatin1(Expected)) << Text;
    }
}

}  // namespace
