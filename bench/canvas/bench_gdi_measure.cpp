// MeasureString of the GDI recording canvas (the PDF driver's measuring
// canvas) over 10,000 words of mixed Latin and CJK text in DejaVu Sans,
// whose Han characters come from fallback faces. "ratio" of
// BM_DirectWriteRatio is our time per time of the Direct2D canvas on the
// same words with its width cache emptied (should stay at or below 2);
// BM_HbShapeRatio records our time per plain hb_shape of the words in the
// font's own face.

#include "bench_support.h"
#include "pressbench/canvas/direct2d/canvas_dx.h"
#include "pressbench/canvas/direct2d/font_dx.h"
#include "pressbench/canvas/direct2d/text_width_cache_dx.h"
#include "pressbench/canvas/font_collection.h"
#include "pressbench/canvas/gdi/font_gdi.h"
#include "pressbench/canvas/gdi/meta_canvas_gdi.h"

#include "platform/text/font_match.h"
#include "platform/text/stack/text_face.h"

#include <QGuiApplication>
#include <QStringList>

#include <hb.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr int WordCount = 10000;

struct TGdiMeasureSetup
{
    std::unique_ptr<THtFontCollection> GdiFonts = THtMetaCanvasGDI::StaticClass()->CreateFontCollection();
    std::unique_ptr<THtFontCollection> DxFonts = THtCanvasDX::StaticClass()->CreateFontCollection();
    std::unique_ptr<THtFontGDI> Gdi = std::make_unique<THtFontGDI>();
    std::unique_ptr<THtFontDX> Dx = std::make_unique<THtFontDX>();
    TTextFaceRef Face;
    QStringList Words;
};

std::unique_ptr<TGdiMeasureSetup> GSetup;

// Every third word is two or three ideographs, the others Latin letters:
// the index written in base 26 (or in 64 Han characters).
QString WordOf(int Index)
{
    QString Word;
    if (Index % 3 == 2) {
        for (int N = Index + 64 * 64; N > 0; N /= 64)
            Word += QChar(char16_t(0x4E00 + N % 64));
        return Word;
    }
    Word = QStringLiteral("w");
    for (int N = Index + 26 * 26; N > 0; N /= 26)
        Word += QChar(u'a' + N % 26);
    return Word;
}

std::unique_ptr<TGdiMeasureSetup> MakeSetup()
{
    THtCanvasDX::ResetDirectXSupport(true);
    auto S = std::make_unique<TGdiMeasureSetup>();
    S->Gdi->Create(S->GdiFonts.get(), QStringLiteral("DejaVu Sans"), 16, {});
    S->Dx->Create(S->DxFonts.get(), QStringLiteral("DejaVu Sans"), 16, {});
    TFontFileMatch Match;
    if (!S->Dx->FontFormat || !MatchFontFile(QStringLiteral("DejaVu Sans"), 0, false, Match))
        throw std::runtime_error("DejaVu Sans is not installed");
    S->Face = TTextFace::FromFile(Match.FileName, Match.FaceIndex);
    for (int I = 0; I < WordCount; ++I)
        S->Words.append(WordOf(I));
    return S;
}

double MeasureGdi()
{
    double Sum = 0;
    const THtTextStyle Style;
    for (const QString& Word : GSetup->Words)
        Sum += THtMetaCanvasGDI::StaticClass()->MeasureString(Word, *GSetup->Gdi, Style, 1, 1, -1);
    return Sum;
}

double MeasureDirectWrite()
{
    TextWidthCache().Clear();
    double Sum = 0;
    const THtTextStyle Style;
    for (const QString& Word : GSetup->Words)
        Sum += THtCanvasDX::StaticClass()->MeasureString(Word, *GSetup->Dx, Style, 1, 1, -1);
    return Sum;
}

double ShapeAll()
{
    auto* Font = static_cast<hb_font_t*>(GSetup->Face->HbFont());
    hb_buffer_t* Buffer = hb_buffer_create();
    double Sum = 0;
    for (const QString& Word : GSetup->Words) {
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

void BM_MeasureGdi(benchmark::State& State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(MeasureGdi());
    State.counters["words_per_second"] =
        benchmark::Counter(double(WordCount), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DirectWriteRatio(benchmark::State& State)
{
    ReportRunRatio(State, &MeasureGdi, &MeasureDirectWrite);
}

void BM_HbShapeRatio(benchmark::State& State)
{
    ReportRunRatio(State, &MeasureGdi, &ShapeAll);
}

}  // namespace

BENCHMARK(BM_MeasureGdi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectWriteRatio)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HbShapeRatio)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    GSetup = MakeSetup();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    GSetup.reset();
    return 0;
}
