// HTML to PDF through the program's entry: the start-up of every unit, then
// HtmlToPdfHook, checked with the qpdf and Poppler tools, and the simple
// documents against the facts WeasyPrint gave for them
// (make_weasyprint_fixtures.sh).

#include "html_pdf_test_support.h"

#include "platform/text/font_match.h"
#include "pressbench/app/startup.h"
#include "pressbench/canvas/font_collection.h"
#include "pressbench/canvas/gdi/canvas_gdi.h"
#include "pressbench/canvas/paged_exporter.h"
#include "pressbench/pdfexport/html_pdf_driver.h"
#include "pressbench/support/html_to_pdf_hook.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

namespace {

// Runs the tool and returns its output as UTF-8 text. A non-zero exit code is recorded with
// EXPECT, because a fatal ASSERT cannot be used in a function that returns a value; the output is
// still returned, so the caller's own checks run on whatever the tool printed.
QString ToolText(const QString& Program, const QStringList& Args)
{
    const TToolRun Run = RunTool(Program, Args);
    EXPECT_EQ(Run.ExitCode, 0) << Program.toStdString() << ": " << Run.Output.constData();
    return QString::fromUtf8(Run.Output);
}

// Taken by value because replace() edits the string in place. Line ends and the form feed
// pdftotext writes after a page count as whitespace too, so "Svg words\n\nHtml words\n\f" becomes
// "Svg words Html words".
QString Normalised(QString Text)
{
    return Text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
}

// Reads the count from pdfinfo's output, where "Pages:          5" gives 5. Output without such a
// line gives -1, which no expected count equals, so a failed tool run also fails the comparison.
// The multiline option is needed because the line stands in the middle of the output.
int PageCount(const QString& Info)
{
    const QRegularExpressionMatch M =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption).match(Info);
    return M.hasMatch() ? M.captured(1).toInt() : -1;
}

// After start-up "PDF" is the deferring exporter and the hook is set.
TEST(HtmlPdfEndToEnd, StartUpRegistersTheExporterAndTheHook)
{
    InitializePressbenchUnits();
    EXPECT_EQ(THtPagedExporter::FindExporter(QStringLiteral("PDF")), TxHtPdfWriterExportCJK::StaticClass());
    EXPECT_EQ(HtmlToPdfHook, &SafeConvertHTMLToPDF);
    FinalizePressbenchUnits();
    // Finalising has to clear the hook, and a second start-up has to set it again. The test ends
    // in the started state; the other tests call InitializePressbenchUnits without finalising
    // first, so a repeated call must do no harm.
    EXPECT_EQ(HtmlToPdfHook, nullptr);
    InitializePressbenchUnits();
    EXPECT_EQ(HtmlToPdfHook, &SafeConvertHTMLToPDF);
}

// The four "next" headings start pages 2 to 5 and the filler div starts a sixth that holds only a
// background. The markers, the 60 by 40 image, the link and the anchor on page 3 are all looked up
// by the test below, so a change here needs the matching change there.
const char* const StyledDocument = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Sample</title>
<style>
body { font-family: "DejaVu Sans", sans-serif; font-size: 12pt; }
h1 { color: #203060; }
.liberation { font-family: "Liberation Serif", serif; }
.arial { font-family: Arial, sans-serif; }
table { border-collapse: collapse; }
td { border: 1px solid #000; padding: 4px; }
.next { page-break-before: always; }
.filler { page-break-before: always; height: 20px; background: #eeeeee; }
</style></head>
<body>
<h1>Alpha heading</h1>
<p>DejaVu sample sentence with 漢字 in it.</p>
<p class="liberation">Liberation sample sentence.</p>
<p class="arial">Arial sample sentence.</p>
<table><tr><td>Cell one</td><td>Cell two</td></tr></table>
<p><img src="picture.png" width="60" height="40"></p>
<p><a href="#target">Jump to the target</a></p>
<p>Read <a href="https://example.org/guide">the guide</a>.</p>
<h2 class="next">Second page</h2>
<p><img src="picture.png" width="60" height="40"></p>
<p dir="rtl">שלום עולם</p>
<h2 class="next" id="target">Anchor target</h2>
<p>Third page text.</p>
<h2 class="next">Fourth page</h2>
<p>Fourth page text.</p>
<h2 class="next">Fifth page</h2>
<p>日本語のテキストです。ひらがなとカタカナ。</p>
<div class="filler"></div>
</body></html>
)";

TEST(HtmlPdfEndToEnd, ConvertsAStyledDocumentThroughTheHook)
{
    InitializePressbenchUnits();
    ASSERT_TRUE(HtmlToPdfHook);
    QTemporaryDir Dir;
    const QString Source = Dir.filePath("sample.html");
    {
        // The block closes both files before the conversion, so that buffered bytes are on disk
        // when the hook reads them. The picture lies beside sample.html because the document names
        // it by a relative path.
        QFile File(Source);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(StyledDocument);
        QFile Png(Dir.filePath("picture.png"));
        ASSERT_TRUE(Png.open(QIODevice::WriteOnly));
        Png.write(PngBytes(60, 40, 0xFF3060C0u));
    }
    const QString Dest = Dir.filePath("sample.pdf");
    ASSERT_TRUE(HtmlToPdfHook(Source, Dest));

    EXPECT_EQ(RunTool("qpdf", {"--check", Dest}).ExitCode, 0);
    const QString Info = ToolText("pdfinfo", {Dest});
    // The match is on text, so the page must measure whole points: A4 is about 595.28 by 841.89,
    // and a page of exactly that size would print differently and fail here.
    EXPECT_TRUE(Info.contains(QStringLiteral("596 x 842 pts"))) << Info.toStdString();
    EXPECT_EQ(PageCount(Info), 5) << "the trailing background-only page is dropped";

    const QString Text = ToolText("pdftotext", {"-enc", "UTF-8", Dest, "-"});
    // Starts at -1 so that a marker at index 0 still counts as later.
    qsizetype At = -1;
    for (const QString& Marker :
         {QStringLiteral("Alpha heading"), QStringLiteral("DejaVu sample"), QStringLiteral("Liberation sample"),
          QStringLiteral("Arial sample"), QStringLiteral("Cell one"), QStringLiteral("Second page"),
          QStringLiteral("Anchor target"), QStringLiteral("Fourth page"), QStringLiteral("日本語")}) {
        // The search runs from the start of the text, so a marker out of order gives a smaller
        // index than the one before. A missing marker gives -1 and fails as well.
        const qsizetype Next = Text.indexOf(Marker);
        EXPECT_GT(Next, At) << Marker.toStdString() << " in reading order:\n" << Text.toStdString();
        // Keeps the furthest position after a failure. With At at 40 and a missing marker, At
        // stays 40, so the next marker is still measured against the last good one.
        At = std::max(At, Next);
    }
    // Either order of the letters is accepted, logical or visual, since a text extractor may give
    // right-to-left words in either.
    EXPECT_TRUE(Text.contains(QStringLiteral("שלום")) || Text.contains(QStringLiteral("םולש"))) << Text.toStdString();

    // Embedded subsets with a Unicode map, the common families referenced
    // only, and the Han characters of page 1 in the Japanese face because
    // page 5 is Japanese.
    const QStringList Fonts = ToolText("pdffonts", {Dest}).split(u'\n');
    const QString FontTable = Fonts.join(u'\n');
    // Name and columns must match on the same line; searching the whole table would let the name
    // of one font pair with the flags of another.
    const auto HasLine = [&Fonts](const QString& Name, const QRegularExpression& Columns) {
        return std::any_of(Fonts.begin(), Fonts.end(),
                           [&](const QString& Line) { return Line.contains(Name) && Line.contains(Columns); });
    };
    // The pdffonts columns matched here are embedded, subset and Unicode map, then the object
    // number and its generation 0. The plus sign in the names checked below is the end of a subset
    // tag, as in "ABCDEF+DejaVuSans".
    const QRegularExpression EmbeddedUnicode(QStringLiteral("\\s+yes\\s+yes\\s+yes\\s+\\d+\\s+0\\s*$"));
    // A font that is only referenced shows "no" in all three columns: no font file, no subset and
    // no Unicode map.
    const QRegularExpression Referenced(QStringLiteral("\\s+no\\s+no\\s+no\\s+\\d+\\s+0\\s*$"));
    EXPECT_TRUE(HasLine(QStringLiteral("+DejaVuSans"), EmbeddedUnicode)) << FontTable.toStdString();
    EXPECT_TRUE(HasLine(QStringLiteral("+LiberationSerif"), QRegularExpression(QStringLiteral("\\s+yes\\s+yes\\s+"))))
        << FontTable.toStdString();
    EXPECT_TRUE(HasLine(QStringLiteral("+MSGothic"), EmbeddedUnicode)) << FontTable.toStdString();
    for (const QString& Chinese : {QStringLiteral("YaHei"), QStringLiteral("SimSun"), QStringLiteral("JhengHei")})
        EXPECT_FALSE(FontTable.contains(Chinese)) << "the Japanese hint reaches page 1:\n" << FontTable.toStdString();
    EXPECT_TRUE(HasLine(QStringLiteral("Arial"), Referenced)) << FontTable.toStdString();

    EXPECT_TRUE(ToolText("pdfinfo", {"-url", Dest}).contains(QStringLiteral("https://example.org/guide")));
    const QString Dests = ToolText("pdfinfo", {"-dests", Dest});
    // Each line of the listing starts with the page number and ends with the quoted name, so the
    // anchored 3 ties the name to its page.
    EXPECT_TRUE(Dests.contains(
        QRegularExpression(QStringLiteral("^\\s*3\\s.*\"#target\""), QRegularExpression::MultilineOption)))
        << "the anchor is a named destination on page 3:\n"
        << Dests.toStdString();
    const QString Images = ToolText("pdfimages", {"-list", Dest});
    // Captures the page and the object number of an image row. From "1 0 image 60 40 rgb 3 8 image
    // no 12 0 96 96 50B 0.7%" it takes 1 and 12: the object number is found by the generation 0,
    // two resolutions, size and ratio that follow it. Rows of another type, such as smask, do not
    // match.
    const QRegularExpression Row(
        QStringLiteral("^\\s*(\\d+)\\s+\\d+\\s+image\\s+60\\s+40\\s.*\\s(\\d+)\\s+0\\s+\\d+\\s+\\d+"
                       "\\s+\\S+\\s+\\S+$"),
        QRegularExpression::MultilineOption);
    QStringList Pages, Objects;
    for (auto It = Row.globalMatch(Images); It.hasNext();) {
        const QRegularExpressionMatch M = It.next();
        Pages << M.captured(1);
        Objects << M.captured(2);
    }
    EXPECT_EQ(Pages, (QStringList{"1", "2"})) << Images.toStdString();
    // Fatal, because the next line indexes both entries.
    ASSERT_EQ(Objects.size(), 2) << Images.toStdString();
    EXPECT_EQ(Objects[0], Objects[1]) << "one image object on both pages:\n" << Images.toStdString();
}

// A page of a reference folder: the facts another program's PDF gave
// (its .expected file, one fact a line) and our PDF of it.
struct TReferencePage
{
    // The file name with its extension, used to label failures.
    QString Name;
    // The lines of the .expected file in order. What a line holds depends on the folder, so each
    // test reads them by position and first checks that there are enough; a line end at the end of
    // the file adds an empty last entry.
    QStringList Facts;
    // Path of the converted file inside the caller's temporary directory. It is valid only while
    // that directory object lives.
    QString Pdf;
};

// Every page of the fixture folder Folder converted through the hook into Dir.
std::vector<TReferencePage> ConvertReferencePages(const QString& Folder, const QTemporaryDir& Dir)
{
    InitializePressbenchUnits();
    const QDir Fixtures(QStringLiteral(HTML_PDF_FIXTURES_DIR "/") + Folder);
    std::vector<TReferencePage> Pages;
    // Sorted by name, so the order does not depend on the file system. A missing or empty folder
    // gives an empty vector, which the callers catch by checking the number of pages.
    for (const QString& Name : Fixtures.entryList({"*.html"}, QDir::Files, QDir::Name)) {
        QFile Expected(Fixtures.filePath(QString(Name).replace(QStringLiteral(".html"), QStringLiteral(".expected"))));
        EXPECT_TRUE(Expected.open(QIODevice::ReadOnly)) << Name.toStdString();
        TReferencePage Page{Name, QString::fromUtf8(Expected.readAll()).split(u'\n'), Dir.filePath(Name + ".pdf")};
        // A failed conversion is recorded but the page is still returned, so the remaining pages
        // are converted and the count stays right.
        EXPECT_TRUE(HtmlToPdfHook(Fixtures.filePath(Name), Page.Pdf)) << Name.toStdString();
        Pages.push_back(Page);
    }
    return Pages;
}

// Simple documents give the page count, page size and text WeasyPrint gives.
// Boxes with borders on some sides, or sides of several colours, on both
// canvases the driver chooses (right-to-left text takes the other): the
// sides of one colour meet in one filled path.
TEST(HtmlPdfEndToEnd, BordersOfSomeSidesAndSeveralColoursConvert)
{
    InitializePressbenchUnits();
    ASSERT_TRUE(HtmlToPdfHook);
    QTemporaryDir Dir;
    // The Latin text and the text with two Hebrew letters give the same boxes on the two canvases.
    // Both rounds use the same file names; opening for writing truncates the earlier source.
    for (const char* Text : {"box", "\u05D0\u05D1 box"}) {
        const QString Source = Dir.filePath("borders.html");
        {
            QFile File(Source);
            ASSERT_TRUE(File.open(QIODevice::WriteOnly));
            // Three cases: one colour with the top side missing, four sides in two colours, and a
            // double border with the right side missing. The text stands once in each box, hence
            // the count of 3 below.
            File.write(QByteArray("<meta charset=utf-8><div style='border:6px solid red;border-top:none'>") + Text
                       + "</div><div style='border:6px solid red;border-left-color:blue'>" + Text
                       + "</div><div style='border:6px double red;border-right:none'>" + Text + "</div>");
        }
        const QString Dest = Dir.filePath("borders.pdf");
        ASSERT_TRUE(HtmlToPdfHook(Source, Dest)) << HtmlToPdfFailure().toStdString();
        EXPECT_EQ(RunTool("qpdf", {"--check", Dest}).ExitCode, 0);
        EXPECT_EQ(ToolText("pdftotext", {"-enc", "UTF-8", Dest, "-"}).count(QStringLiteral("box")), 3);
    }
}

TEST(HtmlPdfEndToEnd, SimpleDocumentsAgreeWithWeasyPrint)
{
    QTemporaryDir Dir;
    const std::vector<TReferencePage> Pages = ConvertReferencePages(QStringLiteral("weasyprint"), Dir);
    // Tied to the number of pages in the fixture folder; adding a page there means raising it. It
    // also keeps an empty folder from passing with nothing compared.
    ASSERT_EQ(Pages.size(), 3u);
    for (const TReferencePage& P : Pages) {
        const std::string Name = P.Name.toStdString();
        const QStringList& Facts = P.Facts;
        ASSERT_GE(Facts.size(), 3) << Name;
        // section(' ', 1) drops the first word and keeps the rest, so the number after the label
        // is parsed. On the second line, words 1 and 2 are the width and the height.
        const int PageTotal = Facts[0].section(u' ', 1).toInt();
        const double Width = Facts[1].section(u' ', 1, 1).toDouble();
        const double Height = Facts[1].section(u' ', 2, 2).toDouble();
        // Drops the five characters before the text. The remainder is compared with normalised
        // output, so it has to be a single line with single spaces.
        const QString WeasyText = Facts[2].mid(5);

        const QString Info = ToolText("pdfinfo", {P.Pdf});
        EXPECT_EQ(PageCount(Info), PageTotal) << Name;
        const QRegularExpressionMatch Size =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(Info);
        ASSERT_TRUE(Size.hasMatch()) << Info.toStdString();
        // A tolerance of one point absorbs rounding to whole points: 596 against 595.28 differs by
        // 0.72 and passes.
        EXPECT_NEAR(Size.captured(1).toDouble(), Width, 1.0) << Name;
        EXPECT_NEAR(Size.captured(2).toDouble(), Height, 1.0) << Name;
        EXPECT_EQ(Normalised(ToolText("pdftotext", {"-enc", "UTF-8", P.Pdf, "-"})), WeasyText) << Name;
    }
}

// The tops of the text lines pdftotext finds in a PDF, in points.
std::vector<double> LineTops(const QString& Pdf)
{
    // Uses the layout form because it groups words into line elements. The tops count down from
    // the top of a line's own page, so differences between them mean something only for lines on
    // the same page.
    const QString Layout = ToolText("pdftotext", {"-bbox-layout", Pdf, "-"});
    std::vector<double> Tops;
    const QRegularExpression Line(QStringLiteral("<line xMin=\"[^\"]*\" yMin=\"([^\"]*)\""));
    for (auto It = Line.globalMatch(Layout); It.hasNext();)
        Tops.push_back(It.next().captured(1).toDouble());
    return Tops;
}

// Right-to-left paragraphs are set with the line spacing Chromium gives
// them (make_chromium_fixtures.sh), not twice it.
TEST(HtmlPdfEndToEnd, RightToLeftLineSpacingAgreesWithChromium)
{
    QTemporaryDir Dir;
    const std::vector<TReferencePage> Pages = ConvertReferencePages(QStringLiteral("chromium"), Dir);
    ASSERT_EQ(Pages.size(), 2u);
    for (const TReferencePage& P : Pages) {
        const std::string Name = P.Name.toStdString();
        ASSERT_GE(P.Facts.size(), 2) << Name;
        const int Lines = P.Facts[0].section(u' ', 1).toInt();
        const double Pitch = P.Facts[1].section(u' ', 1).toDouble();
        // Guards the division below, which divides by the number of lines less one.
        ASSERT_GT(Lines, 1) << Name;
        const std::vector<double> Tops = LineTops(P.Pdf);
        ASSERT_EQ(int(Tops.size()), Lines) << Name;
        // The average distance between line tops: tops at 72, 90 and 108 give (108 - 72) / 2 = 18.
        const double Ours = (Tops.back() - Tops.front()) / double(Tops.size() - 1);
        // Compared as a ratio, so that 5 per cent is allowed at any font size. 18 against 17.5
        // gives about 1.03 and passes, while doubled spacing gives about 2 and fails.
        EXPECT_NEAR(Ours / Pitch, 1.0, 0.05) << Name << ": " << Ours << " against " << Pitch;
    }
}

// A word with its box in points, measured from the top left of the page, so Top is smaller than
// Bottom.
struct TPdfWord
{
    QString Text;
    double Left, Top, Right, Bottom;
};

// The words pdftotext finds, in reading order.
std::vector<TPdfWord> PdfWords(const QString& Pdf)
{
    const QString Layout = ToolText("pdftotext", {"-bbox", Pdf, "-"});
    std::vector<TPdfWord> Words;
    // Relies on the attribute order xMin, yMin, xMax, yMax. The text is the fifth capture but the
    // first field, hence the order in the initialiser below. Entities in the text are kept as
    // written, not decoded.
    const QRegularExpression Word(
        QStringLiteral("<word xMin=\"([^\"]*)\" yMin=\"([^\"]*)\" xMax=\"([^\"]*)\" yMax=\"([^\"]*)\">([^<]*)</word>"));
    for (auto It = Word.globalMatch(Layout); It.hasNext();) {
        const QRegularExpressionMatch M = It.next();
        Words.push_back({M.captured(5), M.captured(1).toDouble(), M.captured(2).toDouble(), M.captured(3).toDouble(),
                         M.captured(4).toDouble()});
    }
    return Words;
}

// Writes Html as Name.html into Dir, converts it through the hook and returns the path of the PDF.
// The same name again overwrites both files, so a caller must read a result before reusing its
// name. Files the page refers to by relative path belong in Dir.
QString ConvertedPdf(const QTemporaryDir& Dir, const QString& Name, const QByteArray& Html)
{
    InitializePressbenchUnits();
    const QString Source = Dir.filePath(Name + ".html");
    QFile File(Source);
    EXPECT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Html);
    // File is still in scope when the hook runs, so it is closed by hand to get the buffered bytes
    // to disk.
    File.close();
    const QString Dest = Dir.filePath(Name + ".pdf");
    // The path is returned even if the conversion fails; the tools run on it then report further
    // failures.
    EXPECT_TRUE(HtmlToPdfHook(Source, Dest));
    return Dest;
}

// Runs of a Windows family with a metric twin are drawn with the face the
// layout measured: words of one line never overlap, the space at each run
// boundary stays, and the lines break where the layout broke them.
TEST(HtmlPdfEndToEnd, RunsKeepTheLayoutsPositions)
{
    QTemporaryDir Dir;
    // The fixed width forces a line break, and the bold and italic spans create the run boundaries
    // whose spaces are checked.
    const QString Pdf = ConvertedPdf(
        Dir, QStringLiteral("cambria"),
        "<div style=\"white-space:pre-wrap;font-family:Cambria;font-size:11pt;width:340px\">one two three four five "
        "six seven eight nine ten eleven. <span style=\"font-weight:bold\">Bold run here. </span><span "
        "style=\"font-style:italic\">Italic run after.</span></div>");
    const std::vector<TPdfWord> Words = PdfWords(Pdf);
    QStringList Texts;
    for (const TPdfWord& W : Words)
        Texts << W.Text;
    EXPECT_EQ(Texts.join(u' '), QStringLiteral("one two three four five six seven eight nine ten eleven. Bold run "
                                               "here. Italic run after."));
    // Eleven words in the plain run and three in each of the two spans. Index 10 is therefore the
    // last plain word and index 11 the first bold one.
    ASSERT_EQ(Words.size(), 17u);
    EXPECT_EQ(Words[10].Text, QStringLiteral("eleven."));
    EXPECT_LT(Words[10].Top, Words[11].Top - 5) << "line 1 ends with eleven.";
    // Tops within one point count as the same line. There the gap to the word before must exceed
    // one point: a negative gap would be an overlap, and one near zero a lost space.
    for (size_t i = 1; i < Words.size(); ++i)
        if (std::abs(Words[i].Top - Words[i - 1].Top) < 1) {
            EXPECT_GT(Words[i].Left - Words[i - 1].Right, 1.0)
                << Words[i - 1].Text.toStdString() << " and " << Words[i].Text.toStdString();
        }
    const QString Fonts = ToolText("pdffonts", {Pdf});
    EXPECT_FALSE(Fonts.contains(QStringLiteral("Arial"))) << Fonts.toStdString();
    EXPECT_TRUE(Fonts.contains(QStringLiteral("+Cambria,Bold"))) << Fonts.toStdString();
}

// A face a page brings is embedded under the page's family name and draws
// its text; a face that fails to load leaves its text to the next family.
// Text of a vertical writing mode stands in its cell: turned a quarter
// turn, clockwise or (sideways-lr) counter-clockwise, each word inside its
// own column instead of lying across the next cells.
TEST(HtmlPdfEndToEnd, VerticalTextStandsInItsCell)
{
    QTemporaryDir Dir;
    const QString Pdf = ConvertedPdf(Dir, QStringLiteral("vertical"),
                                     "<table style=\"border-collapse:collapse\"><tr>"
                                     "<td style=\"writing-mode:sideways-lr;height:150px\">Upwards</td>"
                                     "<td style=\"writing-mode:vertical-lr\">Downwards</td>"
                                     "<td style=\"writing-mode:vertical-rl\">Down</td><td>Across</td></tr></table>");
    const std::vector<TPdfWord> Words = PdfWords(Pdf);
    ASSERT_EQ(Words.size(), 4u);
    // Looked up by text because the extractor's order of turned words need not follow the cells.
    // This needs four distinct words, which the size check confirms; a word broken into pieces
    // would already change the count above.
    std::map<QString, TPdfWord> ByText;
    for (const TPdfWord& W : Words)
        ByText[W.Text] = W;
    ASSERT_EQ(ByText.size(), 4u) << "each word whole";
    const TPdfWord& Across = ByText[QStringLiteral("Across")];
    // The control case: the word in the ordinary cell lies flat, so its box is wider than it is
    // high.
    EXPECT_GT(Across.Right - Across.Left, Across.Bottom - Across.Top);
    double Right = 0;
    // Must list the words in the order of the cells, since Right carries the right edge of one
    // column into the check of the next. It starts at 0, the left edge of the page.
    for (const char* Name : {"Upwards", "Downwards", "Down"}) {
        const TPdfWord& W = ByText[QString::fromLatin1(Name)];
        // A turned word's box is at least twice as high as it is wide, a margin that even the
        // short "Down" has to meet; a flat word would have the proportions the other way round.
        EXPECT_GT(W.Bottom - W.Top, 2 * (W.Right - W.Left)) << Name << " stands";
        EXPECT_GE(W.Left, Right - 0.5) << Name << " begins after the column before";
        Right = W.Right;
    }
    EXPECT_LE(Right, Across.Left + 0.5);
}

TEST(HtmlPdfEndToEnd, PageFontsAreEmbeddedUnderTheirFamily)
{
    TFontFileMatch Match;
    // Takes the bytes of an installed font, so the page brings a face that really loads. The page
    // gives it other family names, so the names found in the PDF show which family was used.
    ASSERT_TRUE(MatchFontFile(QStringLiteral("DejaVu Sans Mono"), 400, false, Match));
    const QByteArray Bytes = ReadFontFile(Match.FileName);
    ASSERT_FALSE(Bytes.isEmpty());
    QTemporaryDir Dir;
    {
        // Closed at the end of the block, before the conversion. The file lies beside the page
        // that ConvertedPdf writes, where url(face.ttf) resolves.
        QFile File(Dir.filePath("face.ttf"));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Bytes);
    }
    // Four sources, one paragraph each: the font inside a data URL, the same font as a file, data
    // that does not load, and a file that does not exist. The last two must fall through to serif.
    const QString Pdf = ConvertedPdf(
        Dir, QStringLiteral("webfonts"),
        "<html><head><style>"
        "@font-face { font-family: 'Qm Data Face'; src: url(data:font/ttf;base64,"
            + Bytes.toBase64()
            + ") format('truetype'); }"
              "@font-face { font-family: 'Qm File Face'; src: url(face.ttf) format('truetype'); }"
              "@font-face { font-family: 'Qm Broken Face'; src: url(data:font/ttf;base64,AAEAAAAKAIAAAwAgT1MvMgAA) "
              "format('truetype'); }"
              "@font-face { font-family: 'Qm Missing Face'; src: url(missing.ttf) format('truetype'); }"
              "</style></head><body>"
              "<p style=\"font-family:'Qm Data Face', serif\">Data face words</p>"
              "<p style=\"font-family:'Qm File Face', serif\">File face words</p>"
              "<p style=\"font-family:'Qm Broken Face', serif\">Broken face words</p>"
              "<p style=\"font-family:'Qm Missing Face', serif\">Missing face words</p>"
              "</body></html>");
    const QStringList Fonts = ToolText("pdffonts", {Pdf}).split(u'\n');
    const QString FontTable = Fonts.join(u'\n');
    // The family appears in lower case without spaces after the subset tag, so 'Qm Data Face' is
    // looked for as "+qmdataface".
    for (const QString& Family : {QStringLiteral("+qmdataface"), QStringLiteral("+qmfileface")})
        EXPECT_TRUE(std::any_of(Fonts.begin(), Fonts.end(),
                                [&](const QString& Line) {
                                    return Line.contains(Family)
                                           && Line.contains(QRegularExpression("\\s+yes\\s+yes\\s+"));
                                }))
            << Family.toStdString() << "\n"
            << FontTable.toStdString();
    EXPECT_FALSE(FontTable.contains(QStringLiteral("qmbroken")) || FontTable.contains(QStringLiteral("qmmissing")))
        << FontTable.toStdString();
    // All four sentences must be there, so a face that fails to load costs its paragraph no text.
    EXPECT_EQ(Normalised(ToolText("pdftotext", {"-enc", "UTF-8", Pdf, "-"})),
              QStringLiteral("Data face words File face words Broken face words Missing face words"));
}

// The same family once as an SVG attribute and once as an HTML style. Two tests use this page: one
// for the font, one for repeated conversion.
const char* const SvgTextPage = "<svg width=\"300\" height=\"60\"><text x=\"10\" y=\"40\" font-family=\"Georgia\" "
                                "font-size=\"20\">Svg words</text></svg><p style=\"font-family:Georgia\">Html "
                                "words</p>";

// SVG text names its family as HTML text does and gets the same font.
TEST(HtmlPdfEndToEnd, SvgTextResolvesItsFamilyAsHtmlText)
{
    QTemporaryDir Dir;
    const QString Pdf = ConvertedPdf(Dir, QStringLiteral("svgtext"), SvgTextPage);
    QStringList Names;
    // Skips the two heading lines of the table. The line end after the last row leaves an empty
    // entry, dropped below.
    for (const QString& Line : ToolText("pdffonts", {Pdf}).split(u'\n').mid(2))
        if (!Line.trimmed().isEmpty())
            Names << Line.section(u' ', 0, 0);
    // Exactly one entry means both texts share one font object. The bare name also means no
    // subset: "ABCDEF+Georgia" would not match.
    EXPECT_EQ(Names, QStringList{QStringLiteral("Georgia")});
    EXPECT_EQ(Normalised(ToolText("pdftotext", {"-enc", "UTF-8", Pdf, "-"})), QStringLiteral("Svg words Html words"));
}

// A conversion leaves nothing behind that changes the next one: an SVG page
// gives the same words at the same places in the same fonts, first, again,
// and after an HTML page; so does a page as the PDF reader writes it, whose
// text takes its fill from a class.
TEST(HtmlPdfEndToEnd, EveryConversionOfAPageGivesTheSamePdf)
{
    // The svg rule sets fill to none, which text inherits, so the words are painted only if the
    // fill from class f0 is applied over it.
    const char* const ReaderPage =
        "<style>.pdfpage svg {position:absolute;fill:none} .f0 {font-size:13.33px;font-family:'DejaVu Serif';"
        "fill:#000000}</style><div class=\"pdfpage\" style=\"position:relative;width:300px;height:60px\"><svg "
        "width=\"100%\" height=\"100%\"><text class=\"f0\" y=\"40\" x=\"10\">Reader words</text></svg></div>";
    // Reduces a PDF to what must repeat: the words with their boxes and the font rows. The head
    // before the doc element and the table's headings are cut off, and subset tags are removed
    // because they are arbitrary: "ABCDEF+DejaVuSerif" becomes "DejaVuSerif". The object numbers
    // in the font rows are still compared.
    const auto Facts = [](const QString& Pdf) {
        return ToolText("pdftotext", {"-bbox", Pdf, "-"}).section(QStringLiteral("<doc>"), 1)
               + ToolText("pdffonts", {Pdf})
                     .section(u'\n', 2)
                     .remove(QRegularExpression(QStringLiteral("[A-Z]{6}\\+")));
    };
    QTemporaryDir Dir;
    for (const auto& [Page, Word] : {std::pair{SvgTextPage, ">Svg</word>"}, std::pair{ReaderPage, ">Reader</word>"}}) {
        const QString First = Facts(ConvertedPdf(Dir, QStringLiteral("first"), Page));
        // Without this, conversions that all lost the text would compare equal and pass.
        ASSERT_TRUE(First.contains(QLatin1String(Word))) << First.toStdString();
        EXPECT_EQ(Facts(ConvertedPdf(Dir, QStringLiteral("again"), Page)), First);
        // The result is not used; the conversion runs only to change whatever state an HTML page
        // might leave before the SVG page is converted again.
        ConvertedPdf(Dir, QStringLiteral("html"), "<p style=\"font-family:'DejaVu Serif'\">Only HTML words</p>");
        EXPECT_EQ(Facts(ConvertedPdf(Dir, QStringLiteral("after"), Page)), First);
    }
}

}  // namespace

namespace {

// Puts SvgContent inside the svg element and After directly behind it in the same div. The div is
// positioned, so an absolutely placed element has the same origin in both places. Both texts go
// into one arg() call, which fills the markers in a single pass; with chained calls a marker
// inside SvgContent would be replaced too.
QString PageInDiv(const QString& SvgContent, const QString& After)
{
    return QStringLiteral("<style>.pdfpage svg {position:absolute}</style><div class=\"pdfpage\" "
                          "style=\"position:relative;width:400px;height:200px\"><svg width=\"100%\" "
                          "height=\"100%\"><text x=\"10\" y=\"20\">svg text</text>%1</svg>%2</div>")
        .arg(SvgContent, After);
}

// HTML elements inside an svg element, as the PDF reader writes form fields
// and notes, keep their text in the PDF, where they would stand beside it.
TEST(HtmlPdfEndToEnd, HtmlElementsInsideSvgKeepTheirTextAndPlace)
{
    // By the HTML parsing rules a p or div start tag ends an open svg element while a button does
    // not, so the cases reach the converter in different tree shapes. The third also nests a
    // paragraph with its own margins.
    const QString Elements[] = {
        QStringLiteral("<p class=\"pdfformfield\" style=\"position:absolute;left:10px;top:50px;margin:0\">Field "
                       "value</p>"),
        QStringLiteral("<button class=\"pdfformfield\" style=\"position:absolute;left:30px;top:140px\">btn</button>"),
        QStringLiteral("<div style=\"position:absolute;left:10px;top:90px\"><p>Margin words</p></div>"),
        QStringLiteral("<div class=\" ann xfreetext\" style=\"position:absolute;left:200px;top:90px\">Note "
                       "words</div>"),
    };
    QTemporaryDir Dir;
    for (const QString& Element : Elements) {
        // Describes a page as its words with rounded positions, such as "svg@8,11", so one string
        // comparison covers text, order and place. Each call overwrites the same files, after the
        // earlier result has been read into a string.
        const auto Words = [&](const QString& Html) {
            QStringList Texts;
            for (const TPdfWord& W : PdfWords(ConvertedPdf(Dir, QStringLiteral("inside"), Html.toUtf8())))
                Texts << QStringLiteral("%1@%2,%3").arg(W.Text).arg(std::lround(W.Left)).arg(std::lround(W.Top));
            return Texts.join(u' ');
        };
        const QString Inside = Words(PageInDiv(Element, QString()));
        // The svg's own text gives two words, so a third shows that the element's text was kept.
        // Otherwise text lost in both variants would compare equal below.
        EXPECT_GT(Inside.count(u'@'), 2) << Inside.toStdString();
        EXPECT_EQ(Inside, Words(PageInDiv(QString(), Element))) << Element.toStdString();
    }
}

}  // namespace
