// Cutting a generated 5 MB style sheet into tokens: our scanner against
// python3-tinycss2's parse_stylesheet over the same file. The reference runs
// in its own process and times only its parse, so interpreter start-up and
// file reading are not counted; both sides start from decoded text.

#include "bench_support.h"

#include "pressbench/css/css_tokenizer.h"

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr qsizetype SheetSize = 5 * 1024 * 1024;

// Rules of varied selectors and declarations (lengths, colours in several
// syntaxes, strings, addresses, functions, escapes, comments), some inside
// @media blocks, repeated up to the size.
const QByteArray& Sheet()
{
    static const QByteArray Text = [] {
        std::mt19937 Rng(14);
        const auto Pick = [&Rng](int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Rng); };
        const char* Selectors[] = {"div.article > p", "#main .nav li:hover", "a[href^=\"http\"]::after", "ul li + li",
                                   "h1, h2, h3",      ".caf\\e9  .x\\31 y",  "table td:nth-child(2n+1)"};
        const char* Declarations[] = {"margin: 0 auto 1.5em",
                                      "padding: 4px 8px 4px 8px",
                                      "color: #336699",
                                      "background: url(\"img/bg.png\") no-repeat 50% 50%",
                                      "font: italic bold 12px/30px Georgia, serif",
                                      "font-family: \"Times New Roman\", \xd0\x96\xd1\x83\xd0\xba",
                                      "border: 1px solid rgba(0, 0, 0, .25)",
                                      "width: calc(100% - 2 * 10px)",
                                      "transform: translate(-50%, -50%) rotate(45deg)",
                                      "color: hsl(120deg 100% 50% / .5)",
                                      "content: \"\\201C\"",
                                      "box-shadow: 0 1px 3px rgb(0 0 0 / 20%), inset 0 0 0 1px #fff",
                                      "line-height: 1.4",
                                      "z-index: 10 !important",
                                      "height: 10dvh"};
        QByteArray Out;
        for (int Rule = 0; Out.size() < SheetSize; ++Rule) {
            const bool Media = Rule % 13 == 0;
            if (Media)
                Out += "@media screen and (min-width: " + QByteArray::number(Pick(300, 1200)) + "px) {\n";
            if (Rule % 7 == 0)
                Out += "/* section " + QByteArray::number(Rule) + " */\n";
            Out += QByteArray(Selectors[Pick(0, 6)]) + " {\n";
            for (int D = Pick(2, 8); D > 0; --D)
                Out += QByteArray("  ") + Declarations[Pick(0, 14)] + ";\n";
            Out += Media ? "}\n}\n" : "}\n";
        }
        return Out;
    }();
    return Text;
}

const QString& SheetText()
{
    static const QString Text = QString::fromUtf8(Sheet());
    return Text;
}

qint64 TokenizeOurs(const QString& Text)
{
    TCSSTokenizer Tokenizer(Text, true);
    qint64 Count = 0;
    while (Tokenizer.NextToken())
        ++Count;
    return Count + (Tokenizer.Eof ? 0 : 1);
}

// Seconds of one parse_stylesheet over the sheet, as the reference reports them.
double ParseReference()
{
    // The packaged interpreter, which holds the packaged tinycss2.
    const QByteArray Script = "import sys, time, tinycss2\n"
                              "s = open(sys.argv[1], encoding=\"utf-8\").read()\n"
                              "t = time.perf_counter()\n"
                              "tinycss2.parse_stylesheet(s)\n"
                              "print(time.perf_counter() - t)";
    return RunPythonReference(Script, Sheet(), "python3-tinycss2");
}

void BM_TokenizeOurs(benchmark::State& State)
{
    const QString& Text = SheetText();
    qint64 Tokens = 0;
    for (auto _ : State)
        benchmark::DoNotOptimize(Tokens = TokenizeOurs(Text));
    State.counters["tokens_per_second"] =
        benchmark::Counter(double(Tokens), benchmark::Counter::kIsIterationInvariantRate);
    State.SetBytesProcessed(State.iterations() * Sheet().size());
}

// Ours per reference in time (below 1: faster), and both rates in tokens.
void BM_Ratio(benchmark::State& State)
{
    const QString& Text = SheetText();
    double Ours = 0, Reference = 0;
    qint64 Tokens = 0;
    for (auto _ : State) {
        Ours += SecondsOf([&] { Tokens = TokenizeOurs(Text); });
        Reference += ParseReference();
    }
    const double Runs = double(State.iterations());
    State.counters["tokens"] = double(Tokens);
    State.counters["ours_tokens_per_second"] = double(Tokens) * Runs / Ours;
    State.counters["tinycss2_tokens_per_second"] = double(Tokens) * Runs / Reference;
    State.counters["ours_per_tinycss2"] = Ours / Reference;
}

}  // namespace

BENCHMARK(BM_TokenizeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
