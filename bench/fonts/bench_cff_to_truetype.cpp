// PostScript outlines to TrueType: an OpenType font with CFF outlines read
// (its outlines converted on reading), a Type 1 program parsed and
// converted, and a CID-keyed CJK face of 65,535 glyphs in many font DICTs,
// against python3-fonttools turning the same outlines into quadratic curves
// with cu2qu. The reference runs in its own process and times only the
// conversion, from a font already parsed.

#include "bench_support.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/fonts/cff_font.h"
#include "pressbench/fonts/font_service.h"
#include "pressbench/fonts/otf_font.h"

#include <QByteArray>
#include <QFile>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

const char* const FontFiles[] = {"/usr/share/fonts/opentype/urw-base35/NimbusRoman-Regular.otf",
                                 "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1",
                                 "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc"};

QByteArray ReadFont(const char* Path)
{
    QFile File(QString::fromLatin1(Path));
    if (!File.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string(Path) + " is missing (fonts-urw-base35, fonts-noto-cjk)");
    return File.readAll();
}

const QByteArray& FontBytes(int Index)
{
    static const QByteArray Bytes[3] = {ReadFont(FontFiles[0]), ReadFont(FontFiles[1]), ReadFont(FontFiles[2])};
    return Bytes[Index];
}

void StartUnits()
{
    if (!HtUtilitiesStarted())
        InitHtUtilities();
    if (!FontsUnitStarted())
        InitFontsUnit();
}

void ConvertOurs(int Index)
{
    TOTFFont Font;
    if (Index != 1) {
        Font.LoadFromBytes(FontBytes(Index), 0);
    } else {
        TCFFFont CFF;
        CFF.LoadType1Bytes(FontBytes(1));
        Font.CreateFromCFF(CFF);
    }
    benchmark::DoNotOptimize(Font.GlyfTable);
}

// Seconds of one conversion by the reference, as it reports them.
double ConvertReference(int Index)
{
    const QByteArray Load = Index != 1 ? QByteArray("from fontTools.ttLib import TTFont\n"
                                                    "font = TTFont(path, fontNumber=0)\n"
                                                    "glyphs = font.getGlyphSet()\n"
                                                    "names = font.getGlyphOrder()\n")
                                       : QByteArray("from fontTools.t1Lib import T1Font\n"
                                                    "glyphs = T1Font(path).getGlyphSet()\n"
                                                    "names = list(glyphs.keys())\n");
    const QByteArray Script = QByteArray("import sys, time\n"
                                         "from fontTools.pens.cu2quPen import Cu2QuPen\n"
                                         "from fontTools.pens.recordingPen import RecordingPen\n"
                                         "path = \"")
                              + FontFiles[Index] + "\"\n" + Load
                              + "t = time.perf_counter()\n"
                                "for n in names:\n"
                                "    glyphs[n].draw(Cu2QuPen(RecordingPen(), 1.0))\n"
                                "print(time.perf_counter() - t)";
    return RunPythonReference(Script, FontBytes(Index), "python3-fonttools");
}

void BM_ConvertOurs(benchmark::State& State)
{
    StartUnits();
    const int Index = int(State.range(0));
    for (auto _ : State)
        ConvertOurs(Index);
    State.SetBytesProcessed(State.iterations() * FontBytes(Index).size());
}

// Ours per reference in time (below 1: faster).
void BM_Ratio(benchmark::State& State)
{
    StartUnits();
    const int Index = int(State.range(0));
    double Ours = 0, Reference = 0;
    for (auto _ : State) {
        Ours += SecondsOf([&] { ConvertOurs(Index); });
        Reference += ConvertReference(Index);
    }
    const double Runs = double(State.iterations());
    State.counters["ours_seconds"] = Ours / Runs;
    State.counters["reference_seconds"] = Reference / Runs;
    State.counters["ratio"] = Ours / Reference;
}

}  // namespace

BENCHMARK(BM_ConvertOurs)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
