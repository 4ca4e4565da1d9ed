// The line layout of a generated text-heavy document of 2 MB (paragraphs of
// words with bold, italic and sized inline spans, a few floats and some
// right-to-left Hebrew paragraphs), parsed, styled and laid out from its file
// at 800 px, against WeasyPrint 57 rendering the same file
// (HTML(filename=f).render(), which also paginates, on 800 px wide pages) in
// its own process. A ratio above 1 is a defect.

#include "layout_bench_support.h"

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr qsizetype TargetBytes = 2 * 1024 * 1024;
constexpr int Width = 800;

const char* const Latin[] = {"paragraph", "line",    "break",  "word", "space", "justify", "measure", "glyph",
                             "advance",   "kerning", "inline", "span", "float", "margin",  "text",    "flow",
                             "a",         "of",      "the",    "and",  "to",    "in",      "with",    "across"};
const char* const Hebrew[] = {"שלום", "עולם", "טקסט", "שורה", "מילה", "עברית", "ספר", "דף"};

template <std::size_t N>
QByteArray Words(std::mt19937& Rng, const char* const (&List)[N], int Count)
{
    std::uniform_int_distribution<int> Word(0, int(N) - 1);
    QByteArray Out;
    for (int i = 0; i < Count; ++i)
        Out += QByteArray(i ? " " : "") + List[Word(Rng)];
    return Out;
}

const QByteArray& Html()
{
    static const QByteArray Text = [] {
        std::mt19937 Rng(40);
        const auto Pick = [&Rng](int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Rng); };
        QByteArray Out = "<!DOCTYPE html>\n<html><head><style>\n"
                         "@page { size: 800px 1100px; margin: 0 }\n"
                         "body { margin: 0; font: 16px/20px \"DejaVu Sans\" }\n"
                         "p { margin: 0 0 10px }\n"
                         ".big { font-size: 20px } .small { font-size: 12px }\n"
                         ".fl { float: left; width: 180px; height: 60px; margin: 0 8px 4px 0 }\n"
                         ".fr { float: right; width: 140px; height: 80px; margin: 0 0 4px 8px }\n"
                         "</style></head><body>\n";
        for (int P = 0; Out.size() < TargetBytes; ++P) {
            if (P % 25 == 0) {
                Out += "<p dir=\"rtl\">" + Words(Rng, Hebrew, Pick(20, 50)) + " 2024 " + Words(Rng, Latin, 3) + ' '
                       + Words(Rng, Hebrew, Pick(10, 30)) + "</p>\n";
                continue;
            }
            Out += "<p>";
            if (P % 40 == 1)
                Out += P % 80 == 1 ? "<span class=\"fl\"></span>" : "<span class=\"fr\"></span>";
            for (int Piece = Pick(4, 8); Piece > 0; --Piece) {
                Out += Words(Rng, Latin, Pick(5, 15)) + ' ';
                switch (Pick(0, 4)) {
                case 0: Out += "<b>" + Words(Rng, Latin, Pick(1, 3)) + "</b> "; break;
                case 1: Out += "<i>" + Words(Rng, Latin, Pick(1, 3)) + "</i> "; break;
                case 2: Out += "<span class=\"big\">" + Words(Rng, Latin, Pick(1, 4)) + "</span> "; break;
                case 3: Out += "<span class=\"small\">" + Words(Rng, Latin, Pick(2, 6)) + "</span> "; break;
                default: break;
                }
            }
            Out += "</p>\n";
        }
        return Out + "</body></html>\n";
    }();
    return Text;
}

const TBenchFile& File()
{
    static const TBenchFile F(QStringLiteral("lines.html"), Html());
    return F;
}

// Parses, styles and lays the file out continuously at the width.
void Layout()
{
    LoadedLayoutDocument(File().Name())->CalcSize(Width, 600);
}

double WeasyPrintSeconds()
{
    return WeasyPrintRenderSeconds(Html());
}

void BM_LineLayoutVsWeasyPrint(benchmark::State& State)
{
    File();
    ReportRatioOfSeconds(State, Layout, WeasyPrintSeconds, "weasyprint");
    State.SetBytesProcessed(State.iterations() * Html().size());
}
BENCHMARK(BM_LineLayoutVsWeasyPrint)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv);
}
