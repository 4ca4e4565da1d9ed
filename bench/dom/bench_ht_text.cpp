// The engine's compact number formatter (FloatToStrDec) against std::to_chars
// writing the same fixed-point text into a QString.

#include "pressbench/dom/ht_text.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <random>
#include <vector>

namespace {

// Coordinates as they come out of layout and SVG paths: mostly small, some
// integral, some large.
const std::vector<double>& Values()
{
    static const std::vector<double> V = [] {
        // The fixed seed repeats the same sequence in each run, so both formatters and successive
        // runs see equal input.
        std::mt19937 Rng(42);
        std::uniform_real_distribution<double> Small(-100, 100);
        std::uniform_real_distribution<double> Large(-1e6, 1e6);
        std::vector<double> Out;
        for (int I = 0; I < 4096; ++I) {
            switch (I % 4) {
            case 0: Out.push_back(Small(Rng)); break;
            // The cast cuts towards zero, so -37.8 becomes -37 and anything between -1 and 1
            // becomes 0.
            case 1: Out.push_back(double(int(Small(Rng)))); break;
            case 2: Out.push_back(Large(Rng)); break;
            // Within -0.1 to 0.1, so some values vanish at two decimals: 0.0032 is written by
            // to_chars as 0.00.
            default: Out.push_back(Small(Rng) / 1000); break;
            }
        }
        return Out;
    }();
    return V;
}

double OursNsPerValue = 0;

void BM_FloatToStrDec(benchmark::State& State)
{
    const std::vector<double>& V = Values();
    for (auto _ : State)
        for (const double X : V)
            benchmark::DoNotOptimize(FloatToStrDec(2, X));
    State.SetItemsProcessed(State.iterations() * qint64(V.size()));
}

void BM_ToChars(benchmark::State& State)
{
    const std::vector<double>& V = Values();
    for (auto _ : State) {
        for (const double X : V) {
            // Ample for two decimals: the longest text, -1000000.00, takes 11 characters, so the
            // result's error code needs no test.
            char Buf[64];
            const auto R = std::to_chars(Buf, Buf + sizeof Buf, X, std::chars_format::fixed, 2);
            // to_chars writes no terminating zero; R.ptr points just past the last character,
            // which gives the length.
            benchmark::DoNotOptimize(QString::fromLatin1(Buf, R.ptr - Buf));
        }
    }
    State.SetItemsProcessed(State.iterations() * qint64(V.size()));
}

// Runs both for a fixed time and reports ours per reference (below 1: faster).
void BM_Ratio(benchmark::State& State)
{
    const std::vector<double>& V = Values();
    // Work is a template parameter rather than a function pointer, so each lambda can be inlined
    // into the loop. The clock is read only twice around 50 * 4096 = 204800 calls, which makes its
    // own cost negligible.
    const auto Time = [&V](auto Work) {
        const auto Start = std::chrono::steady_clock::now();
        for (int Round = 0; Round < 50; ++Round)
            for (const double X : V)
                Work(X);
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - Start).count();
    };
    double Ours = 0, Reference = 0;
    for (auto _ : State) {
        Ours += Time([](double X) { benchmark::DoNotOptimize(FloatToStrDec(2, X)); });
        Reference += Time([](double X) {
            char Buf[64];
            const auto R = std::to_chars(Buf, Buf + sizeof Buf, X, std::chars_format::fixed, 2);
            benchmark::DoNotOptimize(QString::fromLatin1(Buf, R.ptr - Buf));
        });
    }
    // The 50 must match the number of rounds in Time. After 3 iterations the divisor is 3 * 50 *
    // 4096 = 614400, so a total of 61440000 ns would be reported as 100 ns per value.
    OursNsPerValue = Ours / (double(State.iterations()) * 50 * double(V.size()));
    State.counters["ours_ns_per_value"] = OursNsPerValue;
    // Both sums cover the same number of calls, so they divide directly.
    State.counters["ours_per_to_chars"] = Ours / Reference;
}

}  // namespace

BENCHMARK(BM_FloatToStrDec);
BENCHMARK(BM_ToChars);
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
