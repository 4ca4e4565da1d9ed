// Which exporter answers "PDF": the simple exporter that the reader unit
// registers, replaced by the PDF export subsystem's later in start-up.

#include "pressbench/app/reader_startup.h"
#include "pressbench/app/startup.h"
#include "pressbench/canvas/paged_exporter.h"
#include "pressbench/pdfexport/html_pdf_driver.h"
#include "pressbench/textformats/simple_pdf_export.h"

#include <gtest/gtest.h>

TEST(PdfDocWriter, StartUpRegistrationOrder)
{
    InitializePressbenchUnits();
    // After the whole start-up the export subsystem's class answers.
    const THtPagedExporterClass Full = THtPagedExporter::FindExporter(QStringLiteral("PDF"));
    EXPECT_NE(Full, THtPDFExport::StaticClass());
    EXPECT_TRUE(Full == TxHtPdfWriterExportCJK::StaticClass() || Full == THtPdfWriterExport::StaticClass());
    // The reader unit alone registers the simple exporter ...
    DoneDocumentReaderUnit();
    InitDocumentReaderUnit();
    EXPECT_EQ(THtPagedExporter::FindExporter(QStringLiteral("PDF")), THtPDFExport::StaticClass());
    ASSERT_NE(THtPDFExport::StaticClass(), nullptr);
    EXPECT_EQ(THtPDFExport::StaticClass()->FileFormat(), QStringLiteral("PDF"));
    // ... which the export units, started after it, replace.
    InitHtmlPdfExportUnits();
    EXPECT_EQ(THtPagedExporter::FindExporter(QStringLiteral("PDF")), Full);
}
