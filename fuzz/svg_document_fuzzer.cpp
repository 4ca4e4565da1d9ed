// SVG in HTML pages from outside markup: the text is parsed into a layout
// document with the SVG classes registered, laid out, and every svg element
// is sized, counted, hit-tested and painted on a 256 x 256 raster canvas.

#include "fuzz_support.h"

#include "platform/graphics/gfx_target.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/css/css_startup.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_registry.h"
#include "pressbench/svg/svg_paint.h"
#include "pressbench/svg/svg_registration.h"
#include "pressbench/svg/svg_root.h"
#include "pressbench/svg/svg_shapes.h"

#include <QGuiApplication>
#include <QImage>

#include <memory>

namespace {

bool StartUnits()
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
    if (auto* Rect = dynamic_cast<TSVGRectElement*>(Node))
        Rect->ContainsPoint(20, 20);
    else if (auto* Ellipse = dynamic_cast<TSVGEllipseElement*>(Node))
        Ellipse->ContainsPoint(20, 20);
    else if (auto* Line = dynamic_cast<TSVGLineElement*>(Node))
        Line->ContainsPoint(20, 20);
    else if (auto* Path = dynamic_cast<TSVGPathElement*>(Node))
        Path->ContainsPoint(20, 20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const bool Started = StartUnits();
    (void)Started;
    auto Doc = std::make_unique<THtDocument>();
    QImage Image(256, 256, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::white);
    try {
        Doc->OnGetUrl = [](THtDocument*, const QString&, QString& Result, TElement*) { Result.clear(); };
        Doc->SetLayoutBudgetMS(50);
        Doc->ImgPageCapWidth = 200;
        Doc->ImgPageCapHeight = 300;
        Doc->Parse(fuzz::Text(Data, Size));
        Doc->CalcSize(256, 256);
        TGfxDeviceTarget Target(Image);
        THtCanvasGP Canvas;
        THtCanvasScene Scene;
        Scene.Init(TRect{0, 0, 256, 256}, &Target);
        Canvas.BeginScene(Scene);
        for (THtNode* N = Doc.get(); N; N = N->NextNode()) {
            Probe(N);
            auto* Root = dynamic_cast<TSVGElement*>(N);
            if (!Root || !Root->IsOutermost())
                continue;
            float W = 0;
            float H = 0;
            bool Keep = true;
            Root->GetNaturalSize(W, H, Keep);
            Root->OuterRect = TRectF{0, 0, W, H};
            TSVGStats Stats;
            Root->GetStats(Stats);
            PaintSvgRoot(*Root, Canvas, 0, 0);
        }
        Canvas.EndScene();
    } catch (const Exception&) {
    }
    return 0;
}
