// Evaluating conditional-format formulas as the spreadsheet reader does:
// 1,000,000 rounds of SetVar + Calc on one standalone expression, against
// python3 evaluating the same expression as a compiled code object with the
// value set in its namespace each round. The reference times only its loop.

#include "bench_support.h"

#include "pressbench/script/engine/expression.h"

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int Rounds = 1000000;

struct TFormula
{
    const char* Ours;
    const char* Python;
};

const TFormula Formulas[] = {
    {"value>5", "value>5"},
    {"(value * 2 + 3 - value / 4 > 10) and ('cell ' + 'x' <> 'cell')",
     "(value * 2 + 3 - value / 4 > 10) and (\"cell \" + \"x\" != \"cell\")"},
};

// Seconds of Rounds evaluations of our formula; Hits counts the true ones.
double RunOurs(const TFormula& Formula, int& Hits)
{
    const auto Ex = TScriptExpression::CreateAndParse(QString::fromUtf8(Formula.Ours));
    const QString Name = QStringLiteral("value");
    Hits = 0;
    const auto Start = std::chrono::steady_clock::now();
    for (int i = 0; i < Rounds; ++i) {
        Ex->SetVar(Name, Variant(double(i % 10)));
        Hits += Ex->Calc().ToBool() ? 1 : 0;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// The input file holds both Python formulas, one a line; the script picks
// line Index.
double RunReference(int Index)
{
    const QByteArray Script = "import sys, time\n"
                              "e = open(sys.argv[1]).read().split(\"\\n\")["
                              + QByteArray::number(Index)
                              + "]\n"
                                "c = compile(e, \"formula\", \"eval\")\n"
                                "d = {}\n"
                                "t = time.perf_counter()\n"
                                "for i in range("
                              + QByteArray::number(Rounds)
                              + "):\n"
                                "    d[\"value\"] = float(i % 10)\n"
                                "    eval(c, d)\n"
                                "print(time.perf_counter() - t)";
    const QByteArray Data = QByteArray(Formulas[0].Python) + "\n" + Formulas[1].Python + "\n";
    return RunPythonReference(Script, Data, "python3");
}

// Ours per reference in time (below 1: faster) for formula State.range(0).
void BM_FormulaRatio(benchmark::State& State)
{
    const int Index = int(State.range(0));
    double Ours = 0, Reference = 0;
    int Hits = 0;
    for (auto _ : State) {
        Ours += RunOurs(Formulas[Index], Hits);
        Reference += RunReference(Index);
    }
    const double Runs = double(State.iterations());
    State.counters["hits"] = Hits;
    State.counters["ours_rounds_per_second"] = Rounds * Runs / Ours;
    State.counters["python_rounds_per_second"] = Rounds * Runs / Reference;
    State.counters["ratio"] = Ours / Reference;
}

}  // namespace

BENCHMARK(BM_FormulaRatio)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
