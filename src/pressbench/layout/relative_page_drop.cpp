/*
 * Works out how far a relatively positioned block is to be shifted back on a page when its top
 * offset has moved its lines out of view. RelBlockDrop handles upward offsets by the first printed
 * line and RelBlockDownDrop downward ones by the last; both get that line from FindPrintedLine.
 * Each returns the negated offset when undoing it brings the line into view, otherwise 0.
 */
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"

namespace {

// Nested blocks searched for lines.
constexpr int RelBlockDepthLimit = 12;

TRectF Moved(const TRectF& R, float DX, float DY)
{
    return {R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
}

bool HasTransform(const TElement* E)
{
    return E->Style() && E->Style()->HasTransform();
}

// A nested in-flow block whose lines the search enters.
bool IsSearchedBlock(const TElement* E)
{
    const TDisplayStyle D = E->Display();
    const TElementPosition P = E->Position();
    return (D == dsBlock || D == dsListItem) && !E->IsFloated() && (P == epStatic || P == epRelative)
           && !HasTransform(E);
}

// The text lines printed on this page: the first hit (First) or the last.
bool FindPrintedLine(const TElement* E, const THtDrawInfo& DI, int ADepth, bool First, TRectF& R)
{
    const TFlow* F = E->SelfFlow.get();
    if (!F || !F->FirstBlocktoPrint)
        return false;
    const TRectF Inner = E->InnerRect();
    float X = Inner.Left + DI.CX;
    float Y = Inner.Top + DI.CY + E->VDelta;
    bool Found = false;
    int Steps = 0;
    // LastBlocktoPrint is exclusive, and null means up to the end of the list. The step limit
    // bounds the walk.
    for (const THtLineBlock* B = F->FirstBlocktoPrint; B && B != F->LastBlocktoPrint && Steps < LineBlockWalkLimit;
         B = B->NextBlock(), ++Steps) {
        if (B->Flags.Has(trfHidden))
            continue;
        if (B->Flags.Has(trfText) && B->LogicalWidth > 0) {
            R = Moved(B->LogicalR(), X, Y);
            Found = true;
        } else if (B->Flags.Has(trfBlock) && !B->Flags.Has(trfOutofFlow) && ADepth < RelBlockDepthLimit && B->E
                   && IsSearchedBlock(B->E)) {
            // The child search needs this element's origin in its draw info, so a copy is moved
            // and DI stays as it was for the blocks that follow.
            THtDrawInfo Child = DI;
            E->LocalToDocument(Child.CX, Child.CY);
            TRectF Nested;
            if (FindPrintedLine(B->E, Child, ADepth + 1, First, Nested)) {
                // Copied only on a hit, so a nested block without lines leaves an earlier result
                // intact.
                R = Nested;
                Found = true;
            }
        }
        // When the last line is wanted the walk goes on, and each later hit overwrites R.
        if (Found && First)
            return true;
    }
    return Found;
}

// The relative block whose offset may be undone on this page.
bool DropCandidate(const TElement* E, int FirstPage)
{
    const THtDocument* Doc = E->GetDocument();
    if (!Doc || !Doc->Paged || Doc->Page < FirstPage || E->Position() != epRelative)
        return false;
    const TDisplayStyle D = E->Display();
    return (D == dsBlock || D == dsListItem) && !E->IsFloated() && !HasTransform(E);
}

float TopOffset(const TElement* E)
{
    TMeasure Top;
    E->Style()->Top(Top);
    if (Top.GetAuto())
        return 0;
    // A percentage is taken of the container's inner height: 10 percent of 400 gives 40. Without a
    // container the offset counts as 0.
    if (Top.FMUnit == muPercent)
        return E->Container ? Top.FValue * E->Container->InnerHeight() / 100 : 0;
    return Top.GetValue();
}

}  // namespace

bool TElement::RelBlockFirstLine(const THtDrawInfo& DI, int ADepth, TRectF& R) const
{
    return FindPrintedLine(this, DI, ADepth, true, R);
}

bool TElement::RelBlockLastLine(const THtDrawInfo& DI, int ADepth, TRectF& R) const
{
    return FindPrintedLine(this, DI, ADepth, false, R);
}

float TElement::RelBlockDrop(const THtDrawInfo& DI) const
{
    if (!DropCandidate(this, 1))
        return 0;
    const float T = TopOffset(this);
    // An offset larger than PageBottom is left alone.
    if (T >= 0 || Document->PageBottom() < -T)
        return 0;
    TRectF R;
    if (!RelBlockFirstLine(DI, 0, R) || RectInView(R))
        return 0;
    // T is negative, so the trial moves the line down: with T = -50 a line at -30 is tested at 20,
    // and 50 is returned if that is in view.
    return RectInView(Moved(R, 0, -T)) ? -T : 0;
}

float TElement::RelBlockDownDrop(const THtDrawInfo& DI) const
{
    if (!DropCandidate(this, 0) || !SelfFlow)
        return 0;
    const float T = TopOffset(this);
    if (T <= 0 || Document->PageBottom() < T)
        return 0;
    // Ends early when the block's content rectangle is out of view, unless it has out-of-flow
    // elements.
    if (!Flags.Has(efHasOutOfFlowElements)
        && !RectInView(Moved(SelfFlow->ContentRect, DI.CX + OuterRect.Left, DI.CY + OuterRect.Top)))
        return 0;
    TRectF R;
    if (!RelBlockLastLine(DI, 0, R) || RectInView(R))
        return 0;
    return RectInView(Moved(R, 0, -T)) ? -T : 0;
}
