// Tables laid out continuously: rows and cells in their columns, the
// heights of row-spanning cells, explicit table heights and the vertical
// alignment of cells.

#include "pressbench/layout/table_queries.h"
#include "table_layout_document.h"

#include <gtest/gtest.h>

namespace {

float Height(const TElement& E)
{
    return E.CalcHeight();
}

// Row 0 holds a cell spanning both rows that needs 100 px and a 30 px cell;
// row 1 one 30 px cell; rows are 2 px apart.
QString SpanTable(const QString& TableAttrs)
{
    return QStringLiteral("<table id=t cellpadding=0 cellspacing=2 %1>"
                          "<tr id=r0><td rowspan=2><div style='height:100px;width:10px'></div></td>"
                          "<td><div style='height:30px;width:10px'></div></td></tr>"
                          "<tr id=r1><td><div style='height:30px;width:10px'></div></td></tr></table>")
        .arg(TableAttrs);
}

}  // namespace

TEST(TableLayout, RowSpanDeficitIsSharedOrGivenToTheLastRow)
{
    // The deficit 100 - (30 + 2 + 30 + 2) = 36.
    struct Case
    {
        const char* Attrs;
        float Row0;
        float Row1;
    } Cases[] = {
        {"", 48, 48},
        {"data-dud-rowspan=last", 30, 66},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Attrs);
        auto Doc = LaidOutTable(SpanTable(QString::fromLatin1(C.Attrs)));
        EXPECT_FLOAT_EQ(Height(ById(*Doc, QStringLiteral("r0"))), C.Row0);
        EXPECT_FLOAT_EQ(Height(ById(*Doc, QStringLiteral("r1"))), C.Row1);
        // The second row starts below the first and the spacing.
        EXPECT_FLOAT_EQ(Box(*Doc, QStringLiteral("r1")).Top - Box(*Doc, QStringLiteral("r0")).Top, C.Row0 + 2);
    }
}

TEST(TableLayout, ExplicitTableHeightGoesToRowsWithoutFixedHeight)
{
    struct Case
    {
        const char* Row0Style;
        float Row0;
        float Row1;
    } Cases[] = {
        // 200 - 60 = 140 shared by both rows.
        {"", 100, 100},
        // The fixed row keeps its height; the other takes everything.
        {"height:30px", 30, 170},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Row0Style);
        auto Doc = LaidOutTable(QStringLiteral("<table id=t cellpadding=0 cellspacing=0 style='height:200px'>"
                                               "<tr id=r0 style='%1'><td><div style='height:30px'></div></td></tr>"
                                               "<tr id=r1><td><div style='height:30px'></div></td></tr></table>")
                                    .arg(QString::fromLatin1(C.Row0Style)));
        EXPECT_FLOAT_EQ(Height(ById(*Doc, QStringLiteral("r0"))), C.Row0);
        EXPECT_FLOAT_EQ(Height(ById(*Doc, QStringLiteral("r1"))), C.Row1);
        EXPECT_FLOAT_EQ(Height(TableById(*Doc)), 200);
    }
}

TEST(TableLayout, CellsFollowTheirColumnsAndRowsStack)
{
    auto Doc =
        LaidOutTable(QStringLiteral("<p style='margin:0;height:10px'></p>"
                                    "<table id=t cellpadding=0 cellspacing=2><tbody id=g>"
                                    "<tr id=r0><td id=a style='width:50px'><div style='height:20px'></div></td>"
                                    "<td id=b style='width:70px'><div style='height:40px'></div></td></tr>"
                                    "<tr id=r1><td id=c colspan=2><div style='height:10px'></div></td></tr></tbody>"
                                    "</table><p id=after style='margin:0'>x</p>"));
    const TRectF T = Box(*Doc, QStringLiteral("t"));
    EXPECT_FLOAT_EQ(T.Top, 10);
    struct Case
    {
        const char* Id;
        float Left;
        float Top;
        float Width;
        float Height;
    } Cases[] = {
        {"a", 2, 2, 50, 40},                                                  // stretched to the row
        {"b", 54, 2, 70, 40},  {"c", 2, 44, 122, 10},                         // both columns and the spacing between
        {"r0", 0, 2, 126, 40}, {"r1", 0, 44, 126, 10}, {"g", 0, 2, 126, 52},  // the row group around its rows
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Id);
        const TRectF R = Box(*Doc, QString::fromLatin1(C.Id));
        EXPECT_FLOAT_EQ(R.Left - T.Left, C.Left);
        EXPECT_FLOAT_EQ(R.Top - T.Top, C.Top);
        EXPECT_FLOAT_EQ(R.Right - R.Left, C.Width);
        EXPECT_FLOAT_EQ(R.Bottom - R.Top, C.Height);
    }
    EXPECT_FLOAT_EQ(T.Bottom - T.Top, 56);
    EXPECT_FLOAT_EQ(Box(*Doc, QStringLiteral("after")).Top, T.Bottom);
}

TEST(TableLayout, CellContentFollowsVerticalAlignment)
{
    struct Case
    {
        const char* Align;
        float Offset;
    } Cases[] = {{"top", 0}, {"middle", 40}, {"bottom", 80}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Align);
        auto Doc = LaidOutTable(QStringLiteral("<table id=t cellpadding=0 cellspacing=0><tr>"
                                               "<td><div style='height:100px;width:10px'></div></td>"
                                               "<td id=c style='vertical-align:%1'><div id=d style='height:20px;"
                                               "width:10px'></div></td></tr></table>")
                                    .arg(QString::fromLatin1(C.Align)));
        EXPECT_FLOAT_EQ(Box(*Doc, QStringLiteral("d")).Top - Box(*Doc, QStringLiteral("c")).Top, C.Offset);
        EXPECT_FLOAT_EQ(Box(*Doc, QStringLiteral("c")).Bottom - Box(*Doc, QStringLiteral("c")).Top, 100);
    }
}

TEST(TableLayout, RowsHeightCountsTheSpacingBetweenRows)
{
    auto Doc = LaidOutTable(SpanTable(QString()));
    const TTableElement& T = TableById(*Doc);
    struct Case
    {
        int Index;
        int Count;
        float Height;
    } Cases[] = {{0, 1, 48}, {0, 2, 98}, {1, 5, 48}, {0, 0, 0}};
    for (const Case& C : Cases)
        EXPECT_FLOAT_EQ(T.RowsHeight(C.Index, C.Count), C.Height) << C.Index << " " << C.Count;
}

TEST(TableLayout, RowUnderThePointAnswersForTheNearestBlock)
{
    auto Doc = LaidOutTable(SpanTable(QString()));
    TTableElement& T = TableById(*Doc);
    struct Case
    {
        const char* Row;
        float Y;  // below the table's top
    } Cases[] = {{"r0", 10}, {"r1", 60}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Row);
        const TRectF Box = T.GetBoundingClientRect();
        const THtLineBlock* B = T.GetNearestLineBlockAt(Box.Top + C.Y, Box.Left + 5);
        ASSERT_TRUE(B && B->E);
        // The block belongs to the row under the point.
        const TElement* Row = &ById(*Doc, QString::fromLatin1(C.Row));
        const TElement* E = B->E;
        while (E && E != Row && E != &T)
            E = E->Parent();
        EXPECT_EQ(E, Row);
    }
}

TEST(TableLayout, HoverRepaintsOnlyWithTheDesignerGrid)
{
    for (const bool Grid : {false, true}) {
        auto Doc = LaidOutTable(SpanTable(QString()));
        Doc->DesignerGrid = Grid;
        Doc->NeedRepaint = false;
        TableById(*Doc).MouseEnter();
        EXPECT_EQ(Doc->NeedRepaint, Grid);
        Doc->NeedRepaint = false;
        TableById(*Doc).MouseLeave();
        EXPECT_EQ(Doc->NeedRepaint, Grid);
    }
}

// A table whose rows are replaced after layout lays out, and answers the
// layout's table questions, as one parsed with the new rows from the start.
TEST(TableLayout, TableEditedAfterLayoutLaysOutLikeAFreshOne)
{
    const QString Rows = QStringLiteral("<tr><th>head</th><th>wide heading</th><th>x</th></tr>"
                                        "<tr><td>a</td><td colspan=2>spanning cell</td></tr>"
                                        "<tr><td>b</td><td>c</td><td>last</td></tr>");
    auto Edited = LaidOutTable(QStringLiteral("<table id=t><tr><td>old</td></tr></table>"));
    TTableElement& T = TableById(*Edited);
    T.SetInnerHTML(Rows);
    Edited->CalcSize(400, 600);
    auto Fresh = LaidOutTable(QStringLiteral("<table id=t>%1</table>").arg(Rows));
    const TTableElement& F = TableById(*Fresh);

    ASSERT_EQ(T.RowCount(), F.RowCount());
    ASSERT_EQ(T.ColCount(), F.ColCount());
    EXPECT_EQ(T.GetBoundingClientRect(), F.GetBoundingClientRect());
    const IHtTableQueries& Q = TableQueries();
    for (int r = 0; r < F.RowCount(); ++r) {
        EXPECT_TRUE(Q.IsTableRow(T.Row(r))) << r;
        EXPECT_FALSE(Q.IsTableCell(T.Row(r))) << r;
        for (int c = 0; c < F.ColCount(); ++c) {
            const TTableCell* A = T.Row(r)->Cells(c);
            const TTableCell* B = F.Row(r)->Cells(c);
            ASSERT_EQ(A == nullptr, B == nullptr) << r << "," << c;
            if (!A)
                continue;
            EXPECT_TRUE(Q.IsTableCell(A));
            EXPECT_EQ(Q.CellTable(A), &T);
            EXPECT_EQ(Q.CellRow(A), T.Row(r));
            EXPECT_EQ(Q.CellColumn(A), Q.CellColumn(B)) << r << "," << c;
            EXPECT_EQ(A->GetBoundingClientRect(), B->GetBoundingClientRect()) << r << "," << c;
        }
    }
    EXPECT_FALSE(Q.IsTableCell(&T));
    EXPECT_TRUE(Q.IsTable(&T));
}

// A footer goes below every body wherever it stands in the source (the
// order HTML 4 asked for); a second footer is one more body in place.
TEST(TableLayout, FooterRowsGoBelowTheBodies)
{
    auto Doc = LaidOutTable(QStringLiteral("<table id=t cellpadding=0 cellspacing=0>"
                                           "<tfoot id=foot><tr id=f><td>f</td></tr></tfoot>"
                                           "<tbody><tr id=b1><td>b1</td></tr></tbody>"
                                           "<tfoot><tr id=b2><td>b2</td></tr></tfoot></table>"));
    TTableElement& T = TableById(*Doc);
    ASSERT_EQ(T.RowCount(), 3);
    EXPECT_EQ(T.Row(0)->GetAttribute(u"id"), u"b1");
    EXPECT_EQ(T.Row(1)->GetAttribute(u"id"), u"b2");
    EXPECT_EQ(T.Row(2)->GetAttribute(u"id"), u"f");
    EXPECT_EQ(T.TFootFrom, 2);
    EXPECT_EQ(T.TFootTo, 2);
    EXPECT_LT(Box(*Doc, QStringLiteral("b1")).Top, Box(*Doc, QStringLiteral("b2")).Top);
    EXPECT_LT(Box(*Doc, QStringLiteral("b2")).Top, Box(*Doc, QStringLiteral("f")).Top);

    // A table of a footer alone keeps its rows in the footer.
    auto Alone = LaidOutTable(QStringLiteral("<table id=t><tfoot id=foot><tr id=f><td>f</td></tr></tfoot></table>"));
    EXPECT_EQ(ById(*Alone, QStringLiteral("f")).Parent(), &ById(*Alone, QStringLiteral("foot")));
}

TEST(TableLayout, PaddingAndSeparatedBordersOfRowGroupsAndRowsLeaveRowsInTheTable)
{
    // Fixed and percentage paddings and borders alike: rows sit at the
    // table's top and the table is as tall as its one row.
    for (const char* Padding : {"padding:50px 30px", "padding:10%", "border:20px solid red", "border:1em double red"}) {
        for (const char* Part : {"tbody", "tr"}) {
            SCOPED_TRACE(std::string(Part) + " " + Padding);
            const QString Style =
                QStringLiteral("<style>%1 { %2 }</style>").arg(QLatin1String(Part), QLatin1String(Padding));
            auto Doc =
                LaidOutTable(Style
                             + QStringLiteral("<table id=t cellpadding=0 cellspacing=0>"
                                              "<tbody id=g><tr id=r><td id=c><div style='height:10px;width:200px'>"
                                              "</div></td></tr></tbody></table><p id=after>x</p>"));
            const TRectF T = Box(*Doc, QStringLiteral("t"));
            const TRectF R = Box(*Doc, QStringLiteral("r"));
            const TRectF C = Box(*Doc, QStringLiteral("c"));
            EXPECT_FLOAT_EQ(R.Top, T.Top);
            EXPECT_FLOAT_EQ(R.Left, T.Left);
            EXPECT_FLOAT_EQ(C.Top, T.Top);
            EXPECT_FLOAT_EQ(T.Bottom - T.Top, 10);
            EXPECT_LE(R.Bottom, Box(*Doc, QStringLiteral("after")).Top);
        }
    }
}

// Divs given row and row-group displays are laid out as blocks: when
// borders collapse nobody but they can draw theirs, so they keep them.
TEST(TableLayout, DivsWithRowDisplaysKeepTheirBordersOnlyWhenBordersCollapse)
{
    for (const char* Display : {"table-row", "table-row-group"}) {
        for (const char* Model : {"collapse", "separate"}) {
            SCOPED_TRACE(std::string(Display) + " " + Model);
            auto Doc = LaidOutTable(QStringLiteral("<div style='display:table;border-collapse:%1'>"
                                                   "<div id=r style='display:%2;border:4px solid red'>"
                                                   "<div id=c style='display:table-cell'>x</div></div></div>")
                                        .arg(QLatin1String(Model), QLatin1String(Display)));
            const TRectF R = Box(*Doc, QStringLiteral("r"));
            const TRectF C = Box(*Doc, QStringLiteral("c"));
            const float Border = QLatin1String(Model) == QLatin1String("collapse") ? 4 : 0;
            EXPECT_FLOAT_EQ(C.Left - R.Left, Border);
            EXPECT_FLOAT_EQ(C.Top - R.Top, Border);
        }
    }
}

TEST(TableLayout, CollapsedEdgesTakeHalfTheirWidthOnBothSides)
{
    // The edge between the rows is 10 px wide whether a cell or the row
    // above gives it: the rows below keep their content clear of it.
    for (const char* Css : {".a td { border-bottom: 10px solid blue }", ".a { border-bottom: 10px solid blue }",
                            "tbody.a { border-bottom: 10px solid blue }"}) {
        SCOPED_TRACE(Css);
        const bool Group = QLatin1String(Css).startsWith(QLatin1String("tbody"));
        auto Doc = LaidOutTable(
            QStringLiteral("<style>table { border-collapse: collapse } td { padding: 0 } %1</style>"
                           "<table id=t><tbody %2><tr %3 id=r1><td id=c1>a</td></tr></tbody>"
                           "<tbody><tr id=r2><td id=c2>b</td></tr></tbody></table>")
                .arg(QLatin1String(Css), QLatin1String(Group ? "class=a" : ""), QLatin1String(Group ? "" : "class=a")));
        const TRectF R1 = Box(*Doc, QStringLiteral("r1"));
        const TRectF R2 = Box(*Doc, QStringLiteral("r2"));
        const TRectF C2 = Box(*Doc, QStringLiteral("c2"));
        const float Line = R2.Bottom - R2.Top - 5;
        EXPECT_NEAR(R1.Bottom - R1.Top, Line + 5, 0.01);
        EXPECT_NEAR(R2.Top, R1.Bottom, 0.01);
        // The second cell's content starts below the whole border.
        EXPECT_NEAR(C2.Top + 10, R2.Top + 5, 0.01);
        EXPECT_NEAR(Box(*Doc, QStringLiteral("t")).Bottom, R2.Bottom, 0.01);
    }
}

TEST(TableLayout, CollapsedEdgesBesideSpanningCellsAreSharedToo)
{
    // b spans into the second row beside c, and a spans beside d: each edge
    // of a 10 px side is 10 px wide on both of its cells.
    auto Doc = LaidOutTable(QStringLiteral("<style>table { border-collapse: collapse } td { padding: 0 }</style>"
                                           "<table id=t><tr><td id=a rowspan=2>a</td><td id=x>x</td>"
                                           "<td id=b rowspan=2>b</td></tr>"
                                           "<tr><td id=c style='border-right: 10px solid'>c</td></tr>"
                                           "<tr><td id=e style='border-top: 10px solid'>e</td><td>f</td><td>g</td></tr>"
                                           "</table>"));
    EXPECT_FLOAT_EQ(ById(*Doc, QStringLiteral("b")).BorderLeft, 10);
    EXPECT_FLOAT_EQ(ById(*Doc, QStringLiteral("a")).BorderBottom, 10);
    EXPECT_FLOAT_EQ(ById(*Doc, QStringLiteral("x")).BorderRight, 0);
}
