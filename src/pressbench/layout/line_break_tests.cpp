/*
 * Answers layout questions by walking run blocks and element subtrees. The hanging-space tests
 * build on each other: WidthWithoutHangingSpaces asks CanHang about one block after another going
 * backwards, CanHang looks past empty inline marks, and HangsAtLineEnd scans forward to what
 * follows the space. The subtree tests recurse through child elements and share one budget by
 * reference, so siblings draw on the same allowance.
 */
#include "pressbench/layout/line_break_tests.h"

#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"

#include <algorithm>

namespace {

bool IsFlexContainer(const TElement* E)
{
    return E && (E->Display() == dsFlex || E->Display() == dsInlineFlex);
}

bool IsColumnDirection(const TElement* E)
{
    const TCSSFlexDirection D = E->Style() ? E->Style()->FlexDirection() : fdRow;
    return D == fdColumn || D == fdColumnReverse;
}

bool ForcesPageBreak(TCSSPageBreak B)
{
    return B == pbAlways || B == pbLeft || B == pbRight;
}

bool IsWhiteSpaceText(const TElement* E)
{
    return E->Content().trimmed().isEmpty();
}

// The element of a run is pre-wrap.
bool InPreWrap(const THtLineBlock* Block)
{
    return Block->E && Block->E->Style() && Block->E->Style()->WhiteSpace == wsPreWrap;
}

// Line breaks and tabs are ruled out even when they carry the blank flag.
bool IsHangingCandidate(const THtLineBlock* Block)
{
    return Block->Flags.Has(trfText) && Block->Flags.Has(trfBlank) && !Block->Flags.Has(trfLineBreak)
           && !Block->Flags.Has(trfTab) && InPreWrap(Block);
}

// A subtree feature that the unpaged trial of a flex container cannot
// stand for: a forced page break, a box that repeats or runs on every page,
// a frame, paged columns, vertical text, or an item aligned on a measure of
// its container. Tables, floats, generated boxes and bare text lay out on
// a page as they do unpaged once the container fits the page.
bool BreaksPlainFlow(const TElement* E)
{
    const TElementPosition P = E->Position();
    if (E->Tag() == u"iframe" || P == epFixed || P == epRunning || E->ColumnCount() > 1 || E->Flags.Has(efVertical))
        return true;
    TElementStyle* S = E->Style();
    if (S && (ForcesPageBreak(S->PageBreakBefore()) || ForcesPageBreak(S->PageBreakAfter())))
        return true;
    const TElement* Parent = E->Parent();
    // AlignSelf is judged against the parent's direction, and has no say where the parent is not a
    // flex container.
    return IsFlexContainer(Parent) && S && AlignNeedsMeasure(Parent, S->AlignSelf());
}

}  // namespace

bool IsEmptyInlineMark(const THtLineBlock* Block)
{
    return !Block->Flags.Has(trfText) && (Block->Flags.Has(trfInlineStart) || Block->Flags.Has(trfInlineEnd))
           && Block->LogicalWidth == 0;
}

bool HangsAtLineEnd(const THtLineBlock* Block, const THtLineBlock* Stop)
{
    if (!IsHangingCandidate(Block))
        return false;
    bool TabMet = false;
    const THtLineBlock* B = Block->NextBlock();
    for (int Steps = 0; B && B != Stop && Steps < HangScanLimit; ++Steps, B = B->NextBlock()) {
        if (B->Flags.Has(trfTab))
            TabMet = true;
        const bool Passable = B->Flags.Has(trfBlank) || B->Flags.Has(trfInlineEnd) || B->Flags.Has(trfInlineStart);
        // A break or other content ends the scan: the space hangs unless a tab came first. For
        // space, inline end, word the answer is true; for space, tab, word it is false. Reaching
        // Stop, the end of the chain or the scan limit answers true even after a tab.
        if (B->Flags.Has(trfLineBreak) || !Passable)
            return !TabMet;
    }
    return true;
}

// An empty mark has no space of its own, so a neighbour decides. A start mark looks forward past
// further marks; an end mark, or a start mark that meets only marks or a line break, takes the
// answer of the nearest earlier block that is not an empty mark, and cannot hang without one.
bool CanHang(const THtLineBlock* Block, const THtLineBlock* Stop)
{
    const THtLineBlock* Earlier = nullptr;
    if (IsEmptyInlineMark(Block)) {
        const THtLineBlock* P = Block->PreviousBlock();
        for (int Steps = 0; P && Steps < HangScanLimit && IsEmptyInlineMark(P); ++Steps)
            P = P->PreviousBlock();
        if (P && !IsEmptyInlineMark(P))
            Earlier = P;
    }
    const THtLineBlock* B = Block;
    if (B->Flags.Has(trfInlineStart))
        for (int Steps = 0; Steps < HangScanLimit && IsEmptyInlineMark(B) && B->NextBlock() && B->NextBlock() != Stop;
             ++Steps)
            B = B->NextBlock();
    if (IsEmptyInlineMark(B) || B->Flags.Has(trfLineBreak))
        return Earlier && HangsAtLineEnd(Earlier, Stop);
    return HangsAtLineEnd(B, Stop);
}

// With KeepLast, Width 100 and two hanging 4-wide blocks before a hanging Last, the result is 92;
// without KeepLast the width of Last comes off too. When Last cannot hang, its width is added and
// no earlier block is looked at.
float WidthWithoutHangingSpaces(const THtLineBlock* Last, const THtLineBlock* First, const THtLineBlock* Stop,
                                bool KeepLast, float Width)
{
    if (!CanHang(Last, Stop))
        return Width + Last->LogicalWidth;
    float Result = KeepLast ? Width : Width - Last->LogicalWidth;
    if (Last == First)
        return Result;
    for (const THtLineBlock* B = Last->PreviousBlock(); B && CanHang(B, Stop); B = B->PreviousBlock()) {
        Result -= B->LogicalWidth;
        if (B == First)
            break;
    }
    return Result;
}

bool IsUnsplitFlex(const TElement* E)
{
    const TElementPosition P = E->Position();
    return P == epAbsolute || P == epFixed;
}

bool AlignNeedsMeasure(const TElement* E, TCSSAlignItems Align)
{
    return Align == aiBaseLine || ((Align == aiFlexEnd || Align == aiCenter) && IsColumnDirection(E));
}

bool FlexNeedsMeasure(const TElement* E)
{
    TElementStyle* S = E->Style();
    return S && (AlignNeedsMeasure(E, S->AlignItems()) || S->CalculatedDirection == cdRTL);
}

THtLineBlock* FirstVisibleBlock(const TFlow* Flow)
{
    THtLineBlock* B = Flow->FirstBlock;
    for (int Steps = 0; B && B->Flags.Has(trfHidden) && Steps < LineBlockWalkLimit; ++Steps)
        B = B->NextBlock();
    return B;
}

bool IsSimpleFlowSubtree(const TElement* E, int Depth, bool& HasContent, int& Budget, int& MaxDepth)
{
    // A budget of 3 admits three elements; the fourth makes it negative, and the false answer
    // passes up through the whole recursion.
    if (--Budget < 0)
        return false;
    if (E->Flags.Has(efText)) {
        if (IsWhiteSpaceText(E))
            return true;
        HasContent = true;
        return true;
    }
    if (E->Display() == dsNone)
        return true;
    // A flow whose next block to print is not its first visible one has already printed part of
    // itself.
    if (E->SelfFlow && FirstVisibleBlock(E->SelfFlow.get()) != E->SelfFlow->FirstNonPrintedBlock())
        return false;
    if (E->IsReplacedElement())
        HasContent = true;
    if (BreaksPlainFlow(E))
        return false;
    if (IsFlexContainer(E)) {
        if (FlexNeedsMeasure(E))
            return false;
        // Depth is a copy per call while MaxDepth is shared, so flex containers side by side count
        // as one level and nested ones as two.
        ++Depth;
        MaxDepth = std::max(MaxDepth, Depth);
    }
    for (int i = 0; i < E->Count(); ++i)
        if (const TElement* C = E->ChildElement(i); C && !IsSimpleFlowSubtree(C, Depth, HasContent, Budget, MaxDepth))
            return false;
    return true;
}

float ContentBottom(const TElement* E, int& Budget)
{
    float R = E->BorderRect().Bottom + E->GetSurfaceTop();
    if (--Budget < 0)
        return ContentBottomUnknown;
    TElementStyle* S = E->Style();
    // With overflow other than visible on either axis, the box's own bottom border edge is the
    // answer and its children are not visited.
    if (S && (S->OverflowX() != eoVisible || S->OverflowY() != eoVisible))
        return R;
    // The flow's content bottom is shifted by the inner top and the surface top so that it
    // compares with the border edge in R.
    if (E->SelfFlow)
        R = std::max(R, E->InnerRect().Top + E->GetSurfaceTop() + E->SelfFlow->FContentBottom);
    for (int i = 0; i < E->Count(); ++i) {
        const TElement* C = E->ChildElement(i);
        if (!C || C->Flags.Has(efText) || C->Display() == dsNone || C->IsFloated() || C->InAbsoluteContext())
            continue;
        const TElementPosition P = C->Position();
        if (P == epAbsolute || P == epFixed || P == epRunning)
            continue;
        R = std::max(R, ContentBottom(C, Budget));
        if (Budget < 0)
            return ContentBottomUnknown;
    }
    return R;
}
