#pragma once
// The in-memory worksheet that the binary workbook reader fills (and the
// package spreadsheet reader shares): rows of cells with their texts and
// formats, column widths, merges, hidden rows and columns and page size;
// written out as an HTML table or as plain text.

#include "pressbench/office/base/office_document.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class ISheetCellFormats;
class TCSSStyleSet;
struct TNumberFit;

struct TExcelCell
{
    QString Text;  // HTML when Rich
    QString Format;
    QString AnchorHtml;
    QString Style;
    quint8 Kind = 0;  // 0 none, 1 number, 4 date, 5 time, 6 date and time
    bool Rich = false;
    bool General = false;  // a number in the General format (shorter forms fit narrow cells)
    qint16 AnchorColumns = 0;
    qint16 AnchorRows = 0;
    double Value = 0;
    bool Covered = false;
    quint16 Xf = 0xFFFF;
    qint16 ColSpan = 0;
    qint32 RowSpan = 0;
};

struct TExcelRow
{
    quint16 Height = 0;  // twips
    quint16 Flags = 0;   // bit 5 hidden
    quint16 RawXf = 0;
    std::vector<TExcelCell> Cells;
    bool HasFormat = false;
    qint32 Xf = 0;
    bool Present = false;  // a row record was read for it
};

struct TExcelCol
{
    float Width = 0;  // pixels
    bool Hidden = false;
    qint32 Xf = 0;
};

struct TExcelColumnRange
{
    int First = 0;
    int Last = 0;
    int Xf = 0;
    float Width = 0;
    bool Hidden = false;
};

struct TExcelLiftedAnchor
{
    int Row = 0;
    int Column = 0;
    int SourceRow = 0;
    int Xf = 0;
};

using TExcelRows = std::vector<TExcelRow>;
using TExcelCols = std::vector<TExcelCol>;

class TExcelSheet;
using TExcelSheets = std::vector<std::unique_ptr<TExcelSheet>>;

// The sheets' HTML, each in a "part sheet" division, up to the document's
// output length limit (the first sheet always); EHtOfficeTooLarge past the
// hard ceiling.
void SheetsToHTML(THtOfficeDocument& Document, const TExcelSheets& Sheets, QString& Result);
// The sheets' plain texts, each followed by CR LF.
void SheetsToText(const TExcelSheets& Sheets, const THtTextCallback& OnText, QString& Result);

class TExcelSheet : public TOfficeObject
{
public:
    // Document answers the CSS of cell formats when it implements
    // ISheetCellFormats.
    explicit TExcelSheet(THtOfficeDocument* ADocument);

    THtOfficeDocument* Document() override { return FDocument; }

    int RowCount = 0;
    std::vector<TExcelColumnRange> ColumnRanges;
    int MaxColumnUsed = 0;
    bool RowsHiddenByDefault = false;
    std::vector<TExcelLiftedAnchor> LiftedAnchors;
    int Number = 0;
    int DefaultColumnWidth = 0;
    int DefaultRowHeight = 0;
    TExcelCols Columns;
    TExcelRows Rows;
    bool ShowHeadings = false;
    bool Gridlines = false;
    QString Name;
    QString OverlayHtml;
    QString PageSize;
    int DrawingRows = 0;

    // EHtOfficeFileCorrupted for a negative reference.
    TExcelCell& GetCell(int Row, int Column);
    void SetRowCount(int N);
    int RowHeightPixels(int Row) const;
    void SetRowHeightPixels(int Row, int Pixels);
    bool IsRowFlagHidden(int Row) const;
    int RowXf(int Row) const;
    bool IsRowHidden(int Index) const;
    bool IsColumnHidden(int Column) const;
    double ColumnsWidth(int First, int Last) const;
    void ApplyColumnInfo();
    void LiftAnchorsFromHiddenRows();
    // Keeps the rows down to LargestToRow that drawings reach, within the
    // document's row limit and a bound on the blank cells this adds.
    void ExtendRowsForDrawing(int LargestToRow);
    // Likewise keeps the columns up to LargestToColumn, at the default
    // width, so that a drawing right of the cells keeps its width.
    void ExtendColumnsForDrawing(int LargestToColumn);
    // A MERGEDCELLS record's data (binary workbooks: columns 0 to 255);
    // ranges from row Threshold on are left out, ranges reach no further
    // than the rows and columns that hold cells, and a range larger than
    // what is left of CellBudget is left out and sets Truncated.
    void ApplyMerges(const QByteArray& Data, int Threshold, qint64& CellBudget);

    int CellXf(int Row, int Column, bool Resolve) const;
    int DefaultXf(int Row, int Column) const;

    // No cell shows text and nothing is drawn over the cells.
    bool ShowsNothing() const;
    void GetHTML(QString& HTML) override;
    // The HTML showing at most TextLeft characters of cell text, less what
    // it shows; false when a cell past that cut the sheet short there. With
    // Section, the size text of the sheet's page goes there instead of a
    // doc-section at the HTML's start (empty for the exporter's page).
    bool GetHTMLWithin(QString& HTML, qint64& TextLeft, QString* Section = nullptr);
    void GetText(QString& Text, const THtTextCallback& OnText) override;

private:
    using TSideCache = std::map<int, QString>;
    std::vector<int> HiddenRowMap() const;
    int VisibleRowSpan(const std::vector<int>& Map, int Row, int Span) const;
    int LastColumn(const std::vector<int>& Map) const;
    bool RowEmpty(int Row) const;
    const TExcelCell* CellAt(int Row, int Column) const;
    const TExcelLiftedAnchor* FindLifted(int Row, int Column) const;
    void FormatCss(int Xf, TCSSStyleSet& Set) const;
    // How far right of the table's left edge the text of the rows up to
    // LastRow reaches where it runs on over empty cells (ColumnLeft: each
    // column's left edge).
    double TextReach(const std::vector<double>& ColumnLeft, const std::function<bool(int)>& RowShown, int LastRow,
                     int LastCol) const;
    QString BorderSideCss(int Xf, const QString& Side, TSideCache& Cache);
    QString MergedBorderCss(int Row, int Column, TSideCache& Bottom, TSideCache& Right, bool Resolve);
    // Whether a cell from Column to before NextVisible holds drawings,
    // which the cell at Column shows.
    bool HasAnchoredObjects(int Row, int Column, int NextVisible) const;
    void AnchoredObjectsHtml(int Row, int Column, int NextVisible, TFastString& Out) const;
    bool CellVisible(int Row, int Column, int LastCol) const;
    // The text a numeric cell spanning Column to LastSpanned shows: its own,
    // or a shorter form or number signs where it would not fit.
    QString FittedNumber(const TExcelCell& Cell, int Row, int Column, int LastSpanned, TNumberFit& Fit) const;

    THtOfficeDocument* FDocument;
    ISheetCellFormats* FFormats;
};
