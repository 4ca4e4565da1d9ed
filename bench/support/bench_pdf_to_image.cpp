// The PDF-to-image conversion against the reference tools: 20 A4 pages
// rendered to PNG at 150 dpi (reference: pdftoppm -r 150 -png), and the
// shading scan over a generated 200 MiB file (reference: grep -c -a
// PatternType). Each ratio is our time per reference time in the same run
// (below 1: faster); the scan also reports its throughput.

#include "bench_support.h"

#include "platform/pdfkit/pdf_kit_canvas.h"
#include "platform/pdfkit/pdf_kit_document.h"
#include "pressbench/support/pdf_to_image.h"

#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>

#include <benchmark/benchmark.h>

namespace {

QByteArray TwentyPages()
{
    TPdfKitCanvas Canvas;
    for (int Page = 1; Page <= 20; ++Page) {
        QPainter& Painter = Canvas.NewPage(595, 842);
        Painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
        for (int Line = 0; Line < 50; ++Line)
            Painter.drawText(
                QPointF(50, 60 + Line * 15),
                QStringLiteral("Page %1, line %2: the quick brown fox jumps over the lazy dog").arg(Page).arg(Line));
        Painter.fillRect(QRectF(50, 820 - 80, 200, 60), QColor(40, 80, 160));
    }
    TPdfKitDocument Doc;
    if (!Canvas.Finish(Doc))
        throw std::runtime_error("cannot draw the pages");
    return Doc.SaveToMemory();
}

// 200 MiB of content-like text with many pattern keys but no shading
// pattern, so the scan reads it all.
QByteArray LargeFile()
{
    const QByteArray Line = "q 1 0 0 1 72 720 cm BT /F1 12 Tf (Some text of a page) Tj ET Q /PatternType 1\n";
    QByteArray Data;
    Data.reserve(ShadingScanLimit);
    while (Data.size() + Line.size() <= ShadingScanLimit)
        Data += Line;
    return Data;
}

template <class F>
void Ratio(benchmark::State& State, F&& Ours, const QByteArray& Command)
{
    double OurTotal = 0, TheirTotal = 0;
    for (auto _ : State) {
        OurTotal += SecondsOf(Ours);
        double Seconds = 0;
        RunPipeline(Command + " 2>/dev/null", Seconds);
        TheirTotal += Seconds;
    }
    State.counters["ratio"] = OurTotal / TheirTotal;
}

void BM_PagesToPng(benchmark::State& State)
{
    static const TBenchFile File(QStringLiteral("pages.pdf"), TwentyPages());
    static const TBenchFolder Out;
    Ratio(
        State, [] { ConvertPdfToImage(File.Name(), Out.Root() + "ours.png", false, -1, 150); },
        "pdftoppm -r 150 -png " + QFile::encodeName(File.Name()) + " " + QFile::encodeName(Out.Root() + "ref"));
}

void BM_ShadingScan(benchmark::State& State)
{
    static const TBenchFile File(QStringLiteral("large.pdf"), LargeFile());
    double Ours = 0;
    Ratio(
        State,
        [&] {
            bool TooBig = false;
            Ours += SecondsOf([&] { benchmark::DoNotOptimize(HasShadingPattern(File.Name(), TooBig)); });
        },
        "grep -c -a PatternType " + QFile::encodeName(File.Name()));
    State.counters["MB/s"] = double(File.Size()) * State.iterations() / Ours / 1e6;
}

}  // namespace

BENCHMARK(BM_PagesToPng)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ShadingScan)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
