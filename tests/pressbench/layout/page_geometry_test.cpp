/*
 * Checks how a printed document arrives at its sheet size, orientation and margins. The values
 * come from the @page rule, from a section's attributes or from the caller, and the tests fix
 * which source wins. Running headings and footers may then widen the top and bottom margins,
 * unless a band is too large for the sheet; counters and message texts record such decisions. Most
 * tests set the document's fields directly and call one step of the calculation, so the order of
 * these calls matters.
 */
#include "paged_test_document.h"

#include "pressbench/layout/page_geometry.h"
#include "pressbench/layout/running_elements.h"

#include <gtest/gtest.h>

TEST(PageGeometry, PageRuleSizeNamesLengthsOrientationAndFit)
{
    // The orientation turns a named size: A4 is 210 x 297 and becomes 297 x 210. Two lengths keep
    // their order, so 100mm 50mm stays 100 wide with or without landscape, and without the word it
    // still counts as portrait.
    const struct
    {
        const char* Css;
        float Width;
        float Height;
        TCSSOrientation Orientation;
        bool Fit;
    } Cases[] = {
        {"@page { size: a4 landscape }", 297, 210, coLandscape, false},
        {"@page { size: A4 }", 210, 297, coPortrait, false},
        {"@page { size: letter }", 215.9f, 279.4f, coPortrait, false},
        {"@page { size: 100mm 50mm }", 100, 50, coPortrait, false},
        {"@page { size: A5 fit }", 148, 210, coPortrait, true},
        {"@page { size: A5 landscape }", 210, 148, coLandscape, false},
        {"@page { size: 100mm 50mm landscape }", 100, 50, coLandscape, false},
        // Hostile lengths stay on a sheet of at most 20 m.
        {"@page { size: 1e6px 1e6px }", 20000, 20000, coPortrait, false},
    };
    for (const auto& Case : Cases) {
        auto Doc = PrintDocument(QStringLiteral("x"), QString::fromLatin1(Case.Css));
        Doc->GetPageBounds(coDefault, QString(), 4);
        EXPECT_NEAR(Doc->PageWidthMM, Case.Width, 0.15) << Case.Css;
        EXPECT_NEAR(Doc->PageHeightMM, Case.Height, 0.15) << Case.Css;
        EXPECT_EQ(Doc->Orientation, Case.Orientation) << Case.Css;
        EXPECT_EQ(Doc->FitInOnePage, Case.Fit) << Case.Css;
        EXPECT_EQ(Doc->Media, cmPrint);
        EXPECT_TRUE(Doc->Paged);
    }
}

TEST(PageGeometry, LayoutOnAPagedSurfaceReadsThePageRuleAgain)
{
    auto Doc = PrintDocument(QStringLiteral("x"), QStringLiteral("@page { size: A5 landscape }"));
    Doc->BeginPaging(0, 0, false, 0);
    ASSERT_TRUE(Doc->Surface->Paged());
    // Cleared after paging has begun, so the sizes below can only come from the layout reading the
    // rule again.
    Doc->PageWidthMM = 0;
    Doc->PageHeightMM = 0;
    Doc->CalcSize(400, 300);
    EXPECT_NEAR(Doc->PageWidthMM, 210, 0.15);
    EXPECT_NEAR(Doc->PageHeightMM, 148, 0.15);
    EXPECT_EQ(Doc->Orientation, coLandscape);
    Doc->EndPaging();
}

TEST(PageGeometry, NoPageRuleLeavesTheSizeToTheCaller)
{
    auto Doc = PrintDocument(QStringLiteral("x"));
    Doc->GetPageBounds(coDefault, QString(), 4);
    // Zero and coDefault stand for "nothing decided", which lets the caller tell a missing rule
    // from a real size.
    EXPECT_EQ(Doc->PageWidthMM, 0);
    EXPECT_EQ(Doc->PageHeightMM, 0);
    EXPECT_EQ(Doc->Orientation, coDefault);
}

TEST(PageGeometry, CustomSizeAndOrientationWinOverThePageRule)
{
    auto Doc = PrintDocument(QStringLiteral("x"), QStringLiteral("@page { size: A5 }"));
    // The caller's A4 landscape beats the rule's A5 in both size and orientation.
    Doc->GetPageBounds(coLandscape, QStringLiteral("A4"), 4);
    EXPECT_FLOAT_EQ(Doc->PageWidthMM, 297);
    EXPECT_FLOAT_EQ(Doc->PageHeightMM, 210);
    EXPECT_EQ(Doc->GetOrientation(), coLandscape);
}

TEST(PageGeometry, WideSectionPagesStayWide)
{
    for (const char* Size : {"1280px 720px landscape", "1280px 720px"}) {
        auto Doc = PrintDocument(QStringLiteral("<doc-section size=\"%1\"></doc-section>x").arg(QLatin1String(Size)));
        Doc->BeginPaging(0, 0, false, 0);
        // CSS has 96 px to the inch of 25.4 mm, so 1280 px are about 338.7 mm and 720 px are 190.5
        // mm. The width has to stay the larger one, with or without the word landscape.
        EXPECT_NEAR(Doc->PageWidthMM, 1280 * 25.4 / 96, 0.5) << Size;
        EXPECT_NEAR(Doc->PageHeightMM, 720 * 25.4 / 96, 0.5) << Size;
        Doc->EndPaging();
    }
}

TEST(PageGeometry, SectionSizeNamesAreExact)
{
    // In the last case -5mm becomes 0 and 1e6px is cut to 20000. That is 0 x 20000, which
    // landscape then turns into 20000 x 0.
    const struct
    {
        const char* Size;
        float Width;
        float Height;
        TCSSOrientation Orientation;
    } Cases[] = {
        // Lower-case a4 is no name here: no length either, so the size stays.
        {"a4 landscape", 100, 200, coPortrait},
        {"A4 landscape", 297, 210, coLandscape},
        {"A5", 148, 210, coPortrait},
        {"96px 192px", 25.4f, 50.8f, coPortrait},
        {"-5mm 1e6px landscape", 20000, 0, coLandscape},
    };
    for (const auto& Case : Cases) {
        auto Doc = PrintDocument(QStringLiteral("x"));
        // A starting size that no other case yields, so a size left alone can be told from one
        // that was applied.
        Doc->PageWidthMM = 100;
        Doc->PageHeightMM = 200;
        Doc->ApplySectionPageSize(QString::fromLatin1(Case.Size));
        EXPECT_NEAR(Doc->PageWidthMM, Case.Width, 0.01) << Case.Size;
        EXPECT_NEAR(Doc->PageHeightMM, Case.Height, 0.01) << Case.Size;
        EXPECT_EQ(Doc->Orientation, Case.Orientation) << Case.Size;
    }
}

TEST(PageGeometry, MarginsFromThePageRuleAndTheSection)
{
    // Expected lists top, right, bottom and left, the order of the CSS shorthand. 15 is the
    // default for a side that nothing sets. A section's margins win over the @page rule, and a
    // value that is no length, such as x, counts as 0. Huge values stop at 10000000 in either
    // direction, so they fit an integer.
    const struct
    {
        const char* Css;
        const char* Section;
        THtPageMargins Expected;
    } Cases[] = {
        {"", "", {15, 15, 15, 15}},
        {"@page { margin: 10px 20px 30px 40px }", "", {10, 20, 30, 40}},
        {"@page { margin-top: 50px }", "", {50, 15, 15, 15}},
        // a reset of every element's margin is no page rule
        {"* { margin: 0 }", "", {15, 15, 15, 15}},
        {"* { margin: 0 } @page { margin-left: 30px }", "", {15, 15, 15, 30}},
        {"", " margins='10px 20px 30px 40px'", {10, 20, 30, 40}},
        {"@page { margin: 5px }", " margins='1in 0 x 2px'", {96, 0, 0, 2}},
        {"@page { margin: 1e30px 0 -1e30px 0 }", "", {10000000, 0, -10000000, 0}},
    };
    for (const auto& Case : Cases) {
        auto Doc =
            PrintDocument(QStringLiteral("<doc-section id=s%1></doc-section>x").arg(QString::fromLatin1(Case.Section)),
                          QString::fromLatin1(Case.Css));
        // The margins are read from the current section, so it has to be set before the
        // calculation. The cast gives null if the element is missing or of another type.
        Doc->CurrentSection = dynamic_cast<TPageBreakElement*>(Doc->FindNodebyAttr(u"", u"id", QStringLiteral("s")));
        ASSERT_NE(Doc->CurrentSection, nullptr);
        Doc->CalcPageMargins(true);
        const THtPageMargins& M = Doc->PageMargins;
        EXPECT_EQ(M.Top, Case.Expected.Top) << Case.Css << Case.Section;
        EXPECT_EQ(M.Right, Case.Expected.Right) << Case.Css << Case.Section;
        EXPECT_EQ(M.Bottom, Case.Expected.Bottom) << Case.Css << Case.Section;
        EXPECT_EQ(M.Left, Case.Expected.Left) << Case.Css << Case.Section;
    }
}

TEST(PageGeometry, EvenPagesTakeTheEvenMargins)
{
    auto Doc = PrintDocument(QStringLiteral(
        "<doc-section id=s margins='10px 10px 10px 10px' margins-even='20px 20px 20px 20px'></doc-section>"));
    auto* S = dynamic_cast<TPageBreakElement*>(Doc->FindNodebyAttr(u"", u"id", QStringLiteral("s")));
    ASSERT_NE(S, nullptr);
    Doc->CurrentSection = S;
    for (int Page : {0, 1, 2, 3}) {
        Doc->Page = Page;
        Doc->CalcPageMargins(true);
        // Page counts from 0, so index 1 is the second sheet and takes the even margins.
        EXPECT_EQ(Doc->PageMargins.Left, Page % 2 == 1 ? 20 : 10) << Page;
    }
}

TEST(PageGeometry, TextWidthNowKeepsTheMargins)
{
    auto Doc = PrintDocument(QStringLiteral("x"), QStringLiteral("@page { margin: 0 30px 0 50px }"));
    Doc->PageWidthPixels = 500;
    // Values unlike those of the rule. The width has to come from the rule, 500 - 30 - 50 = 420,
    // and not from these, which would give 494. They also have to be unchanged afterwards.
    Doc->PageMargins = {1, 2, 3, 4};
    EXPECT_FLOAT_EQ(Doc->TextWidthNow(), 420);
    EXPECT_EQ(Doc->PageMargins.Right, 2);
    EXPECT_EQ(Doc->PageMargins.Left, 4);
}

TEST(PageGeometry, BandWiderThanTheTextIsRefusedAndCounted)
{
    auto Doc = PrintDocument(QStringLiteral("x"));
    Doc->PageWidthPixels = 800;
    // A band as large as the text width is still accepted.
    EXPECT_TRUE(Doc->BandTakesMargin(600, true, 600));
    // With a text width of 0 there is nothing to compare with, so even 900 px pass.
    EXPECT_TRUE(Doc->BandTakesMargin(900, true, 0));
    EXPECT_EQ(Doc->HFRunawayCount, 0);
    EXPECT_FALSE(Doc->BandTakesMargin(700, true, 600));
    EXPECT_EQ(Doc->HFRunawayCount, 1);
    EXPECT_EQ(Doc->HFRunawayInfo,
              QStringLiteral("heading band 700 px > text width 600 px (sheet 800 px): not applied to the page margin"));
    // The second argument picks the word in the message, heading or footer. The size is rounded
    // for the text, the count goes on, and the message replaces the one before.
    EXPECT_FALSE(Doc->BandTakesMargin(650.4f, false, 600));
    EXPECT_EQ(Doc->HFRunawayCount, 2);
    EXPECT_TRUE(Doc->HFRunawayInfo.startsWith(QStringLiteral("footer band 650 px")));
}

TEST(PageGeometry, RunawayHeadingKeepsTheOldTopMargin)
{
    // A 800 px sheet with 100 px margins leaves 600 px of text width.
    auto Doc = PrintDocument(QStringLiteral("<div style='position: running(heading); height: 700px'>H</div>x"),
                             QStringLiteral("@page { size: 800px 1600px; margin: 100px }"));
    ASSERT_EQ(Doc->RunningElements.size(), 1u);
    // Sets the margin of 100 first, so there is an old value to keep when the band is refused.
    // What is compared with the text width is the band's height of 700 px.
    Doc->CalcPageMargins(true);
    Doc->GetPageBounds(coDefault, QString(), 4);
    EXPECT_EQ(Doc->PageMargins.Top, 100);
    EXPECT_EQ(Doc->HFRunawayCount, 1);
    EXPECT_EQ(Doc->HFRunawayInfo,
              QStringLiteral("heading band 700 px > text width 600 px (sheet 800 px): not applied to the page margin"));
}

TEST(PageGeometry, RunningBandsWidenTheMargins)
{
    auto Doc = PrintDocument(QStringLiteral("<div style='position: running(heading); height: 60px'>H</div>"
                                            "<div style='position: running(footer); height: 40px'>F</div>x"),
                             QStringLiteral("@page { size: 800px 1600px; margin: 20px }"));
    Doc->GetPageBounds(coDefault, QString(), 4);
    Doc->CalcPageMargins(false);
    // The larger of margin and band counts, not their sum: 60 against 20 gives 60 at the top, and
    // 40 against 20 gives 40 at the bottom.
    EXPECT_EQ(Doc->PageMargins.Top, 60);
    EXPECT_EQ(Doc->PageMargins.Bottom, 40);
    EXPECT_EQ(Doc->PageMargins.Left, 20);
    EXPECT_FALSE(Doc->HFRunawayFooter);
}

TEST(PageGeometry, HeadingReachAsksForTheMarkedChild)
{
    auto Doc = PrintDocument(
        QStringLiteral("<div id=h style='position: running(heading); height: 20px'>"
                       "<div style='position: absolute; top: 30px; height: 10px' data-dud-hf-reach='100'></div>"
                       "<div style='position: absolute; top: 80px; height: 30px' data-dud-hf-reach='100'></div></div>"),
        QStringLiteral("@page { size: 800px 1600px }"));
    Doc->GetPageBounds(coDefault, QString(), 4);
    // The 20 px band asks for 40 px to reach the first child; the second
    // one reaches past its limit.
    EXPECT_EQ(Doc->PageMargins.Top, 40);
    EXPECT_EQ(Doc->HFReachCount, 1);
    EXPECT_EQ(Doc->HFReachInfo,
              QStringLiteral("marked child of the heading reaches 40 px (limit 100 px): asked of the top margin"));
    // Without a heading there is no reach to ask for.
    EXPECT_EQ(Doc->HeadingReach(nullptr), 0);
}
