/*
 * Chooses how much room to keep for footnotes when a multi-column block or a table row is laid out
 * on a page, by laying it out up to four times with different reserves and comparing how far its
 * content runs past the page bottom. FootnoteColumnsApply and FootnoteCellsApply decide whether an
 * element qualifies; the matching CalcLayout methods hand its flows, layout pass and overshoot
 * measure to RunTrialSequence. Each trial changes the document's margins, footnote lists and flow
 * lines for real, so Restore has to run before the next one. The last trial run stays in place as
 * the layout.
 */
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/flow_rules.h"
#include "pressbench/layout/footnotes.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/paged_lines.h"
#include "pressbench/layout/table_queries.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

// Overshoots up to half a pixel count as fitting.
constexpr float OvershootTolerance = 0.5f;

bool InFixedOrRunningContext(const TElement* E)
{
    // The walk starts at E, so E's own position counts as well.
    for (const TElement* A = E; A; A = A->Parent())
        if (A->Position() == epFixed || A->Position() == epRunning)
            return true;
    return false;
}

// Every ancestor below the document has one of the displays and is in flow.
bool PlainAncestors(const TElement* E, std::initializer_list<TDisplayStyle> Displays)
{
    const THtDocument* Doc = E->GetDocument();
    // E's own display is not tested here; an element directly under the document passes without
    // any check.
    for (const TElement* A = E->Parent(); A && A != Doc; A = A->Parent()) {
        if (std::find(Displays.begin(), Displays.end(), A->Display()) == Displays.end())
            return false;
        if (A->IsFloated() || IsOutOfFlowPosition(A->Position()))
            return false;
    }
    return true;
}

// The element may take part in a trial layout at all.
bool TrialCandidate(const TElement* E)
{
    // Restore marks the owner as drawn without having saved its earlier state, so only an element
    // that enters with efCompletelyDrawn may take part.
    return E->Flags.Has(efCompletelyDrawn) && !E->Flags.Has(efVertical) && !InFixedOrRunningContext(E)
           && !IsOutOfFlowPosition(E->Position()) && !E->IsFloated() && !E->InAbsoluteContext();
}

bool PagedOutsideTrials(const THtDocument* Doc)
{
    // The depth is above zero while a trial's pass runs, so that pass lays nested candidates out
    // plainly instead of starting trial sequences of its own.
    return Doc && Doc->Paged && Doc->Page >= 0 && Doc->FootnoteTrialDepth == 0;
}

bool IsTableNode(const TElement* E)
{
    return TableQueries().IsTable(E) || E->Display() == dsTable || E->Display() == dsInlineTable;
}

// The subtree holds a table (the element itself not counted).
bool SubtreeHasTable(const TElement* E)
{
    for (int i = 0; i < E->Count(); ++i)
        if (const TElement* C = E->ChildElement(i); C && (IsTableNode(C) || SubtreeHasTable(C)))
            return true;
    return false;
}

// The row's subtree: its descendants (document order up to its next
// sibling) hold no table and at least one footnote.
void ScanRow(const TElement* E, bool& Table, bool& Footnote)
{
    // The scan stops at the first table, which may leave Footnote unset; that does no harm, as a
    // table alone rules the row out.
    for (int i = 0; i < E->Count() && !Table; ++i) {
        const TElement* C = E->ChildElement(i);
        if (!C)
            continue;
        if (IsTableNode(C))
            Table = true;
        if (IsFootNote(C))
            Footnote = true;
        ScanRow(C, Table, Footnote);
    }
}

// Walks the blocks printed on this page (FirstBlocktoPrint up to, not
// including, LastBlocktoPrint).
template <class TVisit>
void ForPrintedBlocks(const TFlow* F, TVisit Visit)
{
    // The step limit ends the walk even if the chain never reaches LastBlocktoPrint; a null
    // LastBlocktoPrint means up to the chain's end.
    int Steps = 0;
    for (THtLineBlock* B = F->FirstBlocktoPrint; B && B != F->LastBlocktoPrint && Steps < LineBlockWalkLimit;
         B = B->NextBlock(), ++Steps)
        Visit(B);
}

bool SpansColumns(const THtLineBlock* B)
{
    return B->Flags.Has(trfBlock) && B->E && B->E->FSpansColumns;
}

// A printed block spans all columns; Clear takes the mark off the blocks found.
bool PrintedBlockSpans(const TFlow* F, bool Clear)
{
    bool Found = false;
    ForPrintedBlocks(F, [&](THtLineBlock* B) {
        if (SpansColumns(B)) {
            // The walk goes on after a hit, so that with Clear all the printed spanning boxes lose
            // the mark, not just the first.
            Found = true;
            if (Clear)
                B->E->FSpansColumns = false;
        }
    });
    return Found;
}

// The surface y of the lowest printed content of a flow.
float PrintedBottom(const TElement* E, const TFlow* F)
{
    const float B0 = E->GetSurfaceTop() + E->InnerRect().Top;
    const int Count = F->LineCount();
    const THtLineBlock* First = F->FirstBlocktoPrint;
    // Without a printed block on a valid line there are no line records to measure, so the flow's
    // content bottom stands in.
    if (!First || First->Line < 0 || First->Line >= Count)
        return B0 + F->FContentBottom;
    int Last = First->Line;
    ForPrintedBlocks(F, [&](const THtLineBlock* B) {
        if (B->Line >= 0 && B->Line < Count)
            Last = std::max(Last, B->Line);
    });
    float Bottom = 0;
    for (int i = First->Line; i <= Last; ++i) {
        const THtLineInfo& L = F->FLines[std::size_t(i)];
        float LineBottom = L.Y + L.Height;
        if (L.IsBlock && L.FirstBox && L.FirstBox->Flags.Has(trfBlock) && L.FirstBox->E) {
            const TElement* Box = L.FirstBox->E;
            const TRectF R = Box->BorderRect();
            // A block line ends at its box's border edge, so space below the border is not taken
            // for overshoot. With Y 100, line height 60, top margin 10 and a border box 40 high,
            // the bottom is 150 rather than 160. A negative top margin counts as 0.
            LineBottom = std::min(std::max(Box->MarginTop, 0.0f) + L.Y + (R.Bottom - R.Top), LineBottom);
        }
        Bottom = std::max(Bottom, LineBottom);
    }
    return B0 + std::max(Bottom, 0.0f);
}

// The line state of one flow that a trial restores.
struct TFlowState
{
    TFlow* Flow = nullptr;
    qint32 Line = 0;
    std::size_t LineCount = 0;
    std::optional<THtLineInfo> LineRecord;
    qint32 IndentLine = 0;

    explicit TFlowState(TFlow* F) : Flow(F), Line(F->Line), LineCount(F->FLines.size()), IndentLine(F->IndentLine)
    {
        // Only the current line's record is copied: later ones are cut off by Restore, and earlier
        // ones are left as they stand.
        if (Line >= 0 && std::size_t(Line) < LineCount)
            LineRecord = F->FLines[std::size_t(Line)];
    }
    void Restore() const
    {
        Flow->Line = Line;
        // At least one record must remain, because GetCurrentLine reads the vector unchecked.
        Flow->FLines.resize(std::max<std::size_t>(LineCount, 1));
        if (LineRecord)
            Flow->FLines[std::size_t(Line)] = *LineRecord;
        Flow->IndentLine = IndentLine;
    }
};

// One trial sequence: the saved document and flow state, the trial passes
// and the restore between them. The margin log is cut back to its length
// at entry when the sequence ends, however it ends.
class TFootnoteTrials
{
public:
    TFootnoteTrials(TElement& AOwner, std::vector<TFlow*> Flows, std::function<bool()> APass)
        : Owner(AOwner), Doc(*AOwner.GetDocument()), Pass(std::move(APass)), BottomMargin(Doc.PageMargins.Bottom),
          FootnoteHeight(Doc.FootnoteHeight), PageFlags(Doc.LineBreakPageFlags), BreakCount(Doc.ReplacedPageBreakCount),
          BreakInfo(Doc.ReplacedPageBreakInfo), Footnotes(Doc.PageFootnotes.size()),
          Windows(Doc.FootnoteWindows.size()), MarginLog(Doc.MarginUndoLog.size()), ForcedPageMark(Doc.ForcedPageMark)
    {
        for (TFlow* F : Flows)
            States.emplace_back(F);
        // Remembers which ancestors were drawn at entry, so that Restore gives the flag back to
        // these and to no others.
        for (TElement* A = Owner.Parent(); A; A = A->Parent())
            if (A->Flags.Has(efCompletelyDrawn))
                DrawnAncestors.push_back(A);
    }
    ~TFootnoteTrials()
    {
        // This only drops the log entries of the sequence; the margins of the trial that was kept
        // are not undone.
        if (Doc.MarginUndoLog.size() > MarginLog)
            Doc.MarginUndoLog.resize(MarginLog);
    }
    TFootnoteTrials(const TFootnoteTrials&) = delete;
    TFootnoteTrials& operator=(const TFootnoteTrials&) = delete;

    // One pass with Reserve added to the bottom margin in advance; answers
    // the pass result and sets Growth.
    bool Trial(qint32 Reserve, qint32& Growth)
    {
        // RunTrialSequence compares LastReserve with its choice to see whether the layout now in
        // place is already the chosen one.
        LastReserve = Reserve;
        Doc.FootnoteReserve = Reserve;
        // AddFootNote draws on FootnoteReserve before it widens the margin, so notes that fit the
        // reserve move nothing. With a reserve of 40 and notes of 30, the margin is 40 larger
        // during the pass and 30 larger afterwards, once the unused 10 are given back.
        Doc.PageMargins.Bottom += Reserve;
        ++Doc.FootnoteTrialDepth;
        // A destructor does the clean-up, so the depth and the unused reserve are also put right
        // when the pass throws.
        struct TTrialEnd
        {
            THtDocument& D;
            ~TTrialEnd()
            {
                --D.FootnoteTrialDepth;
                D.PageMargins.Bottom -= D.FootnoteReserve;
                D.FootnoteReserve = 0;
            }
        } End{Doc};
        const bool Result = Pass();
        Growth = Doc.FootnoteHeight - FootnoteHeight;
        return Result;
    }

    void Restore()
    {
        // Margins are undone while the log still holds the entries this trial added beyond
        // MarginLog.
        Doc.UndoMargins(MarginLog);
        Doc.PageMargins.Bottom = BottomMargin;
        Doc.FootnoteHeight = FootnoteHeight;
        Doc.LineBreakPageFlags = PageFlags;
        Doc.ReplacedPageBreakCount = BreakCount;
        Doc.ReplacedPageBreakInfo = BreakInfo;
        // AddFootNote only appends to the two lists, so cutting both back to their entry lengths
        // removes the trial's notes and keeps them parallel.
        if (Doc.PageFootnotes.size() > Footnotes)
            Doc.PageFootnotes.resize(Footnotes);
        if (Doc.FootnoteWindows.size() > Windows)
            Doc.FootnoteWindows.resize(Windows);
        for (const TFlowState& S : States)
            S.Restore();
        MarkDrawnDown(&Owner);
        for (TElement* A : DrawnAncestors)
            A->Flags.Include(efCompletelyDrawn);
    }

    // Restore does not reset the forced page mark, so once a trial has changed it the sequence
    // stops and that trial's layout stands.
    bool ForcedPageChanged() const { return Doc.ForcedPageMark != ForcedPageMark; }

    TElement& Owner;
    THtDocument& Doc;
    std::function<bool()> Pass;
    qint32 LastReserve = 0;

private:
    qint32 BottomMargin;
    qint32 FootnoteHeight;
    std::array<bool, 2> PageFlags;
    qint32 BreakCount;
    QString BreakInfo;
    std::size_t Footnotes;
    std::size_t Windows;
    std::size_t MarginLog;
    qint32 ForcedPageMark;
    std::vector<TFlowState> States;
    std::vector<TElement*> DrawnAncestors;
};

// The columns-only tests of the sequence: Spans asks (and with Clear
// resets) whether a printed block spans all columns.
struct TTrialChecks
{
    std::function<float()> Overshoot;
    std::function<bool(bool Clear)> Spans;
    bool HasTable = false;
};

bool RunTrialSequence(TFootnoteTrials& T, const TTrialChecks& C)
{
    qint32 G0 = 0;
    const bool Result0 = T.Trial(0, G0);
    const float O0 = C.Overshoot();
    // The plain layout stands when it added no footnote height or does not overshoot, and in the
    // cases a reserve is not tried for. Spans gets false here because the layout may be kept and
    // its marks with it. The negated comparison also ends the sequence if the overshoot is not a
    // number.
    if (G0 <= 0 || T.ForcedPageChanged() || T.Doc.LayoutTimedOut || C.Spans(false) || !(O0 > OvershootTolerance)
        || C.HasTable)
        return Result0;
    qint32 Best = 0;
    float BestO = O0;
    // The first guess reserves all that the notes took in the unreserved pass.
    const qint32 R1 = G0;
    T.Restore();
    qint32 G1 = 0;
    bool Result = T.Trial(R1, G1);
    if (T.ForcedPageChanged())
        return Result;
    const float O1 = C.Overshoot();
    // Spans(true) stands first so that the marks of this trial are cleared even when its overshoot
    // is no better.
    if (!C.Spans(true) && O1 < BestO) {
        Best = R1;
        BestO = O1;
    }
    // With the reserve in place fewer or shorter notes landed on the page, so part of it was
    // wasted. If G0 was 60 and G1 is 40, a third pass tries 40.
    if (Best == R1 && G1 > 0 && G1 < R1) {
        T.Restore();
        qint32 G2 = 0;
        Result = T.Trial(G1, G2);
        if (T.ForcedPageChanged())
            return Result;
        const float O2 = C.Overshoot();
        // The smaller reserve wins if it fits within the tolerance, even when the larger one
        // overshot less.
        if (!C.Spans(true) && (O2 <= OvershootTolerance || O2 <= BestO))
            Best = G1;
    }
    // A further pass is needed only when the last trial was not the chosen one: if 60 beat 40, or
    // if no reserve helped and the choice is 0, the layout is built again with that value.
    if (Best != T.LastReserve) {
        T.Restore();
        qint32 Ignored = 0;
        Result = T.Trial(Best, Ignored);
    }
    return Result;
}

}  // namespace

bool TElement::FootnoteColumnsApply() const
{
    if (!PagedOutsideTrials(Document) || !SelfFlow || !TrialCandidate(this))
        return false;
    const TDisplayStyle D = Display();
    if ((D != dsBlock && D != dsListItem) || IsReplacedElement() || ColumnCount() < 2)
        return false;
    if (!PlainAncestors(this, {dsBlock, dsListItem}))
        return false;
    int Steps = 0;
    // Hidden blocks are passed over to find the block this page would start with; if it spans the
    // columns, the trials are not used.
    const THtLineBlock* B = SelfFlow->FirstNonPrintedBlock();
    for (; B && B->Flags.Has(trfHidden) && Steps < LineBlockWalkLimit; B = B->NextBlock(), ++Steps) {
    }
    return !(B && SpansColumns(B));
}

bool TElement::CalcLayoutFootnoteColumns()
{
    TFootnoteTrials T(*this, {SelfFlow.get()}, [this] { return CalcLayoutPass(); });
    TFlow* F = SelfFlow.get();
    TTrialChecks C;
    // Positive when printed content reaches below the page bottom, which already lies higher by
    // the notes' margin.
    C.Overshoot = [this, F] { return PrintedBottom(this, F) - Document->PageBottom(); };
    C.Spans = [F](bool Clear) { return PrintedBlockSpans(F, Clear); };
    C.HasTable = SubtreeHasTable(this);
    return RunTrialSequence(T, C);
}

bool TElement::FootnoteCellsApply() const
{
    if (!Document || !Document->FootnoteCellsEnabled || !PagedOutsideTrials(Document) || !TrialCandidate(this))
        return false;
    if (!PlainAncestors(this, {dsBlock, dsTable, dsTableRowGroup, dsListItem}))
        return false;
    bool Table = false;
    bool Footnote = false;
    ScanRow(this, Table, Footnote);
    return !Table && Footnote;
}

bool TElement::CalcLayoutFootnoteCells(const std::function<bool()>& APass)
{
    std::vector<TFlow*> Flows;
    std::vector<TElement*> Cells;
    for (int i = 0; i < Count(); ++i) {
        TElement* C = ChildElement(i);
        // Cells without a flow of their own have no line state to save and no lines to measure.
        if (C && TableQueries().IsTableCell(C) && C->Display() != dsNone && C->SelfFlow) {
            Cells.push_back(C);
            Flows.push_back(C->SelfFlow.get());
        }
    }
    TFootnoteTrials T(*this, Flows, APass);
    TTrialChecks C;
    C.Overshoot = [this, &Cells] {
        // Starting from the row's inner top gives a defined bottom even when no cell was
        // collected; otherwise the deepest cell decides.
        float Bottom = GetSurfaceTop() + InnerRect().Top;
        for (const TElement* Cell : Cells)
            Bottom = std::max(Bottom, PrintedBottom(Cell, Cell->SelfFlow.get()));
        return Bottom - Document->PageBottom();
    };
    // The column span test has no meaning for a row, and HasTable stays false because
    // FootnoteCellsApply turns down rows that hold a table.
    C.Spans = [](bool) { return false; };
    return RunTrialSequence(T, C);
}
