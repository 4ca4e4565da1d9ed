// Books and compiled help converted by doc_to_pdf_run: the pictures they
// hold reach the PDF, while what they name on the disk (absolute paths,
// file: addresses, ".." out of the archive) does not, even where such a
// file exists; the dropped references are counted in the tool's line.

#include "common/test_png.h"
#include "common/zip_bytes.h"
#include "conversion_tool_runs.h"
#include "pressbench/office/books/chm_test_archives.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// One picture of the archive at Inside and nine references to files
// outside it (Outside is the absolute path of a real picture), on pictures,
// a style and an object.
QByteArray Page(const QByteArray& Inside, const QByteArray& Outside)
{
    return "<p>Book page</p><img src=\"" + Inside + "\"/><img src=\"/etc/hostname\"/><img src=\"" + Outside
           + "\"/><img src=\"file://" + Outside + "\"/><img src=\" FILE://" + Outside
           + " \"/><img src=\"../../x.png\"/><img src=\"..%2f..%2fx.png\"/>"
             "<p style=\"background: url('../../x.png'); height: 20px\">styled</p>"
             "<svg width=\"40\" height=\"40\"><image href=\"../../x.png\" width=\"40\" height=\"40\"/></svg>"
             "<object data=\"../../x.png\"></object>";
}

}  // namespace

class BookReferencesTool : public DocumentConversionTools
{
protected:
    // The source lies in a/b/ with a real picture in the folder two above
    // it, where "../../x.png" from the page would find it.
    void SetUp() override
    {
        DocumentConversionTools::SetUp();
        QImage Outside(80, 60, QImage::Format_RGB32);
        Outside.fill(Qt::blue);
        ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("a/b"))));
        ASSERT_TRUE(Outside.save(Path(QStringLiteral("x.png"))));
        ASSERT_TRUE(Outside.save(Path(QStringLiteral("a/x.png"))));
        ASSERT_TRUE(Outside.save(Path(QStringLiteral("a/b/x.png"))));
    }

    QByteArray Outside() const { return Path(QStringLiteral("x.png")).toUtf8(); }

    // Converts Src and expects one picture, the archive's, in the PDF and
    // every outside reference dropped.
    void ExpectOnlyTheArchivePicture(const QString& Src, int Dropped)
    {
        const QString Dst = Src + QStringLiteral(".pdf");
        const TToolResult Run = RunTool(DocToPdf, {Src, Dst});
        ASSERT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
        EXPECT_TRUE(PdfText(Dst).contains(QStringLiteral("Book page")));
        EXPECT_EQ(PdfImageCount(Dst), 1) << Run.Errors.toStdString();
        EXPECT_TRUE(Run.Errors.contains(QStringLiteral("%1 references outside the document dropped").arg(Dropped)))
            << Run.Errors.toStdString();
    }
};

TEST_F(BookReferencesTool, EpubEmbedsOnlyItsOwnPictures)
{
    const QByteArray Opf =
        "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\"><metadata/>"
        "<manifest><item id=\"c\" href=\"Text/c.xhtml\" media-type=\"application/xhtml+xml\"/>"
        "<item id=\"s\" href=\"Styles/s.css\" media-type=\"text/css\"/></manifest>"
        "<spine><itemref idref=\"c\"/></spine></package>";
    const QByteArray Chapter = "<?xml version=\"1.0\" encoding=\"utf-8\"?><html xmlns=\"http://www.w3.org/1999/xhtml\">"
                               "<head><title>t</title></head><body>"
                               + Page("../Images/a.png", Outside()) + "</body></html>";
    const QByteArray Book = MakeZipBytes(
        {{"mimetype", "application/epub+zip"},
         {"META-INF/container.xml",
          "<?xml version=\"1.0\"?><container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
          "<rootfiles><rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>"
          "</rootfiles></container>"},
         {"OEBPS/content.opf", Opf},
         {"OEBPS/Text/c.xhtml", Chapter},
         {"OEBPS/Styles/s.css", "p { background-image: url(file://" + Outside() + ") }"},
         {"OEBPS/Images/a.png", PngBytes()}});
    ExpectOnlyTheArchivePicture(Source(QStringLiteral("a/b/book.epub"), Book), 10);
}

TEST_F(BookReferencesTool, CompiledHelpEmbedsOnlyItsOwnPictures)
{
    TTestArchive Archive;
    Archive.AddStored("/images/a.png", PngBytes());
    Archive.AddStored("/index.htm", "<html><body>" + Page("images/a.png", Outside()) + "</body></html>");
    ExpectOnlyTheArchivePicture(Source(QStringLiteral("a/b/help.chm"), Archive.Build()), 9);
}
