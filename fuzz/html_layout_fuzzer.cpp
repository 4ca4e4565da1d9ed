// A hostile document through the box and layout passes: the bytes are
// parsed into a layout document, which builds its boxes, prepares and runs
// the layout pass on every element, places floats and positioned boxes and
// maps their geometry; then the same tree is laid out again as a paged
// document on small pages, with the paged box state, the page marks and
// the footnote trials of multi-column blocks, and paginated by the paging
// driver onto small pages. Huge or negative lengths
// (width: 1e30px, margin-left: -1e30px) must lay out without overflow.
// Every layout, screen and paged, is painted from the root onto a
// recording canvas, whose saved states must all come back. The painted
// screen layout is then hit-tested, walked by the mouse and scrolled by
// the wheel at points taken from the input.

#include "fuzz_support.h"

#include "pressbench/canvas/meta_canvas.h"
#include "pressbench/elements/element_units.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_walk.h"
#include "pressbench/layout/hit_testing.h"
#include "pressbench/layout/mouse_walk.h"
#include "pressbench/layout/paged_boxes.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// Every element laid out and placed once, its geometry read.
void LayOutElements(THtDocument& Doc)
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

void PaintLayers(THtDocument& Doc)
{
    Doc.Draw(Doc.FLayoutFlow.get(), THtDrawInfo{});
    if (Doc.Surface->StateDepth() != 0)
        std::abort();
}

// Up to four points from the first bytes, and the far ends of the range.
std::vector<TPoint> InputPoints(const uint8_t* Data, size_t Size)
{
    std::vector<TPoint> Points{{std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}, {-1, -1}};
    for (size_t I = 0; I + 4 <= Size && Points.size() < 6; I += 4) {
        qint16 XY[2];
        std::memcpy(XY, Data + I, sizeof XY);
        Points.push_back({XY[0], XY[1]});
    }
    return Points;
}

void ProbePoints(THtDocument& Doc, const std::vector<TPoint>& Points)
{
    for (const TPoint& P : Points) {
        const float X = float(P.X);
        const float Y = float(P.Y);
        Doc.HitTest(false, false, Y, X);
        const THtNodeListPtr List = THtNodeList::NewQuery();
        Doc.CollectElementsAt(0, false, THtDrawInfo{}, *List.Get(), Y, X);
        Doc.ElementsFromPoint(X, Y);
        for (const TShiftState State : {0, int(ssLeft)}) {
            Doc.Event.Target = nullptr;
            Doc.MouseMove(P.X, P.Y, THtDrawInfo{}, false, State);
        }
        Doc.MouseWheel(0, P.X, P);
        WalkElements(&Doc, false, [&](TElement* E) {
            E->HitTestEx(P.X, P.Y);
            E->GetNearestLineBlockAt(Y, X);
            E->SetScrollTop(Y);
            return true;
        });
    }
}

void LayOutPages(THtDocument& Doc)
{
    Doc.Paged = true;
    Doc.PageWidthPixels = 200;
    Doc.PageHeightPixels = 150;
    Doc.PageMargins = {10, 10, 10, 10};
    Doc.PageAreaRect = {10, 10, 190, 140};
    for (int Page = 0; Page < 3; ++Page) {
        Doc.Page = Page;
        LayOutElements(Doc);
        const THtDrawInfo DI;
        WalkElements(&Doc, false, [&DI](TElement* E) {
            E->PagedHeightUsed();
            E->RecordPagedHeightSlice();
            E->RelBlockDrop(DI);
            E->RelBlockDownDrop(DI);
            PageSelectorMatches(E, 0);
            return true;
        });
        Doc.PagerStateMark();
        PaintLayers(Doc);
    }
    Doc.CalcSizeForPrint();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    static const bool Started = [] {
        StartElementEngine();
        return true;
    }();
    (void)Started;
    const QString Input = fuzz::Text(Data, Size);
    try {
        auto Doc = std::make_unique<THtDocument>();
        Doc->OnGetUrl = [](THtDocument*, const QString&, QString& Result, TElement*) { Result.clear(); };
        Doc->SetLayoutBudgetMS(fuzz::LayoutBudgetMS);
        Doc->ClientWidth = 800;
        Doc->ClientHeight = 600;
        Doc->Parse(Input);
        Doc->CalcSize(800, 600);
        LayOutElements(*Doc);
        Doc->Surface = std::make_unique<THtMetaCanvas>();
        PaintLayers(*Doc);
        ProbePoints(*Doc, InputPoints(Data, Size));
        LayOutPages(*Doc);
        // The paging driver over the same text: sections, running
        // elements, footnotes and page breaks on small pages.
        auto Pages = std::make_unique<THtDocument>();
        Pages->OnGetUrl = [](THtDocument*, const QString&, QString& Result, TElement*) { Result.clear(); };
        Pages->SetLayoutBudgetMS(fuzz::LayoutBudgetMS);
        Pages->Surface = std::make_unique<THtMetaCanvas>();
        Pages->MaxPages = 30;
        Pages->Parse(Input);
        Pages->GeneratePagesForPrint(60, 40);
    } catch (const Exception&) {
    }
    return 0;
}
