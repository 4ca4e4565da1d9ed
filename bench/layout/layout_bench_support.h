#pragma once
// What the layout benchmarks against WeasyPrint share: the engine units
// started once, a document loaded from a file with a measuring canvas, the
// seconds WeasyPrint takes to render a file and a main with a GUI
// application (the canvas's font database needs one).

#include "bench_support.h"

#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/css/css_startup.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_registry.h"

#include <QGuiApplication>

#include <memory>

// Parses and styles FileName into a new document with a measuring canvas
// (or one of Class).
inline std::unique_ptr<THtDocument> LoadedLayoutDocument(const QString& FileName, THtCanvasClass Class = nullptr)
{
    static const bool Started = [] {
        InitHtUtilities();
        InitCSSEngineUnit();
        InitLayoutUnit();
        return true;
    }();
    (void)Started;
    auto Doc = std::make_unique<THtDocument>(Class ? Class : THtCanvasGP::StaticClass(), false);
    Doc->LoadfromFile(FileName);
    return Doc;
}

// The seconds WeasyPrint's HTML(filename=f).render() takes on Html, timed in
// its own process after its start-up.
inline double WeasyPrintRenderSeconds(const QByteArray& Html)
{
    return RunPythonReference("import sys, time\n"
                              "from weasyprint import HTML\n"
                              "start = time.perf_counter()\n"
                              "HTML(filename=sys.argv[1]).render()\n"
                              "print(time.perf_counter() - start)",
                              Html, "WeasyPrint");
}

inline int RunGuiBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
