/*
 * Renders RTF table rows to HTML and checks cells, merges, widths, alignment and the lists inside
 * them. The inputs follow the order RTF needs: \trowd with its \cellx edges, then the text ended
 * by \cell, then \row. Edges are in twips at 15 to a pixel, which gives the expected widths. The
 * last tests cover rows that are left unfinished and tables of great length or width.
 */
#include "rtf_test_support.h"

#include <gtest/gtest.h>

namespace {

using rtftest::Html;

TEST(RtfTables, ColumnGridAndSpans)
{
    // The rows share one column grid. The second row's only cell ends at 2000 and so spans the
    // columns ending at 1000 and 2000: 2000 / 15 gives 133 px, and 1000 / 15 gives 67 px for a
    // cell of the first row.
    const QString Out = Html("{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row"
                             "\\trowd\\cellx2000\\intbl c\\cell\\row}");
    EXPECT_TRUE(Out.contains(QStringLiteral("<td colspan=\"2\" width=\"133\">"))) << Out.toStdString();
    EXPECT_TRUE(Out.contains(QStringLiteral("<td width=\"67\"><p class=\"MsoNormal\"><span >a</span></p></td>")));
}

TEST(RtfTables, VerticalMerge)
{
    // \clvmrg joins the cell to the one above even though that cell was not marked as the start of
    // a merge. The joined cell's own text is dropped.
    const QString Out = Html("{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row"
                             "\\trowd\\clvmrg\\cellx1000\\cellx2000\\intbl gone\\cell d\\cell\\row}");
    EXPECT_TRUE(Out.contains(QStringLiteral("<td rowspan=\"2\"")));
    EXPECT_FALSE(Out.contains(QStringLiteral("gone")));
}

TEST(RtfTables, WidthsAndAlignment)
{
    // Width unit 2 counts fiftieths of a percent, 5000 / 50 = 100%, and unit 3 counts twips, 1500
    // / 15 = 100 px. Both win over the 67 px that the edges would give.
    const QString Out = Html("{\\rtf1\\trowd\\trqr\\clftsWidth2\\clwWidth5000\\cellx1000\\clftsWidth3\\clwWidth1500"
                             "\\cellx2000\\intbl a\\cell b\\cell\\row}");
    EXPECT_TRUE(Out.startsWith(QStringLiteral("<div align=\"right\"><table")));
    EXPECT_TRUE(Out.contains(QStringLiteral("width=\"100%\"")));
    EXPECT_TRUE(Out.contains(QStringLiteral("width=\"100\"")));
    EXPECT_TRUE(
        Html("{\\rtf1\\trowd\\trqc\\cellx1000\\intbl a\\cell\\row}").contains(QStringLiteral(" align=\"center\">")));
}

TEST(RtfTables, RowLeftAndGapPlaceTheCellText)
{
    // The row starts a gap left of the margin, so the cell text lines up
    // with the text outside the table.
    const QString Out =
        Html("{\\rtf1\\trowd\\trgaph108\\trleft-108\\cellx1332\\cellx2000\\intbl a\\cell b\\cell\\row}");
    // -108 / 15 = -7.2 becomes the left margin of -7 px.
    EXPECT_TRUE(Out.contains(QStringLiteral("style=\"border-collapse: collapse;clear:both;margin-left:-7px\"")))
        << Out.toStdString();
    // The gap of 108 twips pads both sides by 7 px. The first cell runs from -108 to 1332, which
    // is 1440 twips or 96 px.
    EXPECT_TRUE(Out.contains(QStringLiteral("<td style=\"padding-left:7px;padding-right:7px;\" width=\"96\">")));
    // Own paddings win over the gap.
    EXPECT_TRUE(Html("{\\rtf1\\trowd\\trpaddl30\\trgaph108\\cellx1000\\intbl a\\cell\\row}")
                    .contains(QStringLiteral("padding-left:2px;padding-right:7px;")));
}

TEST(RtfTables, CellsSitAtTheTopUnlessTheySayOtherwise)
{
    // The row itself carries the top alignment, so the cell with \clvertalt and the one without a
    // word need no style. That leaves two cells with one.
    const QString Out =
        Html("{\\rtf1\\trowd\\clvertalc\\cellx1000\\clvertalb\\cellx2000\\clvertalt\\cellx3000\\cellx4000"
             "\\intbl a\\cell b\\cell c\\cell d\\cell\\row}");
    EXPECT_TRUE(Out.contains(QStringLiteral("<tr valign=\"top\"><td style=\"vertical-align:middle;\"")))
        << Out.toStdString();
    EXPECT_TRUE(Out.contains(QStringLiteral("<td style=\"vertical-align:bottom;\"")));
    EXPECT_EQ(Out.count(QStringLiteral("vertical-align")), 2);
}

TEST(RtfTables, ListItemsInCells)
{
    // \ls1 reaches list 5 through the override table, and \levelnfc0 makes its numbers decimal.
    const QString Out = Html("{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0}\\listid5}}"
                             "{\\*\\listoverridetable{\\listoverride\\listid5\\ls1}}\\trowd\\cellx1000\\cellx2000"
                             "\\pard\\intbl\\ls1 a\\cell\\pard\\intbl\\ls1 b\\cell\\row\\pard\\ls1 c\\par}");
    // The pattern ends with the list's closing tag, so it also checks that a list holds a single
    // item.
    const QString Item =
        QStringLiteral("<li class=\"MsoNormal\" style=\"margin-left:0px;\"><span >%1</span></li></ul>");
    const QString List = QStringLiteral("<ul class=\"MsoNormal\" style=\"list-style-type:decimal;padding-left:14px;\"");
    // Each cell holds its own list; the numbers go on across cells and past the table.
    EXPECT_TRUE(Out.contains(List + u'>' + Item.arg(QStringLiteral("a")) + QStringLiteral("</td>")))
        << Out.toStdString();
    // A list that carries on the numbering says so with a start attribute; the first one begins at
    // 1 and has none.
    EXPECT_TRUE(
        Out.contains(List + QStringLiteral(" start=\"2\">") + Item.arg(QStringLiteral("b")) + QStringLiteral("</td>")));
    EXPECT_TRUE(Out.endsWith(QStringLiteral("</table>") + List + QStringLiteral(" start=\"3\">")
                             + Item.arg(QStringLiteral("c"))));
}

TEST(RtfTables, TextBeforeRowJoinsLastCellAndMissingRowCloses)
{
    // The word tail has no \cell of its own, so \row adds it to the last cell as a second
    // paragraph.
    const QString Out = Html("{\\rtf1\\trowd\\cellx1000\\intbl a\\cell tail\\row}");
    EXPECT_TRUE(
        Out.contains(QStringLiteral("<span >a</span></p><p class=\"MsoNormal\"><span >tail</span></p></td></tr>")));
    // With neither \row nor a closing brace, the end of the input closes the cell, the row and the
    // table.
    const QString Open = Html("{\\rtf1\\trowd\\cellx1000\\intbl a\\cell");
    EXPECT_TRUE(Open.endsWith(QStringLiteral("</td></tr></table>")));
}

TEST(RtfTables, LongMergedColumnAndWideRow)
{
    // One starting row and 100000 joined ones give a rowspan of 100001.
    QByteArray Rows = "{\\rtf1\\trowd\\cellx1000\\intbl top\\cell\\row";
    for (int i = 0; i < 100000; ++i)
        Rows += "\\trowd\\clvmrg\\cellx1000\\intbl\\cell\\row";
    Rows += "}";
    EXPECT_TRUE(Html(Rows).contains(QStringLiteral("rowspan=\"100001\"")));
    QByteArray Wide = "{\\rtf1\\trowd";
    for (int i = 1; i <= 20000; ++i)
        Wide += "\\cellx" + QByteArray::number(i * 10);
    Wide += "\\intbl";
    for (int i = 0; i < 20000; ++i)
        Wide += " c\\cell";
    Wide += "\\row}";
    // The row defines and fills 20000 cells, but no more than 1024 are written.
    EXPECT_EQ(Html(Wide).count(QStringLiteral("<td")), 1024);
}

}  // namespace
