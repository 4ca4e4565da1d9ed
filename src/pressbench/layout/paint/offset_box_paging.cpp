#include "pressbench/layout/paint/offset_box_paging.h"

#include "pressbench/layout/document.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/flow_rules.h"
#include "pressbench/layout/line_block.h"

#include <algorithm>

bool OffsetPaged(const TElement& E)
{
    return E.Position() == epAbsolute && E.Rare().FOffsetPage != 0;
}

float LineCut(const TElement& X, float Y, float Room, int& Budget)
{
    const TFlow* F = X.SelfFlow.get();
    if (!F)
        return Y;
    // Lines go down the flow: the search starts at the first one that
    // reaches below Y.
    const auto First = std::partition_point(F->FLines.begin(), F->FLines.end(),
                                            [Y](const THtLineInfo& L) { return L.Y + L.Height <= Y; });
    for (auto It = First; It != F->FLines.end() && It->Y < Y; ++It) {
        const THtLineInfo& L = *It;
        if (--Budget < 0)
            return Y;
        if (L.Y + L.Height <= Y)
            continue;
        const THtLineBlock* B = L.FirstBox;
        const TElement* C = B && !B->IsText() ? B->E : nullptr;
        const TDisplayStyle D = C ? C->Display() : dsNone;
        if (C && C->SelfFlow && !C->IsReplacedElement() && C->Container == &X && !B->Flags.Has(trfOutofFlow)
            && (D == dsBlock || D == dsListItem)) {
            const float Origin = C->InnerRect().Top;
            return Origin + LineCut(*C, Y - Origin, Room, Budget);
        }
        return L.Height <= Room ? L.Y : Y;
    }
    return Y;
}

float ContentBottom(const TElement& E, float Top)
{
    const TFlow* F = E.SelfFlow.get();
    return Top + E.InnerRect().Top - E.OuterRect.Top + (F ? F->FContentBottom : 0);
}

// What runs out of a block around E is cut at its end: the block clips
// it, or it is a sheet the box was laid out on (a block of the flow with
// a set height: a slide, a page of a document). A block of auto height
// holds no room for its boxes, so what they run on with is content, as
// is what runs out of another box. The root and the body pass overflow
// and their height to the viewport, which pages do not clip.
bool KeptOnItsSheet(const TElement& E)
{
    const THtDocument* Doc = E.GetDocument();
    for (const TElement* A = E.Parent(); A && A != Doc; A = A->Parent()) {
        TElementStyle* S = A->Style();
        if (!S || A == Doc->BodyElement || A->Tag() == u"html")
            continue;
        if (S->OverflowY() != eoVisible)
            return true;
        TMeasure Height;
        S->Height(Height);
        const TElementPosition P = A->Position();
        if (P != epAbsolute && P != epFixed && !Height.GetAuto())
            return true;
    }
    return false;
}

// Whether an absolute box around E pages on after this page by its
// offset, taking E along: one of the initial block, one that ran on
// below its block, or one whose block goes on.
bool InsideBoxPagedByOffset(const TElement& E)
{
    const THtDocument* Doc = E.GetDocument();
    for (const TElement* A = E.Parent(); A && A != Doc; A = A->Parent()) {
        if (RunsBelowBlock(*A))
            return true;
        if (OffsetPaged(*A) && (InitialBlockRelative(A) || !AbsoluteContainingElement(A)->Flags.Has(efCompletelyDrawn)))
            return true;
    }
    return false;
}
