// A hostile document through the background and decoration painters: the
// bytes are parsed into a layout document on the QPainter canvas class and
// laid out; then every element paints its box shadow, background (colour,
// image from data URLs, gradients, tiles), outline and the editor's frame,
// handles and grid onto a small bitmap, first unpaged and then as page 1 of
// a paged document. Huge, zero or negative sizes must paint nothing broken
// and leave the surface state balanced.

#include "fuzz_support.h"

#include "pressbench/canvas/gdiplus/bitmap_gp.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/css/css_startup.h"
#include "pressbench/css/element_style.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_registry.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/element_walk.h"

#include <QGuiApplication>

#include <memory>

namespace {

void PaintElements(THtDocument& Doc)
{
    const THtDrawInfo DI;
    WalkElements(&Doc, true, [&DI](TElement* E) {
        if (!E->Style())
            return true;
        TElementShadow Shadow;
        E->Style()->BoxShadow(Shadow);
        E->DrawBoxShadow(DI, Shadow);
        E->FillBackground(DI);
        E->DrawOutline(DI);
        E->DrawDesignerSelection(DI);
        E->DrawDesignerGrid(DI);
        return true;
    });
    fuzz::Check(Doc.Surface->StateDepth() == 0, "painters left a saved surface state");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp<QGuiApplication>();
    static const bool Started = [] {
        InitHtUtilities();
        InitCSSEngineUnit();
        InitLayoutUnit();
        return true;
    }();
    (void)Started;
    const QString Input = fuzz::Text(Data, Size);
    try {
        // The bitmap outlives the surface drawing on it.
        THtBitmapGP Bitmap;
        Bitmap.Create(200, 150, true);
        auto Doc = std::make_unique<THtDocument>(THtCanvasGP::StaticClass(), false);
        Doc->OnGetUrl = [](THtDocument*, const QString&, QString& Result, TElement*) { Result.clear(); };
        Doc->OnGetImage = [](THtDocument*, const QString&, QByteArray&) {};
        Doc->SetLayoutBudgetMS(fuzz::LayoutBudgetMS);
        Doc->ClientWidth = 200;
        Doc->ClientHeight = 150;
        Doc->DesignerSelectionColor = 0xFF0000FFu;
        Doc->HighlightCurrentBlock = true;
        Doc->Parse(Input);
        Doc->CalcSize(200, 150);
        THtCanvasScene Scene;
        Scene.Init(TRect{0, 0, 200, 150}, Bitmap.GetCanvas());
        Scene.Bitmap = static_cast<THtBitmap*>(&Bitmap);
        Doc->Surface->BeginScene(Scene);
        PaintElements(*Doc);
        Doc->Paged = true;
        Doc->Page = 1;
        Doc->PageWidthPixels = 200;
        Doc->PageHeightPixels = 150;
        Doc->PageMargins = {10, 10, 10, 10};
        PaintElements(*Doc);
        Doc->Surface->EndScene();
    } catch (const Exception&) {
    }
    return 0;
}
