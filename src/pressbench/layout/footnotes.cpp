/*
 * Keeps the footnote band at the bottom of each page: it collects the notes, fits them into a
 * limited height, paints them and carries what does not fit to the next page. StartPageFootNotes
 * empties the lists and places the carried notes first; AddFootNote then adds new ones, each
 * taking its height from the page body through the bottom margin. DrawFootNotes paints the notes
 * also listed in PrintedFootNotes and refills FootNoteCarry for the next page. PageFootnotes and
 * FootnoteWindows run parallel by index, so they must grow and shrink together.
 */
#include "pressbench/layout/footnotes.h"

#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/paged_lines.h"
#include "pressbench/layout/paint/canvas_state_guard.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Heights of huge notes (1e30px) sit at the end of the 32-bit range: sums
// of them stay there instead of wrapping.
qint32 Saturated(qint64 V)
{
    return qint32(std::clamp<qint64>(V, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

constexpr double CapacityShare = 0.7;

template <class T>
bool Contains(const std::vector<T*>& List, const T* E)
{
    return std::find(List.begin(), List.end(), E) != List.end();
}

qint32 HeightOf(const TElement* E)
{
    return LayoutRound(E->CalcHeight());
}

bool BlockOfFlow(const TFlow* F, const THtLineBlock* B)
{
    int Steps = 0;
    for (const THtLineBlock* X = F->FirstBlock; X && Steps < LineBlockWalkLimit; X = X->NextBlock(), ++Steps) {
        // Only addresses are compared and B is never dereferenced, so a carried pointer can be
        // tested even if its block is gone.
        if (X == B)
            return true;
        if (X == F->LastBlock)
            break;
    }
    return false;
}

// Lays E out where the band starts and places its out-of-flow boxes.
void LayOutAfresh(THtDocument& Doc, TElement* E)
{
    Doc.RelayoutFootNote(E);
    E->ReplaceOutOfFlow();
    Doc.Changed = false;
    Doc.NeedRecalc = false;
}

bool PaintsBox(TElement* E)
{
    TElementStyle* S = E->Style();
    return (S && S->BackgroundPresent()) || E->BorderTop > 0 || E->BorderRight > 0 || E->BorderBottom > 0
           || E->BorderLeft > 0;
}

void MoveOuterRect(TElement* E, float X, float Y)
{
    // The size is kept and only the position changes; CalcRects then runs on the moved rectangle.
    const TRectF R = E->OuterRect;
    E->OuterRect = {X, Y, X + (R.Right - R.Left), Y + (R.Bottom - R.Top)};
    E->CalcRects();
}

}  // namespace

bool IsFootNote(const TElement* E)
{
    return E && E->Style() && E->IsFloated() && E->Style()->Float() == fFootNote;
}

qint32 FootNoteCapacityFor(qint32 ClientHeight)
{
    // A client height of 1000 leaves at most 700 for notes; a negative one gives 0.
    return std::max(LayoutRound(float(double(ClientHeight) * CapacityShare)), 0);
}

bool THtDocument::StartPageFootNotes()
{
    PageFootnotes.clear();
    PrintedFootNotes.clear();
    FootnoteWindows.clear();
    FootnoteHeight = 0;
    FootnoteReserve = 0;
    FootNoteCapacity = FootNoteCapacityFor(ClientHeight);
    // Read before placement, which empties the carry list: the answer tells whether notes were
    // waiting, not whether they fitted.
    const bool Waiting = !FootNoteCarry.empty();
    PlaceCarriedFootNotes();
    return Waiting;
}

void THtDocument::FitFootNote(TElement* E, THtLineBlock* Start, THtFootNoteWindow& W, bool Force, qint32 Avail)
{
    W = THtFootNoteWindow{Start, nullptr, 0, HeightOf(E), false, false};
    if (!Start && Avail >= W.Height)
        return;
    if (Avail <= 0 && !Force) {
        W.Height = 0;
        W.Empty = true;
        W.Rest = true;
        return;
    }
    if (!Start) {
        // The note is laid out again at the origin before it is cut, and the new height may turn
        // out to fit whole.
        RelayoutFootNote(E);
        W.Height = HeightOf(E);
        if (Avail >= W.Height)
            return;
    }
    TFlow* F = E->SelfFlow.get();
    if (!F || !F->FirstBlock || F->LineCount() == 0) {
        // Without lines the footnote is cut, not split.
        W.Height = std::max(std::min(W.Height, Avail), 0);
        return;
    }
    const float H = E->CalcHeight();
    const float D = E->TopDelta();
    const qint32 Last = std::clamp(F->Line, 0, F->LineCount() - 1);
    const auto LineY = [F](qint32 I) { return F->FLines[std::size_t(I)].Y; };
    qint32 First = 0;
    float Y0 = 0;
    if (Start) {
        First = std::clamp(Start->Line, 0, Last);
        Y0 = D + LineY(First);
    }
    // A line reaches down to the top of the next one; the last reaches to the box's full height,
    // which takes in what lies below the lines.
    const auto Bottom = [&](qint32 K) { return K < Last ? D + LineY(K + 1) : H; };
    qint32 K = First - 1;
    while (K < Last && LayoutRound(Bottom(K + 1) - Y0) <= Avail)
        ++K;
    if (K < First) {
        if (!Force) {
            W.Height = 0;
            W.Empty = true;
            W.Rest = true;
            return;
        }
        // The forced line may be taller than Avail, so W.Height can exceed it.
        K = First;
    }
    W.Top = Y0;
    if (K < Last) {
        int Steps = 0;
        for (THtLineBlock* B = Start ? Start : F->FirstBlock; B && Steps < LineBlockWalkLimit;
             B = B->NextBlock(), ++Steps) {
            if (!B->Flags.Has(trfHidden) && B->Line > K) {
                W.Stop = B;
                W.Rest = true;
                W.Height = LayoutRound(D + LineY(K + 1) - Y0);
                return;
            }
            if (B == F->LastBlock)
                break;
        }
    }
    // Reached when the last line fits or no visible block follows line K; the note then ends here
    // and Rest stays false.
    W.Height = LayoutRound(H - Y0);
}

void THtDocument::AddFootNote(TElement* E)
{
    if (Contains(PageFootnotes, E))
        return;
    THtFootNoteWindow W;
    FitFootNote(E, nullptr, W, false, Saturated(qint64(FootNoteCapacity) - FootnoteHeight));
    // A note that found no room is listed too, with height 0, so that DrawFootNotes can carry it
    // over.
    PageFootnotes.push_back(E);
    FootnoteWindows.push_back(W);
    FootnoteHeight = Saturated(qint64(FootnoteHeight) + W.Height);
    // Height already reserved by a footnote trial is in the margin. A note of 50 with 30 reserved
    // uses up the reserve and widens the margin by 20, while FootnoteHeight grows by the full 50.
    const qint32 FromReserve = std::min(W.Height, std::max(FootnoteReserve, 0));
    FootnoteReserve -= FromReserve;
    PageMargins.Bottom = Saturated(qint64(PageMargins.Bottom) + W.Height - FromReserve);
}

qint32 THtDocument::FootNoteGrowth(TElement* E, bool Measure)
{
    // A note already on the page costs nothing more; otherwise this gives the height AddFootNote
    // would add, without listing the note.
    if (Contains(PageFootnotes, E))
        return 0;
    if (Measure)
        E->CalcLayout();
    THtFootNoteWindow W;
    FitFootNote(E, nullptr, W, false, FootNoteCapacity - FootnoteHeight);
    return W.Height;
}

void THtDocument::RelayoutFootNote(TElement* E)
{
    ClearDrawn(*E, false, true);
    MoveOuterRect(E, 0, 0);
    // The blocks stay: a carried continuation keeps pointing into them.
    E->BeforeCalcLayout();
    E->CalcLayout();
}

void THtDocument::PlaceCarriedFootNotes()
{
    // The list is emptied before placing, since DrawFootNotes appends to it again for the page
    // after.
    const THtFootNoteCarryList Entries = std::move(FootNoteCarry);
    FootNoteCarry.clear();
    for (const THtFootNoteCarry& C : Entries) {
        if (Contains(PageFootnotes, C.E))
            continue;
        LayOutAfresh(*this, C.E);
        // The continuation block is no longer in the note's flow, so there is no place to go on
        // from and the entry is dropped.
        if (C.Start && (!C.E->SelfFlow || !BlockOfFlow(C.E->SelfFlow.get(), C.Start)))
            continue;
        THtFootNoteWindow W;
        // Force holds only while the band has no height yet; later notes may wait for another
        // page.
        FitFootNote(C.E, C.Start, W, FootnoteHeight == 0, Saturated(qint64(FootNoteCapacity) - FootnoteHeight));
        PageFootnotes.push_back(C.E);
        FootnoteWindows.push_back(W);
        // Carried notes count as printed at once, because DrawFootNotes skips notes missing from
        // this list.
        PrintedFootNotes.push_back(C.E);
        FootnoteHeight = Saturated(qint64(FootnoteHeight) + W.Height);
        PageMargins.Bottom = Saturated(qint64(PageMargins.Bottom) + W.Height);
    }
}

void THtDocument::CarryFootNote(TElement* E, THtLineBlock* Start)
{
    FootNoteCarry.push_back({E, Start});
}

void THtDocument::NotePrintedFootNote(TElement* E)
{
    if (!Contains(PrintedFootNotes, E))
        PrintedFootNotes.push_back(E);
}

void THtDocument::LayoutFootNotesForPaint()
{
    if (PageFootnotes.empty())
        return;
    for (TElement* E : PageFootnotes)
        LayOutAfresh(*this, E);
    FootnoteAreaHeight = float(FootnoteHeight);
}

void THtDocument::DrawFootNotes()
{
    if (PageFootnotes.empty() || PrintedFootNotes.empty()) {
        PageFootnotes.clear();
        PrintedFootNotes.clear();
        FootnoteWindows.clear();
        return;
    }
    float Y = 0;
    const float Limit = float(PageMargins.Bottom);
    // Running boxes paint from the sheet's left edge; the band lines up
    // with the page body.
    const float X = float(PageMargins.Left);
    for (std::size_t i = 0; i < PageFootnotes.size(); ++i) {
        TElement* E = PageFootnotes[i];
        if (!Contains(PrintedFootNotes, E))
            continue;
        THtDrawInfo DI;
        DI.ZIndex = E->Style() ? E->Style()->ZIndex : 0;
        if (i >= FootnoteWindows.size()) {
            MoveOuterRect(E, X, Y);
            E->Draw(FLayoutFlow.get(), DI);
            Y += float(HeightOf(E));
            continue;
        }
        THtFootNoteWindow W = FootnoteWindows[i];
        const bool Whole = !W.Start && !W.Rest;
        const float Shown = Whole ? E->CalcHeight() : float(W.Height);
        // The notes were laid out again for painting and may have grown, so the slice is fitted
        // anew to the room left. W is a copy; the stored window stays as it was.
        if (!W.Empty && Shown + Y > Limit)
            FitFootNote(E, W.Start, W, Y == 0, LayoutRound(Limit - Y));
        if (W.Empty) {
            CarryFootNote(E, W.Start);
            continue;
        }
        const bool Partial = W.Start || W.Rest;
        TFlow* F = E->SelfFlow.get();
        // The printed range belongs to the flow, so it is narrowed to the slice for this one Draw
        // and put back afterwards.
        THtLineBlock* KeptFirst = F ? F->FirstBlocktoPrint : nullptr;
        THtLineBlock* KeptLast = F ? F->LastBlocktoPrint : nullptr;
        if (Partial && F) {
            if (W.Start)
                F->FirstBlocktoPrint = W.Start;
            F->LastBlocktoPrint = W.Stop;
        }
        // The box is moved up by the part shown earlier: with Top 45 and Y 0 it starts at -45, and
        // its first remaining line lies at the band's top.
        MoveOuterRect(E, X, Y - W.Top);
        std::optional<TCanvasStateGuard> Clipped;
        if (Partial && Surface && PaintsBox(E)) {
            // The box's background and border stay inside the shown slice.
            const float Top = PageHeightPixels - float(PageMargins.Bottom) - float(PageMargins.Top) + Y;
            // The clip covers the sheet's full width and only the slice's height. With a page
            // height of 1000, a bottom margin of 150 and a top margin of 50, the band starts at
            // 800.
            Clipped.emplace(*Surface);
            Surface->IntersectClip(TRectF{-float(PageMargins.Left), Top, PageWidthPixels - float(PageMargins.Left),
                                          Top + float(W.Height)});
        }
        E->Draw(FLayoutFlow.get(), DI);
        Clipped.reset();
        if (Partial && F) {
            F->FirstBlocktoPrint = KeptFirst;
            F->LastBlocktoPrint = KeptLast;
        }
        Y += Partial ? float(W.Height) : float(HeightOf(E));
        // Stop becomes the Start of the next page's window, so no line is repeated or lost.
        if (W.Rest)
            CarryFootNote(E, W.Stop);
    }
    // FootNoteCarry is left alone here, as StartPageFootNotes of the next page reads it.
    PageFootnotes.clear();
    PrintedFootNotes.clear();
    FootnoteWindows.clear();
}
