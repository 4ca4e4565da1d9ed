// Measuring text through the QPainter back-end (glyph placement on the
// font's 1000-pixel face, advances scaled) against QFontMetricsF's
// horizontalAdvance of the same strings in the same face: calls per second
// of both and our time per reference time ("ratio", below 1: faster).

#include "bench_support.h"
#include "pressbench/canvas/font_collection.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/canvas/gdiplus/font_gp.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <stdexcept>

namespace {

constexpr int StringCount = 2000;

struct TMeasureSetup
{
    std::unique_ptr<THtFontCollection> Collection = THtCanvasGP::StaticClass()->CreateFontCollection();
    const THtFontGP* Font = nullptr;
    QStringList Strings;
};

// Made after the GUI application and freed before it: fonts need the
// font database.
std::unique_ptr<TMeasureSetup> GSetup;

TMeasureSetup MakeSetup()
{
    TMeasureSetup Result;
    Result.Font = dynamic_cast<const THtFontGP*>(Result.Collection->GetFont(QStringLiteral("DejaVu Sans"), {}, {}, 16));
    if (!Result.Font)
        throw std::runtime_error("no font of the back-end");
    // Words and short phrases as layout measures them: runs of 1 to 40
    // characters of Latin text with kerning pairs and ligature candidates.
    const QString Source =
        QStringLiteral("The office staff waved; AVAst Type offline efficiency, Tojo fjord WAVE yet quickly jumped over "
                       "lazy dogs while 1,234.50 flowed in (about 20%) and final fluffy figures were filed. ");
    std::mt19937 Rng(134);
    std::uniform_int_distribution<int> Start(0, int(Source.size()) - 41);
    std::uniform_int_distribution<int> Length(1, 40);
    for (int i = 0; i < StringCount; ++i)
        Result.Strings.append(Source.mid(Start(Rng), Length(Rng)));
    return Result;
}

const TMeasureSetup& Setup()
{
    return *GSetup;
}

double MeasureOurs()
{
    const TMeasureSetup& S = Setup();
    const THtTextStyle Style;
    double Sum = 0;
    for (const QString& s : S.Strings)
        Sum += THtCanvasGP::StaticClass()->MeasureString(s, *S.Font, Style, 1, 1, -1);
    return Sum;
}

double MeasureReference()
{
    const TMeasureSetup& S = Setup();
    const QFontMetricsF Metrics(*S.Font->Font);
    double Sum = 0;
    for (const QString& s : S.Strings)
        Sum += Metrics.horizontalAdvance(s);
    return Sum;
}

void Rate(benchmark::State& State, double (*Run)())
{
    for (auto _ : State)
        benchmark::DoNotOptimize(Run());
    State.counters["calls_per_second"] =
        benchmark::Counter(double(StringCount), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MeasureStringOurs(benchmark::State& State)
{
    Rate(State, &MeasureOurs);
}

void BM_HorizontalAdvanceReference(benchmark::State& State)
{
    Rate(State, &MeasureReference);
}

void BM_Ratio(benchmark::State& State)
{
    ReportRunRatio(State, &MeasureOurs, &MeasureReference);
}

}  // namespace

BENCHMARK(BM_MeasureStringOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HorizontalAdvanceReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond)->Iterations(3);

// The font database needs a GUI application.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    GSetup = std::make_unique<TMeasureSetup>(MakeSetup());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    GSetup.reset();
    return 0;
}
