// Spreadsheet packages written by the tests: OpenDocument (ODS) and
// OpenOffice (SXC) bodies, repeats, spans, widths and heights, and what a
// hostile package may make the reader build.

#include "pressbench/office/sheets/ods/sxc_converter.h"

#include "common/source_folder.h"
#include "platform/zip/zip_reader.h"
#include "platform/zip/zip_writer.h"
#include "pressbench/canvas/conversion_report.h"
#include "pressbench/dom/ht_startup.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The SXC body is tested under the same namespaces, so the two kinds of package differ just in the
// element around the tables.
const QString Namespaces = QStringLiteral("xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                                          "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                                          "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                                          "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\"");

// Builds a package around raw XML: Styles goes into the automatic styles and Body into the office
// body as they are, so callers escape special characters themselves. A manifest part is written
// only when one is given.
QByteArray Package(const QString& Styles, const QString& Body, const QByteArray& Manifest = {})
{
    const QString Content = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content ")
                            + Namespaces + QStringLiteral("><office:automatic-styles>") + Styles
                            + QStringLiteral("</office:automatic-styles><office:body>") + Body
                            + QStringLiteral("</office:body></office:document-content>");
    QList<QPair<QString, QByteArray>> Entries{
        {QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
        {QStringLiteral("content.xml"), Content.toUtf8()}};
    if (!Manifest.isEmpty())
        Entries.append({QStringLiteral("META-INF/manifest.xml"), Manifest});
    return MakeZipArchive(Entries);
}

// An ODS body: the sheet inside office:spreadsheet.
QString Ods(const QString& Table, const QString& Second = QString())
{
    // Second is a whole table element placed after the first table. The name "One" is the one that
    // the expected cut messages quote.
    return QStringLiteral("<office:spreadsheet><table:table table:name=\"One\">") + Table
           + QStringLiteral("</table:table>") + Second + QStringLiteral("</office:spreadsheet>");
}

// Text is inserted as XML, so an ampersand has to be passed in escaped. Attributes goes into the
// start tag and carries repeats and spans.
QString Cell(const QString& Text, const QString& Attributes = QString())
{
    return QStringLiteral("<table:table-cell ") + Attributes + QStringLiteral("><text:p>") + Text
           + QStringLiteral("</text:p></table:table-cell>");
}

QString Row(const QString& Cells, const QString& Attributes = QString())
{
    return QStringLiteral("<table:table-row ") + Attributes + u'>' + Cells + QStringLiteral("</table:table-row>");
}

const QString Column = QStringLiteral("<table:table-column/>");

struct TSheet
{
    // Kept next to its output so that a test can look at the rows and flags behind the HTML.
    std::unique_ptr<TSXCConverter> Doc = std::make_unique<TSXCConverter>();
    QString Html;
};

TSheet Convert(const QByteArray& Bytes, const TSheetReadLimits& Limits = {})
{
    InitHtUtilities();
    TSheet S;
    // The limits have to be in place before loading, since a spent budget stops the reading
    // itself.
    S.Doc->Limits = Limits;
    S.Doc->LoadfromBytes(Bytes);
    S.Doc->GetHTML(S.Html);
    return S;
}

// The data cells of the output, row by row, "|" between cells.
QStringList RowTexts(const QString& Html)
{
    QStringList Result;
    // The output has a space after "<tr" even on a row without attributes, and this split relies
    // on it. The piece before the first row is dropped.
    for (const QString& Tr : Html.split(QStringLiteral("<tr ")).mid(1)) {
        QStringList Cells;
        const QStringList Parts = Tr.split(QStringLiteral("<td"));
        // Piece 0 is the rest of the row's own tag and piece 1 the gray cell with the row number,
        // so the data starts at 2. Covered cells write no tag and leave no gap in the result.
        for (qsizetype i = 2; i < Parts.size(); ++i) {
            const QString& P = Parts[i];
            // In the piece " >a</td>" the text starts at 2 and the closing tag at 3, which gives
            // the one character "a".
            const qsizetype Open = P.indexOf(u'>') + 1;
            Cells << P.mid(Open, P.indexOf(QStringLiteral("</td>")) - Open);
        }
        Result << Cells.join(u'|');
    }
    return Result;
}

}  // namespace

// The first sheet of either kind of package, read alike; the second sheet
// is not read, and the cut says so.
TEST(OdsReader, OdsAndSxcBodiesConvertAlike)
{
    const QString Table = Column + Column + Row(Cell(QStringLiteral("a")) + Cell(QStringLiteral("b &amp; c")));
    const struct
    {
        const char* Kind;
        QString Body;
        // The report names the second sheet when it has a name and otherwise gives its number, as
        // the second table of the SXC body has none. Empty where nothing is cut.
        QString Cut;
    } Cases[] = {
        {"ODS",
         Ods(Table, QStringLiteral("<table:table table:name=\"Two\">") + Column
                        + Row(Cell(QStringLiteral("other sheet"))) + QStringLiteral("</table:table>")),
         QStringLiteral("truncated at sheet \"Two\": only the first sheet is converted")},
        {"SXC",
         QStringLiteral("<table:table table:name=\"One\">") + Table + QStringLiteral("</table:table><table:table>")
             + Column + Row(Cell(QStringLiteral("other sheet"))) + QStringLiteral("</table:table>"),
         QStringLiteral("truncated at sheet 2: only the first sheet is converted")},
        {"ODS, one sheet", Ods(Table), QString()},
    };
    for (const auto& Case : Cases) {
        // The report is shared by the whole process, so entries left by earlier work would show up
        // in this case.
        ResetConversionReport();
        const TSheet S = Convert(Package({}, Case.Body));
        EXPECT_EQ(ConversionReport().Cuts, Case.Cut.isEmpty() ? QStringList() : QStringList{Case.Cut}) << Case.Kind;
        EXPECT_EQ(S.Doc->Truncated, !Case.Cut.isEmpty()) << Case.Kind;
        // The first column, 50 pixels wide, holds the row numbers; the two columns without a style
        // get the default of 120.
        EXPECT_TRUE(S.Html.startsWith(
            QStringLiteral("<style> body {font-size: 11px;} td {white-space: pre-wrap} </style> <table style=\""
                           "border-collapse: collapse; table-layout: fixed;width:0px;\"><colgroup><col width=\"50\"/>"
                           "<col width=\"120\"/><col width=\"120\"/></colgroup>")))
            << Case.Kind;
        EXPECT_EQ(RowTexts(S.Html), QStringList{QStringLiteral("a|b &amp; c")}) << Case.Kind;
        EXPECT_TRUE(
            S.Html.contains(QStringLiteral("<tr ><td style=\"font-size: 10px; color: gray\">1</td><td >a</td>")))
            << Case.Kind;
        EXPECT_FALSE(S.Html.contains(QStringLiteral("other sheet"))) << Case.Kind;
        EXPECT_EQ(S.Doc->PartCount(), 1);
    }
    ResetConversionReport();
}

// Cell contents: repeats fill the cells they name, only a cell's first
// paragraph is shown, and spaces, tabs and spans of a paragraph are its text.
TEST(OdsReader, CellTexts)
{
    const struct
    {
        const char* Name;
        QString Cells;
        // Written as in the output, so an escaped tag has to stay escaped and reach the page as
        // text. In "a|||b" the three bars enclose the two empty cells.
        QString Expected;
    } Cases[] = {
        {"repeated", Cell(QStringLiteral("x"), QStringLiteral("table:number-columns-repeated=\"3\"")) + Cell("y"),
         QStringLiteral("x|x|x|y")},
        {"two paragraphs",
         QStringLiteral("<table:table-cell><text:p>first</text:p><text:p>second</text:p></table:table-cell>"),
         QStringLiteral("first")},
        {"spaces and spans",
         QStringLiteral("<table:table-cell><text:p>a<text:s text:c=\"2\"/>b<text:span>c</text:span>"
                        "<text:tab/>d</text:p></table:table-cell>"),
         QStringLiteral("a  bc\td")},
        {"escaped", Cell(QStringLiteral("&lt;b&gt;")), QStringLiteral("&lt;b&gt;")},
        {"empty between",
         Cell("a") + QStringLiteral("<table:table-cell table:number-columns-repeated=\"2\"/>") + Cell("b"),
         QStringLiteral("a|||b")},
    };
    for (const auto& Case : Cases) {
        // One column is declared although a row has up to four cells: the contents decide how many
        // are shown.
        const TSheet S = Convert(Package({}, Ods(Column + Row(Case.Cells))));
        EXPECT_EQ(RowTexts(S.Html), QStringList{Case.Expected}) << Case.Name;
    }
}

// A cell spanning two columns and two rows keeps its spans and hides the
// three cells under it.
TEST(OdsReader, SpansCoverTheirCells)
{
    // The places under the span are written as covered cells, one in the first row and a repeat of
    // two in the second, which keeps "c" and "d" in the third column.
    const QString Table =
        Column
        + Row(Cell("s", QStringLiteral("table:number-columns-spanned=\"2\" table:number-rows-spanned=\"2\""))
              + QStringLiteral("<table:covered-table-cell/>") + Cell("c"))
        + Row(QStringLiteral("<table:covered-table-cell table:number-columns-repeated=\"2\"/>") + Cell("d"))
        + Row(Cell("e") + Cell("f") + Cell("g"));
    const TSheet S = Convert(Package({}, Ods(Table)));
    EXPECT_TRUE(S.Html.contains(QStringLiteral("<td  rowspan=\"2\" colspan=\"2\">s</td><td >c</td></tr>")));
    EXPECT_EQ(RowTexts(S.Html), (QStringList{QStringLiteral("s|c"), QStringLiteral("d"), QStringLiteral("e|f|g")}));
    // The hidden cells write nothing, yet they stay as entries in the rows, so that the index of a
    // cell is still its column.
    EXPECT_TRUE(S.Doc->Rows[1].Cells[0].Covered && S.Doc->Rows[1].Cells[1].Covered && S.Doc->Rows[0].Cells[1].Covered);
}

// Widths and heights in inches become pixels; other units keep 120 px
// columns and leave row heights unset.
TEST(OdsReader, ColumnWidthsAndRowHeights)
{
    // At 96 pixels to the inch, 1.25 inch is 120, 0.5 is 48 and 0.25 is 24. The style ro2 asks for
    // the optimal height, so its stated height is ignored; sizes in centimetres count as not set.
    const QString Styles = QStringLiteral(
        "<style:style style:name=\"co1\"><style:table-column-properties style:column-width=\"1.25inch\"/></style:style>"
        "<style:style style:name=\"co2\"><style:table-column-properties style:column-width=\"2cm\"/></style:style>"
        "<style:style style:name=\"co3\"><style:table-column-properties style:column-width=\"0.5inch\"/></style:style>"
        "<style:style style:name=\"ro1\"><style:table-row-properties style:row-height=\"0.25inch\" "
        "style:use-optimal-row-height=\"false\"/></style:style>"
        "<style:style style:name=\"ro2\"><style:table-row-properties style:row-height=\"0.25inch\" "
        "style:use-optimal-row-height=\"true\"/></style:style>"
        "<style:style style:name=\"ro3\"><style:table-row-properties style:row-height=\"1cm\"/></style:style>");
    const QString Table =
        QStringLiteral("<table:table-column table:style-name=\"co1\"/><table:table-column table:style-name=\"co2\"/>"
                       "<table:table-column table:style-name=\"co3\" table:number-columns-repeated=\"2\"/>")
        + Row(Cell("a") + Cell("b") + Cell("c") + Cell("d"), QStringLiteral("table:style-name=\"ro1\""))
        + Row(Cell("e"), QStringLiteral("table:style-name=\"ro2\""))
        + Row(Cell("f"), QStringLiteral("table:style-name=\"ro3\""));
    const TSheet S = Convert(Package(Styles, Ods(Table)));
    // The number column comes first, then co1, the default in place of co2, and co3 twice for its
    // repeat.
    EXPECT_TRUE(S.Html.contains(QStringLiteral("<col width=\"50\"/><col width=\"120\"/><col width=\"120\"/><col "
                                               "width=\"48\"/><col width=\"48\"/></colgroup>")));
    EXPECT_TRUE(
        S.Html.contains(QStringLiteral("<tr style=\"height: 24px\"><td style=\"font-size: 10px; color: gray\">1")));
    EXPECT_TRUE(S.Html.contains(QStringLiteral("<tr ><td style=\"font-size: 10px; color: gray\">2")));
    EXPECT_TRUE(S.Html.contains(QStringLiteral("<tr ><td style=\"font-size: 10px; color: gray\">3")));
    EXPECT_EQ(OdfInchToPixels(QStringLiteral("1.25inch")), 120);
    // 0.8925 x 96 is 85.68, which is rounded to the nearest pixel. The unit "in" is taken as well
    // as "inch".
    EXPECT_EQ(OdfInchToPixels(QStringLiteral("0.8925in")), 86);
    EXPECT_EQ(OdfInchToPixels(QStringLiteral("2cm")), -1);
    // Ends like a unit but has no number before it, so it gives the same -1 as a unit that is not
    // read.
    EXPECT_EQ(OdfInchToPixels(QStringLiteral("pin")), -1);
}

// Empty rows after the content leave one empty row; empty cells and rows
// repeated to the sheet's end create nothing and do not widen the table.
TEST(OdsReader, TrailingEmptyRowsAndCells)
{
    // The rows add up to 3 + 1,048,570 = 1,048,573, which is still inside the sheet, so nothing
    // counts as cut.
    const QString Table =
        QStringLiteral("<table:table-column table:number-columns-repeated=\"1024\"/>")
        + Row(Cell("a") + QStringLiteral("<table:table-cell table:number-columns-repeated=\"1000000\"/>"))
        + Row(QStringLiteral("<table:table-cell/>")) + Row(QStringLiteral("<table:table-cell/>"))
        + Row(QStringLiteral("<table:table-cell table:number-columns-repeated=\"1024\"/>"),
              QStringLiteral("table:number-rows-repeated=\"1048570\""));
    const TSheet S = Convert(Package({}, Ods(Table)));
    EXPECT_EQ(RowTexts(S.Html), (QStringList{QStringLiteral("a"), QString()}));
    // One tag for the row numbers and one for the first column, although 1024 columns are
    // declared.
    EXPECT_EQ(S.Html.count(QStringLiteral("<col ")), 2);
    // The loaded rows still hold both single empty rows; it is the output that shows just one of
    // them. The long repeat at the end was not created at all.
    ASSERT_EQ(S.Doc->Rows.size(), 3u);
    EXPECT_EQ(S.Doc->Rows[0].Cells.size(), 1u);
    EXPECT_FALSE(S.Doc->Truncated);
}

// Empty rows repeated between contents move the next row down by their
// count; a repeated row with content repeats it.
TEST(OdsReader, RepeatedRows)
{
    const QString Table =
        Column + Row(Cell("a"))
        + Row(QStringLiteral("<table:table-cell/>"), QStringLiteral("table:number-rows-repeated=\"3\""))
        + Row(Cell("b"), QStringLiteral("table:number-rows-repeated=\"2\""));
    const TSheet S = Convert(Package({}, Ods(Table)));
    // "a" is in row 1, three empty rows follow, and "b" fills rows 5 and 6. The gap has to stay
    // because content comes after it.
    EXPECT_EQ(RowTexts(S.Html), (QStringList{"a", "", "", "", "b", "b"}));
}

// Header rows, row groups and column groups hold their rows and columns.
TEST(OdsReader, GroupsAreReadAsTheirRowsAndColumns)
{
    const QString Styles = QStringLiteral("<style:style style:name=\"co1\"><style:table-column-properties "
                                          "style:column-width=\"0.5inch\"/></style:style>");
    // Groups nest, so a row inside two of them must come out in document order like one that
    // stands alone.
    const QString Table = QStringLiteral("<table:table-header-columns><table:table-column table:style-name=\"co1\"/>"
                                         "</table:table-header-columns><table:table-column-group><table:table-column/>"
                                         "</table:table-column-group>")
                          + QStringLiteral("<table:table-header-rows>") + Row(Cell("h1") + Cell("h2"))
                          + QStringLiteral("</table:table-header-rows><table:table-row-group>")
                          + Row(Cell("a") + Cell("b")) + QStringLiteral("<table:table-row-group>") + Row(Cell("c"))
                          + QStringLiteral("</table:table-row-group>") + QStringLiteral("</table:table-row-group>")
                          + Row(Cell("d"));
    const TSheet S = Convert(Package(Styles, Ods(Table)));
    // Short rows are filled up to the widest one, which gives "c" and "d" their empty second cell.
    EXPECT_EQ(RowTexts(S.Html), (QStringList{"h1|h2", "a|b", "c|", "d|"}));
    EXPECT_TRUE(
        S.Html.contains(QStringLiteral("<col width=\"50\"/><col width=\"48\"/><col width=\"120\"/></colgroup>")));
}

// Repeats and spans stay inside the sheet and the document's budget: a
// cell repeated two billion times fills the last column of a sheet and no
// more, a spent budget stops reading and marks the output truncated, and a
// span reaching past the content covers only the used range.
TEST(OdsReader, RepeatsAndSpansStayWithinTheLimits)
{
    // Close to the largest 32-bit int, so adding it to a position could overflow if it were not
    // limited first.
    const QString Huge = Cell("x", QStringLiteral("table:number-columns-repeated=\"2000000000\""));
    {
        const TSheet S = Convert(Package({}, Ods(Column + Row(Huge))));
        // A sheet is 16,384 columns wide. Stopping a repeat at that edge is not reported as a cut.
        EXPECT_EQ(S.Doc->Rows[0].Cells.size(), 16384u);
        EXPECT_FALSE(S.Doc->Truncated);
    }
    {
        TSheetReadLimits Small;
        // Less than the 16,384 cells that the repeat would fill, so the budget runs out within the
        // second row and the third is not read.
        Small.CellBudget = 1000;
        const TSheet S = Convert(Package({}, Ods(Column + Row(Cell("a")) + Row(Huge) + Row(Cell("never")))), Small);
        EXPECT_TRUE(S.Doc->Truncated);
        EXPECT_LE(S.Doc->Rows.size() + S.Doc->Rows[1].Cells.size(), 1000u);
        EXPECT_FALSE(S.Html.contains(QStringLiteral("never")));
    }
    {
        const QString Span = Cell("s", QStringLiteral("table:number-columns-spanned=\"100000\" "
                                                      "table:number-rows-spanned=\"2000000000\""));
        // The used range is 2 x 2, so the span shrinks to it. It must not create rows or cells to
        // fill the size it claims.
        const TSheet S = Convert(Package({}, Ods(Column + Row(Span + Cell("b")) + Row(Cell("c") + Cell("d")))));
        EXPECT_TRUE(S.Html.contains(QStringLiteral("<td  rowspan=\"2\" colspan=\"2\">s</td>")));
        EXPECT_EQ(S.Doc->Rows.size(), 2u);
        EXPECT_EQ(S.Doc->Rows[0].Cells.size(), 2u);
    }
    {
        TSheetReadLimits Small;
        // There are 31 cells of text in a used range of 4 x 10. A span over that range would touch
        // 40 cells and pass the budget, so it is dropped as a whole and not cut to fit.
        Small.CellBudget = 50;
        const QString Rows = Row(Cell("s", QStringLiteral("table:number-columns-spanned=\"10\" "
                                                          "table:number-rows-spanned=\"10\"")))
                             + Row(Cell("t", QStringLiteral("table:number-columns-repeated=\"10\"")),
                                   QStringLiteral("table:number-rows-repeated=\"3\""));
        const TSheet S = Convert(Package({}, Ods(Column + Rows)), Small);
        EXPECT_TRUE(S.Doc->Truncated);
        EXPECT_EQ(S.Doc->Rows[0].Cells[0].RowSpan, 0);
    }
}

// Each cut is reported with where it fell and the limit that made it; an
// empty cell past the sheet's end loses nothing.
TEST(OdsReader, CutsAreReportedWithTheirPlaceAndLimit)
{
    const QString Sheet = QStringLiteral(" of sheet \"One\": ");
    const QString Beyond = QStringLiteral("sheet limit of 1,048,576 rows and 16,384 columns");
    // Fills a row up to its last column, XFD, so that one more cell would be XFE.
    const QString Wide = Cell("a", QStringLiteral("table:number-columns-repeated=\"16384\""));
    // Together with one row before it, this reaches the last of the 1,048,576 rows.
    const QString Down =
        Row(QStringLiteral("<table:table-cell/>"), QStringLiteral("table:number-rows-repeated=\"1048575\""));
    // Ends three rows earlier: after one row of content it reaches row 1,048,573, so the two
    // single rows that follow it are 1,048,574 and 1,048,575.
    const QString Near =
        Row(QStringLiteral("<table:table-cell/>"), QStringLiteral("table:number-rows-repeated=\"1048572\""));
    const struct
    {
        QString Table;
        // The cells that the document may use. A row costs the width reached so far: after a first
        // row of 16,384 columns, 64 rows use up 64 x 16,384 = 1,048,576, so the cut falls on row
        // 65 although that row is narrow.
        qint64 Budget;
        QString Cut;  // the cut's start and end around the cell name; empty: none
    } Cases[] = {
        {Row(Wide + Cell("beyond")), qint64(1) << 30, QStringLiteral("truncated at cell XFE1") + Sheet + Beyond},
        {Row(Wide + QStringLiteral("<table:table-cell/>")), qint64(1) << 30, QString()},
        {Row(Cell("a")) + Down + Row(Cell("beyond")), qint64(1) << 20,
         QStringLiteral("truncated at row 1,048,577") + Sheet + Beyond},
        {Row(Cell("a")) + Down, qint64(1) << 20, QString()},
        {Row(Cell("a")) + Row(Wide), 1000,
         QStringLiteral("truncated at cell *2") + Sheet + "cell limit of 1,000 cells"},
        // Rows under a wide row are written as wide: their area pays.
        {Row(Wide) + Row(Cell("b"), QStringLiteral("table:number-rows-repeated=\"100\"")), qint64(1) << 20,
         QStringLiteral("truncated at cell A65") + Sheet + "cell limit of 1,048,576 cells"},
        // Single empty rows at the sheet's end, as spreadsheet programs
        // write them, are beyond the budget but lose nothing; text is lost.
        {Row(Cell("a")) + Near + Row(QStringLiteral("<table:table-cell/>"))
             + Row(QStringLiteral("<table:table-cell/>")),
         qint64(1) << 16, QString()},
        {Row(Cell("a")) + Near + Row(QStringLiteral("<table:table-cell/>")) + Row(Cell("far")), qint64(1) << 16,
         QStringLiteral("truncated at cell A1048575") + Sheet + "cell limit of 65,536 cells"},
    };
    for (const auto& Case : Cases) {
        TSheetReadLimits Limits;
        Limits.CellBudget = Case.Budget;
        ResetConversionReport();
        const TSheet S = Convert(Package({}, Ods(Column + Case.Table)), Limits);
        const QStringList Cuts = ConversionReport().Cuts;
        EXPECT_EQ(S.Doc->Truncated, !Case.Cut.isEmpty()) << Case.Cut.toStdString();
        // Has to end the test when it fails, because the check below reads the first entry.
        ASSERT_EQ(Cuts.size(), Case.Cut.isEmpty() ? 0 : 1) << Cuts.join(u'\n').toStdString();
        if (!Case.Cut.isEmpty()) {
            // Without a star both ends are the whole message. With one, "cell *2" fixes the row
            // and leaves the column open, while the text after it is still compared to its end.
            const QStringList Ends = Case.Cut.split(u'*');
            EXPECT_TRUE(Cuts[0].startsWith(Ends.first()) && Cuts[0].endsWith(Ends.last())) << Cuts[0].toStdString();
        }
    }
    ResetConversionReport();
}

// Repeats of rows and spans over cells that exist pay for the time they
// take: a long row repeated a million times and spans laid over each other
// stop at the budget.
TEST(OdsReader, RepeatedWorkStaysWithinTheBudget)
{
    TSheetReadLimits Small;
    Small.CellBudget = 1000;
    // Covered cells have no text but still cost work: 50 of them in a million rows would be 50
    // million steps, while a budget of 1000 allows about 20 such rows.
    const QString Covered = QStringLiteral("<table:covered-table-cell/>").repeated(50);
    const TSheet Rows =
        Convert(Package({}, Ods(Column + Row(Cell("a"))
                                + Row(Covered, QStringLiteral("table:number-rows-repeated=\"1000000\"")))),
                Small);
    EXPECT_TRUE(Rows.Doc->Truncated);
    EXPECT_LT(Rows.Doc->Rows.size(), 1000u);
    // Ten rows of ten cells make 100. The first span lies over all of them and the second over the
    // 90 from its own row down, so at one per cell the budget is gone by the third span.
    Small.CellBudget = 300;
    QString Spans;
    for (int r = 0; r < 10; ++r)
        Spans += Row(Cell("s", QStringLiteral("table:number-columns-spanned=\"10\" table:number-rows-spanned=\"10\""))
                     + Cell("t", QStringLiteral("table:number-columns-repeated=\"9\"")));
    const TSheet Overlaid = Convert(Package({}, Ods(Column + Spans)), Small);
    EXPECT_TRUE(Overlaid.Doc->Truncated);
    // A span paid for before the budget ran out keeps its size; a later one is set to 0 rather
    // than made smaller.
    EXPECT_EQ(Overlaid.Doc->Rows[0].Cells[0].RowSpan, 10);
    EXPECT_EQ(Overlaid.Doc->Rows[9].Cells[0].RowSpan, 0);
}

// Packages without readable content: the encrypted content of a manifest
// that says so, a missing content part, a body without a table, no ZIP at
// all, and an entry that inflates past the package limits.
TEST(OdsReader, PackagesWithoutReadableContent)
{
    // The encryption-data element in the entry for content.xml marks the package as protected.
    // This must lead to the password error and not to the one for damaged content.
    const QByteArray Manifest =
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
        "<manifest:file-entry manifest:full-path=\"/\"/><manifest:file-entry manifest:full-path=\"content.xml\">"
        "<manifest:encryption-data manifest:checksum=\"x\"/></manifest:file-entry></manifest:manifest>";
    const QByteArray Encrypted = MakeZipArchive({{QStringLiteral("content.xml"), QByteArray("\x8f\x12\xfe\x00zz", 6)},
                                                 {QStringLiteral("META-INF/manifest.xml"), Manifest}});
    // This manifest names no encryption, so the missing content part is what gets reported.
    const QByteArray Plain = MakeZipArchive(
        {{QStringLiteral("styles.xml"), "<x/>"}, {QStringLiteral("META-INF/manifest.xml"), "<manifest:manifest/>"}});
    InitHtUtilities();
    try {
        TSXCConverter Doc;
        Doc.LoadfromBytes(Encrypted);
        // Unlike FAIL, this lets the remaining cases run.
        ADD_FAILURE() << "no failure";
    } catch (const EHtOfficeFileEncrypted& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("File is password protected"));
    }
    try {
        TSXCConverter Doc;
        Doc.LoadfromBytes(Plain);
        ADD_FAILURE() << "no failure";
    } catch (const EHtOfficeFileNoContent& E) {
        EXPECT_EQ(E.Message(),
                  QStringLiteral("The spreadsheet has no readable content: its content part is missing or damaged."));
    }
    // A body without a table is no error: it gives an empty table with just the column for the row
    // numbers.
    const TSheet Empty = Convert(Package({}, QStringLiteral("<office:spreadsheet/>")));
    EXPECT_TRUE(Empty.Html.endsWith(QStringLiteral("<colgroup><col width=\"50\"/></colgroup></table>")));
    {
        TSXCConverter Doc;
        EXPECT_THROW(Doc.LoadfromBytes("no zip at all"), EZipError);
    }
    {
        TSXCConverter Doc;
        // 64 MiB of blanks pack into a small archive, so the limit has to apply to the unpacked
        // size.
        const QByteArray Bomb = MakeZipArchive({{QStringLiteral("content.xml"), QByteArray(64 << 20, ' ')}});
        EXPECT_THROW(Doc.LoadfromBytes(Bomb), EZipError);
    }
}
