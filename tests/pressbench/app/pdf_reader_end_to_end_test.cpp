// PDF files made by LibreOffice and by the program's own HTML-to-PDF export,
// converted through the registry after the program's start-up, and checked
// against the poppler tools: page count and sizes, link targets, and each
// page's SVG rasterised by rsvg-convert against pdftoppm's rendering.

#include "end_to_end_test_support.h"

#include "common/coarse_difference.h"
#include "common/tool_run.h"
#include "pressbench/app/startup.h"
#include "pressbench/canvas/document_converters.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The registry reads from a device, so the bytes go into a buffer opened read-only. The type is
// named outright, which sends them to the converter registered as "PDF".
QString ConvertPdf(const QByteArray& Pdf)
{
    QBuffer Buffer;
    Buffer.setData(Pdf);
    Buffer.open(QIODevice::ReadOnly);
    return THtDocumentConverter::StreamtoHTML(Buffer, QStringLiteral("PDF"));
}

// Both lists of sizes are brought to this unit before Check compares them: pdfinfo prints points,
// the HTML carries CSS pixels.
struct TPdfPageSize
{
    double Width, Height;  // points
};

// pdfinfo prints a numbered size line for each page only when it is given a page range; without
// one it prints a single "Page size:" line, which the pattern would not match. Pages past 1000 are
// not listed. A failed run is recorded here and the list stays empty, which then stops Check.
std::vector<TPdfPageSize> PdfInfoSizes(const QString& File)
{
    QByteArray Out;
    EXPECT_EQ(RunTool(QStringLiteral("pdfinfo"),
                      {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1000"), File},
                      Out),
              0);
    std::vector<TPdfPageSize> Sizes;
    static const QRegularExpression Size(QStringLiteral("Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
    for (auto It = Size.globalMatch(QString::fromUtf8(Out)); It.hasNext();) {
        const auto M = It.next();
        Sizes.push_back({M.captured(1).toDouble(), M.captured(2).toDouble()});
    }
    return Sizes;
}

// Takes the sizes from the doc-section tags in document order. CSS counts 96 pixels to the inch
// and a point is 1/72 inch, so 816px becomes 816 * 72 / 96 = 612 points.
std::vector<TPdfPageSize> HtmlSizes(const QString& Html)
{
    std::vector<TPdfPageSize> Sizes;
    static const QRegularExpression Size(QStringLiteral("<doc-section [^>]*size=\"([\\d.]+)px ([\\d.]+)px"));
    for (auto It = Size.globalMatch(Html); It.hasNext();) {
        const auto M = It.next();
        Sizes.push_back({M.captured(1).toDouble() * 72 / 96, M.captured(2).toDouble() * 72 / 96});
    }
    return Sizes;
}

// Returns the link targets in the order of pdftohtml's output, duplicates included. The output is
// XML, so an ampersand in a target arrives as "&amp;amp;" and is turned back before the
// comparison; other entities stay as they are.
QStringList PopplerLinks(const QString& File)
{
    QByteArray Out;
    EXPECT_EQ(
        RunTool(QStringLiteral("pdftohtml"),
                {QStringLiteral("-xml"), QStringLiteral("-stdout"), QStringLiteral("-i"), QStringLiteral("-q"), File},
                Out),
        0);
    QStringList Links;
    static const QRegularExpression Href(QStringLiteral("<a href=\"([^\"]*)\""));
    for (auto It = Href.globalMatch(QString::fromUtf8(Out)); It.hasNext();)
        Links.append(It.next().captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&")));
    return Links;
}

// The match is lazy and ends at the first closing tag, so each page's drawing becomes an entry of
// its own instead of one match from the first page to the last. The dot has to match line breaks
// as well, because a drawing may span many lines.
QStringList PageSvgs(const QString& Html)
{
    QStringList Svgs;
    static const QRegularExpression Svg(QStringLiteral("<svg .*?</svg>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    for (auto It = Svg.globalMatch(Html); It.hasNext();)
        Svgs.append(It.next().captured(0));
    return Svgs;
}

// Renders into fixed file names in Dir, so each call overwrites the page before it. That works
// because the picture is loaded into memory before the function returns.
QImage RenderSvg(const QString& Svg, const QString& Dir, int Width, int Height)
{
    const QString File = Dir + QStringLiteral("/page.svg");
    QFile F(File);
    EXPECT_TRUE(F.open(QIODevice::WriteOnly));
    // The page's own size instead of the 100 % its div gives it.
    QString Sized = Svg;
    Sized.replace(QStringLiteral("width=\"100%\" height=\"100%\""),
                  QStringLiteral("width=\"%1\" height=\"%2\"").arg(Width).arg(Height));
    F.write(Sized.toUtf8());
    // Closing writes the buffered bytes out; the converter is a separate process and must find the
    // whole file.
    F.close();
    QByteArray Out;
    const QString Png = Dir + QStringLiteral("/page.png");
    EXPECT_EQ(RunTool(QStringLiteral("rsvg-convert"),
                      {QStringLiteral("-w"), QString::number(Width), QStringLiteral("-h"), QString::number(Height),
                       QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"), Png, File},
                      Out),
              0)
        << Out.toStdString();
    // A missing or unreadable file gives a null image, which stays null through the conversion and
    // is caught by Check. Both renderers' pictures are brought to the same pixel format for the
    // comparison.
    return QImage(Png).convertToFormat(QImage::Format_RGB32);
}

// Page counts from 1, as poppler does. Width and height are both forced, so the picture has
// exactly the size of the one from RenderSvg, and "-singlefile" keeps the page number out of the
// file name, which makes Base plus ".png" the name to load.
QImage RenderPdfPage(const QString& Pdf, const QString& Dir, int Page, int Width, int Height)
{
    QByteArray Out;
    const QString Base = Dir + QStringLiteral("/poppler");
    EXPECT_EQ(RunTool(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-f"), QString::number(Page), QStringLiteral("-l"), QString::number(Page),
                       QStringLiteral("-scale-to-x"), QString::number(Width), QStringLiteral("-scale-to-y"),
                       QString::number(Height), QStringLiteral("-png"), QStringLiteral("-singlefile"), Pdf, Base},
                      Out),
              0)
        << Out.toStdString();
    return QImage(Base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

class PdfReaderEndToEnd : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. ConvertPdf needs the registrations that this
    // start-up makes.
    static void SetUpTestSuite() { InitializePressbenchUnits(); }

    // Converts File and compares it with the poppler tools; Tolerance is the
    // share of cells allowed to differ (the SVG is rendered without the
    // page's style sheet and web fonts).
    void Check(const QString& File, double Tolerance)
    {
        SCOPED_TRACE(File.toStdString());
        const QString Html = ConvertPdf(ReadAll(File));
        const std::vector<TPdfPageSize> Expected = PdfInfoSizes(File);
        const std::vector<TPdfPageSize> Ours = HtmlSizes(Html);
        ASSERT_FALSE(Expected.empty());
        // The loops below index both lists with the same number, so unequal page counts must end
        // the check here. An ASSERT leaves only Check; the calling test goes on after it.
        ASSERT_EQ(Ours.size(), Expected.size());
        for (std::size_t i = 0; i < Ours.size(); ++i) {
            // Half a point leaves room for the rounding of the sizes in pdfinfo's output and in
            // the HTML.
            EXPECT_NEAR(Ours[i].Width, Expected[i].Width, 0.5);
            EXPECT_NEAR(Ours[i].Height, Expected[i].Height, 0.5);
        }
        const QStringList Svgs = PageSvgs(Html);
        // One drawing per page, in page order: the loop pairs drawing i with page i + 1 of the
        // PDF.
        ASSERT_EQ(Svgs.size(), qsizetype(Expected.size()));
        QTemporaryDir Dir;
        for (int i = 0; i < Svgs.size(); ++i) {
            // Points to pixels at 96 per inch, rounded to whole pixels: an A4 width of 595.3
            // points gives 793.7, so 794. The expected size is used for both renderings, so a
            // small deviation in the HTML's own size cannot make the pictures differ in size.
            const int W = int(std::lround(Expected[std::size_t(i)].Width * 96 / 72));
            const int H = int(std::lround(Expected[std::size_t(i)].Height * 96 / 72));
            const QImage Ours = RenderSvg(Svgs[i], Dir.path(), W, H);
            const QImage Theirs = RenderPdfPage(File, Dir.path(), i + 1, W, H);
            ASSERT_FALSE(Ours.isNull());
            ASSERT_FALSE(Theirs.isNull());
            // The share must stay strictly below the tolerance. This is an EXPECT, so the
            // remaining pages are still compared after one fails.
            EXPECT_LT(CoarseDifference(Ours, Theirs), Tolerance) << "page " << i + 1;
        }
    }
};

}  // namespace

TEST_F(PdfReaderEndToEnd, LibreOfficeTextDocument)
{
    Check(QStringLiteral(OFFICE_BASE_FIXTURES_DIR "/text.pdf"), 0.02);
}

// The plain text through the registry has the words of pdftotext in their
// order.
TEST_F(PdfReaderEndToEnd, LibreOfficeTextAsPlainText)
{
    for (const QString& File :
         {QStringLiteral(OFFICE_BASE_FIXTURES_DIR "/text.pdf"), QStringLiteral(PDF_FIXTURES_DIR "/shapes.pdf")}) {
        SCOPED_TRACE(File.toStdString());
        QBuffer Buffer;
        Buffer.setData(ReadAll(File));
        Buffer.open(QIODevice::ReadOnly);
        // No type is named here, unlike in ConvertPdf.
        const QString Text = THtDocumentConverter::StreamtoText(Buffer, nullptr);
        QByteArray Out;
        // "-raw" keeps the text in the order of the page's content stream instead of sorting it by
        // layout, and "-" sends it to standard output.
        ASSERT_EQ(RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), File, QStringLiteral("-")}, Out), 0);
        const QStringList Theirs =
            QString::fromUtf8(Out).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // Splitting at any white space leaves line breaks and the form feeds between pages out of
        // the word comparison; the lines are counted separately below.
        const QStringList Ours = Text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        ASSERT_FALSE(Theirs.isEmpty());
        EXPECT_EQ(Ours, Theirs);
        // The same lines of text.
        const auto Lines = [](const QString& T, QChar Break) {
            QStringList List = T.split(Break);
            // Blank lines do not count, nor does a piece holding just the form feed that pdftotext
            // puts after a page, since trimming removes it.
            List.removeIf([](const QString& Line) { return Line.trimmed().isEmpty(); });
            return List.size();
        };
        // The converter's text breaks lines with a carriage return, pdftotext's with a line feed,
        // so each side is counted with its own break.
        EXPECT_EQ(Lines(Text, u'\r'), Lines(QString::fromUtf8(Out), u'\n'));
    }
}

TEST_F(PdfReaderEndToEnd, LibreOfficeShapesAndPicture)
{
    Check(QStringLiteral(PDF_FIXTURES_DIR "/shapes.pdf"), 0.03);
}

TEST_F(PdfReaderEndToEnd, ProgramsOwnExport)
{
    // Holds the exported PDF and deletes it at the end of the test, so it must outlive every use
    // of Pdf below.
    QTemporaryDir Dir;
    const QString Html = QStringLiteral(PDF_FIXTURES_DIR "/export_sample.html");
    const QString Pdf = Dir.path() + QStringLiteral("/page.pdf");
    QByteArray Out;
    ASSERT_EQ(RunTool(QStringLiteral(HTML_TO_PDF_RUN), {Html, Pdf}, Out), 0) << Out.toStdString();
    Check(Pdf, 0.04);
    // The whole list is compared: a lost link, a second one or a changed target all fail.
    EXPECT_EQ(PopplerLinks(Pdf), QStringList{QStringLiteral("https://example.com/pressbench")});
    // The text of the export comes back in text runs.
    const QString Converted = ConvertPdf(ReadAll(Pdf));
    static const QRegularExpression Run(QStringLiteral("<text[^>]*>([^<]*)</text>"));
    QString Runs;
    for (auto It = Run.globalMatch(Converted); It.hasNext();)
        Runs += It.next().captured(1);
    // The runs are joined without separators, and a zero-width space left between the letters
    // would keep the phrase below from being found.
    Runs.remove(QChar(0x200B));
    EXPECT_TRUE(Runs.contains(QStringLiteral("a link"))) << Runs.toStdString();
}
