/*
 * Lays out one block element. CalcLayout chooses between footnote columns and CalcLayoutPass,
 * which clears old marks and settles the size before LayoutBlockContent places the content and
 * derives the final height, baseline and alignment. Line breaking itself is a function installed
 * through SetLinePass and called by RunLinePass. A flow may be laid out many times, so the marks
 * of earlier passes are undone first; for long chains, logs kept with the flow limit that work to
 * the blocks that were touched.
 */
#include "pressbench/layout/layout_pass.h"

#include "platform/core/tick_count.h"
#include "pressbench/css/float_map.h"
#include "pressbench/layout/box_computation.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/flow_rules.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/table_queries.h"

#include <algorithm>
#include <memory>

namespace {

THtLinePass& InstalledLinePass()
{
    // Empty until SetLinePass installs a function; until then RunLinePass reports success without
    // laying out lines.
    static THtLinePass Pass;
    return Pass;
}

bool IsTablePart(TDisplayStyle D)
{
    return D == dsTable || D == dsTableRow || D == dsTableRowGroup || D == dsTableCell || D == dsInlineTable;
}

bool IsInlineBox(TDisplayStyle D)
{
    return D == dsInlineBlock || D == dsInlineFlex || D == dsInlineTable;
}

// Tells which boxes move with their first run before their lines are made. Boxes that avoid floats
// are left out, as are text elements.
bool ShiftsInFlow(const TElement* E)
{
    const TDisplayStyle D = E->Display();
    const bool Kind =
        D == dsBlock || D == dsTable || D == dsTableRow || D == dsTableRowGroup || D == dsListItem || D == dsFlex;
    return Kind && !E->Flags.Has(efText) && !AvoidsFloats(E);
}

void RestoreHungSpace(THtLineBlock* B)
{
    // A hung space carries its width negated, so -4 becomes 4 again. A tab is restored by its
    // negative width alone, without needing the mark.
    if (B->Flags.Has(trfSpace) && B->LogicalWidth < 0 && (B->HangMark || B->Flags.Has(trfTab)))
        B->LogicalWidth = -B->LogicalWidth;
    B->HangMark = false;
}

void RestoreAllHungSpaces(TFlow* F)
{
    int Steps = 0;
    for (THtLineBlock* B = F->FirstBlock; B && B != F->LastBlock && Steps < LineBlockWalkLimit;
         B = B->NextBlock(), ++Steps)
        RestoreHungSpace(B);
    if (F->LastBlock)
        F->LastBlock->HangMark = false;
    // A log is made once a chain proves long, so that later passes can avoid a walk like this one.
    if (Steps >= MarkLogChainLength && !F->MarkLogs)
        F->MarkLogs = std::make_unique<TFlowMarkLogs>();
    if (!F->MarkLogs)
        return;
    // The log may start afresh only if the walk got through the chain and no tab blocks were made.
    // Otherwise blocks it does not know of could still hang, and the next pass has to walk
    // everything again.
    if (Steps < LineBlockWalkLimit && !TabBlocksMade())
        F->MarkLogs->Hang.Cleared(nullptr);
    else
        F->MarkLogs->Hang.Forget();
}

// Hanging spaces of the previous pass count with their width again. Only
// the stretch from the start of the passes that hung them up to the last
// one is walked when the log knows them all.
void RestoreHungSpaces(TFlow* F)
{
    if (!F->MarkLogs || !F->MarkLogs->Hang.Known() || TabBlocksMade()) {
        RestoreAllHungSpaces(F);
        return;
    }
    TBlockMarkLog& Log = F->MarkLogs->Hang;
    if (!Log.Empty()) {
        qint64 Left = Log.Seal();
        // The anchor is where the logged stretch starts. If it cannot be found in the chain any
        // more, the log is of no use and the full walk takes over.
        THtLineBlock* B = F->FindBackFromUnprinted(Log.Anchor());
        if (!B) {
            RestoreAllHungSpaces(F);
            return;
        }
        // Left counts the logged blocks still to be met, so the walk ends at the last of them.
        // Blocks between them are restored too, which does nothing to those that do not hang.
        for (int Steps = 0; B && B != F->LastBlock && Left > 0 && Steps < LineBlockWalkLimit;
             B = B->NextBlock(), ++Steps) {
            if (Log.Noted(B))
                --Left;
            RestoreHungSpace(B);
        }
    }
    if (F->LastBlock)
        F->LastBlock->HangMark = false;
    Log.Cleared(nullptr);
}

// A paged pass lays the chain out again from the first block not printed.
// The walk stops past the blocks the passes since the last walk flagged
// (and the blocks split off them, which follow them) when the log knows
// them all and where that walk started.
void ClearProcessedMarks(TFlow* F)
{
    THtLineBlock* Start = F->FirstNonPrintedBlock();
    if (!Start)
        return;
    TBlockMarkLog* Log = F->MarkLogs ? &F->MarkLogs->Processed : nullptr;
    bool Fast = Log && Log->Known();
    qint64 Left = 0;
    if (Fast) {
        Left = Log->Seal();
        // The unprinted part now starts elsewhere than at the last walk. Going back to the old
        // anchor counts off the logged blocks that lie before Start: of 10 logged with 4 before
        // it, 6 remain to be found. Without the anchor the count means nothing and the slow walk
        // is used.
        if (Start->Serial != Log->Anchor()) {
            // The blocks noted before Start keep their flags.
            const THtLineBlock* Anchor = nullptr;
            int Steps = 0;
            for (const THtLineBlock* B = Start->PreviousBlock(); B && !Anchor && Steps < LineBlockWalkLimit;
                 B = B->PreviousBlock(), ++Steps) {
                if (Log->Noted(B))
                    --Left;
                if (B->Serial == Log->Anchor())
                    Anchor = B;
            }
            Fast = Anchor != nullptr;
        }
    }
    int Steps = 0;
    for (THtLineBlock* B = Start; B && Steps < LineBlockWalkLimit; B = B->NextBlock(), ++Steps) {
        const bool Noted = Fast && Log->Noted(B);
        // Even with no logged block left, the walk goes on while blocks carry the flag, which
        // catches those split off a logged one.
        if (Fast && Left <= 0 && !Noted && !B->Flags.Has(trfProcessed))
            break;
        B->Flags.Exclude(trfProcessed);
        if (Noted)
            --Left;
    }
    if (!Log && Steps >= MarkLogChainLength) {
        F->MarkLogs = std::make_unique<TFlowMarkLogs>();
        Log = &F->MarkLogs->Processed;
    }
    if (!Log)
        return;
    // Start becomes the anchor for the next call. A walk that hit the limit has not seen the whole
    // chain, so the log must not claim to know it.
    if (Steps < LineBlockWalkLimit)
        Log->Cleared(Start);
    else
        Log->Forget();
}

float CSSHeightPixels(const TElement* E)
{
    TMeasure H;
    if (E->Style())
        E->Style()->Height(H);
    // An auto height counts as 0, so the callers' std::max keeps the other height.
    return H.GetAuto() ? 0 : H.GetValue();
}

void StretchCellToRow(TElement* E)
{
    const TStyledHTMLNode* C = E->Container;
    // A cell is never made lower by this: in a row 100 high with edges of 12 a cell of 60 becomes
    // 88, and one of 95 stays. It runs again after the content is laid out, because that step sets
    // the height anew.
    if (E->Flags.Has(efTableCell) && C && (C->Display() == dsTable || C->Display() == dsTableRow))
        E->FInnerHeight = std::max(C->InnerHeight() - E->OuterDeltaY() - E->InnerDeltaY(), E->InnerHeight());
}

void SetBoxBlockSize(TElement* E, THtLineBlock* B)
{
    const TDisplayStyle D = E->Display();
    if (D == dsInline || IsInlineBox(D))
        B->SetYSize(E->InnerDeltaY() + E->InnerHeight() + E->BorderTop + E->BorderBottom);
    else
        B->SetYSize(E->CalcHeight());
}

// The first text run of the flow's last lines that carries ink.
const THtLineBlock* LastInkRun(const TFlow* F)
{
    int Steps = 0;
    for (const THtLineBlock* B = F->LastBlock; B && B != F->FirstBlock && Steps < LineBlockWalkLimit;
         B = B->PreviousBlock(), ++Steps)
        if (B->Flags.Has(trfText) && !B->Flags.Has(trfBlank) && !B->Flags.Has(trfOutofFlow))
            return B;
    return nullptr;
}

// The flow holds nothing in the normal flow but blank text.
bool HoldsNoFlowContent(const TFlow* F)
{
    if (!F)
        return true;
    int Steps = 0;
    for (const THtLineBlock* B = F->LastBlock; B && Steps < LineBlockWalkLimit; B = B->PreviousBlock(), ++Steps) {
        if (!B->Flags.Has(trfOutofFlow) && !B->Flags.Has(trfBlank))
            return false;
        if (B == F->FirstBlock)
            break;
    }
    // A walk that reached the limit proves nothing, so the flow then counts as having content.
    return Steps < LineBlockWalkLimit;
}

void SetBaseline(TElement* E, THtLineBlock* B)
{
    const TDisplayStyle D = E->Display();
    if (IsInlineBox(D)) {
        if (E->IsReplacedElement()) {
            // A replaced box stands on the baseline with its bottom edge, or is halved by it when
            // aligned to the middle.
            B->Ascent = B->VAlign == vaMiddle ? B->LogicalHeight / 2 : B->LogicalHeight;
            return;
        }
        const float Lift = E->PaddingTop + E->BorderTop;
        const TFlow* F = E->SelfFlow.get();
        if (F && F->LineCount() > 0) {
            if (const THtLineBlock* Ink = LastInkRun(F)) {
                const int Last = F->LineCount() - 1;
                // A line number outside the current lines falls back to the last line, which keeps
                // the index below valid.
                const int Index = Ink->Line < 0 || Ink->Line > Last ? Last : Ink->Line;
                const THtLineInfo& L = F->FLines[std::size_t(Index)];
                // The line's baseline is moved down by the top padding and border: a line at 40
                // with an ascent of 12 and a lift of 5 gives 57, but no more than the height of
                // the box.
                B->Ascent = std::min(L.Y + L.Ascent + Lift, B->LogicalHeight);
                return;
            }
        }
        // Without content in the normal flow the baseline is the bottom edge.
        if (HoldsNoFlowContent(F)) {
            B->Ascent = B->LogicalHeight;
            return;
        }
        const THtFont* Font = E->Style() ? E->Style()->GetFont() : nullptr;
        // Content without visible text, such as nested boxes, takes the baseline of a first line
        // in the box's own font.
        B->Ascent = std::min((Font ? Font->Ascent : 0) + Lift, B->LogicalHeight);
    } else if (D != dsTableRowGroup) {
        B->SetXSize(E->CalcWidth());
        if (B->Flags.Has(trfBlock))
            B->Ascent = B->LogicalHeight;
    }
}

}  // namespace

// Returns the function that was installed before, so a caller can put it back when done.
THtLinePass SetLinePass(THtLinePass Pass)
{
    THtLinePass Previous = std::move(InstalledLinePass());
    InstalledLinePass() = std::move(Pass);
    return Previous;
}

bool RunLinePass(TFlow& Flow, bool MeasureOnly)
{
    const THtLinePass& Pass = InstalledLinePass();
    return Pass ? Pass(Flow, MeasureOnly) : true;
}

quint32 THtDocument::LayoutTick() const
{
    // LayoutClock, when set, replaces the system tick count as the source of time.
    return LayoutClock ? LayoutClock() : GetTickCount();
}

bool TElement::CalcLayout()
{
    const TElementStyle* S = Style();
    const bool Columns = S && (S->PropertySet[cspColumnCount] || S->PropertySet[cspColumnWidth]);
    // Column properties alone are not enough for the footnote path; other column containers go
    // through the ordinary pass.
    return Columns && FootnoteColumnsApply() ? CalcLayoutFootnoteColumns() : CalcLayoutPass();
}

bool TElement::CalcLayoutPass()
{
    Flags.Exclude(efVMProcessed);
    const TDisplayStyle D = Display();
    if (D == dsInline || D == dsNone)
        return true;
    // When the time for layout is used up the element keeps the sizes it has, and true is returned
    // as for a finished one.
    if (Document && Document->LayoutBudgetArmed() && Document->LayoutBudgetSpent())
        return true;
    CalcSizeFlags(false);
    TElementStyle* S = Style();
    if (S && S->GeneralProps.Has(cgMargin) && IsPageFixed())
        ReadAreaMargins();
    ReadContainerMargins();
    VDelta = 0;
    const float MinW = MinWidth();
    const float MaxW = MaxWidth();

    // A flex trial inside paged layout meets the marks of the paged passes.
    const bool PagedPass =
        Document && (Document->Paged || Document->UnpagedMeasureDepth > 0 || Document->FlexTrialDepth > 0);
    // Has to come before the line pass: blocks still flagged as processed by an earlier pass would
    // otherwise enter it with stale marks.
    if (PagedPass && SelfFlow && SelfFlow->LastBlock)
        ClearProcessedMarks(SelfFlow.get());

    const TElementPosition Pos = Position();
    if (S && !SizeFlags.Has(sfDefiniteWidth) && (Pos == epAbsolute || Pos == epFixed || IsFloated())) {
        TMeasure W;
        TMeasure L;
        TMeasure R;
        S->Width(W);
        S->Left(L);
        S->Right(R);
        // With at least one offset auto the declared width gives way to the room. A container 500
        // wide, edges of 20 and a left offset of 30 leave 450; a maximum content width of 300 cuts
        // that to 300. Boxes with both offsets set are left to CalcInnerWidth.
        if (!W.GetAuto() && (L.GetAuto() || R.GetAuto()) && Container) {
            float Inner = Container->InnerWidth() - OuterDeltaX() - InnerDeltaX();
            if (Pos == epAbsolute || Pos == epFixed)
                Inner -= (L.GetAuto() ? 0 : L.GetValue()) + (R.GetAuto() ? 0 : R.GetValue());
            Inner = std::min(Inner, MaxContentWidth());
            Inner = std::min(MaxW, Inner);
            FInnerWidth = std::max(MinW, Inner);
            SizeFlags.Include(sfFixedWidth);
            SizeFlags.Include(sfDefiniteWidth);
        }
    }

    if (!IsTablePart(D) && Pos != epRunning) {
        if (const THtLineBlock* B = FirstRun()) {
            const float W = CalcWidth();
            const float H = CalcHeight();
            // The position comes from the first run; ApplyNaturalSize then sets the right and
            // bottom edges again from the new size.
            OuterRect = {B->Left, B->Top, B->Left + W, B->Top + H};
        }
        ApplyNaturalSize(MaxW, MinW, InnerDeltaY() + OuterDeltaY(), InnerDeltaX() + OuterDeltaX());
    } else if (D == dsTableCell)
        FInnerHeight = std::max(CSSHeightPixels(this), InnerHeight());
    return LayoutBlockContent(true, true);
}

// Lays out the content at the width already found. ResetFloats rebuilds the float map first. With
// Full false, the pass of a flex item, the lines are only measured and the height is not derived
// from them. Without a first run there is nothing to place and the result is true.
bool TElement::LayoutBlockContent(bool ResetFloats, bool Full)
{
    THtLineBlock* B = FirstRun();
    if (!B)
        return true;
    // Must precede the line pass, which would otherwise add up the negative widths of spaces hung
    // last time.
    if (SelfFlow)
        RestoreHungSpaces(SelfFlow.get());
    const TDisplayStyle D = Display();
    B->SetXSize(CalcWidth());
    StretchCellToRow(this);
    SetBoxBlockSize(this, B);

    TElementStyle* S = Style();
    TMeasure CSSWidth;
    if (S)
        S->Width(CSSWidth);
    if (SelfFlow && (D == dsBlock || D == dsInlineBlock || D == dsListItem || D == dsFlex || D == dsInlineFlex)
        && !IsOutOfFlowPosition(Position()) && !IsFloated() && (!S || S->OverflowX() == eoVisible) && CSSWidth.GetAuto()
        && SelfFlow->MinWidth > InnerWidth()) {
        // Content wider than the box widens inline-blocks and flex boxes. Blocks and list items
        // keep their width and let it stick out.
        if (D != dsBlock && D != dsListItem) {
            FInnerWidth = SelfFlow->MinWidth;
            // Content that clips inside an inline-block under a max-width
            // fits that width instead of widening the box.
            if (D == dsInlineBlock && S && S->FindProp(cspMaxWidth, false) && !SizeFlags.Has(sfDefiniteWidth))
                FInnerWidth = SelfFlow->InlineBlockMinContent(FInnerWidth, MaxWidth(), MinWidth());
            OuterRect.Right = OuterRect.Left + FInnerWidth + InnerDeltaX() + OuterDeltaX();
        }
    }
    if (ShiftsInFlow(this))
        OffsetRects(B->Left - OuterRect.Left, B->Top - OuterRect.Top);

    bool Result = true;
    // A row outside any table is laid out as the block it is shown as.
    const bool TableElement = TableQueries().IsTable(this) || (TableQueries().IsTableRow(this) && D == dsTableRow);
    const bool Paged = Document && Document->Paged;
    bool HeightRest = false;
    if (SelfFlow && D != dsTableRow && D != dsTableRowGroup && !TableElement) {
        TFlow* F = SelfFlow.get();
        ContentHeight = 0;
        CalcRects();
        if (ResetFloats) {
            // Cleared before inheriting, or floats of the previous pass would stay beside the new
            // ones. A box that avoids floats starts with an empty map.
            if (HasFloatMap())
                FloatMap()->Clear();
            if (!AvoidsFloats(this) && Container && Container->HasFloatMap())
                FloatMap()->InheritFromContainer();
        }
        if (IsReplacedElement()) {
            // A replaced element has no lines to break, so its whole flow is marked for printing
            // without a line pass.
            F->FirstBlocktoPrint = F->FirstBlock;
            F->LastBlocktoPrint = F->LastBlock;
        } else {
            F->FFlexItemPass = !Full;
            Result = RunLinePass(*F, !Full);
        }
        if (Full) {
            ContentHeight = std::max(F->FContentBottom, ContentHeight);
            // A formatting context holds the floats of its descendants too;
            // its map has them all, its flow only its own.
            if (HasFloatMap() && AvoidsFloats(this) && Tag() != u"body") {
                const TBlockFloats* Map = FloatMap();
                ContentHeight = std::max({ContentHeight, Map->Left.LastBottom(), Map->Right.LastBottom()});
            }
            if (!S || S->OverflowX() != eoHidden)
                ContentWidth = std::max(float(F->ContentWidth), ContentWidth);
            // A definite height stays as it is, except that a table cell grows when its content
            // needs more than the declared height. Any other height becomes that of the content.
            if (SizeFlags.Has(sfDefiniteHeight)) {
                if (D == dsTableCell)
                    FInnerHeight = std::max(CSSHeightPixels(this) - InnerDeltaY(), ContentHeight);
            } else
                FInnerHeight = ContentHeight;
            StretchCellToRow(this);
            const bool Spread = PagedHeightRestApplies();
            HeightRest = Spread || KeepsPrintedHeight();
            const float Rest = HeightRest ? PagedHeightUsed() : 0;
            // Rest, the height already used, comes off the declared height and its minimum. With
            // 500 declared, 300 used and content of 150 left, the box gets 200; a minimum of 400
            // counts as 100.
            if (Spread && Rest > 0) {
                if (SizeFlags.Has(sfDefiniteHeight))
                    FInnerHeight = std::max(std::min(InnerHeight(), ContentHeight), InnerHeight() - Rest);
                FInnerHeight = std::max(MinHeight() - Rest, std::min(MaxHeight(), InnerHeight()));
            } else
                FInnerHeight = std::max(MinHeight(), std::min(MaxHeight(), InnerHeight()));
            if (PagedSplitUnclipped())
                FInnerHeight = std::max(ContentHeight, InnerHeight());
            if (!SizeFlags.Has(sfDefiniteHeight))
                FInnerHeight = ApplyAspectHeight(InnerHeight());
        }
    }

    OuterRect.Bottom = OuterRect.Top + InnerHeight() + InnerDeltaY() + OuterDeltaY();
    if (Flags.Has(efVertical) && !SizeFlags.Has(sfFixedWidth))
        OuterRect.Right = OuterRect.Left + InnerWidth() + InnerDeltaX() + OuterDeltaX();
    // Both sizes are kept across CalcRects, so the values settled above are the ones that remain.
    const float KeptWidth = InnerWidth();
    const float KeptHeight = InnerHeight();
    CalcRects();
    FInnerWidth = KeptWidth;
    FInnerHeight = KeptHeight;

    // Set when the box passes the page bottom by more than half a pixel and the ratio asks for
    // more height than the content has.
    if (Paged && S && S->PropertySet[cspAspectRatio]
        && GetSurfaceTop() + BorderRect().Bottom > Document->PageBottom() + 0.5f
        && AspectRatioHeight() - ContentHeight > 0)
        Document->AspectCut = true;
    if (HeightRest)
        RecordPagedHeightSlice();

    // Done a second time because the height was provisional before the lines were laid out; the
    // baseline below depends on the final one.
    SetBoxBlockSize(this, B);
    SetBaseline(this, B);
    if (D == dsTableCell || Flags.Has(efTableCell))
        UpdateVAlign();
    // A vertical bar that came or went changes the room of the lines.
    const qint32 BarWidth = VScrollBarWidth();
    UpdateOverflowBars();
    // The lines are redone once, and only if the bar's width changed. The bars are not updated
    // again afterwards, so this cannot go back and forth.
    if (BarWidth != VScrollBarWidth() && SelfFlow && !TableElement) {
        CalcRects();
        SelfFlow->CalcLines();
    }

    if (SelfFlow) {
        TRectF& R = SelfFlow->ContentRect;
        // From here the rectangle is in terms of the outer box and covers at least that box, with
        // content that sticks out added.
        R.Left = std::min(R.Left, 0.0f) + LeftDelta();
        R.Top = std::min(R.Top, 0.0f) + TopDelta();
        R.Right = std::max(R.Right + RightDelta(), OuterRect.Right - OuterRect.Left);
        R.Bottom = std::max(R.Bottom + BottomDelta(), OuterRect.Bottom - OuterRect.Top);
    }
    return Result;
}

void TElement::UpdateVAlign()
{
    const float KeptHeight = InnerHeight();
    CalcRects();
    FInnerHeight = KeptHeight;
    const THtLineBlock* B = FirstRun();
    const TVAlign Align = B ? B->VAlign : vaTop;
    // With an inner height of 100 and content of 60, bottom alignment shifts by 40 and middle by
    // 20. Baseline is treated as middle.
    const float Free = InnerHeight() - ContentHeight;
    if (Align == vaBottom)
        VDelta = Free;
    else if (Align == vaMiddle || Align == vaBaseLine)
        VDelta = Free / 2;
    else
        VDelta = 0;
    if (!Document || !Document->Paged)
        return;
    // On paper a cell as tall as the page, one not completely drawn or one with too much content
    // starts at its top.
    if (InnerHeight() >= Document->PageBottom() || VDelta < 0 || (VDelta > 0 && !Flags.Has(efCompletelyDrawn)))
        VDelta = 0;
    const TElement* P = Parent();
    // The cell is complete but its parent goes on to another page, so the shift must not push
    // content past the page bottom. With the bottom at 800, the cell at 700 and content of 70, a
    // shift of 50 is cut to 30.
    if (VDelta > 0 && Flags.Has(efCompletelyDrawn) && P && !P->Flags.Has(efCompletelyDrawn) && !InAbsoluteContext()) {
        const float Y = GetSurfaceTop() + InnerRect().Top;
        const float Room = Document->PageBottom() - Y - ContentHeight;
        if (Room + 0.5f < VDelta)
            VDelta = std::max(Room, 0.0f);
    }
}
