/*
 * Lays out tables: rows size their cells from the column positions and record the heights that
 * spanning cells ask for, then the table spreads those heights, applies its own CSS height and
 * places the rows. Unpaged, CalcLayout lays the rows out itself; paged, it leaves that to
 * LayOutPagedRows and returns False when the table moves on whole. BeforeCalcLayout resets the
 * page state and the two Advance methods move it on, and a paged CalcLayout takes its first rows
 * from there. FLastRow is a grid index, headers included, while CalcLayout runs and a body index
 * once it has finished.
 */
#include "pressbench/elements/tables/table_layout.h"

#include "pressbench/elements/tables/table_layout_support.h"
#include "pressbench/elements/tables/table_model.h"
#include "pressbench/elements/tables/table_paging.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/layout_services.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/paged_lines.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// Nested content deeper than this is not searched for images.
constexpr int ImageSearchDepth = 256;

// Callers static_cast the node after a True answer, so this must go on refusing nodes that are not
// a TTableCell.
bool IsPlainCell(THtNode* N)
{
    const TTableCell* C = AsTablePart<TTableCell>(N);
    return C && C->Display() != dsNone;
}

bool HasBorders(const TElement* E)
{
    return E->Style() && E->Style()->GeneralProps.Has(cgBorder);
}

float RowHeight(const TElement* R)
{
    return R->CalcHeight();
}

// Halves to even, as the rows' growth is rounded.
float RoundEven(float V)
{
    // In the default rounding mode ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    return std::nearbyint(V);
}

// An automatic height comes back as 0 with Auto set, so callers must look at Auto to tell it from
// a height of 0. Relative is set only for a height that is not automatic.
float CSSHeight(const TElement* E, bool& Auto, bool& Relative)
{
    TMeasure H;
    if (E->Style())
        E->Style()->Height(H);
    Auto = H.GetAuto();
    Relative = !Auto && H.Relative();
    return Auto ? 0 : H.GetValue();
}

bool BlankChar(QChar C)
{
    // Besides control characters and the space, the no-break space, soft hyphen, zero width space
    // and zero width no-break space count as blank.
    const ushort U = C.unicode();
    return U <= 32 || U == 0x00A0 || U == 0x00AD || U == 0x200B || U == 0xFEFF;
}

bool OutOfFlowOrFloated(const TElement* E)
{
    const TElementPosition P = E->Position();
    return P == epAbsolute || P == epFixed || P == epRunning || E->IsFloated();
}

// Visible content: non-blank text, a replaced element above 2.5 x 2.5 px,
// or an in-flow element holding such.
bool HasVisibleContent(const TElement* E, int Depth)
{
    // Content nested too deeply counts as not visible, which also bounds the recursion.
    if (Depth > ImageSearchDepth || E->Display() == dsNone)
        return false;
    if (E->Flags.Has(efText))
        return std::any_of(E->Content().begin(), E->Content().end(), [](QChar C) { return !BlankChar(C); });
    if (OutOfFlowOrFloated(E))
        return false;
    if (E->IsReplacedElement())
        return E->CalcWidth() > 2.5f && E->CalcHeight() > 2.5f;
    for (int i = 0; i < E->Count(); ++i)
        if (const TElement* C = E->ChildElement(i); C && HasVisibleContent(C, Depth + 1))
            return true;
    return false;
}

// A replaced element counts when it is laid out as a block, table or list item or has a flow of
// its own. One that stands in a text line without a flow does not.
bool CountsAsImage(const TElement* E)
{
    const TDisplayStyle D = E->Display();
    return E->IsReplacedElement() && (D == dsBlock || D == dsTable || D == dsListItem || E->SelfFlow);
}

// The height of the tallest counted replaced element under E.
float TallestImage(const TElement* E, int Depth)
{
    // A counted element is measured and not searched further; others are searched through their
    // children. The result is 0 when nothing counts.
    float Result = 0;
    for (int i = 0; i < E->Count() && Depth < ImageSearchDepth; ++i) {
        const TElement* C = E->ChildElement(i);
        if (!C || C->Display() == dsNone)
            continue;
        Result = std::max(Result, CountsAsImage(C) ? C->CalcHeight() : TallestImage(C, Depth + 1));
    }
    return Result;
}

// The first counted replaced element under E at least M high.
const TElement* FirstImageOf(const TElement* E, float M, int Depth)
{
    // Searches depth first in child order. M comes from TallestImage, which reads the same
    // CalcHeight values, so the comparison finds the tallest element itself; a lower counted one
    // is passed over.
    for (int i = 0; i < E->Count() && Depth < ImageSearchDepth; ++i) {
        const TElement* C = E->ChildElement(i);
        if (!C || C->Display() == dsNone)
            continue;
        if (CountsAsImage(C)) {
            if (C->CalcHeight() >= M)
                return C;
        } else if (const TElement* Found = FirstImageOf(C, M, Depth + 1))
            return Found;
    }
    return nullptr;
}

}  // namespace

bool NoCellImageGrowFit()
{
    // The variable is read once, on the first call, and later changes to it have no effect while
    // the program runs. call_once lets layouts on several threads ask at the same time.
    static std::once_flag Once;
    static bool Value = false;
    std::call_once(Once, [] { Value = qEnvironmentVariable("QM_NO_CELLIMGROWFIT") == u"1"; });
    return Value;
}

// True when the tallest image takes at least half of the row and nothing visible stands before it
// in its cell. In a row 300 px high an image of 150 qualifies and one of 140 does not. A row
// higher than the page bottom is refused at once, as it cannot be kept whole.
bool RowHasLeadingTallImage(const TTableRow* ARow)
{
    const THtDocument* Doc = ARow->GetDocument();
    if (NoCellImageGrowFit() || !Doc || Doc->PageBottom() < RowHeight(ARow))
        return false;
    const float M = TallestImage(ARow, 0);
    if (M <= 0 || M < RowHeight(ARow) / 2)
        return false;
    const TElement* Image = FirstImageOf(ARow, M, 0);
    // Climbs from the image to the child of its cell and looks at the earlier siblings on each
    // level. The climb stops below the row, so neighbouring cells do not matter.
    for (const TElement* P = Image; P && P->Parent() && P->Parent() != ARow; P = P->Parent())
        for (const TElement* S = P->Previous(); S; S = S->Previous())
            if (HasVisibleContent(S, 0))
                return false;
    return Image != nullptr;
}

// ---------------------------------------------------------------------------
// Rows

bool TTableRow::CalcLayout()
{
    // Table is tested first because SpansAboveSatisfied uses it unchecked. The footnote variant
    // receives LayoutCells as a callback; in the other cases the cells are laid out directly.
    if (Table && FootnoteCellsApply() && SpansAboveSatisfied())
        return CalcLayoutFootnoteCells([this] { return LayoutCells(); });
    return LayoutCells();
}

// Sets the cells' boxes, the row's height and the span heights. The result is True when a cell's
// layout returned True, or when the row is hidden or has no visible cell.
bool TTableRow::LayoutCells()
{
    // Span heights are raised by maximum further down, so values of an earlier layout would keep
    // the spans too high if they stayed.
    ClearSpanHeights();
    if (Display() == dsNone) {
        FInnerHeight = 0;
        return true;
    }
    if (!Table)
        return TElement::CalcLayout();
    TTableElement* T = Table;
    bool Auto = true;
    bool Relative = false;
    const float CSSH = CSSHeight(this, Auto, Relative);
    // The CSS height is the starting value, and cells can only raise it.
    ContentHeight = CSSH;
    MaxTopBorder = 0;
    MaxBottomBorder = 0;
    FRelativeHeight = Relative;
    FFixedHeight = !Auto && !Relative;
    const bool Collapsed = T->Collapsed();
    const bool Bordered = Collapsed && HasBorders(T);
    const float TR = Bordered ? T->BorderRight : 0;
    const float TT = Bordered && Row == 0 ? T->BorderTop : 0;
    const int LastCol = T->ColCount() - 1;

    bool Result = true;
    bool First = true;
    for (int i = 0; i < Count(); ++i) {
        if (!IsPlainCell(GetNode(i)))
            continue;
        auto* Cell = static_cast<TTableCell*>(GetNode(i));
        // The first visible cell turns the result to False; from then on one cell that reports
        // True is enough.
        if (First)
            Result = false;
        const bool CellBorders = HasBorders(Cell);
        const float CL = CellBorders ? Cell->BorderLeft : 0;
        const float CR = CellBorders ? Cell->BorderRight : 0;
        // The table's left border concerns a row's first cell only if it stands in column 0. A
        // cell pushed to the right by a span from above does not touch that border.
        const float L = First && Collapsed && Cell->Col() == 0 ? T->BorderLeft : 0;
        First = false;
        float Left = T->Columns ? T->Columns->ColLeft(Cell->Col(), Cell->ColSpan()) : 0;
        float Right = Left + (T->Columns ? T->Columns->ColSpanWidth(Cell->Col(), Cell->ColSpan()) : 0);
        // Collapsed borders are shared, so the cell's box reaches half a border beyond its
        // columns. With borders of 2, inner columns from 100 to 200 give a box from 99 to 201. In
        // the last column the right side grows by the smaller of the table's and the cell's border
        // instead.
        if (Collapsed) {
            Left -= (CL + L) / 2;
            Right += Cell->Col() + Cell->ColSpan() - 1 >= LastCol ? std::min(TR, CR) : CR / 2;
        }
        const float Top = Collapsed ? -(Cell->BorderTop + TT) / 2 : 0;
        MaxTopBorder = std::max(MaxTopBorder, Cell->BorderTop);
        // The box starts with no height; the cell's layout determines it.
        Cell->OuterRect = {Left, Top, Right, Top};
        Cell->CalcRects();
        Cell->FInnerWidth = Right - Left - Cell->InnerDeltaX() - CL - CR;
        Cell->SizeFlags.Include(sfDefiniteWidth);
        Cell->FInnerHeight = 0;
        SyncTableBlock(Cell);
        if (Cell->CalcLayout())
            Result = true;
        // In the collapsed model half of each horizontal border belongs to the neighbour: borders
        // of 2 above and 4 below add 3 to the height, not 6.
        const float Factor = Collapsed ? 0.5f : 1.0f;
        const float H = Cell->InnerDeltaY() + Cell->InnerHeight() + (Cell->BorderTop + Cell->BorderBottom) * Factor;
        // A spanning cell does not raise this row. Its height is kept per span count, and
        // DistributeSpanHeights later spreads what the rows do not cover.
        if (const int K = Cell->GetRowSpan(); K > 1)
            SetSpanHeight(K, std::max(H, GetSpanHeight(K)));
        else {
            ContentHeight = std::max(H, ContentHeight);
            MaxBottomBorder = std::max(MaxBottomBorder, Cell->BorderBottom);
            // A cell with a definite height fixes the row's height. These two flags decide later
            // whether GrowRows passes the row over and whether ShrinkRows may reduce it; with
            // several such cells the last one sets FRelativeHeight.
            if (Cell->SizeFlags.Has(sfDefiniteHeight)) {
                FFixedHeight = true;
                FRelativeHeight = !Cell->SizeFlags.Has(sfFixedHeight);
            }
        }
        // White space between cells takes no room.
        if (THtLineBlock* B = Cell->FirstRun())
            for (THtLineBlock* S = B->NextBlock(); S && S->Flags.Has(trfSpace); S = S->NextBlock())
                S->Flags.Include(trfHidden);
    }

    FInnerHeight = FFixedHeight || Relative ? std::max(ContentHeight, CSSH) : ContentHeight;
    // The maximum height does not cut content: a maximum of 50 with content of 80 acts as 80. The
    // minimum is applied after it and wins, and the height dragged by the user comes last and wins
    // over both.
    FInnerHeight = std::max(MinHeight(), std::min(std::max(MaxHeight(), ContentHeight), FInnerHeight));
    FInnerHeight = std::max(float(UserHeight()), FInnerHeight);
    FInnerWidth = T->InnerWidth();
    const float KeptHeight = FInnerHeight;
    OuterRect.Right = OuterRect.Left + FInnerWidth;
    OuterRect.Bottom = OuterRect.Top + KeptHeight;
    CalcRects();
    SyncTableBlock(this);
    if (SelfFlow) {
        // The row's flow prints from its first block with no end block set.
        SelfFlow->FirstBlocktoPrint = SelfFlow->FirstBlock;
        SelfFlow->LastBlocktoPrint = nullptr;
    }
    return Result;
}

// Tells whether the rows above this one already cover the spans that start above it. The row's own
// height is not known yet and does not count.
bool TTableRow::SpansAboveSatisfied() const
{
    const TTableElement* T = Table;
    // With a definite table height the rows may still be stretched or shrunk after their layout,
    // so the heights above are not final.
    if (T->SizeFlags.Has(sfDefiniteHeight))
        return false;
    const int Headers = int(T->Header.size());
    for (int i = 0; i < std::min(Row, T->RowCount()); ++i) {
        // Body rows before the page's first row are not on this page and ask for nothing here.
        if (i >= Headers && i - Headers < T->FFirstRow)
            continue;
        const TTableRow* R = T->Row(i);
        if (R->MaxRowSpan() <= 1)
            continue;
        if (i < Headers)
            return false;
        for (int k = 2; k <= R->MaxRowSpan(); ++k) {
            const float H = R->GetSpanHeight(k);
            if (H <= 0)
                continue;
            float Sum = 0;
            for (int j = i; j < std::min(Row, i + k - 1); ++j)
                Sum += RowHeight(T->Row(j)) + float(T->VCellSpacing);
            if (Sum < H)
                return false;
        }
    }
    return true;
}

// Gives the row its final height and stretches its cells to match. The heights of the spanned rows
// below must be final too, since RowsHeight reads them, and FLastRow must still be a grid index.
void TTableRow::UpdateHeight(float NewHeight)
{
    SetTableBoxBottom(this, OuterRect.Top + NewHeight);
    if (!SelfFlow || !Table)
        return;
    const TTableElement* T = Table;
    const bool Paged = Document && Document->Paged;
    const bool Collapsed = T->Collapsed();
    const bool Bordered = Collapsed && HasBorders(T);
    const float TB = Bordered ? T->BorderBottom : 0;
    const float TT = Bordered && Row == 0 ? T->BorderTop + MaxTopBorder : 0;
    float SpanMax = 0;
    int Steps = 0;
    for (THtLineBlock* B = SelfFlow->FirstBlock; B && Steps < LineBlockWalkLimit; B = B->NextBlock(), ++Steps) {
        TElement* C = B->E;
        if (C && C != this && !C->Flags.Has(efText) && C->Parent() == this) {
            const auto* Cell = C->Display() == dsTableCell ? AsTablePart<TTableCell>(C) : nullptr;
            int K = Cell ? Cell->GetRowSpan() : 1;
            // On a page a span ends with the page's last row. Row 3 with a span of 4 on a page
            // that ends at row 4 covers 4 - 3 + 1 = 2 rows; the result is at least 1.
            if (Paged)
                K = std::max(std::min(K, T->FLastRow - Row + 1), 1);
            C->OuterRect.Top = 0;
            C->OuterRect.Bottom = T->RowsHeight(Row, K);
            if (Collapsed) {
                C->OuterRect.Top = -(C->BorderTop + TT) / 2;
                if (Cell && Row + K >= T->RowCount())
                    C->OuterRect.Bottom += (C->BorderBottom + TB) / 2;
                else if (Paged && Row == T->FLastRow)
                    C->OuterRect.Bottom += std::min(TB, C->BorderBottom) / 2;
                else
                    C->OuterRect.Bottom += C->BorderBottom / 2;
            }
            // The rectangles are refreshed before the vertical alignment, which has to work with
            // the new height.
            C->CalcRects();
            SyncTableBlock(C);
            C->UpdateVAlign();
            if (C->SelfFlow)
                C->SelfFlow->UpdateContentRect({0, 0, C->CalcWidth(), C->CalcHeight()});
            // A spanning cell is higher than its row, so its height is remembered and the row's
            // content rectangle below is made high enough to hold it.
            if (K > 1)
                SpanMax = std::max(SpanMax, C->CalcHeight());
        }
        if (B == SelfFlow->LastBlock)
            break;
    }
    const TRectF Border = BorderRect();
    SelfFlow->ContentRect = {0, 0, Border.Right - Border.Left, std::max(SpanMax, Border.Bottom - Border.Top)};
}

// ---------------------------------------------------------------------------
// Table: row services

float TTableElement::RowsHeight(int Index, int Count) const
{
    // Spacing counts between rows and not after the last one: three rows of 20 with a spacing of 2
    // give 64. Indexes outside the table are cut off, and an empty range gives 0.
    float Sum = 0;
    bool Any = false;
    for (int i = std::max(Index, 0); i < std::min(Index + Count, RowCount()); ++i) {
        Sum += RowHeight(Row(i)) + float(VCellSpacing);
        Any = true;
    }
    return Any ? Sum - float(VCellSpacing) : 0;
}

// Grows the rows under the spans that start in row Index until they cover the recorded heights.
// Those rows must have been laid out before. Nothing is done when the row alone is as high as its
// largest span height.
void TTableElement::DistributeSpanHeights(int Index)
{
    if (Index < 0 || Index >= RowCount())
        return;
    TTableRow* R = Row(Index);
    if (R->MaxRowSpan() <= 1 || RowHeight(R) >= R->MaxSpanHeight())
        return;
    const bool Paged = Document && Document->Paged;
    const auto Grow = [](TTableRow* Target, float By) { SetTableBoxBottom(Target, Target->OuterRect.Bottom + By); };
    // Short spans come first, so the growth they cause already counts when the longer ones are
    // summed.
    for (int k = 2; k <= R->MaxRowSpan(); ++k) {
        const float H = R->GetSpanHeight(k);
        if (H <= 0)
            continue;
        // E is the last spanned row, held inside the table and, when spans give their height to
        // the last row, also inside the page.
        int E = std::min(RowCount() - 1, Index + k - 1);
        if (SpanToLastRow() && Paged)
            E = std::min(E, std::max(FLastRow, Index));
        float Sum = 0;
        for (int j = Index; j <= E; ++j)
            Sum += RowHeight(Row(j)) + float(VCellSpacing);
        float G = H - Sum;
        if (G <= 0)
            continue;
        if (SpanToLastRow()) {
            Grow(Row(E), RoundEven(G));
            continue;
        }
        // The missing height is shared in whole pixels. For 11 px over three rows Q is 4, and the
        // rows grow by 4, 4 and 3, the last one getting what remains.
        float Q = RoundEven(G / float(E - Index + 1));
        for (int j = Index; j <= E && G > 0; ++j) {
            // The page's last row takes the whole remainder, because rows behind it are not on
            // this page. Raising Q to the same amount uses G up, so those rows get no growth.
            if (Paged && j == FLastRow) {
                Grow(Row(j), RoundEven(G));
                Q = RoundEven(G);
            } else
                Grow(Row(j), RoundEven(std::min(G, Q)));
            G -= Q;
        }
    }
}

// The smallest span among the visible cells that are not completely drawn: spans of 3 and 2 give
// 2. One such cell without a span makes it 0, as does a row with no cells left to draw.
int TTableElement::CommonRowSpan(const TTableRow* ARow) const
{
    int Result = 0;
    for (int i = 0; i < ARow->Count(); ++i) {
        if (!IsPlainCell(ARow->GetNode(i)))
            continue;
        const auto* Cell = static_cast<const TTableCell*>(ARow->GetNode(i));
        if (Cell->Flags.Has(efCompletelyDrawn))
            continue;
        const int Span = Cell->GetRowSpan();
        if (Span < 2)
            return 0;
        Result = Result == 0 ? Span : std::min(Result, Span);
    }
    return Result;
}

// A row stays together when its style avoids breaks, when it is lower than a tenth of the page or
// when a tall image leads it. A row higher than the page bottom is not kept whatever the reason,
// as it would not fit on the next page either.
bool TTableElement::KeepRowTogether(int Index) const
{
    const TTableRow* R = Row(Index);
    bool Keep = (TableBoxAvoidsBreak(R) && !InBreakableAbsoluteContext(R))
                || (Document && RowHeight(R) < Document->PageHeightPixels / 10);
    if (!Keep)
        Keep = RowHasLeadingTallImage(R);
    return Document && Document->PageBottom() < RowHeight(R) ? false : Keep;
}

// Estimates the table's full height from the body rows of the current page and compares it with
// the page plus 15 percent. With a page bottom of 1000, headers of 50 and 40 body rows averaging
// 30, the estimate is 1250, above 1150, so the answer is True.
bool TTableElement::TooTallForPage() const
{
    const float Bottom = Document ? Document->PageBottom() : 0;
    if (Bottom <= 0)
        return false;
    // A last row that is not whole is left out of both the count and the sum, so that a partial
    // height does not lower the average.
    const int N = FLastRow - FFirstRow + (FLastRowWhole ? 1 : 0);
    if (N <= 0 || Body.empty())
        return false;
    float H = 0;
    for (const TTableRow* R : Header)
        H += RowHeight(R) + float(VCellSpacing);
    float B = 0;
    const int Last = FLastRowWhole ? FLastRow : FLastRow - 1;
    for (int j = std::max(FFirstRow, 0); j <= std::min(Last, int(Body.size()) - 1); ++j)
        B += RowHeight(Body[j]) + float(VCellSpacing);
    return Bottom * 1.15f < H + B / float(N) * float(Body.size());
}

void TTableElement::SetIncomplete()
{
    // A table in an absolute context keeps its drawn state even when rows remain.
    if (!InAbsoluteContext())
        ClearDrawn(*this, true, false);
}

// Shares X among the rows without a fixed height, or among all rows of the range when each is
// fixed. For 60 px over four rows, one of them fixed, the other three grow by 20.
void TTableElement::GrowRows(int First, int Last, float X)
{
    const int N = Last - First + 1;
    if (N <= 0)
        return;
    int Free = 0;
    for (int i = First; i <= Last; ++i)
        if (!Row(i)->FFixedHeight)
            ++Free;
    const float Share = X / float(Free > 0 ? Free : N);
    float Remaining = X;
    for (int i = First; i <= Last && Remaining >= 0; ++i) {
        TTableRow* R = Row(i);
        if (Free > 0 && R->FFixedHeight)
            continue;
        SetTableBoxBottom(R, R->OuterRect.Bottom + std::min(Share, Remaining));
        Remaining -= Share;
    }
}

// Takes X from the rows whose fixed height is relative, in proportion to their heights; other rows
// stay as they are. Rows of 60 and 40 with X = 30 shrink to 42 and 28. An X above their total
// leaves them with no height.
void TTableElement::ShrinkRows(int First, int Last, float X)
{
    float Total = 0;
    int Count = 0;
    for (int i = First; i <= Last; ++i)
        if (const TTableRow* R = Row(i); R->FFixedHeight && R->FRelativeHeight) {
            Total += RowHeight(R);
            ++Count;
        }
    if (Count == 0)
        return;
    for (int i = First; i <= Last; ++i)
        if (TTableRow* R = Row(i); R->FFixedHeight && R->FRelativeHeight)
            SetTableBoxBottom(R,
                              R->OuterRect.Top + RowHeight(R) * (Total - std::min(X, Total)) / std::max(Total, 1.0f));
}

// ---------------------------------------------------------------------------
// Table: paging state

void TTableElement::BeforeCalcLayout()
{
    TElement::BeforeCalcLayout();
    FIgnoreMarkLast = UnknownRowMark;
    NotePagerWrite();
    // These values stand for the time before the first page. With both previous-row fields at -1,
    // a paged CalcLayout starts at header row 0 and body row 0.
    FFirstRow = 0;
    FPrevLastRow = -1;
    FCarryRows = 0;
    FCarryCount = 0;
    FSpanGroupOpen = false;
    FFirstHeaderRow = 0;
    FPrevHeaderRow = -1;
    FLastHeaderRow = 0;
    FHeaderSplit = false;
    FHeaderCarry = false;
    HeaderRepeat = true;
}

// Mixes the row position into the base mark, so that the mark changes as the table moves on. From
// a base of 0, first row 0 and previous row -1 give 32; a previous row of 4 gives 37. The
// arithmetic is unsigned and may wrap.
quint32 TTableElement::PagerOwnMark() const
{
    quint32 Mark = TElement::PagerOwnMark();
    Mark = Mark * 31u + quint32(FFirstRow + 1);
    return Mark * 31u + quint32(FPrevLastRow + 2);
}

// Chooses the header row the next page begins with, from what the current page placed.
void TTableElement::AdvanceHeaderPageState()
{
    const int LastHeader = int(Header.size()) - 1;
    const bool Done = FLastHeaderRow >= LastHeader && FHeaderPlaced && !FHeaderSplit;
    // A header that needed more than one page is not repeated once done.
    if (Done && ((FPrevLastRow >= 0 && FFirstHeaderRow > 0) || FHeaderCarry))
        HeaderRepeat = false;
    // Stored after the test above, which needs the value left by the page before.
    FHeaderCarry = FHeaderSplit;
    // A split row is continued and a row that was not placed is tried again. After placed rows the
    // header restarts at 0 if it is complete and repeats, and otherwise goes on with the next row.
    // A complete header of two rows that no longer repeats gives 2, a range with no rows to show.
    if (FHeaderSplit)
        FFirstHeaderRow = FLastHeaderRow;
    else if (FHeaderPlaced)
        FFirstHeaderRow = HeaderRepeat && FLastHeaderRow >= LastHeader ? 0 : FLastHeaderRow + 1;
    else
        FFirstHeaderRow = FLastHeaderRow;
    // CalcLayout adds 1 to this field to get its first header row, so the two must stay one apart.
    FPrevHeaderRow = std::max(FFirstHeaderRow - 1, -1);
}

// Sets the last body row that is finished; the next page starts one row later. It reads FLastRow
// as a body index, so it has to run after CalcLayout.
void TTableElement::AdvanceBodyPageState()
{
    const bool Paged = Document && Document->Paged;
    NotePagerWrite();
    // When the page ended inside an open span group, the next page starts again at the group's
    // first row. A group from row 4 on a page that ends with row 7 gives FPrevLastRow = 3 and
    // FCarryRows = 3, or 2 when row 7 itself was split.
    if (FSpanGroupOpen && FLastRow >= FSpanGroupStart) {
        FPrevLastRow = FSpanGroupStart - 1;
        FCarryGroupStart = FSpanGroupStart;
        FCarryGroupEnd = FSpanGroupEnd;
        FCarryRows = FLastRow - FSpanGroupStart - (FSpanGroupSplit && FSpanGroupSplitRow == FLastRow ? 1 : 0);
    } else {
        const bool LastDone =
            FLastRow < 0 || FLastRow >= int(Body.size()) || Body[FLastRow]->Flags.Has(efCompletelyDrawn);
        // A last row that is not whole or, when paged, not completely drawn is left unfinished, so
        // the next page begins with it.
        FPrevLastRow = FLastRowWhole && (!Paged || LastDone) ? FLastRow : FLastRow - 1;
    }
    FPrevLastRow = std::max(FPrevLastRow, -1);
    // Carried rows belong to one group and are dropped when the next page does not start at that
    // group's first row.
    if (FPrevLastRow + 1 != FCarryGroupStart)
        FCarryRows = 0;
}

// ---------------------------------------------------------------------------
// Table: layout

namespace {

TTableRow* GroupRowAt(TElement* Group, int i)
{
    // The tag first: it skips the text between the rows without a cast.
    THtNode* N = Group->GetNode(i);
    return N->Tag() == u"tr" ? dynamic_cast<TTableRow*>(N) : nullptr;
}

// The row must name this table and also be the one stored at its index, so a row with an outdated
// index does not pass.
bool InGrid(const TTableElement& T, const TTableRow* R)
{
    return R->Table == &T && R->Row >= 0 && R->Row < T.RowCount() && T.Row(R->Row) == R;
}

// The group's rows that print, FirstShown to LastShown, in child order.
void FindPrintedRows(TTableElement& T, TElement* Group, int FirstShown, int LastShown, TTableRow*& FirstPrinted,
                     TTableRow*& LastPrinted)
{
    // A group's grid rows have consecutive indexes in child order, so the
    // page's rows are found from the group's first and last grid row and the
    // page range, without walking every row on every page.
    TTableRow* FirstInGrid = nullptr;
    TTableRow* LastInGrid = nullptr;
    for (int i = 0; i < Group->Count() && !FirstInGrid; ++i)
        if (TTableRow* R = GroupRowAt(Group, i); R && InGrid(T, R))
            FirstInGrid = R;
    for (int i = Group->Count() - 1; i >= 0 && !LastInGrid; --i)
        if (TTableRow* R = GroupRowAt(Group, i); R && InGrid(T, R))
            LastInGrid = R;
    // If a first grid row exists the backward search finds one too, at worst the same row, so this
    // test covers both pointers. Returning here leaves the results null: nothing of the group
    // prints.
    if (!FirstInGrid)
        return;
    // The printed rows are where the page and the group overlap: a group of rows 5 to 20 on a page
    // of rows 10 to 30 prints 10 to 20.
    const int Low = std::max(FirstShown, FirstInGrid->Row);
    const int High = std::min(LastShown, LastInGrid->Row);
    if (Low > High)
        return;
    TTableRow* Lowest = T.Row(Low);
    TTableRow* Highest = T.Row(High);
    if (Lowest->Parent() == Group && Highest->Parent() == Group && Lowest->Table == &T && Highest->Table == &T) {
        FirstPrinted = Lowest;
        LastPrinted = Highest;
        return;
    }
    // Rows edited in since the grid was built: look at every row.
    for (int i = 0; i < Group->Count(); ++i) {
        TTableRow* R = GroupRowAt(Group, i);
        if (R && R->Table == &T && R->Row >= FirstShown && R->Row <= LastShown) {
            FirstPrinted = FirstPrinted ? FirstPrinted : R;
            LastPrinted = R;
        }
    }
}

// The group's box spans its first to its last row; with its own flow the
// box becomes the flow's content rectangle and the flow prints the rows of
// the current page.
void UpdateRowGroupRect(TTableElement& T, TElement* Group, int FirstShown, int LastShown)
{
    if (!Group)
        return;
    TTableRow* First = nullptr;
    TTableRow* Last = nullptr;
    for (int i = 0; i < Group->Count() && !First; ++i)
        First = GroupRowAt(Group, i);
    for (int i = Group->Count() - 1; i >= 0 && !Last; --i)
        Last = GroupRowAt(Group, i);
    if (!First)
        return;
    TRectF R = First->OuterRect;
    R.Bottom = Last->OuterRect.Bottom;
    TFlow* F = Group->SelfFlow.get();
    // Without a flow of its own the group simply takes the rectangle of its rows. With one, the
    // rectangle goes to the flow and the group's box is emptied.
    if (!F) {
        Group->OuterRect = R;
        return;
    }
    TTableRow* FirstPrinted = nullptr;
    TTableRow* LastPrinted = nullptr;
    FindPrintedRows(T, Group, FirstShown, LastShown, FirstPrinted, LastPrinted);
    F->ContentRect = R;
    Group->OuterRect = {};
    // The end block is exclusive, so it is the one after the last printed row. With no row to
    // print, start and end are the same block and the range is empty.
    F->FirstBlocktoPrint = FirstPrinted ? FirstPrinted->FirstRun() : F->FirstBlock;
    F->LastBlocktoPrint =
        LastPrinted && LastPrinted->FirstRun() ? LastPrinted->FirstRun()->NextBlock() : F->FirstBlocktoPrint;
    if (!FirstPrinted)
        F->LastBlocktoPrint = F->FirstBlocktoPrint;
}

bool OverflowClips(const TElement* E)
{
    const TElementStyle* S = E->Style();
    return S && S->OverflowY() != eoVisible;
}

}  // namespace

bool TTableElement::CalcLayout()
{
    const bool Paged = Document && Document->Paged;
    NotePagerWrite();
    FFirstRow = std::max(FFirstRow, 0);
    // A paged layout continues behind the last finished header and body rows; the Advance methods
    // must have set these fields for the page before.
    if (Paged) {
        FFirstRow = FPrevLastRow + 1;
        FFirstHeaderRow = FPrevHeaderRow + 1;
    }
    if (Display() == dsNone)
        return true;
    TTablePageContext C;
    C.InFixed = InFixedContext();

    CalcSizeFlags(false);
    ReadContainerMargins();
    const float DX = InnerDeltaX() + OuterDeltaX();
    CalcInnerWidth(MaxWidth(), MinWidth(), DX);
    // Columns come before the rows, because LayoutCells takes each cell's left edge and width from
    // them.
    CalcTableColumns();
    OuterRect.Right = OuterRect.Left + InnerWidth() + DX;
    OuterRect.Bottom = OuterRect.Top + InnerHeight() + InnerDeltaY() + OuterDeltaY();
    // The document's content size is kept here and put back after the rows have been laid out, so
    // their layout does not change it.
    const float KeptDocWidth = Document ? Document->ContentWidth : 0;
    const float KeptDocHeight = Document ? Document->ContentHeight : 0;

    const int Headers = int(Header.size());
    // Read before the caption is laid out. Compared with the state afterwards, it tells whether
    // the caption is the first content on the page.
    C.HadContent = Paged && Document->PageHasContent();
    float CaptionHeight = 0;
    if (Caption && Caption->Display() != dsNone) {
        Caption->OuterRect = {0, 0, InnerWidth(), 0};
        Caption->CalcRects();
        SyncTableBlock(Caption);
        Caption->CalcLayout();
        CaptionHeight = Caption->CalcHeight();
        C.CaptionSet = Paged && !C.HadContent && Document->PageHasContent();
    }
    C.Y = CaptionHeight;

    if (!Paged) {
        // The page state of a table laid out whole: a flex container's trial
        // layout lays its tables out unpaged and prints them on one page.
        HeaderFit = true;
        FHeaderPlaced = true;
        FHeaderSplit = false;
        FLastRowWhole = true;
        FSpanGroupOpen = false;
        FSpanGroupSplit = false;
        FCarryCount = 0;
        FLastHeaderRow = std::max(Headers - 1, 0);
        FLastRow = RowCount() - 1;
        // Spans are spread in a second loop, since a span needs the heights of rows below its own.
        for (int i = 0; i < RowCount(); ++i)
            if (i < Headers || i - Headers >= FFirstRow)
                Row(i)->CalcLayout();
        for (int i = 0; i < RowCount(); ++i)
            DistributeSpanHeights(i);
    } else {
        // The rows start below the caption, so its height is part of their top position on the
        // surface.
        C.Top = GetSurfaceTop() + InnerRect().Top + C.Y;
        if (!LayOutPagedRows(*this, C)) {
            // Moved whole: nothing of it prints on this page.
            if (SelfFlow)
                SelfFlow->FirstBlocktoPrint = SelfFlow->LastBlocktoPrint = SelfFlow->FirstBlock;
            return false;
        }
    }

    // Explicit heights.
    if (Document) {
        Document->ContentWidth = KeptDocWidth;
        Document->ContentHeight = KeptDocHeight;
    }
    const float Spacing = float(VCellSpacing);
    // The space above the first row is one spacing or, with collapsed borders, half of that row's
    // thickest top border.
    const float FirstGap = !Collapsed() ? Spacing : (RowCount() > 0 ? Row(0)->MaxTopBorder / 2 : 0);
    if (SizeFlags.Has(sfDefiniteHeight) && !OverflowClips(this)) {
        // With separate borders the spacing above the first and below the last row belongs to the
        // height that is compared.
        const float Rows = RowsHeight(0, FLastRow + 1) + (Collapsed() ? 0 : 2 * Spacing);
        CalcInnerHeight();
        if (InnerHeight() > Rows) {
            float Extra = InnerHeight() - Rows;
            if (Paged && !InAbsoluteContext()) {
                // A table that goes on to another page is not stretched; the extra height waits
                // for the page with the last row.
                if (FLastRow < RowCount() - 1)
                    Extra = 0;
                else {
                    float V = CaptionHeight + FirstGap;
                    for (int i = 0; i <= FLastRow; ++i)
                        if (i < Headers || i - Headers >= FFirstRow)
                            V += RowHeight(Row(i)) + Spacing;
                    const float ContentTop = GetSurfaceTop() + InnerRect().Top;
                    // The growth is limited to the room left on the page. With 200 px to add, a
                    // page bottom at 800, content from 500 and 250 px in use, 50 px are added.
                    Extra = std::min(Extra, std::max(Document->PageBottom() - ContentTop - V, 0.0f));
                }
            }
            if (Extra > 0)
                GrowRows(0, FLastRow, Extra);
        } else
            ShrinkRows(0, FLastRow, Rows - InnerHeight());
    }

    // Placement.
    float Y = CaptionHeight + FirstGap;
    // Header rows show on every page while they repeat, and on the pages
    // that carry a header split over pages.
    const bool HeadersShown = !Paged || HeaderRepeat || !HeaderFit;
    const int HeadFirst = Paged ? FFirstHeaderRow : 0;
    const int HeadLast = HeadersShown ? (Paged ? std::min(FLastHeaderRow, Headers - 1) : Headers - 1) : -1;
    // i is a grid index: header rows are tested against the header range and body rows against the
    // page's first body row.
    const auto Shown = [&](int i) { return i >= Headers ? i - Headers >= FFirstRow : i >= HeadFirst && i <= HeadLast; };
    for (int i = 0; i <= std::min(FLastRow, RowCount() - 1); ++i) {
        if (!Shown(i))
            continue;
        TTableRow* R = Row(i);
        MoveTableBox(R, 0, Y);
        R->CalcRects();
        // This runs after the growing and shrinking above, because a spanning cell takes its
        // height from the rows below as well.
        R->UpdateHeight(RowHeight(R));
        Y += RowHeight(R) + Spacing;
    }

    FInnerHeight = Y;
    ContentWidth = InnerWidth();
    ContentHeight = Y;
    TMeasure H;
    if (Style())
        Style()->Height(H);
    // A clipping block table with a CSS height is cut to that height, but does not become higher
    // than its rows.
    if (OverflowClips(this) && !H.GetAuto() && Display() == dsBlock) {
        CalcInnerHeight();
        FInnerHeight = std::min(Y, InnerHeight());
    }
    // The inner size is kept across CalcRects and written back after it, so the size computed
    // above is the one that remains.
    const float KeptWidth = InnerWidth();
    const float KeptHeight = InnerHeight();
    OuterRect.Bottom = OuterRect.Top + KeptHeight + InnerDeltaY() + OuterDeltaY();
    if (THtLineBlock* B = FirstRun()) {
        B->SetXSize(CalcWidth());
        B->SetYSize(CalcHeight());
        B->Ascent = CalcHeight();
    }
    CalcRects();
    FInnerWidth = KeptWidth;
    FInnerHeight = KeptHeight;

    // FLastRow is still a grid index here and can be compared with RowCount().
    if (FLastRow < RowCount() - 1)
        SetIncomplete();
    if (Collapsed())
        OuterRect.Right -= BorderRight / 2;
    // From here on FLastRow counts body rows: with two header rows, grid row 6 becomes 4. Code
    // above this line needs the grid index, while AdvanceBodyPageState and TooTallForPage read the
    // body index.
    FLastRow -= Headers;

    const int FirstShown = Paged ? Headers + FFirstRow : 0;
    const int LastShown = FLastRow + Headers;
    // The header group prints the header range; the bodies and the footer group share the page's
    // body range.
    UpdateRowGroupRect(*this, THead, HeadFirst, HeadLast);
    for (TElement* Group : TBodies)
        UpdateRowGroupRect(*this, Group, FirstShown, LastShown);
    UpdateRowGroupRect(*this, TFoot, FirstShown, LastShown);

    if (TFlow* F = SelfFlow.get()) {
        // The table's flow prints all its blocks; the choice of rows is made in the flows of the
        // row groups.
        F->FirstBlocktoPrint = F->FirstBlock;
        F->LastBlocktoPrint = F->LastBlock ? F->LastBlock->NextBlock() : nullptr;
        F->ContentRect = {0, 0, CalcWidth(), CalcHeight()};
        // Designer insertion marks are painted just outside the table.
        const THtDocument* Doc = GetDocument();
        if (Doc && (Doc->HostOptions.Has(hoAddColMarks) || Doc->HostOptions.Has(hoAddRowMarks)))
            F->ContentRect = {-10, -10, CalcWidth() + 10, CalcHeight() + 10};
    }
    return true;
}

// ---------------------------------------------------------------------------
// Table: services that read the layout

THtLineBlock* TTableElement::GetNearestLineBlockAt(float Y, float X)
{
    // Brings Y into the coordinates of the rows' boxes. On an edge shared by two rows the upper
    // one answers, and a point in a gap between rows goes to the base method.
    const float LY = Y - GetRealTop() - OuterRect.Top - TopDelta();
    for (int i = 0; i < RowCount(); ++i)
        if (TTableRow* R = Row(i); R->OuterRect.Top <= LY && LY <= R->OuterRect.Bottom)
            return R->GetNearestLineBlockAt(Y, X);
    return TElement::GetNearestLineBlockAt(Y, X);
}

void TTableElement::MouseEnter()
{
    TElement::MouseEnter();
    // The designer's grid depends on the pointer being over the table, so entering and leaving
    // both ask for a repaint while it is switched on.
    if (Document && Document->DesignerGrid)
        Document->NeedRepaint = true;
}

void TTableElement::MouseLeave()
{
    TElement::MouseLeave();
    if (Document && Document->DesignerGrid)
        Document->NeedRepaint = true;
}
