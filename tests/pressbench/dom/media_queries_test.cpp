/*
 * Checks how media query text is parsed and then evaluated against a viewport that the tests
 * describe by hand. The text goes through ParseMediaQuery, whose result holds a list of queries
 * and is matched against a THtMediaEnv with the medium, the viewport, the device size and the
 * pixel density. Tables of text and expected answers are run through Matches for screen or print.
 * SingleKind looks at the parse result instead, because an invalid query and a query of unknown
 * value both simply fail to match. The tests share no state, as every call parses its text anew.
 */
#include "query_test_support.h"

#include "pressbench/dom/media_queries.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The two zeros are the device width and height. Zero means not given, so device features fall
// back to W and H, and a test that needs a different device size has to build its THtMediaEnv
// itself.
THtMediaEnv Screen(int W, int H = 600, double Dppx = 1)
{
    return THtMediaEnv{hmmScreen, W, H, 0, 0, Dppx};
}

// The default Dppx of 0 leaves the density to the print fallback of 3.125, which is 300 dpi
// divided by the 96 px of an inch.
THtMediaEnv Print(int W, int H = 1123, double Dppx = 0)
{
    return THtMediaEnv{hmmPrint, W, H, 0, 0, Dppx};
}

// Dereferences the parse result unchecked, so it relies on ParseMediaQuery returning an object for
// broken text as well. The result only has to live until the end of the return statement.
bool Matches(const QString& Text, const THtMediaEnv& Env)
{
    return ParseMediaQuery(Text)->Matches(Env);
}

// The kind of the single query of Text; -1 for an invalid query.
int SingleKind(const QString& Text)
{
    const auto Query = ParseMediaQuery(Text);
    // EXPECT does not stop the function, so a wrong count is reported here and the next line still
    // has to guard against an empty list.
    EXPECT_EQ(Query->Queries().size(), 1u) << Text.toStdString();
    // An invalid query keeps its place in the list as a null entry, which is what separates it
    // from a query of kind nkUnknown.
    const TMqNode* Node = Query->Queries().empty() ? nullptr : Query->Queries()[0];
    return Node ? int(Node->Kind) : -1;
}

}  // namespace

TEST(HtMediaQueries, MediaTypesNotAndOnly)
{
    struct Case
    {
        const char* Text;
        bool OnScreen;
        bool OnPrint;
    };
    // A list matches when at least one of its queries does: "tv, print" fails on screen and passes
    // on print. The "not" covers the whole query, so "not screen and (color)" is false on screen,
    // where both parts hold, and true on print.
    const std::vector<Case> Cases = {
        {"", true, true},
        {"  /* note */ ", true, true},
        {"screen,", true, false},  // the empty second query is invalid and ignored
        {",", false, false},
        {"print", false, true},
        {"SCREEN", true, false},
        {"all", true, true},
        {"tv", false, false},
        {"handheld", false, false},
        {"not tv", true, true},
        {"not screen and (color)", false, true},
        {"only screen and (color)", true, false},
        {"tv, print", false, true},
        {"screen and (color) and (hover)", true, false},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(Matches(C.Text, Screen(800)), C.OnScreen) << C.Text;
        EXPECT_EQ(Matches(C.Text, Print(800)), C.OnPrint) << C.Text;
    }
}

TEST(HtMediaQueries, BrokenGrammarGivesInvalidEntries)
{
    // Each text still yields exactly one entry, a null one. Among the reasons are "or" after a
    // media type, "and" mixed with "or" on one level without parentheses, a string cut by a line
    // break, and closing brackets that were never opened.
    for (const char* Text : {"only", "not", "screen and", "screen and (color) or (hover)", "not (color) and (hover)",
                             "(color) and (hover) or (grid)", "screen (color)", "and", "layer", "(color) 'open\n",
                             "url(a b)", "(color) ]", "(color) )", "screen and (color) and"}) {
        EXPECT_EQ(SingleKind(Text), -1) << Text;
        EXPECT_FALSE(Matches(Text, Screen(800))) << Text;
    }
    // An invalid query does not spoil its neighbours.
    EXPECT_TRUE(Matches("screen and, (color)", Screen(800)));
    // The broken url token has to be consumed up to its own closing parenthesis. Only then is the
    // comma after it seen as the separator that starts the valid "print" query.
    EXPECT_TRUE(Matches("url(x y), print", Print(800)));
}

TEST(HtMediaQueries, WidthsAndLengths)
{
    struct Case
    {
        const char* Text;
        int W;
        bool Expected;
    };
    // Lengths resolve to pixels before the comparison: 30em is 30 * 16 = 480, and 1in, 72pt,
    // 2.54cm and 6pc are all 96. Viewport units follow W, so at 1000 calc(100vw - 10px) is 990,
    // which passes min-width but not an exact width. The clamp gives 100 at W 1000, and at W 100
    // its 10vw is 10 and is raised to 50.
    const std::vector<Case> Cases = {
        {"(min-width: 500px)", 500, true},
        {"(min-width: 500.01px)", 500, true},  // within 1/64
        {"(min-width: 500.1px)", 500, false},
        {"(max-width: 499.99px)", 500, true},
        {"(width: 500px)", 500, true},
        {"(width: 0)", 0, true},
        {"(width)", 0, false},
        {"(width)", 1, true},
        {"(min-width: 30em)", 480, true},
        {"(min-width: 30rem)", 479, false},
        {"(min-width: 1in)", 96, true},
        {"(min-width: 72pt)", 96, true},
        {"(max-width: 2.54cm)", 96, true},
        {"(min-width: 6pc)", 96, true},
        {"(WIDTH: 100PX)", 100, true},
        {"(\\77 idth: 100px)", 100, true},  // an escaped "w"
        {"(min-width: 1e3px)", 1000, true},
        {"(min-width: 1e3px)", 999, false},
        {"(width: calc(100vw - 10px))", 1000, false},
        {"(min-width: calc(100vw - 10px))", 1000, true},
        {"(width: calc(2 * 50px))", 100, true},
        {"(width: calc((10px + 10px) * 5))", 100, true},
        {"(width: calc(200px / 2))", 100, true},
        {"(width: min(100px, 150vw))", 100, true},
        {"(width: min(100px, 50vw))", 100, false},
        {"(width: max(100px, 10vw))", 100, true},
        {"(width: clamp(50px, 10vw, 200px))", 1000, false},
        {"(width: clamp(50px, 10vw, 200px))", 100, false},
        {"(min-width: clamp(50px, 10vw, 200px))", 100, true},
        {"(width: calc(0 * 5))", 0, true},  // a number expression of 0 is a length
        {"(min-width: 50dvw)", 100, true},
        {"(max-height: 100svh)", 100, true},
        {"(min-width: 50vmin)", 800, true},  // H is 600: 300
        {"(min-width: 80vmax)", 800, true},  // 640
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Matches(C.Text, Screen(C.W)), C.Expected) << C.Text << " at " << C.W;
}

TEST(HtMediaQueries, Level4Ranges)
{
    struct Case
    {
        const char* Text;
        int W;
        bool Expected;
    };
    // A value on the left mirrors the operator, so (500px < width) means width > 500px. In a
    // double range both ends must hold: 400 and 800 fail the strict (400px < width < 800px), and
    // 600 passes. The color rows pin the color depth to 8, since "<= 8" is true and "< 8" is
    // false.
    const std::vector<Case> Cases = {
        {"(width > 500px)", 500, false},
        {"(width > 500px)", 501, true},
        {"(width >= 500px)", 500, true},
        {"(500px < width)", 501, true},
        {"(500px <= width)", 500, true},
        {"(500px > width)", 500, false},
        {"(width = 500px)", 500, true},
        {"(width < 500px)", 500, false},
        {"(width <= 500px)", 500, true},
        {"(400px < width < 800px)", 600, true},
        {"(400px < width < 800px)", 400, false},
        {"(400px < width < 800px)", 800, false},
        {"(800px > width >= 400px)", 400, true},
        {"(width </**/= 500px)", 500, true},  // only comments between "<" and "="
        {"(color > 4)", 0, true},
        {"(4 < color <= 8)", 0, true},
        {"(color < 8)", 0, false},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Matches(C.Text, Screen(C.W)), C.Expected) << C.Text << " at " << C.W;
}

TEST(HtMediaQueries, UnknownFeaturesStayUnknown)
{
    // These texts keep the grammar intact but have no usable meaning: an unknown name, a wrong
    // unit or type, a range whose operators point in different directions, or a min- prefix
    // without a value. They must come out as nkUnknown nodes, not as the null entry of an invalid
    // query.
    for (const char* Text : {"(400px < width > 300px)",
                             "(400px = width < 800px)",
                             "(width < = 500px)",
                             "(width: 10)",
                             "(width: calc(10px+5px))",
                             "(width: clamp(1px, 2px))",
                             "(width: 50%)",
                             "(width: 2ex)",
                             "(foo)",
                             "(min-orientation: portrait)",
                             "func(x)",
                             "()",
                             "(min-width)",
                             "(min-width > 1px)",
                             "(grid > 0)",
                             "(orientation < portrait)",
                             "(width: calc(1px * 2px))",
                             "(width: calc(1px / 0))",
                             "(width: calc(1px / 1px))",
                             "(width: calc(1px - 1))",
                             "(width: 1px 2px)",
                             "(grid: 2)",
                             "(color: 1.5)",
                             "(hover: maybe)",
                             "(aspect-ratio: -1/2)",
                             "(resolution: 2)",
                             "(width < height)",
                             "(1px < 2px)",
                             "(width <)"}) {
        EXPECT_EQ(SingleKind(Text), nkUnknown) << Text;
        EXPECT_FALSE(Matches(Text, Screen(800))) << Text;
    }
    // Unknown is a third truth value beside true and false. A true operand settles an "or", so the
    // unknown (foo) does no harm here.
    EXPECT_TRUE(Matches("(foo) or (color)", Screen(800)));
    // Negating unknown gives unknown again, and an unknown result at the top counts as no match.
    EXPECT_FALSE(Matches("not (foo)", Screen(800)));
    EXPECT_FALSE(Matches("(foo) and (color)", Screen(800)));
    EXPECT_FALSE(Matches("not ((foo) and (color))", Screen(800)));
    // (grid) is false, which settles the "and" whatever (foo) is, so the negation is a real true.
    // In the line before, (color) is true, the "and" stays unknown and so does its negation.
    EXPECT_TRUE(Matches("not ((foo) and (grid))", Screen(800)));
}

TEST(HtMediaQueries, RatiosResolutionAndDefaults)
{
    EXPECT_TRUE(Matches("(aspect-ratio: 16/9)", Screen(1600, 900)));
    EXPECT_TRUE(Matches("(aspect-ratio: 16 / 9)", Screen(1600, 900)));
    EXPECT_FALSE(Matches("(aspect-ratio: 4/3)", Screen(1600, 900)));
    EXPECT_TRUE(Matches("(min-aspect-ratio: 1)", Screen(1600, 900)));
    // A ratio with a zero denominator acts as infinity: no viewport reaches it as a minimum, not
    // even 100000 by 1, and every one stays below it as a maximum.
    EXPECT_FALSE(Matches("(min-aspect-ratio: 1/0)", Screen(1600, 900)));
    EXPECT_FALSE(Matches("(min-aspect-ratio: 1/0)", Screen(100000, 1)));
    EXPECT_TRUE(Matches("(max-aspect-ratio: 1/0)", Screen(1600, 900)));
    // The viewport is square while the device is 200 by 100, so 2/1 can only come from the device
    // size.
    EXPECT_TRUE(Matches("(device-aspect-ratio: 2/1)", THtMediaEnv{hmmScreen, 10, 10, 200, 100, 1}));
    EXPECT_TRUE(Matches("(resolution: 96dpi)", Screen(800)));
    EXPECT_TRUE(Matches("(resolution: 1x)", Screen(800)));
    EXPECT_TRUE(Matches("(min-resolution: 2dppx)", Screen(800, 600, 2)));
    EXPECT_TRUE(Matches("(resolution: 38dpcm)", Screen(800, 600, 97.0 / 96)));  // 96.52 rounds to 97
    EXPECT_TRUE(Matches("(min-resolution: 300dpi)", Print(800)));               // print reads Dppx 0 as 3.125
    // 3.125 * 96 is exactly 300, so one dpi more already fails.
    EXPECT_FALSE(Matches("(min-resolution: 301dpi)", Print(800)));
    EXPECT_TRUE(Matches("(-webkit-min-device-pixel-ratio: 1.5)", Screen(800, 600, 1.5)));
    EXPECT_FALSE(Matches("(-webkit-max-device-pixel-ratio: 1.4)", Screen(800, 600, 1.5)));
    // A zero height is read as 1123, a missing device size as the viewport.
    EXPECT_TRUE(Matches("(orientation: portrait)", Screen(800, 0)));
    EXPECT_TRUE(Matches("(height: 1123px)", Screen(800, 0)));
    EXPECT_TRUE(Matches("(device-width: 800px) and (device-height: 600px)", Screen(800, 600)));
    // A square viewport counts as portrait; one pixel more in width makes it landscape.
    EXPECT_TRUE(Matches("(orientation: portrait)", Screen(800, 800)));
    EXPECT_TRUE(Matches("(orientation: landscape)", Screen(801, 800)));
}

TEST(HtMediaQueries, KeywordAndIntegerFeatures)
{
    struct Case
    {
        const char* Text;
        bool OnScreen;
        bool OnPrint;
    };
    // A feature without a value asks whether its current value is anything but none or zero. That
    // is why (prefers-color-scheme) is true although dark is not the scheme, and why
    // (prefers-reduced-motion) is false while its no-preference value matches. Print differs where
    // paper does: it has no update and its block overflow is paged.
    const std::vector<Case> Cases = {
        {"(hover)", true, true},
        {"(pointer: fine)", true, true},
        {"(any-pointer: coarse)", false, false},
        {"(forced-colors)", false, false},
        {"(prefers-reduced-motion)", false, false},
        {"(prefers-reduced-motion: no-preference)", true, true},
        {"(scan)", false, false},
        {"(scan: progressive)", false, false},
        {"(grid)", false, false},
        {"(grid: 0)", true, true},
        {"(prefers-color-scheme: dark)", false, false},
        {"(prefers-color-scheme)", true, true},
        {"(update)", true, false},
        {"(update: fast)", true, false},
        {"(overflow-block: paged)", false, true},
        {"(overflow-inline)", true, false},
        {"(display-mode: browser)", true, true},
        {"(color)", true, true},
        {"(min-color: 8)", true, true},
        {"(min-color: 9)", false, false},
        {"(color-index)", false, false},
        {"(monochrome: 0)", true, true},
        {"(horizontal-viewport-segments: 1)", true, true},
        {"(-webkit-transform-3d)", true, true},
        {"(color-gamut: p3)", false, false},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(Matches(C.Text, Screen(800)), C.OnScreen) << C.Text;
        EXPECT_EQ(Matches(C.Text, Print(800)), C.OnPrint) << C.Text;
    }
}

TEST(HtMediaQueries, UsesSize)
{
    struct Case
    {
        const char* Text;
        bool UsesSize;
    };
    // UsesSize tells whether the answer can change with the viewport or device size. One size
    // feature anywhere is enough, as in the last row, where it sits in the second branch of an
    // "or" whose first branch is already true.
    const std::vector<Case> Cases = {
        {"(color)", false},
        {"print and (hover)", false},
        {"(min-width: 1px)", true},
        {"(orientation: portrait)", true},
        {"(aspect-ratio: 1)", true},
        {"(width: calc(100vw - 10px))", true},
        {"(min-color: 1) or (device-height > 2px)", true},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(ParseMediaQuery(C.Text)->UsesSize(), C.UsesSize) << C.Text;
}

TEST(HtMediaQueries, NestingLimit)
{
    EXPECT_TRUE(Matches(Nested(100, "color"), Screen(800)));
    // Past the limit the result has no entries at all, unlike a grammar error, which leaves a null
    // entry.
    const auto TooDeep = ParseMediaQuery(Nested(101, "color"));
    EXPECT_TRUE(TooDeep->Queries().empty());
    EXPECT_FALSE(TooDeep->Matches(Screen(800)));
    // "screen" alone would match here, so one query that is nested too deeply takes down its valid
    // neighbours too.
    EXPECT_FALSE(Matches("screen, " + QString(100000, u'('), Screen(800)));
}

TEST(HtMediaQueries, LongOperatorChainsEvaluateWithoutRecursion)
{
    // Multiplying by 1 keeps the value at 1px however long the chain grows, so the two widths
    // below check the result exactly. An evaluator that recursed once per operator would need
    // 200000 nested calls.
    QString Text = "(width: calc(1px";
    for (int i = 0; i < 200000; ++i)
        Text += " * 1";
    Text += "))";
    EXPECT_TRUE(Matches(Text, Screen(1)));
    EXPECT_FALSE(Matches(Text, Screen(2)));
}
