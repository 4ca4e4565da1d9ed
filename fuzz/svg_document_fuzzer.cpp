// SVG in HTML pages from outside markup: the text is parsed into a layout
// document with the SVG classes registered, laid out and painted through
// the layout on a 256 x 256 raster canvas; then every svg element is
// counted and hit-tested.

#include "fuzz_support.h"

#include "platform/graphics/gfx_target.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/css/css_startup.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_registry.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/paint/paint_entry.h"
#include "pressbench/svg/svg_registration.h"
#include "pressbench/svg/svg_root.h"
#include "pressbench/svg/svg_shapes.h"

#include <QGuiApplication>
#include <QImage>

#include <memory>

namespace {

bool StartSvgUnits()
{
    fuzz::EnsureApp<QGuiApplication>();
    InitHtUtilities();
    InitCSSEngineUnit();
    InitLayoutUnit();
    RegisterSvgUnit();
    return true;
}

void Probe(THtNode* Node)
{
    if (auto* Shape = dynamic_cast<TSVGBaseElement*>(Node))
        Shape->HitTest(false, false, 20, 20);
    else if (auto* Root = dynamic_cast<TSVGElement*>(Node)) {
        Root->HitTest(20, 20);
        TSVGStats Stats;
        Root->GetStats(Stats);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const bool Started = StartSvgUnits();
    (void)Started;
    auto Doc = std::make_unique<THtDocument>(THtCanvasGP::StaticClass(), false);
    QImage Image(256, 256, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::white);
    try {
        Doc->OnGetUrl = [](THtDocument*, const QString&, QString& Result, TElement*) { Result.clear(); };
        Doc->SetLayoutBudgetMS(fuzz::LayoutBudgetMS);
        Doc->ImgPageCapWidth = 200;
        Doc->ImgPageCapHeight = 300;
        Doc->Parse(fuzz::Text(Data, Size));
        TGfxDeviceTarget Target(Image);
        THtCanvasScene Scene;
        Scene.Init(TRect{0, 0, 256, 256}, &Target);
        Doc->Surface->BeginScene(Scene);
        Doc->CalcSize(256, 256);
        DrawZLayers(*Doc, Doc->FLayoutFlow.get());
        Doc->Surface->EndScene();
        for (THtNode* N = Doc.get(); N; N = N->NextNode())
            Probe(N);
    } catch (const Exception&) {
    }
    return 0;
}
