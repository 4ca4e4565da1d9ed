// sfnt to WOFF and back: our conversion functions against python3-fonttools
// (TTFont.save with flavor "woff", then the WOFF read back and saved as
// sfnt) on DejaVu Sans and Noto Sans Arabic. Like ours, the reference reads
// every table, not only the bytes it copies. It runs in its own process and
// times only the conversion, from bytes in memory.

#include "bench_support.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/fonts/otf_font.h"

#include <QByteArray>
#include <QFile>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

const char* const FontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                 "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf"};

QByteArray ReadFont(const char* Path)
{
    QFile File(QString::fromLatin1(Path));
    if (!File.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string(Path) + " is missing");
    return File.readAll();
}

const QByteArray& FontBytes(int Index)
{
    static const QByteArray Bytes[2] = {ReadFont(FontFiles[0]), ReadFont(FontFiles[1])};
    return Bytes[Index];
}

QByteArray RoundTripOurs(const QByteArray& Sfnt)
{
    static const bool Started = (HtUtilitiesStarted() || (InitHtUtilities(), true));
    benchmark::DoNotOptimize(Started);
    return TOTFFont::ConvertFromWOFF(TOTFFont::ConvertToWOFF(Sfnt, QString()), QString());
}

// Seconds of one round trip by the reference, as it reports them. The font
// file is named in the script: the helper's input file holds one data set
// for the whole run.
double RoundTripReference(int Index)
{
    const QByteArray Script = QByteArray("import io, time\n"
                                         "from fontTools.ttLib import TTFont\n"
                                         "data = open(\"")
                              + FontFiles[Index]
                              + "\", \"rb\").read()\n"
                                "t = time.perf_counter()\n"
                                "woff = io.BytesIO()\n"
                                "font = TTFont(io.BytesIO(data))\n"
                                "font.ensureDecompiled()\n"
                                "font.flavor = \"woff\"\n"
                                "font.save(woff)\n"
                                "back = TTFont(io.BytesIO(woff.getvalue()))\n"
                                "back.ensureDecompiled()\n"
                                "back.flavor = None\n"
                                "back.save(io.BytesIO())\n"
                                "print(time.perf_counter() - t)";
    return RunPythonReference(Script, FontBytes(Index), "python3-fonttools");
}

void BM_RoundTripOurs(benchmark::State& State)
{
    const QByteArray& Sfnt = FontBytes(int(State.range(0)));
    for (auto _ : State)
        benchmark::DoNotOptimize(RoundTripOurs(Sfnt));
    State.SetBytesProcessed(State.iterations() * Sfnt.size());
}

// Ours per reference in time (below 1: faster).
void BM_Ratio(benchmark::State& State)
{
    const int Index = int(State.range(0));
    const QByteArray& Sfnt = FontBytes(Index);
    double Ours = 0, Reference = 0;
    for (auto _ : State) {
        Ours += SecondsOf([&] { benchmark::DoNotOptimize(RoundTripOurs(Sfnt)); });
        Reference += RoundTripReference(Index);
    }
    const double Runs = double(State.iterations());
    State.counters["ours_seconds"] = Ours / Runs;
    State.counters["reference_seconds"] = Reference / Runs;
    State.counters["ratio"] = Ours / Reference;
}

}  // namespace

BENCHMARK(BM_RoundTripOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
