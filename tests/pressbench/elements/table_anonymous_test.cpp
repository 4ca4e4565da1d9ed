// Content left directly inside a table (the tree builder keeps it there when
// a second table closes the first) shows in an anonymous row and cell of its
// own, before the rows that follow it: laid out, painted and paged.

#include "table_layout_document.h"

#include "pressbench/layout/paint_test_support.h"

#include <gtest/gtest.h>

namespace {

// The second table start closes the first without its end tag.
const QString LooseTable = QStringLiteral("<table id=t cellspacing=0 cellpadding=0>loose text"
                                          "<tr id=r><td id=c>cell</td></tr><table id=u><tr><td>next</td></tr></table>");

}  // namespace

TEST(TableAnonymous, LooseTextGetsARowAndCellBeforeTheRows)
{
    auto Doc = LaidOutTable(LooseTable);
    TTableElement& T = TableById(*Doc);
    ASSERT_EQ(T.RowCount(), 2);
    TTableRow* Anonymous = T.Row(0);
    EXPECT_EQ(T.Row(1), &ById(*Doc, QStringLiteral("r")));
    ASSERT_EQ(Anonymous->Count(), 1);
    auto* Cell = AsTablePart<TTableCell>(Anonymous->GetNode(0));
    ASSERT_NE(Cell, nullptr);
    EXPECT_EQ(Cell->TextContent(), QStringLiteral("loose text"));

    // The anonymous row holds one line of text; the cell's row comes below
    // it and the table holds both.
    const TRectF Table = Box(*Doc, QStringLiteral("t"));
    const TRectF First = Anonymous->GetBoundingClientRect();
    const TRectF Second = Box(*Doc, QStringLiteral("r"));
    EXPECT_FLOAT_EQ(First.Top, Table.Top);
    EXPECT_GT(First.Bottom - First.Top, 10);
    EXPECT_FLOAT_EQ(Second.Top, First.Bottom);
    EXPECT_FLOAT_EQ(Table.Bottom, Second.Bottom);
    // Both cells share the column, which the loose text makes wider than
    // "cell" needs.
    const TRectF Loose = Cell->GetBoundingClientRect();
    const TRectF Own = Box(*Doc, QStringLiteral("c"));
    EXPECT_FLOAT_EQ(Loose.Right - Loose.Left, Own.Right - Own.Left);
    EXPECT_GT(Loose.Right - Loose.Left, 50);
    EXPECT_GE(Box(*Doc, QStringLiteral("u")).Top, Table.Bottom);
}

TEST(TableAnonymous, BlankTextAndTablePartsStayWhereTheyAre)
{
    auto Doc = LaidOutTable(QStringLiteral("<table id=t> <caption>c</caption> <col> <tr><td>a</td></tr> "
                                           "<script>var x;</script> <tr><td>b</td></tr><table><tr><td>n</td></tr>"));
    TTableElement& T = TableById(*Doc);
    EXPECT_EQ(T.RowCount(), 2);
    EXPECT_NE(T.Caption, nullptr);
}

TEST(TableAnonymous, LooseTextIsPainted)
{
    StartTableUnits();
    TPaintedDocument P(QStringLiteral("body { margin: 0; font: 30px DejaVu Sans } table { color: black }"),
                       QStringLiteral("<table id=t cellspacing=0 cellpadding=0>WWWW"
                                      "<tr><td style='height:20px'></td></tr><table><tr><td></td></tr></table>"),
                       300, 200);
    P.Doc->CalcSize(P.Doc->ClientWidth, P.Doc->ClientHeight);
    P.Doc->Draw(P.Bitmap.GetCanvas(), TRect{0, 0, P.Doc->ClientWidth, P.Doc->ClientHeight});
    const TRectF R = static_cast<TTableElement&>(P.Element(QStringLiteral("t"))).Row(0)->GetBoundingClientRect();
    ASSERT_GT(R.Right - R.Left, 40);
    int Ink = 0;
    for (int y = int(R.Top); y < int(R.Bottom); ++y)
        for (int x = int(R.Left); x < int(R.Right); ++x)
            if (qAlpha(P.Pixel(x, y)) > 128)
                ++Ink;
    EXPECT_GT(Ink, 50);
}

TEST(TableAnonymous, LooseTextIsPaged)
{
    const TPagedTable P = PagedTable(LooseTable, 100, 100);
    bool Found = false;
    for (const TBoxDumpRow& Row : P.Rows)
        Found = Found || (Row.IsLine() && Row.Text == u"loose text");
    EXPECT_TRUE(Found);
    EXPECT_FALSE(P.PagesOf(QStringLiteral("td"), QStringLiteral("loose text")).empty());
}
