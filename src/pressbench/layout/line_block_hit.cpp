// The hit test that finds the line block under a document point: the blocks
// of an element's own flow first (block-level and out-of-flow children
// searched in turn), then the element itself.

#include "pressbench/css/element_style.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"

namespace {

bool Contains(const TRectF& R, const TPointF& P)
{
    return P.X >= R.Left && P.X <= R.Right && P.Y >= R.Top && P.Y <= R.Bottom;
}

int ZIndexOf(const TElement* E)
{
    const TElementStyle* S = E ? E->Style() : nullptr;
    return S ? S->ZIndex : 0;
}

// The tag and class filters of the search.
struct TBlockFilter
{
    const QString& Tag;
    const QString& StyleClass;

    bool Matches(const TElement* E, bool IsText) const
    {
        const bool TagOk = Tag.isEmpty() || (!IsText && (E->Tag() == Tag || (Tag == u"*" && !E->Tag().isEmpty())));
        return TagOk && (StyleClass.isEmpty() || (!IsText && E->HasClass(StyleClass)));
    }
    bool Matches(const THtLineBlock* B) const { return B->E && Matches(B->E, B->IsText()); }
};

// The block itself when it matches, else the first run of the nearest
// ancestor whose run matches; nil when none up to the document does.
THtLineBlock* MatchingBlock(THtLineBlock* B, const TBlockFilter& Filter)
{
    if (Filter.Matches(B))
        return B;
    for (TElement* P = B->E ? B->E->Parent() : nullptr; P; P = P->Parent()) {
        if (THtLineBlock* Run = P->FirstRun(); Run && Filter.Matches(Run))
            return Run;
        if (static_cast<const TElement*>(P) == P->GetDocument())
            break;
    }
    return nullptr;
}

bool ClipsX(const TElement& E)
{
    return E.Style() && E.Style()->OverflowX() != eoVisible;
}

bool ClipsY(const TElement& E)
{
    return E.Style() && E.Style()->OverflowY() != eoVisible;
}

}  // namespace

bool TElement::GetLineBlockAt(const QString& ATag, const QString& AStyleClass, bool Outside, THtLineBlock*& Res,
                              float Y, float X)
{
    const TBlockFilter Filter{ATag, AStyleClass};
    TPointF P{X, Y};
    MapPoint(P);
    const float Left = RealLeft() + OuterRect.Left;
    const float Top = RealTop() + OuterRect.Top;
    const bool InsideX = P.X - Left >= 0 && P.X - Left <= CalcWidth();
    const bool InsideY = P.Y - Top >= 0 && P.Y - Top <= CalcHeight();
    const bool Inside = !(!InsideX && ClipsX(*this)) && !(!InsideY && ClipsY(*this));

    if (TFlow* F = SelfFlow.get(); F && F->FirstBlock) {
        // The flow's content rectangle is laid out from the border box's
        // corner (the border and padding are in it already).
        const bool Skip = !Flags.Has(efHasOutOfFlowElements) && Display() != dsTableRowGroup
                          && (P.Y - Top < F->ContentRect.Top || P.Y - Top > F->ContentRect.Bottom);
        int Steps = 0;
        for (THtLineBlock* B = Skip ? nullptr : F->FirstBlock; B && Steps < LineBlockWalkLimit;
             B = B->NextBlock(), ++Steps) {
            const bool Marker = B->Flags.Has(trfInlineStart) || B->Flags.Has(trfInlineEnd);
            if (B->IsText() || (B->E && B->E->IsLineElement())) {
                if (!B->E || !B->E->Visible() || Outside || !Inside || !Contains(B->RealRect(), P))
                    continue;
                THtLineBlock* Found = MatchingBlock(B, Filter);
                if (!Found)
                    break;  // the first block under the point decides
                if (Found->E->Flags.Has(efDragMoved))
                    continue;
                if (!Res || ZIndexOf(Res->E) <= ZIndexOf(Found->E))
                    Res = Found;
                return true;
            }
            if (!B->IsText() && !Marker && B->E && B->E != this && B->E->Position() != epRunning
                && B->E->GetLineBlockAt(ATag, AStyleClass, Outside || !Inside, Res, P.Y, P.X))
                return true;
        }
    }
    if (Res && ZIndexOf(Res->E) >= ZIndexOf(this))
        return true;
    if (!Outside && Contains(TRectF{Left, Top, Left + CalcWidth(), Top + CalcHeight()}, P)
        && Filter.Matches(this, Flags.Has(efText)) && !Flags.Has(efDragMoved))
        if (THtLineBlock* Run = FirstRun())
            Res = Run;
    return false;
}
