#pragma once
// The element classes of HTML tables: TTableElement ("table"), TTableRow
// ("tr") and TTableCell ("td", "th"). The table keeps its own picture of
// its content: header and body rows with their indexes, the grid column
// of every cell with its spans, and the "col" descriptions.
//
// Where the members live: table_model.cpp (construction, Prepare, the
// column assignment, look-ups and navigation, styles and attributes),
// table_borders.cpp (border, frame, rules and cellpadding attributes, cell
// defaults), table_columns.cpp (column widths), table_layout.cpp and
// table_paging.cpp (layout and paging),
// table_registration.cpp (the tags and the layout's table
// questions).

#include "pressbench/dom/ht_text.h"
#include "pressbench/elements/tables/table_columns.h"
#include "pressbench/layout/element.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class TTableCell;
class TTableRow;

enum TTableFlag : quint8
{
    tfHasColspans,
    tfHasRowspans,
    tfHasAutoColumns,
    tfNeedPrepare
};
using TTableFlags = THtEnumSet<TTableFlag>;

enum THtTableRules : quint8
{
    htrUnset,
    htrNone,
    htrGroups,
    htrRows,
    htrCols,
    htrAll
};

// Grid columns are counted in 16 bits and stay below this.
constexpr int MaxTableColumns = 2048;
// The largest "colspan" a cell takes.
constexpr int MaxCellColSpan = 1024;

class TTableElement final : public TElement
{
    HT_NODE_CLASS(TTableElement)

public:
    TTableElement();

    // --- the model (table_model.cpp)
    // Rebuilds the row lists, the caption and the column descriptions.
    void Prepare();
    // Row indexes, cell columns, ColCount and the span flags.
    void AssignCellColumns();
    // Header rows first, then body rows; no range check of its own.
    TTableRow* Row(int Index) const;
    // ERangeError "Table row index out of range" for ARow >= RowCount.
    TTableCell* GetCells(int ACol, int ARow) const;
    // The cell covering the grid position, spans from above included.
    TTableCell* CellAt(int ACol, int ARowIndex) const;
    TTableCell* HeaderCell(int ACol) const;
    TTableCell* BodyCell(int ACol) const;
    TTableCell* LastCell() const;
    // The height of the header rows (one less with collapsed borders).
    int HeaderHeight() const;
    int ColCount() const { return FColCount; }
    // Raises Exception "Too many table columns" for MaxTableColumns or more.
    void SetColCount(int Value);
    int RowCount() const { return FRowCount; }
    int SortColumn() const { return FSortColumn; }
    bool FixedLayout() const { return FFixedLayout; }
    bool SpanToLastRow() const { return FSpanToLastRow; }
    bool Collapsed() const { return FCollapsed; }

    void AfterParse() override;
    void SetInnerHTML(const QString& Value) override;
    void SetOuterHTML(const QString& Value) override;
    bool CalcStyle(TCSSStyleSheet* Styles) override;
    void ParseAttribute(const QString& Param, const QString& Value) override;

    // --- border attributes (table_borders.cpp)
    bool HasBorderAttrs() const;
    // Reads "border", "bordercolor", "frame" and "rules" again and writes
    // the table's virtual CSS and CellBorderWidth.
    void ApplyBorderAttributes();
    // The attribute borders of every cell; FBorderCoveredByCells.
    void ApplyAttrCellBorders();
    // With collapsed borders: the cells' sides from their own borders and
    // those of their rows and row groups, and each edge's width on both
    // cells that share it (table_collapse.cpp).
    void ResolveCollapsedBorders();
    void BuildGroupEdges();
    // Side 0 top, 1 right, 2 bottom, 3 left.
    bool SideCoveredByCells(int Side);
    quint32 GetTextColor() const override;

    // --- column widths (table_columns.cpp)
    // Rebuilds Columns and measures the cells of the visible rows.
    void PrepareColumns();
    void MeasureRowCells(TTableRow* ARow);
    void CalcMinMaxWidths(float MinLimit, float MaxLimit) override;
    void CalcBoxes(TFlow* Flow) override;
    // Distributes the width available in the container over the columns.
    void CalcTableColumns();
    void SetColumnWidths(float Available);
    float ColWidth(int Col, int Span);
    float StyleInnerWidth();

    // --- layout and paging (table_layout.cpp)
    void BeforeCalcLayout() override;
    // False only when the whole table moves to the next page.
    bool CalcLayout() override;
    quint32 PagerOwnMark() const override;
    // Rows Index .. Index + Count - 1 with the spacing between them.
    float RowsHeight(int Index, int Count) const;
    // Grows the rows that the cells spanning down from table row Index need.
    void DistributeSpanHeights(int Index);
    // The smallest row span of the row's unfinished cells; 0 when one of
    // them spans a single row.
    int CommonRowSpan(const TTableRow* ARow) const;
    bool KeepRowTogether(int Index) const;
    // The estimated height of the whole table exceeds 1.15 pages.
    bool TooTallForPage() const;
    // Something of the table is left for a later page.
    void SetIncomplete();
    void GrowRows(int First, int Last, float X);
    void ShrinkRows(int First, int Last, float X);
    // The paging state once a page painted its header (body) rows.
    void AdvanceHeaderPageState();
    void AdvanceBodyPageState();
    // The row under Y answers; the designer grid repaints on hover.
    THtLineBlock* GetNearestLineBlockAt(float Y, float X) override;
    void MouseEnter() override;
    void MouseLeave() override;

    // --- painting (table_paint.cpp)
    void Draw(TFlow* Flow, const THtDrawInfo& DI) override;
    void DrawBlock(TFlow* Flow, const THtDrawInfo& DI) override;
    void DrawInline(TFlow* Flow, const THtDrawInfo& DI) override;
    void DrawTable(TFlow* Flow, const THtDrawInfo& DI) override;
    void FillBackground(const THtDrawInfo& DI) override;
    void DrawBorder(const THtDrawInfo& DI) override;
    // Column, row-group, row and cell backgrounds of the rows First .. Last.
    void DrawRowBackgrounds(int First, int Last, const THtDrawInfo& D);

    // --- editing and data operations (table_editing.cpp: rows, columns,
    // counts and moves; table_data.cpp: sorting, grouping and export)
    // Sort direction toggles on the same column; Asc is not read.
    void Sort(int Col, bool Asc);
    void SetSortColumn(int Value) { Sort(Value, true); }
    void Group(int Col);
    void Ungroup(const QString& ColName, int NewIndex);
    // Answers the "col" element of the new column.
    TElement* InsertCol(int NewColIndex, const QString& CellContent, const QString& AWidth);
    void InsertRow(int NewRowIndex, const QString& CellContent);
    // Both raise before changing anything when a span attribute they must
    // read is no integer.
    void DeleteCol(int ColIndex);
    void DeleteRow(int RowIndex);
    // Writing ColCount and RowCount: columns (rows) added or deleted at the end.
    void WriteColCount(int Value);
    void WriteRowCount(int Value);
    void MoveColumn(int Index, int NewIndex);
    TTableRow* AddRow();
    void SetColumnStyle(int ColumnIndex, const QString& AStyle);
    QString AsCSV() const;
    void RemoveUnecessaryColspans();
    void ClearCellWidths();
    void FastInnerHTML(TFastString& FS) override;

    // --- pointer and sizing (table_interaction.cpp)
    // Also places the designer's insertion marks under the pointer.
    bool MouseMove(int X, int Y, const THtDrawInfo& DI, bool Outside, TShiftState State) override;
    void ApplyUserSize() override;

    // --- the row lists and descriptions
    std::vector<TTableRow*> Header;  // not owned
    std::vector<TTableRow*> Body;    // body and footer rows, not owned
    std::vector<TElement*> TBodies;  // not owned
    std::vector<TElement*> ColDesc;  // the "col" of each column, not owned
    TElement* THead = nullptr;
    TElement* TFoot = nullptr;
    TElement* Caption = nullptr;
    qint32 ColDescCount = 0;
    qint32 TFootFrom = 0;
    qint32 TFootTo = -1;
    TTableFlags TableFlags;

    // --- attributes and their results
    // Bit 1: a group starts here, bit 2: a group ends here.
    std::vector<quint8> FColGroupEdges;
    std::vector<quint8> FRowGroupEdges;
    std::unique_ptr<TTableColumns> Columns;
    qint32 CellBorderWidth = 0;
    qint32 HCellSpacing = 2;
    qint32 VCellSpacing = 2;
    static constexpr qint32 DefaultCellPadding = 1;
    qint32 CellPadding = DefaultCellPadding;
    qint32 BorderHeight = 0;
    qint32 BorderWidth = 0;
    qint32 SelectedColumn = -1;
    qint32 AddRowMark = -1;
    qint32 AddColMark = -1;
    qint32 AttrBorder = -1;
    float FColumnAreaWidth = 0;  // percentage base of the column widths
    bool HeaderFit = false;
    bool HeaderRepeat = false;
    bool AttrBorderColor = false;
    bool AttrFrame = false;
    quint8 AttrFrameSides = 0;  // 1 top, 2 right, 4 bottom, 8 left
    THtTableRules AttrRules = htrUnset;
    bool FBorderCoveredByCells = false;
    bool FRowsReordered = false;  // Body no longer follows the element tree
    bool FSortAscending = true;

    // --- paging state, reset by every style pass
    qint32 FFirstRow = 0;
    qint32 FLastRow = 0;
    qint32 FPrevLastRow = -1;
    qint32 FFirstHeaderRow = 0;
    qint32 FLastHeaderRow = 0;
    qint32 FPrevHeaderRow = -1;
    qint32 FCarryCount = 0;
    qint32 FCarryRows = 0;
    qint32 FSpanGroupStart = 0;
    qint32 FSpanGroupSplitRow = 0;
    qint32 FSpanGroupEnd = 0;
    qint32 FCarryStart = 0;
    qint32 FCarryGroupStart = 0;
    qint32 FCarryGroupEnd = 0;
    // No body row past this index ignores "page-break-inside"; rows that
    // move or come anew make it unknown (UnknownRowMark).
    static constexpr qint32 UnknownRowMark = -2;
    qint32 FIgnoreMarkLast = UnknownRowMark;
    bool FLastRowWhole = false;
    bool FHeaderPlaced = false;
    bool FSpanGroupOpen = false;
    bool FSpanGroupSplit = false;
    // A header row left unfinished on this page; the page continues one
    // left unfinished on the page before.
    bool FHeaderSplit = false;
    bool FHeaderCarry = false;

private:
    void ClearRows();
    void AddRow(TTableRow* R, std::vector<TTableRow*>& List);
    void AddGroupRows(TElement* Group, std::vector<TTableRow*>& List);
    void AddColDesc(TElement* Col);
    void FindCaption();
    // A new child element of the tag's class, not yet in the tree.
    std::unique_ptr<TElement> CreatePart(const QString& PartTag);
    // Styles a part the table added and gives it the table's flow flags.
    void StyleNewPart(TElement* Part);
    // Runs of loose children go into an anonymous row and cell each.
    void WrapLooseContent();
    void CreateImplicitBody();
    bool RowGroupHidden() const;

    qint32 FRowCount = 0;
    qint16 FSortColumn = -1;
    quint16 FColCount = 0;
    bool FCollapsed = false;
    bool FFixedLayout = false;
    bool FSpanToLastRow = false;
};

class TTableRow final : public TElement
{
    HT_NODE_CLASS(TTableRow)

public:
    TTableRow();

    // The cell whose columns include Index; nil otherwise (cells spanning
    // down from earlier rows are not found).
    TTableCell* Cells(int Index) const;
    int MaxRowSpan() const { return FSpanHeights ? int(FSpanHeights->size()) + 1 : 1; }
    float GetSpanHeight(int ARowSpan) const;
    void SetSpanHeight(int ARowSpan, float Value);
    float MaxSpanHeight() const;
    bool CalcStyle(TCSSStyleSheet* Styles) override;

    // --- layout (table_layout.cpp)
    bool CalcLayout() override;
    // Lays the cells out in their columns; True when a cell laid out
    // content on the current page.
    bool LayoutCells();
    // The spans of earlier rows of the page have the height they need.
    bool SpansAboveSatisfied() const;
    // Sets the row's height and stretches its cells over their rows.
    void UpdateHeight(float NewHeight);

    // --- painting (table_paint.cpp)
    void DrawInnerElements(TFlow* Flow, const THtDrawInfo& DI) override;
    // The border box reaches down to the last row the row's cells span.
    bool VisibleInBand(float CX, float CY) const override;

    // --- editing (table_editing.cpp)
    TTableCell* AddCell(const QString& CellHTML);
    // Moves the cell of column Index to the place of the cell of NewIndex.
    void MoveCell(int Index, int NewIndex);

    // --- pointer and sizing (table_interaction.cpp)
    // False on the bottom edge (DY, DX: the row's real position) over a
    // cell that spans rows: such a row is not resized there.
    bool CanResizeAt(float DY, float DX, float Y, float X) const;
    bool MouseMove(int X, int Y, const THtDrawInfo& DI, bool Outside, TShiftState State) override;
    void BeginSizing(bool Horizontal, bool Vertical, float Y, float X) override;
    // A row is hit through its cells only.
    bool ContainsPoint(bool SelfOnly, bool Outside, float RealTop, float RealLeft, float Y, float X) override;

    void ClearSpanHeights() { FSpanHeights.reset(); }

    TTableElement* Table = nullptr;  // not owned
    qint32 Row = 0;
    float MaxTopBorder = 0;
    float MaxBottomBorder = 0;
    bool FFixedHeight = false;
    bool FRelativeHeight = false;

private:
    // Entry k - 2: cells spanning k rows. Made by the first such cell: most
    // rows have none.
    std::unique_ptr<std::vector<float>> FSpanHeights;
};

class TTableCell final : public TElement
{
    HT_NODE_CLASS(TTableCell)

public:
    TTableCell();

    // The parent row's table, else the nearest "table" ancestor (may be nil).
    TTableElement* Table() const;
    TTableRow* ParentRow() const;
    int Col() const { return FCol; }
    void SetCol(int Value) { FCol = quint16(Value); }
    int ColSpan() const { return FColSpan; }
    int GetRow() const;
    // The leading integer of "rowspan" (1 when absent or not above 0),
    // clipped to the rows left in the table.
    int GetRowSpan() const;
    TTableCell* GetNextRowCell() const;
    TTableCell* GetPreviousRowCell() const;
    TTableCell* GetNextCell() const;
    TTableCell* GetPreviousCell() const;
    int AbsolutePositionDelta() const override { return 1; }
    void ParseAttribute(const QString& Param, const QString& Value) override;

    // --- defaults and attribute borders (table_borders.cpp)
    void ApplyAttrBorders();
    quint32 GetTextColor() const override;
    TLineStyle DefaultBorderStyle() const override;
    THAlign DefaultTextAlign() const override;
    void UpdateFormattingContext() override;
    bool CalcStyle(TCSSStyleSheet* Styles) override;

    // --- collapsed borders (table_collapse.cpp)
    enum TCollapsedSource : quint8
    {
        csCell,
        csRow,
        csRowGroup
    };
    // One side of a cell's collapsed border: its own side, or the side of
    // its row or row group on the same edge when that one wins.
    struct TCollapsedSide
    {
        float Width = 0;
        TLineStyle Style = lsNone;
        TCollapsedSource Source = csCell;
    };
    // Keeps the border widths the cell's style and the border attributes
    // give it, before the edges of the grid are resolved.
    void NoteOwnBorders();
    // The sides from the kept widths and the borders of the rows and row
    // groups the cell's edges lie on.
    void FoldCollapsedSides(TTableElement& T);
    TCollapsedSide CollapsedSide(int Side) const;
    float CollapsedWidth(int Side) const { return FCollapsedSides[std::size_t(Side & 3)].Width; }
    // The element whose style draws side Side: the cell, its row or its
    // row group.
    TElement* CollapsedSideSource(int Side);

    // --- column widths (table_columns.cpp)
    // The table when its columns have their content widths.
    TElement* HangContentTable() override;
    bool RelativeWidth() const override;

    // --- painting (table_paint.cpp)
    // Only a background of the cell's own: the table's background pass
    // paints what the cell shows of its row's.
    void FillBackground(const THtDrawInfo& DI) override;
    // With collapsed borders an edge two cells share is drawn by the cell
    // whose border wins it.
    void DrawBorder(const THtDrawInfo& DI) override;

    // --- merging and splitting (table_spans.cpp)
    void SetColSpan(int Value);
    void SetRowSpan(int Value);
    // ColSpan and the "colspan" attribute (none for 1), no cells merged.
    void StoreColSpan(int Value);

    // --- sizing and dragging (table_interaction.cpp)
    // A header cell dropped on another header cell moves its column; on
    // the grouping box it groups the table by its column.
    void EndDrag(int X, int Y) override;
    void ApplyUserSize() override;
    void SetUserWidth(qint32 Value) override;
    // The width of the cell's last column; the table's width follows.
    void SetColumnUserWidth(qint32 Value);

private:
    qint32 FAppliedPadding = 0;
    quint16 FCol = 0;
    quint16 FColSpan = 1;
    std::array<float, 4> FOwnBorders{};
    std::array<TCollapsedSide, 4> FCollapsedSides{};
};

// Collapsed border A wins over B on their edge: a hidden side wins
// outright, then the wider side, then the heavier line style; on a tie
// neither does (table_collapse.cpp).
bool CollapsedSideBeats(const TTableCell::TCollapsedSide& A, const TTableCell::TCollapsedSide& B);

// The leading integer of an HTML integer attribute: blanks skipped, an
// optional sign, "$" or "0x" for hexadecimal; reading stops at the first
// character that cannot continue the number. Default when no digit comes.
int LeadingAttrInt(QStringView S, int Default);

// N as exactly the table class T, else nil. The table classes are final, so
// this answers as dynamic_cast does without the class-hierarchy walk the
// layout's per-element table questions would otherwise pay.
template <class T>
T* AsTablePart(THtNode* N)
{
    return N && N->ClassType() == T::StaticClass() ? static_cast<T*>(N) : nullptr;
}

template <class T>
const T* AsTablePart(const THtNode* N)
{
    return N && N->ClassType() == T::StaticClass() ? static_cast<const T*>(N) : nullptr;
}
