/*
 * Keeps the running state of one flow: its line table and pen, the widths gathered for its
 * content, its block marks and the rarely needed clamp and flex memo data. Reset starts the widths
 * afresh from the text indent, and NextLine then moves the pen down line by line. Fields that the
 * pager relies on are written through setters that notify the owner first, and rare data is
 * allocated on first edit.
 */
#include "pressbench/layout/flow.h"

#include "pressbench/css/css_font_faces.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/layout_services.h"
#include "pressbench/layout/line_block.h"

#include <algorithm>
#include <cmath>

namespace {

// Room for an inside list marker at the start of the first line.
constexpr qint32 InsideMarkerIndent = 20;

// The owner's line-height in whole zoomed pixels when it is declared (not
// auto and not initial); 0 otherwise.
float DeclaredLineHeight(TElementStyle* S)
{
    if (!S || !S->FindProp(cspLineHeight, true))
        return 0;
    TMeasure M;
    S->LineHeight(M);
    if (M.GetAuto() || M.Flags.Has(mfInitial))
        return 0;
    return float(M.GetZoomedValue());
}

}  // namespace

float THtLineSize::InnerHeight() const
{
    return std::max(Ascent + Descent, Inner);
}

// With ascent 12, descent 4 and Inner 20 the inner height is 20; 3 above and 2 below make 25,
// which beats margin parts of 18 and 6 unless Outer is larger still.
float THtLineSize::MarginHeight() const
{
    return std::max(InnerHeight() + AboveTop + BelowBottom, std::max(MarginAscent + MarginDescent, Outer));
}

// The table starts with one line, so the first line has an entry before any NextLine.
TFlow::TFlow(TElement* AContainer) : Owner(AContainer), FLines(1)
{}

void TFlow::SetFirstNonPrintedBlock(THtLineBlock* B)
{
    if (B == FFirstNonPrintedBlock)
        return;
    // Told while the field still holds the old value, and only when the value really changes.
    if (Owner)
        Owner->NotePagerWrite();
    FFirstNonPrintedBlock = B;
}

void TFlow::SetCullSkippedPage(qint32 Mark)
{
    if (Mark == FCullSkippedPage)
        return;
    if (Owner)
        Owner->NotePagerWrite();
    FCullSkippedPage = Mark;
}

// An indent of 30 with an inside marker starts all widths at 50. The line table and the pen are
// left as they are.
void TFlow::Reset()
{
    TextIndent = 0;
    if (TElementStyle* S = Owner ? Owner->Style() : nullptr) {
        TMeasure M;
        S->TextIndent(M);
        TextIndent = M.GetZoomedValue();
        if (S->Display() == dsListItem && S->ListStylePosition() == lspInside && S->ListStyleType() != lstNone)
            TextIndent += InsideMarkerIndent;
    }
    MinWidth = float(TextIndent);
    MaxContentWidth = float(TextIndent);
    FMinRun = float(TextIndent);
    FMaxRun = float(TextIndent);
    FFloatRun = 0;
    FlexPureMin = -1.0f;
    FirstBlock = nullptr;
    LastBlock = nullptr;
    MarkLogs.reset();
    // Only the clamp data is cleared. The flex memo in the same rare state survives, so its
    // generation and stamps must decide whether it still holds.
    if (FRare) {
        FRare->Clamp.FClampHidden.clear();
        FRare->Clamp.FClampBlock = nullptr;
        FRare->Clamp.FClampStartBlock = nullptr;
        FRare->Clamp.FClampLinesBefore = 0;
        FRare->Clamp.FClampLinesInPass = 0;
        FRare->Clamp.FClampPageStamp = 0;
    }
    ContentWidth = qint32(std::nearbyint(MinWidth));
    ContentRect = TRectF{0, 0, 0, 0};
}

PHtLineInfo TFlow::GetLine(qint32 Index)
{
    if (Index < 0 || Index >= LineCount())
        throw ERangeError(QStringLiteral("flow line index out of range"));
    // Points into the vector, so it is good only until NextLine grows the table.
    return &FLines[std::size_t(Index)];
}

void TFlow::NextLine()
{
    const THtLineInfo& Current = FLines[std::size_t(Line)];
    FCurY += Current.Height + Current.BottomMargin;
    FContentBottom = std::max(FContentBottom, FCurY);
    // Copied before the resize, which may move the lines and leave Current dangling. A line at 40
    // with height 18 and bottom margin 4 puts the next at 62.
    const THAlign Align = Current.Align;
    ++Line;
    if (std::size_t(Line) >= FLines.size()) {
        FLines.resize(std::size_t(Line) + 1);
        FLines.back().Height = 0;
    }
    THtLineInfo& New = FLines[std::size_t(Line)];
    New.Y = FCurY;
    New.Align = Align;
    New.Height = DeclaredLineHeight(Owner ? Owner->Style() : nullptr);
    FPenX = 0;
}

// Finds the in-flow child on the line that is horizontally nearest to x. A child containing x ends
// the search at once, the earlier child wins a tie, and one 10000 or more away is not found.
TElement* TFlow::GetLineElement(qint32 ALine, float x) const
{
    if (!Owner)
        return nullptr;
    TElement* Result = nullptr;
    float Best = 10000;
    for (int i = 0; i < Owner->Count() && Best > 0; ++i) {
        TElement* E = Owner->ChildElement(i);
        if (!E || !E->Visible())
            continue;
        const TElementPosition P = E->Position();
        if (P == epAbsolute || P == epFixed || P == epRunning)
            continue;
        const qint32 First = E->StartLine();
        if (ALine < First || ALine > E->EndLine())
            continue;
        const TRectF R = E->Rects(ALine - First);
        const float Distance = x < R.Left ? R.Left - x : (x > R.Right ? x - R.Right : 0);
        if (Distance < Best) {
            Best = Distance;
            Result = E;
        }
    }
    return Result;
}

// Shows again the blocks that the clamp had hidden; the other clamp counters stay.
void TFlow::ClampRestore()
{
    if (!FRare)
        return;
    for (THtLineBlock* B : FRare->Clamp.FClampHidden)
        B->Flags.Exclude(trfHidden);
    FRare->Clamp.FClampHidden.clear();
    FRare->Clamp.FClampBlock = nullptr;
}

TFlowClampState& TFlow::EditClampState()
{
    return EditRare().Clamp;
}

TFlow::TFlowRareState& TFlow::EditRare()
{
    if (!FRare)
        FRare = std::make_unique<TFlowRareState>();
    return *FRare;
}

TFlexFlowMemo& TFlow::EditFlexMemo()
{
    std::unique_ptr<TFlexFlowMemo>& Memo = EditRare().FlexMemo;
    if (!Memo)
        Memo = std::make_unique<TFlexFlowMemo>();
    return *Memo;
}

// The rectangle only grows. A right edge of 100.2 becomes 101, while a bottom of 50.5 is kept
// exactly.
void TFlow::UpdateContentRect(const TRectF& R)
{
    if (R.Left < ContentRect.Left)
        ContentRect.Left = std::trunc(R.Left);
    if (R.Top < ContentRect.Top)
        ContentRect.Top = std::trunc(R.Top);
    if (R.Right > ContentRect.Right)
        ContentRect.Right = std::ceil(R.Right);
    if (R.Bottom > ContentRect.Bottom)
        ContentRect.Bottom = R.Bottom;
}

void TFlow::MarkProcessed(THtLineBlock* B)
{
    // Tested before the flag is set, so that the log notes just the blocks whose flag this call
    // changes.
    if (!B->Flags.Has(trfProcessed))
        if (MarkLogs)
            MarkLogs->Processed.Note(B);
    B->Flags.Include(trfProcessed);
}

// The first block is tried ahead of the walk, which goes back from the first unprinted block and
// gives up with null at the step limit.
THtLineBlock* TFlow::FindBackFromUnprinted(quint32 Serial) const
{
    if (FirstBlock && FirstBlock->Serial == Serial)
        return FirstBlock;
    int Steps = 0;
    for (THtLineBlock* B = FFirstNonPrintedBlock; B && Steps < LineBlockWalkLimit; B = B->PreviousBlock(), ++Steps)
        if (B->Serial == Serial)
            return B;
    return nullptr;
}

void TFlow::MarkHung(THtLineBlock* B)
{
    MarkHanging(*B);
    if (MarkLogs)
        MarkLogs->Hang.Note(B);
}
