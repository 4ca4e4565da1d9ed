/*
 * Checks the worksheet model and the HTML written from it: cell guards, merges, hidden and capped
 * rows and columns, and the page sizes wide tables ask for in print. Some tests build a workbook's
 * bytes and load them, so record parsing is covered too; others fill a TExcelSheet by hand through
 * Text and set spans, widths or kinds directly. SheetHtml renders a single sheet, while
 * SheetsToHTML and the document's GetHTML also cover what happens between sheets. Limits such as
 * MaxColumns and the Truncated flag live on the document that its sheets share.
 */
#include "excel_test_support.h"

#include "pressbench/office/base/sheet_guards.h"
#include "pressbench/office/sheets/excel/sheet_page.h"

#include <gtest/gtest.h>

using namespace biff;

namespace {

// Sheets built by hand never pass through LoadWorkbook, so the HTML writer's tables are set up
// here.
QString SheetHtml(TExcelSheet& Sheet)
{
    InitHtUtilities();
    QString Html;
    Sheet.GetHTML(Html);
    return Html;
}

// Raises the row count when needed but never lowers it, so cells may be added in any row order.
// Callers finish with the returned reference before they add the next cell.
TExcelCell& Text(TExcelSheet& S, int Row, int Col, const QString& T)
{
    TExcelCell& C = S.GetCell(Row, Col);
    C.Text = T;
    S.SetRowCount(std::max(S.RowCount, Row + 1));
    return C;
}

}  // namespace

TEST(ExcelSheet, Guards)
{
    EXPECT_TRUE(IsBadCellRef(-1, 0));
    EXPECT_TRUE(IsBadCellRef(0, -1));
    EXPECT_FALSE(IsBadCellRef(0, 0));
    // The limit is inclusive: the two numbers may add up to 1073741800, and one more throws.
    EXPECT_NO_THROW(CheckHtmlSizeLimit(1073741700, 100));
    EXPECT_THROW(CheckHtmlSizeLimit(1073741700, 101), EHtOfficeTooLarge);
    // With a cap of 10 and 3 rows on top, row 12 is still inside and row 13 is the first beyond.
    // The fifth argument lifts the cap, even for row 50. In the last case row 0 is already beyond,
    // with the fourth argument set and the final count at 10.
    EXPECT_FALSE(RowBeyondPreviewCap(50, 10, 0, false, true, 0));
    EXPECT_TRUE(RowBeyondPreviewCap(13, 10, 3, false, false, 0));
    EXPECT_FALSE(RowBeyondPreviewCap(12, 10, 3, false, false, 0));
    EXPECT_TRUE(RowBeyondPreviewCap(0, 10, 0, true, false, 10));

    TExcelDocument Doc;
    TExcelSheet S(&Doc);
    // Caught by hand because the message is checked as well as the type; FAIL covers the case
    // where nothing is thrown.
    try {
        S.GetCell(-1, 2);
        FAIL();
    } catch (const EHtOfficeFileCorrupted& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("The worksheet is corrupted: a cell reference names no cell"));
    }
}

TEST(ExcelSheet, MergeOverHiddenFirstRowIsLifted)
{
    TBuilder B = SheetBook();
    B.Xf(0, 0, 0x20, 0x1000, quint32(8) << 23);  // bottom border only
    B.Eof().Bof(0x10);
    // Flag 0x20 hides row 0, the row that holds the merged text.
    B.Row(0, 3, 0x0120).Row(1, 3);
    B.Label(0, 0, QStringLiteral("merged"), 21).Label(0, 1, QString(), 15).Label(0, 2, QString(), 15);
    B.Label(1, 0, QString(), 15).Label(1, 1, QString(), 15).Label(1, 2, QString(), 15);
    // One range: rows 0 to 1, columns 0 to 2. With row 0 hidden, its content has to move to row 1,
    // and the row span drops from 2 to 1.
    B.Add(0x00E5, U16(1) + U16(0) + U16(1) + U16(0) + U16(2));
    B.Eof();
    auto Doc = LoadWorkbook(B.Workbook());
    TExcelSheet& S = *Doc->Sheets[0];
    const TExcelCell& Moved = S.Rows[1].Cells[0];
    EXPECT_EQ(Moved.Text, QStringLiteral("merged"));
    EXPECT_EQ(Moved.RowSpan, 1);
    EXPECT_EQ(Moved.ColSpan, 3);
    const QString Html = SheetHtml(S);
    EXPECT_EQ(Html.count(QStringLiteral("<tr")), 1);
    EXPECT_TRUE(Html.contains(QStringLiteral("colspan=\"3\"")));
    EXPECT_TRUE(Html.contains(QStringLiteral("border-bottom:none;")));
}

TEST(ExcelSheet, ColumnsAndRows)
{
    TExcelDocument Doc;
    {
        // A cell in a hidden column spanning three columns, two of them visible.
        TExcelSheet S(&Doc);
        // Covered is set by hand here, as merging would do. The text sits in the hidden column,
        // yet must still be written, with its span reduced from 3 to the 2 visible columns.
        TExcelCell& C = Text(S, 0, 0, QStringLiteral("span"));
        C.ColSpan = 3;
        Text(S, 0, 1, QString()).Covered = true;
        Text(S, 0, 2, QString()).Covered = true;
        Text(S, 0, 3, QStringLiteral("x"));
        S.Columns[0].Hidden = true;
        EXPECT_TRUE(SheetHtml(S).contains(QStringLiteral("colspan=\"2\">span</td>")));
    }
    {
        TExcelSheet S(&Doc);
        for (int r = 0; r < 10; ++r)
            Text(S, r, 0, QStringLiteral("t"));
        // An empty cell far down stretches the sheet to 5000 rows; the long blank run is cut
        // short, leaving 1002 in the output.
        S.GetCell(4999, 0);
        S.SetRowCount(5000);
        EXPECT_EQ(SheetHtml(S).count(QStringLiteral("<tr")), 1002);
    }
    {
        TExcelSheet S(&Doc);
        Doc.MaxColumns = 3;
        Text(S, 0, 5, QStringLiteral("F"));
        const QString Html = SheetHtml(S);
        EXPECT_EQ(Html.count(QStringLiteral("<col")), 4);  // colgroup + three columns
        EXPECT_TRUE(Doc.Truncated);
        // The blocks share one document, so the limit and the flag are put back for those that
        // follow.
        Doc.MaxColumns = INT_MAX;
        Doc.Truncated = false;
    }
    {
        TExcelSheet S(&Doc);
        S.ShowHeadings = true;
        Text(S, 0, 0, QStringLiteral("a"));
        const QString Html = SheetHtml(S);
        EXPECT_TRUE(Html.contains(QStringLiteral(" border=\"1\" bordercolor=\"#eee\"><colgroup><col width=\"50\"/>")));
        EXPECT_TRUE(Html.contains(QStringLiteral("<td style=\"font-size: 10px; color: gray\">1</td>")));
    }
    {
        // The class depends on the right-hand neighbour: the cells in rows 0 and 2 have none and
        // get xpr, while the one in row 1 has "next" beside it and gets xr.
        TExcelSheet S(&Doc);
        TExcelCell& A = Text(S, 0, 0, QStringLiteral("1"));
        A.Kind = 1;
        A.Xf = 21;
        TExcelCell& B = Text(S, 1, 0, QStringLiteral("2"));
        B.Kind = 1;
        B.Xf = 21;
        Text(S, 1, 1, QStringLiteral("next"));
        // Dates stand right as numbers do.
        TExcelCell& D = Text(S, 2, 0, QStringLiteral("1/1/2026"));
        D.Kind = 4;
        D.Xf = 21;
        const QString Html = SheetHtml(S);
        EXPECT_TRUE(Html.contains(QStringLiteral("class=\"x21 xpr\">1<")));
        EXPECT_TRUE(Html.contains(QStringLiteral("class=\"x21 xr\">2<")));
        EXPECT_TRUE(Html.contains(QStringLiteral("class=\"x21 xpr\">1/1/2026<"))) << Html.toStdString();
    }
}

TEST(ExcelSheet, TwoSheetsOverTheHtmlCap)
{
    TBuilder B = SheetBook();
    B.Eof();
    for (int s = 0; s < 2; ++s) {
        B.Bof(0x10);
        for (int r = 0; r < 20; ++r)
            B.Label(r, 0, QStringLiteral("sheet %1 row %2").arg(s).arg(r));
        B.Eof();
    }
    auto Doc = LoadWorkbook(B.Workbook());
    ASSERT_EQ(Doc->Sheets.size(), std::size_t(2));
    // The cap is checked between sheets, not inside one: the first is written through to its last
    // row and the second is not begun.
    Doc->MaxHtmlLength = 100;  // smaller than one sheet
    QString Html;
    Doc->GetHTML(Html);
    EXPECT_TRUE(Doc->Truncated);
    EXPECT_EQ(Html.count(QStringLiteral("<div class=\"part sheet\">")), 1);
    EXPECT_TRUE(Html.contains(QStringLiteral("sheet 0 row 19")));
    EXPECT_FALSE(Html.contains(QStringLiteral("sheet 1")));
}

// A merge of the whole grid would create sixteen million covered cells: it
// is left out when the budget is smaller, and the sheet says it cut; columns
// past the binary limit are not merged.
TEST(ExcelSheet, MergesStayWithinTheirBudget)
{
    TExcelDocument Doc;
    TExcelSheet S(&Doc);
    S.GetCell(65535, 255);
    S.SetRowCount(65536);
    qint64 Budget = 1 << 20;
    // A count, then first row, last row, first column and last column for each range. The whole
    // grid is 65536 * 256 = 16777216 cells, far over the budget of 1048576. The last range starts
    // at column 300, past the limit of 256.
    S.ApplyMerges(U16(3) + U16(0) + U16(65535) + U16(0) + U16(255) + U16(1) + U16(2) + U16(1) + U16(3) + U16(4) + U16(4)
                      + U16(300) + U16(400),
                  INT_MAX, Budget);
    EXPECT_TRUE(Doc.Truncated);
    // Only the second range is charged. It has 2 rows, each counted from column 0 to its last
    // column 3, so it costs 8 although the range itself covers 6 cells.
    EXPECT_EQ(Budget, (1 << 20) - 2 * 4);
    EXPECT_EQ(S.Rows[0].Cells.size(), std::size_t(0));
    EXPECT_EQ(S.Rows[1].Cells[1].ColSpan, 3);
    EXPECT_TRUE(S.Rows[2].Cells[3].Covered);
    EXPECT_LE(S.Rows[4].Cells.size(), std::size_t(256));
}

TEST(ExcelSheet, TablesWiderThanTheirPageWidenIt)
{
    struct TCase
    {
        const char* PageSize;
        double Width;
        const char* Expected;
    };
    // The needed width is the table's plus 30 pixels. A4 is 794 by 1123 pixels, so 764 just fits
    // in portrait, and 1000 asks for 1030 and widens the page but still fits in landscape. A
    // widened page keeps its height, and the width stops at 75590px. An empty result leaves the
    // page as it is.
    const TCase Cases[] = {
        {"", 700, ""},
        {"", 1000, "1030px 1123px"},
        {"A4 portrait", 764, "A4 portrait"},
        {"A4 landscape", 1000, "A4 landscape"},
        {"A4 landscape", 2000, "2030px 794px"},
        {"8.5in 11in landscape", 1200, "1230px 816px"},
        {"250mm 354mm portrait", 900, "250mm 354mm portrait"},
        {"", 1e9, "75590px 1123px"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(SheetPageSize(QLatin1String(C.PageSize), C.Width), QLatin1String(C.Expected))
            << C.PageSize << " " << C.Width;

    TExcelDocument Doc;
    TExcelSheet S(&Doc);
    for (int c = 0; c < 20; ++c)
        Text(S, 0, c, QStringLiteral("column %1").arg(c)).Xf = 15;
    // Widths are set after the cells, once the columns exist: 20 of 100 pixels make 2000.
    for (TExcelCol& Column : S.Columns)
        Column.Width = 100;
    // The table and the sheet division's margins and padding.
    EXPECT_TRUE(SheetHtml(S).contains(QStringLiteral("<doc-section size=\"2094px 1123px\"></doc-section>")));
}

// In print, a sheet that shows something starts a page of its own, its
// section before it (a page takes the size of a section met before it
// begins); an empty sheet stays where it is, and a sheet after a widened
// one goes back to the A4 page.
TEST(ExcelSheet, SheetsWithContentPrintFromPagesOfTheirOwn)
{
    TExcelDocument Doc;
    TExcelSheets Sheets;
    // The sheet is stored before its cells are named, so the numbering starts at 1: the first text
    // is s1c0.
    const auto Add = [&](int Columns, int Width) {
        Sheets.push_back(std::make_unique<TExcelSheet>(&Doc));
        for (int c = 0; c < Columns; ++c)
            Text(*Sheets.back(), 0, c, QStringLiteral("s%1c%2").arg(Sheets.size()).arg(c)).Xf = 15;
        for (TExcelCol& Column : Sheets.back()->Columns)
            Column.Width = Width;
    };
    Add(2, 64);    // fits the page
    Add(0, 64);    // empty
    Add(20, 100);  // wider than the page
    Add(2, 64);
    InitHtUtilities();
    QString Html;
    SheetsToHTML(Doc, Sheets, Html);
    const QString Part = QStringLiteral("<div class=\"part sheet\">");
    const QString Break = QStringLiteral("<div style=\"page-break-before:always\"></div>");
    // Each piece ends right before the next sheet's division, so Pieces[2] ends with the section
    // and break that belong to the third sheet.
    const QStringList Pieces = Html.split(Part);
    ASSERT_EQ(Pieces.size(), 5) << Html.toStdString();
    EXPECT_FALSE(Pieces[0].contains(u"doc-section"));  // nothing before the first sheet
    EXPECT_FALSE(Pieces[1].contains(Break));           // the empty sheet follows on its page
    EXPECT_TRUE(Pieces[2].endsWith(QStringLiteral("<doc-section size=\"2094px 1123px\"></doc-section>") + Break))
        << Pieces[2].toStdString();
    EXPECT_TRUE(Pieces[3].endsWith(QStringLiteral("<doc-section size=\"A4 portrait\"></doc-section>") + Break))
        << Pieces[3].toStdString();
    EXPECT_EQ(Html.count(u"doc-section size="), 2);
}

TEST(ExcelSheet, TextRunningOnPastTheLastColumnWidensThePage)
{
    const QString Long = QStringLiteral("a long label that runs on over the empty cells ").repeated(5);
    struct TCase
    {
        const char* Name;
        int Align;       // of the long label's cell format
        bool CellAfter;  // a short label in the next column
        bool Widened;
    };
    // The low three bits of Align are the horizontal code and 0x08 is wrapping. General text runs
    // to the right and centred text to both sides, so both pass the last column; right-aligned
    // text runs to the left, and wrapped text stays in its cell.
    const TCase Cases[] = {
        {"general", 0x20, false, true},
        {"centred", 0x22, false, true},
        {"wrapped", 0x28, false, false},
        {"right-aligned", 0x23, false, false},
        {"cut by the next cell", 0x20, true, false},
    };
    for (const TCase& C : Cases) {
        TBuilder B = SheetBook();
        B.Xf(0, 0, C.Align);
        B.Eof().Bof(0x10);
        // The long label stands in column 2, the last one used unless CellAfter fills column 3 and
        // stops it there. Even then the whole text stays in the HTML.
        B.Row(0, 4).Label(0, 0, QStringLiteral("first"), 15).Label(0, 2, Long, 21);
        if (C.CellAfter)
            B.Label(0, 3, QStringLiteral("x"), 15);
        B.Eof();
        const auto Doc = LoadWorkbook(B.Workbook());
        const QString Html = SheetHtml(*Doc->Sheets.at(0));
        EXPECT_EQ(Html.contains(u"<doc-section size="), C.Widened) << C.Name;
        EXPECT_TRUE(Html.contains(Long)) << C.Name;
    }
}
