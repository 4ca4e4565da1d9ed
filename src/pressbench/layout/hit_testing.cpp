/*
 * Finds what lies under a point and which line block is nearest to it. HitTest takes the element's
 * real position and hands over to ContainsPoint, which tests the element itself and then calls
 * HitTest on its children. ElementsFromPoint instead runs CollectElementsAt over the tree once for
 * each z layer, passing offsets down in a THtDrawInfo and sharing one list. Both ways carry an
 * Outside flag once a clipping ancestor has cut the point off. All of it reads boxes, lines and
 * flags left by layout and drawing, so those have to be current.
 */
#include "pressbench/layout/hit_testing.h"

#include "pressbench/css/element_style.h"
#include "pressbench/dom/ht_geometry.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/flow_rules.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/text_element.h"

#include <algorithm>
#include <cmath>

namespace {

bool Hittable(const TElement& E)
{
    // HitTest rejects an element failing this together with its whole subtree, so a child cannot
    // be hit through it.
    return E.Display() != dsNone && E.Flags.Has(efDrawn) && E.Flags.Has(efVisible) && !E.Flags.Has(efDragMoved);
}

bool IsPlainText(const TElement* E)
{
    // Compares the exact class: an element of a class derived from TTextElement is still tested
    // like any other.
    return E->ClassType() == TTextElement::StaticClass();
}

bool ClipsX(const TElement& E)
{
    return E.Style() && E.Style()->OverflowX() != eoVisible;
}

bool ClipsY(const TElement& E)
{
    return E.Style() && E.Style()->OverflowY() != eoVisible;
}

// The point (box-relative) lies outside the element's box on an axis that
// clips its overflow.
bool ClippedAt(const TElement& E, float BoxX, float BoxY)
{
    // Each axis counts alone: with a width of 100 and only Y clipping, a BoxX of 120 is not
    // clipped.
    return (ClipsX(E) && !FloatInRange(BoxX, 0, E.CalcWidth()))
           || (ClipsY(E) && !FloatInRange(BoxY, 0, E.CalcHeight()));
}

int ZIndexOf(const TElement& E)
{
    return E.Style() ? E.Style()->ZIndex : 0;
}

// The element's own blocks in its container's lines: the rectangle of each
// line from the line's first block of the element to its last block there.
bool InlineLinesContain(const TElement& E, float LX, float LY)
{
    const TRectF R = E.Rects(0);
    if (R.Top > LY)
        return false;
    const int First = E.StartLine();
    const int Last = E.EndLine();
    if (First == Last)
        return PtFInRectF(R, TPointF{LX, LY});
    const auto* C = dynamic_cast<const TElement*>(E.Container);
    const TFlow* F = C ? C->SelfFlow.get() : nullptr;
    // Spanning several lines, the element can only be tested against its container's flow; without
    // valid lines or blocks of its own it counts as missed.
    if (!F || First < 0 || Last >= F->LineCount() || !E.LineBlocks || E.LineBlocks->Count() == 0)
        return false;
    const float IH = E.InnerHeight();
    const THtLineInfo& LastInfo = F->FLines[std::size_t(Last)];
    if (LY > LastInfo.Y + LastInfo.Ascent + IH)
        return false;
    const THtLineBlock* OwnFirst = E.LineBlocks->GetBlock(0);
    const THtLineBlock* OwnLast = E.LineBlocks->GetBlock(E.LineBlocks->Count() - 1);
    for (int I = First; I <= Last; ++I) {
        const THtLineInfo& L = F->FLines[std::size_t(I)];
        // Lines are taken from the top down, so a point above this line ends the search, while a
        // point below it moves on to the next.
        if (LY < L.Y - IH)
            return false;
        if (LY > IH + L.Y + L.Ascent)
            continue;
        // On the first line other content may stand before the element, so its own first block is
        // the start; later lines begin with the line's first box.
        const THtLineBlock* B = I == First ? OwnFirst : L.FirstBox;
        if (!B || B->Line != I || B->Left > LX)
            continue;
        // Starts with no width and grows over the blocks below. With L.Y 20, line ascent 12, block
        // ascent 10 and inner height 16, it reaches from 22 to 38.
        TRectF Line{B->Left, L.Y + L.Ascent - B->Ascent, B->Left, 0};
        Line.Bottom = Line.Top + IH;
        int Steps = 0;
        for (const THtLineBlock* X = B; X && X->Line == I && Steps < LineBlockWalkLimit; X = X->NextBlock(), ++Steps) {
            Line.Right = std::max(Line.Right, X->Left + X->LogicalWidth);
            // What follows the element's last block on this line belongs to other content and must
            // not widen the rectangle.
            if (X == OwnLast)
                break;
        }
        if (PtFInRectF(Line, TPointF{LX, LY}))
            return true;
    }
    return false;
}

// The border box, without the right and bottom borders that a collapsed
// table border shares with the neighbours.
TRectF OwnBox(const TElement& E)
{
    TRectF R = E.Rects(0);
    if (E.Style() && E.Style()->BorderCollapse() == bcCollapse) {
        // With Right at 100 and a right border of 2 the box ends at 98, leaving the shared strip
        // to the neighbour.
        R.Right -= E.BorderRight;
        R.Bottom -= E.BorderBottom;
    }
    return R;
}

}  // namespace

bool TElement::HitTest(bool SelfOnly, bool Outside, float Y, float X)
{
    if (!Hittable(*this))
        return false;
    return ContainsPoint(SelfOnly, Outside, GetRealTop(), GetRealLeft(), Y, X);
}

bool TElement::ContainsPoint(bool SelfOnly, bool Outside, float RealTop, float RealLeft, float Y, float X)
{
    // While its size is being dragged the element answers for every point. HitTest checks Hittable
    // before coming here, so this skips that check only for direct callers.
    if (Flags.Has(efHSizeTracking) || Flags.Has(efVSizeTracking))
        return true;
    if (!Hittable(*this))
        return false;
    const float LX = X - RealLeft;
    const float LY = Y - RealTop;
    bool Hit = false;
    if (!Outside) {
        if (Display() == dsInline && Container)
            Hit = InlineLinesContain(*this, LX, LY);
        else
            Hit = PtFInRectF(OwnBox(*this), TPointF{LX, LY});
    }
    // Children are tried after a miss too, since they may stick out of this box.
    if (Hit || SelfOnly)
        return Hit;
    // OuterRect is taken off to make the point box-relative. The result is handed to the children
    // only; the element's own test is already done.
    const bool Clipped = ClippedAt(*this, LX - OuterRect.Left, LY - OuterRect.Top);
    TPointF P{X, Y};
    MapPoint(P);
    for (int I = 0; I < Count(); ++I) {
        TElement* C = ChildElement(I);
        if (C && !IsPlainText(C) && C->HitTest(false, Outside || Clipped, P.Y, P.X))
            return true;
    }
    return false;
}

// Returns 0 for a miss, 1 for the part before the content, 2 for the content and 3 for the part
// after it. Inline elements give only 0 or 2 here, from their line rectangles.
quint8 TElement::HitTestEx(int X, int Y)
{
    if (Display() == dsNone || !Flags.Has(efDrawn))
        return 0;
    if (Flags.Has(efHSizeTracking) || Flags.Has(efVSizeTracking))
        return 2;
    const TPointF P{float(X) - GetRealLeft(), float(Y) - GetRealTop()};
    if (Display() == dsInline) {
        for (int Line = 0; Line <= EndLine() - StartLine(); ++Line)
            if (PtFInRectF(Rects(Line), P))
                return 2;
        return 0;
    }
    const TRectF Inner = InnerRect();
    if (PtFInRectF(Inner, P))
        return 2;
    if (!PtFInRectF(OuterRect, P))
        return 0;
    // The vertical position decides first. With Inner from 10 to 50 and OuterRect from 0 to 60, Y
    // 5 gives 1 and Y 55 gives 3; in between, the left side gives 1 and the right side 3.
    if (P.Y < Inner.Top)
        return 1;
    if (P.Y >= Inner.Bottom)
        return 3;
    return P.X < Inner.Left ? 1 : 3;
}

void TElement::CollectElementsAt(int ZIndex, bool Outside, const THtDrawInfo& DI, THtNodeList& List, float Y, float X)
{
    // An out-of-flow element whose container clips on neither axis drops the cut-off inherited
    // from further up.
    if (IsOutOfFlowPosition(Position()))
        if (const auto* C = dynamic_cast<const TElement*>(Container); C && C != this && !ClipsX(*C) && !ClipsY(*C))
            Outside = false;
    THtDrawInfo D = DI;
    // Works on a copy, so siblings still get the caller's offsets; D.CX and D.CY then serve as
    // this element's real position.
    ContainingBlockRect(D);
    const bool Inside = !ClippedAt(*this, X - D.CX - OuterRect.Left, Y - D.CY - OuterRect.Top);
    if (Count() > 0) {
        TPointF P{X, Y};
        MapPoint(P);
        THtDrawInfo ChildDI = D;
        LocalToDocument(ChildDI.CX, ChildDI.CY);
        // Children go last to first and before the element itself, so later siblings and
        // descendants come earlier in the list.
        for (int I = Count() - 1; I >= 0; --I) {
            // Text is no element of the answer and has no children.
            TElement* Child = ChildElement(I);
            if (Child && !IsPlainText(Child) && Child->Flags.Has(efDrawn) && Child->Flags.Has(efVisible))
                Child->CollectElementsAt(ZIndex, Outside || !Inside, ChildDI, List, P.Y, P.X);
        }
    }
    // A z layer visited before may have listed the element already.
    if (IsPlainText(this) || ZIndexOf(*this) < ZIndex || List.IndexOf(this) >= 0)
        return;
    if (ContainsPoint(true, Outside, D.CY, D.CX, Y, X))
        List.Add(this);
}

THtLineBlock* TElement::GetNearestLineBlockAt(float Y, float X)
{
    THtLineBlock* First = FirstRun();
    TFlow* F = SelfFlow.get();
    if (!F || !F->FirstBlock || F->LineCount() == 0)
        return First;
    const float LY = Y - GetRealTop() - OuterRect.Top - TopDelta();
    const float LX = X - GetRealLeft() - OuterRect.Left - LeftDelta();
    const bool Columns = Style() && Style()->ColumnCount() >= 2;
    int Line = 0;
    for (int I = F->LineCount() - 1; I >= 0; --I) {
        const THtLineInfo& L = F->FLines[std::size_t(I)];
        if (Columns ? (FloatInRange(LY, L.Y, L.Y + L.Height) && LX >= float(L.LeftOffset)) : LY >= L.Y) {
            Line = I;
            break;
        }
    }
    const THtLineInfo& Info = F->FLines[std::size_t(Line)];
    int Steps = 0;
    THtLineBlock* B = nullptr;
    // Below the chosen line the search starts from the flow's last visible block and steps left
    // along that block's line only.
    if (LY > Info.Y + Info.Height) {
        B = F->LastBlock;
        while (B && B->Flags.Has(trfHidden) && Steps++ < LineBlockWalkLimit)
            B = B->PreviousBlock();
        while (B && LX < B->Left && Steps++ < LineBlockWalkLimit) {
            THtLineBlock* Prev = B->PreviousBlock();
            while (Prev && Prev->Flags.Has(trfHidden) && Steps++ < LineBlockWalkLimit)
                Prev = Prev->PreviousBlock();
            if (!Prev || Prev->Line != B->Line)
                break;
            B = Prev;
        }
        return B ? B : First;
    }
    for (B = F->FirstBlock; B && B->Line < Line && Steps < LineBlockWalkLimit; B = B->NextBlock())
        ++Steps;
    if (!B)
        return First;
    // Zero inside the block, else the gap to its nearer edge: for Left 10 and width 30, LX 4 gives
    // 6 and LX 45 gives 5.
    const auto Distance = [LX](const THtLineBlock* Blk) {
        if (LX < Blk->Left)
            return Blk->Left - LX;
        return std::max(LX - (Blk->Left + Blk->LogicalWidth), 0.0f);
    };
    THtLineBlock* Best = B;
    float BestDistance = Distance(B);
    // Stops at the first block holding the point; on equal distances the earlier block stays.
    for (THtLineBlock* N = B->NextBlock(); N && BestDistance > 0 && N->Line == B->Line && Steps < LineBlockWalkLimit;
         N = N->NextBlock(), ++Steps) {
        if (const float D = Distance(N); D < BestDistance) {
            Best = N;
            BestDistance = D;
        }
    }
    if (Best->IsLineElement())
        return Best;
    // The nested call gets the untouched Y and X because it subtracts its own position. The test
    // against this keeps the call from repeating itself endlessly.
    if (Best->E && Best->E != this && Best->E->SelfFlow)
        return Best->E->GetNearestLineBlockAt(Y, X);
    return Best;
}

IHtNodeListPtr THtDocument::ElementsFromPoint(float X, float Y)
{
    const THtNodeListPtr List = THtNodeList::NewQuery();
    const TPointF P = ViewporttoDocument(TPointF{X, Y});
    const float DX = float(LayoutRound(P.X));
    const float DY = float(LayoutRound(P.Y));
    // An empty layer list still needs one pass, or nothing would be collected. Layers are visited
    // from the back of the list.
    const std::vector<int> Layers = ZLayers.empty() ? std::vector<int>{0} : ZLayers;
    for (auto Z = Layers.rbegin(); Z != Layers.rend(); ++Z)
        CollectElementsAt(*Z, false, THtDrawInfo{}, *List.Get(), DY, DX);
    return List.QueryInterface<IHtNodeList>();
}
