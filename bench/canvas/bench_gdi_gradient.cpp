// Gradient fills of the GDI canvas over a 1920 x 1080 bitmap against
// QPainter filling the same gradient: the per-pixel alpha route (a
// translucent linear gradient at 30 degrees, and a translucent radial one)
// and the triangle mesh (an opaque linear gradient at 30 degrees). The
// counters give milliseconds per fill and the ratio to QPainter.

#include "pressbench/canvas/gdi/canvas_gdi.h"
#include "pressbench/canvas/gdi/path_gdi.h"
#include "pressbench/canvas/gdiplus/bitmap_gp.h"

#include "bench_support.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr int Rounds = 5;

enum TKind
{
    kPerPixelLinear,
    kPerPixelRadial,
    kMesh
};

void MakeBrush(THtBrush& Brush, TKind Kind)
{
    const TRectF Box{0, 0, Width, Height};
    const quint32 First = Kind == kMesh ? 0xFFFF0000 : 0x80FF0000;
    if (Kind == kPerPixelRadial)
        Brush.CreateRadialGradient(0, 0, Width / 2.0f, Height / 2.0f, Width / 2.0f, Height / 2.0f, 600,
                                   THtMatrixData());
    else
        Brush.CreateGradient(Box, 0, 0, 30, Box);
    Brush.SetGradientColors({0, 0.5f, 1}, {First, 0xFF00FF00, 0xFF0000FF});
}

// The same gradient through QPainter.
QBrush PainterBrush(TKind Kind)
{
    const QGradientStops Stops{{0, QColor(255, 0, 0, Kind == kMesh ? 255 : 128)}, {0.5, Qt::green}, {1, Qt::blue}};
    if (Kind == kPerPixelRadial) {
        QRadialGradient G(QPointF(Width / 2.0, Height / 2.0), 600);
        G.setStops(Stops);
        return QBrush(G);
    }
    const double a = 30 * M_PI / 180;
    const double L = Width * std::sin(a) + Height * std::cos(a);
    QLinearGradient G(QPointF(0, Height), QPointF(L * std::sin(a), Height - L * std::cos(a)));
    G.setStops(Stops);
    return QBrush(G);
}

void BM_GdiGradient(benchmark::State& State)
{
    const auto Kind = TKind(State.range(0));
    THtBitmapGP Bitmap;
    Bitmap.Create(Width, Height, true);
    THtCanvasGDI Canvas;
    THtBrush Brush;
    MakeBrush(Brush, Kind);
    const QBrush Reference = PainterBrush(Kind);
    QImage Plain(Width, Height, QImage::Format_ARGB32_Premultiplied);
    double Gdi = 0;
    double Painter = 0;
    for (auto _ : State) {
        Gdi = SecondsOf([&] {
            for (int i = 0; i < Rounds; ++i) {
                THtCanvasScene Scene;
                Scene.Init(TRect{0, 0, Width, Height}, Bitmap.GetCanvas());
                Scene.Bitmap = static_cast<THtBitmap*>(&Bitmap);
                Canvas.BeginScene(Scene);
                THtPathGDI Path;
                Path.AddRectangle(0, 0, Width, Height);
                Canvas.FillPathWithBrush(Brush, Path);
                Canvas.EndScene();
            }
        });
        Painter = SecondsOf([&] {
            for (int i = 0; i < Rounds; ++i) {
                QPainter P(&Plain);
                P.fillRect(Plain.rect(), Reference);
            }
        });
    }
    State.counters["gdi_ms"] = Gdi * 1000 / Rounds;
    State.counters["qpainter_ms"] = Painter * 1000 / Rounds;
    State.counters["ratio"] = Gdi / Painter;
}
BENCHMARK(BM_GdiGradient)
    ->Arg(kPerPixelLinear)
    ->Arg(kPerPixelRadial)
    ->Arg(kMesh)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
