#pragma once
// The layout harnesses' common steps: a layout document that loads nothing
// and stops at the input's layout budget, every element laid out and placed
// once with its geometry read, and the layers painted with the surface's
// saved states checked.

#include "fuzz_support.h"

#include "pressbench/canvas/meta_canvas.h"
#include "pressbench/elements/element_units.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_walk.h"

#include <memory>

namespace fuzz {

inline std::unique_ptr<THtDocument> NewLayoutDocument()
{
    EnsureApp();
    static const bool Started = [] {
        StartElementEngine();
        return true;
    }();
    (void)Started;
    auto Doc = std::make_unique<THtDocument>();
    Doc->OnGetUrl = [](THtDocument*, const QString&, QString& Result, TElement*) { Result.clear(); };
    Doc->SetLayoutBudgetMS(LayoutBudgetMS);
    return Doc;
}

inline void LayOutElements(THtDocument& Doc)
{
    Doc.CalcBoxes(nullptr);
    Doc.BeforeCalcLayout();
    Doc.CalcLayout();
    WalkElements(&Doc, true, [](TElement* E) {
        E->CalcLayout();
        E->PlaceBox(nullptr);
        float Hang = 0;
        E->RectsEx(0, true, Hang);
        E->Rects(1);
        float X = 1;
        float Y = 1;
        E->LocalToDocument(X, Y);
        E->ControlClientLeft();
        E->ControlClientTop();
        E->GetSurfaceTop();
        return true;
    });
    Doc.ReplaceOutOfFlow();
}

inline void PaintLayers(THtDocument& Doc)
{
    Doc.Draw(Doc.FLayoutFlow.get(), THtDrawInfo{});
    Check(Doc.Surface->StateDepth() == 0, "painting left saved surface states");
}

}  // namespace fuzz
