/*
 * Checks how HTML table widths are worked out for the DOCX import, from whole pages down to single
 * helpers. The page tests lay out a small body and ask how much width is available to the element
 * with id probe, where 0 stands for no limit. The others look at one stage each: placing cells on
 * a grid, merging cells into column inputs, spreading a target width, reading a span attribute,
 * and deciding whether a percent width counts against the page.
 */
#include "html_import_support.h"

#include "pressbench/office/docx/docx_import_table_widths.h"

#include <gtest/gtest.h>

namespace {

// Body margin and cell padding are zeroed so that the expected numbers follow from the table's
// width, spacing and columns alone.
QString WidthsPage(const QString& Body)
{
    return QStringLiteral("<html><head><style>body{margin:0} td{padding:0}</style></head><body>") + Body
           + QStringLiteral("</body></html>");
}

// The box cannot be broken across lines, so a cell that holds it needs at least 40 px.
QString Box(const char* Id = "")
{
    return QStringLiteral("<span id='%1' style='display:inline-block;width:40px;height:10px'></span>")
        .arg(QLatin1String(Id));
}

// Body must contain an element with id probe. Doc owns the tree and has to live until the width
// has been computed.
double CellWidthOf(const QString& Body, double PageWidth = 800)
{
    auto Doc = LaidOutHtml(WidthsPage(Body));
    return AvailableWidthInCell(&ById(*Doc, QStringLiteral("probe")), PageWidth);
}

}  // namespace

TEST(HtmlToDocxWidths, TwoEqualColumnsHalveTheTable)
{
    const QString Cells = QStringLiteral("<td>") + Box() + "</td><td>" + Box("probe") + "</td>";
    EXPECT_DOUBLE_EQ(CellWidthOf("<table style='width:600px;border-collapse:collapse'><tr>" + Cells + "</tr></table>"),
                     300);
    // Separated borders take their spacing out of the columns first.
    EXPECT_DOUBLE_EQ(CellWidthOf("<table style='width:600px;border-spacing:10px'><tr>" + Cells + "</tr></table>"), 285);
    // Outside any cell there is no limit.
    EXPECT_EQ(CellWidthOf("<div>" + Box("probe") + "</div>"), 0);
}

TEST(HtmlToDocxWidths, TooManyCellsFallBackToTheTableWidth)
{
    // The probe is in the last cell, so 801 and 800 test both sides of the limit.
    const auto Row = [](int Cells) {
        QString Html = QStringLiteral("<table style='width:600px;border-collapse:collapse'><tr>");
        for (int i = 0; i < Cells - 1; ++i)
            Html += QStringLiteral("<td>x</td>");
        return Html + QStringLiteral("<td>") + Box("probe") + QStringLiteral("</td></tr></table>");
    };
    EXPECT_DOUBLE_EQ(CellWidthOf(Row(801)), 600);
    // Within the limit the columns shrink to their minimum.
    EXPECT_DOUBLE_EQ(CellWidthOf(Row(800)), 40);
}

TEST(HtmlToDocxWidths, NarrowCellsDoNotLimit)
{
    QString Html = QStringLiteral("<table style='width:600px;border-collapse:collapse'><tr>");
    for (int i = 0; i < 19; ++i)
        Html += QStringLiteral("<td>x</td>");
    Html += QStringLiteral("<td><span id=probe>x</span></td></tr></table>");
    // Twenty columns of 30 px: below 32 px a cell sets no limit.
    EXPECT_EQ(CellWidthOf(Html), 0);
}

TEST(HtmlToDocxWidths, RowSpanZeroCoversItsRowGroup)
{
    auto Doc = LaidOutHtml(WidthsPage(
        QStringLiteral("<table id=t><tbody><tr><td rowspan=0>a</td><td>b</td></tr><tr><td>c</td></tr></tbody>"
                       "<tbody><tr><td>d</td><td>e</td></tr></tbody></table>")));
    TDocxGridCells Cells;
    TDocxDoubles Pct;
    TDocxDoubles Px;
    int ColumnCount = 0;
    int UsedCols = 0;
    int CellCount = 0;
    ASSERT_TRUE(
        BuildTableGrid(&ById(*Doc, QStringLiteral("t")), false, Cells, Pct, Px, ColumnCount, UsedCols, CellCount));
    ASSERT_EQ(CellCount, 5);
    std::vector<int> Cols;
    for (int i = 0; i < CellCount; ++i)
        Cols.push_back(Cells[std::size_t(i)].Col);
    // The cell a covers both rows of its tbody and pushes c to column 1. The span ends with that
    // group, so d is back in column 0.
    EXPECT_EQ(Cols, (std::vector<int>{0, 1, 1, 0, 1}));
    EXPECT_EQ(UsedCols, 2);
    EXPECT_EQ(ColumnCount, 2);
    for (const TDocxGridCell& C : Cells)
        EXPECT_LE(C.Min, C.Max);
}

TEST(HtmlToDocxWidths, DistributionBetweenCandidateSets)
{
    // Each column lists minimum, maximum, fixed width and percent. For the target 50 the minimums
    // use 20, and the other 30 fill half of the 60 px of slack: 10 + 5 and 10 + 25. Two shares of
    // 60 percent become 60 and 40.
    const struct
    {
        const char* Name;
        TDocxCellIns Columns;
        double Target;
        TDocxDoubles Want;
    } Cases[] = {
        {"below the minimum", {{10, 20, 0, 0}, {30, 40, 0, 0}}, 20, {10, 30}},
        {"percent shares stop at 100", {{0, 0, 0, 60}, {0, 0, 0, 60}}, 1000, {600, 400}},
        {"between minimum and maximum", {{10, 20, 0, 0}, {10, 60, 0, 0}}, 50, {15, 35}},
        {"fixed columns reach their width first", {{0, 100, 50, 0}, {0, 100, 0, 0}}, 50, {50, 0}},
        {"excess to the auto columns by maximum", {{10, 20, 0, 0}, {10, 60, 0, 0}}, 160, {40, 120}},
        {"excess to fixed columns without auto ones", {{0, 0, 20, 0}, {0, 0, 60, 0}}, 160, {40, 120}},
    };
    for (const auto& C : Cases) {
        const TDocxDoubles W = DistributeWidths(C.Columns, C.Target);
        ASSERT_EQ(W.size(), C.Want.size()) << C.Name;
        for (std::size_t i = 0; i < W.size(); ++i)
            EXPECT_NEAR(W[i], C.Want[i], 1e-9) << C.Name << " column " << i;
    }
}

TEST(HtmlToDocxWidths, SpanningCellsSpreadOverTheirColumns)
{
    TDocxGridCells Cells(3);
    Cells[0] = {nullptr, 0, 1, 0, 10, 20, 0, 0};
    Cells[1] = {nullptr, 1, 1, 0, 10, 60, 0, 0};
    // This cell covers both columns and needs 100, while their own minimums add up to 20.
    Cells[2] = {nullptr, 0, 2, 0, 100, 200, 0, 0};
    const TDocxCellIns Columns = ColumnInputs(Cells, 3, 2, 0, {}, {});
    ASSERT_EQ(Columns.size(), 2u);
    // 80 more minimum in proportion to max - min (10 : 50), then the
    // maximum raised by what is missing in proportion to the columns' maxima.
    EXPECT_NEAR(Columns[0].Min, 10 + 80.0 * 10 / 60, 1e-9);
    EXPECT_NEAR(Columns[1].Min, 10 + 80.0 * 50 / 60, 1e-9);
    EXPECT_NEAR(Columns[0].Max + Columns[1].Max, 200, 1e-9);
}

TEST(HtmlToDocxWidths, SpanAttributes)
{
    // The second argument, 7, comes back when no digit is found, whereas an explicit 0 is kept.
    // Reading stops at the first non-digit and after six digits.
    const struct
    {
        const char* Text;
        int Want;
    } Cases[] = {{" +3a", 3}, {"a", 7}, {"", 7}, {"+", 7}, {"0", 0}, {"12", 12}, {"1234567", 123456}};
    for (const auto& C : Cases)
        EXPECT_EQ(ParseSpanAttr(QString::fromLatin1(C.Text), 7), C.Want) << C.Text;
}

TEST(HtmlToDocxWidths, PercentWidthsAgainstThePage)
{
    auto Doc = LaidOutHtml(WidthsPage(QStringLiteral(
        "<div><img id=a style='width:50%'></div><div style='float:left'><img id=b style='width:50%'></div>"
        "<table><tr><td><img id=c style='width:50%'></td></tr></table>"
        "<div style='width:50%'><img id=d></div><img id=e style='width:50%;max-width:80%'>")));
    const auto Against = [&](const char* Id) { return PercentWidthAgainstPage(&ById(*Doc, QLatin1String(Id))); };
    // A block or a table cell around the picture still leads to the page, and d takes the
    // percentage from its parent. A float in between, or a max-width beside the width, makes the
    // answer false.
    EXPECT_TRUE(Against("a"));
    EXPECT_FALSE(Against("b"));
    EXPECT_TRUE(Against("c"));
    EXPECT_TRUE(Against("d"));
    EXPECT_FALSE(Against("e"));
}
