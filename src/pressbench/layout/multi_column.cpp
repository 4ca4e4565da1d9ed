/*
 * Turns one tall stack of laid-out lines into columns by moving lines up and to the right.
 * DistributeColumns is the entry: a paged document first tries PlaceBandedColumns, which follows
 * the segment and band stored on each line and may even out the last segment with BalanceColumns.
 * Otherwise the lines are filled in order up to a target height. ShiftLine moves only the blocks
 * of a line and their elements, so each caller must update the line's own Y and LeftOffset too.
 */
#include "pressbench/layout/multi_column.h"

#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/line_block.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A column may hold this much less than the target before it ends.
constexpr float BalanceSlack = 0.5f;
// A balanced column may be this much taller than the space left before balancing is given up: with
// 300 left, 300.5 still fits.
constexpr float FitSlack = 0.5f;

bool IsInlineMark(const THtLineBlock* B)
{
    return !B->Flags.Has(trfText) && (B->Flags.Has(trfInlineStart) || B->Flags.Has(trfInlineEnd));
}

// Calls Visit for each block placed on line Index of F.
template <class TVisit>
void ForEachLineBlock(TFlow& F, qint32 Index, TVisit Visit)
{
    // The blocks of a line must be neighbours in the chain, because the walk stops at the first
    // block that names another line.
    int Steps = 0;
    for (THtLineBlock* B = F.FLines[std::size_t(Index)].FirstBox; B && B->Line == Index && Steps < LineBlockWalkLimit;
         B = B->NextBlock(), ++Steps) {
        Visit(B);
        if (B == F.LastBlock)
            break;
    }
}

// A block-level box of line Index ends its column (break-after: column).
bool EndsColumn(TFlow& F, qint32 Index)
{
    bool Ends = false;
    ForEachLineBlock(F, Index, [&](const THtLineBlock* B) {
        if (B->Flags.Has(trfBlock) && B->E && B->E->Style() && B->E->Style()->BreakAfter() == cbaColumn)
            Ends = true;
    });
    return Ends;
}

// The largest line of the blocks from First to Last (Last null: to the end).
qint32 LastLineOf(TFlow& F, THtLineBlock* First, THtLineBlock* Last)
{
    qint32 Result = First->Line;
    int Steps = 0;
    for (THtLineBlock* B = First; B && Steps < LineBlockWalkLimit; B = B->NextBlock(), ++Steps) {
        // Last itself is not counted; it is the first block after the range.
        if (B == Last)
            break;
        Result = std::max(Result, B->Line);
        if (B == F.LastBlock)
            break;
    }
    return std::min(Result, F.LineCount() - 1);
}

}  // namespace

// The width is divided in whole pixels. An inner width of 500 with 3 columns and a gap of 20
// leaves 460, so Width is 153, Step is 173 and one pixel stays unused. A count below 1 is taken as
// 1, and gaps wider than the owner give a Width of 0.
THtColumnMetrics ColumnMetrics(const TElement* Owner)
{
    THtColumnMetrics M;
    M.Count = std::max(1, Owner->ColumnCount());
    TElementStyle* S = Owner->Style();
    if (S && S->PropertySet[cspColumnGap]) {
        TMeasure Gap;
        S->ColumnGap(Gap);
        const float Base = Owner->InnerWidth();
        Gap.Parent = &Base;
        M.Gap = std::round(Gap.GetValue() * S->Zoom());
    } else if (S)
        M.Gap = std::round(S->Zoom() * S->IntFontSize());
    const int Inner = LayoutRound(Owner->InnerWidth() - float(M.Count - 1) * M.Gap);
    M.Width = float(std::max(Inner / M.Count, 0));
    M.Step = std::round(M.Width + M.Gap);
    return M;
}

void TFlow::ShiftLine(qint32 Index, float dy, float dx)
{
    if (Index < 0 || Index >= LineCount())
        return;
    ForEachLineBlock(*this, Index, [&](THtLineBlock* B) {
        B->Left += dx;
        B->Top += dy;
        // Text blocks and inline marks move without their element; only the other blocks take the
        // element's rectangles along.
        if (B->E && !B->IsText() && !IsInlineMark(B))
            B->E->OffsetRects(dx, dy);
    });
}

qint32 TFlow::LineGap(qint32 I) const
{
    if (I < 0 || I + 1 >= LineCount())
        return 0;
    const THtLineInfo& A = FLines[std::size_t(I)];
    const THtLineInfo& B = FLines[std::size_t(I) + 1];
    if (A.IsBlock || B.IsBlock)
        return 0;
    return LayoutRound(B.Y - (A.Y + A.Height));
}

void TFlow::DistributeColumns()
{
    if (!FirstBlocktoPrint || !Owner)
        return;
    const bool Paged = Owner->Document && Owner->Document->Paged;
    if (Paged && PlaceBandedColumns())
        return;
    const THtColumnMetrics M = ColumnMetrics(Owner);
    if (M.Count <= 1)
        return;
    const qint32 First = std::clamp(FirstBlocktoPrint->Line, 0, Line);
    float Target = FContentBottom;
    // On pages the gaps between lines do not count towards the height to share out.
    if (Paged)
        for (qint32 i = First; i < Line; ++i)
            Target -= float(LineGap(i));
    Target = std::trunc(Target / float(M.Count));

    float X = 0;
    float Offset = 0;
    int Column = 0;
    bool BreakNext = false;
    FContentBottom = 0;
    for (qint32 i = First; i <= Line; ++i) {
        THtLineInfo& L = FLines[std::size_t(i)];
        // Seven lines of 20 in 3 columns give a target of 46. The line at 60 is the first to reach
        // it and opens column two; the target then grows to 60, the real height of the first
        // column, and the split becomes 3, 3 and 1. The last column takes whatever remains.
        if (i > First && Column < M.Count - 1 && (BreakNext || Target <= L.Y - Offset)) {
            const THtLineInfo& Prev = FLines[std::size_t(i) - 1];
            if (Column == 0)
                Target = std::round(Prev.Y + Prev.Height);
            Offset = std::round(L.Y);
            X += M.Gap + M.Width;
            ++Column;
        }
        BreakNext = false;
        FContentBottom = std::max(FContentBottom, L.Y + L.Height - Offset);
        ContentRect.Bottom = std::max(ContentRect.Bottom, FContentBottom);
        // Adding each gap to Offset closes the lines up in every column after the first. The gap
        // has to be read before L.Y changes.
        if (Offset > 0) {
            const float Gap = float(LineGap(i));  // of the lines as they stood
            ShiftLine(i, -Offset, X);
            L.Y -= Offset;
            L.LeftOffset = LayoutRound(float(L.LeftOffset) + X);
            Offset += Gap;
        }
        if (Column < M.Count - 1 && i < Line && EndsColumn(*this, i))
            BreakNext = true;
    }
    // The loop could only raise this value; here it drops to the tallest column.
    ContentRect.Bottom = FContentBottom;
}

// Every refusal comes before the first line is moved, so on false the lines are untouched and
// Bottom is 0.
bool TFlow::BalanceColumns(qint32 From, qint32 To, float& Bottom, float Space)
{
    Bottom = 0;
    const qint32 N = Owner ? Owner->ColumnCount() : 1;
    if (From < 0 || To >= LineCount() || To < From || N <= 1)
        return false;
    // A forced column break in the range rules out balancing.
    for (qint32 i = From; i <= To; ++i)
        if (FLines[std::size_t(i)].IsBlock && EndsColumn(*this, i))
            return false;

    std::vector<float> Share(std::size_t(To - From + 1));
    float Sum = 0;
    for (qint32 i = From; i <= To; ++i) {
        const THtLineInfo& L = FLines[std::size_t(i)];
        const bool NextInBand = i < To && FLines[std::size_t(i) + 1].Band == L.Band;
        // A line's share reaches to the top of the next line in its band, so the space between
        // them counts. The last line of a band counts its height and bottom margin, and
        // overlapping lines count 0.
        const float H = NextInBand ? FLines[std::size_t(i) + 1].Y - L.Y : L.Height + L.BottomMargin;
        Share[std::size_t(i - From)] = std::max(H, 0.0f);
        Sum += Share[std::size_t(i - From)];
    }
    const float Target = Sum / float(N);

    std::vector<int> ColumnOf(Share.size());
    std::vector<float> Above(Share.size());
    int Column = 0;
    float Height = 0;
    float Tallest = 0;
    for (std::size_t k = 0; k < Share.size(); ++k) {
        // Five shares of 20 in two columns give a target of 50. The first column is at 40 before
        // the third line and at 60 before the fourth, so the split is 3 and 2.
        if (k > 0 && Column < N - 1 && Height >= Target - BalanceSlack) {
            ++Column;
            Height = 0;
        }
        ColumnOf[k] = Column;
        Above[k] = Height;
        Tallest = std::max(Tallest, Height + FLines[std::size_t(From) + k].Height);
        Height += Share[k];
    }
    if (Tallest > Space + FitSlack)
        return false;

    const THtColumnMetrics M = ColumnMetrics(Owner);
    const float Top = FLines[std::size_t(From)].Y;
    Bottom = Top;
    for (std::size_t k = 0; k < Share.size(); ++k) {
        const qint32 i = From + qint32(k);
        THtLineInfo& L = FLines[std::size_t(i)];
        const float NewY = Top + Above[k];
        const float Dx = float(ColumnOf[k]) * M.Step;
        ShiftLine(i, NewY - L.Y, Dx);
        L.Y = NewY;
        L.LeftOffset = LayoutRound(float(L.LeftOffset) + Dx);
        // PlaceBandedColumns runs its placing loop after this, and a band left on the line would
        // shift it a second time.
        L.Band = 0;
        Bottom = std::max(Bottom, NewY + L.Height);
    }
    return true;
}

// False tells DistributeColumns to fill by height instead; that happens when no line in the range
// is block-level.
bool TFlow::PlaceBandedColumns()
{
    if (!FirstBlocktoPrint || !Owner)
        return false;
    const qint32 First = FirstBlocktoPrint->Line;
    if (First < 0 || First >= LineCount())
        return false;
    const qint32 Last = LastLineOf(*this, FirstBlocktoPrint, LastBlocktoPrint);
    bool HasBlockLine = false;
    for (qint32 i = First; i <= Last; ++i)
        HasBlockLine = HasBlockLine || FLines[std::size_t(i)].IsBlock;
    if (!HasBlockLine)
        return false;
    const THtColumnMetrics M = ColumnMetrics(Owner);

    if (Owner->Flags.Has(efCompletelyDrawn)) {
        qint32 SegStart = Last;
        while (SegStart > First && FLines[std::size_t(SegStart) - 1].Seg == FLines[std::size_t(Last)].Seg)
            --SegStart;
        bool Spans = false;
        for (qint32 i = SegStart; i <= Last; ++i) {
            const THtLineInfo& L = FLines[std::size_t(i)];
            if (L.IsBlock && L.FirstBox && L.FirstBox->E && L.FirstBox->E->FSpansColumns)
                Spans = true;
        }
        if (Last > SegStart && !Spans) {
            const THtDocument* Doc = Owner->Document;
            const float Space = (Doc ? Doc->PageBottom() : 0) - Owner->GetSurfaceTop() - Owner->InnerRect().Top
                                - FLines[std::size_t(SegStart)].Y;
            float Bottom = 0;
            // The result can be ignored: after a refusal the lines keep their bands and the loop
            // below places them.
            BalanceColumns(SegStart, Last, Bottom, Space);
        }
    }

    qint32 Seg = -1;
    float SegTop = 0;
    // One top per band the lines use: a column count far beyond any page
    // (column-count: 1e30) must not size the table.
    qint32 Bands = 0;
    for (qint32 i = First; i <= Last; ++i)
        Bands = std::max(Bands, std::min(FLines[std::size_t(i)].Band, M.Count));
    std::vector<float> BandTop(std::size_t(Bands) + 1, -1);
    float Bottom = 0;
    for (qint32 i = First; i <= Last; ++i) {
        THtLineInfo& L = FLines[std::size_t(i)];
        if (L.Seg != Seg) {
            Seg = L.Seg;
            SegTop = L.Y;
            std::fill(BandTop.begin(), BandTop.end(), -1.0f);
        }
        // Band 0 stays where it is. For a segment starting at 100, a band 1 whose first line is at
        // 400 moves up by 300 and right by one Step, so its next line at 420 lands at 120. Top is
        // taken before L.Y changes, which gives the whole band the same shift.
        if (L.Band >= 1 && L.Band <= M.Count) {
            float& Top = BandTop[std::size_t(L.Band)];
            if (Top < 0)
                Top = L.Y;
            const float Dy = -(Top - SegTop);
            const float Dx = float(L.Band) * M.Step;
            ShiftLine(i, Dy, Dx);
            L.Y += Dy;
            L.LeftOffset = LayoutRound(float(L.LeftOffset) + Dx);
        }
        Bottom = std::max(Bottom, L.Y + L.Height);
    }
    FContentBottom = Bottom;
    ContentRect.Bottom = Bottom;
    return true;
}
