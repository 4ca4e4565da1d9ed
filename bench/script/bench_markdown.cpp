// Markdown to HTML on a generated 5 MB document: TMDParser::Convert (from
// the UTF-8 bytes, decoding included) against libcmark's
// cmark_markdown_to_html on the same bytes in the same run.

#include "bench_support.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/script/markdown/md_parser.h"

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>
#include <cmark.h>

#include <cstdlib>
#include <random>

namespace {

// Generates one Markdown document in memory and converts it with the project's parser and with
// cmark. Two benchmarks report the throughput of each side, and the third runs both for a ratio.
// They share the static bytes from Document, fetched before the timing loop so that generating
// them is not measured.
constexpr qsizetype DocumentSize = 5 * 1024 * 1024;

// Sections of headings, paragraphs with inline markup, lists, quotes, code
// fences and tables, repeated with varying words up to the size.
const QByteArray& Document()
{
    static const QByteArray Doc = [] {
        // The fixed seed repeats the same document on every run. The standard leaves the algorithm
        // of uniform_int_distribution open, so another standard library may give other bytes.
        std::mt19937 Rng(11);
        // Both bounds are included: Pick(0, 12) reaches all 13 words, and a change to the list has
        // to change that 12.
        const auto Pick = [&Rng](int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Rng); };
        const char* Words[] = {"lorem",
                               "ipsum",
                               "*dolor*",
                               "**sit**",
                               "amet",
                               "`code`",
                               "a & b",
                               "[link](u.html)",
                               "caf\xC3\xA9",
                               "snake_case",
                               "<b>x</b>",
                               "~~old~~",
                               "\xD0\x96\xD1\x83\xD0\xBA"};
        const auto Sentence = [&] {
            QByteArray S;
            for (int I = Pick(5, 14); I > 0; --I)
                S += QByteArray(Words[Pick(0, 12)]) + ' ';
            return S;
        };
        QByteArray Out = "[u]: http://example.org/ \"Example\"\n\n";
        // The size is tested only between sections, so the document ends with a whole section and
        // runs slightly past DocumentSize.
        for (int Section = 0; Out.size() < DocumentSize; ++Section) {
            Out += "## Section " + QByteArray::number(Section) + "\n\n";
            for (int P = Pick(2, 4); P > 0; --P) {
                for (int L = Pick(1, 4); L > 0; --L)
                    Out += Sentence() + '\n';
                Out += '\n';
            }
            // L counts down, and even values are indented: five items come out as top, nested,
            // top, nested, top. The last item has L = 1 and is at top level.
            for (int L = Pick(2, 5); L > 0; --L)
                Out += (L % 2 ? "- " : "  - ") + Sentence() + '\n';
            Out += "\n> " + Sentence() + "\n> " + Sentence() + "\n\n```\nint x = " + QByteArray::number(Section)
                   + ";\n```\n\n| a | b |\n|---|:-:|\n";
            // No word contains a bar, so each row keeps two cells. Tables and ~~old~~ are not part
            // of CommonMark; cmark passes them through as text, so the two outputs are not meant
            // to be compared.
            for (int R = Pick(1, 3); R > 0; --R)
                Out += "| " + Sentence() + " | " + Sentence() + " |\n";
            Out += "\nsee [u] and ![pic](p.png \"Pic\")\n\n";
        }
        return Out;
    }();
    return Doc;
}

// The decoding is timed because cmark takes the UTF-8 bytes directly.
void ConvertOurs(const QByteArray& Bytes)
{
    benchmark::DoNotOptimize(TMDParser::Convert(QString::fromUtf8(Bytes)).size());
}

// cmark returns an allocated string that the caller owns, so each pass frees it, within the
// timing.
void ConvertCmark(const QByteArray& Bytes)
{
    char* Html = cmark_markdown_to_html(Bytes.constData(), size_t(Bytes.size()), CMARK_OPT_DEFAULT);
    benchmark::DoNotOptimize(Html);
    std::free(Html);
}

void BM_ConvertOurs(benchmark::State& State)
{
    InitHtUtilities();
    const QByteArray& Bytes = Document();
    for (auto _ : State)
        ConvertOurs(Bytes);
    State.SetBytesProcessed(State.iterations() * Bytes.size());
}

void BM_ConvertCmark(benchmark::State& State)
{
    const QByteArray& Bytes = Document();
    for (auto _ : State)
        ConvertCmark(Bytes);
    State.SetBytesProcessed(State.iterations() * Bytes.size());
}

// Runs both and reports ours per reference (below 1: faster).
void BM_Ratio(benchmark::State& State)
{
    InitHtUtilities();
    ReportRatio(State, Document(), &ConvertOurs, &ConvertCmark, "cmark");
}

}  // namespace

BENCHMARK(BM_ConvertOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertCmark)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
