// Running a script program: 1,000,000 loop passes of integer arithmetic,
// string concatenation and a call of a script function, and 1,000,000 calls
// of host methods on a string list (Add and Count), each against python3
// running the same program (compiled first, then executed; list operations
// for the host calls) in the same run. Both sides time only the run, not
// the parsing or compiling.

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

const char* const OurHostCalls = R"(sl := TStringList.Create;
total := 0;
for i := 1 to 500000 do
begin
  sl.Add('x');
  total := sl.Count;
end;
sl.Free;
)";

const char* const PythonHostCalls = R"(sl = []
total = 0
for i in range(1, 500001):
    sl.append("x")
    total = len(sl)
)";

// The total both programs compute.
int ExpectedTotal()
{
    long long Total = 0;
    for (long long i = 1; i <= Passes; ++i)
        Total = (Total + 2 * i - i) % 1000003;
    return int(Total);
}

// Seconds of one run of Program; Total gets its variable "total".
double RunOurs(const char* Program, int& Total)
{
    THtScriptParser Engine(QString::fromUtf8(Program));
    Engine.Parse();
    const auto Start = std::chrono::steady_clock::now();
    Engine.Run();
    const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    Total = Engine.GetVar(QStringLiteral("total")).ToInt32();
    return Seconds;
}

double RunReference(const char* Program)
{
    const QByteArray Script = "import sys, time\n"
                              "c = compile(open(sys.argv[1]).read(), \"program\", \"exec\")\n"
                              "d = {}\n"
                              "t = time.perf_counter()\n"
                              "exec(c, d)\n"
                              "print(time.perf_counter() - t)";
    return RunPythonReference(Script, Program, "python3");
}

// Ours per reference in time (below 1: faster); Count operations per run.
void Ratio(benchmark::State& State, const char* Ours, const char* Reference, int Expected, int Count)
{
    double OurSeconds = 0, ReferenceSeconds = 0;
    int Total = 0;
    for (auto _ : State) {
        OurSeconds += RunOurs(Ours, Total);
        ReferenceSeconds += RunReference(Reference);
    }
    if (Total != Expected)
        State.SkipWithError("the script computed another total");
    const double Runs = double(State.iterations());
    State.counters["ours_per_second"] = Count * Runs / OurSeconds;
    State.counters["python_per_second"] = Count * Runs / ReferenceSeconds;
    State.counters["ratio"] = OurSeconds / ReferenceSeconds;
}

void BM_ProgramRatio(benchmark::State& State)
{
    Ratio(State, OurProgram, PythonProgram, ExpectedTotal(), Passes);
}

void BM_HostCallRatio(benchmark::State& State)
{
    Ratio(State, OurHostCalls, PythonHostCalls, Passes / 2, Passes);
}

}  // namespace

BENCHMARK(BM_ProgramRatio)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_HostCallRatio)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
