/*
 * Tests the conversion of PDF pages to image files, from the scan that picks an engine to the
 * files and reports that come out. Documents with a shading pattern go to PDFium, others to the
 * kit, and the kit also takes over when PDFium is absent or refuses a page. The fixture collects
 * engine reports in Reports, so a test can check which engine did the work as well as the images.
 * Library state, the refused page and the report receiver are process-wide, so they are set up and
 * undone around each test.
 */
#include "pressbench/support/pdf_to_image.h"

#include "common/test_files.h"
#include "platform/pdfkit/pdf_test_files.h"
#include "pressbench/support/info_notes.h"
#include "pressbench/support/pdfium_document.h"

#include <QImageReader>
#include <QLinearGradient>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tiffio.h>

namespace {

// Pages filled with an axial gradient: the writer stores it as a shading
// pattern of type 2.
void WriteShadedPdf(const QString& FileName, int Pages)
{
    TPdfKitCanvas Canvas;
    for (int Page = 1; Page <= Pages; ++Page) {
        QPainter& Painter = Canvas.NewPage(595, 842);
        QLinearGradient Gradient(0, 0, 595, 0);
        Gradient.setColorAt(0, Qt::blue);
        Gradient.setColorAt(1, Qt::yellow);
        Painter.fillRect(QRectF(50, 50, 400, 300), Gradient);
    }
    TPdfKitDocument Doc;
    // A failed ASSERT leaves this helper but not the calling test, which goes on and fails later
    // on the file that was not written.
    ASSERT_TRUE(Canvas.Finish(Doc));
    ASSERT_TRUE(Doc.SaveToFile(FileName));
}

class PdfToImage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The outcome of loading the library is remembered until it is unloaded, so a folder set
        // without this call could have no effect.
        UnloadPdfiumLibrary();
        SetPdfiumLibraryFolder(QStringLiteral(PDFIUM_STANDIN_FOLDER));
        SetEngineReportReceiver([this](const QString& Report, const QString&) { Reports.append(Report); });
    }
    void TearDown() override
    {
        // The receiver captures this fixture and must be gone before the fixture is destroyed.
        SetEngineReportReceiver(nullptr);
        SetPdfiumRefusedPage(0);
        UnloadPdfiumLibrary();
    }
    QString Path(const QString& Name) const { return Dir.filePath(Name); }

    QTemporaryDir Dir;
    QStringList Reports;
};

TEST_F(PdfToImage, ShadingScanFindsTypeTwoOnly)
{
    // The value must be the whole token 2 after white space, line breaks included. 2.5 and 22
    // merely begin with it, and /PatternType2 is a different name.
    const struct
    {
        QByteArray Text;
        bool Found;
    } Cases[] = {
        {"<< /PatternType 2 /Shading 5 0 R >>", true},
        {"<< /PatternType\r\n2\n>>", true},
        {"<< /PatternType 2.5 >>", false},
        {"<< /PatternType 22 >>", false},
        {"<< /PatternType2 >>", false},
        {"<< /PatternType 1 >>", false},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Text.toStdString());
        WriteTestFile(Path("s.pdf"), "%PDF-1.4\n" + Case.Text + "\n");
        // Starting from true shows that the scan itself writes false.
        bool TooBig = true;
        EXPECT_EQ(HasShadingPattern(Path("s.pdf"), TooBig), Case.Found);
        EXPECT_FALSE(TooBig);
    }
    // Across the boundary of the first 1 MiB chunk.
    QByteArray Large(1048576 - 6, ' ');
    // 1048570 spaces leave room for 6 bytes in the first chunk: "/Patte" ends it and "rnType 2 >>"
    // opens the next, so a scan without overlap between chunks would miss the match.
    Large += "/PatternType 2 >>";
    WriteTestFile(Path("large.pdf"), Large);
    bool TooBig = false;
    EXPECT_TRUE(HasShadingPattern(Path("large.pdf"), TooBig));
    WriteTestFile(Path("empty.pdf"), "");
    EXPECT_FALSE(HasShadingPattern(Path("empty.pdf"), TooBig));
}

TEST_F(PdfToImage, EngineChoiceAndReports)
{
    WriteShadedPdf(Path("shaded.pdf"), 1);
    WriteTestPdf(Path("plain.pdf"), {{595, 842, "plain", 0}});
    EXPECT_EQ(ChooseEngine(Path("plain.pdf")), pieKitNoShading);
    EXPECT_EQ(ChooseEngine(Path("shaded.pdf")), piePdfium);
    // Unloading makes the next choice look for the library again, this time in a folder that has
    // none.
    UnloadPdfiumLibrary();
    SetPdfiumLibraryFolder(Dir.path());
    EXPECT_EQ(ChooseEngine(Path("shaded.pdf")), pieKitNoPdfium);

    // Engine 1 is the ordinary case and gives no text. With pages 1-5, page 3 refused and 2 pages
    // done, both engines are named, as the kit finishes from page 3. If page 1 is refused, PDFium
    // has done nothing and the kit stands alone. A first page of 0 prints as "none".
    const struct
    {
        int Engine, First, Last, Refused, Pdfium;
        const char* Text;
    } Cases[] = {
        {1, 1, 3, 0, 0, ""},
        {2, 1, 3, 0, 0, "engine=debenu reason=file>200MB pages=1-3 ms=7"},
        {3, 1, 1, 0, 0, "engine=debenu reason=pdfium-unavailable pages=1-1 ms=7"},
        {4, 1, 2, 0, 2, "engine=pdfium reason=shading-pattern pages=1-2 ms=7"},
        {4, 1, 2, 0, 0, "engine=debenu reason=no-pages pages=1-2 ms=7"},
        {4, 1, 5, 3, 2, "engine=pdfium+debenu reason=pdfium-refused page=3 pdfium=2 pages=1-5 ms=7"},
        {4, 1, 5, 1, 0, "engine=debenu reason=pdfium-refused page=1 pages=1-5 ms=7"},
        {3, 0, 0, 0, 0, "engine=debenu reason=pdfium-unavailable pages=none ms=7"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(FormatEngineReason(Case.Engine, Case.First, Case.Last, 7, Case.Refused, Case.Pdfium), Case.Text);
}

TEST_F(PdfToImage, LimitDpiKeepsPagesWithinFortyMillionPixels)
{
    TPdfKitDocument Small, Large;
    DrawTestPages(Small, {{720, 720, "10 in", 0}});
    DrawTestPages(Large, {{595, 842, "A4", 0}, {1440, 1440, "20 in", 0}});
    // 10 inches at 600 dpi give 6000 x 6000, or 36 million pixels, which fits.
    EXPECT_EQ(LimitDpi(Small, 600, MaxPageImagePixels), 600);
    // The largest page decides, not the first. For 20 inches, 316 dpi gives 6320 x 6320 = 39942400
    // pixels, while 317 would give 40195600 and pass the limit.
    EXPECT_EQ(LimitDpi(Large, 600, MaxPageImagePixels), 316);
    // Even an impossible limit gives 1 dpi, not 0.
    EXPECT_EQ(LimitDpi(Large, 600, 1), 1);
}

TEST_F(PdfToImage, PagesGetNumberedNamesAndOnePageKeepsDest)
{
    WriteTestPdf(Path("one.pdf"), {{595, 842, "one", 0}});
    ASSERT_TRUE(ConvertPdfToImage(Path("one.pdf"), Path("a.png"), false, -1, 96));
    EXPECT_FALSE(QFileInfo::exists(Path("a1.png")));
    // The kit cuts the last partial pixel.
    EXPECT_EQ(QImageReader(Path("a.png")).size(), QSize(793, 1123));
    EXPECT_TRUE(Reports.isEmpty());

    WriteTestPdf(Path("two.pdf"), {{595, 842, "1", 0}, {612, 792, "2", 0}});
    // Dots inside the base name become underscores before the page number is added, so b.v2.jpg
    // turns into b_v2_1.jpg. The true argument has the source deleted after the conversion, and 72
    // dpi makes one pixel per point.
    ASSERT_TRUE(ConvertPdfToImage(Path("two.pdf"), Path("b.v2.jpg"), true, -1, 72));
    EXPECT_EQ(QImageReader(Path("b_v2_1.jpg")).size(), QSize(595, 842));
    EXPECT_EQ(QImageReader(Path("b_v2_2.jpg")).size(), QSize(612, 792));
    EXPECT_FALSE(QFileInfo::exists(Path("two.pdf")));
}

TEST_F(PdfToImage, OtherWriterFormatsAndThumbnails)
{
    WriteTestPdf(Path("p.pdf"), {{595, 842, "p", 0}});
    for (const char* Name : {"p.webp", "p.thm", "p.gif", "p.emf", "p.eps", "p.bmp"}) {
        SCOPED_TRACE(Name);
        ASSERT_TRUE(ConvertPdfToImage(Path("p.pdf"), Path(Name), false, -1, 30));
        EXPECT_GT(QFileInfo(Path(Name)).size(), 100);
    }
    // The suffix .thm says nothing about the content, so the reader is told to expect JPEG.
    EXPECT_EQ(QImageReader(Path("p.thm"), "jpg").size(), QSize(248, 351));
    EXPECT_EQ(QImageReader(Path("p.gif")).format(), "gif");
    EXPECT_EQ(QImageReader(Path("p.webp")).format(), "webp");
    EXPECT_FALSE(ConvertPdfToImage(Path("p.pdf"), Path("p.wmf"), false, -1, 30));
}

TEST_F(PdfToImage, UnwritableFormatLeavesOneDeferredNote)
{
    QStringList Notes;
    // The second sink receives deferred notes, and its lambda refers to the local Notes. The old
    // sinks must therefore be put back before the test returns, which is why the check in between
    // is an EXPECT and not an ASSERT.
    const TInfoNoteSinks Old = SetInfoNoteSinks({{}, [&](const QString& Note, const QString&) { Notes.append(Note); }});
    WriteTestPdf(Path("p.pdf"), {{595, 842, "p", 0}});
    EXPECT_FALSE(ConvertPdfToImage(Path("p.pdf"), Path("p.xyz"), false, -1, 96));
    FlushDeferredInfo();
    SetInfoNoteSinks(Old);
    EXPECT_EQ(Notes, QStringList{"Sorry, the result cannot be saved as XYZ: this image format cannot be written."});
}

TEST_F(PdfToImage, RefusedPageHandsTheRestToTheKit)
{
    WriteShadedPdf(Path("five.pdf"), 5);
    // Pages 1 and 2 come from PDFium and 3 to 5 from the kit, yet the numbering of the files has
    // no gap and one report covers the whole run.
    ASSERT_TRUE(SetPdfiumRefusedPage(3));
    ASSERT_TRUE(ConvertPdfToImage(Path("five.pdf"), Path("out.png"), false, -1, 36));
    for (int Page = 1; Page <= 5; ++Page)
        EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("out_%1.png").arg(Page)))) << Page;
    ASSERT_EQ(Reports.size(), 1);
    EXPECT_TRUE(Reports.first().startsWith(
        "Convert_PDF_to_Image: engine=pdfium+debenu reason=pdfium-refused page=3 pdfium=2 pages=1-5 ms="))
        << Reports.first().toStdString();
}

TEST_F(PdfToImage, TiffTargetsGetOneMultiPageFile)
{
    WriteTestPdf(Path("three.pdf"), {{595, 842, "1", 0}, {595, 842, "2", 0}, {595, 842, "3", 0}});
    ASSERT_TRUE(ConvertPdfToImage(Path("three.pdf"), Path("all.tif"), false, -1, 50));
    TIFF* Tiff = TIFFOpen(QFile::encodeName(Path("all.tif")).constData(), "r");
    ASSERT_NE(Tiff, nullptr);
    EXPECT_EQ(TIFFNumberOfDirectories(Tiff), 3);
    TIFFClose(Tiff);
    // The working file must not stay behind beside the result.
    EXPECT_FALSE(QFileInfo::exists(Path("all.tif.part~")));

    // Shaded pages go through PDFium until it refuses one.
    WriteShadedPdf(Path("shaded.pdf"), 3);
    Reports.clear();
    ASSERT_TRUE(ConvertPdfToImage(Path("shaded.pdf"), Path("shaded.tif"), false, -1, 50));
    ASSERT_EQ(Reports.size(), 1);
    EXPECT_TRUE(Reports.first().startsWith("Convert_PDF_to_Image: engine=pdfium reason=shading-pattern pages=1-3"));
    // A TIFF is not shared between engines: when page 2 is refused, the report names the kit alone
    // for pages 1-3, unlike the separate PNG files above, where the pages already done are kept.
    ASSERT_TRUE(SetPdfiumRefusedPage(2));
    Reports.clear();
    ASSERT_TRUE(ConvertPdfToImage(Path("shaded.pdf"), Path("refused.tif"), false, -1, 50));
    ASSERT_EQ(Reports.size(), 1);
    EXPECT_TRUE(
        Reports.first().startsWith("Convert_PDF_to_Image: engine=debenu reason=pdfium-refused page=2 pages=1-3"));
    EXPECT_FALSE(QFileInfo::exists(Path("refused.tif.pdfium~")));
    Tiff = TIFFOpen(QFile::encodeName(Path("refused.tif")).constData(), "r");
    ASSERT_NE(Tiff, nullptr);
    EXPECT_EQ(TIFFNumberOfDirectories(Tiff), 3);
    TIFFClose(Tiff);
}

TEST_F(PdfToImage, PageSizesMatchTheReferenceRenderer)
{
    WriteTestPdf(Path("mixed.pdf"), {{420, 595, "A5", 0}, {842, 595, "A4 landscape", 0}});
    ASSERT_TRUE(ConvertPdfToImage(Path("mixed.pdf"), Path("m.png"), false, -1, 150));
    RunTool(QStringLiteral("pdftoppm"), {"-r", "150", "-png", Path("mixed.pdf"), Path("ref")});
    // The reference counts a partial pixel as a whole one; the kit drops it.
    for (int Page = 1; Page <= 2; ++Page) {
        // At 150 dpi 420 points make exactly 875 pixels, but 595 make 1239.6, so the two renderers
        // may differ by one.
        const QSize Ours = QImageReader(Path(QStringLiteral("m_%1.png").arg(Page))).size();
        const QSize Reference = QImageReader(Path(QStringLiteral("ref-%1.png").arg(Page))).size();
        EXPECT_LE(std::abs(Ours.width() - Reference.width()), 1) << Page;
        EXPECT_LE(std::abs(Ours.height() - Reference.height()), 1) << Page;
    }
}

}  // namespace
