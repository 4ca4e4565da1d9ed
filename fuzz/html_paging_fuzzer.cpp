// A hostile document laid out as pages: the screen layout is laid out
// again as a paged document on small pages, with the paged box state, the
// page marks and the footnote trials of multi-column blocks, each page
// painted onto a recording canvas whose saved states must all come back;
// then the paging driver paginates the same text from the start onto small
// pages, with sections, running elements, footnotes and page breaks.

#include "layout_fuzz_support.h"

#include "pressbench/layout/paged_boxes.h"
#include "pressbench/layout/paging.h"

namespace {

void LayOutPages(THtDocument& Doc)
{
    Doc.Paged = true;
    Doc.PageWidthPixels = 200;
    Doc.PageHeightPixels = 150;
    Doc.PageMargins = {10, 10, 10, 10};
    Doc.PageAreaRect = {10, 10, 190, 140};
    Doc.PagerState.Begin();
    // The first page, a left and a right one.
    for (int Page = 0; Page < 3; ++Page) {
        Doc.Page = Page;
        fuzz::LayOutElements(Doc);
        const THtDrawInfo DI;
        WalkElements(&Doc, false, [&DI](TElement* E) {
            E->PagedHeightUsed();
            E->RecordPagedHeightSlice();
            E->RelBlockDrop(DI);
            E->RelBlockDownDrop(DI);
            PageSelectorMatches(E, 0);
            return true;
        });
        PagerWitnessOf(Doc);
        fuzz::PaintLayers(Doc);
    }
    Doc.PagerState.End();
    Doc.CalcSizeForPrint();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QString Input = fuzz::Text(Data, Size);
    try {
        auto Doc = fuzz::NewLayoutDocument();
        Doc->ClientWidth = 800;
        Doc->ClientHeight = 600;
        Doc->Parse(Input);
        Doc->CalcSize(800, 600);
        Doc->Surface = std::make_unique<THtMetaCanvas>();
        LayOutPages(*Doc);
        auto Pages = fuzz::NewLayoutDocument();
        Pages->Surface = std::make_unique<THtMetaCanvas>();
        Pages->MaxPages = 30;
        Pages->Parse(Input);
        Pages->GeneratePagesForPrint(60, 40);
    } catch (const Exception&) {
    }
    return 0;
}
