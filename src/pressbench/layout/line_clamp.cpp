/*
 * Counts the visible lines of a flow during its line pass and cuts the flow when the allowed
 * number is reached. Prepare sets the allowance, either handed down by an enclosing flow or taken
 * from the owner less the lines used on earlier pages. For each line, BeforeBlockLine may pass the
 * remainder to a nested flow, and AfterLine collects what was used and calls Cut. The clamp state
 * kept on each flow carries counts between nested flows and between passes, so it must be updated
 * even when nothing is cut.
 */
#include "pressbench/layout/line_clamp.h"

#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/flow_rules.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/line_placement.h"

namespace {

constexpr char16_t SoftHyphen = 0x00AD;
// Nested first blocks followed to find a flow continued from a page.
constexpr int NestedStartDepth = 32;

bool BlockHoldsVisibleContent(const THtLineBlock* B)
{
    if (B->Flags.Has(trfHidden) || B->Flags.Has(trfOutofFlow))
        return false;
    if (B->Flags.Has(trfLineBreak) || B->Flags.Has(trfBlock))
        return true;
    if (B->Flags.Has(trfText)) {
        const QString T = B->DisplayText();
        if (T.size() == 1 && T[0].unicode() == SoftHyphen)
            return false;
        return !T.trimmed().isEmpty();
    }
    // Other boxes count by width alone, so a box of zero width does not use up a line.
    return !IsInlineMarkBlock(B) && B->LogicalWidth > 0;
}

THtLineBlock* FirstVisible(const TFlow* F)
{
    THtLineBlock* B = F->FirstBlock;
    for (int Steps = 0; B && B->Flags.Has(trfHidden) && Steps < LineBlockWalkLimit; ++Steps)
        B = B->NextBlock();
    return B;
}

bool IsBlockBox(const TDisplayStyle D)
{
    return D == dsBlock || D == dsListItem || D == dsTable || D == dsTableRow || D == dsTableRowGroup || D == dsFlex;
}

// The pass starts inside a nested block flow that printed part of itself
// on an earlier page.
bool StartsInsideContinuedFlow(const THtLineBlock* B)
{
    for (int Depth = 0; B && Depth < NestedStartDepth; ++Depth) {
        const TElement* E = B->E;
        if (!B->Flags.Has(trfBlock) || !E || !E->SelfFlow || !IsBlockBox(E->Display()))
            return false;
        const TFlow* Nested = E->SelfFlow.get();
        // The next block to print differs from the first visible one only once the nested flow has
        // printed something; otherwise the search goes one level deeper through that block.
        if (FirstVisible(Nested) != Nested->FirstNonPrintedBlock())
            return true;
        B = Nested->FirstNonPrintedBlock();
    }
    return false;
}

// The line's box hands the clamp count on to its own flow.
bool TakesCount(const TElement* E)
{
    const TElementStyle* S = E ? E->Style() : nullptr;
    if (!S || !E->SelfFlow || (E->Display() != dsBlock && E->Display() != dsListItem))
        return false;
    // A box with a line clamp of its own keeps its own count, and so does not take the outer one.
    return !E->IsReplacedElement() && !E->IsFloated() && !IsOutOfFlowPosition(E->Position()) && E->ColumnCount() <= 1
           && S->WritingMode() == wmHorizontalTB && S->DudLineClamp() <= 0 && E->Tag() != u"table";
}

}  // namespace

bool LineHoldsVisibleContent(const THtLineBlock* First, const THtLineBlock* Last)
{
    int Steps = 0;
    for (const THtLineBlock* B = First; B && Steps < LineBlockWalkLimit; B = B->NextBlock(), ++Steps) {
        if (BlockHoldsVisibleContent(B))
            return true;
        // Last is tested before the walk stops, so it belongs to the line; a null Last lets the
        // walk run to the end of the chain or the step limit.
        if (B == Last)
            break;
    }
    return false;
}

// PreviousEnd is captured at construction because cutting the flow later resets LastBlocktoPrint,
// and LinesBefore needs the old value to recognise a continued pass.
TLineClamp::TLineClamp(TFlow& AFlow) : F(AFlow), PreviousEnd(AFlow.LastBlocktoPrint)
{}

// Returns the lines used before First, or -1 when that cannot be told, in which case Prepare does
// not clamp.
qint32 TLineClamp::LinesBefore(THtLineBlock* First) const
{
    const THtDocument* Doc = F.Owner->GetDocument();
    const bool Paged = Doc && Doc->Paged && !Doc->MeasuringWrapPins;
    const TFlowClampState& S = F.ClampState();
    // This test comes before the first-block test below: a nested box split across pages can still
    // be the flow's first visible block, and would otherwise restart the count at 0.
    if (Paged && StartsInsideContinuedFlow(First)) {
        if (!S.FClampStartBlock)
            return -1;
        if (S.FClampPageStamp == Doc->PageMark())
            return S.FClampLinesBefore;
        // With 2 lines before and 3 in the recorded pass, a later page starts at 5, while laying
        // out the same page again starts at 2. A stamp from a later page gives no usable count.
        return S.FClampPageStamp < Doc->PageMark() ? S.FClampLinesBefore + S.FClampLinesInPass : -1;
    }
    if (First == FirstVisible(&F))
        return 0;
    if (First == S.FClampStartBlock)
        return S.FClampLinesBefore;
    if (First == PreviousEnd && PreviousEnd)
        return S.FClampLinesBefore + S.FClampLinesInPass;
    int Steps = 0;
    for (const THtLineBlock* B = S.FClampStartBlock; B && B != PreviousEnd && Steps < LineBlockWalkLimit;
         B = B->NextBlock(), ++Steps)
        if (B == First)
            return S.FClampLinesBefore + S.FClampLinesInPass;
    return -1;
}

bool TLineClamp::Prepare(THtLineBlock* First)
{
    if (TFlowClampState* S = F.MadeClampState()) {
        S->FClampLinesCounted = 0;
        S->FClamped = false;
        S->FClampLastFlow = nullptr;
        S->FClampLastLine = -1;
    }
    N = 0;
    C = 0;
    H = 0;
    AllUsed = false;
    // A count handed down by the enclosing flow wins over the owner's own clamp and is cleared on
    // reading, so that it serves one pass.
    if (F.ClampState().FClampLinesPending > 0) {
        N = F.MadeClampState()->FClampLinesPending;
        F.MadeClampState()->FClampLinesPending = 0;
    } else if (F.Owner && F.Owner->LineClampLines() > 0) {
        N = F.Owner->LineClampLines();
        // With a clamp of 5 and 2 lines used before, N becomes 3; with 5 or more used, AllUsed is
        // set and the caller hides everything.
        const qint32 Before = LinesBefore(First);
        if (Before < 0)
            N = 0;
        else if (Before < N)
            N -= Before;
        else {
            AllUsed = true;
            N = 0;
        }
        if (N > 0) {
            const THtDocument* Doc = F.Owner->GetDocument();
            TFlowClampState& S = F.EditClampState();
            S.FClampStartBlock = First;
            S.FClampLinesBefore = Before;
            S.FClampLinesInPass = 0;
            S.FClampPageStamp = Doc ? Doc->PageMark() : 0;
        }
    }
    return AllUsed;
}

void TLineClamp::HideFrom(THtLineBlock* B)
{
    TFlowClampState& S = F.EditClampState();
    S.FClampBlock = nullptr;
    int Steps = 0;
    for (; B && Steps < LineBlockWalkLimit; B = B->NextBlock(), ++Steps) {
        // Only blocks not hidden already are recorded, so the list names just those the clamp
        // itself hid.
        if (!B->Flags.Has(trfHidden)) {
            B->Flags.Include(trfHidden);
            S.FClampHidden.push_back(B);
            if (!S.FClampBlock)
                S.FClampBlock = B;
        }
        if (B == F.LastBlock)
            break;
    }
    F.LastBlocktoPrint = nullptr;
    S.FClamped = true;
}

void TLineClamp::HideAll(THtLineBlock* B)
{
    HideFrom(B);
}

void TLineClamp::BeforeBlockLine(THtLineInfo& L)
{
    Handed = nullptr;
    if (N <= 0 || !L.FirstBox || !TakesCount(L.FirstBox->E))
        return;
    Handed = L.FirstBox->E->SelfFlow.get();
    TFlowClampState& S = Handed->EditClampState();
    // With N at 5 and C at 2 the nested flow may show 3 lines. The results below are reset first,
    // so that AfterLine does not read counts from an earlier pass.
    S.FClampLinesPending = N - C;
    S.FClampLinesCounted = 0;
    S.FClamped = false;
    S.FClampLastFlow = nullptr;
    S.FClampLastLine = -1;
}

void TLineClamp::MarkLastLine()
{
    const TFlowClampState& S = F.ClampState();
    TFlow* Last = S.FClampLastFlow;
    // The last counted line may belong to a nested flow, so the index is checked against that
    // flow's lines, not this one's.
    if (Last && S.FClampLastLine >= 0 && S.FClampLastLine < Last->LineCount())
        Last->FLines[std::size_t(S.FClampLastLine)].ClampMark = true;
}

bool TLineClamp::Cut(THtLineBlock* LastBox, bool Forced)
{
    THtLineBlock* After = LastBox && LastBox != F.LastBlock ? LastBox->NextBlock() : nullptr;
    // Without Forced, a flow that ends exactly at its allowance is left uncut and unmarked, since
    // nothing visible would be hidden.
    if (!Forced && !(After && LineHoldsVisibleContent(After, F.LastBlock)))
        return false;
    // The H test lets the cut be put off only once; the second call, made when the lines reach the
    // height, goes on to hide the rest.
    if (H <= 0 && F.Owner && (F.Owner->SizeFlags.Has(sfFixedHeight) || F.Owner->SizeFlags.Has(sfDefiniteHeight))
        && F.Owner->InnerHeight() > 0) {
        const THtLineInfo& L = F.FLines[std::size_t(F.Line)];
        const float Limit = F.Owner->InnerHeight() + F.Owner->PaddingBottom;
        if (L.Y + L.Height + L.BottomMargin < Limit - 0.01f) {
            // The box is taller than its lines: lines go on to its height.
            MarkLastLine();
            // With an inner height of 100 and bottom padding of 10, a clamped line ending at 60 is
            // marked, but later lines still show until one reaches 110. N at 0 stops the counting,
            // so the mark stays where it is.
            H = Limit;
            N = 0;
            return false;
        }
    }
    if (After)
        HideFrom(After);
    else {
        // A forced cut may have no block left to hide here; FClamped still tells the enclosing
        // flow that content was hidden further in.
        F.LastBlocktoPrint = nullptr;
        F.EditClampState().FClamped = true;
    }
    MarkLastLine();
    return true;
}

bool TLineClamp::AfterLine(THtLineInfo& L, THtLineBlock* FirstBox, THtLineBlock* LastBox)
{
    if (N < 1) {
        Handed = nullptr;
        return H > 0 && H - 0.01f <= L.Y + L.Height + L.BottomMargin && Cut(LastBox, false);
    }
    if (Handed) {
        TFlow* Nested = Handed;
        Handed = nullptr;
        const THtDocument* Doc = F.Owner->GetDocument();
        const bool PrintedNothing =
            Doc && Doc->Paged && Nested->FirstBlocktoPrint == Nested->LastBlocktoPrint && Nested->LastBlocktoPrint;
        const TFlowClampState& NS = Nested->ClampState();
        // A nested flow that printed nothing on this page adds no lines, whatever its layout
        // counted.
        const qint32 Counted = PrintedNothing ? 0 : NS.FClampLinesCounted;
        C += Counted;
        TFlowClampState& S = F.EditClampState();
        if (Counted > 0) {
            S.FClampLastFlow = NS.FClampLastFlow;
            S.FClampLastLine = NS.FClampLastLine;
        }
        S.FClampLinesCounted = C;
        S.FClampLinesInPass = C;
        const bool NestedClamped = NS.FClamped;
        // Clears a count the nested flow did not pick up, which a later pass would otherwise take
        // for its allowance.
        if (TFlowClampState* Pending = Nested->MadeClampState())
            Pending->FClampLinesPending = 0;
        return C >= N && Cut(LastBox, NestedClamped);
    }
    // A block line whose box did not take the count uses up none of the allowance.
    if (L.IsBlock || !LineHoldsVisibleContent(FirstBox, LastBox))
        return false;
    ++C;
    TFlowClampState& S = F.EditClampState();
    S.FClampLinesCounted = C;
    S.FClampLinesInPass = C;
    S.FClampLastFlow = &F;
    S.FClampLastLine = F.Line;
    return C >= N && Cut(LastBox, false);
}
