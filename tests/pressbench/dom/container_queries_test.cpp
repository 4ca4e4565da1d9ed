/*
 * Parses container prelude texts and evaluates the resulting conditions against a hand-built
 * environment. The two steps are separate: ParseContainerPrelude gives null for an unusable text,
 * otherwise a list of conditions that ContainerConditionMatches answers one at a time. Matches
 * joins both steps for the first condition, and TFakeStyles supplies the callback that answers
 * style() tests. Conditions are handed on as raw pointers taken from the prelude, so the prelude
 * must stay alive while they are in use.
 */
#include "query_test_support.h"

#include "pressbench/dom/container_queries.h"

#include "pressbench/dom/node_model.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// With this viewport 50vw is 500, while 50vh and 50vmin are both 400. Font sizes keep the defaults
// of THtCQEnv, on which the em and ch rows rest: 10em is 160 and 2ch is 16.
THtCQEnv Container(double W, double H = 300)
{
    THtCQEnv Env;
    Env.W = W;
    Env.H = H;
    Env.VW = 1000;
    Env.VH = 800;
    return Env;
}

// The first condition of Text against Env, without a style test.
bool Matches(const QString& Text, const THtCQEnv& Env)
{
    const auto Prelude = ParseContainerPrelude(Text);
    // An ASSERT can't be used in a function that returns a value, so the test goes on after a
    // failure and the return line has to guard against null itself.
    EXPECT_TRUE(Prelude) << Text.toStdString();
    return Prelude && ContainerConditionMatches(Prelude->Conditions[0].get(), Env, nullptr, nullptr);
}

// What the CSS engine would answer: custom properties of one element.
struct TFakeStyles
{
    struct TCall
    {
        THtmlNode* Container;
        QString Name;
        QString Value;
        // False for the form style(--compact), which only asks whether the property is set; Value
        // plays no part then.
        bool HasValue;
    };

    // The returned function holds a pointer to this object and appends to Calls, so the object
    // must outlive it. Properties is searched by the name without its leading dashes.
    THtCQStyleTest Test()
    {
        return [this](THtmlNode* Container, const QString& Name, const QString& Value, bool HasValue) {
            Calls.push_back({Container, Name, Value, HasValue});
            const auto It = Properties.find(Name);
            return It != Properties.end() && (!HasValue || It->second == Value);
        };
    }

    std::map<QString, QString> Properties;
    std::vector<TCall> Calls;
};

}  // namespace

TEST(HtContainerQueries, SizeFeaturesOnTheSixtyFourthGrid)
{
    const auto Prelude = ParseContainerPrelude("(min-width: 400px)");
    ASSERT_TRUE(Prelude);
    ASSERT_EQ(Prelude->Conditions.size(), 1u);
    const THtCQCondition* Cond = Prelude->Conditions[0].get();
    // Width belongs to the inline axis. The axes tell which dimensions of the container a
    // condition reads.
    EXPECT_TRUE(Cond->Axes.Contains(cqaInline));
    EXPECT_FALSE(Cond->Axes.Contains(cqaBlock));
    EXPECT_EQ(Prelude->Text, "(min-width: 400px)");
    EXPECT_EQ(Prelude->Outer, nullptr);

    struct Case
    {
        const char* Text;
        // The width is clamped like the bound it is compared with. In the last row 1e20 and
        // 1e300px both become 1e15, so they are equal and the greater-than test fails.
        double W;
        bool Expected;
    };
    // Sizes are rounded to sixty-fourths of a pixel before they are compared. 399.995 * 64 is
    // 25599.68, which rounds to 25600 and so to 400; 399.99 * 64 is 25599.36, which rounds to
    // 25599 and stays below. A feature without a value, such as (width), asks whether the size is
    // other than 0.
    const std::vector<Case> Cases = {
        {"(min-width: 400px)", 400, true},
        {"(min-width: 400px)", 399.995, true},  // rounds to 400
        {"(min-width: 400px)", 399.99, false},
        {"(width > 400px)", 400, false},
        {"(width > 400px)", 400.1, true},
        {"(max-inline-size: 10em)", 160, true},
        {"(width: 0)", 0, true},
        {"(width)", 0, false},
        {"(width)", 1, true},
        {"(400px <= width <= 800px)", 400, true},
        {"(400px <= width <= 800px)", 800, true},
        {"(400px <= width <= 800px)", 801, false},
        {"(800px > width >= 400px)", 400, true},
        {"(width >= 50vw)", 500, true},  // VW 1000
        {"(width >= 50vmin)", 399, false},
        {"(width >= 1in)", 96, true},
        {"(width = 12pt)", 16, true},
        {"(width = 1pc)", 16, true},
        {"(min-width: 2ch)", 16, true},
        {"(MIN-WIDTH: 400PX)", 400, true},
        {"(width > calc(10em + 2px))", 162, false},
        {"(width > calc(10em + 2px))", 163, true},
        {"(width = calc(2 * 50px))", 100, true},
        {"(width = calc((100px - 20px) / 2))", 40, true},
        {"(width = calc(calc(10px) * 3))", 30, true},
        {"(width > calc(1px / 0))", 1e9, false},
        {"(width < 20px)", std::nan(""), true},  // NaN counts as 0
        {"(width > 1e300px)", 1e20, false},      // sizes are clamped to 1e15
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Matches(C.Text, Container(C.W)), C.Expected) << C.Text << " at " << C.W;
}

TEST(HtContainerQueries, HeightsRatiosAndOrientation)
{
    struct Case
    {
        const char* Text;
        double W;
        double H;
        bool Expected;
    };
    // The ratio has to agree exactly: 1600 to 900 is 16 to 9, and one more pixel of height breaks
    // it. A square counts as portrait, so landscape needs a width greater than the height. A bare
    // (orientation) holds even at 0 by 0, unlike a bare (width) or an (aspect-ratio) with no
    // height.
    const std::vector<Case> Cases = {
        {"(min-height: 300px)", 10, 300, true},
        {"(block-size < 50vh)", 10, 400, false},  // VH 800
        {"(aspect-ratio: 16 / 9)", 1600, 900, true},
        {"(aspect-ratio: 16/9)", 1600, 901, false},
        {"(min-aspect-ratio: 1)", 1600, 900, true},
        {"(aspect-ratio)", 1600, 0, false},
        {"(orientation: portrait)", 500, 500, true},
        {"(orientation: landscape)", 500, 500, false},
        {"(orientation: LANDSCAPE)", 501, 500, true},
        {"(orientation)", 0, 0, true},
        {"(width > 100px) and (height > 100px)", 200, 200, true},
        {"(width > 100px) and (height > 100px)", 200, 50, false},
        {"(width > 100px) or (height > 100px)", 50, 200, true},
        {"not (width > 100px)", 50, 200, true},
        {"((width > 100px) or (height > 100px)) and (width < 300px)", 250, 10, true},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Matches(C.Text, Container(C.W, C.H)), C.Expected) << C.Text;

    const auto Ratio = ParseContainerPrelude("(aspect-ratio > 1) and (block-size > 1px)");
    ASSERT_TRUE(Ratio);
    // The inline axis can only come from aspect-ratio here, since block-size reads the height
    // alone.
    EXPECT_TRUE(Ratio->Conditions[0]->Axes.Contains(cqaInline));
    EXPECT_TRUE(Ratio->Conditions[0]->Axes.Contains(cqaBlock));
}

TEST(HtContainerQueries, NamesAndConditionLists)
{
    const auto Named = ParseContainerPrelude("sidebar (min-width: 20em)");
    ASSERT_TRUE(Named);
    const THtCQCondition* Cond = Named->Conditions[0].get();
    EXPECT_EQ(Cond->Name, "sidebar");
    // 20em is 20 * 16 = 320, so 319 is the first whole width that fails.
    EXPECT_TRUE(ContainerConditionMatches(Cond, Container(320), nullptr, nullptr));
    EXPECT_FALSE(ContainerConditionMatches(Cond, Container(319), nullptr, nullptr));

    const auto NameOnly = ParseContainerPrelude("sidebar");
    ASSERT_TRUE(NameOnly);
    // A name without a query leaves no expression to evaluate and needs no axis, so the condition
    // holds even for a container of width 0.
    EXPECT_EQ(NameOnly->Conditions[0]->Root, nullptr);
    EXPECT_TRUE(NameOnly->Conditions[0]->Axes.IsEmpty());
    EXPECT_TRUE(ContainerConditionMatches(NameOnly->Conditions[0].get(), Container(0), nullptr, nullptr));

    const auto Escaped = ParseContainerPrelude("side\\:bar (width > 1px)");
    ASSERT_TRUE(Escaped);
    EXPECT_EQ(Escaped->Conditions[0]->Name, "side\\:bar");  // kept as written

    // One fully known condition keeps the prelude; the unknown one never matches.
    const auto Mixed = ParseContainerPrelude("(width > 1px), (foo)");
    ASSERT_TRUE(Mixed);
    // This has to be an ASSERT because the lines below index the second condition.
    ASSERT_EQ(Mixed->Conditions.size(), 2u);
    EXPECT_FALSE(Mixed->Conditions[0]->HasUnknown);
    EXPECT_TRUE(Mixed->Conditions[1]->HasUnknown);
    EXPECT_TRUE(ContainerConditionMatches(Mixed->Conditions[0].get(), Container(5), nullptr, nullptr));
    EXPECT_FALSE(ContainerConditionMatches(Mixed->Conditions[1].get(), Container(5), nullptr, nullptr));

    const auto Commas = ParseContainerPrelude("a (width > calc(1px + 2px)), b (height > 1px)");
    ASSERT_TRUE(Commas);
    EXPECT_EQ(Commas->Conditions.size(), 2u);
    EXPECT_FALSE(ContainerConditionMatches(nullptr, Container(5), nullptr, nullptr));
}

TEST(HtContainerQueries, UnusablePreludesAreNull)
{
    // Both halves of a double range must point the same way, and = can't take part in one.
    // Prefixes such as min- need a feature with a range and a value. Lengths need a unit unless
    // they are 0, and neither % nor cqw is taken. Inside calc, + needs blanks around it, a length
    // can't be multiplied or divided by a length, and a length can't be added to a plain number.
    // Mixing and with or needs parentheses, and keywords such as none or INHERIT can't be names,
    // whatever their case.
    for (const char* Text : {"",
                             "none (width > 1px)",
                             "not",
                             "(400px < width > 300px)",
                             "(400px = width < 800px)",
                             "(min-orientation: portrait)",
                             "(aspect-ratio: 1 / 0)",
                             "(width > calc(10em+2px))",
                             "(foo)",
                             "(width > 1px),",
                             ",(width > 1px)",
                             "(width > 10cqw)",
                             "(width: 10)",
                             "(width: 50%)",
                             "style(color: red)",
                             "(width > 1px) and (height > 1px) or (width < 5px)",
                             "(width > 1px) (height > 1px)",
                             "INHERIT (width > 1px)",
                             "revert-layer",
                             "(width > 1px",
                             "(width > 1px))",
                             "and (width > 1px)",
                             "(width > calc(1px * 2px))",
                             "(width > calc(2px / 1px))",
                             "(width > calc(1px + 2))",
                             "foo(bar)",
                             "(min-width)",
                             "(width < = 5px)",
                             "(width <)",
                             "(1px < 2px)",
                             "(width > 1px 2px)",
                             "()"}) {
        // (foo) gives null when it stands alone, although NamesAndConditionLists keeps the same
        // condition beside a known one.
        EXPECT_EQ(ParseContainerPrelude(Text), nullptr) << Text;
    }
}

TEST(HtContainerQueries, StyleTestsGoToTheCssEngine)
{
    THtmlNode Element(QStringLiteral("div"));
    TFakeStyles Styles;
    Styles.Properties = {{"theme", "dark"}, {"compact", "1"}};

    // The checks below expect the name in lower case without its dashes, and the value without the
    // blanks around it.
    const auto Prelude = ParseContainerPrelude("style(--Theme: dark  )");
    ASSERT_TRUE(Prelude);
    const THtCQCondition* Cond = Prelude->Conditions[0].get();
    EXPECT_TRUE(Cond->HasStyle);
    EXPECT_TRUE(Cond->Axes.IsEmpty());
    EXPECT_TRUE(ContainerConditionMatches(Cond, Container(5), Styles.Test(), &Element));
    ASSERT_EQ(Styles.Calls.size(), 1u);
    EXPECT_EQ(Styles.Calls[0].Container, &Element);
    EXPECT_EQ(Styles.Calls[0].Name, "theme");
    EXPECT_EQ(Styles.Calls[0].Value, "dark");
    EXPECT_TRUE(Styles.Calls[0].HasValue);
    // Without a style test a style condition is false.
    EXPECT_FALSE(ContainerConditionMatches(Cond, Container(5), nullptr, &Element));

    struct Case
    {
        const char* Text;
        double W;
        bool Expected;
    };
    // Rows with only a style test use width 0 to show that the size has no say in them. In the
    // combined rows both parts must hold, and 10 is not greater than 10px.
    const std::vector<Case> Cases = {
        {"style(--compact)", 0, true},
        {"style(--missing)", 0, false},
        {"style(--theme: light)", 0, false},
        {"style(--theme: dark) and (width > 10px)", 11, true},
        {"style(--theme: dark) and (width > 10px)", 10, false},
        {"not style(--theme: light)", 0, true},
        {"card style(--compact: 1)", 0, true},
    };
    for (const Case& C : Cases) {
        const auto P = ParseContainerPrelude(C.Text);
        ASSERT_TRUE(P) << C.Text;
        EXPECT_EQ(ContainerConditionMatches(P->Conditions[0].get(), Container(C.W), Styles.Test(), &Element),
                  C.Expected)
            << C.Text;
    }

    const auto Complex = ParseContainerPrelude("style(--x: calc(1px + 2px) /* c */ )");
    ASSERT_TRUE(Complex);
    // The value is kept as text, not computed: calc and the CSS comment stay, and only the outer
    // blanks go. The inner parentheses must not end the style() test early.
    EXPECT_EQ(Complex->Conditions[0]->Root->StyleValue, "calc(1px + 2px) /* c */");
    // In order: an empty property name, a name without dashes, an empty value, a missing colon and
    // nothing at all.
    for (const char* Text : {"style(--: 1)", "style(x)", "style(--x:)", "style(--x 1)", "style()"})
        EXPECT_EQ(ParseContainerPrelude(Text), nullptr) << Text;
}

TEST(HtContainerQueries, NestingDeeperThanSixtyFourIsUnknown)
{
    EXPECT_TRUE(Matches(Nested(63, "(width > 1px)"), Container(2)));
    EXPECT_EQ(ParseContainerPrelude(Nested(64, "(width > 1px)")), nullptr);
    // A depth far beyond the limit shows that the refusal does not depend on how much stack is
    // left.
    EXPECT_EQ(ParseContainerPrelude(Nested(100000, "(width > 1px)")), nullptr);

    QString DeepCalc = "(width > calc(";
    DeepCalc += QString(63, u'(') + "1px" + QString(63, u')') + "))";
    // The text has 65 parentheses open at its deepest point and still parses, so the depth inside
    // calc is counted apart from that of the query around it.
    EXPECT_TRUE(Matches(DeepCalc, Container(2)));
    QString TooDeepCalc = "(width > calc(";
    TooDeepCalc += QString(64, u'(') + "1px" + QString(64, u')') + "))";
    EXPECT_EQ(ParseContainerPrelude(TooDeepCalc), nullptr);
}
