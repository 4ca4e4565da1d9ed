/*
 * Checks how a table turns its HTML into rows, columns and spans, and how it answers questions
 * about them. Documents built by TableDocument are queried through the table and its cells, with
 * columns given before rows. One test builds the tree by hand and calls Prepare itself, and the
 * header height test writes the row rectangles it needs. Limits and bad input are covered too:
 * some calls answer null or zero, others throw.
 */
#include "table_test_document.h"

#include "pressbench/css/css_font_faces.h"

#include <gtest/gtest.h>

TEST(TableModel, ImplicitBodyHoldsTheDirectRows)
{
    auto Doc = TableDocument(QStringLiteral("<div id=d></div>"));
    // release() gives up the unique_ptr's ownership as the raw pointer goes to AppendChild. The
    // cast yields null if CreateElement made something other than a table element.
    auto* Made = dynamic_cast<TTableElement*>(
        ById(*Doc, QStringLiteral("d")).AppendChild(Doc->CreateElement(QStringLiteral("table")).release()));
    ASSERT_NE(Made, nullptr);
    TTableElement& T = *Made;
    // A row constructed directly gets its tag set by hand, as no parser or CreateElement call is
    // involved.
    auto* R1 = new TTableRow();
    R1->SetTag(QStringLiteral("tr"));
    auto* R2 = new TTableRow();
    R2->SetTag(QStringLiteral("tr"));
    T.AppendChild(R1);
    T.AppendChild(R2);
    // Prepare comes after both appends, as the model checked below must include both rows. The
    // rows were added to the table itself and end up as children of one made tbody.
    T.Prepare();
    ASSERT_EQ(T.TBodies.size(), 1u);
    EXPECT_EQ(T.TBodies[0]->Tag(), u"tbody");
    EXPECT_EQ(R1->Parent(), T.TBodies[0]);
    EXPECT_EQ(R2->Parent(), T.TBodies[0]);
    EXPECT_EQ(T.RowCount(), 2);
    EXPECT_EQ(T.Row(1), R2);
}

TEST(TableModel, RowsCellsAndSpans)
{
    // The grid by row: h and I; a and b; a again and c; f over both columns.
    auto Doc = TableDocument(QStringLiteral("<table id=t><thead><tr><th id=h>H</th><th>I</th></tr></thead>"
                                            "<tbody><tr><td id=a rowspan=2>a</td><td id=b>b</td></tr>"
                                            "<tr><td id=c>c</td></tr></tbody>"
                                            "<tfoot><tr><td id=f colspan=2>f</td></tr></tfoot></table>"));
    TTableElement& T = TableById(*Doc);
    EXPECT_EQ(T.Header.size(), 1u);
    // Body also holds the footer: two tbody rows and one tfoot row.
    EXPECT_EQ(T.Body.size(), 3u);
    EXPECT_EQ(T.RowCount(), 4);
    EXPECT_EQ(T.ColCount(), 2);
    // These are indexes into Body, not table rows: the footer is Body[2] but row 3 of the table,
    // because the header row comes first.
    EXPECT_EQ(T.TFootFrom, 2);
    EXPECT_EQ(T.TFootTo, 2);
    EXPECT_EQ(CellById(*Doc, QStringLiteral("c")).Col(), 1) << "a cell moves right of a span from above";
    EXPECT_EQ(CellById(*Doc, QStringLiteral("c")).GetRow(), 2);
    EXPECT_TRUE(T.TableFlags.Has(tfHasRowspans));
    EXPECT_TRUE(T.TableFlags.Has(tfHasColspans));
    // A slot covered by a span answers with the spanning cell: column 0 of row 2 belongs to a,
    // which starts in row 1.
    EXPECT_EQ(T.CellAt(0, 2), &CellById(*Doc, QStringLiteral("a")));
    EXPECT_EQ(T.GetCells(1, 2), &CellById(*Doc, QStringLiteral("c")));
    EXPECT_EQ(T.HeaderCell(0), &CellById(*Doc, QStringLiteral("h")));
    // The cells b and c stand in column 1 too, yet the answer is the footer cell f, which spans
    // both columns.
    EXPECT_EQ(T.BodyCell(1), &CellById(*Doc, QStringLiteral("f")));
    EXPECT_EQ(T.LastCell(), &CellById(*Doc, QStringLiteral("f")));
    EXPECT_EQ(CellById(*Doc, QStringLiteral("b")).GetNextCell(), nullptr) << "column 0 of the next row is spanned";
    EXPECT_EQ(CellById(*Doc, QStringLiteral("c")).GetNextCell(), &CellById(*Doc, QStringLiteral("f")));
    // The step back from c passes over column 0, which a covers, and lands on b in the row above.
    EXPECT_EQ(CellById(*Doc, QStringLiteral("c")).GetPreviousCell(), &CellById(*Doc, QStringLiteral("b")));
    EXPECT_EQ(CellById(*Doc, QStringLiteral("h")).Table(), &T);
    try {
        // The table has four rows, so 3 is the last valid index. FAIL is reached only if the call
        // does not throw.
        T.GetCells(0, 4);
        FAIL() << "row 4 is out of range";
    } catch (const ERangeError& E) {
        EXPECT_EQ(E.Message(), u"Table row index out of range");
    }
}

TEST(TableModel, HeaderOnlyTableHasBodyRows)
{
    auto Doc =
        TableDocument(QStringLiteral("<table id=t><thead><tr><td>a</td></tr><tr><td>b</td></tr></thead></table>"));
    TTableElement& T = TableById(*Doc);
    // With a thead and nothing else, the rows count as body rows, so the header is empty and
    // HeaderCell finds nothing.
    EXPECT_TRUE(T.Header.empty());
    EXPECT_EQ(T.Body.size(), 2u);
    EXPECT_EQ(T.HeaderCell(0), nullptr);
}

TEST(TableModel, EmptyTable)
{
    auto Doc = TableDocument(QStringLiteral("<table id=t></table>"));
    TTableElement& T = TableById(*Doc);
    EXPECT_EQ(T.LastCell(), nullptr);
    EXPECT_EQ(T.HeaderCell(0), nullptr);
    EXPECT_EQ(T.BodyCell(0), nullptr);
    // Row 0 does not exist here, yet CellAt answers null, whereas GetCells throws for a row out of
    // range.
    EXPECT_EQ(T.CellAt(0, 0), nullptr);
    EXPECT_EQ(T.HeaderHeight(), 0);
}

TEST(TableModel, HeaderHeightSpansTheHeaderRows)
{
    for (const bool Collapsed : {false, true}) {
        auto Doc =
            TableDocument(QStringLiteral("<table id=t style=\"border-collapse:%1\"><thead><tr id=h1><td>a</td></tr>"
                                         "<tr id=h2><td>b</td></tr></thead><tr><td>c</td></tr></table>")
                              .arg(Collapsed ? u"collapse" : u"separate"));
        TTableElement& T = TableById(*Doc);
        // The two rows cover 10.2 to 50.8, that is 40.6 px. The whole-number result is 41 with
        // separate borders and 40 with collapsed ones.
        ById(*Doc, QStringLiteral("h1")).OuterRect = {0, 10.2f, 100, 30};
        ById(*Doc, QStringLiteral("h2")).OuterRect = {0, 30, 100, 50.8f};
        EXPECT_EQ(T.HeaderHeight(), Collapsed ? 40 : 41) << Collapsed;
    }
}

TEST(TableModel, CoveredColumnKeepsItsCountAfterTheLastCell)
{
    // Column 1 is covered by a span from the first row, column 0 is free in
    // the second row: its trailing advance stops at the free column.
    auto Doc = TableDocument(QStringLiteral("<table id=t><tr><td>a</td><td rowspan=3>b</td></tr>"
                                            "<tr></tr><tr><td id=c>c</td><td id=d>d</td></tr></table>"));
    // The empty tr counts as a row, so the third row is the last one b covers. There c takes the
    // free column 0, and d skips the covered column 1 and lands in 2.
    EXPECT_EQ(CellById(*Doc, QStringLiteral("c")).Col(), 0);
    EXPECT_EQ(CellById(*Doc, QStringLiteral("d")).Col(), 2);
}

TEST(TableModel, SpanAttributes)
{
    // Column spans stop at 1024, and zero or text without a number gives 1. Parsing skips leading
    // blanks, stops at the first character that does not fit (3x is 3) and accepts a hex prefix.
    // The oversized row span ends up as 3, the number of rows in the table.
    const struct
    {
        const char* Attr;
        int ColSpan;
        int RowSpan;
    } Cases[] = {{"colspan=5000", 1024, 1}, {"colspan=0", 1, 1},   {"colspan=abc", 1, 1},
                 {"rowspan=3x", 1, 3},      {"rowspan=0", 1, 1},   {"rowspan=abc", 1, 1},
                 {"rowspan=\" 2\"", 1, 2},  {"rowspan=0x2", 1, 2}, {"rowspan=99999999999", 1, 3}};
    for (const auto& C : Cases) {
        // The attribute is inserted as it stands, so a value with a blank has to bring its own
        // quotes.
        auto Doc = TableDocument(
            QStringLiteral("<table id=t><tr><td id=a %1>a</td></tr><tr><td>b</td></tr><tr><td>c</td></tr></table>")
                .arg(QString::fromLatin1(C.Attr)));
        EXPECT_EQ(CellById(*Doc, QStringLiteral("a")).ColSpan(), C.ColSpan) << C.Attr;
        EXPECT_EQ(CellById(*Doc, QStringLiteral("a")).GetRowSpan(), C.RowSpan) << C.Attr;
    }
    auto Doc = TableDocument(
        QStringLiteral("<table id=t><tr><td>a</td></tr><tr><td id=b rowspan=9>b</td></tr><tr><td>c</td></tr></table>"));
    // The cell starts in row 1 of 3, so 3 - 1 = 2 rows remain for it.
    EXPECT_EQ(CellById(*Doc, QStringLiteral("b")).GetRowSpan(), 2) << "clipped to the rows left";
}

TEST(TableModel, TooManyColumns)
{
    // The limit applies to single spans and to sums: 2000 + 100 in a colgroup is refused, and so
    // is a cell that follows 1024 + 1024 columns. The last case uses the largest 32-bit int, where
    // adding even one more column would overflow.
    for (const char* Html : {"<table><col span=3000><tr><td>a</td></tr></table>",
                             "<table><colgroup><col span=2000><col span=100></colgroup></table>",
                             "<table><tr><td colspan=1024>a</td><td colspan=1024>b</td><td>c</td></tr></table>",
                             // a cell starting well past the limit
                             "<table><tr><td colspan=1000>a</td><td colspan=1000>b</td><td colspan=1000>c</td>"
                             "<td>d</td></tr></table>",
                             "<table><col span=2147483647></table>"}) {
        try {
            // The exception has to come out of building the document; the returned pointer is not
            // needed.
            TableDocument(QString::fromLatin1(Html));
            FAIL() << Html;
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), u"Too many table columns") << Html;
        }
    }
}

TEST(TableModel, ColumnDescriptions)
{
    auto Doc = TableDocument(QStringLiteral("<table id=t><col id=c1 span=2><colgroup span=7><col id=c2></colgroup>"
                                            "<tr><td>a</td></tr></table>"));
    TTableElement& T = TableById(*Doc);
    // The first col with span=2 fills entries 0 and 1 with the same element. A colgroup that holds
    // a col ignores its own span=7, so c2 adds one more: 2 + 1 = 3.
    ASSERT_EQ(T.ColDescCount, 3);
    EXPECT_EQ(T.ColDesc[1], &ById(*Doc, QStringLiteral("c1")));
    EXPECT_EQ(T.ColDesc[2], &ById(*Doc, QStringLiteral("c2")));
    // The descriptions set the column count here, as the single row has just one cell.
    EXPECT_EQ(T.ColCount(), 3);
}

TEST(TableModel, SpanToLastRow)
{
    // The value is compared with its case, so LAST does not count. A table with a header and a
    // body gives false even for the exact value.
    const struct
    {
        const char* Html;
        bool Expected;
    } Cases[] = {{"<table id=t data-dud-rowspan=last><tr><td>a</td></tr></table>", true},
                 {"<table id=t data-dud-rowspan=LAST><tr><td>a</td></tr></table>", false},
                 {"<table id=t "
                  "data-dud-rowspan=last><thead><tr><td>h</td></tr></thead><tbody><tr><td>a</td></tr></tbody></table>",
                  false}};
    for (const auto& C : Cases) {
        auto Doc = TableDocument(QString::fromLatin1(C.Html));
        EXPECT_EQ(TableById(*Doc).SpanToLastRow(), C.Expected) << C.Html;
    }
}

TEST(TableModel, RowSpanHeights)
{
    // A row on its own, without a table, is enough for the span heights.
    TTableRow R;
    EXPECT_EQ(R.MaxRowSpan(), 1);
    R.SetSpanHeight(3, 40);
    EXPECT_EQ(R.MaxRowSpan(), 3);
    // Storing a height for span 3 leaves span 2 at zero, and asking beyond the largest stored
    // span, as with 9, also gives zero instead of failing.
    EXPECT_EQ(R.GetSpanHeight(2), 0);
    EXPECT_EQ(R.GetSpanHeight(3), 40);
    EXPECT_EQ(R.GetSpanHeight(9), 0);
    EXPECT_EQ(R.MaxSpanHeight(), 40);
}

TEST(TableModel, InnerHtmlRebuildsTheModel)
{
    auto Doc = TableDocument(QStringLiteral("<table id=t><tr><td>a</td></tr></table>"));
    TTableElement& T = TableById(*Doc);
    // The model must be up to date straight after this call, without a Prepare from the caller.
    // The widest row decides the column count, so the second row's single cell still leaves 3.
    T.SetInnerHTML(QStringLiteral("<tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td></tr>"));
    EXPECT_EQ(T.RowCount(), 2);
    EXPECT_EQ(T.ColCount(), 3);
}
