// Hit testing over a generated document of 10,000 elements laid out at
// 800 x 600: one mouse-move walk (the event target, hover cursor and resize
// edges) and one CollectElementsAt at a point in the middle of the view,
// each as a ratio to one paint of the same view onto a raster image. No
// outside tool measures hit testing alone, so the paint of the view is
// the reference (expected: well under 0.1).

#include "layout_bench_support.h"

#include "platform/graphics/gfx_target.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/hit_testing.h"
#include "pressbench/layout/mouse_walk.h"

#include <QImage>

namespace {

constexpr int Sections = 1000;  // ten elements each

QByteArray GeneratedHtml()
{
    QByteArray Out = "<html><head><style>.s { padding: 2px; border: 1px solid #ccc }"
                     " .s:nth-child(7n) { position: relative; z-index: 1 } li { cursor: pointer }"
                     " .r { resize: both; overflow: auto; height: 40px }</style></head><body>";
    for (int I = 0; I < Sections; ++I) {
        const QByteArray N = QByteArray::number(I);
        Out += "<div class=s" + QByteArray(I % 5 == 0 ? " r" : "") + "><p>Section " + N
               + " with <b>bold</b> and "
                 "<a href='#a"
               + N
               + "'>a link</a> <span>in a span</span></p>"
                 "<ul><li>one</li><li>two <i>three</i></li></ul></div>";
    }
    return Out + "</body></html>";
}

struct THitTestDocument
{
    THitTestDocument() : File(QStringLiteral("hit_test.html"), GeneratedHtml()), Doc(LoadedLayoutDocument(File.Name()))
    {
        Doc->CalcSize(800, 600);
        Paint();
    }
    void Paint()
    {
        QImage Image(800, 600, QImage::Format_ARGB32_Premultiplied);
        TGfxDeviceTarget Target(Image);
        Doc->Draw(&Target, TRect{0, 0, 800, 600});
    }
    void Walk()
    {
        Doc->Event.Target = nullptr;
        Doc->Cursor = crDefault;
        Doc->SizingElement = nullptr;
        Doc->MouseMove(400, 300, THtDrawInfo{}, false, 0);
    }
    int Collect()
    {
        const THtNodeListPtr List = THtNodeList::NewQuery();
        Doc->CollectElementsAt(0, false, THtDrawInfo{}, *List.Get(), 300, 400);
        return List->Count();
    }

    TBenchFile File;
    std::unique_ptr<THtDocument> Doc;
};

void ReportAgainstPaint(benchmark::State& State, THitTestDocument& H, const std::function<void()>& Ours)
{
    double OursSeconds = 0;
    double PaintSeconds = 0;
    for (auto _ : State) {
        OursSeconds += SecondsOf(Ours);
        PaintSeconds += SecondsOf([&H] { H.Paint(); });
    }
    const double Iterations = double(State.iterations());
    State.counters["ours_ms"] = OursSeconds * 1000 / Iterations;
    State.counters["paint_ms"] = PaintSeconds * 1000 / Iterations;
    State.counters["ours_per_paint"] = OursSeconds / PaintSeconds;
}

void BM_MouseMoveWalkVsPaint(benchmark::State& State)
{
    THitTestDocument H;
    ReportAgainstPaint(State, H, [&H] { H.Walk(); });
    State.counters["target_found"] = H.Doc->Event.Target ? 1 : 0;
}
BENCHMARK(BM_MouseMoveWalkVsPaint)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_CollectElementsAtVsPaint(benchmark::State& State)
{
    THitTestDocument H;
    int Found = 0;
    ReportAgainstPaint(State, H, [&H, &Found] { Found = H.Collect(); });
    State.counters["elements"] = Found;
}
BENCHMARK(BM_CollectElementsAtVsPaint)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv);
}
