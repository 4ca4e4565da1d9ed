// A hostile document through the box and layout passes on the screen: the
// bytes are parsed into a layout document, which builds its boxes, prepares
// and runs the layout pass on every element, places floats and positioned
// boxes and maps their geometry. Huge or negative lengths (width: 1e30px,
// margin-left: -1e30px) must lay out without overflow. The layout is
// painted from the root onto a recording canvas, whose saved states must
// all come back, then hit-tested, walked by the mouse and scrolled by the
// wheel at points taken from the input. Paged layout has a harness of its
// own (html_paging).

#include "layout_fuzz_support.h"

#include "pressbench/layout/hit_testing.h"
#include "pressbench/layout/mouse_walk.h"

#include <cstring>
#include <limits>
#include <vector>

namespace {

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    try {
        auto Doc = fuzz::NewLayoutDocument();
        Doc->ClientWidth = 800;
        Doc->ClientHeight = 600;
        Doc->Parse(fuzz::Text(Data, Size));
        Doc->CalcSize(800, 600);
        fuzz::LayOutElements(*Doc);
        Doc->Surface = std::make_unique<THtMetaCanvas>();
        fuzz::PaintLayers(*Doc);
        ProbePoints(*Doc, InputPoints(Data, Size));
    } catch (const Exception&) {
    }
    return 0;
}
