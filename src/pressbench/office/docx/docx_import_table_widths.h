#pragma once
// How wide a picture may be that the HTML import writes into a table cell:
// the cell's content width computed again from the HTML tree and its
// computed styles (the laid-out boxes are not trusted for it). The table's
// grid is rebuilt, its width spread over the columns the way automatic
// table layout does, and the walk up to the page gives the content width of
// plain block containers too. Also the measure tests the import shares.

#include "pressbench/css/measure.h"

#include <QStringView>

#include <vector>

class TBaseElementStyle;
class TStyledHTMLNode;

struct TDocxGridCell
{
    TStyledHTMLNode* Node = nullptr;  // the td or th; not owned
    int Col = 0;
    int Span = 1;
    double Extra = 0;  // horizontal borders and paddings
    double Min = 0;
    double Max = 0;
    double Px = 0;
    double Pct = 0;
};
using TDocxGridCells = std::vector<TDocxGridCell>;

struct TDocxCellIn
{
    double Min = 0;
    double Max = 0;
    double Px = 0;
    double Pct = 0;
};
using TDocxCellIns = std::vector<TDocxCellIn>;
using TDocxDoubles = std::vector<double>;

// Past these the grid is given up, entries are ignored or values clamped.
constexpr int DocxGridCellLimit = 800;
constexpr int DocxColumnEntryLimit = 100;
constexpr int DocxSpanLimit = 100;
constexpr int DocxContainerDepthLimit = 48;

// A measure of the node's computed style; auto without a style.
using TStyleMeasureOf = void (TBaseElementStyle::*)(TMeasure&);
TMeasure StyleMeasure(TStyledHTMLNode* Node, TStyleMeasureOf Property);

// The zoomed pixels of an absolute measure above 0, else 0.
double MeasurePx(TMeasure M);
// The percentage of a defined percent measure without calc above 0, else 0.
double MeasurePercent(const TMeasure& M);
bool IsDefinedRelative(const TMeasure& M);
bool IsFixedZero(const TMeasure& M);
bool IsPercentBelow100(const TMeasure& M);

// The content width of the table cell holding Node; 0 when there is none,
// when it is below 32 px or when the computation fails.
double AvailableWidthInCell(TStyledHTMLNode* Node, double PageWidth);
double ContainerContentWidth(TStyledHTMLNode* Node, int Depth, double PageWidth);
double CellContentWidth(TStyledHTMLNode* Cell, int Depth, double PageWidth);
double TableBoxWidth(TStyledHTMLNode* Table, double Extra, double ContainerWidth);
double BlockContentWidth(TStyledHTMLNode* Node, bool IsBody, double ContainerWidth);

// The table's cells with their grid columns, the used columns' col widths,
// and the cells' widths; false past DocxGridCellLimit cells.
bool BuildTableGrid(TStyledHTMLNode* Table, bool Fixed, TDocxGridCells& Cells, TDocxDoubles& ColPct,
                    TDocxDoubles& ColPx, int& ColumnCount, int& UsedCols, int& CellCount);
// Per used column the minimum, maximum, fixed and percentage widths the
// cells ask for, spanning cells spread over their columns.
TDocxCellIns ColumnInputs(const TDocxGridCells& Cells, int CellCount, int UsedCols, double Spacing,
                          const TDocxDoubles& ColPct, const TDocxDoubles& ColPx);
// Target spread over the columns between the four candidate width sets.
TDocxDoubles DistributeWidths(const TDocxCellIns& Columns, double Target);
// A colspan, rowspan or span value: blanks, one "+", digits; Default
// without a digit; at most 999999.
int ParseSpanAttr(QStringView Text, int Default);
// Whether a percentage width of Node resolves against the page.
bool PercentWidthAgainstPage(TStyledHTMLNode* Node);
