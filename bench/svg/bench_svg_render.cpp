// SVG painting against the reference renderer: generated documents of
// 10,000 random paths and of 2,000 transformed rectangles, parsed, styled
// and painted at 1000 x 1000 into an image by the engine, and converted to
// a PNG of the same size by rsvg-convert on the same file in the same run.
// The ratio is our time per reference time (below 1: faster).

#include "bench_support.h"

#include "platform/graphics/gfx_target.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/css/css_startup.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_registry.h"
#include "pressbench/svg/svg_paint.h"
#include "pressbench/svg/svg_registration.h"
#include "pressbench/svg/svg_root.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int Side = 1000;

QString RandomPaths()
{
    std::mt19937 Random(7);
    std::uniform_int_distribution<int> Coord(0, Side);
    std::uniform_int_distribution<int> Colour(0, 0xFFFFFF);
    QString S;
    for (int I = 0; I < 10000; ++I)
        S += QStringLiteral("<path d='M%1 %2 L%3 %4 Q%5 %6 %7 %8 Z' fill='#%9' stroke='black' stroke-width='0.5'/>")
                 .arg(Coord(Random))
                 .arg(Coord(Random))
                 .arg(Coord(Random))
                 .arg(Coord(Random))
                 .arg(Coord(Random))
                 .arg(Coord(Random))
                 .arg(Coord(Random))
                 .arg(Coord(Random))
                 .arg(Colour(Random), 6, 16, QChar(u'0'));
    return S;
}

QString TransformedRects()
{
    std::mt19937 Random(11);
    std::uniform_int_distribution<int> Coord(0, Side);
    std::uniform_int_distribution<int> Angle(0, 359);
    QString S;
    for (int I = 0; I < 2000; ++I)
        S += QStringLiteral("<rect x='-20' y='-10' width='40' height='20' fill='teal' stroke='navy' "
                            "transform='translate(%1 %2) rotate(%3) scale(1.5)'/>")
                 .arg(Coord(Random))
                 .arg(Coord(Random))
                 .arg(Angle(Random));
    return S;
}

QString Document(const QString& Body)
{
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='%1' height='%1'>").arg(Side) + Body
           + QStringLiteral("</svg>");
}

void StartUnits()
{
    static int Argc = 1;
    static char Name[] = "bench_svg_render";
    static char* Argv[] = {Name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(Argc, Argv);
        InitHtUtilities();
        InitCSSEngineUnit();
        InitLayoutUnit();
        RegisterSvgUnit();
    }
}

void Paint(const QString& Markup)
{
    THtDocument Doc;
    Doc.Parse(QStringLiteral("<html><body>") + Markup + QStringLiteral("</body></html>"));
    auto* Root = dynamic_cast<TSVGElement*>(Doc.FindNode(u"svg"));
    QImage Image(Side, Side, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::white);
    float W = 0;
    float H = 0;
    bool Keep = true;
    Root->GetNaturalSize(W, H, Keep);
    Root->OuterRect = TRectF{0, 0, W, H};
    TGfxDeviceTarget Target(Image);
    THtCanvasGP Canvas;
    THtCanvasScene Scene;
    Scene.Init(TRect{0, 0, Side, Side}, &Target);
    Canvas.BeginScene(Scene);
    PaintSvgRoot(*Root, Canvas, 0, 0);
    Canvas.EndScene();
    benchmark::DoNotOptimize(Image.constBits());
}

void Ratio(benchmark::State& State, const QString& Markup)
{
    StartUnits();
    const TBenchFile File(QStringLiteral("in.svg"), Markup.toUtf8());
    TBenchFolder Out;
    const QByteArray Command = "rsvg-convert -w 1000 -h 1000 -o " + QFile::encodeName(Out.Root() + "out.png") + ' '
                               + QFile::encodeName(File.Name()) + " >/dev/null 2>&1";
    double OurTotal = 0;
    double TheirTotal = 0;
    for (auto _ : State) {
        OurTotal += SecondsOf([&] { Paint(Markup); });
        double Seconds = 0;
        RunPipeline(Command, Seconds);
        TheirTotal += Seconds;
    }
    State.counters["ratio"] = OurTotal / TheirTotal;
}

void BM_RandomPaths(benchmark::State& State)
{
    Ratio(State, Document(RandomPaths()));
}

void BM_TransformedRects(benchmark::State& State)
{
    Ratio(State, Document(TransformedRects()));
}

}  // namespace

BENCHMARK(BM_RandomPaths)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TransformedRects)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
