/*
 * Decides, while a flow's lines are built in paged layout, whether a line stays on the page, is
 * cut there or goes to the next page. Start opens a pass; the block, footnote and float questions
 * come while a line is scanned, BeforePlace and AfterPlace enclose its placement, and Finish
 * closes the pass. Answers travel as TPageStep values, as the flow's LastBlocktoPrint and as
 * efCompletelyDrawn flags cleared up the element tree. Page state such as PageHasContent and
 * PageHasCarry lives in the document, so nested flows share it. With several columns, lines first
 * fill bands stacked one below the other.
 */
#include "pressbench/layout/paged_lines.h"

#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/flow_rules.h"
#include "pressbench/layout/footnotes.h"
#include "pressbench/layout/image_element.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/line_clamp.h"
#include "pressbench/layout/line_placement.h"
#include "pressbench/layout/paged_boxes.h"

#include <cmath>

namespace {

// An image of an overflowing line is asked to shrink this often.
constexpr int ImageShrinkRounds = 3;
// Ancestors searched for an svg element around a replaced box.
constexpr int SvgSearchDepth = 256;

// E itself counts. The walk ends at a null parent, at an element that is its own parent, or after
// SvgSearchDepth steps, so a circular chain cannot hang it.
bool InFootNote(const TElement* E)
{
    for (int Depth = 0; E && Depth < SvgSearchDepth; ++Depth, E = E == E->Parent() ? nullptr : E->Parent())
        if (IsFootNote(E))
            return true;
    return false;
}

// Starts at the parent, so an svg element is not inside itself.
bool InsideSvg(const TElement* E)
{
    const TElement* A = E->Parent();
    for (int Depth = 0; A && Depth < SvgSearchDepth; ++Depth, A = A == A->Parent() ? nullptr : A->Parent())
        if (A->Tag() == u"svg")
            return true;
    return false;
}

// FIgnorePageBreakInside overrides the style's avoid value, and an element without a style never
// avoids a break.
bool AvoidsBreakInside(const TElement* E)
{
    return E->Style() && E->Style()->PageBreakInside() == pbAvoid && !E->FIgnorePageBreakInside;
}

bool IsBlockLevelBox(TDisplayStyle D)
{
    return D == dsBlock || D == dsTable || D == dsTableRow || D == dsTableRowGroup || D == dsListItem || D == dsFlex;
}

// The one replaced box of an inline line, else nil.
TElement* LoneReplaced(THtLineBlock* First, THtLineBlock* Last)
{
    TElement* Found = nullptr;
    int Steps = 0;
    for (THtLineBlock* B = First; B && Steps < LineBlockWalkLimit; B = B->NextBlock(), ++Steps) {
        // Marks, hidden blocks and text with nothing visible are skipped. Whatever remains must be
        // a single in-flow replaced box: an image with blank text gives the image, an image with a
        // visible word or a second image gives nil.
        const bool Blank = B->IsText() && !LineHoldsVisibleContent(B, B);
        if (!IsInlineMarkBlock(B) && !B->Flags.Has(trfHidden) && !Blank) {
            if (!B->E || !B->E->IsReplacedElement() || B->Flags.Has(trfOutofFlow) || Found)
                return nullptr;
            Found = B->E;
        }
        if (B == Last)
            break;
    }
    return Found;
}

// A childless box that paints nothing of its own: what of it falls below
// the page bottom shows nowhere.
bool IsBlankBox(const TElement* E)
{
    return !E->SelfFlow && !E->IsReplacedElement() && !E->Flags.Has(efHasBackground) && E->BorderTop <= 0
           && E->BorderBottom <= 0 && E->BorderLeft <= 0 && E->BorderRight <= 0;
}

// The chain of in-flow blocks whose top margins lie above the owner's
// first line; the sum of their positive top margins.
float MarginChain(TElement* Owner, std::vector<TElement*>& Chain)
{
    // Negative margins count as zero: 10, -5 and 20 sum to 30. The first ancestor that is not a
    // plain in-flow block with one column ends the chain, and its own margin is left out.
    float Sum = 0;
    const THtDocument* Doc = Owner->GetDocument();
    for (TElement* E = Owner; E && E != Doc; E = E->Parent()) {
        const TDisplayStyle D = E->Display();
        if ((D != dsBlock && D != dsListItem) || E->IsReplacedElement() || E->IsFloated()
            || IsOutOfFlowPosition(E->Position()) || E->ColumnCount() > 1 || E->Flags.Has(efVertical)
            || !dynamic_cast<const TElement*>(E->Container))
            break;
        Chain.push_back(E);
        Sum += std::max(E->MarginTop, 0.0f);
    }
    return Sum;
}

}  // namespace

// Accepts null. Ancestors are cleared too, because an element with something left to print must
// not count as finished.
void Undraw(TElement* E, bool Down)
{
    if (E)
        ClearDrawn(*E, true, Down);
}

void ClearDrawn(TElement& E, bool Up, bool Down)
{
    // Every node is drawn when a page begins, and each one cleared since is
    // noted when it is cleared: a node found cleared is in the log already.
    THtDocument* Doc = E.GetDocument();
    std::vector<TStyledHTMLNode*>* Log = Doc && Doc->UndrawnLogValid ? &Doc->UndrawnLog : nullptr;
    const auto Clear = [Log](TStyledHTMLNode& N) {
        // Only the change from drawn to cleared is logged, so E, which the walk down meets a
        // second time, gets one entry.
        if (!N.Flags.Has(efCompletelyDrawn))
            return;
        N.Flags.Exclude(efCompletelyDrawn);
        if (Log)
            Log->push_back(&N);
    };
    Clear(E);
    if (Up)
        for (TStyledHTMLNode* P = E.StyledParent(); P; P = P->StyledParent())
            Clear(*P);
    if (!Down)
        return;
    std::vector<THtNode*> Queue{&E};
    // Walks by index because the queue grows inside the loop, which would invalidate iterators.
    // Nodes without a style are passed through to reach styled ones below them, and an already
    // cleared node does not stop the walk.
    for (std::size_t Head = 0; Head < Queue.size(); ++Head) {
        THtNode* N = Queue[Head];
        if (TStyledHTMLNode* S = AsStyledNode(N))
            Clear(*S);
        for (int i = 0, n = N->Count(); i < n; ++i)
            Queue.push_back(N->GetNode(i));
    }
}

// The early return leaves cleared descendants of a marked element as they are, so a caller that
// needs the whole subtree marked must pass an element that is itself cleared.
void MarkDrawnDown(TElement* E)
{
    if (E->Flags.Has(efCompletelyDrawn))
        return;
    E->Flags.Include(efCompletelyDrawn);
    for (int i = 0; i < E->Count(); ++i)
        if (TElement* C = E->ChildElement(i))
            MarkDrawnDown(C);
}

TPagedLines::TPagedLines(TFlow& AFlow) : F(AFlow), Owner(AFlow.Owner), Doc(Owner ? Owner->GetDocument() : nullptr)
{
    // When this is false the other members keep their defaults and the public methods answer "no
    // decision". Page is at least 0 in an active pass, so the Page + 2 that page marks are
    // compared with is at least 2, and a mark of 0 matches no page.
    FActive = Doc && Owner && Doc->Paged && !Doc->MeasuringWrapPins && Doc->Page >= 0 && !InFootNote(Owner);
    if (!FActive)
        return;
    FixedContext = Owner->InFixedContext();
    // A floated owner breaks across pages only while SplitFloat has it armed; otherwise the float
    // is handled as a unit by AfterFloat in the flow that contains it.
    OwnerBreaksInFlow = (!Owner->IsFloated() || Owner->Rare().FFloatSplitArmed)
                        && !IsOutOfFlowPosition(Owner->Position()) && !Owner->IsReplacedElement()
                        && !Owner->InAbsoluteContext();
}

float TPagedLines::Room() const
{
    // Uses the same coordinates as a line's Y, so the two compare directly. With the page bottom
    // at 1000, the owner's surface top at 300 and an inner top of 20, the room is 680.
    return float(LayoutRound(Doc->PageBottom() - Owner->GetSurfaceTop() - Owner->InnerRect().Top));
}

void TPagedLines::Start(int AColumns)
{
    SingleColumn = AColumns <= 1;
    Columns = std::max(AColumns, 1);
    if (!FActive)
        return;
    // Taken before any line of this pass prints, so later code can tell content of earlier boxes
    // from the pass's own.
    HadContentAtStart = Doc->PageHasContent();
    RoomTakenAtStart = HadContentAtStart || Doc->PageHasCarry();
    PlacedBefore = false;
    Banded = !SingleColumn && OwnerBreaksInFlow && !FixedContext && Room() > 1;
}

TPageStep TPagedLines::BlockOfScan(THtLineBlock* B, bool StartsLine)
{
    if (!FActive || B->IsText() || IsInlineMarkBlock(B) || B->Flags.Has(trfOutofFlow) || !B->E || !B->E->Style())
        return TPageStep::Go;
    TElement* E = B->E;
    const TElementStyle* S = E->Style();
    if (S->PageBreakBefore() == pbAlways && !E->Flags.Has(efPBBeforeProcessed)) {
        // Set even when the page is still empty and no break follows. The forced break is then
        // spent, and the block does not ask for another one when the next page scans it again.
        E->Flags.Include(efPBBeforeProcessed);
        ++Doc->ForcedPageMark;
        PageOrientationFromAttributes(E);
        if (Doc->PageHasContent()) {
            Undraw(Owner);
            if (!StartsLine)
                return TPageStep::EndLineBefore;
            F.LastBlocktoPrint = B;
            return TPageStep::BreakBefore;
        }
    }
    // Ending the line here makes the inline box the last one on it, which is where AfterPlace
    // looks for the break after. Block boxes have a line to themselves and need no such help.
    if (S->PageBreakAfter() == pbAlways && !E->Flags.Has(efPBAfterProcessed) && !B->Flags.Has(trfBlock))
        return TPageStep::EndLineAfter;
    return TPageStep::Go;
}

// Relies on the box having been laid out already, since a cleared efCompletelyDrawn is what shows
// the cut.
bool TPagedLines::CutInlineBoxEndsLine(const THtLineBlock* B, bool FirstOnLine) const
{
    if (!FActive || !FirstOnLine || !SingleColumn || FixedContext || !OwnerBreaksInFlow || !B->E)
        return false;
    const TElement* E = B->E;
    const TDisplayStyle D = E->Display();
    return (D == dsInlineBlock || D == dsInlineFlex || D == dsInlineTable) && E->SelfFlow && !E->IsReplacedElement()
           && !E->InAbsoluteContext() && !E->Flags.Has(efCompletelyDrawn);
}

void TPagedLines::BeforeAtomic()
{
    // Only the first inline box of a line takes the snapshot. A second one would already see
    // PageHasContent set by the first and make the line look as if content preceded it.
    // BeforePlace uses the snapshot up.
    if (FActive && !AtomicInLine) {
        AtomicInLine = true;
        ContentBeforeAtomic = Doc->PageHasContent();
    }
}

void TPagedLines::NoteFootNote(TElement* E)
{
    // A footnote called twice on one line is noted once, so its growth is not reserved twice. The
    // notes stay pending until AfterPlace either hands them to the page or drops them with a line
    // that moves on.
    if (!FActive || std::find(LineFootNotes.begin(), LineFootNotes.end(), E) != LineFootNotes.end())
        return;
    if (std::find(Doc->PageFootnotes.begin(), Doc->PageFootnotes.end(), E) == Doc->PageFootnotes.end())
        Doc->RelayoutFootNote(E);
    LineFootNotes.push_back(E);
}

void TPagedLines::BeforeFloat()
{
    // Laying out the float may change these flags. SplitFloat puts them back before it lays the
    // same float out again.
    if (FActive)
        FlagsBeforeFloat = Doc->LineBreakPageFlags;
}

// The caller must have checked that E has its own flow, which is read here without a test.
// PassResult is only ever raised to true.
void TPagedLines::SplitFloat(TElement* E, bool& PassResult)
{
    const auto LayOutArmed = [&] {
        E->EditRare().FFloatSplitArmed = true;
        if (E->CalcLayout())
            PassResult = true;
        E->EditRare().FFloatSplitArmed = false;
    };
    Doc->LineBreakPageFlags = FlagsBeforeFloat;
    LayOutArmed();
    const TFlow* EF = E->SelfFlow.get();
    // Equal first and last blocks mean that the flow printed nothing here. If the float is
    // finished or printed at least something, the split worked.
    if (E->Flags.Has(efCompletelyDrawn) || EF->FirstBlocktoPrint != EF->LastBlocktoPrint)
        return;
    // Nothing fitted, so the float is noted as moved and tried again later. Clearing
    // FFloatPageMark keeps that retry from being taken for a lack of progress in AfterFloat.
    if (E->Rare().FFloatMovedPage != Doc->Page + 2) {
        E->EditRare().FFloatMovedPage = Doc->PageMark();
        E->EditRare().FFloatPageMark = 0;
        return;
    }
    // Moved on the page before already: it prints here, cut or not.
    for (TElement* A = E; A && A != Doc; A = A->Parent())
        if (A == E || A->Flags.Has(efCompletelyDrawn))
            A->SetFlag(efCompletelyDrawn, true, false, true, nullptr);
    // With the page posing as empty, the layout has no earlier content to give way to and must
    // print. The old value is merged back afterwards so that real content is not forgotten.
    const bool Had = Doc->PageHasContent();
    Doc->PageHasContent() = false;
    LayOutArmed();
    Doc->PageHasContent() = Had || Doc->PageHasContent();
}

TPageStep TPagedLines::AfterFloat(THtLineBlock* B, bool FirstOnLine, bool& PassResult)
{
    if (!FActive || !B->E)
        return TPageStep::Go;
    TElement* E = B->E;
    const float OwnerTop = Owner->GetSurfaceTop() + Owner->InnerRect().Top;
    const float Bottom = Doc->PageBottom();
    const float FloatTop = OwnerTop + E->OuterRect.Top;
    const float FloatBottom = OwnerTop + E->OuterRect.Bottom;
    // A float at the top of an empty page never counts as crossing, since moving it on would gain
    // no room.
    const bool Crosses = FloatBottom > Bottom && !FixedContext && Doc->PageHasContent();
    const bool Deferred = E->Rare().FFloatDeferPage == Doc->Page + 2;
    const bool Split = E->Rare().FFloatSplitPage == Doc->Page + 2;
    bool Progress = true;
    // The same float seen again on the same page with an unchanged pending mark made no progress,
    // unless it was deferred here. Without this test it could be put off without end.
    if (Crosses && FloatTop < Bottom) {
        Progress = !(E->Rare().FFloatPageMark == Doc->Page + 2 && E->PagedPendingMark() == E->Rare().FFloatProgressMark
                     && !Deferred);
        E->EditRare().FFloatPageMark = Doc->PageMark();
        E->EditRare().FFloatProgressMark = E->PagedPendingMark();
    }
    // Only a float shorter than half the page waits: with a page height of 1000, one of 400 is
    // deferred and one of 600 is not. The defer mark keeps it from being deferred twice on one
    // page.
    if (Crosses && Progress && !Deferred && !Split && E->CalcHeight() < Doc->PageHeightPixels / 2) {
        // The float waits for the next page.
        B->Flags.Exclude(trfProcessed);
        E->BeforeCalcLayout();
        E->EditRare().FFloatPageMark = Doc->PageMark();
        E->EditRare().FFloatDeferPage = Doc->PageMark();
        E->EditRare().FFloatProgressMark = E->PagedPendingMark();
        Undraw(Owner);
        if (!FirstOnLine)
            return TPageStep::EndLineBefore;
        PassResult = false;
        F.LastBlocktoPrint = B;
        return TPageStep::BreakBefore;
    }
    // A stuck float is declared drawn, which ends the retries.
    if (Crosses && !Progress)
        E->SetFlag(efCompletelyDrawn, true, false, true, nullptr);
    if (!SingleColumn || FixedContext || Owner->InAbsoluteContext())
        return TPageStep::Go;
    // Splitting needs a float whose height follows its content. A set height rules it out, and so
    // does a maximum height of 1e8 or less.
    const bool Splits = !E->InAbsoluteContext() && E->SelfFlow && !E->IsReplacedElement()
                        && E->Flags.Has(efCompletelyDrawn) && !AvoidsBreakInside(E) && !E->SizeFlags.Has(sfFixedHeight)
                        && !E->SizeFlags.Has(sfDefiniteHeight) && E->MaxHeight() > 1e8f && FloatTop < Bottom
                        && FloatBottom > Bottom;
    if (Splits)
        SplitFloat(E, PassResult);
    // Read again because SplitFloat may have changed it. FloatTop and FloatBottom still describe
    // the float as it was before the split.
    const bool Drawn = E->Flags.Has(efCompletelyDrawn);
    if (!Drawn)
        E->EditRare().FFloatSplitPage = Doc->PageMark();
    return !Drawn || (FloatTop < Bottom && FloatBottom > Bottom) ? TPageStep::EndLineAfter : TPageStep::Go;
}

float TPagedLines::BeforePlace(const THtLineInfo& L, float Width)
{
    // Recorded before the early returns, because KeepImageWithText places the line again from
    // these values without bands as well.
    LineTop = F.FCurY;
    LineWidth = Width;
    SpanPlaced = false;
    if (!FActive)
        return Width;
    HadContentBeforeLine = AtomicInLine ? ContentBeforeAtomic : Doc->PageHasContent();
    AtomicInLine = false;
    if (!Banded)
        return Width;
    if (!BandsStarted)
        StartBands(F.FCurY, F.Line);
    TElement* E = L.IsBlock && L.FirstBox ? L.FirstBox->E : nullptr;
    if (!E)
        return Width;
    // PlaceBlockInBands may place this block several times. The two counters and the list of drawn
    // ancestors let it notice forced breaks inside the block and undo a failed attempt.
    ForcedWorkBefore = Doc->ForcedPageWork;
    ForcedMarkBefore = Doc->ForcedPageMark;
    DrawnChain.clear();
    for (TElement* A = E->Parent(); A; A = A->Parent())
        if (A->Flags.Has(efCompletelyDrawn))
            DrawnChain.push_back(A);
    float Limit = Room();
    // The flag is left from an earlier placement that chose to span. Limit then stays at the full
    // room, so the page bottom does not move.
    if (E->FSpansColumns) {
        SpanPlaced = true;
        Width = FullWidth();
    } else {
        while (Band < Columns - 1 && F.FCurY >= BandStart(Band + 1) - 0.5f)
            ++Band;
        Limit = BandStart(Band + 1);
    }
    SavedShift = Doc->PageBottomShift;
    // Room() already contains the shift in force, so the difference is added to the saved value.
    // With a room of 900, a limit of 300 and no earlier shift, the result is -600.
    Doc->PageBottomShift = Limit - Room() + SavedShift;
    ShiftActive = true;
    return Width;
}

// Bands lie one below the other in content y. With three columns, a room of 900 and Top at 100,
// each is 800 high: they start at 100, 900 and 1700, and the last ends at 2500.
void TPagedLines::StartBands(float Top, int FirstLine)
{
    BandsStarted = true;
    BandTop = Top;
    BandHeight = Room() - Top;
    // Less than one pixel is left below Top. The bands then take the whole room from y 0, so that
    // a band height is never zero or negative.
    if (BandHeight < 1) {
        BandTop = 0;
        BandHeight = Room();
    }
    Band = 0;
    SegmentFirstLine = FirstLine;
}

float TPagedLines::FullWidth() const
{
    return float(LayoutRound(Owner->InnerWidth()));
}

void TPagedLines::PlaceWithin(THtLineInfo& L, const TPlaceLineAt& PlaceAt, float Top, float Limit, float Width)
{
    const float Saved = Doc->PageBottomShift;
    Doc->PageBottomShift = Limit - Room() + Saved;
    PlaceAt(Top, Width);
    Doc->PageBottomShift = Saved;
    L.Seg = Segment;
}

// BlockOfScan and AfterPlace raise ForcedPageMark in nested flows too, so a forced break deep
// inside the block shows up here.
bool TPagedLines::ForcedBreakSincePlacement() const
{
    return Doc->ForcedPageWork != ForcedWorkBefore || Doc->ForcedPageMark != ForcedMarkBefore;
}

// Must run before another attempt at placing the block: the last attempt may have cleared flags,
// and FitsBand would read the leftovers as a cut. Ancestors that were already cleared before the
// line stay cleared.
void TPagedLines::RestoreDrawn(TElement* E)
{
    MarkDrawnDown(E);
    for (TElement* A : DrawnChain)
        A->Flags.Include(efCompletelyDrawn);
}

// Overflow of the last band is not handled here; AfterPlace catches it by comparing the line with
// the end of that band.
TPageStep TPagedLines::PlaceTextInBand(THtLineInfo& L, const TPlaceLineAt& PlaceAt)
{
    if (NextBand) {
        NextBand = false;
        if (Band >= Columns - 1)
            return TPageStep::BreakBefore;
        ++Band;
        if (L.Y < BandStart(Band))
            PlaceAt(BandStart(Band), LineWidth);
    } else {
        while (Band < Columns - 1 && L.Y >= BandStart(Band + 1))
            ++Band;
        // Text is not cut at a band edge. With bands at 100, 900 and 1700, a line at 890 that is
        // 20 high would end at 910, so it is placed again at 900 in band 1.
        if (Band < Columns - 1 && L.Y + L.Height > BandStart(Band + 1)) {
            ++Band;
            PlaceAt(BandStart(Band), LineWidth);
        }
    }
    L.Band = Band;
    L.Seg = Segment;
    return TPageStep::Go;
}

// Tries in turn the current band, the next band, the full width of the page, and at last a cut at
// the band's end. RestoreDrawn precedes each new attempt.
TPageStep TPagedLines::PlaceBlockInBands(THtLineInfo& L, const TPlaceLineAt& PlaceAt)
{
    TElement* E = L.FirstBox->E;
    L.Seg = Segment;
    if (SpanPlaced) {
        L.Band = 0;
        return TPageStep::Go;
    }
    if (NextBand) {
        NextBand = false;
        if (Band >= Columns - 1)
            return TPageStep::BreakBefore;
        // A block that already opens the segment at the top of its band stays there, as moving it
        // would leave that band empty.
        if (F.Line > SegmentFirstLine || L.Y > BandStart(Band) + 0.5f) {
            RestoreDrawn(E);
            ++Band;
            PlaceWithin(L, PlaceAt, BandStart(Band), BandStart(Band + 1), LineWidth);
        }
    }
    const auto FitsBand = [&] {
        return !ForcedBreakSincePlacement() && E->Flags.Has(efCompletelyDrawn)
               && L.Y + L.Height <= BandStart(Band + 1) + 0.5f;
    };
    if (FitsBand()) {
        L.Band = Band;
        return TPageStep::Go;
    }
    if (L.Y > BandStart(Band) + 0.5f && Band < Columns - 1) {
        RestoreDrawn(E);
        ++Band;
        PlaceWithin(L, PlaceAt, BandStart(Band), BandStart(Band + 1), LineWidth);
        if (FitsBand()) {
            L.Band = Band;
            return TPageStep::Go;
        }
    }

    // Too tall for a band: across all columns when it fits a page.
    const float Top = L.Y;
    const bool AtBandTop = Top <= BandStart(Band) + 0.5f;
    const float Usable = UsableHeight();
    RestoreDrawn(E);
    // Set before the trial so that layout sees a spanning block. Each way out that does not span
    // has to reset it, or BeforePlace would give the block the full width next time.
    E->FSpansColumns = true;
    PlaceWithin(L, PlaceAt, Top, Top + Usable, FullWidth());
    const bool FitsPage = !ForcedBreakSincePlacement() && E->Flags.Has(efCompletelyDrawn);
    // A forced break met during the trial must not count as taken: the work counter and the
    // block's own flags go back, so that a later placement can still break there.
    if (ForcedBreakSincePlacement()) {
        Doc->ForcedPageWork = ForcedWorkBefore;
        E->SetFlag(efPBBeforeProcessed, false, false, true, nullptr);
        E->SetFlag(efPBAfterProcessed, false, false, true, nullptr);
    }
    RestoreDrawn(E);
    if (FitsPage) {
        float Bottom = BandTop;
        const int Last = F.Line - 1;
        if (Last >= SegmentFirstLine) {
            // The lines already in this segment are balanced over the columns first, which gives
            // the y where the spanning block can start. An empty segment skips this and starts at
            // BandTop.
            const float Space = Room() - F.FLines[std::size_t(SegmentFirstLine)].Y;
            if (!F.BalanceColumns(SegmentFirstLine, Last, Bottom, Space)) {
                E->FSpansColumns = false;
                return TPageStep::BreakBefore;
            }
        }
        ++Segment;
        // The segment number rises before the placement because PlaceWithin stamps it on the line.
        // AfterBandedLine raises it once more, so lines before, the block itself and lines after
        // end up in three segments.
        SegmentFirstLine = F.Line;
        BandTop = Bottom;
        Band = 0;
        PlaceWithin(L, PlaceAt, Bottom, Room(), FullWidth());
        L.Band = 0;
        SpanPlaced = true;
        return TPageStep::Go;
    }
    E->FSpansColumns = false;
    // At the top of a band the block goes to the next page, unless this is the first band of a
    // page without content. There a new page would offer nothing more, so the block is placed and
    // cut.
    const bool FirstBandOfEmptyPage = Band == 0 && Segment == 0 && !HadContentBeforeLine;
    if (AtBandTop && !FirstBandOfEmptyPage)
        return TPageStep::BreakBefore;
    PlaceWithin(L, PlaceAt, Top, BandStart(Band + 1), LineWidth);
    L.Band = Band;
    return TPageStep::Go;
}

void TPagedLines::BreakBeforeLine(THtLineInfo& L, THtLineBlock* FirstBox, float ContentBottom)
{
    F.LastBlocktoPrint = FirstBox;
    Undraw(Owner);
    // The line belongs to the next page: it adds nothing here.
    F.FContentBottom = ContentBottom;
    // The emptied record keeps a line that is not printed here from adding height or margin to
    // this page.
    L.Height = 0;
    L.BottomMargin = 0;
    L.IsBlock = false;
}

// Answers whether the line would fit once the top margins above it are gone. With a need of 1010,
// a room of 1000 and margins of 16, the line needs 994 and fits.
bool TPagedLines::FitsAfterDroppingMargins(const THtLineInfo& L, float Need, bool Stamp)
{
    // Margins can be dropped only above the flow's first printed line, and not again when the
    // owner already bears this page's mark.
    if (FixedContext || Owner->Rare().FMarginBreakPage == Doc->Page + 2 || L.FirstBox != F.FirstBlocktoPrint)
        return false;
    std::vector<TElement*> Chain;
    const float Sum = MarginChain(Owner, Chain);
    if (Sum <= 0.5f || Need - Sum > Room())
        return false;
    if (Stamp)
        for (TElement* E : Chain)
            E->EditRare().FMarginBreakPage = Doc->PageMark();
    return true;
}

bool TPagedLines::ReplacedLineMovesOn(const THtLineInfo& L, TElement* Box) const
{
    if (!Box || !SingleColumn || FixedContext || !HadContentBeforeLine || !OwnerBreaksInFlow)
        return false;
    if (IsOutOfFlowPosition(Box->Position()) || Box->IsFloated() || InsideSvg(Box))
        return false;
    const float Usable = UsableHeight();
    // A box taller than a usable page is left where it is, since no page could hold it. With 900
    // usable and 900 room, an image of 400 at y 600 moves on and one of 950 does not.
    return L.Height > 0 && L.Height <= Usable && L.Y + L.Height > Room();
}

float TPagedLines::UsableHeight() const
{
    return Doc->PageHeightPixels - float(Doc->PageMargins.Top) - float(Doc->PageMargins.Bottom);
}

bool TPagedLines::SlicesForPositioned() const
{
    if (!SingleColumn || FixedContext || !OwnerBreaksInFlow || AvoidsBreakInside(Owner))
        return false;
    // A clipping box is culled on pages it only continues on.
    const TElementStyle* S = Owner->Style();
    if ((!Owner->SizeFlags.Has(sfDefiniteHeight) && !Owner->SizeFlags.Has(sfFixedHeight)) || !S
        || S->OverflowY() != eoVisible)
        return false;
    // A box that a page holds moves on whole after content instead.
    return Owner->CalcHeight() > UsableHeight() + 0.5f || !RoomTakenAtStart;
}

// Returns the block to stop before, so the flow resumes there on a later page. The half pixel
// absorbs rounding, and the costlier SlicesForPositioned is asked only once a candidate lies low
// enough.
THtLineBlock* TPagedLines::PositionedBelowPage(THtLineBlock* First, THtLineBlock* Last) const
{
    if (!Owner->Flags.Has(efHasOutOfFlowElements))
        return nullptr;
    const float Bottom = Doc->PageBottom() - 0.5f;
    int Steps = 0;
    for (THtLineBlock* B = First; B && Steps < LineBlockWalkLimit; B = B->NextBlock(), ++Steps) {
        TElement* E = B->Flags.Has(trfOutofFlow) ? B->E : nullptr;
        float Top = 0;
        if (E && E->Position() == epAbsolute && AbsoluteContainingElement(E) == Owner && PositionedTop(E, Top)
            && E->GetSurfaceTop() + Top >= Bottom && SlicesForPositioned())
            return B;
        if (B == Last)
            break;
    }
    return nullptr;
}

bool TPagedLines::MovesToNextPage(const THtLineInfo& L, const TElement* Box, float Room) const
{
    // Without this condition a box that fits on no page would be sent on again and again.
    if (!SingleColumn || FixedContext || !OwnerBreaksInFlow || !(RoomTakenAtStart || PlacedBefore))
        return false;
    if (L.Y >= Room - 0.5f)
        return true;
    // A box of a set height whose content all fits in it: the part below
    // the page bottom would be lost, so it moves on whole when a page holds
    // it.
    return Box && L.IsBlock && Box->SelfFlow && !Box->IsReplacedElement()
           && (Box->SizeFlags.Has(sfDefiniteHeight) || Box->SizeFlags.Has(sfFixedHeight)) && L.Height <= UsableHeight();
}

void TPagedLines::TakeFootNotes()
{
    // Runs only once the line is sure to stay; a line that moves on clears the list instead, so
    // its footnotes go with it.
    for (TElement* E : LineFootNotes)
        Doc->AddFootNote(E);
    LineFootNotes.clear();
}

void TPagedLines::KeepImageWithText(THtLineInfo& L, THtLineBlock* FirstBox, THtLineBlock* LastBox,
                                    const TPlaceLineAt& PlaceAt)
{
    if (!Doc->ImgKeepWithText || !HadContentBeforeLine || L.IsBlock || !SingleColumn || !OwnerBreaksInFlow
        || Owner->IsFloated() || Owner->HasFloatMap() || AvoidsBreakInside(Owner))
        return;
    const float Usable = UsableHeight();
    // No page could hold the line, so shrinking for this one is pointless.
    if (Usable < L.Height)
        return;
    int Steps = 0;
    for (const THtLineBlock* B = FirstBox; B && Steps < LineBlockWalkLimit; B = B->NextBlock(), ++Steps) {
        if (B->Flags.Has(trfBlock) || B->Flags.Has(trfOutofFlow) || B->Flags.Has(trfTab))
            return;
        if (B == LastBox)
            break;
    }
    TElement* One = nullptr;
    Steps = 0;
    for (const THtLineBlock* B = FirstBox; B && Steps < LineBlockWalkLimit; B = B->NextBlock(), ++Steps) {
        if (!B->IsText() && B->E && B->E->IsReplacedElement()) {
            if (One)
                return;
            One = B->E;
        }
        if (B == LastBox)
            break;
    }
    auto* Img = dynamic_cast<TImageElement*>(One);
    if (!Img || Img->Tag() != u"img" || Img->IsFloated() || Img->Position() != epStatic || InsideSvg(Img))
        return;
    bool Shrank = false;
    for (int Round = 0; Round < ImageShrinkRounds; ++Round) {
        // Measured anew each round because placing the line again updates its record. A line at
        // 700 that is 350 high in a room of 1000 is 50 over, and the image is asked to give up
        // that much.
        const float Over = L.Y + L.Height - Room();
        if (Over <= 0 || !Img->KeepInRoom(Over, 0, Usable))
            break;
        Shrank = true;
        PlaceAt(LineTop, LineWidth);
    }
    // The image could not shrink enough. Its size is restored and the line placed once more, so
    // that it moves on or is cut at its proper size.
    if (Shrank && L.Y + L.Height - Room() > 0) {
        Img->KeepUndo();
        PlaceAt(LineTop, LineWidth);
    }
}

// The order matters: the page bottom is restored first, bands choose the line's place, an image
// may shrink, and only then is the final height tested. Each exit with BreakBefore drops the
// pending footnotes; the later steps apply to a line that stays.
TPageStep TPagedLines::AfterPlace(THtLineInfo& L, THtLineBlock* FirstBox, THtLineBlock* LastBox, float ContentBottom,
                                  bool HasRTL, const TPlaceLineAt& PlaceAt)
{
    // Comes before everything else because the room is measured from the page bottom below.
    if (ShiftActive) {
        Doc->PageBottomShift = SavedShift;
        ShiftActive = false;
    }
    if (!FActive)
        return TPageStep::Go;
    // Room taken on this page before the line: what the line leaves here
    // may move on, and the page still made progress.
    const bool RoomTaken = RoomTakenAtStart || PlacedBefore;
    if (Banded) {
        const TPageStep Step =
            L.IsBlock && L.FirstBox && L.FirstBox->E ? PlaceBlockInBands(L, PlaceAt) : PlaceTextInBand(L, PlaceAt);
        if (Step == TPageStep::BreakBefore) {
            BreakBeforeLine(L, FirstBox, ContentBottom);
            LineFootNotes.clear();
            return Step;
        }
    }
    // With column bands a line fits while it ends within the last band.
    const float Room = Banded ? BandStart(Columns) : this->Room();
    float Reserve = 0;
    if (!LineFootNotes.empty() && HadContentBeforeLine && SingleColumn) {
        qint32 Growth = 0;
        for (TElement* E : LineFootNotes)
            Growth += Doc->FootNoteGrowth(E, false);
        // Only growth beyond the space already reserved counts: 60 needed with 40 reserved leaves
        // 20 to find. A line with no content before it reserves nothing.
        Reserve = float(std::max(Growth - Doc->FootnoteReserve, 0));
    }
    if (Reserve <= 0 && LineFootNotes.empty() && !HasRTL)
        KeepImageWithText(L, FirstBox, LastBox, PlaceAt);
    TElement* Box = L.IsBlock && L.FirstBox ? L.FirstBox->E : nullptr;
    TElement* Replaced = Box ? (Box->IsReplacedElement() ? Box : nullptr) : LoneReplaced(FirstBox, LastBox);
    if (ReplacedLineMovesOn(L, Replaced)) {
        ++Doc->ReplacedPageBreakCount;
        Doc->ReplacedPageBreakInfo =
            QString::asprintf("<%s> %.0f px tall did not fit the %.0f px left on the page", qPrintable(Replaced->Tag()),
                              double(L.Height), double(Room - L.Y));
        BreakBeforeLine(L, FirstBox, ContentBottom);
        LineFootNotes.clear();
        return TPageStep::BreakBefore;
    }
    const bool Avoid = AvoidsBreakInside(Owner);
    const bool OwnFlow = Box && Box->SelfFlow && !Box->IsReplacedElement();
    const bool NoFit = Room < L.Y + L.Height + Reserve;
    // Blank space taller than a page is cut at the page bottom rather than
    // given pages of its own.
    const bool CutHere = L.IsBlock && Box && IsBlankBox(Box) && L.Height > UsableHeight();
    // A box cut inside keeps the break its own pass made, and a line after
    // printed content takes the break below.
    const bool InOnePiece = OwnFlow ? Box->Flags.Has(efCompletelyDrawn) : !HadContentBeforeLine;
    if (NoFit && !Avoid && !CutHere && InOnePiece && MovesToNextPage(L, Box, Room)) {
        BreakBeforeLine(L, FirstBox, ContentBottom);
        LineFootNotes.clear();
        return TPageStep::BreakBefore;
    }
    if (NoFit && ((!OwnFlow && !CutHere) || Avoid) && OwnerBreaksInFlow) {
        bool Break = false;
        // The owner has to stay whole, so its subtree is cleared and, after earlier content, the
        // printed range becomes empty. Without earlier content there is no break and the line is
        // cut here after all.
        if (Avoid) {
            Undraw(Owner, true);
            if (HadContentBeforeLine) {
                F.LastBlocktoPrint = F.FirstBlocktoPrint;
                Break = true;
            }
        } else if (HadContentBeforeLine || !SingleColumn) {
            // The answer is ignored, as the line breaks either way; the call is made for the marks
            // it leaves on the margin chain.
            FitsAfterDroppingMargins(L, L.Y + L.Height + Reserve, true);
            Break = true;
        } else if (L.Y + L.Height <= Room)
            Break = true;
        else if (FitsAfterDroppingMargins(L, L.Y + L.Height + Reserve, true)) {
            // The dropped margins are this page's progress.
            Doc->PageHasCarry() = true;
            Break = true;
        }
        if (Break) {
            const bool Whole = Avoid;
            // BreakBeforeLine sets LastBlocktoPrint to this line. For an owner kept whole, the
            // empty range chosen above must survive that.
            THtLineBlock* Keep = F.LastBlocktoPrint;
            BreakBeforeLine(L, FirstBox, ContentBottom);
            if (Whole)
                F.LastBlocktoPrint = Keep;
            LineFootNotes.clear();
            return TPageStep::BreakBefore;
        }
    }

    // The line stays on this page; positioned boxes of it below the page
    // bottom print on the pages their offsets put them on.
    if (THtLineBlock* Below = PositionedBelowPage(FirstBox, LastBox)) {
        // The range now ends before the positioned box although its line was placed, and clearing
        // the owner tells the containers that more is to come.
        F.LastBlocktoPrint = Below;
        Undraw(Owner);
    }
    TakeFootNotes();
    if (!FixedContext) {
        if (!L.IsBlock && LineHoldsVisibleContent(FirstBox, LastBox))
            Doc->PageHasContent() = true;
        if (Box && L.IsBlock && Box->IsReplacedElement())
            Doc->PageHasContent() = true;
        // A block takes room of the page even when it prints nothing: the
        // page made progress, and what does not fit below it goes on.
        if (L.Height > 0.5f) {
            PlacedBefore = true;
            if (Box && L.IsBlock)
                Doc->PageHasCarry() = true;
        }
        // A box continued from an earlier page brings carried material.
        if (Box && L.IsBlock && Box->SelfFlow && Box->SelfFlow->FirstBlocktoPrint != Box->SelfFlow->FirstBlock)
            Doc->PageHasCarry() = true;
    }
    TElement* Last = Box;
    if (!L.IsBlock && LastBox && !LastBox->IsText() && !IsInlineMarkBlock(LastBox))
        Last = LastBox->E;
    // Needs an owner that is still completely drawn: if this page cuts it, the forced break is
    // left for the page where the rest prints.
    if (Last && Last->Style() && Last->Style()->PageBreakAfter() == pbAlways && !Last->Flags.Has(efPBAfterProcessed)
        && Owner->Flags.Has(efCompletelyDrawn)) {
        Last->Flags.Include(efPBAfterProcessed);
        ++Doc->ForcedPageMark;
        PageOrientationFromAttributes(Last);
        // A break after the flow's last block is its container's to take.
        if (Doc->PageHasContent() && LastBox != F.LastBlock && LastBox->NextBlock()) {
            F.LastBlocktoPrint = LastBox->NextBlock();
            Undraw(Owner);
        }
    }
    if (Banded)
        AfterBandedLine(L, Box);
    // From here on the owner is cut. The choices below move the resume point back to the whole
    // owner or the start of this line; otherwise it stays where the steps above left it.
    if (Owner->Flags.Has(efCompletelyDrawn) || FixedContext)
        return TPageStep::Go;
    // These tests use RoomTaken as it was before this line, since PlacedBefore may just have been
    // set by the line itself. Otherwise a box that printed nothing could be sent on from an
    // untouched page.
    if (Avoid && HadContentAtStart && Doc->PageHasContent())
        F.LastBlocktoPrint = F.FirstBlocktoPrint;
    else if (RoomTaken && Box && IsBlockLevelBox(Box->Display()) && Box->SelfFlow
             && Box->SelfFlow->FirstBlocktoPrint == Box->SelfFlow->LastBlocktoPrint)
        F.LastBlocktoPrint = FirstBox;
    else if (RoomTaken && CutBeforeItsContent(L, FirstBox))
        F.LastBlocktoPrint = FirstBox;
    if (!Avoid)
        Doc->PageHasContent() = true;
    return TPageStep::EndPass;
}

bool TPagedLines::CutBeforeItsContent(const THtLineInfo& L, const THtLineBlock* FirstBox) const
{
    // An inline box that a page cuts before its first line would leave
    // only its top edge here: the line goes on whole after earlier content.
    if (L.IsBlock || !FirstBox || !CutInlineBoxEndsLine(FirstBox, true))
        return false;
    // The check above has already established that the box has a flow of its own.
    const TFlow* Inner = FirstBox->E->SelfFlow.get();
    return Inner->FirstBlocktoPrint == Inner->LastBlocktoPrint;
}

void TPagedLines::AfterBandedLine(const THtLineInfo& L, TElement* Box)
{
    if (SpanPlaced) {
        // The bands start again below a block that spans the columns.
        ++Segment;
        // FCurY now lies below the spanning block, and the next line is the first one of the new
        // segment.
        StartBands(F.FCurY, F.Line + 1);
        return;
    }
    if (Box && L.IsBlock && Box->Flags.Has(efCompletelyDrawn) && Box->Style()
        && Box->Style()->BreakAfter() == cbaColumn)
        NextBand = true;
}

void TPagedLines::Finish()
{
    if (!FActive || !AvoidsBreakInside(Owner) || Owner->InAbsoluteContext())
        return;
    const float Room = this->Room();
    // Catches an owner that overflows although no line asked for a break. Only a short one is
    // cleared to go on whole: with the page bottom at 1000 and a room of 300, a content bottom of
    // 400 qualifies and one of 600 does not.
    if (F.FContentBottom > Room && F.FContentBottom < Doc->PageBottom() / 2)
        Undraw(Owner, true);
}
