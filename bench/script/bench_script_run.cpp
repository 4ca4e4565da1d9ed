// Running a script program: 1,000,000 loop passes of integer arithmetic,
// string concatenation and a call of a script function, against python3
// running the same program (compiled first, then executed) in the same run.
// Both sides time only the run, not the parsing or compiling.

#include "bench_support.h"

#include "pressbench/script/engine/engine.h"

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int Passes = 1000000;

const char* const OurProgram = R"(function Twice(n: integer): integer;
begin
  result := n * 2;
end;

s := '';
total := 0;
for i := 1 to 1000000 do
begin
  total := (total + Twice(i) - i) mod 1000003;
  s := s + 'x';
  if length(s) > 100 then s := '';
end;
)";

const char* const PythonProgram = R"(def twice(n):
    return n * 2

s = ""
total = 0
for i in range(1, 1000001):
    total = (total + twice(i) - i) % 1000003
    s = s + "x"
    if len(s) > 100:
        s = ""
)";

// The total both programs compute.
int ExpectedTotal()
{
    long long Total = 0;
    for (long long i = 1; i <= Passes; ++i)
        Total = (Total + 2 * i - i) % 1000003;
    return int(Total);
}

// Seconds of one run of our program; Total gets its result.
double RunOurs(int& Total)
{
    THtScriptParser Engine(QString::fromUtf8(OurProgram));
    Engine.Parse();
    const auto Start = std::chrono::steady_clock::now();
    Engine.Run();
    const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    Total = Engine.GetVar(QStringLiteral("total")).ToInt32();
    return Seconds;
}

double RunReference()
{
    const QByteArray Script = "import sys, time\n"
                              "c = compile(open(sys.argv[1]).read(), \"program\", \"exec\")\n"
                              "d = {}\n"
                              "t = time.perf_counter()\n"
                              "exec(c, d)\n"
                              "print(time.perf_counter() - t)";
    return RunPythonReference(Script, PythonProgram, "python3");
}

// Ours per reference in time (below 1: faster).
void BM_ProgramRatio(benchmark::State& State)
{
    double Ours = 0, Reference = 0;
    int Total = 0;
    for (auto _ : State) {
        Ours += RunOurs(Total);
        Reference += RunReference();
    }
    if (Total != ExpectedTotal())
        State.SkipWithError("the script computed another total");
    const double Runs = double(State.iterations());
    State.counters["ours_passes_per_second"] = Passes * Runs / Ours;
    State.counters["python_passes_per_second"] = Passes * Runs / Reference;
    State.counters["ratio"] = Ours / Reference;
}

}  // namespace

BENCHMARK(BM_ProgramRatio)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
