/*
 * Parses small style sheets and checks what the sheet makes of them: cascade orders and weights,
 * media sets, the stores for fonts, keyframes and custom properties, and the text written back. A
 * sheet's SelectorCounter gives selectors their order, and several tests follow it through
 * parsing, hints, Assign and Clear. Assign shares rules between sheets instead of copying them, so
 * tests with two sheets look at both afterwards. The property table must be registered before the
 * first parse, which the fixture does once.
 */
#include "style_sheet_test_support.h"

#include "pressbench/css/css_custom_property_store.h"
#include "pressbench/css/css_font_faces.h"
#include "pressbench/css/css_keyframes.h"
#include "pressbench/css/css_properties.h"
#include "pressbench/css/css_selector.h"
#include "pressbench/css/css_style_map.h"
#include "pressbench/css/css_style_sheet.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>
#include <vector>

namespace {

class CssStyleSheet : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterCSSProperties(); }
};

// The sheet's text form ends its lines with CR LF; a bar in their place keeps the expected strings
// on one line. Text is taken by value because replace changes the string it is called on.
QString Flat(QString Text)
{
    return Text.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
}

// The counter is raised by one for a selector, not for a rule, so "b, c" takes 10002 and 10003.
// User agent rules and hints get lower numbers than author rules and so lose to them at equal
// weight.
TEST_F(CssStyleSheet, OrderBands)
{
    TCSSStyleSheet Author;
    Author.Parse(QStringLiteral("a { x: 1 } b, c { y: 2 }"));
    EXPECT_EQ(Orders(Author), (std::vector<qint32>{10001, 10002, 10003}));

    TCSSStyleSheet UserAgent;
    // The band must be chosen before Parse, since selectors take their order while they are
    // parsed.
    UserAgent.SelectorCounter = CSSOrderUserAgent;
    UserAgent.Parse(QStringLiteral("a { x: 1 }"), CSSWeightUserAgent);
    EXPECT_EQ(Orders(UserAgent), std::vector<qint32>{1});

    TCSSStyleSheet Hints;
    Hints.ParseHint(QStringLiteral("color: red"), false);
    EXPECT_EQ(Orders(Hints), std::vector<qint32>{5000});

    TCSSStyleSheet Nested;
    Nested.Parse(QStringLiteral("a { x: 1 } @scope (.s) { b { y: 2 } }"));
    // The rule inside @scope takes the next count, 10002, raised by 50000000, which places it
    // after the plain author rules.
    EXPECT_EQ(Orders(Nested), (std::vector<qint32>{10001, 50010002}));
}

TEST_F(CssStyleSheet, WeightIsSpecificityOrTheGivenValue)
{
    TCSSStyleSheet Sheet;
    Sheet.Parse(QStringLiteral("#a .b > p:first-child { x: 1 }"));
    // The weight has a hexadecimal digit per kind of selector: one id, two for the class and the
    // pseudo-class, one for the tag. That is 0x121, or 256 + 32 + 1 = 289.
    EXPECT_EQ(Sheet.fSections[0]->Selectors.First()->Weight, 289u);
    // A weight passed to Parse replaces the computed one, so the id does not count here.
    Sheet.Parse(QStringLiteral("#a { x: 1 }"), CSSWeightStyleAttribute);
    EXPECT_EQ(Sheet.fSections[1]->Selectors.First()->Weight, 0xFF000000u);
}

// A hint has the fixed order 5000 and must not use up an author number, or rules parsed later
// would be numbered as if the hint were one of them. Blank hint text leaves the counter alone too.
TEST_F(CssStyleSheet, ParseHintRestoresTheCounter)
{
    TCSSStyleSheet Sheet;
    Sheet.Parse(QStringLiteral("a { x: 1 }"));
    for (const bool ValuesOnly : {false, true}) {
        SCOPED_TRACE(ValuesOnly);
        const qint32 Before = Sheet.SelectorCounter;
        Sheet.ParseHint(QStringLiteral("width: 10px"), ValuesOnly);
        EXPECT_EQ(Sheet.SelectorCounter, Before);
        const TCSSSelector* Hint = Sheet.fSections.back()->Selectors.First();
        EXPECT_EQ(Hint->Order, 5000);
        EXPECT_TRUE(Hint->Universal);
    }
    Sheet.ParseHint(QStringLiteral("   "), false);
    EXPECT_EQ(Sheet.SelectorCounter, 10001);
}

// The counter moves on for the two initial selectors although they keep 101 and 102: it goes from
// 10001 to 10003, and the selector of Other then gets 10004. Keeping the low orders stops built-in
// rules from overtaking author rules.
TEST_F(CssStyleSheet, AssignKeepsLowBandOrdersAndRenumbersAuthorOnes)
{
    TCSSStyleSheet Initial;
    Initial.SelectorCounter = CSSOrderInitial;
    Initial.Parse(QStringLiteral("td > p { x: 1 } table { y: 2 }"), CSSWeightUserAgent);
    TCSSStyleSheet Other;
    Other.Parse(QStringLiteral("em { z: 3 }"));

    TCSSStyleSheet Document;
    Document.Parse(QStringLiteral("a { x: 1 }"));
    Document.Assign(Initial);
    EXPECT_EQ(Orders(Initial), (std::vector<qint32>{101, 102}));
    Document.Assign(Other);
    // The shared selector is renumbered in both sheets.
    EXPECT_EQ(Orders(Other), std::vector<qint32>{10004});
    EXPECT_EQ(Document.SelectorCounter, 10004);
}

TEST_F(CssStyleSheet, AssignedRulesOutliveTheirSheet)
{
    TCSSStyleSheet Document;
    {
        // Source is destroyed at the end of this block, so the checks after it read rules that the
        // document alone keeps alive.
        auto Source = std::make_unique<TCSSStyleSheet>();
        Source->Parse(QStringLiteral("@media print { .x { color: red } } @keyframes k { from { top: 0 } } "
                                     ":root { --v: 1 }"));
        Document.Assign(*Source);
    }
    // Assigned rules do not join the document's own list. They are reached through its selector
    // maps, media sets, keyframes and variables instead, which the following lines go through one
    // after another.
    EXPECT_TRUE(Document.fSections.empty());
    QStringList Classes;
    Document.GetAllClasses(Classes);
    EXPECT_EQ(Classes, QStringList{QStringLiteral("x")});
    EXPECT_EQ(Document.AsInlineString(), QStringLiteral("--v:1;color:red;"));
    ASSERT_EQ(Document.MediaSets.size(), 1u);
    EXPECT_TRUE(Document.TestMediaSets(cmScreen, 800, 0, 600, 0));
    std::vector<int> Steps;
    EXPECT_TRUE(Document.GetAnimationSteps(QStringLiteral("k"), Steps));
    EXPECT_EQ(Steps, std::vector<int>{0});
    ASSERT_TRUE(Document.Variables);
    const TCSSVariable* V = Document.Variables->GetObject(u"v");
    ASSERT_NE(V, nullptr);
    // The variable points back to the rule that declared it. Reading the rule's values shows that
    // it is still there after its sheet has gone.
    ASSERT_NE(V->Section, nullptr);
    EXPECT_EQ(V->Section->Values.size(), 1u);
}

// Successive universal rules may be folded into one within a sheet. Doing so across Assign would
// write into a rule that the other sheet still uses, so both must keep their single value.
TEST_F(CssStyleSheet, AssignDoesNotFoldTheOtherSheetsUniversalRules)
{
    TCSSStyleSheet Source;
    Source.Parse(QStringLiteral("* { top: 1px }"));
    TCSSStyleSheet Document;
    Document.Parse(QStringLiteral("* { left: 2px }"));
    Document.Assign(Source);
    EXPECT_EQ(Source.fSections[0]->Values.size(), 1u);
    EXPECT_EQ(Document.fSections[0]->Values.size(), 1u);
}

// The later COLOR replaces color, as names compare without regard to case, and it moves to the end
// with the spelling it was written in. Empty text adds no rule.
TEST_F(CssStyleSheet, SuccessiveUniversalRulesFold)
{
    TCSSStyleSheet Sheet;
    Sheet.ParseValues(QStringLiteral("color: red; margin: 0"), CSSWeightStyleAttribute);
    Sheet.ParseValues(QStringLiteral("COLOR: blue"), CSSWeightStyleAttribute);
    ASSERT_EQ(Sheet.fSections.size(), 1u);
    EXPECT_EQ(Sheet.AsInlineString(), QStringLiteral("margin:0;COLOR:blue;"));
    // An important declaration keeps its rule apart.
    Sheet.ParseValues(QStringLiteral("top: 0 !important"), CSSWeightStyleAttribute);
    EXPECT_EQ(Sheet.fSections.size(), 2u);
    Sheet.ParseValues(QString(), CSSWeightStyleAttribute);
    EXPECT_EQ(Sheet.fSections.size(), 2u);
}

// TestMediaSets updates Excluded on the sets and returns whether something changed. That is why
// the step from 800 to 900 returns false: both widths satisfy the minimum of 500.
TEST_F(CssStyleSheet, MediaSetsSwitchWithTheMedium)
{
    TCSSStyleSheet Sheet;
    Sheet.Parse(QStringLiteral("@media print { a { x: 1 } } @media screen { @media (min-width: 500px) { b { y: 2 } } } "
                               "c { z: 3 }"));
    ASSERT_EQ(Sheet.fSections.size(), 3u);
    EXPECT_TRUE(Sheet.HasMediaQueries);
    EXPECT_TRUE(Sheet.HasMediaSizeQueries);
    const TCSSMediaSet* Print = Sheet.fSections[0]->MediaSet;
    const TCSSMediaSet* Wide = Sheet.fSections[1]->MediaSet;
    EXPECT_TRUE(Sheet.TestMediaSets(cmScreen, 800, 0, 600, 0));
    EXPECT_TRUE(Print->Excluded);
    EXPECT_FALSE(Wide->Excluded);
    EXPECT_FALSE(Sheet.TestMediaSets(cmScreen, 900, 0, 600, 0));
    // The inner set holds, the enclosing screen set does not.
    EXPECT_TRUE(Sheet.TestMediaSets(cmPrint, 800, 0, 600, 0));
    EXPECT_FALSE(Print->Excluded);
    // A nested set needs the sets around it to match as well; the width of 800 would be enough,
    // but the medium is print.
    EXPECT_FALSE(Wide->Matches(cmPrint, 800, 0, 600, 0));
    EXPECT_TRUE(Sheet.TestMediaSets(cmScreen, 300, 0, 600, 0));
    EXPECT_TRUE(Wide->Excluded);
    // A rule outside any @media block has a media set too, so this can be read without a null
    // test.
    EXPECT_FALSE(Sheet.fSections[2]->MediaSet->Excluded);
}

// Climbing through the enclosing sets again for each of 20000 sets would take about 200 million
// steps (20000 * 20001 / 2), so a set has to build on the result of the one around it. The depth
// would also strain the stack if parsing or testing recursed.
TEST_F(CssStyleSheet, DeeplyNestedMediaSetsAreTestedOnceEach)
{
    constexpr int Depth = 20000;
    QString Text;
    for (int i = 0; i < Depth; ++i)
        Text += QStringLiteral("@media screen{");
    Text += QStringLiteral("a{top:0}") + QString(Depth, u'}');
    TCSSStyleSheet Sheet;
    Sheet.Parse(Text);
    ASSERT_EQ(Sheet.MediaSets.size(), std::size_t(Depth));
    EXPECT_TRUE(Sheet.TestMediaSets(cmPrint, 800, 0, 600, 0));
    EXPECT_TRUE(Sheet.fSections[0]->MediaSet->Excluded);
    EXPECT_TRUE(Sheet.TestMediaSets(cmScreen, 800, 0, 600, 0));
    EXPECT_FALSE(Sheet.fSections[0]->MediaSet->Excluded);
}

TEST_F(CssStyleSheet, MediaSetMatchingWithoutQuery)
{
    TCSSMediaSet Set;
    Set.Media = MediaBit(cmScreen);
    Set.HasSize = true;
    Set.MinWidth = 100;
    Set.MaxWidth = 200;
    EXPECT_TRUE(Set.Matches(cmScreen, 150, 0, 0, 0));
    EXPECT_FALSE(Set.Matches(cmPrint, 150, 0, 0, 0));
    EXPECT_FALSE(Set.Matches(cmScreen, 250, 0, 0, 0));
    // Once a clause is present, the set's own range from 100 to 200 no longer decides. A width of
    // 50 lies outside that range but matches, because the negated minimum of 96 is not reached.
    TCSSMediaClause NotWide;
    NotWide.Negate = true;
    NotWide.MinWidth = 96;
    Set.Clauses.push_back(NotWide);
    EXPECT_TRUE(Set.Matches(cmScreen, 50, 0, 0, 0));
    EXPECT_FALSE(Set.Matches(cmPrint, 150, 0, 0, 0));
}

// A face is made when a url() is followed by a format() that is known. Thus local() is passed over
// in favour of the next source, a missing or preceding format() gives no face, and woff2 is not
// among the accepted formats.
TEST_F(CssStyleSheet, FontFacesNeedAUrlFollowedByAKnownFormat)
{
    const struct
    {
        const char16_t* Src;
        const char16_t* Url;  // null: no face
    } Cases[] = {
        {u"url(a.woff) format(\"woff\")", u"a.woff"},
        {u"local(Foo Bar), url(b.ttf) format('truetype')", u"b.ttf"},
        {u"url(a.ttf)", nullptr},
        {u"url(a.woff2) format(\"woff2\")", nullptr},
        {u"format(\"woff\") url(a.woff)", nullptr},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(QString::fromUtf16(C.Src).toStdString());
        TCSSStyleSheet Sheet;
        Sheet.Parse(QStringLiteral("@font-face { font-family: \"My Font\"; src: %1; font-weight: bold }")
                        .arg(QString::fromUtf16(C.Src)));
        ASSERT_EQ(Sheet.fSections.size(), 1u);
        // CustomFonts may be null when the sheet made no face, so it is tested first. The family
        // is looked up in lower case although it was declared as "My Font".
        const TCSSCustomFontFamily* Family = Sheet.CustomFonts ? Sheet.CustomFonts->GetObject(u"my font") : nullptr;
        if (!C.Url) {
            EXPECT_EQ(Family, nullptr);
            continue;
        }
        ASSERT_NE(Family, nullptr);
        ASSERT_EQ(Family->Count(), 1);
        EXPECT_EQ(Family->GetFont(0)->Src, QString::fromUtf16(C.Url));
        // The keyword bold is stored as the number 700.
        EXPECT_EQ(Family->GetFont(0)->WeightValue, 700);
    }
}

// The steps are sorted whatever their order in the text, with from as 0 and to as 100. A list such
// as 50%, 75% files one step for each, and 150% lies outside the range and is dropped. The rule
// for a is thus the single one in fSections.
TEST_F(CssStyleSheet, KeyframeStepsAreFiledNotListed)
{
    TCSSStyleSheet Sheet;
    Sheet.Parse(
        QStringLiteral("@keyframes spin { to { top: 2px } from { top: 0 } 50%, 75% { top: 1px } 150% { top: 9px } }"
                       " a { animation-name: spin }"));
    EXPECT_EQ(Sheet.fSections.size(), 1u);
    std::vector<int> Steps;
    ASSERT_TRUE(Sheet.GetAnimationSteps(QStringLiteral("spin"), Steps));
    EXPECT_EQ(Steps, (std::vector<int>{0, 50, 75, 100}));
    EXPECT_FALSE(Sheet.GetAnimationSteps(QStringLiteral("other"), Steps));
}

// The address must be set before Parse for relative names to resolve against it. A plain name
// replaces the last part of the path, a leading slash starts from the root of the host, and the
// medium after the name is not part of the result.
TEST_F(CssStyleSheet, ImportsResolveAgainstTheSheetAddress)
{
    TCSSStyleSheet Sheet;
    Sheet.URL = QStringLiteral("http://example.com/css/main.css");
    Sheet.Parse(QStringLiteral("@import url(other.css); @import \"/top.css\" print;"));
    EXPECT_EQ(Sheet.Imports(), QStringList({QStringLiteral("http://example.com/css/other.css"),
                                            QStringLiteral("http://example.com/top.css")}));
}

TEST_F(CssStyleSheet, CustomPropertiesAndRegistrationsAreKept)
{
    TCSSStyleSheet Sheet;
    Sheet.Parse(QStringLiteral("@property --size { syntax: '<length>'; inherits: false; initial-value: 0px } "
                               ".a { --x: 1 } .b { --x: 2 }"));
    ASSERT_TRUE(Sheet.Variables);
    // Variables are stored without the leading dashes. The newest declaration is at the head, so 2
    // is found first and Next leads to the earlier 1, whose section is the .a rule.
    const TCSSVariable* X = Sheet.Variables->GetObject(u"x");
    ASSERT_NE(X, nullptr);
    EXPECT_EQ(X->Tokens.first().Name, QStringLiteral("2"));
    ASSERT_NE(X->Next, nullptr);
    EXPECT_EQ(X->Next->Section, Sheet.fSections[0].get());
    EXPECT_NE(Sheet.FindPropReg(QStringLiteral("size")), nullptr);
}

// The media block is written around its rule with an indented body, and the text form spells the
// pseudo-class with a capital whatever the source had.
TEST_F(CssStyleSheet, TextFormWritesMediaBlocksAroundTheirRules)
{
    TCSSStyleSheet Sheet;
    Sheet.Parse(QStringLiteral("@media screen { a { color: red } } b { top: 0 !important }"));
    EXPECT_EQ(Flat(Sheet.AsString()), QStringLiteral("@media  screen {|a|{  color:red;|}|}|b|{  top:0!important;|}|"));
    TCSSStyleSheet Selector;
    Selector.Parse(QStringLiteral("a > b.x:hover { x: 1 }"));
    EXPECT_EQ(Selector.fSections[0]->Selectors.First()->AsString(), QStringLiteral("a>b.x:Hover"));
}

// The first output is compared with the second and not with the source, because spacing and
// quoting change on the first pass. After that the text has to stay the same.
TEST_F(CssStyleSheet, TextFormRoundTrips)
{
    const char16_t* Corpus[] = {
        u"a, b { x: 1 }",
        u"a > b.x:hover, #id .c ~ d + e { color: red; margin: 0 auto; font-family: 'Times New Roman', serif }",
        u"@media print { p { color: #000 } h1 { page-break-after: avoid } } body { background: url(x.png) no-repeat }",
        u"@media screen and (max-width: 600px) { .nav { display: none } } .nav { display: block !important }",
        u"input[type=text], a[href^=http], [lang|=en] { border: 1px solid rgb(0, 0, 255) }",
        u"li:nth-child(2n+1):first-child::before { content: \"x\" } :not(.a, .b) { top: 1px }",
        u"@font-face { font-family: Foo; src: url(foo.woff) format(\"woff\") }",
        u"* { --v: 10px; width: calc(100% - 10px) }",
        u"@scope (.card) { .title { x: 1 } } td > p { margin-top: 0px }",
    };
    for (const char16_t* Text : Corpus) {
        SCOPED_TRACE(QString::fromUtf16(Text).toStdString());
        TCSSStyleSheet First;
        First.Parse(QString::fromUtf16(Text));
        const QString Once = First.AsString();
        // Two empty texts would compare equal, so a sheet that lost everything must fail here.
        EXPECT_FALSE(Once.isEmpty());
        TCSSStyleSheet Second;
        Second.Parse(Once);
        EXPECT_EQ(Second.AsString(), Once);
    }
}

// The sides join when the four are present with the same value, in whatever order they were
// written, and other declarations stay. One differing side prevents it, and so does a border
// declaration already in the rule.
TEST_F(CssStyleSheet, MinifyJoinsEqualSides)
{
    const struct
    {
        const char16_t* Text;
        const char16_t* Expected;
    } Cases[] = {
        {u"border-top: 1px solid red; border-right: 1px solid red; border-bottom: 1px solid red; "
         u"border-left: 1px solid red",
         u"border:1px solid red;"},
        {u"padding-top: 2px; padding-left: 2px; padding-bottom: 2px; padding-right: 2px; color: red",
         u"padding:2px;color:red;"},
        {u"border: 0; border-top: 1px; border-right: 1px; border-bottom: 1px; border-left: 1px",
         u"border:0;border-top:1px;border-right:1px;border-bottom:1px;border-left:1px;"},
        {u"border-top: 1px; border-right: 1px; border-bottom: 2px; border-left: 1px",
         u"border-top:1px;border-right:1px;border-bottom:2px;border-left:1px;"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(QString::fromUtf16(C.Text).toStdString());
        TCSSStyleSheet Sheet;
        Sheet.Parse(QStringLiteral("a { %1 }").arg(QString::fromUtf16(C.Text)));
        Sheet.Minify();
        EXPECT_EQ(Sheet.fSections[0]->AsInlineString(), QString::fromUtf16(C.Expected));
    }
}

// The same colour is treated by its use: a dark text or border colour is made light, while a white
// background becomes transparent. Navy as a background keeps its hue and goes from a lightness of
// about 25% to about 75%. Values without a colour stay as they were.
TEST_F(CssStyleSheet, ConvertLighttoDark)
{
    const struct
    {
        const char16_t* Text;
        const char16_t* Expected;
    } Cases[] = {
        {u"color: #000000", u"color: #f2f2f2;"},
        {u"background-color: #ffffff", u"background-color:transparent;"},
        {u"background: white url(x.png)", u"background:transparenturl('x.png');"},
        {u"background: transparent", u"background:transparent;"},
        {u"background: navy", u"background: #7f7fff;"},
        {u"border-left-color: black", u"border-left-color: #f2f2f2;"},
        {u"width: 10px", u"width:10px;"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(QString::fromUtf16(C.Text).toStdString());
        TCSSStyleSheet Sheet;
        Sheet.Parse(QStringLiteral("a { %1 }").arg(QString::fromUtf16(C.Text)));
        Sheet.ConvertLighttoDark();
        EXPECT_EQ(Sheet.fSections[0]->AsInlineString(), QString::fromUtf16(C.Expected));
    }
    // The static form takes the sheet as text and returns the converted text, so no sheet object
    // is needed.
    EXPECT_EQ(Flat(TCSSStyleSheet::LighttoDark(QStringLiteral("p { color: black }"))),
              QStringLiteral("p|{  color: #f2f2f2;|}|"));
}

TEST_F(CssStyleSheet, EditingRules)
{
    TCSSStyleSheet Sheet;
    Sheet.Parse(QStringLiteral(".a { color: red; top: 1px } #b { Color: blue } .a { left: 0 }"));
    // Both an .a rule and the #b rule set a colour; the later one is returned, and the spelling
    // "Color" does not matter.
    EXPECT_EQ(Sheet.ValuebyName(u"color").first().Name, QStringLiteral("blue"));
    Sheet.RemoveProperty(u"COLOR");
    EXPECT_EQ(Sheet.ItembyName(u"color"), nullptr);
    EXPECT_EQ(Sheet.fSections[0]->CompiledValuebyName(u"top").first().Name, QStringLiteral("1px"));
    // Both .a rules go, not just the first, and the class disappears from the list of classes as
    // well. The #b rule moves to index 0, with no values left since its colour was removed above.
    Sheet.ClearSection(QStringLiteral(".a"));
    ASSERT_EQ(Sheet.fSections.size(), 1u);
    QStringList Classes;
    Sheet.GetAllClasses(Classes);
    EXPECT_TRUE(Classes.isEmpty());
    QStringList Ids;
    Sheet.GetAllIds(Ids);
    EXPECT_EQ(Ids, QStringList{QStringLiteral("b")});

    // The value goes into the remaining rule. A longhand takes a single value, so 3px is kept and
    // 4px dropped, and the unknown property below adds nothing.
    Sheet.AddInlineValue(QStringLiteral("margin-top"), QStringLiteral("3px 4px"));
    Sheet.AddInlineValue(QStringLiteral("no-such-property"), QStringLiteral("1"));
    ASSERT_EQ(Sheet.fSections[0]->Values.size(), 1u);
    EXPECT_EQ(Sheet.fSections[0]->Values[0].Tokens.size(), 1);
    EXPECT_EQ(Sheet.fSections[0]->Values[0].Prop, FindCSSProperty(u"margin-top"));

    // Clear empties the rules but does not set the counter back, so rules parsed later still get
    // higher orders than any handed out before.
    const qint32 Counter = Sheet.SelectorCounter;
    Sheet.Clear();
    EXPECT_TRUE(Sheet.fSections.empty());
    EXPECT_EQ(Sheet.SelectorCounter, Counter);
    Sheet.Parse(QStringLiteral("p { top: 0 }"));
    EXPECT_EQ(Orders(Sheet), std::vector<qint32>{Counter + 1});
}

// Rules for a pseudo-element are filed apart from those for the element itself. The main map
// therefore holds one tag entry, for p, and the inline text shows x:4 without the values of
// before, after and marker.
TEST_F(CssStyleSheet, PseudoElementsGetTheirOwnMaps)
{
    TCSSStyleSheet Sheet;
    Sheet.Parse(QStringLiteral("p::before { x: 1 } p::after { x: 2 } li::marker { x: 3 } p { x: 4 }"));
    ASSERT_TRUE(Sheet.Before && Sheet.After && Sheet.Marker);
    EXPECT_EQ(Sheet.Before->TagMap->Count(), 1);
    EXPECT_EQ(Sheet.Main->TagMap->Count(), 1);
    EXPECT_EQ(Sheet.AsInlineString(), QStringLiteral("x:4;"));
}

}  // namespace
