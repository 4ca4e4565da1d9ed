#pragma once
// Timing SVG painting against the reference renderer: a document painted
// through the engine's layout at Side x Side into an image, and the same
// markup converted to a PNG of that size by rsvg-convert, in the same run.

#include "bench_support.h"

#include "platform/graphics/gfx_target.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/css/css_startup.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_registry.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/paint/paint_entry.h"
#include "pressbench/svg/svg_registration.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

constexpr int Side = 1000;

inline QString Document(const QString& Body)
{
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='%1' height='%1'>").arg(Side) + Body
           + QStringLiteral("</svg>");
}

inline void StartUnits()
{
    static int Argc = 1;
    static char Name[] = "bench_svg";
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

inline void Paint(const QString& Markup)
{
    THtDocument Doc(THtCanvasGP::StaticClass(), false);
    Doc.Parse(QStringLiteral("<html><body style='margin: 0'>") + Markup + QStringLiteral("</body></html>"));
    QImage Image(Side, Side, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::white);
    TGfxDeviceTarget Target(Image);
    THtCanvasScene Scene;
    Scene.Init(TRect{0, 0, Side, Side}, &Target);
    Doc.Surface->BeginScene(Scene);
    Doc.CalcSize(Side, Side);
    DrawZLayers(Doc, Doc.FLayoutFlow.get());
    Doc.Surface->EndScene();
    benchmark::DoNotOptimize(Image.constBits());
}

// Reports our time per reference time as the counter "ratio" (below 1:
// faster).
inline void Ratio(benchmark::State& State, const QString& Markup)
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
