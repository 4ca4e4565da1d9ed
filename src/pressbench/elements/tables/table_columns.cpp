/*
 * Turns the content widths and style widths of a table's cells into pixel widths for its columns.
 * A layout pass measures the cells into per-column lists indexed by span length, sums these into
 * the table's minimum and maximum widths, and later hands the available room to the columns by
 * growing or shrinking them. CalcMinMaxWidths has to come first, since it sets the collapse state
 * and the spacing and then calls PrepareColumns; SetColumnWidths works on what those left behind.
 * The passes choose their columns by FFlag, so UpdateFlags has to follow a change of width kind
 * before the next selection. Percent columns point at the table's FColumnAreaWidth, so writing
 * that field moves their pixels at once.
 */
#include "pressbench/elements/tables/table_columns.h"

#include "pressbench/elements/tables/table_model.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/layout_errors.h"

#include <algorithm>
#include <cmath>

namespace {

// Totals below this count as zero when they divide.
constexpr float ZeroTotal = 1e-4f;

// An index outside the list reads as zero, so a span length that no cell used counts as one
// without any need.
float Entry(const std::vector<float>& V, int Index)
{
    return Index >= 0 && Index < int(V.size()) ? V[size_t(Index)] : 0;
}

// Keeps the widest value seen for a span length. The gap up to Index is filled with zeros, which
// the readers take as no need.
void RaiseEntry(std::vector<float>& V, int Index, float Value)
{
    if (int(V.size()) <= Index)
        V.resize(size_t(Index) + 1, 0);
    V[size_t(Index)] = std::max(V[size_t(Index)], Value);
}

// The span entries above zero of Spans, by index (k - 1 for spans of k
// columns) from 1 on, in increasing order: the lengths a wide table really
// holds, so that its width passes need not walk every length up to its
// widest span.
std::vector<std::size_t> SpanIndexesAboveZero(const std::vector<TTableColumn>& Cols,
                                              std::vector<float> TTableColumn::*Spans)
{
    // Columns with the entries {5, 0, 7} and {3, 4} yield 2 and then 1, returned as 1, 2. Entry 0
    // is left out because it belongs to the column alone and not to a span.
    std::vector<std::size_t> Found;
    for (const TTableColumn& C : Cols) {
        const std::vector<float>& V = C.*Spans;
        for (std::size_t s = 1; s < V.size(); ++s)
            if (V[s] > 0)
                Found.push_back(s);
    }
    std::sort(Found.begin(), Found.end());
    Found.erase(std::unique(Found.begin(), Found.end()), Found.end());
    return Found;
}

// One shared flag is enough. A column can carry cfEmpty beside its width kind, so it is found
// under either of them.
bool Selected(const TTableColumn& C, TColumnFlags Flags)
{
    for (const TColumnFlag F : {cfAuto, cfPercent, cfFixed, cfEmpty})
        if (C.FFlag.Has(F) && Flags.Has(F))
            return true;
    return false;
}

// Reads the unit the column holds now, while FFlag keeps the kind found by the last UpdateFlags.
// The two can differ between a width change and that call.
bool InPercent(const TTableColumn& C)
{
    return C.Width.FMUnit == muPercent;
}

// Adds to the stored width, not to Pixels(). A column of width 10 and MinWidth 30 grown by 5
// stores 15 and still shows 30 pixels.
void Grow(TTableColumn& C, float Amount)
{
    C.SetPixels(C.Width.GetValue() + Amount);
}

// The percentage text of a "col" width: at most one decimal, no ".0".
QString PercentText(float Value)
{
    // Rounding to tenths comes first, so the test for a whole number sees what will be printed:
    // 33.333 becomes 333 and "33.3", 25.04 becomes 250 and "25".
    const long long Tenths = std::llround(double(Value) * 10);
    if (Tenths % 10 == 0)
        return QString::number(Tenths / 10);
    return QStringLiteral("%1.%2").arg(Tenths / 10).arg(std::llabs(Tenths % 10));
}

bool HasBorderGroup(const TElement* E)
{
    return E->Style() && E->Style()->GeneralProps.Has(cgBorder);
}

TMeasure StyleWidth(const TElement* E)
{
    TMeasure W;
    if (E->Style())
        E->Style()->Width(W);
    return W;
}

bool ExplicitWidth(const TElement* E)
{
    return !StyleWidth(E).GetAuto();
}

bool Shown(const TElement* E)
{
    return E && E->Display() != dsNone;
}

// Only cells of exactly the cell class are measured for the columns.
TTableCell* PlainCell(TElement* E)
{
    return E && E->ClassType() == TTableCell::StaticClass() && E->Display() != dsNone ? static_cast<TTableCell*>(E)
                                                                                      : nullptr;
}

template <class TProc>
void ForEachCell(TTableElement& T, TProc Proc)
{
    for (const auto* List : {&T.Header, &T.Body})
        for (TTableRow* R : *List)
            for (int i = 0; i < R->Count(); ++i)
                if (TTableCell* C = PlainCell(R->ChildElement(i)))
                    Proc(*C);
}

// The automatic distribution gives up shrinking after this many rounds.
constexpr int MaxShrinkRounds = 12;

// Setting the width the columns share, without the spacing: the percentage
// base follows it, so that percent columns are shares of that room alone.
void SetTableWidth(TTableElement& T, float W)
{
    // Both fields get the same value during the distribution. SetColumnWidths adds the spacing
    // back to FInnerWidth alone at its end.
    T.FInnerWidth = W;
    T.FColumnAreaWidth = W;
}

// Per end column, the start columns (in order) of the spans of two or more
// columns for which Has(column, span) holds: the spans a wide table really
// holds, walked without stepping through every length up to the widest.
template <class THas>
std::vector<std::vector<int>> SpanStartsWhere(const std::vector<TTableColumn>& Cols, THas Has)
{
    // The three lists of a column can differ in length, so the longest bounds the walk. A span of
    // three columns from column 1 has s = 2 and is filed under end column 3; spans reaching past
    // the last column are dropped. Starts come out ascending because k does.
    const int N = int(Cols.size());
    std::vector<std::vector<int>> Starts(static_cast<size_t>(N));
    for (int k = 0; k < N; ++k) {
        const TTableColumn& C = Cols[size_t(k)];
        const size_t Longest = std::max({C.FSpanMinWidths.size(), C.FSpanContentWidths.size(), C.FSpanWidths.size()});
        for (size_t s = 1; s < Longest && k + int(s) < N; ++s)
            if (Has(C, int(s) + 1))
                Starts[size_t(k) + s].push_back(k);
    }
    return Starts;
}

// The spans that need a width.
std::vector<std::vector<int>> SpansWithMinimums(const std::vector<TTableColumn>& Cols)
{
    return SpanStartsWhere(Cols, [](const TTableColumn& C, int Span) { return C.SpanMin(Span) > 0; });
}

// Span entries never fall below zero and the running total of the
// max-content widths only grows, so a span without content cannot raise it.
std::vector<std::vector<int>> SpansWithContent(const std::vector<TTableColumn>& Cols)
{
    return SpanStartsWhere(Cols, [](const TTableColumn& C, int Span) { return C.SpanContent(Span) > 0; });
}

}  // namespace

// ---------------------------------------------------------------- column

float TTableColumn::Pixels()
{
    // MinWidth is applied on reading and not stored, so sums of Pixels() can be larger than sums
    // of Width.GetValue() over the same columns. Code that mixes the two has to allow for the
    // difference.
    return std::max(Width.GetValue(), MinWidth);
}

float TTableColumn::SpanMin(int Span) const
{
    return Entry(FSpanMinWidths, Span - 1);
}

float TTableColumn::SpanWidth(int Span) const
{
    return Entry(FSpanWidths, Span - 1);
}

float TTableColumn::SpanContent(int Span) const
{
    // A width set on a spanning cell replaces the measured content but not the minimum: with a set
    // width of 80, a minimum of 100 and content of 300, the result is 100.
    const float W = SpanWidth(Span);
    if (W == 0)
        return Entry(FSpanContentWidths, Span - 1);
    return std::max(SpanMin(Span), W);
}

void TTableColumn::SetMeasure(const TMeasure& M)
{
    // Width first takes over M with its Calc pointer, which refers to tokens the column does not
    // own. The column then makes its own copy and redirects the pointer to it, so the width stays
    // usable after the source of M is gone.
    Width = M;
    FCalcTokens = M.Calc ? std::make_shared<const TCSSTokens>(*M.Calc) : nullptr;
    Width.Calc = FCalcTokens.get();
}

void TTableColumn::SetPixels(float Value)
{
    // The calc expression is unhooked so that the fixed value stands alone; FCalcTokens may still
    // hold the tokens, but Width no longer refers to them.
    Width.Calc = nullptr;
    Width.SetFixed(Value);
}

// ---------------------------------------------------------------- set

TTableColumns::TTableColumns(TTableElement* ATable, int ACount) : Cols(size_t(std::max(ACount, 0))), Table(ATable)
{}

// Sums the stored widths without applying MinWidth, as FixedPixels does too; the fixed layout
// divides this sum among the auto columns.
float TTableColumns::AutoPixels()
{
    float Sum = 0;
    for (TTableColumn& C : Cols)
        if (C.Auto)
            Sum += C.Width.GetValue();
    return Sum;
}

float TTableColumns::FixedPixels()
{
    float Sum = 0;
    for (TTableColumn& C : Cols)
        if (!C.Auto && !InPercent(C))
            Sum += C.Width.GetValue();
    return Sum;
}

// Goes by the flag rather than the unit and applies MinWidth, so the flags must be current when it
// is called.
float TTableColumns::PercentPixels()
{
    float Sum = 0;
    for (TTableColumn& C : Cols)
        if (!C.Auto && C.FFlag.Has(cfPercent))
            Sum += C.Pixels();
    return Sum;
}

float TTableColumns::TotalPixels()
{
    float Sum = 0;
    for (TTableColumn& C : Cols)
        Sum += C.Pixels();
    return Sum;
}

// Works on a prefix sum and leaves the columns untouched: P[i] is the leftmost place where column
// i can start. Two columns with minimums of 10 give 0, 10, 20; a span over both that needs 50
// raises the end by 30, and the result is 50.
float TTableColumns::TotalMinWidth() const
{
    const int N = Count();
    std::vector<float> P(size_t(N) + 1, 0);
    size_t Longest = 0;
    bool Rising = true;
    for (int i = 0; i < N; ++i) {
        P[size_t(i) + 1] = P[size_t(i)] + Cols[size_t(i)].MinWidth;
        Longest = std::max(Longest, Cols[size_t(i)].FSpanMinWidths.size());
        Rising = Rising && Cols[size_t(i)].MinWidth >= 0;
    }
    // While the prefix only rises, a span needing no width raises nothing:
    // only the lengths with a need are swept.
    std::vector<size_t> Lengths;
    if (Rising)
        Lengths = SpanIndexesAboveZero(Cols, &TTableColumn::FSpanMinWidths);
    else
        for (size_t s = 1; s < Longest; ++s)
            Lengths.push_back(s);
    // A span too narrow raises the prefix from its end on. The raises of one
    // span length are summed as the sweep passes their ends (an end lies
    // after every earlier start), so each length costs one pass.
    std::vector<float> Raise(size_t(N) + 1);
    // Shorter spans go first, so that a longer one is measured against a prefix which already
    // holds their raises.
    for (const size_t s : Lengths) {
        std::fill(Raise.begin(), Raise.end(), 0.0f);
        float Passed = 0;  // raises ending at or before j
        float Total = 0;   // every raise so far
        for (int j = 0; j < N; ++j) {
            // Raises that end at or before j have moved the left edge of column j, so they count
            // towards the start of this span.
            Passed += Raise[size_t(j)];
            const std::vector<float>& Mins = Cols[size_t(j)].FSpanMinWidths;
            const size_t End = size_t(j) + s + 1;
            if (Mins.size() <= s || End > size_t(N))
                continue;
            const float Y = P[size_t(j)] + Passed + Mins[s];
            // Within one length the ends increase with j. Every raise made so far therefore ends
            // before End, and the full Total applies there.
            const float Have = P[End] + Total;
            if (Y > Have) {
                Raise[End] += Y - Have;
                Total += Y - Have;
            }
        }
        // The raises are folded into the prefix as a running sum, since each one shifts its own
        // end and everything to the right of it.
        float Sum = 0;
        for (size_t k = 0; k <= size_t(N); ++k) {
            Sum += Raise[k];
            P[k] += Sum;
        }
    }
    return P[size_t(N)];
}

// A is the running right edge. Auto and percent columns enter with their content, the others with
// their set width, and a span lifts the edge where it is wider: two auto columns of 40 under a
// span of 100 give 100, not 80.
float TTableColumns::TotalMaxWidth()
{
    const std::vector<std::vector<int>> Starts = SpansWithContent(Cols);
    float A = 0;
    for (int n = 0; n < Count(); ++n) {
        TTableColumn& C = Cols[size_t(n)];
        if (C.Auto || InPercent(C))
            A += C.SpanContent(1);
        else
            A += std::max(C.SpanWidth(1), C.Width.GetValue());
        A = WidestSpanEndingAt(n, Starts[size_t(n)], A);
    }
    return A;
}

// Uses the content of every column, even of those with a set width, which sets it apart from
// TotalMaxWidth.
float TTableColumns::TotalMaxContentWidth() const
{
    const std::vector<std::vector<int>> Starts = SpansWithContent(Cols);
    float A = 0;
    for (int n = 0; n < Count(); ++n)
        A = WidestSpanEndingAt(n, Starts[size_t(n)], A + Cols[size_t(n)].SpanContent(1));
    return A;
}

float TTableColumns::WidestSpanEndingAt(int EndCol, const std::vector<int>& Starts, float Total) const
{
    for (const int StartCol : Starts)
        Total = std::max(Cols[size_t(StartCol)].SpanContent(EndCol - StartCol + 1), Total);
    return Total;
}

// The result is pixels per percent point: content of 50 in a 25% column gives 2, so the table
// would have to be 200 wide for it to fit. Percentages of zero or less are skipped, which also
// keeps the division defined.
float TTableColumns::MaxPixelsInPercent()
{
    float Result = 0;
    for (TTableColumn& C : Cols)
        if (C.FFlag.Has(cfPercent) && C.Width.FValue > 0)
            Result = std::max(Result, C.MaxContentWidth / C.Width.FValue);
    return Result;
}

// The set is replaced, not added to, so an earlier kind cannot linger. cfEmpty comes on top of the
// kind, for columns with neither a minimum nor content.
void TTableColumns::UpdateFlags()
{
    for (TTableColumn& C : Cols) {
        if (C.Auto)
            C.FFlag = {cfAuto};
        else if (InPercent(C))
            C.FFlag = {cfPercent};
        else
            C.FFlag = {cfFixed};
        if (C.MinWidth == 0 && C.MaxContentWidth == 0)
            C.FFlag.Include(cfEmpty);
    }
}

// Goes from left to right and fits the spans at their last column, when all the columns they cover
// have already been reset.
void TTableColumns::SetToMinWidths(TColumnFlags Flags)
{
    const std::vector<std::vector<int>> Starts = SpansWithMinimums(Cols);
    for (int i = 0; i < Count(); ++i) {
        TTableColumn& C = Cols[size_t(i)];
        if (Selected(C, Flags))
            C.SetPixels(C.MinWidth);
        FitSpansEndingAt(i, Starts[size_t(i)], Flags);
    }
}

// The starts are ascending, so the longest span is served first and shorter ones see its growth. A
// span needing 100 over columns of 30 and 40 misses 30: the columns first grow back to their
// defaults, then one column takes what is left.
void TTableColumns::FitSpansEndingAt(int EndCol, const std::vector<int>& Starts, TColumnFlags Flags)
{
    for (const int StartCol : Starts) {
        const float N = Cols[size_t(StartCol)].SpanMin(EndCol - StartCol + 1);
        const float E = N - ColRangeWidth(StartCol, EndCol);
        if (E > 0)
            GiveRest(StartCol, EndCol, GrowToDefaults(StartCol, EndCol, E, Flags), Flags);
    }
}

// Returns the part of D that found no place. DefaultPixels is the width SetColumnWidths noted
// before it began to distribute.
float TTableColumns::GrowToDefaults(int StartCol, int EndCol, float D, TColumnFlags Flags)
{
    for (int i = StartCol; i <= EndCol && D > 0; ++i) {
        TTableColumn& C = Cols[size_t(i)];
        const float T = std::min(D, C.DefaultPixels - C.Pixels());
        if (Selected(C, Flags) && T > 0) {
            Grow(C, T);
            D -= T;
        }
    }
    return D;
}

// The whole rest goes to a single column: the first selected auto column or, failing that, the
// first selected column of any kind. If none is selected, the rest is dropped.
void TTableColumns::GiveRest(int StartCol, int EndCol, float D, TColumnFlags Flags)
{
    for (int Pass = 0; Pass < 2 && D > 0; ++Pass)
        for (int i = StartCol; i <= EndCol; ++i) {
            TTableColumn& C = Cols[size_t(i)];
            if (Selected(C, Flags) && (Pass == 1 || C.Auto)) {
                Grow(C, D);
                return;
            }
        }
}

void TTableColumns::ApplySpanMinimums()
{
    const std::vector<std::vector<int>> Starts = SpansWithMinimums(Cols);
    for (int i = 0; i < Count(); ++i)
        FitSpansEndingAt(i, Starts[size_t(i)], cfAnyWidth);
}

// Spreads a missing width evenly through DistributeToRange, whereas ApplySpanMinimums puts the
// rest on one column. Short spans come first, since their growth may already satisfy the longer
// ones.
void TTableColumns::ApplySpanMinWidths()
{
    for (const size_t Length : SpanIndexesAboveZero(Cols, &TTableColumn::FSpanMinWidths)) {
        const int s = int(Length);
        for (int j = 0; j < Count() - s; ++j) {
            const float Need = Entry(Cols[size_t(j)].FSpanMinWidths, s);
            if (Need > 0) {
                const float Have = ColRangeWidth(j, j + s);
                if (Need > Have)
                    DistributeToRange(j, j + s, Need - Have);
            }
        }
    }
}

// Returns the amount counted as handed out, which GrowColumns takes off its room. Zero means that
// nothing was changed.
float TTableColumns::DistributeToRange(int StartCol, int EndCol, float X)
{
    EndCol = std::min(EndCol, Count() - 1);
    if (StartCol > EndCol)
        return 0;
    int N = 0;
    for (int i = StartCol; i <= EndCol; ++i)
        N += Cols[size_t(i)].Auto ? 1 : 0;
    // In a fixed layout, columns that have a set width are not stretched for a span.
    if (N == 0 && Table->FixedLayout())
        return 0;
    // Auto columns take everything if the range has any. 30 pixels over three columns go wholly to
    // a single auto column, or as 10 to each if none is auto.
    const float Share = X / float(N > 0 ? N : EndCol - StartCol + 1);
    for (int i = StartCol; i <= EndCol; ++i) {
        TTableColumn& C = Cols[size_t(i)];
        if (N > 0 && !C.Auto)
            continue;
        // A percent column stays in percent, so the pixels are converted to points of its base: 20
        // pixels of a base of 400 add 5 points.
        if (C.Auto || !InPercent(C))
            Grow(C, Share);
        else if (C.Width.Parent && *C.Width.Parent > 0)
            C.Width.SetValue(C.Width.FValue + Share * 100 / *C.Width.Parent);
    }
    return X;
}

// Fills in stages: back to the defaults, up to the column's own content, up to the content of
// two-column spans, and the remainder to one column. The content stages give a column its full
// lack even if D is smaller; D then drops below zero and GiveRest does nothing.
void TTableColumns::DistributeMax(int StartCol, int EndCol, float D, TColumnFlags Flags)
{
    EndCol = std::min(EndCol, Count() - 1);
    D = GrowToDefaults(StartCol, EndCol, D, Flags);
    for (const int Span : {1, 2})
        for (int i = StartCol; i <= EndCol && D > 0; ++i) {
            TTableColumn& C = Cols[size_t(i)];
            float T = C.SpanContent(Span) - C.Width.GetValue();
            if (Span == 2 && i + 1 < Count())
                T -= Cols[size_t(i) + 1].Width.GetValue();
            if (Selected(C, Flags) && C.Auto && T > 0) {
                Grow(C, T);
                D -= T;
            }
        }
    GiveRest(StartCol, EndCol, D, Flags);
}

// P holds the right edge that the columns up to each place should reach. Columns outside Flags
// keep their width but still enter P, so later targets allow for them.
void TTableColumns::SetToMaxWidths(TColumnFlags Flags)
{
    const int N = Count();
    std::vector<float> P(size_t(N) + 1, 0);
    for (int i = 0; i < N; ++i) {
        TTableColumn& C = Cols[size_t(i)];
        const float T = std::max(C.SpanContent(1), C.MinWidth);
        if (Selected(C, Flags) && (C.Width.GetValue() < T || C.Width.FMUnit != muPX))
            C.SetPixels(T);
        P[size_t(i) + 1] = P[size_t(i)] + C.Width.GetValue();
    }
    for (int i = 0; i < N; ++i) {
        TTableColumn& C = Cols[size_t(i)];
        for (int j = 0; j < int(C.FSpanContentWidths.size()); ++j) {
            const int End = i + j + 1;
            if (End > N - 1)
                break;
            float Span = C.FSpanContentWidths[size_t(j)];
            // A column with a set width stands in for the content with that width, though not with
            // less than the minimum recorded for the span.
            if (!C.Auto && !C.Width.GetAuto()) {
                Span = C.Width.GetValue();
                if (j < int(C.FSpanMinWidths.size()))
                    Span = std::max(Span, C.FSpanMinWidths[size_t(j)]);
            }
            const float Y = P[size_t(i)] + Span;
            if (Y > P[size_t(End)]) {
                const float D = Y - P[size_t(End)];
                for (int k = End; k <= N; ++k)
                    P[size_t(k)] += D;
                DistributeMax(i, End, D, Flags);
            }
        }
    }
    // A second sweep makes the real widths catch up with the targets in P. The sum is taken afresh
    // after DistributeMax, because that call may hand out more than D, or nothing if no column is
    // selected.
    float Sum = 0;  // ColRangeWidth(0, EndCol), kept as the columns grow
    for (int EndCol = 0; EndCol < N; ++EndCol) {
        Sum += Cols[size_t(EndCol)].Width.GetValue();
        const float D = P[size_t(EndCol) + 1] - Sum;
        if (D > 0) {
            DistributeMax(0, EndCol, D, Flags);
            Sum = ColRangeWidth(0, EndCol);
        }
    }
}

// Both ends are inclusive and clipped to the set; an empty range gives 0. Stored widths are summed
// without minimums or spacing, unlike in ColSpanWidth.
float TTableColumns::ColRangeWidth(int StartCol, int EndCol)
{
    float Sum = 0;
    for (int i = std::max(StartCol, 0); i <= std::min(EndCol, Count() - 1); ++i)
        Sum += Cols[size_t(i)].Width.GetValue();
    return Sum;
}

// Each auto column gives way in proportion to its slack above MinWidth, so none falls below it.
// Slacks of 30 and 10 with Delta 20 lose 15 and 5; a Delta of the whole slack or more puts them at
// their minimums.
void TTableColumns::ShrinkAutoColumns(float Delta)
{
    float R = 0;
    for (TTableColumn& C : Cols)
        if (C.Auto)
            R += std::max(0.0f, C.Width.GetValue() - C.MinWidth);
    if (Delta <= 0 || R <= 0)
        return;
    for (TTableColumn& C : Cols) {
        const float Excess = C.Width.GetValue() - C.MinWidth;
        if (!C.Auto || Excess <= 0)
            continue;
        C.SetPixels(Delta >= R ? C.MinWidth : C.Width.GetValue() - Delta * Excess / R);
    }
}

// Spends Delta in stages: on spans lacking width, on raising the selected columns to their content
// and, unless ToMaxWidthOnly is set, on widening them further in proportion.
void TTableColumns::GrowColumns(float Delta, TColumnFlags Flags, bool ToMaxWidthOnly)
{
    if (Delta <= 0)
        return;
    for (int i = 0; i < Count(); ++i) {
        TTableColumn& C = Cols[size_t(i)];
        const int Last = std::min(Count() - i - 1, int(C.FSpanContentWidths.size()) - 1);
        for (int e = 1; e <= Last; ++e) {
            float W = C.SpanWidth(e);
            if (W == 0)
                W = C.FSpanContentWidths[size_t(e)];
            const float Have = ColSpanWidth(i, e + 1);
            if (W > Have) {
                // The lack is capped by the remaining room, and Delta drops only by what
                // DistributeToRange reports, so a refused range costs nothing.
                Delta -= DistributeToRange(i, i + e, std::min(W - Have, Delta));
                if (Delta <= 0)
                    return;
            }
        }
    }
    float Need = 0;
    for (TTableColumn& C : Cols)
        if (Selected(C, Flags))
            Need += std::max(0.0f, C.SpanContent(1) - C.Pixels());
    // The room cannot satisfy every selected column, so it is split by content and rounded to
    // whole pixels: a Delta of 10 over contents of 30 and 70 gives 3 and 7.
    if (Delta < Need) {
        const float T = FlagTotalMaxWidth(Flags);
        const int N = FlagCount(Flags);
        if (N == 0 || T <= 0)
            return;
        const float Q = Delta / float(N);
        for (TTableColumn& C : Cols) {
            if (!Selected(C, Flags))
                continue;
            const float F = std::round(std::min(Q * float(N) * C.MaxContentWidth / T, Delta));
            C.SetPixels(C.Pixels() + F);
            Delta -= F;
        }
        return;
    }
    // There is enough for all: each selected column moves up to its content, and those already
    // wider keep their pixels.
    if (Need > 0) {
        for (TTableColumn& C : Cols)
            if (Selected(C, Flags))
                C.SetPixels(C.Pixels() + std::max(0.0f, C.SpanContent(1) - C.Pixels()));
        Delta -= Need;
        if (Delta <= 0) {
            UpdateFlags();
            return;
        }
    }
    // The caller measures the room again and may offer it to another kind of column first.
    if (ToMaxWidthOnly)
        return;
    const int N = FlagCount(Flags);
    if (N == 0)
        return;
    const float P = FlagTotalPixels(Flags);
    // With no width to scale, proportions are undefined, so the columns get equal shares.
    if (std::fabs(P) < ZeroTotal) {
        for (TTableColumn& C : Cols)
            if (Selected(C, Flags))
                C.SetPixels(C.Pixels() + Delta / float(N));
    } else {
        // Widths of 150 and 50 with a Delta of 50 become 187.5 and 62.5.
        for (TTableColumn& C : Cols)
            if (Selected(C, Flags))
                C.SetPixels(C.Width.GetValue() * (P + Delta) / P);
        // P counts Pixels() while the scaling starts from the stored widths, so a column held up
        // by its minimum can leave the total short. The first selected column absorbs that
        // difference and the rounding.
        const float Short = P + Delta - FlagTotalPixels(Flags);
        for (TTableColumn& C : Cols)
            if (Selected(C, Flags)) {
                C.SetPixels(C.Width.GetValue() + Short);
                break;
            }
    }
    UpdateFlags();
}

// Cuts the selected columns in proportion to their pixels without taking one below MinWidth. With
// Delta 40 and two columns of 100, one having a minimum of 90 and the other of 0, the first can
// lose just 10. Delta is raised to 60, the proportional cuts become 30 each, the first is capped
// at 10, and together they lose 40.
void TTableColumns::ShrinkColumns(float Delta, TColumnFlags Flags)
{
    const float P = FlagTotalPixels(Flags);
    if (std::fabs(P) < ZeroTotal)
        return;
    float Capped = 0;
    float Excess = 0;
    for (TTableColumn& C : Cols) {
        if (!Selected(C, Flags))
            continue;
        const float Over = Delta * C.Pixels() / P - (C.Pixels() - C.MinWidth);
        if (Over > 0) {
            Capped += C.Pixels();
            Excess += Over;
        }
    }
    // If every selected column hits its minimum, the divisor would be zero, so the plain excess is
    // added; the cap on each cut then decides.
    Delta += P - Capped == 0 ? Excess : Excess * P / (P - Capped);
    for (TTableColumn& C : Cols) {
        if (!Selected(C, Flags))
            continue;
        const float Cut = std::min(C.Pixels() * Delta / P, C.Pixels() - C.MinWidth);
        if (Cut > 0)
            C.SetPixels(C.Pixels() - Cut);
    }
    // Cutting single columns may have made a span too narrow. Restoring it can widen the columns
    // again, so callers measure the total afterwards instead of relying on Delta being gone.
    if (!Table->FixedLayout())
        ApplySpanMinimums();
    UpdateFlags();
}

void TTableColumns::ShrinkPercentColumns(float Delta)
{
    const float P = PercentPixels();
    if (fPercentCount == 0 || P == 0)
        return;
    float Excess = 0;
    for (TTableColumn& C : Cols) {
        if (C.Auto || !C.FFlag.Has(cfPercent))
            continue;
        // The part a column cannot give is scaled up for the others by P / (P - its pixels). A
        // column that makes up all of P has no others to pass it to.
        const float Over = Delta * C.Pixels() / P - (C.Pixels() - C.MinWidth);
        if (Over > 0 && P - C.Pixels() != 0)
            Excess += Over * P / (P - C.Pixels());
    }
    Delta += Excess;
    for (TTableColumn& C : Cols) {
        if (C.Auto || !C.FFlag.Has(cfPercent))
            continue;
        const float Cut = std::min(C.Pixels() * Delta / P, C.Pixels() - C.MinWidth);
        if (Cut <= 0)
            continue;
        const float NewPixels = C.Pixels() - Cut;
        // The unit is kept: 60 pixels of a base of 300 are written back as 20 percent.
        if (!InPercent(C))
            C.SetPixels(NewPixels);
        else if (C.Width.Parent && *C.Width.Parent > 0)
            C.Width.SetValue(NewPixels * 100 / *C.Width.Parent);
    }
}

// Percentages that sum to less than 100 are left alone while columns of another kind can fill the
// rest. Otherwise they are scaled to 100: 80 and 120 become 40 and 60, and 20 and 30 in a table of
// percent columns alone also become 40 and 60.
void TTableColumns::Set100Percent()
{
    if (fPercentCount == 0 || std::fabs(fPercentSum) < ZeroTotal || std::fabs(fPercentSum - 100) < ZeroTotal)
        return;
    if (fPercentCount != Count() && fPercentSum < 100)
        return;
    const float Scale = 100 / fPercentSum;
    for (TTableColumn& C : Cols)
        if (!C.Auto && InPercent(C))
            C.Width.SetValue(C.Width.FValue * Scale);
    // Storing the new sum makes a repeated call return early until PrepareColumns counts again.
    fPercentSum = 100;
}

float TTableColumns::FlagTotalMaxWidth(TColumnFlags Flags) const
{
    float Sum = 0;
    for (const TTableColumn& C : Cols)
        if (Selected(C, Flags))
            Sum += C.SpanContent(1);
    return Sum;
}

float TTableColumns::FlagTotalPixels(TColumnFlags Flags)
{
    float Sum = 0;
    for (TTableColumn& C : Cols)
        if (Selected(C, Flags))
            Sum += C.Pixels();
    return Sum;
}

int TTableColumns::FlagCount(TColumnFlags Flags) const
{
    return int(std::count_if(Cols.begin(), Cols.end(), [Flags](const TTableColumn& C) { return Selected(C, Flags); }));
}

// Asks the width itself and not the Auto mark. PrepareColumns relies on it while measuring, before
// it gives auto columns a pixel width of their own. An empty set answers true.
bool TTableColumns::AllWidthsSet() const
{
    return std::all_of(Cols.begin(), Cols.end(), [](const TTableColumn& C) { return !C.Width.GetAuto(); });
}

// Counts the gaps between the columns but not those outside: three columns of 50 with a spacing of
// 2 give 154. A column outside the set gives 0.
float TTableColumns::ColSpanWidth(int Col, int Span)
{
    if (Col < 0 || Col >= Count())
        return 0;
    const float H = float(Table->HCellSpacing);
    float Sum = 0;
    for (int i = Col; i < std::min(Col + Span, Count()); ++i)
        Sum += Cols[size_t(i)].Pixels() + H;
    return Sum - H;
}

// From left to right, the offset is the gaps and columns before Col: with columns of 50 and a
// spacing of 2, column 2 starts at 106. From right to left, later columns lie further left, so the
// ones after the end of the span are summed instead.
float TTableColumns::ColLeft(int Col, int Span)
{
    const float H = float(Table->HCellSpacing);
    const TElementStyle* S = Table->Style();
    if (!S || S->CalculatedDirection != cdRTL) {
        float X = Table->Collapsed() ? 0 : H * float(Col + 1);
        for (int i = 0; i < std::min(Col, Count()); ++i)
            X += Cols[size_t(i)].Pixels();
        return X;
    }
    const int E = Col + Span - 1;
    float X = H * float(Count() - E);
    if (Table->Collapsed() && HasBorderGroup(Table))
        X = Table->BorderRight / 2 + (X - 0.5f);
    for (int i = std::max(E + 1, 0); i < Count(); ++i)
        X += Cols[size_t(i)].Pixels();
    return X;
}

// Needs a ColDesc, which both callers make sure of. A percentage is taken of the columns' total
// without spacing, so 100 of 300 pixels is written as 33.3%. An auto column is written in pixels
// whatever its DefaultUnit.
void TTableColumns::WriteColTag(TTableColumn& C)
{
    QString Attr;
    QString Css;
    if (!C.Auto && C.DefaultUnit == muPercent) {
        const float Total = TotalPixels();
        Attr = PercentText(Total > 0 ? C.Pixels() * 100 / Total : 0) + u'%';
        Css = Attr;
    } else {
        Attr = QString::number(std::lround(C.Pixels()));
        Css = Attr + QStringLiteral("px");
    }
    C.ColDesc->SetAttribute(QStringLiteral("width"), Attr);
    C.ColDesc->AddVirtualCSS2(QStringLiteral("width"), Css);
}

void TTableColumns::PrepareColTags()
{
    TTableElement& T = *Table;
    // The list is emptied before the elements are deleted, so it holds no pointers to dead
    // children.
    T.ColDesc.clear();
    T.ColDescCount = 0;
    // Runs backwards because each deletion shifts the children after it.
    for (int i = T.Count() - 1; i >= 0; --i)
        if (TElement* E = T.ChildElement(i); E && (E->Tag() == u"col" || E->Tag() == u"colgroup"))
            T.DeleteChild(E);
    T.ClearCellWidths();
    if (T.SelfFlow)
        T.SelfFlow->Reset();
    for (TTableColumn& C : Cols) {
        std::unique_ptr<TElement> Col = T.Document ? T.Document->CreateElement(QStringLiteral("col"))
                                                   : std::make_unique<TElement>(QStringLiteral("col"));
        // The table takes over the released element; the column and the table's list only refer to
        // it.
        C.ColDesc = T.AppendChild(Col.release());
        T.ColDesc.push_back(C.ColDesc);
        WriteColTag(C);
    }
    for (TTableColumn& C : Cols)
        C.Auto = false;
    UpdateFlags();
    // PrepareColumns reads no more than this many elements, so the count lets the next layout take
    // the written widths as set ones.
    T.ColDescCount = Count();
    if (T.Document)
        T.Document->NeedRecalc = true;
}

void TTableColumns::UpdateColTags()
{
    for (TTableColumn& C : Cols)
        if (C.ColDesc) {
            // Written while Auto still holds, because WriteColTag uses it to choose between pixels
            // and percent.
            WriteColTag(C);
            C.Auto = false;
        }
}

void TTableColumns::SetColumnWidth(int Col, float NewWidth)
{
    if (Col < 0 || Col >= Count())
        return;
    TTableColumn& C = Cols[size_t(Col)];
    // Computed before the column changes, as it needs the old pixels. The table widens along with
    // a growing column but does not narrow with a shrinking one.
    const float Target = std::max(NewWidth - C.Pixels(), 0.0f) + Table->InnerWidth();
    const float W = std::max(NewWidth, C.MinWidth);
    const float D = C.Width.GetValue() - W;
    if (std::fabs(D) < 1)
        return;
    C.SetPixels(W);
    // In a table of explicit width the next column pays for the change: going from 100 to 130
    // makes D = -30, and a neighbour of 80 goes to 50, or to its minimum if that is larger.
    if (ExplicitWidth(Table) && Col + 1 < Count()) {
        TTableColumn& Next = Cols[size_t(Col) + 1];
        Next.SetPixels(std::max(Next.Width.GetValue() + D, Next.MinWidth));
    }
    // The redistribution picks columns by flag, so the new kinds must be in place first. The tags
    // follow last, when the pixels are final.
    UpdateFlags();
    Table->SetColumnWidths(Target);
    UpdateColTags();
}

// ---------------------------------------------------------------- table

void TTableElement::PrepareColumns()
{
    if (TBodies.empty())
        Prepare();
    // Borders must be settled before the cells are measured, because MeasureRowCells adds them to
    // every width.
    ApplyAttrCellBorders();
    ResolveCollapsedBorders();
    // A set with the right number of columns is reused, which is why each column is reset below
    // before anything is measured into it.
    if (!Columns || Columns->Count() != ColCount())
        Columns = std::make_unique<TTableColumns>(this, ColCount());
    TTableColumns& Cs = *Columns;
    for (int i = 0; i < Cs.Count(); ++i) {
        TTableColumn& C = Cs.Cols[size_t(i)];
        C.Auto = true;
        C.Width = TMeasure();
        C.PercentEdges = 0;
        C.FSpanContentWidths.clear();
        C.FSpanWidths.clear();
        C.FSpanMinWidths.clear();
        C.ColDesc = nullptr;
        if (i >= ColDescCount || i >= int(ColDesc.size()) || !ColDesc[size_t(i)])
            continue;
        C.ColDesc = ColDesc[size_t(i)];
        const TMeasure W = StyleWidth(C.ColDesc);
        // A width of "*" leaves the column auto, even if the style yields a measure for it.
        if (!W.GetAuto() && C.ColDesc->GetAttribute(u"width") != u"*") {
            C.SetMeasure(W);
            C.Auto = false;
        }
    }
    if (Cs.Count() > 0) {
        for (TTableRow* R : Header)
            if (Shown(R))
                MeasureRowCells(R);
        // In a fixed layout the header rows alone decide if there are any; otherwise body rows are
        // read until every column has a width. An automatic layout reads all shown rows.
        if (!(FFixedLayout && !Header.empty()))
            for (TTableRow* R : Body) {
                if (!Shown(R))
                    continue;
                MeasureRowCells(R);
                if (FFixedLayout && Cs.AllWidthsSet())
                    break;
            }
    }
    Cs.fPercentCount = 0;
    Cs.fPercentSum = 0;
    Cs.fAutoCount = 0;
    for (TTableColumn& C : Cs.Cols) {
        C.MinWidth = C.SpanMin(1);
        // Content is lifted to the minimum, so later code can rely on MaxContentWidth being at
        // least MinWidth.
        C.MaxContentWidth = std::max(C.SpanContent(1), C.MinWidth);
        C.Width.Style = Style();
        if (C.Auto) {
            // The column starts at its content width but remains Auto, so the later passes may
            // still change it.
            C.SetPixels(C.MaxContentWidth);
            ++Cs.fAutoCount;
            continue;
        }
        // The base is a pointer into this table, not a copy: percent columns follow each change of
        // FColumnAreaWidth, and the columns must not outlive the table.
        C.Width.Parent = &FColumnAreaWidth;
        if (!InPercent(C) && C.MinWidth > float(C.Width.GetZoomedValue()))
            C.SetPixels(C.MinWidth);
        if (InPercent(C)) {
            ++Cs.fPercentCount;
            Cs.fPercentSum += C.Width.FValue;
        }
    }
    Cs.UpdateFlags();
}

void TTableElement::MeasureRowCells(TTableRow* ARow)
{
    TTableColumns& Cs = *Columns;
    const bool TableWidth = ExplicitWidth(this);
    for (int i = 0; i < ARow->Count(); ++i) {
        TTableCell* Cell = PlainCell(ARow->ChildElement(i));
        if (!Cell)
            continue;
        const int c = Cell->Col();
        // A span running past the last column is clipped, so its need is filed under the columns
        // that exist.
        const int k = std::min(Cell->ColSpan(), ColCount() - c);
        if (c >= Cs.Count() || k < 1)
            continue;
        // With collapsed borders, the neighbours share an edge and each cell counts half of it.
        float B = FCollapsed ? Cell->BorderLeft / 2 + Cell->BorderRight / 2 : Cell->BorderLeft + Cell->BorderRight;
        float X = 0;
        // In the last column, the half border may stick out beyond the table's own: a cell border
        // of 10 beside a table border of 2 adds 5 - 2 = 3, and beside one of 10 it adds nothing.
        if (FCollapsed && c + Cell->ColSpan() >= ColCount() && HasBorderGroup(Cell)) {
            const float T = HasBorderGroup(this) ? BorderRight : 0;
            X = std::max(0.0f, Cell->BorderRight / 2 - std::min(T, Cell->BorderRight));
        }
        B += X;
        const float P = Cell->InnerDeltaX();
        if (Cell->Flags.Has(efVertical))
            Cell->CalcLayout();
        TTableColumn& C = Cs.Cols[size_t(c)];
        // A fixed layout with an explicit table width records no minimums, so content cannot widen
        // its columns.
        if (!(FFixedLayout && TableWidth)) {
            float M = Cell->MinContentWidth();
            TMeasure MaxW;
            Cell->Style()->MaxWidth(MaxW);
            // An absolute maximum width limits the minimum, but not below the cell's own MinWidth:
            // content of 200 with a maximum of 120 and a minimum of 50 counts as 120.
            if (Cell->Style()->PropertySet[cspMaxWidth] && !MaxW.Relative())
                M = std::min(std::max(Cell->MinWidth(), std::max(Cell->MaxWidth(), 0.0f)), M);
            // Rounded up, so that a fraction of a pixel is not missing when the content is laid
            // out.
            RaiseEntry(C.FSpanMinWidths, k - 1, std::ceil(M + P + B));
        }
        RaiseEntry(C.FSpanContentWidths, k - 1, std::ceil(Cell->MaxContentWidth() + P + B - (TableWidth ? X : 0)));
        TMeasure CellWidth = StyleWidth(Cell);
        if (CellWidth.GetAuto())
            continue;
        if (Cell->ColSpan() == 1) {
            // The first width wins: one from a column element has already cleared Auto, and so has
            // an earlier cell.
            if (C.Auto) {
                C.Auto = false;
                if (CellWidth.Relative()) {
                    C.SetMeasure(CellWidth);
                    // A percentage cannot include the padding and borders, so these are kept
                    // apart; FitDefiniteWidth adds them in a fixed layout.
                    C.PercentEdges = P + B;
                } else
                    C.SetPixels(CellWidth.GetValue() + P + B);
            }
        } else if (C.SpanWidth(k) == 0)
            RaiseEntry(C.FSpanWidths, k - 1, CellWidth.GetValue() + P + B);
    }
}

void TTableElement::CalcMinMaxWidths(float MinLimit, float MaxLimit)
{
    TElementStyle* S = Style();
    // The collapse state and spacing must be set before PrepareColumns, which resolves and
    // measures borders according to them.
    FCollapsed = S->BorderCollapse() == bcCollapse;
    if (FCollapsed) {
        HCellSpacing = 0;
        VCellSpacing = 0;
    } else {
        HCellSpacing = 2;
        VCellSpacing = 2;
        if (S->PropertySet[cspBorderSpacing]) {
            TMeasure Spacing;
            S->BorderSpacingX(Spacing);
            HCellSpacing = Spacing.GetZoomedValue();
            S->BorderSpacingY(Spacing);
            VCellSpacing = Spacing.GetZoomedValue();
        }
    }
    PrepareColumns();
    TTableColumns& Cs = *Columns;
    TFlow* F = SelfFlow.get();
    float M = MinContentWidth();
    if (!InFixedLayer() && F) {
        F->MinWidth = Cs.TotalMinWidth();
        M = std::max(F->MinWidth, M);
    }
    // There is one gap more than there are columns, as the outer edges have theirs too: three
    // columns with a spacing of 2 give 8.
    const float Spacing = float(HCellSpacing) * float(ColCount() + 1);
    if (!F)
        return;
    TMeasure W = StyleWidth(this);
    const bool Explicit = !W.GetAuto();
    if (FFixedLayout && SizeFlags.Has(sfDefiniteWidth) && Explicit)
        F->MinWidth = W.GetValue();
    else
        F->MinWidth = Cs.TotalMinWidth() + Spacing;
    if (SizeFlags.Has(sfFixedMinWidth))
        F->MinWidth = std::max(MinLimit, M);
    if (!(FFixedLayout && Explicit && !W.Relative()))
        F->MaxContentWidth = Cs.TotalMaxWidth();
    F->MaxContentWidth += Spacing;
    if (SizeFlags.Has(sfFixedWidth) && Explicit) {
        if (!W.Relative()) {
            const float Value = W.GetValue();
            F->MinWidth = FFixedLayout ? Value : std::max(Value, M);
            F->MaxContentWidth = std::max({M, Value, F->MaxContentWidth});
        }
        FInnerWidth = M;
    }
    if (SizeFlags.Has(sfFixedMaxWidth))
        F->MaxContentWidth = std::min(MaxLimit, F->MaxContentWidth);
    // Only a single column or columns of set widths pass anything on to
    // the cells.
    if (ColCount() != 1 && std::none_of(Cs.Cols.begin(), Cs.Cols.end(), [](const TTableColumn& C) { return !C.Auto; }))
        return;
    ForEachCell(*this, [&](TTableCell& Cell) {
        if (ColCount() == 1)
            Cell.FInnerWidth = std::max(M, Cell.InnerWidth());
        if (Cell.Col() < Cs.Count() && !Cs.Cols[size_t(Cell.Col())].Auto)
            Cell.SizeFlags.Include(sfDefiniteWidth);
    });
}

void TTableElement::CalcBoxes(TFlow* Flow)
{
    if (!Container)
        throw EHtLayoutAssertion(QStringLiteral("Assertion failure (htmldraw)"));
    if (Display() == dsInline)
        PrepareColumns();
    TElement::CalcBoxes(Flow);
    // Set after the base call, so that this value is the one that remains.
    if (SelfFlow && Columns)
        SelfFlow->MinWidth = Columns->TotalMinWidth();
}

void TTableElement::CalcTableColumns()
{
    if (!Columns)
        PrepareColumns();
    // A width fixed by the style or the user is used as it stands; otherwise the room is worked
    // out from the container below.
    if (SizeFlags.Has(sfDefiniteWidth) || UserWidth() != 0) {
        SetColumnWidths(InnerWidth());
        return;
    }
    float Intrusion = 0;
    const TElementPosition Pos = Position();
    // Tables in the normal flow give up the room that floats take beside them. Floated and
    // positioned ones do not.
    if (Display() == dsTable && !IsFloated() && Pos != epAbsolute && Pos != epFixed && Container && Container != this
        && !(Document && Document->WrapPinOn(this))) {
        const float Y1 = OuterRect.Top;
        // The strip is at least one pixel high, so a table that has no height yet still asks about
        // a real range.
        const float Y2 = std::max(OuterRect.Bottom, Y1 + 1);
        Intrusion = Container->GetLeft(Y1, Y2) + Container->GetRight(Y1, Y2);
    }
    SetColumnWidths(ColumnWidth() - Intrusion - OuterDeltaX() - InnerDeltaX());
}

namespace {

// Distributes the room of a table with a definite width or a fixed layout.
void FitDefiniteWidth(TTableElement& T, float X, float Spacing)
{
    TTableColumns& Cs = *T.Columns;
    const float Given = X;
    if (!T.FixedLayout() && X < Cs.TotalMinWidth() + Spacing)
        X = Cs.TotalMinWidth() + Spacing;
    else if (T.FixedLayout()) {
        // The fixed columns with their spacing: a table of fixed columns
        // only is exactly as wide as they are.
        const float P = Cs.FixedPixels() + Spacing;
        // Fixed columns of 100 and 100 with a spacing of 6 make the table 206 wide, whatever X
        // was. With an auto or percent column among them, 206 is just the lower bound.
        X = Cs.AutoCount() > 0 || Cs.PercentCount() > 0 ? std::max(P, X) : P;
    }
    if (T.SizeFlags.Has(sfFixedWidth))
        X = std::max(Given, X);
    if (T.SizeFlags.Has(sfFixedMaxWidth))
        X = std::min(X, T.MaxWidth());
    SetTableWidth(T, X - Spacing);
    if (T.FixedLayout())
        for (TTableColumn& C : Cs.Cols)
            if (InPercent(C))
                C.SetPixels(C.Width.GetValue() + C.PercentEdges);
    // Measured again after each step, because a step can leave room over or, through span
    // minimums, take some back.
    auto Room = [&] { return T.InnerWidth() - Cs.TotalPixels(); };
    float G = Room();
    if (G > 0.5f) {
        if (Cs.AutoCount() > 0) {
            if (T.FixedLayout()) {
                // In a fixed layout the auto columns end up equal, whatever their content: 20 and
                // 40 with 60 to spare become 60 each.
                const float Each = (Cs.AutoPixels() + G) / float(Cs.AutoCount());
                for (TTableColumn& C : Cs.Cols)
                    if (C.Auto)
                        C.SetPixels(Each);
                return;
            }
            Cs.GrowColumns(G, {cfAuto}, true);
            G = Room();
        }
        if (G > 0.5f && Cs.PercentCount() > 0) {
            Cs.GrowColumns(G, {cfPercent}, true);
            G = Room();
        }
        if (G > 0.5f) {
            Cs.GrowColumns(G, cfAnyWidth, true);
            G = Room();
        }
        if (G > 0.5f) {
            // All columns have had the chance to reach their content. What is still left widens
            // the auto columns if there are any, then the percent ones, and otherwise all.
            TColumnFlags F = cfAnyWidth;
            if (Cs.AutoCount() > 0)
                F = {cfAuto};
            else if (Cs.PercentCount() > 0)
                F = {cfPercent};
            Cs.GrowColumns(G, F, false);
        }
    } else if (G < -0.5f) {
        // Auto columns give way first and percent columns next; the others are touched only if
        // that was not enough.
        if (Cs.AutoCount() > 0) {
            Cs.ShrinkColumns(-G, {cfAuto});
            G = Room();
        }
        if (Cs.PercentCount() > 0 && G < -0.5f) {
            Cs.ShrinkColumns(-G, {cfPercent});
            G = Room();
        }
        if (G < -0.5f) {
            Cs.ShrinkColumns(-G, {cfEmpty});
            G = Room();
        }
        if (G < -0.5f)
            Cs.ShrinkColumns(-G, cfAnyWidth);
    }
    // Percent columns keep their pixels: once the table's width takes the
    // spacing back, the percentage base must not move them.
    for (TTableColumn& C : Cs.Cols)
        if (InPercent(C))
            C.SetPixels(C.Pixels());
}

// Distributes the room of an automatic table.
void FitAutomaticWidth(TTableElement& T, float X, float Spacing)
{
    TTableColumns& Cs = *T.Columns;
    const float L = Cs.TotalMinWidth();
    if (T.SizeFlags.Has(sfFixedMaxWidth))
        X = std::min(X, T.MaxWidth());
    // Read before Set100Percent rescales the percentages, so it reflects them as they were given.
    const float M = Cs.MaxPixelsInPercent();
    Cs.Set100Percent();
    const float Room = X - Spacing;
    SetTableWidth(T, Room);
    // The width at which each percent column would hold its content, and at least the table's
    // minimum. A 25% column with content of 100 asks for 400.
    const float U = std::max(M * 100, L);
    if (U >= Room) {
        SetTableWidth(T, std::min(std::max(Room, L), U));
        if (Cs.TotalMaxWidth() <= Room)
            Cs.SetToMaxWidths({cfAuto});
        else
            Cs.SetToMinWidths({cfAuto});
        const float Total = Cs.TotalPixels();
        if (Total > Room) {
            Cs.ShrinkColumns(Total - Room, {cfAuto});
            if (Cs.TotalPixels() > Room)
                Cs.ShrinkColumns(Cs.TotalPixels() - Room, cfAnyWidth);
        } else
            Cs.GrowColumns(T.InnerWidth() - Cs.TotalPixels(), {cfAuto}, false);
        return;
    }
    // The preferred width. If it exceeds the room, the auto columns are cut by the difference and
    // the others only if the total is still too wide.
    const float B = std::max(M * 100, Cs.TotalMaxWidth());
    if (B > Room) {
        SetTableWidth(T, Room);
        Cs.SetToMaxWidths({cfAuto});
        Cs.ShrinkAutoColumns(B - Room);
        if (Cs.TotalPixels() > T.InnerWidth())
            Cs.ShrinkColumns(Cs.TotalPixels() - Room, cfAnyWidth);
        return;
    }
    SetTableWidth(T, B);
    Cs.SetToMaxWidths({cfAuto});
    Cs.GrowColumns(B - Cs.TotalPixels(), {cfAuto}, false);
    bool AutoPhase = true;
    // Restoring span minimums can undo part of a cut, so it takes several rounds. A round that
    // gains less than 0.1 pixel moves on from auto columns to all columns, and in that second
    // phase ends the loop.
    for (int Round = 0; Round < MaxShrinkRounds; ++Round) {
        const float Total = Cs.TotalPixels();
        if (Total <= Room + 0.5f)
            break;
        const float D = Total - Room;
        if (AutoPhase) {
            Cs.ShrinkAutoColumns(D);
            Cs.ApplySpanMinimums();
        } else
            Cs.ShrinkColumns(D, cfAnyWidth);
        if (Cs.TotalPixels() > Total - 0.1f) {
            if (!AutoPhase)
                break;
            AutoPhase = false;
        }
    }
}

}  // namespace

void TTableElement::SetColumnWidths(float Available)
{
    if (!Columns)
        return;
    TTableColumns& Cs = *Columns;
    const float Spacing = float(HCellSpacing) * float(ColCount() + 1);
    if (RowCount() == 1 && SizeFlags.Has(sfDefiniteHeight))
        Row(0)->SizeFlags.Include(sfDefiniteHeight);
    for (TTableColumn& C : Cs.Cols) {
        if (C.Auto)
            continue;
        // Noted before anything is distributed: GrowToDefaults steers back to these pixels, and
        // WriteColTag writes in this unit.
        C.DefaultPixels = C.Width.GetValue();
        if (C.ColDesc)
            C.DefaultUnit =
                C.ColDesc->GetAttribute(u"width").contains(u'%') || StyleWidth(C.ColDesc).FMUnit == muPercent
                    ? muPercent
                    : muPX;
        else
            C.DefaultUnit = InPercent(C) ? muPercent : muPX;
    }
    Cs.ApplySpanMinWidths();
    Cs.SetToMaxWidths({cfAuto});
    if (SizeFlags.Has(sfGrowToContainer) && !ExplicitWidth(this) && Container && Container->SizeFlags.Has(sfFixedWidth))
        SizeFlags.Include(sfDefiniteWidth);
    if (SizeFlags.Has(sfDefiniteWidth) || FFixedLayout)
        FitDefiniteWidth(*this, Available, Spacing);
    else
        FitAutomaticWidth(*this, Available, Spacing);
    // The spacing returns to the inner width, while the percentage base stays at the columns' own
    // total.
    FInnerWidth = Cs.TotalPixels() + Spacing;
    FColumnAreaWidth = FInnerWidth - Spacing;
}

float TTableElement::ColWidth(int Col, int Span)
{
    return Columns ? Columns->ColSpanWidth(Col, Span) : 0;
}

// An auto width gives 0. For a border box the edges come off: 200 with borders of 1 and paddings
// of 5 on both sides leaves 188.
float TTableElement::StyleInnerWidth()
{
    TMeasure W = StyleWidth(this);
    if (W.GetAuto())
        return 0;
    float Value = W.GetValue();
    if (Style()->BoxSizing() == bsBorderbox)
        Value -= BorderLeft + BorderRight + PaddingLeft() + PaddingRight();
    return Value;
}

// ---------------------------------------------------------------- cell

TElement* TTableCell::HangContentTable()
{
    // Returns the table if its columns have their content widths, to within a pixel, judged first
    // for the whole table and then for the columns this cell covers. Null means that they were
    // stretched or squeezed, or that there are no columns.
    TTableElement* T = Table();
    if (!T || !T->Columns || T->Columns->Count() == 0)
        return nullptr;
    TTableColumns& Cs = *T->Columns;
    if (std::fabs(Cs.TotalPixels() - Cs.TotalMaxWidth()) < 1)
        return T;
    const int c = Col();
    const int e = std::min(c + ColSpan(), Cs.Count()) - 1;
    if (c > e)
        return nullptr;
    float Sum = 0;
    float Content = 0;
    for (int i = c; i <= e; ++i) {
        Sum += Cs.Cols[size_t(i)].Pixels();
        Content += Cs.Cols[size_t(i)].MaxContentWidth;
    }
    // A spanning cell may need more than its columns do one by one, so the wider of the two is
    // compared.
    if (e > c)
        Content = std::max(Cs.Cols[size_t(c)].SpanContent(e - c + 1), Content);
    return std::fabs(Sum - Content) < 1 ? T : nullptr;
}

bool TTableCell::RelativeWidth() const
{
    TTableElement* T = Table();
    const TMeasure W = StyleWidth(this);
    // Without a width of its own the cell follows the table. A percentage counts as relative only
    // if the table's width is relative too, and any other width does not.
    if (W.GetAuto())
        return T && T->RelativeWidth();
    return W.FMUnit == muPercent && Parent() && T && T->RelativeWidth();
}
