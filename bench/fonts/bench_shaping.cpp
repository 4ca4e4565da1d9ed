// Text shaping: our LayoutText + ApplyFeatures against HarfBuzz's hb_shape
// in the same process, on 100 KB of Latin and 20 KB of Arabic text in
// DejaVu Sans, shaped line by line (about 80 characters, as a canvas
// shapes its text runs). Budget: at most 5 times HarfBuzz's time.

#include "bench_support.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/fonts/font_service.h"
#include "pressbench/fonts/otf_font.h"

#include <QFile>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <hb.h>

#include <stdexcept>

namespace {

// Shapes the same lines with both engines and adds up the glyphs they produce, so that each run
// has a result to hand back. The font, the HarfBuzz handles and the text lines are function
// statics, created on first use and shared by the benchmarks after that. Which selects the text at
// compile time: 0 is Latin, 1 is Arabic.
const char* const FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

QByteArray ReadFont()
{
    QFile File(QString::fromLatin1(FontFile));
    if (!File.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string(FontFile) + " is missing");
    return File.readAll();
}

// Lines of about 80 characters repeating Sample until Bytes UTF-8 bytes.
QStringList MakeLines(const QString& Sample, qsizetype Bytes)
{
    // Sample must contain a space, since a line ends only at one, once it has 80 or more
    // characters. Total grows by whole lines, so the result may pass Bytes by part of a line. The
    // Latin sentence has 81 characters including its final space: each line is one sentence, and
    // 1265 lines make 102,465 bytes for the 102,400 asked.
    QStringList Lines;
    QString Line;
    qsizetype Total = 0;
    for (qsizetype i = 0; Total < Bytes; ++i) {
        Line += Sample[i % Sample.size()];
        if (Line.size() >= 80 && Line.back() == u' ') {
            Total += Line.toUtf8().size();
            Lines.append(Line);
            Line.clear();
        }
    }
    return Lines;
}

const QStringList& TextOf(int Which)
{
    // Both lists are built on the first call, whichever one is asked for.
    static const QStringList Latin =
        MakeLines(QStringLiteral("The office affords fifty fluffy waffles; efficient staff offer difficult finals. "),
                  100 * 1024);
    static const QStringList Arabic =
        MakeLines(QString::fromUtf8("كتب الطالب درسه في المدرسة بعد الظهر ثم ذهب إلى البيت مع صديقه "), 20 * 1024);
    return Which == 0 ? Latin : Arabic;
}

struct TOurs
{
    TOurs()
    {
        // The guards allow for units that are already started; both must be running before the
        // font is loaded.
        if (!HtUtilitiesStarted())
            InitHtUtilities();
        if (!FontsUnitStarted())
            InitFontsUnit();
        Font.LoadFromBytes(ReadFont());
    }
    TOTFFont Font;
};

struct THarfBuzz
{
    THarfBuzz()
    {
        const QByteArray Bytes = ReadFont();
        // DUPLICATE makes HarfBuzz keep its own copy, as Bytes is gone when the constructor
        // returns.
        Blob = hb_blob_create(Bytes.constData(), unsigned(Bytes.size()), HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr);
        Face = hb_face_create(Blob, 0);
        Font = hb_font_create(Face);
        Buffer = hb_buffer_create();
    }
    ~THarfBuzz()
    {
        hb_buffer_destroy(Buffer);
        hb_font_destroy(Font);
        hb_face_destroy(Face);
        hb_blob_destroy(Blob);
    }
    hb_blob_t* Blob;
    hb_face_t* Face;
    hb_font_t* Font;
    hb_buffer_t* Buffer;
};

TOurs& Ours()
{
    static TOurs Instance;
    return Instance;
}

THarfBuzz& HarfBuzz()
{
    static THarfBuzz Instance;
    return Instance;
}

template <int Which>
std::size_t ShapeOurs()
{
    std::size_t Glyphs = 0;
    THtLayout Layout;
    for (const QString& Line : TextOf(Which)) {
        Ours().Font.LayoutText(Line, Layout, 12);
        // Works on the layout that LayoutText has just filled, so the order is fixed.
        Ours().Font.ApplyFeatures(Layout);
        Glyphs += Layout.Glyphs.size();
    }
    return Glyphs;
}

template <int Which>
std::size_t ShapeHarfBuzz()
{
    std::size_t Glyphs = 0;
    THarfBuzz& Hb = HarfBuzz();
    for (const QString& Line : TextOf(Which)) {
        // After hb_shape the buffer holds glyphs; it must be emptied before it can take text
        // again.
        hb_buffer_clear_contents(Hb.Buffer);
        hb_buffer_add_utf16(Hb.Buffer, reinterpret_cast<const uint16_t*>(Line.utf16()), int(Line.size()), 0,
                            int(Line.size()));
        // Clearing also drops direction and script, so they are guessed anew for each line;
        // hb_shape needs them set.
        hb_buffer_guess_segment_properties(Hb.Buffer);
        hb_shape(Hb.Font, Hb.Buffer, nullptr, 0);
        // Read after shaping, the length counts glyphs; before it, characters.
        Glyphs += hb_buffer_get_length(Hb.Buffer);
    }
    return Glyphs;
}

template <int Which>
void BM_ShapeOurs(benchmark::State& State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(ShapeOurs<Which>());
}

template <int Which>
void BM_ShapeHarfBuzz(benchmark::State& State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(ShapeHarfBuzz<Which>());
}

template <int Which>
void BM_Ratio(benchmark::State& State)
{
    // Which is a template argument so that both sides are plain functions without parameters,
    // whose addresses can be passed here.
    ReportRunRatio<std::size_t>(State, &ShapeOurs<Which>, &ShapeHarfBuzz<Which>);
}

}  // namespace

BENCHMARK(BM_ShapeOurs<0>)->Name("ShapeOurs/Latin100K")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeHarfBuzz<0>)->Name("ShapeHarfBuzz/Latin100K")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio<0>)->Name("Ratio/Latin100K")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ShapeOurs<1>)->Name("ShapeOurs/Arabic20K")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeHarfBuzz<1>)->Name("ShapeHarfBuzz/Arabic20K")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio<1>)->Name("Ratio/Arabic20K")->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
