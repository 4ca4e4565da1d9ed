// Reading a generated 2 MB author style sheet into rules, selectors and
// compiled declarations: our sheet parser against python3-tinycss2 (rules
// and declarations) with python3-cssselect2 (selectors) over the same file.
// The reference runs in its own process and times only its parse.

#include "bench_support.h"

#include "pressbench/css/css_startup.h"
#include "pressbench/css/css_style_sheet.h"

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr qsizetype SheetSize = 2 * 1024 * 1024;

// Rules with selectors of every kind the matcher files (types, ids,
// classes, attributes, pseudo-classes, combinators, lists) and common
// declarations, shorthands among them; some rules sit in @media blocks.
const QByteArray& Sheet()
{
    static const QByteArray Text = [] {
        std::mt19937 Rng(15);
        const auto Pick = [&Rng](int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Rng); };
        const char* Compounds[] = {
            "div",       ".nav",         "#main",         "a[href^=\"http\"]",   "li:hover",
            "p.lead",    "ul > li",      "h1 + p",        "td:nth-child(2n+1)",  "input[type=text]",
            "span ~ em", ":not(.x, .y)", "section .card", "table tr:first-child"};
        const char* Declarations[] = {"margin: 0 auto 1.5em",
                                      "padding: 4px 8px",
                                      "color: #336699",
                                      "background: url(\"img/bg.png\") no-repeat 50% 50%",
                                      "font: italic bold 12px/30px Georgia, serif",
                                      "border: 1px solid rgba(0, 0, 0, .25)",
                                      "width: calc(100% - 2 * 10px)",
                                      "display: flex",
                                      "line-height: 1.4",
                                      "text-align: center",
                                      "z-index: 10 !important",
                                      "border-radius: 4px 4px 0 0",
                                      "font-family: \"Times New Roman\", serif"};
        QByteArray Out;
        for (int Rule = 0; Out.size() < SheetSize; ++Rule) {
            const bool Media = Rule % 17 == 0;
            if (Media)
                Out += "@media screen and (min-width: " + QByteArray::number(Pick(300, 1200)) + "px) {\n";
            for (int S = Pick(1, 3); S > 0; --S)
                Out += QByteArray(Compounds[Pick(0, 13)]) + (S > 1 ? ", " : " {\n");
            for (int D = Pick(2, 7); D > 0; --D)
                Out += QByteArray("  ") + Declarations[Pick(0, 12)] + ";\n";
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

qint64 ParseOurs(const QString& Text)
{
    static const bool Started = (InitCSSEngineUnit(), true);
    benchmark::DoNotOptimize(Started);
    TCSSStyleSheet StyleSheet;
    StyleSheet.Parse(Text);
    return qint64(StyleSheet.fSections.size());
}

// Seconds of one parse by the reference, as it reports them.
double ParseReference()
{
    // The packaged interpreter, which holds the packaged tinycss2 and
    // cssselect2: rules, then each rule's selectors and declarations.
    const QByteArray Script = "import sys, time, tinycss2, cssselect2\n"
                              "s = open(sys.argv[1], encoding=\"utf-8\").read()\n"
                              "def rules(items):\n"
                              "  for r in items:\n"
                              "    if r.type == \"qualified-rule\":\n"
                              "      try: cssselect2.compile_selector_list(r.prelude)\n"
                              "      except cssselect2.SelectorError: pass\n"
                              "      tinycss2.parse_declaration_list(r.content, True, True)\n"
                              "    elif r.type == \"at-rule\" and r.content is not None:\n"
                              "      rules(tinycss2.parse_rule_list(r.content, True, True))\n"
                              "t = time.perf_counter()\n"
                              "rules(tinycss2.parse_stylesheet(s, True, True))\n"
                              "print(time.perf_counter() - t)";
    return RunPythonReference(Script, Sheet(), "python3-tinycss2 with python3-cssselect2");
}

void BM_ParseOurs(benchmark::State& State)
{
    const QString& Text = SheetText();
    qint64 Rules = 0;
    for (auto _ : State)
        benchmark::DoNotOptimize(Rules = ParseOurs(Text));
    State.counters["rules"] = double(Rules);
    State.SetBytesProcessed(State.iterations() * Sheet().size());
}

// Ours per reference in time (below 1: faster).
void BM_Ratio(benchmark::State& State)
{
    const QString& Text = SheetText();
    double Ours = 0, Reference = 0;
    qint64 Rules = 0;
    for (auto _ : State) {
        Ours += SecondsOf([&] { Rules = ParseOurs(Text); });
        Reference += ParseReference();
    }
    const double Runs = double(State.iterations());
    State.counters["rules"] = double(Rules);
    State.counters["ours_seconds"] = Ours / Runs;
    State.counters["reference_seconds"] = Reference / Runs;
    State.counters["ours_per_reference"] = Ours / Reference;
}

}  // namespace

BENCHMARK(BM_ParseOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
