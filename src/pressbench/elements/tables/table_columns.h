#pragma once
// The column set of a table: per grid column the min-content, max-content
// and explicit widths of the cells that start in it (by span length), the
// column's class and its current width. The table fills it while measuring
// its cells and distributes the available width over it before its rows
// are laid out; rows and painting read positions and span widths from it.
//
// The table's own column members (PrepareColumns, MeasureRowCells,
// CalcMinMaxWidths, CalcBoxes, CalcTableColumns, SetColumnWidths, ColWidth,
// StyleInnerWidth) and the cell's HangContentTable and RelativeWidth live in
// table_columns.cpp as well.

#include "pressbench/css/measure.h"
#include "pressbench/css/styled_node.h"

#include <memory>
#include <vector>

class TElement;
class TTableElement;

enum TColumnFlag : quint8
{
    cfAuto,
    cfPercent,
    cfFixed,
    cfEmpty
};
using TColumnFlags = THtEnumSet<TColumnFlag>;

// Every column that has a width class: auto, percent or fixed.
constexpr TColumnFlags cfAnyWidth{cfAuto, cfPercent, cfFixed};

struct TTableColumn
{
    // Entry k - 1: cells starting here and spanning k columns.
    std::vector<float> FSpanContentWidths;
    std::vector<float> FSpanMinWidths;
    std::vector<float> FSpanWidths;  // the first explicit width (spans of 2 or more)
    TColumnFlags FFlag;
    float MinWidth = 0;
    float MaxContentWidth = 0;
    float DefaultPixels = 0;  // the specified width, a growth target
    TMeasureUnit DefaultUnit = muPX;
    bool Auto = true;
    TMeasure Width;
    // Padding and border of the cell whose percent width set the column:
    // the percentage sizes its content, as a px width does.
    float PercentEdges = 0;
    TElement* ColDesc = nullptr;  // not owned

    // The effective width: never below MinWidth.
    float Pixels();
    float SpanMin(int Span) const;
    float SpanWidth(int Span) const;
    float SpanContent(int Span) const;
    // Width holds an explicit px value.
    void SetPixels(float Value);
    // Width := M; a calc expression is copied, so that it outlives the
    // style it came from.
    void SetMeasure(const TMeasure& M);

private:
    // Shared by copies of the column, whose Width points into it.
    std::shared_ptr<const TCSSTokens> FCalcTokens;
};

class TTableColumns
{
public:
    TTableColumns(TTableElement* ATable, int ACount);

    int Count() const { return int(Cols.size()); }
    int AutoCount() const { return fAutoCount; }
    int FixedCount() const { return Count() - fAutoCount; }
    int PercentCount() const { return fPercentCount; }
    float PercentSum() const { return fPercentSum; }
    float AutoPixels();
    float FixedPixels();
    float PercentPixels();
    float TotalPixels();
    float TotalMinWidth() const;
    float TotalMaxWidth();
    float TotalAutoMaxWidth() const { return FlagTotalMaxWidth({cfAuto}); }
    float TotalMaxContentWidth() const;
    float MaxPixelsInPercent();

    void UpdateFlags();
    void SetToMinWidths(TColumnFlags Flags);
    void SetToMaxWidths(TColumnFlags Flags);
    float ColRangeWidth(int StartCol, int EndCol);
    void ShrinkAutoColumns(float Delta);
    void GrowColumns(float Delta, TColumnFlags Flags, bool ToMaxWidthOnly);
    void ShrinkColumns(float Delta, TColumnFlags Flags);
    void ShrinkPercentColumns(float Delta);
    void Set100Percent();
    float FlagTotalMaxWidth(TColumnFlags Flags) const;
    float FlagTotalPixels(TColumnFlags Flags);
    int FlagCount(TColumnFlags Flags) const;
    // Replaces the table's "col" and "colgroup" children by one "col" per
    // column carrying its current width.
    void PrepareColTags();
    void UpdateColTags();
    // A user resize of one column; the table's widths follow.
    void SetColumnWidth(int Col, float NewWidth);

    // Left edge of a cell in the table's content box.
    float ColLeft(int Col, int Span);
    // The width of Span columns from Col, the spacing between them included.
    float ColSpanWidth(int Col, int Span);
    float DistributeToRange(int StartCol, int EndCol, float X);
    void ApplySpanMinWidths();
    void ApplySpanMinimums();
    bool AllWidthsSet() const;

    quint16 fPercentCount = 0;
    quint16 fAutoCount = 0;
    float fPercentSum = 0;
    std::vector<TTableColumn> Cols;
    TTableElement* Table = nullptr;  // not owned

private:
    // Total raised to the content width of each span from one of Starts to
    // EndCol.
    float WidestSpanEndingAt(int EndCol, const std::vector<int>& Starts, float Total) const;
    // Each span from one of Starts to EndCol gets the width it needs.
    void FitSpansEndingAt(int EndCol, const std::vector<int>& Starts, TColumnFlags Flags);
    // Grows the selected columns of StartCol .. EndCol by D, in the order
    // of the max-width distribution.
    void DistributeMax(int StartCol, int EndCol, float D, TColumnFlags Flags);
    // Each selected column grows towards its specified width while D lasts;
    // answers what is left.
    float GrowToDefaults(int StartCol, int EndCol, float D, TColumnFlags Flags);
    // D goes to the first selected auto column, else the first selected one.
    void GiveRest(int StartCol, int EndCol, float D, TColumnFlags Flags);
    void WriteColTag(TTableColumn& C);
};
