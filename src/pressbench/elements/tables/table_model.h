#pragma once
// The element classes of HTML tables: TTableElement ("table"), TTableRow
// ("tr") and TTableCell ("td", "th"). The table keeps its own picture of
// its content: header and body rows with their indexes, the grid column
// of every cell with its spans, and the "col" descriptions.
//
// Where the members live: table_model.cpp (construction, Prepare, the
// column assignment, look-ups and navigation, styles and attributes),
// table_borders.cpp (border, frame, rules and cellpadding attributes, cell
// defaults), table_registration.cpp (the tags and the layout's table
// questions).

#include "pressbench/dom/ht_text.h"
#include "pressbench/layout/element.h"

#include <QString>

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

class TTableElement : public TElement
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
    void BuildGroupEdges();
    // Side 0 top, 1 right, 2 bottom, 3 left.
    bool SideCoveredByCells(int Side);
    quint32 GetTextColor() const override;

    // --- the row lists and descriptions
    std::vector<TTableRow*> Header;  // not owned
    std::vector<TTableRow*> Body;    // body and footer rows, not owned
    std::vector<TElement*> TBodies;  // not owned
    std::vector<TElement*> ColDesc;  // the "col" of each column, not owned
    qint32 ColDescCount = 0;
    TTableFlags TableFlags;
    TElement* THead = nullptr;
    TElement* TFoot = nullptr;
    TElement* Caption = nullptr;
    qint32 TFootFrom = 0;
    qint32 TFootTo = -1;

    // --- attributes and their results
    qint32 CellBorderWidth = 0;
    qint32 HCellSpacing = 2;
    qint32 VCellSpacing = 2;
    qint32 CellPadding = 1;
    qint32 BorderHeight = 0;
    qint32 BorderWidth = 0;
    qint32 SelectedColumn = -1;
    qint32 AddRowMark = -1;
    qint32 AddColMark = -1;
    bool HeaderFit = false;
    bool HeaderRepeat = false;
    qint32 AttrBorder = -1;
    bool AttrBorderColor = false;
    bool AttrFrame = false;
    quint8 AttrFrameSides = 0;  // 1 top, 2 right, 4 bottom, 8 left
    THtTableRules AttrRules = htrUnset;
    // Bit 1: a group starts here, bit 2: a group ends here.
    std::vector<quint8> FColGroupEdges;
    std::vector<quint8> FRowGroupEdges;
    bool FBorderCoveredByCells = false;

    // --- paging state, reset by every style pass
    bool FLastRowWhole = false;
    bool FHeaderPlaced = false;
    qint32 FFirstRow = 0;
    qint32 FLastRow = 0;
    qint32 FPrevLastRow = -1;
    qint32 FFirstHeaderRow = 0;
    qint32 FLastHeaderRow = 0;
    qint32 FPrevHeaderRow = -1;
    bool FSpanGroupOpen = false;
    qint32 FCarryCount = 0;
    qint32 FCarryRows = 0;

private:
    void ClearRows();
    void AddRow(TTableRow* R, std::vector<TTableRow*>& List);
    void AddGroupRows(TElement* Group, std::vector<TTableRow*>& List);
    void AddColDesc(TElement* Col);
    void FindCaption();
    void CreateImplicitBody();
    bool RowGroupHidden() const;

    qint16 FSortColumn = -1;
    quint16 FColCount = 0;
    bool FCollapsed = false;
    qint32 FRowCount = 0;
    bool FFixedLayout = false;
    bool FSpanToLastRow = false;
};

class TTableRow : public TElement
{
    HT_NODE_CLASS(TTableRow)

public:
    TTableRow();

    // The cell whose columns include Index; nil otherwise (cells spanning
    // down from earlier rows are not found).
    TTableCell* Cells(int Index) const;
    int MaxRowSpan() const { return int(FSpanHeights.size()) + 1; }
    float GetSpanHeight(int ARowSpan) const;
    void SetSpanHeight(int ARowSpan, float Value);
    float MaxSpanHeight() const;
    bool CalcStyle(TCSSStyleSheet* Styles) override;

    std::vector<float> FSpanHeights;  // entry k - 2: cells spanning k rows
    bool FFixedHeight = false;
    bool FRelativeHeight = false;
    qint32 Row = 0;
    float MaxTopBorder = 0;
    float MaxBottomBorder = 0;
    TTableElement* Table = nullptr;  // not owned
};

class TTableCell : public TElement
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
    int AbsolutePositionDelta() const { return 1; }
    void ParseAttribute(const QString& Param, const QString& Value) override;

    // --- defaults and attribute borders (table_borders.cpp)
    void ApplyAttrBorders();
    quint32 GetTextColor() const override;
    TLineStyle DefaultBorderStyle() const override;
    THAlign DefaultTextAlign() const override;
    void UpdateFormattingContext() override;
    bool CalcStyle(TCSSStyleSheet* Styles) override;

private:
    qint32 FAppliedPadding = 0;
    quint16 FCol = 0;
    quint16 FColSpan = 1;
};

// The leading integer of an HTML integer attribute: blanks skipped, an
// optional sign, "$" or "0x" for hexadecimal; reading stops at the first
// character that cannot continue the number. Default when no digit comes.
int LeadingAttrInt(QStringView S, int Default);
