// MeasureString of the Direct2D canvas over 10,000 distinct words in DejaVu
// Sans: cold (every word laid out, the width cache emptied before each
// pass) and warm (every word answered by the cache); "warm_cold_ratio"
// should stay at or below 0.05. The cold pass is also timed against plain
// hb_shape of the same words in the same face ("ratio", our time per
// reference time).

#include "bench_support.h"
#include "pressbench/canvas/direct2d/canvas_dx.h"
#include "pressbench/canvas/direct2d/font_dx.h"
#include "pressbench/canvas/direct2d/text_width_cache_dx.h"
#include "pressbench/canvas/font_collection.h"

#include "platform/text/font_match.h"
#include "platform/text/stack/text_face.h"

#include <QGuiApplication>
#include <QStringList>

#include <hb.h>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace {

constexpr int WordCount = 10000;

// What the measuring functions share. Members are destroyed in reverse order, so the font goes
// before the collection it was created from.
struct TDXMeasureSetup
{
    std::unique_ptr<THtFontCollection> Collection = THtCanvasDX::StaticClass()->CreateFontCollection();
    std::unique_ptr<THtFontDX> Font = std::make_unique<THtFontDX>();
    TTextFaceRef Face;
    QStringList Words;
};

// Global because the measured functions are plain function pointers without arguments. It is
// filled in main before any benchmark runs.
std::unique_ptr<TDXMeasureSetup> GSetup;

// Distinct words of 3 to 9 letters: the index written in base 26.
QString WordOf(int Index)
{
    // The lowest digit comes first: index 0 starts at 676 and gives "waab", index 1 gives "wbab".
    // The offset keeps all indices below WordCount at three digits (676 to 10675), so no two words
    // coincide.
    QString Word = QStringLiteral("w");
    for (int N = Index + 26 * 26; N > 0; N /= 26)
        Word += QChar(u'a' + N % 26);
    return Word;
}

std::unique_ptr<TDXMeasureSetup> MakeSetup()
{
    // Must precede the setup object, whose member initializer already asks the canvas class for a
    // font collection.
    THtCanvasDX::ResetDirectXSupport(true);
    auto S = std::make_unique<TDXMeasureSetup>();
    S->Font->Create(S->Collection.get(), QStringLiteral("DejaVu Sans"), 16, {});
    TFontFileMatch Match;
    if (!S->Font->FontFormat || !MatchFontFile(QStringLiteral("DejaVu Sans"), 0, false, Match))
        throw std::runtime_error("DejaVu Sans is not installed");
    // The reference shapes with a face loaded from the matched font file, independent of the
    // canvas font.
    S->Face = TTextFace::FromFile(Match.FileName, Match.FaceIndex);
    for (int I = 0; I < WordCount; ++I)
        S->Words.append(WordOf(I));
    return S;
}

// Cold or warm depends only on what the width cache holds on entry. The sum gives the caller a
// result to keep, so the work cannot be optimized away.
double MeasureAll()
{
    double Sum = 0;
    const THtTextStyle Style;
    for (const QString& Word : GSetup->Words)
        Sum += THtCanvasDX::StaticClass()->MeasureString(Word, *GSetup->Font, Style, 1, 1, -1);
    return Sum;
}

double MeasureCold()
{
    // Clearing inside the function makes every call cold, including repeated calls within one
    // timing block.
    TextWidthCache().Clear();
    return MeasureAll();
}

double ShapeAll()
{
    // The font is borrowed from the face and not destroyed here, unlike the buffer.
    auto* Font = static_cast<hb_font_t*>(GSetup->Face->HbFont());
    hb_buffer_t* Buffer = hb_buffer_create();
    double Sum = 0;
    for (const QString& Word : GSetup->Words) {
        // One buffer serves all words. Clearing also drops script, direction and language, so they
        // are guessed anew for each word.
        hb_buffer_clear_contents(Buffer);
        hb_buffer_add_utf16(Buffer, reinterpret_cast<const uint16_t*>(Word.utf16()), int(Word.size()), 0,
                            int(Word.size()));
        hb_buffer_guess_segment_properties(Buffer);
        hb_shape(Font, Buffer, nullptr, 0);
        unsigned Count = 0;
        const hb_glyph_position_t* Positions = hb_buffer_get_glyph_positions(Buffer, &Count);
        for (unsigned I = 0; I < Count; ++I)
            Sum += Positions[I].x_advance;
    }
    hb_buffer_destroy(Buffer);
    return Sum;
}

// Times a single run without a warm-up, because an extra run would disturb the cold and warm
// sequence in BM_WarmColdRatio.
double Seconds(double (*Run)())
{
    const auto Start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(Run());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

void Rate(benchmark::State& State, double (*Run)())
{
    for (auto _ : State)
        benchmark::DoNotOptimize(Run());
    // The library multiplies the count by the iterations and divides by the time: passes of 5 ms
    // give 2,000,000 words per second.
    State.counters["words_per_second"] =
        benchmark::Counter(double(WordCount), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MeasureCold(benchmark::State& State)
{
    Rate(State, &MeasureCold);
}

void BM_MeasureWarm(benchmark::State& State)
{
    // Fills the cache outside the loop, so the first timed pass is warm already.
    MeasureCold();
    Rate(State, &MeasureAll);
}

void BM_HbShapeReference(benchmark::State& State)
{
    Rate(State, &ShapeAll);
}

void BM_WarmColdRatio(benchmark::State& State)
{
    double Cold = 0;
    double Warm = 0;
    for (auto _ : State) {
        // The order matters: the cold pass leaves the cache filled for the warm pass after it.
        Cold += Seconds(&MeasureCold);
        Warm += Seconds(&MeasureAll);
    }
    // A ratio of sums over the iterations: 60 ms cold and 1.5 ms warm give 0.025.
    State.counters["warm_cold_ratio"] = Warm / Cold;
}

void BM_ColdRatio(benchmark::State& State)
{
    ReportRunRatio(State, &MeasureCold, &ShapeAll);
}

}  // namespace

BENCHMARK(BM_MeasureCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HbShapeReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WarmColdRatio)->Unit(benchmark::kMillisecond)->Iterations(3);
// Each iteration makes twelve passes, one warm-up and five timed runs per side, so a small fixed
// count is enough.
BENCHMARK(BM_ColdRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // Set before the application object is constructed, since Qt picks its platform plugin there.
    // A value from the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Built after the arguments are checked, so a mistyped flag ends the program before any font
    // is loaded.
    GSetup = MakeSetup();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Released by hand while the application object still exists; as a global it would otherwise
    // outlive it.
    GSetup.reset();
    return 0;
}
