// A 200-page text PDF made by the office package (soffice --convert-to pdf)
// from a generated document, with embedded subset fonts: its plain text
// against pdftotext, and its HTML with web fonts against pdftohtml -s -i and
// mutool draw -F html on the same file. Reported: ours per reference.

#include "pdf_bench_tools.h"

#include "common/fonts_unit.h"
#include "office_made_file.h"
#include "pressbench/pdfreader/pdf_file_structure.h"

#include <QFile>

namespace {

// Has the office package make a text PDF once, then times two conversions of it: plain text and
// full HTML. Each conversion loads the file anew into its own TPDFDocument, so nothing parsed
// carries over between runs. Ready goes before the timing, both to check for the tool and to get
// the PDF made.
constexpr int Paragraphs = 1800;

const TBenchFolder& Folder()
{
    static const TBenchFolder Shared;
    return Shared;
}

// The step of 5 shares no factor with 12, so any twelve words in a row are all different.
// Paragraph 1 starts at 7, 0, 5: word, document, glyph. A full stop follows every ninth word. The
// words need no XML escaping, and a new one must not need it either.
QByteArray Body()
{
    static const char* const Words[] = {"document", "reader", "page",   "text",  "font",   "glyph",
                                        "line",     "word",   "letter", "space", "stream", "object"};
    QByteArray Body;
    for (int p = 0; p < Paragraphs; ++p) {
        Body += "<text:p>";
        for (int w = 0; w < 60; ++w)
            Body += QByteArray(Words[(p * 7 + w * 5) % 12]) + (w % 9 == 8 ? ". " : " ");
        Body += "</text:p>\n";
    }
    return Body;
}

// An empty name means the PDF could not be made. The static keeps that result too, so a failure is
// not retried by the later benchmarks.
const QString& TextFile()
{
    static const QString Name = OfficeMadeFile(Folder(), QStringLiteral("text"), FlatOdfText(Body()),
                                               QStringLiteral("fodt"), QStringLiteral("pdf"));
    return Name;
}

QByteArray FileBytes()
{
    QFile F(TextFile());
    F.open(QIODevice::ReadOnly);
    return F.readAll();
}

void ConvertText()
{
    StartFontsUnit();
    TPDFDocument Doc;
    // Both switches are set before loading. ConvertHtml leaves them at their defaults, so the two
    // timings cover different work.
    Doc.SetTextOnly(true);
    Doc.SetImagesEnabled(false);
    Doc.LoadfromBytes(FileBytes());
    QString Text;
    Doc.GetText(Text, nullptr);
    benchmark::DoNotOptimize(Text);
}

void ConvertHtml()
{
    StartFontsUnit();
    TPDFDocument Doc;
    Doc.LoadfromBytes(FileBytes());
    QString Html;
    Doc.GetFullHTML(Html);
    benchmark::DoNotOptimize(Html);
}

double PdftotextSeconds()
{
    return Pipeline(QStringLiteral("pdftotext %1 -").arg(Shell(TextFile())));
}

double PdftohtmlSeconds()
{
    return Pipeline(QStringLiteral("pdftohtml -s -i -stdout %1").arg(Shell(TextFile())));
}

double MutoolSeconds()
{
    return Pipeline(QStringLiteral("mutool draw -q -F html -o %1 %2")
                        .arg(Shell(Folder().Root() + QStringLiteral("text.html")), Shell(TextFile())));
}

// False means the benchmark is already marked as skipped and the caller must not time anything.
// The tool is checked first, so a missing one does not cost an office conversion.
bool Ready(benchmark::State& State, const char* Tool)
{
    if (!HasTool(QString::fromLatin1(Tool))) {
        State.SkipWithError((std::string(Tool) + " is not installed").c_str());
        return false;
    }
    if (TextFile().isEmpty()) {
        State.SkipWithError("soffice could not make the PDF");
        return false;
    }
    return true;
}

void BM_TextVsPdftotext(benchmark::State& State)
{
    if (Ready(State, "pdftotext"))
        ReportRatioOfSeconds(State, ConvertText, PdftotextSeconds, "pdftotext");
}

void BM_HtmlVsPdftohtml(benchmark::State& State)
{
    if (Ready(State, "pdftohtml"))
        ReportRatioOfSeconds(State, ConvertHtml, PdftohtmlSeconds, "pdftohtml");
}

void BM_HtmlVsMutool(benchmark::State& State)
{
    if (Ready(State, "mutool"))
        ReportRatioOfSeconds(State, ConvertHtml, MutoolSeconds, "mutool");
}

}  // namespace

BENCHMARK(BM_TextVsPdftotext)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HtmlVsPdftohtml)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HtmlVsMutool)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
