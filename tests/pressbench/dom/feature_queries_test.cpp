/*
 * Checks a CSS feature-query evaluator through tables of condition text and expected answers.
 * ExpectConditions feeds each row to SupportsConditionMatches, so one row covers parsing, the
 * and/or/not logic and the property check together, while the last test calls SupportsDeclaration
 * with name and value already split. Malformed input is expected to come back as false and not as
 * an exception, so a false row can mean either unsupported or unreadable.
 */
#include "query_test_support.h"

#include "pressbench/dom/feature_queries.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TConditionCase
{
    const char* Text;
    bool Expected;
};

// The EXPECT form lets the remaining rows run after a failure, and the streamed text names the row
// that failed.
void ExpectConditions(const std::vector<TConditionCase>& Cases)
{
    for (const TConditionCase& C : Cases)
        EXPECT_EQ(SupportsConditionMatches(QString::fromUtf8(C.Text)), C.Expected) << C.Text;
}

}  // namespace

TEST(HtFeatureQueries, KnownAndUnknownPropertiesAndValues)
{
    // Many rows differ from a neighbour in one detail, so that a failure points to that detail:
    // #abcd has four hex digits and passes, #abcde has five and fails; a bare 0 is a width, a bare
    // 10 is not. An unsupported value is still a readable condition, which is why "not" turns it
    // into true.
    ExpectConditions({
        {"(display: flex)", true},
        {"(display: flexx)", false},
        {"(display: -webkit-box)", true},
        {"(DISPLAY: Flex)", true},
        {"not (display: flexx)", true},
        {"(color: red)", true},
        {"(color: currentcolor)", true},
        {"(color: auto)", false},
        {"(caret-color: auto)", true},
        {"(color: #abcd)", true},
        {"(color: #abcde)", false},
        {"(color: -webkit-link)", true},
        {"(width: 10px)", true},
        {"(width: 50%)", true},
        {"(width: 10s)", false},
        {"(width: 10)", false},
        {"(width: 0)", true},
        {"(width: -webkit-fill-available)", true},
        {"(width: -webkit-box)", false},
        {"(width: #fff)", false},
        {"(width: 'x')", false},
        {"(width: auto)", true},
        {"(animation-delay: 2s)", true},
        {"(opacity: 0.5)", true},
        {"(rotate: 45deg)", true},
        {"(rotate: 45)", true},  // untyped: any unit or none
        {"(border-width: 10deg)", false},
        {"(grid-template-columns: 1fr 2fr)", true},
        {"(flex-grow: 2)", true},
        {"(line-height: 1.5)", true},
        {"(tab-size: 4)", true},
        {"(width: 1e2px)", true},
        {"(width: 10hz)", false},
        {"(width: 10foo)", false},
        {"(position: sticky)", true},
        {"(position: inherit)", true},
        {"(position: nowhere)", false},
        {"(content: 'x')", true},
        {"(background-image: url(a.png))", true},
        {"(box-shadow: url(a.png))", true},  // a word of 0 puts no limit on url(
        {"(opacity: url(a.png))", false},
        {"(--my-var: anything)", true},
        {"(--x: )", true},
        {"(foo: bar)", false},
        {"(width: 1px !important)", true},
        {"(width: 1px!IMPORTANT)", true},
        {"(width: !important)", false},
        {"(width: )", false},
        {"(grid-template-columns: masonry)", false},
        {"(width: calc(1px + 2px))", true},
        {"(width: var(--a))", true},
        {"(width: calc(1px + 2px)", false},  // no closing parenthesis
        {"(width: foo(1))", false},
        {"(transform: translate(1px, 2px) rotate(3deg))", true},
    });
}

TEST(HtFeatureQueries, ConditionGrammar)
{
    // Spacing matters because a word directly before a parenthesis reads as a function name:
    // "and(" and "not(" fail, but ")and (" passes, and a comment is enough to separate the two.
    // Mixing "and" with "or" on one level is false even though the last term alone would satisfy
    // the "or".
    ExpectConditions({
        {"(display: flex) and (width: 1px)", true},
        {"(display: flex) and (foo: 1px)", false},
        {"(display: flexx) or (width: 1px)", true},
        {"(display: flex) and (x: y) or (width: 1px)", false},
        {"(display: flex)and (width: 1px)", true},
        {"(display: flex) and(width: 1px)", false},
        {"(display: flex) and/**/(width: 1px)", true},
        {"not(display: flexx)", false},
        {"NOT (display: flexx)", true},
        {"not (display: flex) and (width: 1px)", false},
        {"((display: flex) or (foo: 1))", true},
        {"(not (display: flexx))", true},
        {"", false},
        {"   ", false},
        {"display: flex", false},
        {"(display: flex) trailing", false},
        {"(display: flex", false},
        {"(general enclosed)", false},
        {"not (general enclosed)", true},
        {"(a: 'unbalanced ) inside') or (display: block)", true},
        {"/* c */ (display: flex) /* d */", true},
    });
}

TEST(HtFeatureQueries, SelectorsAndFontFeatures)
{
    // The colons inside the quoted attribute value and after the backslash must not start a
    // pseudo-class, hence those two true rows. An unknown function such as foo(bar) is false but
    // leaves the condition readable, so an "or" after it can still succeed; a bare foo has no such
    // form.
    ExpectConditions({
        {"selector(a:hover)", true},
        {"selector(p::before)", true},
        {"selector(p:before)", true},
        {"selector(a:frobnicate)", false},
        {"selector(p::frobnicate)", false},
        {"selector(li:nth-child(2n+1):not(.x))", true},
        {"selector(a[href=':nope'])", true},
        {"selector(a\\:b)", true},
        {"selector(a:)", false},
        {"selector()", false},
        {"SELECTOR(a:HOVER)", true},
        {"font-tech(color-COLRv1)", true},
        {"font-tech( variations )", true},
        {"font-tech(color-svg)", false},
        {"font-format(woff2)", true},
        {"font-format(svg)", false},
        {"foo(bar)", false},
        {"foo(bar) or (display: block)", true},
        {"foo", false},
    });
    // SupportsSelector takes the selector without the surrounding selector( ), and a blank one is
    // false.
    EXPECT_TRUE(SupportsSelector("div > p + a ~ span"));
    EXPECT_FALSE(SupportsSelector("  "));
}

TEST(HtFeatureQueries, NestingDeeperThanSixtyFourIsFalse)
{
    // The limit is inclusive: 64 levels are still evaluated and one more fails.
    EXPECT_TRUE(SupportsConditionMatches(Nested(64, "display: flex")));
    EXPECT_FALSE(SupportsConditionMatches(Nested(65, "display: flex")));
    // The depth failure fails the whole condition, also under "not".
    EXPECT_FALSE(SupportsConditionMatches("not " + Nested(65, "display: flexx")));
    // Depths like these would threaten the call stack of a recursive parser that had no limit. The
    // second input never closes a parenthesis, so it must also end without finding a match.
    EXPECT_FALSE(SupportsConditionMatches(Nested(200000, "display: flex")));
    EXPECT_FALSE(SupportsConditionMatches(QString(200000, u'(')));
}

TEST(HtFeatureQueries, DeclarationsDirectly)
{
    // Spaces around both parts and the case of the name are ignored.
    EXPECT_TRUE(SupportsDeclaration("  Width ", " 1px "));
    EXPECT_FALSE(SupportsDeclaration("", "1px"));
    EXPECT_TRUE(SupportsDeclaration("--x", ""));
    // A custom property needs something after the two dashes, whereas its value may be empty.
    EXPECT_FALSE(SupportsDeclaration("--", "1"));
    EXPECT_TRUE(SupportsDeclaration("width", "important"));  // no "!": an identifier
    EXPECT_TRUE(SupportsDeclaration("margin", "1px 2px 3px 4px"));
    EXPECT_TRUE(SupportsDeclaration("transform", "1px -webkit-any"));  // a word of 0 after a number
    // The same word that passes after a number is refused when it stands alone.
    EXPECT_FALSE(SupportsDeclaration("transform", "-webkit-any"));
}
