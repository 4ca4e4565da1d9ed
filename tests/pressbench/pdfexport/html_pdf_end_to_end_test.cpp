// HTML to PDF through the program's entry: the start-up of every unit, then
// HtmlToPdfHook, checked with the qpdf and Poppler tools, and the simple
// documents against the facts WeasyPrint gave for them
// (make_weasyprint_fixtures.sh).

#include "html_pdf_test_support.h"

#include "pressbench/app/startup.h"
#include "pressbench/canvas/font_collection.h"
#include "pressbench/canvas/gdi/canvas_gdi.h"
#include "pressbench/canvas/paged_exporter.h"
#include "pressbench/pdfexport/html_pdf_driver.h"
#include "pressbench/support/html_to_pdf_hook.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

QString ToolText(const QString& Program, const QStringList& Args)
{
    const TToolRun Run = RunTool(Program, Args);
    EXPECT_EQ(Run.ExitCode, 0) << Program.toStdString() << ": " << Run.Output.constData();
    return QString::fromUtf8(Run.Output);
}

QString Normalised(QString Text)
{
    return Text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
}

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
    EXPECT_EQ(HtmlToPdfHook, nullptr);
    InitializePressbenchUnits();
    EXPECT_EQ(HtmlToPdfHook, &SafeConvertHTMLToPDF);
}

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
    EXPECT_TRUE(Info.contains(QStringLiteral("596 x 842 pts"))) << Info.toStdString();
    EXPECT_EQ(PageCount(Info), 5) << "the trailing background-only page is dropped";

    const QString Text = ToolText("pdftotext", {"-enc", "UTF-8", Dest, "-"});
    qsizetype At = -1;
    for (const QString& Marker :
         {QStringLiteral("Alpha heading"), QStringLiteral("DejaVu sample"), QStringLiteral("Liberation sample"),
          QStringLiteral("Arial sample"), QStringLiteral("Cell one"), QStringLiteral("Second page"),
          QStringLiteral("Anchor target"), QStringLiteral("Fourth page"), QStringLiteral("日本語")}) {
        const qsizetype Next = Text.indexOf(Marker);
        EXPECT_GT(Next, At) << Marker.toStdString() << " in reading order:\n" << Text.toStdString();
        At = std::max(At, Next);
    }
    EXPECT_TRUE(Text.contains(QStringLiteral("שלום")) || Text.contains(QStringLiteral("םולש"))) << Text.toStdString();

    // Embedded subsets with a Unicode map, the common families referenced
    // only, and the Han characters of page 1 in the Japanese face because
    // page 5 is Japanese.
    const QStringList Fonts = ToolText("pdffonts", {Dest}).split(u'\n');
    const QString FontTable = Fonts.join(u'\n');
    const auto HasLine = [&Fonts](const QString& Name, const QRegularExpression& Columns) {
        return std::any_of(Fonts.begin(), Fonts.end(),
                           [&](const QString& Line) { return Line.contains(Name) && Line.contains(Columns); });
    };
    const QRegularExpression EmbeddedUnicode(QStringLiteral("\\s+yes\\s+yes\\s+yes\\s+\\d+\\s+0\\s*$"));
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
    EXPECT_TRUE(Dests.contains(
        QRegularExpression(QStringLiteral("^\\s*3\\s.*\"#target\""), QRegularExpression::MultilineOption)))
        << "the anchor is a named destination on page 3:\n"
        << Dests.toStdString();
    const QString Images = ToolText("pdfimages", {"-list", Dest});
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
    ASSERT_EQ(Objects.size(), 2) << Images.toStdString();
    EXPECT_EQ(Objects[0], Objects[1]) << "one image object on both pages:\n" << Images.toStdString();
}

// Simple documents give the page count, page size and text WeasyPrint gives.
TEST(HtmlPdfEndToEnd, SimpleDocumentsAgreeWithWeasyPrint)
{
    InitializePressbenchUnits();
    const QDir Fixtures(QStringLiteral(HTML_PDF_FIXTURES_DIR "/weasyprint"));
    const QStringList Documents = Fixtures.entryList({"*.html"}, QDir::Files, QDir::Name);
    ASSERT_EQ(Documents.size(), 3);
    QTemporaryDir Dir;
    for (const QString& Name : Documents) {
        QFile Expected(Fixtures.filePath(QString(Name).replace(QStringLiteral(".html"), QStringLiteral(".expected"))));
        ASSERT_TRUE(Expected.open(QIODevice::ReadOnly)) << Name.toStdString();
        const QStringList Facts = QString::fromUtf8(Expected.readAll()).split(u'\n');
        ASSERT_GE(Facts.size(), 3) << Name.toStdString();
        const int Pages = Facts[0].section(u' ', 1).toInt();
        const double Width = Facts[1].section(u' ', 1, 1).toDouble();
        const double Height = Facts[1].section(u' ', 2, 2).toDouble();
        const QString WeasyText = Facts[2].mid(5);

        const QString Dest = Dir.filePath(Name + ".pdf");
        ASSERT_TRUE(HtmlToPdfHook(Fixtures.filePath(Name), Dest)) << Name.toStdString();
        const QString Info = ToolText("pdfinfo", {Dest});
        EXPECT_EQ(PageCount(Info), Pages) << Name.toStdString();
        const QRegularExpressionMatch Size =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(Info);
        ASSERT_TRUE(Size.hasMatch()) << Info.toStdString();
        EXPECT_NEAR(Size.captured(1).toDouble(), Width, 1.0) << Name.toStdString();
        EXPECT_NEAR(Size.captured(2).toDouble(), Height, 1.0) << Name.toStdString();
        EXPECT_EQ(Normalised(ToolText("pdftotext", {"-enc", "UTF-8", Dest, "-"})), WeasyText) << Name.toStdString();
    }
}

}  // namespace
