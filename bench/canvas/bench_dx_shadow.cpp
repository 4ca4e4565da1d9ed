// The Direct2D canvas's box shadows and gradients: a large shadow is nine
// slices of one blurred tile, so a 3000 x 2000 box should cost about what a
// 300 x 200 box costs (the time ratio is reported, close to 1); and a
// full-HD radial gradient fill through the canvas against the same fill
// drawn with a plain QPainter (the overhead ratio is reported).

#include "pressbench/canvas/box_shadow.h"
#include "pressbench/canvas/direct2d/canvas_dx.h"
#include "pressbench/canvas/direct2d/dx_brushes.h"
#include "pressbench/canvas/direct2d/dx_images.h"

#include "bench_support.h"

#include <QPainter>
#include <QRadialGradient>

#include <benchmark/benchmark.h>

namespace {

// A canvas drawing on its own bitmap; the shadow tile is rebuilt for every
// shadow (a new scene drops it), as on a first paint.
struct TScene
{
    TScene(int W, int H)
    {
        THtCanvasDX::ResetDirectXSupport(true);
        Bitmap.Create(W, H, true);
    }

    void Begin()
    {
        THtCanvasScene Scene;
        Scene.Init(TRect{0, 0, Bitmap.Width(), Bitmap.Height()}, Bitmap.GetCanvas());
        Canvas.BeginScene(Scene);
    }

    THtBitmapDX Bitmap;
    THtCanvasDX Canvas;
};

double ShadowSeconds(float W, float H)
{
    TScene S(int(W) + 100, int(H) + 100);
    THtShadowProps P;
    MakeShadowProps(TRectF{40, 40, 40 + W, 40 + H}, true, 0xFF000000, 8, 5, 5, 10, 255, false, P);
    return SecondsOf([&] {
        for (int i = 0; i < 20; ++i) {
            S.Begin();
            S.Canvas.DrawShadow(nullptr, P);
            S.Canvas.EndScene();
        }
    });
}

void BM_BoxShadowSizeRatio(benchmark::State& State)
{
    double Small = 0;
    double Large = 0;
    for (auto _ : State) {
        Small = ShadowSeconds(300, 200);
        Large = ShadowSeconds(3000, 2000);
    }
    State.counters["small_ms"] = Small * 1000 / 20;
    State.counters["large_ms"] = Large * 1000 / 20;
    State.counters["large_vs_small"] = Large / Small;
}
BENCHMARK(BM_BoxShadowSizeRatio)->Iterations(1)->Unit(benchmark::kSecond);

constexpr int HDWidth = 1920;
constexpr int HDHeight = 1080;

void BM_RadialGradientOverhead(benchmark::State& State)
{
    TScene S(HDWidth, HDHeight);
    THtBrushDX Brush;
    Brush.CreateRadialGradient(0, 0, HDWidth / 2.0f, HDHeight / 2.0f, HDWidth / 3.0f, HDHeight / 3.0f, 600,
                               THtMatrixData());
    Brush.SetGradientColors({0, 0.5f, 1}, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
    QImage Plain(HDWidth, HDHeight, QImage::Format_ARGB32_Premultiplied);
    double Canvas = 0;
    double Painter = 0;
    for (auto _ : State) {
        Canvas = SecondsOf([&] {
            for (int i = 0; i < 10; ++i) {
                S.Begin();
                S.Canvas.FillRectangle(Brush, 0, 0, HDWidth, HDHeight);
                S.Canvas.EndScene();
            }
        });
        Painter = SecondsOf([&] {
            for (int i = 0; i < 10; ++i) {
                QPainter P(&Plain);
                QRadialGradient G(QPointF(HDWidth / 2.0, HDHeight / 2.0), 600, QPointF(HDWidth / 3.0, HDHeight / 3.0));
                G.setSpread(QGradient::ReflectSpread);
                G.setStops({{0, Qt::red}, {0.5, Qt::green}, {1, Qt::blue}});
                P.fillRect(Plain.rect(), G);
            }
        });
    }
    State.counters["canvas_ms"] = Canvas * 100;
    State.counters["qpainter_ms"] = Painter * 100;
    State.counters["overhead_ratio"] = Canvas / Painter;
}
BENCHMARK(BM_RadialGradientOverhead)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
