/*
 * Works out from the HTML tree how many pixels of content width a node's table cell offers.
 * AvailableWidthInCell starts at the node's parent; ContainerContentWidth climbs towards the page
 * and narrows the page width on the way back down, container by container. At a cell,
 * CellContentWidth takes the width outside the table, rebuilds the grid with BuildTableGrid, turns
 * its cells into column wishes with ColumnInputs and shares the table's width out with
 * DistributeWidths. No state outlives a call, as each table gets its own TGridBuild. The measure
 * helpers answer 0 for a width they cannot use, so callers test for values above 0.
 */
#include "pressbench/office/docx/docx_import_table_widths.h"

#include "pressbench/css/element_style.h"
#include "pressbench/css/styled_node.h"

#include <algorithm>
#include <exception>
#include <numeric>

namespace {

TStyledHTMLNode* Styled(THtNode* Node)
{
    // The layer test is what makes the cast valid. Null and nodes of other layers give null, which
    // callers use to end a climb or to skip a child.
    return Node && Node->InLayer(THtNode::nlStyled) ? static_cast<TStyledHTMLNode*>(Node) : nullptr;
}

TStyledHTMLNode* StyledParent(const TStyledHTMLNode* Node)
{
    return Styled(Node->Parent());
}

bool TagIn(const THtNode* Node, std::initializer_list<QStringView> Tags)
{
    // The comparison is case-sensitive, so only lower-case tags match the lists used here.
    return std::find(Tags.begin(), Tags.end(), QStringView(Node->Tag())) != Tags.end();
}

bool IsCellTag(const THtNode* Node)
{
    return TagIn(Node, {u"td", u"th"});
}

bool IsRowGroupTag(const THtNode* Node)
{
    return TagIn(Node, {u"tbody", u"thead", u"tfoot"});
}

double HorizontalBorders(TStyledHTMLNode* Node)
{
    TBaseElementStyle* S = Node->BaseStyle();
    return S ? double(S->BorderLeftWidthPx()) + S->BorderRightWidthPx() : 0;
}

double HorizontalPaddings(TStyledHTMLNode* Node)
{
    TBaseElementStyle* S = Node->BaseStyle();
    return S ? double(S->PaddingLeftPx()) + S->PaddingRightPx() : 0;
}

double MarginPx(TStyledHTMLNode* Node, TStyleMeasureOf Property)
{
    // Not clamped at 0 as in MeasurePx: a negative margin stays negative and widens the block in
    // BlockContentWidth.
    TMeasure M = StyleMeasure(Node, Property);
    return M.GetAuto() ? 0 : M.GetValue();
}

bool IsContentBox(TStyledHTMLNode* Node)
{
    TBaseElementStyle* S = Node->BaseStyle();
    return !S || S->BoxSizing() == bsContentbox;
}

// Pixels, or a percentage of Base, of a width; -1 for auto.
double ResolvedWidth(TStyledHTMLNode* Node, double Base)
{
    const TMeasure W = StyleMeasure(Node, &TBaseElementStyle::Width);
    if (const double Px = MeasurePx(W); Px > 0)
        return Px;
    if (const double Pct = MeasurePercent(W); Pct > 0)
        return Pct * Base / 100;
    // A width of 0 and a percentage inside calc end here too, because both helpers return 0 for
    // them.
    return -1;
}

// What BuildTableGrid collects while it walks the table.
struct TGridBuild
{
    bool Fixed = false;
    TDocxGridCells Cells;
    // Per grid column, the rows still covered by a cell, the current row included. The vector
    // grows but never shrinks, so its size also tells KeepUsedColumns how far the cells reached.
    std::vector<int> Remaining;
    // One entry per column that a col or colgroup spans; ColPx and ColPct are filled together and
    // keep equal lengths.
    TDocxDoubles ColPx;
    TDocxDoubles ColPct;
    // Counts col elements by their span; a colgroup standing in for its missing cols adds entries
    // but is not counted.
    int ColElements = 0;
    bool TooMany = false;

    void ClearRemaining() { std::fill(Remaining.begin(), Remaining.end(), 0); }

    void AddColumnEntry(TStyledHTMLNode* E, double Hint, bool IsCol)
    {
        const int Span = std::clamp(ParseSpanAttr(E->GetAttribute(u"span"), 1), 1, DocxSpanLimit);
        // An entry that does not fit is dropped whole: after 98 columns a span of 5 adds nothing,
        // while a later span of 2 still fits.
        if (ColPx.size() + std::size_t(Span) > std::size_t(DocxColumnEntryLimit))
            return;
        if (IsCol)
            ColElements += Span;
        const TMeasure W = StyleMeasure(E, &TBaseElementStyle::Width);
        double Px = MeasurePx(W);
        const double Pct = MeasurePercent(W);
        // The group's pixel width is only a fallback; a percentage on the col itself keeps it out.
        if (Px == 0 && Pct == 0)
            Px = Hint;
        ColPx.insert(ColPx.end(), std::size_t(Span), Px);
        ColPct.insert(ColPct.end(), std::size_t(Span), Pct);
    }

    void AddColGroup(TStyledHTMLNode* Group)
    {
        const double Hint = MeasurePx(StyleMeasure(Group, &TBaseElementStyle::Width));
        bool Any = false;
        for (int i = 0; i < Group->Count(); ++i) {
            TStyledHTMLNode* Col = Styled(Group->GetNode(i));
            if (!Col || Col->Tag() != u"col" || Col->Display() == dsNone)
                continue;
            AddColumnEntry(Col, Hint, true);
            Any = true;
        }
        // With no visible col inside, the group itself stands for as many columns as its own span
        // says.
        if (!Any)
            AddColumnEntry(Group, 0, false);
    }

    void AddCell(TStyledHTMLNode* Cell, int Col, int Span)
    {
        TDocxGridCell C;
        C.Node = Cell;
        C.Col = Col;
        C.Span = Span;
        C.Extra = HorizontalBorders(Cell) + HorizontalPaddings(Cell);
        const TMeasure W = StyleMeasure(Cell, &TBaseElementStyle::Width);
        C.Px = MeasurePx(W);
        if (C.Px > 0) {
            // Px is kept as a border-box width, like Min and Max later: width 100 with 10 of
            // padding and 2 of borders becomes 112. A border-box width already holds them.
            if (IsContentBox(Cell))
                C.Px += C.Extra;
        } else {
            C.Pct = MeasurePercent(W);
        }
        Cells.push_back(C);
    }

    // Places the row's cells from left to right. A is the next grid column and skips those still
    // covered from rows above: after a rowspan of 2 in column 0, the next row's first cell lands
    // in column 1.
    void AddRow(TStyledHTMLNode* Row)
    {
        int A = 0;
        for (int i = 0; i < Row->Count(); ++i) {
            TStyledHTMLNode* Cell = Styled(Row->GetNode(i));
            if (!Cell || !IsCellTag(Cell) || Cell->Display() == dsNone)
                continue;
            if (Cells.size() >= std::size_t(DocxGridCellLimit)) {
                TooMany = true;
                return;
            }
            while (std::size_t(A) < Remaining.size() && Remaining[std::size_t(A)] >= 1)
                ++A;
            const int Span = std::clamp(ParseSpanAttr(Cell->GetAttribute(u"colspan"), 1), 1, DocxSpanLimit);
            int Rows = ParseSpanAttr(Cell->GetAttribute(u"rowspan"), 1);
            // A rowspan of 0 means the rest of the row group, so it takes the largest count; Walk
            // clears it when the group ends.
            Rows = Rows == 0 ? DocxSpanLimit : std::min(Rows, DocxSpanLimit);
            if (Remaining.size() < std::size_t(A + Span))
                Remaining.resize(std::size_t(A + Span), 0);
            std::fill_n(Remaining.begin() + A, Span, Rows);
            AddCell(Cell, A, Span);
            A += Span;
        }
        // This row is used up, so a rowspan of 1 drops to 0 and frees its column for the next row.
        for (int& R : Remaining)
            if (R > 0)
                --R;
    }

    // Looks at the table's direct children and goes deeper only into row groups, so rows of a
    // nested table never enter this grid.
    void Walk(TStyledHTMLNode* Container)
    {
        for (int i = 0; i < Container->Count() && !TooMany; ++i) {
            TStyledHTMLNode* E = Styled(Container->GetNode(i));
            if (!E)
                continue;
            // A hidden row is passed over without counting down the row spans; a hidden row group
            // still ends them.
            if (E->Display() == dsNone) {
                if (IsRowGroupTag(E))
                    ClearRemaining();
                continue;
            }
            if (E->Tag() == u"tr") {
                AddRow(E);
            } else if (IsRowGroupTag(E)) {
                // Row spans do not cross row groups.
                ClearRemaining();
                Walk(E);
                ClearRemaining();
            } else if (E->Tag() == u"col") {
                AddColumnEntry(E, 0, true);
            } else if (E->Tag() == u"colgroup") {
                AddColGroup(E);
            }
        }
    }

    // Keeps only the used columns and renumbers the cells over them.
    int KeepUsedColumns()
    {
        const std::size_t N = std::max(Remaining.size(), ColPx.size());
        // Besides columns with a col width, only those where a cell starts count as used, since a
        // column merely spanned has no content of its own. Fixed layout keeps them all.
        std::vector<bool> Used(N, Fixed);
        for (std::size_t j = 0; j < ColPx.size(); ++j)
            if (ColPx[j] > 0 || ColPct[j] > 0)
                Used[j] = true;
        for (const TDocxGridCell& C : Cells)
            if (std::size_t(C.Col) < N)
                Used[std::size_t(C.Col)] = true;
        // Before[j] is the number of used columns left of j, which is also the new index of column
        // j. A colspan of 3 followed by a single cell gives Used 1,0,0,1 and Before 0,1,1,1,2, so
        // the cells move to columns 0 and 1 with a span of 1 each.
        std::vector<int> Before(N + 1, 0);
        for (std::size_t j = 0; j < N; ++j)
            Before[j + 1] = Before[j] + (Used[j] ? 1 : 0);
        for (TDocxGridCell& C : Cells) {
            const std::size_t From = std::min(std::size_t(C.Col), N);
            const std::size_t To = std::min(std::size_t(C.Col + C.Span), N);
            C.Col = Before[From];
            C.Span = std::max(1, Before[To] - Before[From]);
        }
        TDocxDoubles Px;
        TDocxDoubles Pct;
        for (std::size_t j = 0; j < ColPx.size(); ++j)
            if (Used[j]) {
                Px.push_back(ColPx[j]);
                Pct.push_back(ColPct[j]);
            }
        ColPx = std::move(Px);
        ColPct = std::move(Pct);
        return Before[N];
    }

    void MeasureCells()
    {
        for (TDocxGridCell& C : Cells) {
            if (Fixed) {
                // Fixed layout ignores content; equal dummy values make columns without a width
                // share evenly.
                C.Min = 0;
                C.Max = 1;
                continue;
            }
            C.Min = C.Node->MinContentWidth() + C.Extra;
            // With nowrap a pixel width also becomes the minimum, so the column cannot be squeezed
            // below it.
            if (C.Px > 0 && C.Node->HasAttribute(u"nowrap"))
                C.Min = std::max(C.Px, C.Min);
            C.Max = std::max(C.Min, C.Node->MaxContentWidth() + C.Extra);
        }
    }
};

// Spreads Amount over Columns[From, To) by the weights, equally when they
// add up to nothing.
void Spread(TDocxCellIns& Columns, int From, int To, double Amount, const TDocxDoubles& Weights,
            double TDocxCellIn::*Field)
{
    // Weights[0] belongs to column From, and the range must not be empty. Amount 30 with weights 1
    // and 2 adds 10 and 20; with weights 0 and 0 it adds 15 to each.
    const double Total = std::accumulate(Weights.begin(), Weights.end(), 0.0);
    for (int i = From; i < To; ++i) {
        const double Share = Total > 0 ? Weights[std::size_t(i - From)] / Total : 1.0 / (To - From);
        Columns[std::size_t(i)].*Field += Amount * Share;
    }
}

// Which wish of a column counts in DistributeWidths; a percentage goes before pixels, and pixels
// before content.
enum TColumnKind
{
    ckAuto,
    ckFixed,
    ckPercent
};

}  // namespace

TMeasure StyleMeasure(TStyledHTMLNode* Node, TStyleMeasureOf Property)
{
    TMeasure M;
    if (TBaseElementStyle* S = Node->BaseStyle())
        (S->*Property)(M);
    return M;
}

double MeasurePx(TMeasure M)
{
    if (M.Relative())
        return 0;
    const double Px = M.GetZoomedValue();
    return Px > 0 ? Px : 0;
}

double MeasurePercent(const TMeasure& M)
{
    // The sign is tested on the raw value, so callers may read 0 as "no usable percentage".
    if (M.FMUnit != muPercent || M.GetAuto() || M.Calc || M.FValue <= 0)
        return 0;
    return M.FValue;
}

bool IsDefinedRelative(const TMeasure& M)
{
    return M.Relative() && !M.GetAuto();
}

bool IsFixedZero(const TMeasure& M)
{
    return !M.Relative() && M.FValue == 0;
}

// Also true for a relative measure that MeasurePercent cannot read, such as one with calc, since
// that yields 0. Auto and 100% give false.
bool IsPercentBelow100(const TMeasure& M)
{
    return IsDefinedRelative(M) && MeasurePercent(M) < 100;
}

double AvailableWidthInCell(TStyledHTMLNode* Node, double PageWidth)
{
    if (!Node || PageWidth <= 0)
        return 0;
    bool InCell = false;
    // The cell may be any ancestor, but the width returned is that of the direct parent, which may
    // be a narrower block inside the cell.
    for (THtNode* A = Node->Parent(); A && !InCell; A = A->Parent())
        InCell = Styled(A) && IsCellTag(A);
    TStyledHTMLNode* Parent = StyledParent(Node);
    if (!InCell || !Parent)
        return 0;
    double W = 0;
    try {
        W = ContainerContentWidth(Parent, 0, PageWidth);
    } catch (const std::exception&) {
        return 0;
    }
    return W < 32 ? 0 : W;
}

double ContainerContentWidth(TStyledHTMLNode* Node, int Depth, double PageWidth)
{
    // Depth grows with each step of the climb, through CellContentWidth too, so deep nesting ends
    // with the page width instead of unbounded recursion.
    if (!Node || Depth > DocxContainerDepthLimit)
        return PageWidth;
    TStyledHTMLNode* Parent = StyledParent(Node);
    if (!Parent || Node->Tag() == u"html")
        return PageWidth;
    if (IsCellTag(Node))
        return CellContentWidth(Node, Depth, PageWidth);
    const double C = ContainerContentWidth(Parent, Depth + 1, PageWidth);
    if (Node->Tag() == u"table")
        return std::max(0.0, TableBoxWidth(Node, 0, C) - HorizontalBorders(Node));
    // Table parts other than cells pass the outer width on; the split into columns happens in
    // CellContentWidth.
    if (IsRowGroupTag(Node) || TagIn(Node, {u"tr", u"colgroup", u"col", u"caption"}))
        return C;
    return BlockContentWidth(Node, Node->Tag() == u"body", C);
}

double BlockContentWidth(TStyledHTMLNode* Node, bool IsBody, double ContainerWidth)
{
    const TDisplayStyle D = Node->Display();
    if (D == dsInline || D == dsNone)
        return ContainerWidth;
    // The body's own margins, borders and paddings are left out of the page width.
    const double Boxes = IsBody ? 0 : HorizontalPaddings(Node) + HorizontalBorders(Node);
    const double Margins =
        IsBody ? 0 : MarginPx(Node, &TBaseElementStyle::MarginLeft) + MarginPx(Node, &TBaseElementStyle::MarginRight);
    // In a container of 500 with 22 of borders and paddings, an auto width gives 478, a border-box
    // width of 300 gives 278 and a content-box width of 300 stays 300.
    const bool BorderBox = Boxes > 0 && !IsContentBox(Node);
    double W = ResolvedWidth(Node, ContainerWidth);
    if (W < 0)
        W = ContainerWidth - Margins - Boxes;
    else if (BorderBox)
        W -= Boxes;
    double M = MeasurePx(StyleMeasure(Node, &TBaseElementStyle::MaxWidth));
    if (M > 0) {
        if (BorderBox)
            M -= Boxes;
        W = std::min(W, M);
    }
    return W;
}

double TableBoxWidth(TStyledHTMLNode* Table, double Extra, double ContainerWidth)
{
    double W = ResolvedWidth(Table, ContainerWidth);
    if (W < 0) {
        W = ContainerWidth;
        // An auto table shrinks to its content but never grows past its container. Extra takes out
        // the spacing of columns that were dropped from the grid.
        const double Content = Table->MaxContentWidth() - Extra;
        if (Content > 0)
            W = std::min(ContainerWidth, Content);
    }
    const double Max = MeasurePx(StyleMeasure(Table, &TBaseElementStyle::MaxWidth));
    return Max > 0 && Max < W ? Max : W;
}

double CellContentWidth(TStyledHTMLNode* Cell, int Depth, double PageWidth)
{
    TStyledHTMLNode* Row = StyledParent(Cell);
    TStyledHTMLNode* Table = nullptr;
    if (Row && Row->Tag() == u"tr") {
        TStyledHTMLNode* Up = StyledParent(Row);
        while (Up && IsRowGroupTag(Up))
            Up = StyledParent(Up);
        if (Up && Up->Tag() == u"table")
            Table = Up;
    }
    // A cell outside a proper row and table is measured like its parent; a null Row gives the page
    // width.
    if (!Table)
        return ContainerContentWidth(Row, Depth + 1, PageWidth);

    TStyledHTMLNode* Outside = StyledParent(Table);
    const double Outer = Outside ? ContainerContentWidth(Outside, Depth + 1, PageWidth) : PageWidth;
    TBaseElementStyle* TS = Table->BaseStyle();
    const TMeasure TableWidth = StyleMeasure(Table, &TBaseElementStyle::Width);
    const bool SetWidth = MeasurePx(TableWidth) > 0 || MeasurePercent(TableWidth) > 0;
    // Fixed layout counts only with a usable width on the table; otherwise the columns follow
    // their content.
    const bool Fixed = TS && TS->TableLayout() == tlFixed && SetWidth;

    TDocxGridCells Cells;
    TDocxDoubles ColPct;
    TDocxDoubles ColPx;
    int ColumnCount = 0;
    int UsedCols = 0;
    int CellCount = 0;
    const bool Ok = BuildTableGrid(Table, Fixed, Cells, ColPct, ColPx, ColumnCount, UsedCols, CellCount);

    double Spacing = 0;
    if (!TS || TS->BorderCollapse() != bcCollapse) {
        // Separate borders start from a spacing of 2 px, which a set border-spacing replaces;
        // collapsed borders have none.
        Spacing = 2;
        TMeasure S = StyleMeasure(Table, &TBaseElementStyle::BorderSpacingX);
        if (!S.GetAuto())
            Spacing = S.GetZoomedValue();
    }
    const double Extra = Ok && UsedCols < ColumnCount ? (ColumnCount - UsedCols) * Spacing : 0;
    const double Borders = HorizontalBorders(Table);
    double TableW = TableBoxWidth(Table, Extra, Outer);
    double Content = std::max(0.0, TableW - Borders);

    const auto Own = std::find_if(Cells.begin(), Cells.begin() + CellCount,
                                  [Cell](const TDocxGridCell& C) { return C.Node == Cell; });
    // Without a grid, or for a cell that is not in it, such as a hidden one, the whole table
    // content is the best answer.
    if (!Ok || Own == Cells.begin() + CellCount)
        return Content;

    // Spacing also lies outside the first and last column: 400 px with 3 columns and a spacing of
    // 2 leaves 392.
    double Avail = Content - (UsedCols + 1) * Spacing;
    TDocxCellIns Columns = ColumnInputs(Cells, CellCount, UsedCols, Spacing, ColPct, ColPx);
    // Set again because spreading spanning cells in ColumnInputs can leave the columns unequal.
    if (Fixed)
        for (TDocxCellIn& C : Columns) {
            C.Min = 0;
            C.Max = 1;
        }
    const bool ColumnWidths =
        std::any_of(Columns.begin(), Columns.end(), [](const TDocxCellIn& C) { return C.Px > 0 || C.Pct > 0; });
    // The attribute is read again because KeepUsedColumns may have reduced a real colspan to a
    // span of 1.
    const bool Spans = Extra > 0 || std::any_of(Cells.begin(), Cells.begin() + CellCount, [](const TDocxGridCell& C) {
                           return C.Span >= 2 || ParseSpanAttr(C.Node->GetAttribute(u"colspan"), 1) > 1;
                       });
    // When only content sizes a table with spans, the columns' maximum widths can add up to more
    // than the table's own content width. The table is then widened to that sum, within max-width
    // and the outer width, and Avail must follow.
    if (!Fixed && !SetWidth && !ColumnWidths && Spans) {
        double B = Borders + (UsedCols + 1) * Spacing;
        for (const TDocxCellIn& C : Columns)
            B += C.Max;
        if (const double Max = MeasurePx(StyleMeasure(Table, &TBaseElementStyle::MaxWidth)); Max > 0)
            B = std::min(B, Max);
        B = std::min(B, Outer);
        if (B > TableW + 0.5) {
            TableW = B;
            Content = std::max(0.0, TableW - Borders);
            Avail = Content - (UsedCols + 1) * Spacing;
        }
    }
    const TDocxDoubles Widths = DistributeWidths(Columns, Avail);
    // The cell also gets the spacing between its columns: widths 100 and 150, a spacing of 2 and
    // an Extra of 12 give 240.
    double W = (Own->Span - 1) * Spacing;
    for (int i = Own->Col; i < Own->Col + Own->Span && std::size_t(i) < Widths.size(); ++i)
        W += Widths[std::size_t(i)];
    return std::max(0.0, W - Own->Extra);
}

bool BuildTableGrid(TStyledHTMLNode* Table, bool Fixed, TDocxGridCells& Cells, TDocxDoubles& ColPct,
                    TDocxDoubles& ColPx, int& ColumnCount, int& UsedCols, int& CellCount)
{
    TGridBuild Build;
    Build.Fixed = Fixed;
    Build.Walk(Table);
    int LastCol = -1;
    for (const TDocxGridCell& C : Build.Cells)
        LastCol = std::max(LastCol, C.Col);
    // Taken before KeepUsedColumns renumbers the cells, as the caller compares it with UsedCols to
    // find how many columns were dropped.
    ColumnCount = std::max(Build.ColElements, LastCol + 1);
    UsedCols = 0;
    CellCount = 0;
    // Cells and the width vectors stay as the caller passed them; both counts are 0.
    if (Build.TooMany)
        return false;
    UsedCols = Build.KeepUsedColumns();
    Build.MeasureCells();
    CellCount = int(Build.Cells.size());
    Cells = std::move(Build.Cells);
    ColPx = std::move(Build.ColPx);
    ColPct = std::move(Build.ColPct);
    return true;
}

TDocxCellIns ColumnInputs(const TDocxGridCells& Cells, int CellCount, int UsedCols, double Spacing,
                          const TDocxDoubles& ColPct, const TDocxDoubles& ColPx)
{
    TDocxCellIns Columns(std::size_t(std::max(UsedCols, 0)));
    for (std::size_t j = 0; j < Columns.size(); ++j) {
        Columns[j].Px = j < ColPx.size() ? ColPx[j] : 0;
        Columns[j].Pct = j < ColPct.size() ? ColPct[j] : 0;
    }
    const auto Range = [&](const TDocxGridCell& C, int& From, int& To) {
        From = std::clamp(C.Col, 0, UsedCols);
        To = std::clamp(C.Col + C.Span, From, UsedCols);
        return To > From;
    };
    int MaxSpan = 1;
    for (int k = 0; k < CellCount; ++k) {
        const TDocxGridCell& C = Cells[std::size_t(k)];
        MaxSpan = std::max(MaxSpan, C.Span);
        int From = 0;
        int To = 0;
        // Single-column cells go first, since the spanning cells below only add what these leave
        // short. Pixel and percentage widths of spanning cells are not used.
        if (C.Span != 1 || !Range(C, From, To))
            continue;
        TDocxCellIn& Col = Columns[std::size_t(From)];
        Col.Min = std::max(Col.Min, C.Min);
        Col.Max = std::max(Col.Max, C.Max);
        if (C.Px > 0)
            Col.Px = std::max(Col.Px, C.Px);
        if (C.Pct > 0)
            Col.Pct = std::max(Col.Pct, C.Pct);
    }
    // Narrow spans go before wide ones, so a wide cell sees what the narrower ones have already
    // claimed.
    for (int Span = 2; Span <= MaxSpan; ++Span)
        for (int k = 0; k < CellCount; ++k) {
            const TDocxGridCell& C = Cells[std::size_t(k)];
            int From = 0;
            int To = 0;
            if (C.Span != Span || !Range(C, From, To))
                continue;
            TDocxDoubles Weights;
            double SpanMin = (Span - 1) * Spacing;
            for (int i = From; i < To; ++i) {
                SpanMin += Columns[std::size_t(i)].Min;
                Weights.push_back(std::max(0.0, Columns[std::size_t(i)].Max - Columns[std::size_t(i)].Min));
            }
            // Columns with more room between Min and Max take more. A cell of Min 100 over
            // minimums 30 and 40 with a spacing of 2 lacks 28; with equal room each column gains
            // 14.
            if (SpanMin < C.Min)
                Spread(Columns, From, To, C.Min - SpanMin, Weights, &TDocxCellIn::Min);
            double SpanMax = (Span - 1) * Spacing;
            Weights.clear();
            for (int i = From; i < To; ++i) {
                TDocxCellIn& Col = Columns[std::size_t(i)];
                // The spread above may have lifted Min past Max, which must be mended before the
                // maximums are summed.
                Col.Max = std::max(Col.Max, Col.Min);
                SpanMax += Col.Max;
                Weights.push_back(Col.Max);
            }
            if (SpanMax < C.Max)
                Spread(Columns, From, To, C.Max - SpanMax, Weights, &TDocxCellIn::Max);
        }
    for (TDocxCellIn& Col : Columns)
        Col.Max = std::max(Col.Max, Col.Min);
    return Columns;
}

// Builds four sets, each at least as wide as the one before in every column: minimums, then
// percentages, then pixel widths, then maximums. Target is met by blending the two sets around it,
// or by widening the last.
TDocxDoubles DistributeWidths(const TDocxCellIns& Columns, double Target)
{
    const std::size_t N = Columns.size();
    TDocxDoubles G[4] = {TDocxDoubles(N), TDocxDoubles(N), TDocxDoubles(N), TDocxDoubles(N)};
    std::vector<TColumnKind> Kinds(N, ckAuto);
    TDocxDoubles Shares(N, 0);
    double Given = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const TDocxCellIn& C = Columns[i];
        const double Min = std::max(C.Min, 0.0);
        G[0][i] = Min;
        if (C.Pct > 0) {
            Kinds[i] = ckPercent;
            // Shares are capped at 100 in column order: 60 and 60 become 60 and 40.
            Shares[i] = std::max(0.0, std::min(C.Pct, 100 - Given));
            Given += Shares[i];
            G[1][i] = G[2][i] = G[3][i] = std::max(Target * Shares[i] / 100, Min);
        } else if (C.Px > 0) {
            Kinds[i] = ckFixed;
            G[1][i] = Min;
            G[2][i] = G[3][i] = std::max(C.Px, Min);
        } else {
            G[1][i] = G[2][i] = Min;
            G[3][i] = std::max(C.Max, Min);
        }
    }
    double Sums[4];
    for (int k = 0; k < 4; ++k)
        Sums[k] = std::accumulate(G[k].begin(), G[k].end(), 0.0);
    // Minimums are never undercut, so the columns may add up to more than Target.
    if (Target <= Sums[0])
        return G[0];
    for (int k = 0; k < 3; ++k)
        if (Target <= Sums[k + 1]) {
            // Target is above Sums[k] here, so the divisor is not 0. An auto column of 20 to 100
            // beside one of Min 30 and Px 80 has sums 50, 50, 100 and 180; Target 120 gives R 0.25
            // and widths 40 and 80.
            const double R = (Target - Sums[k]) / (Sums[k + 1] - Sums[k]);
            TDocxDoubles W(N);
            for (std::size_t i = 0; i < N; ++i)
                W[i] = G[k][i] + R * (G[k + 1][i] - G[k][i]);
            return W;
        }
    TDocxDoubles W = G[3];
    TColumnKind Kind = ckPercent;
    // Surplus goes to auto columns if there are any, else to pixel columns, and to percentage
    // columns only when there is nothing else.
    if (std::find(Kinds.begin(), Kinds.end(), ckAuto) != Kinds.end())
        Kind = ckAuto;
    else if (std::find(Kinds.begin(), Kinds.end(), ckFixed) != Kinds.end())
        Kind = ckFixed;
    const TDocxDoubles& Weights = Kind == ckPercent ? Shares : G[3];
    double Total = 0;
    int Members = 0;
    for (std::size_t i = 0; i < N; ++i)
        if (Kinds[i] == Kind) {
            Total += Weights[i];
            ++Members;
        }
    const double Excess = Target - Sums[3];
    // In proportion to the weights: a surplus of 80 over auto columns of 100 and 300 adds 20 and
    // 60. With no weight at all the share is equal.
    for (std::size_t i = 0; i < N; ++i)
        if (Kinds[i] == Kind)
            W[i] += Total > 0 ? Excess * Weights[i] / Total : Excess / Members;
    return W;
}

int ParseSpanAttr(QStringView Text, int Default)
{
    qsizetype i = 0;
    while (i < Text.size() && Text[i] <= u' ')
        ++i;
    if (i < Text.size() && Text[i] == u'+')
        ++i;
    int Value = 0;
    bool Digits = false;
    for (; i < Text.size() && Text[i] >= u'0' && Text[i] <= u'9'; ++i) {
        Digits = true;
        // Further digits are read but ignored, which keeps Value from overflowing.
        if (Value <= 99999)
            Value = Value * 10 + (Text[i].unicode() - u'0');
    }
    // A minus sign is no digit, so "-2" gives Default, while "0" gives 0 and is left to the
    // caller.
    return Digits ? Value : Default;
}

bool PercentWidthAgainstPage(TStyledHTMLNode* Node)
{
    if (IsPercentBelow100(StyleMeasure(Node, &TBaseElementStyle::MaxWidth)))
        return false;
    // The loop has no condition of its own: Styled turns a null parent into null, and that ends
    // the climb with true.
    for (THtNode* A = Node->Parent();; A = A->Parent()) {
        TStyledHTMLNode* E = Styled(A);
        if (!E || E->Tag() == u"html")
            return true;
        // Table parts are skipped before the display test, which would otherwise reject them.
        if (IsCellTag(E) || IsRowGroupTag(E) || TagIn(E, {u"table", u"tr", u"colgroup", u"col", u"caption"}))
            continue;
        const TDisplayStyle D = E->Display();
        if (D != dsInline && D != dsBlock && D != dsInlineBlock && D != dsListItem)
            return false;
        TBaseElementStyle* S = E->BaseStyle();
        if (S && (S->Float() != fNone || S->Position() == epAbsolute || S->Position() == epFixed))
            return false;
        const TMeasure W = StyleMeasure(E, &TBaseElementStyle::Width);
        // A plain percentage or a pixel width on an ancestor is accepted; a relative width without
        // a readable percentage is not.
        if (IsDefinedRelative(W) && MeasurePercent(W) <= 0)
            return false;
        if (IsPercentBelow100(StyleMeasure(E, &TBaseElementStyle::MaxWidth)))
            return false;
    }
}
