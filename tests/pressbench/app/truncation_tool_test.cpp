// The tools on sources that a limit cuts: they keep the file they wrote,
// say in their line where and which limit cut it and end with exit code 3.

#include "common/zip_bytes.h"
#include "conversion_tool_runs.h"

#include <gtest/gtest.h>

namespace {

// One sheet, "Sheet1", of the cells in Data (the inside of <sheetData>).
QByteArray OneSheetWorkbook(const QByteArray& Data)
{
    const QByteArray Ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    // The root element is left open on purpose: both relationship parts add their own entry and
    // the closing tag.
    const QByteArray Rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    // The parts form a chain that a reader follows by relationship: package to workbook, then rId1
    // to the one worksheet. A broken link would leave the tests without cells, whatever Data
    // holds.
    return MakeZipBytes(
        {{"[Content_Types].xml",
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Override "
          "PartName=\"/xl/workbook.xml\" ContentType=\"application/"
          "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/></Types>"},
         {"_rels/.rels", Rels
                             + "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                               "2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
         {"xl/workbook.xml",
          "<workbook " + Ns + "><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels", Rels
                                            + "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                                              "officeDocument/2006/relationships/worksheet\" "
                                              "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
         {"xl/styles.xml", "<styleSheet " + Ns + "/>"},
         {"xl/worksheets/sheet1.xml", "<worksheet " + Ns + "><sheetData>" + Data + "</sheetData></worksheet>"}});
}

}  // namespace

TEST_F(DocumentConversionTools, PageLimitCutIsReportedAndThePdfKept)
{
    // One page more than the page limit of 10,000 pages, each a forced break.
    QByteArray Html = "<html><head><style>@page {size: 60mm 30mm; margin: 2mm} div {page-break-after: always}"
                      "</style></head><body>";
    // Each div holds its own number and ends its page, so the text of page n is n and the last div
    // falls on page 10,001.
    for (int i = 1; i <= 10001; ++i)
        Html += "<div>" + QByteArray::number(i) + "</div>";
    Html += "</body></html>";
    const QString Src = Source(QStringLiteral("long.html"), Html);
    const QString Dst = Path(QStringLiteral("long.pdf"));
    const TToolResult Run = RunTool(HtmlToPdf, {Src, Dst});
    EXPECT_EQ(Run.ExitCode, 3) << Run.Errors.toStdString();
    // The whole error output is compared, so any further message from the tool fails the test as
    // well.
    EXPECT_EQ(Run.Errors.trimmed(), Src + QStringLiteral(": truncated at 10,000 pages: page limit"));
    const QString Text = PdfText(Dst);
    // The extracted text has one form feed for each page, which makes their count the number of
    // pages kept.
    EXPECT_EQ(Text.count(u'\f'), 10000);
    EXPECT_TRUE(Text.contains(QStringLiteral("10000"))) << "the last page kept";
    // 10001 is the text of the first page past the limit; no smaller number contains it, so
    // finding it would mean that page was written.
    EXPECT_FALSE(Text.contains(QStringLiteral("10001")));
}

TEST_F(DocumentConversionTools, SheetLimitCutsAreReported)
{
    const struct
    {
        const char* Name;
        QByteArray Data;
        QString Cut;
    } Cases[] = {
        // With A1 the far cell would make a grid of 17 billion cells.
        {"far.xlsx",
         "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>near</t></is></c></row>"
         "<row r=\"1048576\"><c r=\"XFD1048576\" t=\"inlineStr\"><is><t>far</t></is></c></row>",
         QStringLiteral("truncated at cell XFD1048576 of sheet \"Sheet1\": cell limit of 4,194,304 cells")},
        {"beyond.xlsx",
         "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>kept</t></is></c>"
         "<c r=\"XFE1\" t=\"inlineStr\"><is><t>beyond</t></is></c></row>",
         QStringLiteral(
             "truncated at cell XFE1 of sheet \"Sheet1\": sheet limit of 1,048,576 rows and 16,384 columns")},
    };
    for (const auto& Case : Cases) {
        const QString Src = Source(QString::fromLatin1(Case.Name), OneSheetWorkbook(Case.Data));
        for (const QString& Tool : {DocToHtml, DocToPdf}) {
            // The extension is added to the full source name, giving far.xlsx.html and
            // far.xlsx.pdf, so the two tools do not overwrite each other's output.
            const QString Dst = Src + (Tool == DocToHtml ? QStringLiteral(".html") : QStringLiteral(".pdf"));
            const TToolResult Run = RunTool(Tool, {Src, Dst});
            EXPECT_EQ(Run.ExitCode, 3) << Case.Name << ": " << Run.Errors.toStdString();
            // Only the end of the line is compared, because other notes may stand before the cut,
            // parted from it by a semicolon.
            EXPECT_TRUE(Run.Errors.trimmed().endsWith(QStringLiteral("; ") + Case.Cut))
                << Case.Name << ": " << Run.Errors.toStdString();
            // One line break means one line for the source, even when it carries several notes.
            EXPECT_EQ(Run.Errors.count(u'\n'), 1) << Run.Errors.toStdString();
            // Exit code 3 still comes with a written file, not an empty one.
            EXPECT_GT(QFileInfo(Dst).size(), 0) << Case.Name;
        }
    }
}

TEST_F(DocumentConversionTools, WholeSourceEndsWithoutCut)
{
    // The only cell is C3, so the data starts away from A1; a gap before the first cell must not
    // count as a cut.
    const QString Src =
        Source(QStringLiteral("near.xlsx"),
               OneSheetWorkbook("<row r=\"3\"><c r=\"C3\" t=\"inlineStr\"><is><t>near</t></is></c></row>"));
    const TToolResult Run = RunTool(DocToHtml, {Src, Src + QStringLiteral(".html")});
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
    // Other notes are allowed here; just the word for a cut is ruled out.
    EXPECT_FALSE(Run.Errors.contains(QStringLiteral("truncated"))) << Run.Errors.toStdString();
}
