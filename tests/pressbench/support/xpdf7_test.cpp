/*
 * Checks the PDF toolkit class TxPDF and the outline store by writing documents to a temporary
 * folder and reading the results back. Where possible another library judges the output: qpdf for
 * structure, version and outlines, Qt for picture sizes and libtiff for the TIFF pages. Most
 * documents are drawn by shared helpers, while a small hand-written PDF supplies a shifted crop
 * box, an annotation and a font with a subset prefix. Calls mostly report success as 1 or true and
 * failure as 0 or false, and the error text is then read from the same object.
 */
#include "pressbench/support/xpdf7.h"

#include "common/test_files.h"
#include "platform/core/date_time.h"
#include "platform/core/errors.h"
#include "platform/pdfkit/pdf_test_files.h"

#include <QImageReader>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tiffio.h>

namespace {

// One page whose crop box starts at (36, 36), with a square annotation.
QByteArray CroppedPagePdf(int Rotate)
{
    // There is no cross-reference table, so a reader has to find the objects by scanning. The
    // stream length of 38 includes the line end after ET and must be changed together with the
    // text. The crop box measures 559 - 36 = 523 by 806 - 36 = 770.
    return "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
           "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
           "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /CropBox [36 36 559 806] /Rotate "
           + QByteArray::number(Rotate)
           + " /Contents 5 0 R /Annots [4 0 R] /Resources << /Font << /F1 6 0 R >> >> >> endobj\n"
             "4 0 obj << /Type /Annot /Subtype /Square /Rect [100 100 200 200] >> endobj\n"
             "5 0 obj << /Length 38 >> stream\nBT /F1 12 Tf 100 700 Td (Hello) Tj ET\nendstream endobj\n"
             "6 0 obj << /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Arial,Bold >> endobj\n"
             "trailer << /Root 1 0 R >>\n%%EOF\n";
}

// The /Rect of the square annotation as qpdf reads it.
QJsonArray SquareRect(const QString& FileName)
{
    // qpdf writes an array here whose first element is a header and whose second maps object names
    // to objects.
    const QJsonArray Parts = QpdfJson(FileName)["qpdf"].toArray();
    const QJsonObject Objects = Parts.at(1).toObject();
    // Streams carry no "value" key, so they turn into empty objects and simply do not match.
    for (const QJsonValue& Object : Objects) {
        const QJsonObject Value = Object.toObject()["value"].toObject();
        if (Value["/Subtype"].toString() == "/Square")
            return Value["/Rect"].toArray();
    }
    // Without a square the caller reads 0 from the empty array, which matches neither expected
    // position.
    return {};
}

class PdfToolkit : public ::testing::Test
{
protected:
    QString Path(const QString& Name) const { return Dir.filePath(Name); }
    QTemporaryDir Dir;
};

TEST_F(PdfToolkit, PageNames)
{
    // The format settings are shared by the whole process. The separator is fixed because the
    // custom names contain decimals, and it is put back at the end.
    const QChar Separator = FormatSettings().DecimalSeparator;
    FormatSettings().DecimalSeparator = u'.';
    // Sizes are in points and match in either orientation. Units matters for the custom names: 0
    // gives millimetres, 600 x 25.4 / 72 = 211.67, and 1 gives inches, 720 / 72 = 10.
    const struct
    {
        int Width, Height, Units;
        const char* Name;
    } Cases[] = {
        {595, 842, 0, "A4"},
        {842, 595, 0, "A4"},
        {612, 792, 1, "Letter"},
        {1224, 792, 0, "Ledger"},
        {3168, 2448, 0, "ANSI E"},
        {600, 800, 0, "Custom (211.67 x 282.22 mm)"},
        {720, 720, 1, "Custom (10 x 10 inch)"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(TxPDF::PageName(Case.Width, Case.Height, Case.Units), Case.Name);
    FormatSettings().DecimalSeparator = Separator;
}

TEST_F(PdfToolkit, FontsByName)
{
    TxPDF Pdf;
    // Names are matched without regard to case. Adding a font also selects it, and the name comes
    // back in its standard spelling.
    const int Helvetica = Pdf.AddFont(QStringLiteral("helvetica"));
    EXPECT_EQ(Pdf.StandardFontOf(Helvetica), 4);
    EXPECT_EQ(Pdf.GetFontName(), "Helvetica");
    EXPECT_EQ(Pdf.StandardFontOf(Pdf.AddFont(QStringLiteral("COURIER"))), 0);
    EXPECT_EQ(Pdf.StandardFontOf(Pdf.AddFont(QStringLiteral("ZapfDingbats"))), 13);
    const int Arial = Pdf.AddFont(QStringLiteral("Arial"));
    // A name outside the standard fonts still gets a handle, but its standard index is -1.
    EXPECT_EQ(Pdf.StandardFontOf(Arial), -1);

    WriteTestFile(Path("fonts.pdf"), CroppedPagePdf(0));
    ASSERT_EQ(Pdf.LoadFromFile(Path("fonts.pdf"), QString()), 1);
    ASSERT_EQ(Pdf.FindFonts(), 1);
    ASSERT_TRUE(Pdf.SelectFont(1));
    // The file calls the font "ABCDEF+Arial,Bold"; the subset prefix and the style are both cut
    // off.
    EXPECT_EQ(Pdf.GetFontName(), "Arial");
}

TEST_F(PdfToolkit, VersionChangeKeepsOutlines)
{
    TxPDF Pdf;
    DrawTestPages(Pdf, {{595, 842, "1", 0}, {595, 842, "2", 0}});
    // The first argument is the parent: 0 puts the entry at the top level, the returned number
    // puts the next one below it.
    const int Top = Pdf.NewOutline(0, QStringLiteral("Top"), 1, 842);
    Pdf.NewOutline(Top, QStringLiteral("Child"), 2, 400);
    // Neither the current version nor the text "2" changes anything, so 1.4 is still reported.
    // Only the later 1.6 takes effect.
    Pdf.SetVersion(Pdf.GetVersion());
    Pdf.SetVersion(QStringLiteral("2"));
    EXPECT_EQ(Pdf.GetVersion(), "1.4");
    Pdf.SetVersion(QStringLiteral("1.6"));
    ASSERT_TRUE(Pdf.SaveToFile(Path("v.pdf")));
    EXPECT_EQ(QpdfVersion(Path("v.pdf")), "1.6");
    const QJsonArray Outlines = QpdfJson(Path("v.pdf"))["outlines"].toArray();
    ASSERT_EQ(Outlines.size(), 1);
    EXPECT_EQ(Outlines.at(0).toObject()["title"].toString(), "Top");
    const QJsonArray Kids = Outlines.at(0).toObject()["kids"].toArray();
    ASSERT_EQ(Kids.size(), 1);
    EXPECT_EQ(Kids.at(0).toObject()["title"].toString(), "Child");
    // The destination array is page, type, left, top, zoom, so index 3 is the top of 400 given
    // above.
    EXPECT_EQ(Kids.at(0).toObject()["dest"].toArray().at(3).toDouble(), 400);
}

TEST_F(PdfToolkit, NormalizePageMovesAnnotationsOfUnrotatedPages)
{
    for (const int Rotate : {0, 90}) {
        SCOPED_TRACE(Rotate);
        WriteTestFile(Path("crop.pdf"), CroppedPagePdf(Rotate));
        TxPDF Pdf;
        ASSERT_EQ(Pdf.LoadFromFile(Path("crop.pdf"), QString()), 1);
        EXPECT_EQ(Pdf.NormalizePage(1, 0), 1);
        EXPECT_EQ(Pdf.CropBox(1), (TPdfKitBox{0, 0, 523, 770}));
        ASSERT_TRUE(Pdf.SaveToFile(Path("normal.pdf")));
        // Moving the crop box corner from (36, 36) to the origin shifts the annotation to 100 - 36
        // = 64. On the page rotated by 90 degrees the annotation keeps its 100, although the box
        // is moved just the same.
        const double Expected = Rotate == 0 ? 64 : 100;
        EXPECT_EQ(SquareRect(Path("normal.pdf")).at(0).toDouble(), Expected);
        EXPECT_EQ(SquareRect(Path("normal.pdf")).at(1).toDouble(), Expected);
        // The box now starts at the origin, so a second call finds nothing to do and answers 0.
        EXPECT_EQ(Pdf.NormalizePage(1, 0), 0);
    }
}

TEST_F(PdfToolkit, LastErrorTexts)
{
    // A valid header with no objects behind it.
    WriteTestFile(Path("bad.pdf"), "%PDF-1.4\nbroken");
    TxPDF Locked;
    DrawTestPages(Locked, {{595, 842, "x", 0}});
    ASSERT_TRUE(Locked.Encrypt(QStringLiteral("owner"), QStringLiteral("user"), pksAES256, pkpAll));
    ASSERT_TRUE(Locked.SaveToFile(Path("locked.pdf")));
    const struct
    {
        const char* File;
        const char* Text;
    } Cases[] = {
        {"missing.pdf", "File not found"},
        {"bad.pdf", "Invalid file structure, file is damaged"},
        {"locked.pdf", "Invalid password"},
    };
    for (const auto& Case : Cases) {
        // A new object for each case, so that no error text is carried over from the one before.
        TxPDF Pdf;
        EXPECT_EQ(Pdf.LoadFromFile(Path(Case.File), QString()), 0);
        EXPECT_EQ(Pdf.LastErrorStr(), Case.Text);
        EXPECT_TRUE(Pdf.LoadedPdf().isEmpty());
    }
    TxPDF Pdf;
    // The same file opens with the user password, so the failure above came from the empty one.
    EXPECT_EQ(Pdf.LoadFromFile(Path("locked.pdf"), QStringLiteral("user")), 1);
    EXPECT_EQ(Pdf.LoadedPdf(), Path("locked.pdf"));
    // A known code has its own text; an unknown one is named by its number.
    EXPECT_EQ(PdfKitErrorText(501), "The specified FileHandle was invalid");
    EXPECT_EQ(PdfKitErrorText(77), "Unknown error: 77");
    EXPECT_FALSE(Pdf.SetPDFAModeEx(2, true));
    EXPECT_FALSE(Pdf.SaveToXPS(Path("x.xps")));
}

TEST_F(PdfToolkit, RenderDocumentToPageNames)
{
    TxPDF Pdf;
    DrawTestPages(Pdf, {{595, 842, "1", 0}, {612, 792, "2", 0}, {420, 595, "3", 0}});
    // The range 9 to 2 is cut to the three existing pages and read in either direction, so pages 2
    // and 3 are written. At 36 dpi a point becomes half a pixel: 612 x 792 gives 306 x 396, and
    // 595 / 2 = 297.5 rounds up to 298.
    EXPECT_EQ(Pdf.RenderDocumentToPageNames(36, 9, 2, prfPNG, Path("p%p.png")), 1);
    EXPECT_FALSE(QFileInfo::exists(Path("p1.png")));
    EXPECT_EQ(QImageReader(Path("p2.png")).size(), QSize(306, 396));
    EXPECT_EQ(QImageReader(Path("p3.png")).size(), QSize(210, 298));
    // Without %p in the name, the page number goes before the extension.
    EXPECT_EQ(Pdf.RenderDocumentToPageNames(36, 1, 1, prfJPEG, Path("page.jpg")), 1);
    EXPECT_TRUE(QFileInfo::exists(Path("page1.jpg")));
    EXPECT_EQ(Pdf.RenderDocumentToPageNames(36, 1, 1, prfWMF, Path("w%p.wmf")), 0);
    EXPECT_THROW(Pdf.RenderDocumentToPageNames(36, 1, 1, prfPNG, Path("no/such/folder/p%p.png")), EFCreateError);
    EXPECT_EQ(Pdf.RenderPageToFile(36, 1, prfGIF, Path("p.gif")), 1);
    EXPECT_EQ(QImageReader(Path("p.gif")).format(), "gif");
    EXPECT_EQ(Pdf.RenderPageToFile(36, 1, prfEMF, Path("p.emf")), 1);
    // Bytes 40 to 43 of an EMF header hold this signature.
    EXPECT_TRUE(ReadTestFile(Path("p.emf")).mid(40, 4) == " EMF");
    // One file per page, numbered before the extension like the pictures.
    ASSERT_TRUE(Pdf.SaveToEPS(Path("all.eps")));
    EXPECT_TRUE(ReadTestFile(Path("all1.eps")).startsWith("%!PS-Adobe-3.0 EPSF"));
    EXPECT_TRUE(QFileInfo::exists(Path("all3.eps")));
}

TEST_F(PdfToolkit, ExtractFilePagesWithRanges)
{
    WriteTestPdf(Path("src.pdf"), {{595, 842, "one", 0}, {842, 595, "two", 0}, {612, 792, "three", 0}});
    TxPDF Pdf;
    // The reversed range again selects pages 2 and 3 in document order: the first page of the
    // result has the landscape size of source page 2.
    ASSERT_TRUE(Pdf.ExtractFilePagesEx2(Path("src.pdf"), QString(), Path("out.pdf"), QStringLiteral("3-2")));
    TxPDF Out;
    ASSERT_EQ(Out.LoadFromFile(Path("out.pdf"), QString()), 1);
    ASSERT_EQ(Out.PageCount(), 2);
    EXPECT_EQ(Out.ViewedPageSize(1), QSizeF(842, 595));
    // The source page was written with the word "two", yet the extracted page gives no text.
    EXPECT_TRUE(Out.PageText(1).trimmed().isEmpty());
    EXPECT_FALSE(Pdf.ExtractFilePagesEx2(Path("missing.pdf"), QString(), Path("none.pdf"), QStringLiteral("1")));
}

TEST_F(PdfToolkit, HandlesPicturesAndTiff)
{
    WriteTestPdf(Path("src.pdf"), {{595, 842, "one", 0}, {595, 842, "two", 0}});
    TxPDF Pdf;
    const int Handle = Pdf.DAOpenFileReadOnly(Path("src.pdf"), QString());
    ASSERT_GT(Handle, 0);
    EXPECT_EQ(Pdf.DAGetPageCount(Handle), 2);
    EXPECT_EQ(Pdf.DACloseFile(Handle), 1);
    // The handle is used up by the first close. 0 is also what a failed open returns, so valid
    // handles are positive.
    EXPECT_EQ(Pdf.DACloseFile(Handle), 0);
    EXPECT_EQ(Pdf.DAOpenFile(Path("missing.pdf"), QString()), 0);

    ASSERT_EQ(Pdf.LoadFromFile(Path("src.pdf"), QString()), 1);
    // Blanks in the page range are accepted.
    EXPECT_EQ(Pdf.RenderAsMultipageTIFFToFile(40, QStringLiteral(" 1 - 2 "), 1, 0, Path("bw.tif")), 1);
    TIFF* Tiff = TIFFOpen(QFile::encodeName(Path("bw.tif")).constData(), "r");
    ASSERT_NE(Tiff, nullptr);
    EXPECT_EQ(TIFFNumberOfDirectories(Tiff), 2);
    // Must be 16 bits wide, because TIFFGetField writes through an untyped variable argument.
    uint16_t Compression = 0;
    TIFFGetField(Tiff, TIFFTAG_COMPRESSION, &Compression);
    EXPECT_EQ(Compression, COMPRESSION_CCITTFAX4);
    TIFFClose(Tiff);

    // Read before the conversion, so that the empty text afterwards is known to be its effect.
    EXPECT_TRUE(Pdf.PageText(1).contains(QStringLiteral("one")));
    Pdf.MakeNonSearchable();
    EXPECT_EQ(Pdf.PageCount(), 2);
    EXPECT_TRUE(Pdf.PageText(1).trimmed().isEmpty());
    Pdf.FixProducer();
    EXPECT_EQ(Pdf.Information(QStringLiteral("Producer")), "Brevanta");
}

TEST(OutlineStore, RebuildsTreeAndDestinations)
{
    TxPDF Pdf;
    DrawTestPages(Pdf, {{595, 842, "1", 0}, {595, 842, "2", 0}, {595, 842, "3", 0}});
    const int A = Pdf.NewOutline(0, QStringLiteral("A"), 1, 842);
    const int B = Pdf.NewOutline(A, QStringLiteral("B"), 3, 842);
    // Gives B a left position and no top, so that the store has to keep a missing value apart from
    // zero.
    Pdf.SetOutlineDestination(B, 3, 20, std::nullopt);
    Pdf.NewOutline(0, QStringLiteral("C"), 2, 842);
    TOutlineStore Store(Pdf);
    ASSERT_EQ(Store.Tree().size(), 2u);
    const TPDFOutline& Stored = Store.Tree().front().Children.front().Outline;
    EXPECT_EQ(Stored.Title, "B");
    EXPECT_EQ(Stored.Page, 3);
    EXPECT_TRUE(Stored.HasTarget);
    EXPECT_FALSE(Stored.LeftIsNull);
    EXPECT_TRUE(Stored.TopIsNull);
    EXPECT_EQ(Stored.Left, 20);
    // With the outlines gone from the document, Restore can only work from what the store has
    // kept.
    Pdf.ClearOutlines();
    Store.Restore();
    const auto Outlines = Pdf.Outlines();
    ASSERT_EQ(Outlines.size(), 2u);
    EXPECT_EQ(Outlines[0].Title, "A");
    EXPECT_EQ(Outlines[1].Page, 2);
    ASSERT_EQ(Outlines[0].Children.size(), 1u);
    EXPECT_EQ(Outlines[0].Children[0].Page, 3);
    EXPECT_EQ(Outlines[0].Children[0].Left, 20);
    EXPECT_FALSE(Outlines[0].Children[0].Top.has_value());
}

}  // namespace
