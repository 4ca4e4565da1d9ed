/*
 * Tests loading the PDFium library and opening, measuring and rendering documents through
 * TPdfiumDocument. The load result and the load, reparse and open counters are shared by the whole
 * process, so the fixture unloads the library around each test and counter checks compare against
 * values read beforehand.
 */
#include "pressbench/support/pdfium_document.h"

#include "common/test_files.h"
#include "platform/pdfkit/pdf_test_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PdfiumDocument : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UnloadPdfiumLibrary();
        SetPdfiumLibraryFolder(QStringLiteral(PDFIUM_STANDIN_FOLDER));
        WriteTestPdf(Dir.filePath("a4.pdf"), {{595, 842, "A4", 0}, {612, 792, "Letter", 0}});
    }
    void TearDown() override { UnloadPdfiumLibrary(); }

    QTemporaryDir Dir;
};

TEST_F(PdfiumDocument, AbsentLibraryRendersNothing)
{
    // The fresh directory holds no library, so the render below makes the first load attempt and
    // it fails.
    SetPdfiumLibraryFolder(Dir.path());
    QImage Image;
    EXPECT_FALSE(RenderPdfFilePage(Dir.filePath("a4.pdf"), 1, 150, Image, false));
    EXPECT_TRUE(Image.isNull());
    // The failure is remembered, even once the library could be found.
    SetPdfiumLibraryFolder(QStringLiteral(PDFIUM_STANDIN_FOLDER));
    EXPECT_FALSE(LoadPdfiumLibrary());
    TPdfiumDocument Doc;
    EXPECT_FALSE(Doc.Open(Dir.filePath("a4.pdf")));
}

TEST_F(PdfiumDocument, PagesRenderAtTheirSizeInPixels)
{
    TPdfiumDocument Doc;
    ASSERT_TRUE(Doc.Open(Dir.filePath("a4.pdf")));
    EXPECT_EQ(Doc.PageCount(), 2);
    QImage Image;
    ASSERT_TRUE(Doc.RenderPage(1, 150, Image, false));
    // Sizes round to the nearest pixel: 595 points at 150 dpi are 1239.58 and become 1240, 842 are
    // 1754.17 and become 1754.
    EXPECT_EQ(Image.size(), QSize(1240, 1754));
    EXPECT_EQ(Image.format(), QImage::Format_RGB888);
    EXPECT_GT(InkShare(Image, QRect(90, 220, 200, 120)), 0.9);
    EXPECT_EQ(Image.pixelColor(1200, 1700), QColor(Qt::white));
    // A resolution of 0 stands for 150 dpi: 612 x 792 points become 1275 x 1650.
    ASSERT_TRUE(Doc.RenderPage(2, 0, Image, false));
    EXPECT_EQ(Image.size(), QSize(1275, 1650));
    // Pages count from 1, so 0 and 3 lie just outside this two-page file. The image still held
    // page 2, and a failed render has to clear it.
    for (const int Page : {0, 3}) {
        EXPECT_FALSE(Doc.RenderPage(Page, 150, Image, false));
        EXPECT_TRUE(Image.isNull());
    }
    double W = 0, H = 0;
    EXPECT_TRUE(Doc.PageSizePt(1, W, H));
    EXPECT_EQ(QSizeF(W, H), QSizeF(595, 842));
    EXPECT_FALSE(Doc.PageSizePt(3, W, H));
}

TEST_F(PdfiumDocument, FormRenderReloadsAndSameFileStaysOpen)
{
    // A hand-written page with one text field.
    WriteTestFile(Dir.filePath("form.pdf"),
                  "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] >> >> endobj\n"
                  "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
                  "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R] >> endobj\n"
                  "4 0 obj << /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (value) /Rect [20 20 180 60] "
                  "/P 3 0 R >> endobj\n"
                  "trailer << /Root 1 0 R >>\n%%EOF\n");
    TPdfiumDocument Doc;
    ASSERT_TRUE(Doc.Open(Dir.filePath("form.pdf")));
    const int Loads = TPdfiumDocument::Loads();
    const int Reparses = TPdfiumDocument::Reparses();
    // The replace restores the very same path, and opening it again must not load the file a
    // second time.
    EXPECT_TRUE(Doc.Open(Dir.filePath("FORM.pdf").replace(QStringLiteral("FORM.pdf"), QStringLiteral("form.pdf"))));
    EXPECT_EQ(TPdfiumDocument::Loads(), Loads);
    QImage Image;
    // A render with form fields makes the next render reparse the document, whether that one draws
    // the form or not. A plain render does not, so the four calls add 0, 1, 1 and 0 reparses.
    ASSERT_TRUE(Doc.RenderPage(1, 72, Image, true));
    EXPECT_EQ(TPdfiumDocument::Reparses(), Reparses);
    ASSERT_TRUE(Doc.RenderPage(1, 72, Image, true));
    EXPECT_EQ(TPdfiumDocument::Reparses(), Reparses + 1);
    ASSERT_TRUE(Doc.RenderPage(1, 72, Image, false));
    EXPECT_EQ(TPdfiumDocument::Reparses(), Reparses + 2);
    ASSERT_TRUE(Doc.RenderPage(1, 72, Image, false));
    EXPECT_EQ(TPdfiumDocument::Reparses(), Reparses + 2);
    const int Open = TPdfiumDocument::OpenNow();
    Doc.Close();
    EXPECT_EQ(TPdfiumDocument::OpenNow(), Open - 1);
    EXPECT_FALSE(Doc.IsOpen());
}

TEST_F(PdfiumDocument, RefusedPageGivesFalse)
{
    ASSERT_TRUE(SetPdfiumRefusedPage(2));
    TPdfiumDocument Doc;
    ASSERT_TRUE(Doc.Open(Dir.filePath("a4.pdf")));
    QImage Image;
    EXPECT_TRUE(Doc.RenderPage(1, 72, Image, false));
    EXPECT_FALSE(Doc.RenderPage(2, 72, Image, false));
    // Lifting the refusal works on the open document, without opening it again.
    SetPdfiumRefusedPage(0);
    EXPECT_TRUE(Doc.RenderPage(2, 72, Image, false));
}

TEST_F(PdfiumDocument, DamagedAndEmptyFilesAreRefused)
{
    WriteTestFile(Dir.filePath("empty.pdf"), "");
    WriteTestFile(Dir.filePath("bad.pdf"), "%PDF-1.4\nnothing here");
    // One object takes all three failures in turn: an empty file, one with a header but no
    // objects, and a missing one.
    TPdfiumDocument Doc;
    EXPECT_FALSE(Doc.Open(Dir.filePath("empty.pdf")));
    EXPECT_FALSE(Doc.Open(Dir.filePath("bad.pdf")));
    EXPECT_FALSE(Doc.Open(Dir.filePath("missing.pdf")));
}

}  // namespace
