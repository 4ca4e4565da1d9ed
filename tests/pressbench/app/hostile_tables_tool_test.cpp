// Hostile tables through the conversion tools: a CSV field that never ends,
// a workbook whose only cell is its last, a PDF page of countless operators.
// Each is converted within its bounds and the tool's one line says what
// was cut.

#include "conversion_tool_runs.h"

#include "common/pdf_builder.h"
#include "common/zip_bytes.h"

namespace {

// Shared by the workbook part and the sheet part, which both declare it as their default
// namespace.
const QByteArray SheetNs = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

// Builds a workbook whose single cell sits in the last row and column an xlsx sheet can have. XFD
// is column 24*676 + 6*26 + 4 = 16384, so a reader that filled the grid up to this cell would need
// 1048576 * 16384 cells, over 17 billion. The text is inline in the cell, which spares a shared
// strings part.
QByteArray LastCellWorkbook()
{
    // Only the opening tag: both users append their relationship and the closing tag.
    const QByteArray Rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    return MakeZipBytes({
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/></Types>"},
        {"_rels/.rels", Rels
                            + "<Relationship Id=\"rId1\" "
                              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                              "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook " + SheetNs
                                + " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                                  "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         Rels + "<Relationship Id=\"rId1\" Type=\"t\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet " + SheetNs
             + "><sheetData><row r=\"1048576\"><c r=\"XFD1048576\" t=\"inlineStr\"><is><t>farthest</t></is></c>"
               "</row></sheetData></worksheet>"},
    });
}

}  // namespace

TEST_F(DocumentConversionTools, AnEndlessCsvFieldIsCutAndSaid)
{
    // One line of 3 MB, plain and in a quote that never closes.
    for (const QByteArray& Data : {"a,\"" + QByteArray(3 << 20, 'x'), "a," + QByteArray(3 << 20, 'y') + "\nb"}) {
        const QString Src = Source(QStringLiteral("endless.csv"), Data);
        const QString Dst = Path(QStringLiteral("endless.html"));
        const TToolResult Run = RunTool(DocToHtml, {Src, Dst});
        // Exit code 3 comes with a result that was written but cut; the uncut workbook below ends
        // with 0.
        EXPECT_EQ(Run.ExitCode, 3) << Run.Errors.toStdString();
        EXPECT_EQ(Run.Errors.count(u'\n'), 1) << Run.Errors.toStdString();
        EXPECT_TRUE(Run.Errors.contains(QStringLiteral("field truncated at 1,048,576 characters: field length limit")))
            << Run.Errors.toStdString();
        // The kept field alone has 1,048,576 characters, one byte each, so with its markup the
        // page is larger than 1 << 20. Staying under 3 << 20, the length of the field in the
        // source, shows that the rest was dropped.
        EXPECT_GT(QFileInfo(Dst).size(), 1 << 20);
        EXPECT_LT(QFileInfo(Dst).size(), 3 << 20);
    }
}

// The empty rows and columns before the cell must cost neither pages nor a truncation message.
TEST_F(DocumentConversionTools, ALoneCellAtTheSheetsEndIsOnePage)
{
    const QString Src = Source(QStringLiteral("last.xlsx"), LastCellWorkbook());
    const QString Dst = Path(QStringLiteral("last.pdf"));
    const TToolResult Run = RunTool(DocToPdf, {Src, Dst});
    ASSERT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
    EXPECT_TRUE(PdfText(Dst).contains(QStringLiteral("farthest")));
    // The text of the PDF has one form feed per page, so counting them counts the pages.
    EXPECT_EQ(PdfText(Dst).count(u'\f'), 1) << "one page";
}

TEST_F(DocumentConversionTools, APdfPageOfCountlessOperatorsGivesBoundedHtml)
{
    // Objects 1 to 4 are the catalog, the page tree, its only page and that page's content stream.
    PdfBuilder Builder;
    Builder.Set(1, "<< /Type /Catalog /Pages 2 0 R >>");
    Builder.Set(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    Builder.Set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>");
    QByteArray Content;
    for (int i = 0; i < 1000000; ++i)
        Content += "0 0 m 1 1 l S\n";
    // The content is 1,000,000 lines of 14 bytes, 14 MB in all, but so repetitive that it deflates
    // to a small file; the size of the source gives no hint of the work in it.
    Builder.SetStream(4, "/Filter /FlateDecode", PdfBuilder::Deflate(Content));
    Builder.Trailer = "/Root 1 0 R";
    const QString Src = Source(QStringLiteral("operators.pdf"), Builder.Build());
    const QString Dst = Path(QStringLiteral("operators.html"));
    const TToolResult Run = RunTool(DocToHtml, {Src, Dst});
    EXPECT_EQ(Run.ExitCode, 3) << Run.Errors.toStdString();
    EXPECT_TRUE(
        Run.Errors.contains(QStringLiteral("page 1 truncated at 8,388,608 characters of HTML: page output limit")))
        << Run.Errors.toStdString();
    // The HTML limit is 8 << 20 characters, which leaves 1 MiB for whatever surrounds the cut
    // page.
    EXPECT_LT(QFileInfo(Dst).size(), 9 << 20);
}
