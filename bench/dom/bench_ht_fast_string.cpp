// TFastString against std::u16string: building texts of about 50 KB of markup
// from short pieces and single characters, then taking each whole text as a
// QString. Texts of this size keep the heap warm, so the appends are measured
// rather than the page faults of fresh memory.

#include "pressbench/dom/ht_fast_string.h"

#include <QString>

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const std::vector<QString>& Pieces()
{
    static const std::vector<QString> P = [] {
        std::vector<QString> Out;
        for (int i = 0; i < 64; ++i)
            Out.push_back(QStringLiteral("<td class=\"c%1\">").arg(i).left(4 + i % 16));
        return Out;
    }();
    return P;
}

constexpr int Texts = 100;
constexpr int Rounds = 2000;  // pieces per text

qsizetype RunOurs()
{
    const std::vector<QString>& P = Pieces();
    qsizetype Total = 0;
    for (int t = 0; t < Texts; ++t) {
        TFastString B(4096);
        for (int i = 0; i < Rounds; ++i) {
            B.Add(P[std::size_t(i) & 63]);
            B.AddChar('x');
            B.Add2Char('<', '/');
        }
        Total += B.AsString().size();
    }
    return Total;
}

qsizetype RunReference()
{
    const std::vector<QString>& P = Pieces();
    qsizetype Total = 0;
    for (int t = 0; t < Texts; ++t) {
        std::u16string S;
        for (int i = 0; i < Rounds; ++i) {
            const QString& Piece = P[std::size_t(i) & 63];
            S.append(QStringView(Piece).utf16(), std::size_t(Piece.size()));
            S.push_back(u'x');
            S.append(u"</", 2);
        }
        Total += QString::fromUtf16(S.data(), qsizetype(S.size())).size();
    }
    return Total;
}

void BM_FastStringAppend(benchmark::State& State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(RunOurs());
    State.SetItemsProcessed(State.iterations() * Texts * Rounds * 3);
}

void BM_U16StringAppend(benchmark::State& State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(RunReference());
    State.SetItemsProcessed(State.iterations() * Texts * Rounds * 3);
}

void BM_Ratio(benchmark::State& State)
{
    ReportRunRatio(State, &RunOurs, &RunReference);
}

}  // namespace

BENCHMARK(BM_FastStringAppend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_U16StringAppend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
