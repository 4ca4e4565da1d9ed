/*
 * Decides at the start of a line pass whether a flow whose owner is a flex container is laid out
 * as flex or left to the caller, and reuses an earlier result while its inputs are unchanged.
 * RouteFlexLines is the entry: unpaged or unsplit containers go straight to CalcFlexLinesMemo, the
 * others through TryPagedFlexFit, which runs the same layout as a trial and then keeps it, puts it
 * off whole or rolls it back. A memo holds only within one generation, which each TFlexLayoutRound
 * advances.
 */
#include "pressbench/layout/flex_memo.h"

#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/line_break_tests.h"
#include "pressbench/layout/paged_lines.h"

#include <algorithm>

namespace {

// Walks up the containers of an element at most this far.
constexpr int ContainerWalkLimit = 99999;
// A fit is kept when its content ends this close below the page bottom.
constexpr float PageFitTolerance = 0.6f;

bool IsTableDisplay(TDisplayStyle D)
{
    return D == dsTable || D == dsTableRow || D == dsTableRowGroup || D == dsTableCell || D == dsInlineTable;
}

bool IsFixedOrRunning(TElementPosition P)
{
    return P == epFixed || P == epRunning;
}

}  // namespace

// The field holds the fuse plus one, so 0 means unset: setting 5 stores 6 and reads back 5, while
// a negative value reads back as -1, which CalcFlexLinesMemo replaces by DefaultFlexMemoFuse.
qint64 THtDocument::FlexMemoFuse() const
{
    return FFlexMemoFuse - 1;
}

void THtDocument::SetFlexMemoFuse(qint64 Value)
{
    FFlexMemoFuse = Value < 0 ? 0 : Value + 1;
}

// A new stamp no longer equals the one saved with the result, which forces the next layout to run.
// A flow without a memo has nothing to outdate, so none is created.
void TFlow::StampFlexMemo(qint64 Stamp)
{
    if (TFlexFlowMemo* Memo = FlexMemo())
        Memo->FOwnerStamp = Stamp;
}

// True means the flow is dealt with and Result is set; false leaves the line pass to the caller.
bool TFlow::RouteFlexLines(bool& Result)
{
    if (!Owner || Owner->Display() != dsFlex)
        return false;
    THtDocument* Doc = Owner->Document;
    const bool Paged = Doc && Doc->Paged;
    if (!Paged || IsUnsplitFlex(Owner)) {
        Result = CalcFlexLinesMemo();
        if (!Paged) {
            // Kept for a later paged pass, where TryPagedFlexFit uses this height to rule out
            // containers far too tall.
            TFlexFlowMemo& M = EditFlexMemo();
            M.FLastFlexHeightValid = true;
            M.FLastFlexHeight = FContentBottom;
            // Flex containers nested in a paged trial also come here, since the trial switches
            // Paged off.
            if (Doc && Doc->FlexTrialDepth > 0)
                LastBlocktoPrint = nullptr;
        } else
            ++Doc->FlexRouted;
        return true;
    }
    if (TryPagedFlexFit(Result))
        return true;
    ++Doc->FlexBlockFlows;
    return false;
}

bool TFlow::CalcFlexLinesMemo()
{
    THtDocument* Doc = Owner ? Owner->Document : nullptr;
    if (!Doc || !Doc->FlexMemoEnabled || Doc->Paged || Doc->LayoutTimedOut) {
        if (Doc)
            ++Doc->FlexLineRuns;
        return CalcFlexLines();
    }
    Doc->FlexMemoActive = true;
    ++Doc->FlexMemoCalls;
    TFlexFlowMemo& M = EditFlexMemo();
    if (M.FMemoGeneration != Doc->FlexMemoGeneration) {
        M.FMemoGeneration = Doc->FlexMemoGeneration;
        M.FMemoValid = false;
    }
    const float InnerWidth = Owner->InnerWidth();
    const float InnerHeight = Owner->InnerHeight();
    const TRectF Outer = Owner->OuterRect;
    const TCSSSizeFlags Flags = Owner->SizeFlags;
    // Read before the run, as CalcFlexLines may move it; the memo must be compared with what went
    // in, not with what came out.
    const float ContentBottom = FContentBottom;
    const bool ItemPass = FFlexItemPass;
    const qint64 Fuse = Doc->FlexMemoFuse() < 0 ? DefaultFlexMemoFuse : Doc->FlexMemoFuse();
    // Results are stored from the first call on but used only once the calls exceed the fuse: with
    // a fuse of 3 the fourth call is the first that can be answered from the memo.
    if (M.FMemoValid && Doc->FlexMemoCalls > Fuse && M.FOwnerStamp == M.FMemoStamp && M.FMemoInnerWidth == InnerWidth
        && M.FMemoInnerHeight == InnerHeight && M.FMemoOuterRect.Left == Outer.Left && M.FMemoOuterRect.Top == Outer.Top
        && M.FMemoOuterRect.Right == Outer.Right && M.FMemoOuterRect.Bottom == Outer.Bottom && M.FMemoSizeFlags == Flags
        && M.FMemoContentBottom == ContentBottom && M.FMemoFlexItemPass == ItemPass) {
        ++Doc->FlexLineRunsSkipped;
        return M.FMemoResult;
    }
    ++Doc->FlexLineRuns;
    M.FMemoResult = CalcFlexLines();
    M.FMemoInnerWidth = InnerWidth;
    M.FMemoInnerHeight = InnerHeight;
    M.FMemoOuterRect = Outer;
    M.FMemoSizeFlags = Flags;
    M.FMemoContentBottom = ContentBottom;
    M.FMemoFlexItemPass = ItemPass;
    M.FMemoStamp = M.FOwnerStamp;
    M.FMemoValid = true;
    return M.FMemoResult;
}

bool TFlow::TryPagedFlexFit(bool& Result)
{
    THtDocument* Doc = Owner ? Owner->Document : nullptr;
    if (!Doc || !Doc->Paged || Doc->MeasuringWrapPins || Doc->LayoutTimedOut || Doc->FlexFitWork > PagedFitRunBudget)
        return false;
    const TElementPosition Pos = Owner->Position();
    if (Owner->IsFloated() || (Pos != epStatic && Pos != epRelative) || Owner->InFixedContext()
        || Owner->ColumnCount() > 1 || Owner->Flags.Has(efVertical) || Owner->IsReplacedElement())
        return false;
    // Only a flow still at its first visible block is tried; one continued from an earlier page is
    // not.
    if (!FirstBlock || FirstVisibleBlock(this) != FFirstNonPrintedBlock)
        return false;

    int Steps = 0;
    // A container that is its own container ends the walk like a null one.
    for (const TStyledHTMLNode* C = Owner->Container; C && Steps < ContainerWalkLimit;
         C = C->Container == C ? nullptr : C->Container, ++Steps)
        if (C->ColumnCount() > 1 || IsFixedOrRunning(C->Position()) || IsTableDisplay(C->Display()))
            return false;

    const float Bottom = Doc->PageBottom();
    const float Top = Owner->GetSurfaceTop() + Owner->InnerRect().Top;
    const float PageHeight = Doc->PageHeightPixels - float(Doc->PageMargins.Top) - float(Doc->PageMargins.Bottom);
    // The height of an earlier screen layout rules out a container far too
    // tall at once (a document paged without one is tried as it is); one
    // that a page holds is tried wherever it starts, as it may move on whole.
    const TFlexFlowMemo* Memo = FlexMemo();
    // With a page height and page bottom of 1000 and Top at 100, a height of 1300 is still tried
    // (1400 is not above 1500), while 1450 is refused.
    if ((Memo && Memo->FLastFlexHeightValid && Top + Memo->FLastFlexHeight > PageHeight / 2 + Bottom
         && Memo->FLastFlexHeight > PageHeight)
        || FlexNeedsMeasure(Owner))
        return false;

    int Budget = PagedFitNodeBudget;
    bool Content = false;
    int Deepest = 0;
    for (int i = 0; i < Owner->Count(); ++i)
        if (TElement* Child = AsElement(Owner->GetNode(i)))
            if (!IsSimpleFlowSubtree(Child, 0, Content, Budget, Deepest))
                return false;
    if (Deepest > PagedFitMaxNesting)
        return false;
    // Charges the nodes visited against the run's budget: 3700 left of 4000 adds 300. A budget
    // driven below zero counts as the full 4000.
    Doc->FlexFitWork += PagedFitNodeBudget - std::max(Budget, 0);
    ++Doc->FlexFitTried;

    // The trial overwrites the line table and the pen, so they are copied to let the caller's line
    // pass start from the same point if the trial is dropped.
    const std::vector<THtLineInfo> KeptLines = FLines;
    const qint32 KeptLine = Line;
    const float KeptPenX = FPenX;
    const float KeptCurY = FCurY;
    const float KeptBottom = FContentBottom;
    {
        // Restores Paged on leaving the block, also by an exception. Setting it to true is right
        // because the function has already returned for an unpaged document.
        struct TTrial
        {
            THtDocument* D;
            explicit TTrial(THtDocument* ADoc) : D(ADoc)
            {
                D->Paged = false;
                ++D->FlexTrialDepth;
            }
            ~TTrial()
            {
                D->Paged = true;
                --D->FlexTrialDepth;
            }
        } Trial(Doc);
        Result = CalcFlexLinesMemo();
    }
    if (!Doc->LayoutTimedOut) {
        float H = Owner->SizeFlags.Has(sfDefiniteHeight) ? Owner->InnerHeight()
                                                         : std::max(FContentBottom, Owner->ContentHeight);
        // The minimum is applied last and so wins over a smaller maximum: 500 with a maximum of
        // 300 and a minimum of 400 gives 400.
        H = std::max(std::min(H, Owner->MaxHeight()), Owner->MinHeight());
        if (Top + H <= Bottom + PageFitTolerance) {
            // Children may reach below the container's own box, for instance past a definite
            // height, so their bottoms must pass the page test too.
            float Lowest = Top + H;
            int Painted = PagedFitNodeBudget;
            for (int i = 0; i < Owner->Count(); ++i)
                if (const TElement* Child = AsElement(Owner->GetNode(i)))
                    Lowest = std::max(Lowest, ContentBottom(Child, Painted));
            if (Lowest <= Bottom + PageFitTolerance) {
                LastBlocktoPrint = nullptr;
                if (Content)
                    Doc->PageHasContent() = true;
                Doc->PageHasCarry() = true;
                ++Doc->FlexFitKept;
                return true;
            }
        }
        // Laid out as lines, a row would print as a column of its items.
        const float PageTop = Bottom - PageHeight;
        // Put off whole only if the page already holds something, the container fits on one page
        // and it does not start at the page top; otherwise it could be put off again on each page.
        // With a page from 100 to 1000, a Top of 700 and H of 400 it moves.
        if ((Doc->PageHasContent() || Doc->PageHasCarry()) && H <= PageHeight && Top - PageTop > PageFitTolerance) {
            LastBlocktoPrint = FirstBlock;
            ClearDrawn(*Owner, true, true);
            return true;
        }
    }
    Line = KeptLine;
    FLines = KeptLines;
    FPenX = KeptPenX;
    FCurY = KeptCurY;
    FContentBottom = KeptBottom;
    return false;
}

TFlexLayoutRound::TFlexLayoutRound(THtDocument& ADoc) : Doc(ADoc)
{
    // Outdates the memos of all flows at once without visiting them; each notices on its next memo
    // call.
    ++Doc.FlexMemoGeneration;
    Doc.FlexMemoCalls = 0;
    Doc.FlexLineRuns = 0;
    Doc.FlexLineRunsSkipped = 0;
    Doc.FlexMemoActive = false;
    // Paged is read once here, so it must be set before the round begins. In a paged round the
    // trial of TryPagedFlexFit therefore runs CalcFlexLines directly.
    Doc.FlexMemoEnabled = !Doc.Paged;
}

TFlexLayoutRound::~TFlexLayoutRound()
{
    Doc.FlexMemoEnabled = false;
    Doc.FlexMemoActive = false;
}
