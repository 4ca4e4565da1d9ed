// Multi-column flows laid out from HTML strings: the lines of one tall
// column are cut into columns and moved side by side; balancing moves a
// range of lines into columns that must fit a given space.

#include "laid_out_html.h"
#include "layout_test_support.h"
#include "paged_page.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/multi_column.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

namespace {

// Count blocks of Height px inside a column container of Style.
QString Cells(int Count, int Height = 10)
{
    // Ids start at c0 and each block takes a line of its own, so in a container holding only these
    // blocks cN is on line N.
    QString Html;
    for (int i = 0; i < Count; ++i)
        Html += QStringLiteral("<div id=c%1 style='height:%2px'></div>").arg(i).arg(Height);
    return Html;
}

std::unique_ptr<THtDocument> Columns(const QString& Style, const QString& Inner)
{
    // The page is 800 px wide, more than any container used here, so the container's own width
    // decides the column widths.
    return LaidOutHtml(QStringLiteral("<div id=m style='%1'>%2</div>").arg(Style, Inner), 800);
}

// Puts the 10 px lines of F back into one tall column, as the line pass
// leaves them, the lines from SecondBand on in band 1.
void OneTallColumn(TFlow& F, qint32 SecondBand = 1 << 30)
{
    for (qint32 i = 0; i < F.LineCount(); ++i) {
        THtLineInfo& L = F.FLines[std::size_t(i)];
        F.ShiftLine(i, float(i * 10) - L.Y, -float(L.LeftOffset));
        L.Y = float(i * 10);
        L.LeftOffset = 0;
        // The default SecondBand is far above any line count in these tests, which leaves every
        // line in band 0.
        L.Band = i < SecondBand ? 0 : 1;
        L.Seg = 0;
    }
    // A null end block leaves the print range open, so it runs to the end of the flow.
    F.FirstBlocktoPrint = F.FirstBlock;
    F.LastBlocktoPrint = nullptr;
}

}  // namespace

TEST(MultiColumn, ThirtyEqualLinesMakeThreeColumnsOfTen)
{
    // Three columns of 200 px and two gaps of 10 px fill the 620 px, so each column starts 210 px
    // after the one before: at 0, 210 and 420.
    auto Doc = Columns(QStringLiteral("width:620px; column-count:3; column-gap:10px"), Cells(30));
    TFlow& F = *ById(*Doc, QStringLiteral("m")).SelfFlow;
    // The cases index lines up to 29, so a shorter flow must stop the test here.
    ASSERT_EQ(F.LineCount(), 30);
    const struct
    {
        int Line;
        float Y;
        int LeftOffset;
    } Cases[] = {{0, 0, 0}, {9, 90, 0}, {10, 0, 210}, {19, 90, 210}, {20, 0, 420}, {29, 90, 420}};
    for (const auto& Case : Cases) {
        EXPECT_NEAR(F.FLines[std::size_t(Case.Line)].Y, Case.Y, 0.01) << Case.Line;
        EXPECT_EQ(F.FLines[std::size_t(Case.Line)].LeftOffset, Case.LeftOffset) << Case.Line;
    }
    // The boxes must have moved along with their line records.
    EXPECT_NEAR(Box(*Doc, QStringLiteral("c10")).Left, 210, 0.5);
    EXPECT_NEAR(Box(*Doc, QStringLiteral("c10")).Top, 0, 0.5);
    EXPECT_NEAR(Box(*Doc, QStringLiteral("c29")).Left, 420, 0.5);
    EXPECT_NEAR(Box(*Doc, QStringLiteral("c29")).Right - Box(*Doc, QStringLiteral("c29")).Left, 200, 0.5);
    // The container is as tall as its longest column, 10 lines of 10 px, not the 300 px of the
    // single column.
    EXPECT_NEAR(Box(*Doc, QStringLiteral("m")).Bottom, 100, 0.5);
}

TEST(MultiColumn, GapDefaultsToOneEm)
{
    // Without column-gap the gap is the font size, 16 px by default and 20 px in the second case.
    // A percentage is taken of the container's width: 10% of 400 is 40. The rest is shared out, so
    // three columns with 11 px gaps get (400 - 22) / 3 = 126 each.
    const struct
    {
        const char* Style;
        float Gap;
        float Width;
    } Cases[] = {
        {"width:400px; column-count:2", 16, 192},
        {"width:400px; column-count:2; font-size:20px", 20, 190},
        {"width:400px; column-count:2; column-gap:10%", 40, 180},
        {"width:400px; column-count:3; column-gap:11px", 11, 126},
    };
    for (const auto& Case : Cases) {
        auto Doc = Columns(QString::fromLatin1(Case.Style), Cells(4));
        const THtColumnMetrics M = ColumnMetrics(&ById(*Doc, QStringLiteral("m")));
        EXPECT_EQ(M.Gap, Case.Gap) << Case.Style;
        EXPECT_EQ(M.Width, Case.Width) << Case.Style;
        // Step is the distance from one column's left edge to the next one's.
        EXPECT_EQ(M.Step, Case.Gap + Case.Width) << Case.Style;
    }
}

TEST(MultiColumn, BreakAfterColumnEndsTheColumnEarly)
{
    // Even balancing would put three blocks in each column. The break after b leaves two in the
    // first and four in the second, so f ends up at 30.
    auto Doc = Columns(QStringLiteral("width:410px; column-count:2; column-gap:10px"),
                       QStringLiteral("<div id=a style='height:10px'></div>"
                                      "<div id=b style='height:10px; break-after:column'></div>"
                                      "<div id=c style='height:10px'></div><div id=d style='height:10px'></div>"
                                      "<div id=e style='height:10px'></div><div id=f style='height:10px'></div>"));
    const struct
    {
        const char* Id;
        float Left;
        float Top;
    } Cases[] = {{"a", 0, 0}, {"b", 0, 10}, {"c", 210, 0}, {"d", 210, 10}, {"f", 210, 30}};
    for (const auto& Case : Cases) {
        const TRectF R = Box(*Doc, QString::fromLatin1(Case.Id));
        EXPECT_NEAR(R.Left, Case.Left, 0.5) << Case.Id;
        EXPECT_NEAR(R.Top, Case.Top, 0.5) << Case.Id;
    }
}

TEST(MultiColumn, InlineLinesCloseUpTheirGapsInLaterColumns)
{
    auto Doc = Columns(QStringLiteral("width:410px; column-count:2; column-gap:10px; line-height:20px"),
                       QStringLiteral("a<br>b<br>c<br>d"));
    TFlow& F = *ById(*Doc, QStringLiteral("m")).SelfFlow;
    ASSERT_EQ(F.LineCount(), 4);
    EXPECT_EQ(F.LineGap(0), 0);
    // The third line opens the second column and must start flush at its top, with no space
    // carried over from the line above it in the tall column.
    EXPECT_NEAR(F.FLines[2].Y, 0, 0.01);
    EXPECT_NEAR(F.FLines[3].Y, 20, 0.01);
    EXPECT_EQ(F.FLines[3].LeftOffset, 210);
    // Two lines of 20 px in each column make 40, not the 80 of four stacked lines.
    EXPECT_NEAR(F.FContentBottom, 40, 0.01);
}

TEST(MultiColumn, BalancingFitsTheSpaceOrFails)
{
    // Ten lines of 10 px split into two columns of 50 px, which 100 and 60 can hold and 40 can't.
    const struct
    {
        float Space;
        bool Balanced;
    } Cases[] = {{100, true}, {60, true}, {40, false}};
    for (const auto& Case : Cases) {
        auto Doc = Columns(QStringLiteral("width:410px; column-count:2; column-gap:10px"), Cells(10));
        TFlow& F = *ById(*Doc, QStringLiteral("m")).SelfFlow;
        // The layout has already cut the lines into columns, so they are stacked again to give the
        // call something to balance.
        OneTallColumn(F);
        // Starting from -1 shows that a failing call writes 0 itself.
        float Bottom = -1;
        EXPECT_EQ(F.BalanceColumns(0, 9, Bottom, Case.Space), Case.Balanced) << Case.Space;
        if (!Case.Balanced) {
            EXPECT_EQ(Bottom, 0);
            EXPECT_NEAR(F.FLines[5].Y, 50, 0.01);
            continue;
        }
        // Bottom is the height the columns take, not the space offered, so it is the same for 100
        // and 60.
        EXPECT_NEAR(Bottom, 50, 0.01);
        EXPECT_NEAR(F.FLines[5].Y, 0, 0.01);
        EXPECT_EQ(F.FLines[5].LeftOffset, 210);
        // c9 is the fifth line of the second column, hence 40 from the top.
        EXPECT_NEAR(Box(*Doc, QStringLiteral("c9")).Left, 210, 0.5);
        EXPECT_NEAR(Box(*Doc, QStringLiteral("c9")).Top, 40, 0.5);
    }
}

TEST(MultiColumn, BalancingRefusesBadRangesAndColumnBreaks)
{
    auto Doc = Columns(QStringLiteral("width:410px; column-count:2"),
                       Cells(3) + QStringLiteral("<div style='height:10px; break-after:column'></div>"));
    TFlow& F = *ById(*Doc, QStringLiteral("m")).SelfFlow;
    float Bottom = -1;
    EXPECT_FALSE(F.BalanceColumns(-1, 2, Bottom, 1000));
    EXPECT_FALSE(F.BalanceColumns(0, F.LineCount(), Bottom, 1000));
    EXPECT_FALSE(F.BalanceColumns(2, 1, Bottom, 1000));
    EXPECT_FALSE(F.BalanceColumns(0, 3, Bottom, 1000));
    EXPECT_EQ(Bottom, 0);
}

TEST(MultiColumn, BandsOfAPageAreLaidSideBySide)
{
    auto Doc = Columns(QStringLiteral("width:410px; column-count:2; column-gap:10px"), Cells(10));
    TElement& M = ById(*Doc, QStringLiteral("m"));
    TFlow& F = *M.SelfFlow;
    M.Flags.Exclude(efCompletelyDrawn);  // no balancing of the last segment
    OneTallColumn(F, 5);
    ASSERT_TRUE(F.PlaceBandedColumns());
    EXPECT_NEAR(F.FLines[4].Y, 40, 0.01);
    EXPECT_EQ(F.FLines[4].LeftOffset, 0);
    EXPECT_NEAR(F.FLines[5].Y, 0, 0.01);
    EXPECT_EQ(F.FLines[9].LeftOffset, 210);
    EXPECT_NEAR(F.FContentBottom, 50, 0.01);
    // c7 is the third line of band 1, so it lands 20 px from the top of the second column.
    EXPECT_NEAR(Box(*Doc, QStringLiteral("c7")).Left, 210, 0.5);
    EXPECT_NEAR(Box(*Doc, QStringLiteral("c7")).Top, 20, 0.5);
}

// The bands' table is as long as the lines use, not as the count asks: a
// count of 2^31 - 1 would have made one of 8 GB.
TEST(MultiColumn, AHugeColumnCountPlacesTheBandsTheLinesUse)
{
    auto Doc = Columns(QStringLiteral("width:410px; column-count:2147483647; column-gap:10px"), Cells(10));
    TElement& M = ById(*Doc, QStringLiteral("m"));
    TFlow& F = *M.SelfFlow;
    M.Flags.Exclude(efCompletelyDrawn);
    OneTallColumn(F, 5);
    // Only two of the columns asked for receive lines, five in each, so the content is 50 px high,
    // just as with a count of 2.
    ASSERT_TRUE(F.PlaceBandedColumns());
    EXPECT_NEAR(F.FLines[4].Y, 40, 0.01);
    EXPECT_EQ(F.FLines[4].LeftOffset, 0);
    EXPECT_NEAR(F.FLines[5].Y, 0, 0.01);  // band 1 moved up beside band 0
    EXPECT_NEAR(F.FContentBottom, 50, 0.01);
}

TEST(MultiColumn, ACompletelyDrawnOwnerBalancesItsLastSegment)
{
    auto Doc = Columns(QStringLiteral("width:410px; column-count:2; column-gap:10px"), Cells(10));
    TElement& M = ById(*Doc, QStringLiteral("m"));
    TFlow& F = *M.SelfFlow;
    // All ten lines are in band 0 here, so the bands alone would leave one column of 100 px. The
    // flag is what makes the call balance them five and five.
    M.Flags.Include(efCompletelyDrawn);
    OneTallColumn(F);
    ASSERT_TRUE(F.PlaceBandedColumns());
    EXPECT_NEAR(F.FLines[5].Y, 0, 0.01);
    EXPECT_EQ(F.FLines[5].LeftOffset, 210);
    EXPECT_NEAR(F.FContentBottom, 50, 0.01);
}

TEST(MultiColumn, BandedPlacementNeedsABlockLine)
{
    auto Doc = Columns(QStringLiteral("width:410px; column-count:2; line-height:20px"), QStringLiteral("a<br>b"));
    TFlow& F = *ById(*Doc, QStringLiteral("m")).SelfFlow;
    // Both lines hold plain text and no block element, so the call must return false.
    EXPECT_FALSE(F.PlaceBandedColumns());
}

namespace {

// Count lines "L1".."LCount" of 20 px, one per <br>.
QString BrLines(int Count)
{
    // Numbering starts at 1, so after a page of 15 lines the next one begins with L16.
    QString Html;
    for (int i = 1; i <= Count; ++i)
        Html += QStringLiteral("L%1<br>").arg(i);
    return Html;
}

// Text and position are copied out of the flow, so the list can still be read after the flow is
// laid out again.
struct TColumnLine
{
    QString Text;
    float Y;
    int LeftOffset;
};

// The printed lines of M's flow on this page with their column position.
std::vector<TColumnLine> PrintedLines(const TElement& M)
{
    std::vector<TColumnLine> Lines;
    const TFlow& F = *M.SelfFlow;
    // LastBlocktoPrint is the first block not printed, and null when the range is open. The check
    // against LastBlock at the end of the body covers that open case and comes last so that the
    // final block is still visited.
    for (const THtLineBlock* B = F.FirstBlocktoPrint; B && B != F.LastBlocktoPrint; B = B->NextBlock()) {
        // Blank text is skipped, so spaces and empty lines don't upset the counts. A line made of
        // several text blocks would give one entry for each.
        if (B->IsText() && !B->Text().trimmed().isEmpty()) {
            const THtLineInfo& L = F.FLines[std::size_t(B->Line)];
            Lines.push_back({B->Text().trimmed(), L.Y, L.LeftOffset});
        }
        if (B == F.LastBlock)
            break;
    }
    return Lines;
}

}  // namespace

TEST(MultiColumn, PagedLinesFillEveryColumnBandOfThePage)
{
    // 100 px of page: five lines a band, fifteen a page of three columns.
    TPagedPage Pages(QStringLiteral("<div id=m style='width:620px; column-count:3; column-gap:10px; "
                                    "line-height:20px'>%1</div>")
                         .arg(BrLines(40)),
                     620, 100);
    TElement& M = ById(*Pages.Doc, QStringLiteral("m"));
    Pages.LayOut();
    auto Lines = PrintedLines(M);
    ASSERT_EQ(Lines.size(), 15u);
    const struct
    {
        int Index;
        float Y;
        int LeftOffset;
    } Cases[] = {{0, 0, 0}, {4, 80, 0}, {5, 0, 210}, {9, 80, 210}, {10, 0, 420}, {14, 80, 420}};
    for (const auto& Case : Cases) {
        EXPECT_NEAR(Lines[std::size_t(Case.Index)].Y, Case.Y, 0.5) << Case.Index;
        EXPECT_EQ(Lines[std::size_t(Case.Index)].LeftOffset, Case.LeftOffset) << Case.Index;
    }
    // The page has to be printed before the next layout, which then takes up the lines left over.
    Pages.Print();
    Pages.LayOut();
    Lines = PrintedLines(M);
    ASSERT_FALSE(Lines.empty());
    EXPECT_EQ(Lines.front().Text, QStringLiteral("L16"));
}

TEST(MultiColumn, PagedBreakAfterColumnStartsTheNextBand)
{
    // The five blocks add up to 100 px and would fit a single band, so only the breaks can push c
    // into the second column and e off the page.
    TPagedPage Pages(QStringLiteral("<div id=m style='width:410px; column-count:2; column-gap:10px'>"
                                    "<div id=a style='height:20px'></div>"
                                    "<div id=b style='height:20px; break-after:column'></div>"
                                    "<div id=c style='height:20px'></div>"
                                    "<div id=d style='height:20px; break-after:column'></div>"
                                    "<div id=e style='height:20px'></div></div>"),
                     410, 100);
    Pages.LayOut();
    // The box is looked up at each call, so the same helper gives the new positions after the
    // second layout.
    const auto At = [&](const char* Id) { return ById(*Pages.Doc, QString::fromLatin1(Id)).GetBoundingClientRect(); };
    EXPECT_NEAR(At("b").Left, 0, 0.5);
    EXPECT_NEAR(At("c").Left, 210, 0.5);  // second band
    EXPECT_NEAR(At("c").Top, 0, 0.5);
    // The last band is in use: the next page takes the rest.
    EXPECT_FALSE(Pages.Doc->Flags.Has(efCompletelyDrawn));
    Pages.Print();
    // The second page takes e, the last block, and the layout must now report true.
    ASSERT_TRUE(Pages.LayOut());
    EXPECT_NEAR(At("e").Top, 0, 0.5);
    EXPECT_NEAR(At("e").Left, 0, 0.5);
}

TEST(MultiColumn, PagedBlockTallerThanABandSpansTheColumnsBelowBalancedLines)
{
    // The columns start 120 px down a 300 px page: each band is 180 px, the
    // 200 px block fits no band but fits a page.
    TPagedPage Pages(QStringLiteral("<div style='height:120px'></div>"
                                    "<div id=m style='width:410px; column-count:2; column-gap:10px; "
                                    "line-height:20px'>%1<div id=big style='height:200px'></div></div>")
                         .arg(BrLines(4)),
                     410, 300);
    // Four lines above the tall block are balanced on their own, two in each column, which makes
    // that part 40 px high.
    TElement& M = ById(*Pages.Doc, QStringLiteral("m"));
    Pages.LayOut();
    const auto Lines = PrintedLines(M);
    ASSERT_EQ(Lines.size(), 4u);
    EXPECT_EQ(Lines[1].LeftOffset, 0);
    EXPECT_EQ(Lines[2].LeftOffset, 210);  // balanced two by two
    // Y counts from the top of the flow, not of the page, so the 120 px filler doesn't show in it.
    EXPECT_NEAR(Lines[2].Y, 0, 0.5);
    TElement& Big = ById(*Pages.Doc, QStringLiteral("big"));
    EXPECT_TRUE(Big.FSpansColumns);
    const TRectF R = Big.GetBoundingClientRect();
    EXPECT_NEAR(R.Left, 0, 0.5);
    EXPECT_NEAR(R.Right - R.Left, 410, 0.5);  // across both columns
    // The block starts below the balanced lines, two rows of 20 px. Measuring from the container
    // takes the filler out of the sum.
    EXPECT_NEAR(R.Top - M.GetBoundingClientRect().Top, 40, 0.5);
}

TEST(MultiColumn, PagedBlockMovedToTheNextBandStaysInItsSegment)
{
    // Eight lines fit no 100 px band below the filler: the block spans the
    // columns and runs on to the next page. There the first block after it
    // fills the first column below it, and the second, too tall for what
    // is left, moves to the top of the second column.
    TPagedPage Pages(QStringLiteral("<div style='height:100px'></div>"
                                    "<div id=m style='width:410px; column-count:2; column-gap:10px; line-height:20px'>"
                                    "<div id=big>%1</div><div id=c>%2</div><div id=d>%2</div></div>")
                         .arg(BrLines(8), BrLines(4)),
                     410, 200);
    TElement& M = ById(*Pages.Doc, QStringLiteral("m"));
    // Something must be left over, or there would be no second page to check.
    ASSERT_FALSE(Pages.LayOut());
    Pages.Print();
    Pages.LayOut();
    const TFlow& F = *M.SelfFlow;
    // Gives the line of the first printed block of the element with that id, or null when it isn't
    // on this page. The return type is spelled out because the pointer and nullptr would not
    // deduce to one type.
    const auto LineOf = [&](const char* Id) -> const THtLineInfo* {
        for (const THtLineBlock* B = F.FirstBlocktoPrint; B && B != F.LastBlocktoPrint; B = B->NextBlock()) {
            if (B->E && B->E->GetAttribute(QStringLiteral("id")) == QLatin1StringView(Id))
                return &F.FLines[std::size_t(B->Line)];
            if (B == F.LastBlock)
                break;
        }
        return nullptr;
    };
    // Five of the eight lines of big fit below the filler on the first page, so three, or 60 px,
    // open the second. The columns below have 200 - 60 = 140 px: c takes 80, and the 60 left are
    // too few for the 80 of d. d moves to the second column but starts at 60, not 0, where it
    // would cover big.
    const struct
    {
        const char* Id;
        float Y;
        int LeftOffset;
    } Cases[] = {{"big", 0, 0}, {"c", 60, 0}, {"d", 60, 210}};
    for (const auto& Case : Cases) {
        const THtLineInfo* L = LineOf(Case.Id);
        // A missing block ends the test before the pointer is used.
        ASSERT_NE(L, nullptr) << Case.Id;
        EXPECT_NEAR(L->Y, Case.Y, 0.5) << Case.Id;
        EXPECT_EQ(L->LeftOffset, Case.LeftOffset) << Case.Id;
    }
}
