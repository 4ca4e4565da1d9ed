/*
 * Checks what starting the CSS engine unit creates, that starts are counted, and that the last end
 * frees the unit-wide objects. The fixture starts the unit before a test and ends it afterwards,
 * so a test that calls InitCSSEngineUnit or DoneCSSEngineUnit itself must leave one start open for
 * TearDown. Property table, default media set, quirks sheet and registered extensions are shared
 * state of the unit, and ending it keeps extensions from leaking into the next test.
 */
#include "style_sheet_test_support.h"

#include "pressbench/css/css_extensions.h"
#include "pressbench/css/css_media_set.h"
#include "pressbench/css/css_properties.h"
#include "pressbench/css/css_selector.h"
#include "pressbench/css/css_startup.h"
#include "pressbench/css/css_style_sheet.h"

#include <gtest/gtest.h>

namespace {

// Starts the unit for one test and ends it after, as program start and end
// do through InitializePressbenchUnits and FinalizePressbenchUnits.
class CssStartup : public ::testing::Test
{
protected:
    void SetUp() override { InitCSSEngineUnit(); }
    void TearDown() override { DoneCSSEngineUnit(); }
};

}  // namespace

TEST_F(CssStartup, MakesTheUnitWideObjects)
{
    EXPECT_TRUE(CSSEngineUnitStarted());
    EXPECT_GT(CSSPropertyTableCount(), 0);
    ASSERT_NE(FindCSSProperty(u"color"), nullptr);
    EXPECT_EQ(FindCSSProperty(u"color")->Id, cspColor);

    const TCSSMediaSet* Media = DefaultMediaSet();
    ASSERT_NE(Media, nullptr);
    EXPECT_TRUE(Media->Matches(cmPrint, 0, 0, 0, 0));
    EXPECT_TRUE(Media->Matches(cmScreen, 800, 800, 600, 600));

    const TCSSStyleSheet* Quirks = QuirksModeStyleSheet();
    ASSERT_NE(Quirks, nullptr);
    EXPECT_FALSE(Quirks->UserAgent);
    ASSERT_EQ(Quirks->fSections.size(), 4u);
    // The four rules hold six selectors between them, numbered from 101 in a band below the orders
    // of author rules, which begin at 10001.
    const std::vector<qint32> Expected = {101, 102, 103, 104, 105, 106};
    EXPECT_EQ(Orders(*Quirks), Expected);
    for (const TCSSSectionRef& Rule : Quirks->fSections) {
        // Compared by address: the rules share the one default set instead of holding equal
        // copies.
        EXPECT_EQ(Rule->MediaSet, Media);
        for (const TCSSSelector* S : Rule->Selectors)
            EXPECT_EQ(S->Weight, 0u);
    }
    EXPECT_EQ(Quirks->fSections[2]->Selectors[0]->AsString(), "table");
    EXPECT_TRUE(Quirks->fSections[2]->ItembyName(u"padding")->Important);
}

TEST_F(CssStartup, CountsNestedStartUps)
{
    // The same address after the second start and after its end shows that the sheet was neither
    // rebuilt nor freed while one start was still open.
    const TCSSStyleSheet* Quirks = QuirksModeStyleSheet();
    InitCSSEngineUnit();
    EXPECT_EQ(QuirksModeStyleSheet(), Quirks);
    DoneCSSEngineUnit();
    EXPECT_TRUE(CSSEngineUnitStarted());
    EXPECT_EQ(QuirksModeStyleSheet(), Quirks);
}

TEST_F(CssStartup, FinalisationFreesTheSheetAndTheExtensions)
{
    TCSSExtension::RegisterExtension({"x-ext"}, ".x-ext{color:red}");
    EXPECT_EQ(TCSSExtension::Count(), 1);
    DoneCSSEngineUnit();
    EXPECT_FALSE(CSSEngineUnitStarted());
    EXPECT_EQ(QuirksModeStyleSheet(), nullptr);
    EXPECT_EQ(TCSSExtension::Count(), 0);
    DoneCSSEngineUnit();  // unmatched: nothing to do
    // Starts the unit again so that TearDown has a start to match. The new sheet counts from 101
    // afresh.
    InitCSSEngineUnit();
    ASSERT_NE(QuirksModeStyleSheet(), nullptr);
    EXPECT_EQ(Orders(*QuirksModeStyleSheet()).front(), 101);
}

TEST_F(CssStartup, ExtensionsJoinDocumentsThatUseTheirClasses)
{
    TCSSExtension::RegisterExtension({"callout", "note"}, ".callout, .note {border: 1px solid red}");
    TCSSExtension::RegisterExtension({"badge"}, ".badge {color: blue} .badge:hover {color: navy}");
    ASSERT_EQ(TCSSExtension::Count(), 2);

    struct TCase
    {
        QStringList Classes;
        QStringList Expected;  // classes of the document afterwards
        int Selectors;         // selectors taken over
    };
    // Class names match by exact letter case, so "Badge" finds nothing. One matching key class
    // brings in the whole extension, which is why "note" also adds callout. The badge extension
    // has two selectors, .badge and .badge:hover, so with the two of the first it makes 4.
    const TCase Cases[] = {
        {{}, {}, 0},
        {{"other"}, {}, 0},
        {{"note"}, {"callout", "note"}, 2},
        {{"callout", "note"}, {"callout", "note"}, 2},  // once, though two key classes match
        {{"badge", "note"}, {"callout", "note", "badge"}, 4},
        {{"Badge"}, {}, 0},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Classes.join(u' ').toStdString());
        TCSSStyleSheet Document;
        Document.Parse("p{margin:0}");
        TCSSExtension::AddExtensions(C.Classes, Document);
        QStringList Classes;
        Document.GetAllClasses(Classes);
        // Both lists are sorted because the order in which classes are collected is not part of
        // what is checked.
        Classes.sort();
        QStringList Expected = C.Expected;
        Expected.sort();
        EXPECT_EQ(Classes, Expected);
        // Every selector taken over got one order of the document's band.
        EXPECT_EQ(Document.SelectorCounter, 10001 + C.Selectors);
        EXPECT_EQ(Document.fSections.size(), 1u);  // the rules stay the extension's
    }
}
