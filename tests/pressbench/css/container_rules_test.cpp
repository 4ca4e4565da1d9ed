/*
 * Builds small HTML documents whose style sheet holds an @container rule and checks whether the
 * red colour in that rule reaches element #t. Widths do not come from a layout pass that the tests
 * start: they write FInnerWidth on a node and then collect the matching rules. Most conditions run
 * through one table, with separate tests for a container that has no width yet, for style queries
 * that feed on themselves and for null arguments.
 */
#include "pressbench/css/container_rules.h"
#include "pressbench/css/css_properties.h"
#include "pressbench/css/rule_maps.h"
#include "pressbench/css/selector_matching.h"
#include "pressbench/css/styled_node.h"

#include "css_test_document.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

class CssContainerRules : public testing::Test
{
public:
    // GoogleTest calls this once before the first test of the suite, so the test bodies can parse
    // style sheets without registering again.
    static void SetUpTestSuite() { RegisterCSSProperties(); }
};

// Whether the document sheet's rules give element #t "color:red".
bool RedRuleApplies(TCssTestDocument& Doc)
{
    // The list is built anew on each call, so a test can change a width between two calls and see
    // the new answer on the same document.
    TCSSWeightList WL;
    GetElementSelectors(Doc.Sheet().Main.get(), *Doc.Find("#t"), WL);
    // Declarations are compared as serialised text. "color: red" in the sheet comes back as
    // "color:red;", without the space and with a semicolon, so another spelling here would never
    // match.
    for (int i = 0; i < WL.Count(); ++i)
        if (WL.Value(i)->AsString() == u"color:red;")
            return true;
    return false;
}

struct TContainerCase
{
    const char* Name;
    const char* Css;
    const char* Body;  // #c is the container, #t the element tested
    // Rows with only style queries pass 0, because no size is compared there.
    float Width;       // inner width given to #c
    bool Applies;
};

// Neighbouring rows mostly differ in one thing. NamedWide and NamedNarrow share their CSS, and 500
// meets the 400px minimum while 300 does not. OtherName keeps the 500 but the container is called
// main, so the query finds no sidebar. In the nested rows both levels must hold: 500 passes a
// minimum of 100px and fails one of 600px, although --a matches in both.
const TContainerCase ContainerTable[] = {
    {"NamedWide", "#c {container: sidebar / inline-size} @container sidebar (min-width: 400px) {#t {color: red}}",
     "<div id=c><p id=t></p></div>", 500, true},
    {"NamedNarrow", "#c {container: sidebar / inline-size} @container sidebar (min-width: 400px) {#t {color: red}}",
     "<div id=c><p id=t></p></div>", 300, false},
    {"OtherName", "#c {container: main / size} @container sidebar (min-width: 400px) {#t {color: red}}",
     "<div id=c><p id=t></p></div>", 500, false},
    {"NameViaLonghands",
     "#c {container-name: a sidebar; container-type: size} @container sidebar (width > 400px) {#t {color: red}}",
     "<div id=c><p id=t></p></div>", 500, true},
    {"NoContainerType", "@container (min-width: 400px) {#t {color: red}}", "<div id=c><p id=t></p></div>", 500, false},
    {"InlineSizeAnswersNoHeight", "#c {container-type: inline-size} @container (min-height: 10px) {#t {color: red}}",
     "<div id=c><p id=t></p></div>", 500, false},
    {"TableNeverSized",
     "#c {display: table; container-type: inline-size} @container (min-width: 400px) {#t {color: red}}",
     "<div id=c><p id=t></p></div>", 500, false},
    {"StyleValue", "#c {--theme: dark} @container style(--theme: dark) {#t {color: red}}",
     "<div id=c><p id=t></p></div>", 0, true},
    {"StyleValueSpaces", "#c {--theme:   dark  } @container style(--theme: dark) {#t {color: red}}",
     "<div id=c><p id=t></p></div>", 0, true},
    {"StyleOtherValue", "#c {--theme: light} @container style(--theme: dark) {#t {color: red}}",
     "<div id=c><p id=t></p></div>", 0, false},
    {"StyleThroughVar", "#c {--base: dark; --theme: var(--base)} @container style(--theme: dark) {#t {color: red}}",
     "<div id=c><p id=t></p></div>", 0, true},
    {"StyleAnyValue", "#c {--theme: x} @container style(--theme) {#t {color: red}}", "<div id=c><p id=t></p></div>", 0,
     true},
    {"StyleUndefined", "@container style(--theme) {#t {color: red}}", "<div id=c><p id=t></p></div>", 0, false},
    {"NestedLevels",
     "#c {container-type: inline-size; --a: 1} @container (min-width: 100px) { @container style(--a: 1) "
     "{#t {color: red}} }",
     "<div id=c><p id=t></p></div>", 500, true},
    {"NestedOuterFails",
     "#c {container-type: inline-size; --a: 1} @container (min-width: 600px) { @container style(--a: 1) "
     "{#t {color: red}} }",
     "<div id=c><p id=t></p></div>", 500, false},
};

TEST_F(CssContainerRules, ConditionsAgainstTheNearestContainer)
{
    for (const TContainerCase& C : ContainerTable) {
        SCOPED_TRACE(C.Name);
        TCssTestDocument Doc(QStringLiteral("<!DOCTYPE html><html><head><style>%1</style></head><body>%2</body></html>")
                                 .arg(QString::fromUtf8(C.Css), QString::fromUtf8(C.Body)));
        // The width has to be in place before the rules are collected, since the size conditions
        // are evaluated during that step.
        Doc.Find("#c")->FInnerWidth = C.Width;
        EXPECT_EQ(RedRuleApplies(Doc), C.Applies);
    }
}

TEST_F(CssContainerRules, ContainerWithoutLayoutIsMeasuredLater)
{
    // A container without a width whose parent has one is not laid out yet:
    // it measures 0 until then.
    TCssTestDocument Doc("<!DOCTYPE html><html><head><style>#c {container-type: inline-size} "
                         "@container (max-width: 0px) {#t {color: red}}</style></head>"
                         "<body><div id=c><p id=t></p></div></body></html>");
    // Only body gets a width, which leaves #c in the state of not being laid out. Its measure of 0
    // meets the 0px maximum.
    Doc.Find("body")->FInnerWidth = 700;
    EXPECT_TRUE(RedRuleApplies(Doc));
    // 300 is above the 0px maximum, so the rule drops out without the document being parsed again.
    Doc.Find("#c")->FInnerWidth = 300;
    EXPECT_FALSE(RedRuleApplies(Doc));
}

TEST_F(CssContainerRules, SelfReferringStyleQueriesEndAtTheDepthLimit)
{
    // Each level's --a depends on a style query of its parent: the chain is
    // cut at the depth limit instead of recursing through the whole tree.
    QString Body;
    // Eight levels more than the limit, so the chain of queries from #t upwards cannot end at html
    // before the limit is reached.
    for (int i = 0; i < CSSStyleQueryMaxDepth + 8; ++i)
        Body += "<div>";
    Body += "<p id=t></p>";
    TCssTestDocument Doc("<!DOCTYPE html><html><head><style>html {--a: 1} "
                         "@container style(--a: 1) { * {--a: 1} } @container style(--a: 1) {#t {color: red}}"
                         "</style></head><body>"
                         + Body + "</body></html>");
    // The counter is compared with its earlier value and not with zero, as other queries in the
    // same process may already have raised it.
    const int Before = StyleQueryOverflows();
    RedRuleApplies(Doc);
    EXPECT_GT(StyleQueryOverflows(), Before);
}

TEST_F(CssContainerRules, NoElementNoMatch)
{
    EXPECT_FALSE(ContainerConditionsMatch(nullptr, nullptr, false));
    EXPECT_FALSE(StyleQueryMatches(nullptr, "a", "1", true));
}

}  // namespace
