/*
 * Checks the built-in sheet of default styles: that it is built once, keeps its rules in a fixed
 * order, and gives the expected selectors, values and attribute matches. Tests name a rule by its
 * position, and Rule, SelectorsText and Value turn that position into text to compare. A rule
 * inserted into the sheet therefore shifts the later numbers in the tables here as well as the
 * total. One test parses a sheet of its own to show a selector form that is accepted only in the
 * built-in one.
 */
#include "pressbench/css/user_agent_sheet.h"

#include "pressbench/css/css_selector.h"
#include "pressbench/css/css_style_sheet.h"
#include "pressbench/css/css_token_sequence.h"
#include "pressbench/css/styled_node.h"

#include "pressbench/css/css_properties.h"

#include <gtest/gtest.h>

namespace {

// Sheets compile their declarations against the property table.
class CssUserAgentSheet : public ::testing::Test
{
protected:
    // Runs once, before the first test of the suite, and so before any test here fetches or parses
    // a sheet.
    static void SetUpTestSuite() { RegisterCSSProperties(); }
};

// Also the number of the last rule, which the order test reads as Rule(88).
constexpr std::size_t UserAgentRuleCount = 88;

const TCSSSection& Rule(int Number)  // 1-based, as listed in the sheet
{
    // The lookup is range-checked. Number 0 would wrap to a huge index and be refused instead of
    // reading outside the list.
    return *GetUserAgentStyleSheet()->fSections.at(std::size_t(Number - 1));
}

// Gives the selectors as AsString prints them, for example ":Link", so expected strings must use
// that spelling.
QString SelectorsText(const TCSSSection& S)
{
    QStringList L;
    for (const TCSSSelector* Sel : S.Selectors)
        L << Sel->AsString();
    return L.join(u", ");
}

// The declaration's value as written, tokens joined by single spaces.
QString Value(const TCSSSection& S, const char* Name)
{
    QStringList L;
    // A comma is a token of its own, which is why a transform origin is expected as "0 , 0", with
    // a space on both sides.
    for (const TCSSToken& T : S.ValuebyName(QString::fromLatin1(Name)))
        L << T.Name;
    return L.join(u' ');
}

TEST_F(CssUserAgentSheet, IsBuiltOnceWithAllRulesInOrder)
{
    TCSSStyleSheet* Sheet = GetUserAgentStyleSheet();
    ASSERT_NE(Sheet, nullptr);
    EXPECT_EQ(GetUserAgentStyleSheet(), Sheet);
    EXPECT_TRUE(Sheet->UserAgent);
    // An assertion that ends the test, because the lookups of the first and last rule below need
    // the full list.
    ASSERT_EQ(Sheet->fSections.size(), UserAgentRuleCount);
    EXPECT_EQ(SelectorsText(Rule(1)).toStdString(), ":Link");
    EXPECT_EQ(SelectorsText(Rule(88)).toStdString(), "input, textarea, select, button");
    // Orders run from 1 in text order with the user-agent weight.
    qint32 Last = 0;
    for (const TCSSSectionRef& S : Sheet->fSections)
        for (const TCSSSelector* Sel : S->Selectors) {
            // Each selector in a comma list has its own order, so the numbers must rise within a
            // rule as well as from one rule to the next. Starting Last at 0 demands a positive
            // first order, and the check after the loop pins it to 1.
            EXPECT_GT(Sel->Order, Last) << SelectorsText(*S).toStdString();
            EXPECT_EQ(Sel->Weight, 0u);
            Last = Sel->Order;
        }
    EXPECT_EQ(Rule(1).Selectors.First()->Order, 1);
}

// One row names a rule, its complete selector list and a single property. Rule 20 takes two rows
// because two of its properties are checked.
struct TRuleCase
{
    int Number;
    const char* Selectors;
    const char* Property;
    const char* Value;
};

TEST_F(CssUserAgentSheet, RulesDeclareTheDefaults)
{
    // Rules 48 and 49 differ only in the case of the attribute value, and the s flag keeps them
    // apart. Rules 85 and 86 give the summary marker: a triangle pointing right, then one pointing
    // down when details is checked.
    const TRuleCase Cases[] = {
        {2,
         "html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6, "
         "noframes, ol, p, ul, center, dir, hr, menu, pre, datapacket, article, aside, details, figcaption, figure, "
         "footer, header, main, nav, section, summary",
         "display", "block"},
        {17, "h1", "font-size", "2em"},
        {20, "h4, p, blockquote, ul, fieldset, form, ol, dl, dir, menu", "margin-top", "1em"},
        {20, "h4, p, blockquote, ul, fieldset, form, ol, dl, dir, menu", "margin-bottom", "1em"},
        {25, "h1, h2, h3, h4, h5, h6, b, strong", "font-weight", "bold"},
        {29, "textarea, input, select", "margin", "0 2 0 2"},
        {41, "hr", "color", "gray"},
        {41, "hr", "apadding-bottom", "-1px"},
        {48, "ol[type=a s]", "list-style-type", "lower-alpha"},
        {49, "ol[type=A s]", "list-style-type", "upper-alpha"},
        {77, "table[border=\"0\"]", "border", "none"},
        {79, "g, rect, line, path, polygon, polyline, ellipse, circle, text, tspan, image", "transform-origin",
         "0 , 0"},
        {85, "summary:Before", "content", "\u25b8"},
        {86, "details:Checked summary:Before", "content", "\u25be"},
        {88, "input, textarea, select, button", "word-spacing", "normal"},
    };
    for (const TRuleCase& C : Cases) {
        const TCSSSection& S = Rule(C.Number);
        EXPECT_EQ(SelectorsText(S).toStdString(), C.Selectors) << C.Number;
        EXPECT_EQ(Value(S, C.Property).toStdString(), C.Value) << C.Number << " " << C.Property;
    }
}

// The ol rows come in pairs that differ only in letter case. A comparison that ignored case would
// let type=A match rule 48 as well as 49 and give the wrong list style.
TEST_F(CssUserAgentSheet, AttributeRulesCompareValuesAsWritten)
{
    const struct
    {
        int Number;
        const char* Tag;
        const char* Attribute;
        const char* Value;
        bool Matches;
    } Cases[] = {
        {49, "ol", "type", "A", true},          {49, "ol", "type", "a", false},
        {48, "ol", "type", "a", true},          {48, "ol", "type", "A", false},
        {51, "ol", "type", "I", true},          {50, "ol", "type", "I", false},
        {77, "table", "border", "0", true},     {77, "table", "border", "1", false},
        {32, "input", "type", "hidden", true},  {58, "legend", "align", "right", true},
        {58, "legend", "align", "left", false},
    };
    for (const auto& C : Cases) {
        // The node stands alone, without parent or document, so only its tag and the one attribute
        // can decide the match. Just the first selector of the rule is tried.
        TStyledHTMLNode Node(QString::fromLatin1(C.Tag));
        Node.SetAttr(QString::fromLatin1(C.Attribute), QString::fromLatin1(C.Value));
        EXPECT_EQ(Rule(C.Number).Selectors.First()->Test(Node, {}), C.Matches)
            << C.Number << " " << C.Attribute << "=" << C.Value;
    }
}

TEST_F(CssUserAgentSheet, TheSFlagIsOnlyReadInTheUserAgentSheet)
{
    TCSSStyleSheet Author;
    Author.Parse(QStringLiteral("ol[type=A s] { list-style-type: upper-alpha } p { color: red }"));
    // Two rules go in and one stays: the rule with the s flag is dropped whole, and parsing picks
    // up again at p.
    ASSERT_EQ(Author.fSections.size(), 1u);
    EXPECT_EQ(SelectorsText(*Author.fSections.front()).toStdString(), "p");
}

TEST_F(CssUserAgentSheet, DisplayRulesCarryTheirCompanion)
{
    // Every valid display value gets the companion declaration with "no".
    EXPECT_EQ(Value(Rule(2), "dud-webkit-box").toStdString(), "no");
    EXPECT_EQ(Value(Rule(55), "dud-webkit-box").toStdString(), "no");
}

}  // namespace
