// The min-content and max-content bookkeeping of a flow: every block added
// to the chain books its width into the running sums.

#include "pressbench/css/measure.h"
#include "pressbench/layout/box_computation.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flex_layout.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/flow_rules.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/text_element.h"

#include <algorithm>

namespace {

// Owner lays its items out in rows, the gap between them.
bool IsFlexRow(const TElement* Owner)
{
    if (!Owner || Owner->Display() != dsFlex)
        return false;
    const TElementStyle* S = Owner->Style();
    const TCSSFlexDirection Dir = S ? S->FlexDirection() : fdRow;
    return Dir != fdColumn && Dir != fdColumnReverse;
}

// How far a break looks back over collapsible spaces and wbr blocks.
constexpr int BreakLookBack = 64;

bool IsMarkOrOutOfFlow(const THtLineBlock* B)
{
    return B->Flags.Has(trfOutofFlow) || B->Flags.Has(trfInlineStart) || B->Flags.Has(trfInlineEnd);
}

// How far the previous counted block is looked for: every block added
// looks back, so an unbounded walk over long runs of marks would be
// quadratic.
constexpr int PreviousBlockLookBack = 4096;

// From B backwards, the first block that is in flow and no inline mark.
THtLineBlock* CountedFrom(THtLineBlock* B)
{
    int Steps = 0;
    while (B && IsMarkOrOutOfFlow(B) && ++Steps < PreviousBlockLookBack)
        B = B->PreviousBlock();
    return B && IsMarkOrOutOfFlow(B) ? nullptr : B;
}

bool IsWbr(const THtLineBlock* B)
{
    return B && B->E && B->E->Tag() == QLatin1StringView("wbr");
}

// Nothing, a forced break, a block box or a collapsible space before (a
// tab takes room of its own, so the space after it stays).
bool StartsLine(const THtLineBlock* Prev)
{
    return !Prev || Prev->Flags.Has(trfLineBreak) || Prev->Flags.Has(trfBlock)
           || (Prev->Flags.Has(trfCollapsible) && !Prev->Flags.Has(trfTab));
}

TWhiteSpace WhiteSpaceOf(const TElement* E)
{
    if (const TTextElement* T = AsTextElement(E))
        return T->WhiteSpace();
    const TElementStyle* S = E ? E->Style() : nullptr;
    return S ? S->WhiteSpace : wsNormal;
}

bool Wraps(TWhiteSpace W)
{
    return W != wsNowrap && W != wsPre;
}

bool IsFixedLength(const TMeasure& M)
{
    return !M.GetAuto() && !M.Relative();
}

bool HasFixedWidth(TElement* E)
{
    TElementStyle* S = E->Style();
    if (!S)
        return false;
    TMeasure W;
    S->Width(W);
    return IsFixedLength(W);
}

bool HasFixedMaxWidth(TElement* E)
{
    TElementStyle* S = E->Style();
    if (!S)
        return false;
    TMeasure W;
    S->MaxWidth(W);
    return IsFixedLength(W);
}

bool IsTableBox(TDisplayStyle D)
{
    return D == dsTable || D == dsInlineTable;
}

// The nearest table cell among E's containers.
const TStyledHTMLNode* ContainingCell(const TElement* E)
{
    int Depth = 0;
    for (const TStyledHTMLNode* C = E->Container; C && ++Depth < LineBlockWalkLimit;
         C = C->Container == C ? nullptr : C->Container)
        if (C->Display() == dsTableCell)
            return C;
    return nullptr;
}

// A box whose content widths its own max-width bounds.
bool IsWidthCapped(TElement* E)
{
    const TElementStyle* S = E->Style();
    const TDisplayStyle D = E->Display();
    return S && S->FindProp(cspMaxWidth, false) && !E->IsReplacedElement() && E->Tag() != u"img"
           && !E->Flags.Has(efVertical) && !IsTableBox(D) && D != dsTableCell && (!IsFlexItem(E) || E->IsFloated());
}

// Content of a table cell under its own max-width.
bool IsCellCapped(TElement* E)
{
    return IsWidthCapped(E) && ContainingCell(E) != nullptr;
}

// Budget of the searches through the flows of a box's content.
struct TContentSearch
{
    static constexpr int MaxBlocks = 600;
    static constexpr int MaxDepth = 16;
    int Blocks = 0;
    bool Spent = false;
};

bool IsImageOrReplaced(TElement* E)
{
    return E->IsReplacedElement() || E->Tag() == u"img";
}

bool HasRelativeMaxWidth(TElement* E)
{
    const TElementStyle* S = E->Style();
    return S && S->FindProp(cspMaxWidth, false) && !HasFixedMaxWidth(E);
}

bool IsBlockish(TDisplayStyle D)
{
    return D == dsBlock || D == dsInlineBlock || D == dsListItem;
}

// A replaced or image element with a relative max-width in the content of
// Flow; with FluidOnly the search skips boxes of a fixed width.
bool HoldsFluidReplaced(const TFlow& Flow, TContentSearch& Search, int Depth, bool FluidOnly)
{
    for (const THtLineBlock* B = Flow.FirstBlock; B; B = B == Flow.LastBlock ? nullptr : B->NextBlock()) {
        if (++Search.Blocks > TContentSearch::MaxBlocks) {
            Search.Spent = true;
            return false;
        }
        TElement* E = B->E;
        if (!E || B->IsText() || E->Flags.Has(efText))
            continue;
        if (IsImageOrReplaced(E) && HasRelativeMaxWidth(E))
            return true;
        if (!E->SelfFlow || E->SelfFlow.get() == &Flow || (FluidOnly && IsBlockish(E->Display()) && HasFixedWidth(E)))
            continue;
        if (Depth >= TContentSearch::MaxDepth) {
            Search.Spent = true;
            continue;
        }
        if (HoldsFluidReplaced(*E->SelfFlow, Search, Depth + 1, FluidOnly))
            return true;
    }
    return false;
}

bool HoldsFluidReplaced(TElement* E, bool FluidOnly, bool SpentCounts)
{
    if (!E->SelfFlow)
        return false;
    TContentSearch Search;
    return HoldsFluidReplaced(*E->SelfFlow, Search, 1, FluidOnly) || (Search.Spent && SpentCounts);
}

bool InFlowBox(const TStyledHTMLNode* N)
{
    const TElementPosition P = N->Position();
    return P != epAbsolute && P != epFixed && P != epRunning && !N->IsFloated();
}

// A clipped box that has not been given a width yet and whose content
// could take any width.
bool ShrinksToContent(TElement* E)
{
    const TElementStyle* S = E->Style();
    const THtDocument* Doc = E->GetDocument();
    return S && S->OverflowX() != eoVisible && !HasFixedWidth(E) && E->InnerWidth() < 0.5f && !IsImageOrReplaced(E)
           && !IsFlexItem(E) && !E->Flags.Has(efVertical) && !IsTableBox(E->Display())
           && (!Doc || E->MinContentWidth() <= Doc->InnerWidth());
}

// Inside a cell of a table laid out by its content.
bool InAutoLayoutCell(const TElement* E)
{
    const TStyledHTMLNode* Cell = ContainingCell(E);
    if (!Cell)
        return false;
    int Depth = 0;
    for (const THtNode* N = Cell->Parent(); N && ++Depth < LineBlockWalkLimit; N = N->Parent())
        if (const TElement* T = AsElement(N); T && IsTableBox(T->Display()))
            return !T->Style() || T->Style()->TableLayout() != tlFixed;
    return true;
}

// Through fluid in-flow ancestors, the first other one is an in-flow
// inline-block of auto width.
bool InShrinkingInlineBlock(const TElement* E)
{
    int Depth = 0;
    for (const TStyledHTMLNode* C = E->Container; C && ++Depth < LineBlockWalkLimit;
         C = C->Container == C ? nullptr : C->Container) {
        const auto* A = dynamic_cast<const TElement*>(C);
        if (!A || !A->Style())
            return false;
        TMeasure W;
        A->Style()->Width(W);
        const TDisplayStyle D = A->Display();
        if (InFlowBox(A) && (D == dsInline || D == dsBlock || D == dsListItem) && !IsFixedLength(W))
            continue;
        return D == dsInlineBlock && W.GetAuto() && InFlowBox(A);
    }
    return false;
}

bool Clips(TElement* E)
{
    const TElementStyle* S = E->Style();
    const bool Fixed = HasFixedWidth(E);
    const bool Clip = (S && S->OverflowX() != eoVisible)
                      || (Fixed && !E->Flags.Has(efVertical) && !IsTableBox(E->Display()) && !E->IsReplacedElement());
    if (!Clip)
        return false;
    // Cell content under a fixed max-width flows to that width instead.
    if (IsCellCapped(E) && !Fixed && HasFixedMaxWidth(E))
        return false;
    // Clipped boxes in boxes that size to their content give their content
    // room, unless fluid images inside would then grow without end.
    if (!ShrinksToContent(E))
        return true;
    if (InAutoLayoutCell(E) && !HoldsFluidReplaced(E, false, false))
        return false;
    return !(InShrinkingInlineBlock(E) && !HoldsFluidReplaced(E, true, true));
}

float Deltas(const TElement* E)
{
    return E->InnerDeltaX() + E->OuterDeltaX();
}

// The width of the collapsible space ending the run before a break.
float HangingSpaceBefore(const THtLineBlock* ABlock, const THtLineBlock* Prev)
{
    const THtLineBlock* Space = nullptr;
    if (ABlock->Flags.Has(trfCollapsible) && ABlock->LogicalWidth == 0)
        Space = Prev;
    else if (IsWbr(Prev)) {
        Space = Prev;
        for (int i = 0; Space && i < BreakLookBack
                        && (IsWbr(Space) || Space->Flags.Has(trfInlineStart) || Space->Flags.Has(trfInlineEnd));
             ++i)
            Space = Space->PreviousBlock();
    }
    return Space && Space->Flags.Has(trfCollapsible) ? Space->LogicalWidth : 0;
}

bool IsBlockLevelDisplay(TDisplayStyle D)
{
    return D == dsBlock || D == dsTable || D == dsTableRow || D == dsTableRowGroup || D == dsListItem || D == dsFlex;
}

bool HoldsClippingBlock(const TFlow& Flow, TContentSearch& Search, int Depth)
{
    if (Depth > TContentSearch::MaxDepth)
        return false;
    for (const THtLineBlock* B = Flow.FirstBlock; B; B = B == Flow.LastBlock ? nullptr : B->NextBlock()) {
        if (++Search.Blocks > TContentSearch::MaxBlocks)
            return false;
        TElement* E = B->E;
        if (!E || B->IsText() || E->Flags.Has(efText) || !B->InFlow() || E->IsFloated())
            continue;
        const TDisplayStyle D = E->Display();
        const TElementStyle* S = E->Style();
        if (IsBlockLevelDisplay(D) && S && S->OverflowX() != eoVisible)
            return true;
        if ((D == dsInline || D == dsBlock || D == dsListItem) && E->SelfFlow.get() != &Flow && E->SelfFlow
            && HoldsClippingBlock(*E->SelfFlow, Search, Depth + 1))
            return true;
    }
    return false;
}

}  // namespace

float CappedContentWidth(TElement* E, float Width)
{
    if (!IsWidthCapped(E) || !HasFixedMaxWidth(E))
        return Width;
    return std::min(Width, std::max({E->MinWidth(), E->MaxWidth(), 0.0f}));
}

float MinContentContribution(TElement* E)
{
    if (E->IsReplacedElement())
        if (TElementStyle* S = E->Style()) {
            TMeasure W, MaxW;
            S->Width(W);
            S->MaxWidth(MaxW);
            if ((!W.GetAuto() && W.Relative()) || (!MaxW.GetAuto() && MaxW.Relative()))
                return 0;
        }
    return CappedContentWidth(E, E->MinContentWidth());
}

float TFlow::InlineBlockMinContent(float E, float MaxW, float MinW) const
{
    TContentSearch Search;
    if (E > MaxW && MaxW >= 1 && HoldsClippingBlock(*this, Search, 1))
        return std::max(MinW, MaxW);
    return E;
}

void TFlow::UnlinkBlock(THtLineBlock* B)
{
    if (B == FirstBlock)
        FirstBlock = B->NextBlock();
    if (B == LastBlock)
        LastBlock = B->PreviousBlock();
    B->RemoveFromFlow();
}

bool TFlow::AddBlock(THtLineBlock* ABlock)
{
    const auto& F = ABlock->Flags;
    THtLineBlock* Prev = CountedFrom(LastBlock);

    // A forced break is never a collapsible space.
    if (F.Has(trfCollapsible) && !F.Has(trfLineBreak)
        && (StartsLine(Prev) || (IsWbr(Prev) && StartsLine(CountedFrom(Prev->PreviousBlock()))))) {
        ABlock->LogicalWidth = 0;
        const bool Breaks = (F.Has(trfBreakBefore) || F.Has(trfBreakAfter)) && Prev && !Prev->Flags.Has(trfBreakAfter);
        if (!Breaks) {
            ABlock->Flags.Include(trfHidden);
            return false;
        }
    }

    if (F.Has(trfBlock) && !F.Has(trfOutofFlow)) {
        // Spaces before a block box collapse away.
        int Steps = 0;
        for (THtLineBlock* B = Prev; B && B->Flags.Has(trfCollapsible) && ++Steps < LineBlockWalkLimit;) {
            FMinRun -= B->LogicalWidth;
            FMaxRun -= B->LogicalWidth;
            B->Flags.Include(trfHidden);
            THtLineBlock* Before = B->PreviousBlock();
            UnlinkBlock(B);
            while (Before && (Before->Flags.Has(trfOutofFlow) || Before->Flags.Has(trfInlineStart))
                   && ++Steps < LineBlockWalkLimit)
                Before = Before->PreviousBlock();
            B = Before;
        }
        Prev = CountedFrom(LastBlock);
    }

    if (ABlock != LastBlock) {
        // A block re-used from an earlier layout forgets its old neighbours.
        ABlock->SetNextBlock(nullptr);
        ABlock->SetPreviousBlock(LastBlock);
        if (!LastBlock)
            FirstBlock = ABlock;
        LastBlock = ABlock;
    }

    if (F.Has(trfLineBreak)) {
        float Hang = 0;
        const TWhiteSpace W = WhiteSpaceOf(ABlock->E);
        if (W != wsPre && W != wsPreWrap) {
            const THtLineBlock* B = ABlock->PreviousBlock();
            for (int i = 0; B && i < BreakLookBack && B->Flags.Has(trfCollapsible); ++i, B = B->PreviousBlock())
                Hang += B->LogicalWidth;
        }
        MinWidth = std::max(MinWidth, FMinRun - Hang);
        MaxContentWidth = std::max(MaxContentWidth, FMaxRun - Hang);
        FMinRun = 0;
        FMaxRun = 0;
        FFloatRun = 0;
    }

    TElement* E = ABlock->E;
    const bool Float = F.Has(trfOutofFlow) && E && E->IsFloated();
    if (F.Has(trfBlock) && !Float) {
        if (F.Has(trfOutofFlow) || !E)
            return true;
        const float D = Deltas(E);
        const bool Clip = Clips(E);
        float Min = MinContentContribution(E);
        if (Clip)
            Min = std::min(Min, E->InnerWidth());
        FMinRun = std::max(FMinRun, D + Min);
        MinWidth = std::max(MinWidth, FMinRun);
        if (Owner && Owner->Display() == dsFlex) {
            if (!IsFlexRow(Owner))
                FMaxRun = std::max(FMaxRun, D + E->MaxContentWidth());
            else
                FMaxRun += E->MaxContentWidth() + D + (Prev ? FlexGap(Owner, true) : 0);
            return true;
        }
        FMinRun = 0;
        float Max = CappedContentWidth(E, E->MaxContentWidth());
        if (Clip)
            Max = std::min(Max, E->InnerWidth());
        FMaxRun = std::max({FMaxRun, ABlock->XSize(), D + Max});
        FMaxRun = std::max(FMaxRun, FFloatRun);
        MaxContentWidth = std::max(MaxContentWidth, FMaxRun);
        FMaxRun = 0;
        FFloatRun = 0;
        return true;
    }

    if (F.Has(trfTab))
        FMaxRun = std::max(FMinRun, CustomTabStop(ABlock, ABlock, FMaxRun));
    float A = 0;
    float C = 0;
    const TDisplayStyle D = E ? E->Display() : dsInline;
    if (E && !ABlock->IsText()
        && (D == dsInlineBlock || D == dsTable || D == dsTableCell || D == dsInlineFlex || D == dsInlineTable)) {
        A = Deltas(E) + MinContentContribution(E);
        C = std::max(Deltas(E) + CappedContentWidth(E, E->MaxContentWidth()), A);
    } else {
        const TElementStyle* S = E ? E->Style() : nullptr;
        const TWhiteSpace W = WhiteSpaceOf(E);
        const bool Cut = S && S->CutsMinContent() && (W == wsNormal || W == wsPreLine || W == wsPreWrap);
        // A float's block spans its overflow too; its own max-width bounds
        // what it asks of the line.
        const float Width =
            Float && IsWidthCapped(E) && HasFixedMaxWidth(E)
                ? std::min(ABlock->LogicalWidth, CappedContentWidth(E, E->MaxContentWidth()) + Deltas(E))
                : ABlock->LogicalWidth;
        A = Cut ? 0 : Width;
        C = std::max(A, Width);
        if (Float)
            FFloatRun += std::max(Width, CappedContentWidth(E, E->MaxContentWidth()) + Deltas(E));
    }
    // An item of a row that is no block keeps the gap from the one before.
    if (Prev && E && !ABlock->IsText() && !F.Has(trfInlineEnd) && E->Parent() == Owner && IsFlexRow(Owner))
        C += FlexGap(Owner, true);
    FMaxRun += C;
    if (Float)
        return true;

    const bool OwnerWraps = Wraps(WhiteSpaceOf(Owner));
    const bool AfterWbr = IsWbr(Prev) && Prev->Flags.Has(trfBreakAfter);
    const bool Opportunity = (F.Has(trfBreakBefore) && (!Prev || !Prev->Flags.Has(trfProhibitRightBreak)))
                             || (!F.Has(trfProhibitLeftBreak) && Prev && Prev->Flags.Has(trfBreakAfter));
    if ((OwnerWraps || AfterWbr) && Opportunity) {
        float Hang = HangingSpaceBefore(ABlock, Prev);
        if (Hang >= FMinRun)
            Hang = 0;
        MinWidth = std::max(MinWidth, FMinRun - Hang);
        FMinRun = A;
    } else
        FMinRun += A;
    return true;
}

void TFlow::UpdateMinMax()
{
    int Steps = 0;
    for (THtLineBlock* B = LastBlock; B && B != FirstBlock && ++Steps < LineBlockWalkLimit; B = B->PreviousBlock()) {
        if (B->Flags.Has(trfOutofFlow))
            continue;
        if (B->Flags.Has(trfCollapsible)) {
            FMinRun -= B->LogicalWidth;
            FMaxRun -= B->LogicalWidth;
            B->Flags.Include(trfHidden);
            B->LogicalWidth = 0;
            break;
        }
        if (!B->Flags.Has(trfInlineStart) && !B->Flags.Has(trfInlineEnd) && !IsWbr(B))
            break;
    }
    MinWidth = std::max(MinWidth, FMinRun);
    FMaxRun = std::max(FMaxRun, FFloatRun);
    MaxContentWidth = std::max(MaxContentWidth, FMaxRun);

    TElementStyle* S = Owner ? Owner->Style() : nullptr;
    if (!S)
        return;
    TMeasure W;
    S->Width(W);
    if (W.GetAuto())
        return;
    if (Owner->IsFloated())
        MaxContentWidth = std::min(MaxContentWidth, W.GetValue());
    if (Owner->IsReplacedElement()) {
        if (IsFixedLength(W))
            MinWidth = std::min(MinWidth, W.GetValue());
        MaxContentWidth = std::min(MaxContentWidth, W.GetValue());
    }
}
