// ZDecompress (through the engine's inflating stream, 1 MiB blocks) against
// one raw zlib inflate call into a buffer of the known size; about 1 is the
// goal. Real callers keep each output, so both sides get fresh pages: a fixed
// mmap threshold stops the allocator from recycling the reference's buffer of
// always the same size, which would hide its page faults.

#include "pressbench/dom/ht_zip.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <malloc.h>
#include <random>

namespace {

constexpr qsizetype PlainSize = 16 * 1048576;

struct TSample
{
    QByteArray Plain;
    QByteArray Packed;
};

const TSample& Sample()
{
    static const TSample S = [] {
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        static const char* Words[] = {"alpha ", "beta ", "gamma ", "delta\n", "epsilon ", "zeta, "};
        std::mt19937 Rng(7);
        TSample Out;
        Out.Plain.reserve(PlainSize + 16);
        while (Out.Plain.size() < PlainSize)
            Out.Plain.append(Words[Rng() % 6]).append(char('0' + Rng() % 10));
        Out.Plain.truncate(PlainSize);
        RegisterDefaultZipImplementation();
        THtZIP::ZCompress(Out.Plain, Out.Packed);
        return Out;
    }();
    return S;
}

QByteArray OursOnce()
{
    QByteArray Out;
    THtZIP::ZDecompress(Sample().Packed, Out);
    return Out;
}

QByteArray RawOnce()
{
    QByteArray Out(PlainSize, Qt::Uninitialized);
    z_stream Z{};
    inflateInit(&Z);
    Z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Sample().Packed.constData()));
    Z.avail_in = uInt(Sample().Packed.size());
    Z.next_out = reinterpret_cast<Bytef*>(Out.data());
    Z.avail_out = uInt(Out.size());
    inflate(&Z, Z_FINISH);
    inflateEnd(&Z);
    return Out;
}

void BM_ZDecompress(benchmark::State& State)
{
    Sample();
    for (auto _ : State)
        benchmark::DoNotOptimize(OursOnce());
    State.SetBytesProcessed(State.iterations() * PlainSize);
}

void BM_RawInflate(benchmark::State& State)
{
    Sample();
    for (auto _ : State)
        benchmark::DoNotOptimize(RawOnce());
    State.SetBytesProcessed(State.iterations() * PlainSize);
}

double Seconds(QByteArray (*Work)())
{
    const auto Start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(Work());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// Alternates both and reports ours per raw inflate.
void BM_Ratio(benchmark::State& State)
{
    if (OursOnce() != Sample().Plain || RawOnce() != Sample().Plain) {
        State.SkipWithError("decompressed data differs");
        return;
    }
    double Ours = 0, Raw = 0;
    for (auto _ : State) {
        Ours += Seconds(OursOnce);
        Raw += Seconds(RawOnce);
    }
    State.counters["ours_per_inflate"] = Ours / Raw;
}

}  // namespace

BENCHMARK(BM_ZDecompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawInflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
