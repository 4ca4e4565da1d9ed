#pragma once
// Guards that keep the spreadsheet, PDF and text readers inside their
// limits: cell references that name no cell, the hard ceiling on the size
// of the HTML, and the preview caps on rows and overall length. Also the
// small interface through which a sheet asks its workbook for the CSS of a
// cell format, so the sheet model needs no knowledge of the reader above it.

#include <QString>

class TCSSStyleSet;
class THtOfficeDocument;

// The largest HTML a reader writes.
constexpr int MaxHtmlCharacters = 1073741800;

// The most characters a cell's text holds: the formats' own limit.
constexpr int MaxCellTextCharacters = 32767;
// The most characters of cell text that a document's sheets show as HTML:
// a page layout holds every character, and long texts in many cells (one
// shared string may fill them all) would outgrow any memory.
constexpr qint64 MaxSheetHtmlTextCharacters = qint64(1) << 24;
// Part cut to what is left of a cell's text after Shown characters of it
// (Shown grows by what Part keeps); a cut is reported once per document.
QString CellTextPart(THtOfficeDocument& Document, const QString& Part, qsizetype& Shown);
// Text cut to MaxCellTextCharacters.
void CutCellText(THtOfficeDocument& Document, QString& Text);
// True when either index is negative.
bool IsBadCellRef(int Row, int Column);
// EHtOfficeTooLarge when Length + Extra exceeds MaxHtmlCharacters.
void CheckHtmlSizeLimit(long long Length, long long Extra);
void CheckHtmlLength(long long Length);
// True, and the cut reported, when something is written already and Extra
// more would pass the document's MaxHtmlLength before sheet SheetName.
bool SheetPreviewCapReached(THtOfficeDocument& Document, long long Length, long long Extra, const QString& SheetName);
// The letters of a column ("XFD") and the A1 name of a cell ("XFD1048576").
QString SheetColumnName(int Column);
QString SheetCellName(int Row, int Column);
// Reports a cut of sheet SheetName: "truncated at WHERE of sheet "NAME": LIMIT".
void ReportSheetCut(THtOfficeDocument& Document, const QString& Where, const QString& SheetName, const QString& Limit);
// The cut at a cell past the grid-cell budget of Budget cells.
void ReportCellBudgetCut(THtOfficeDocument& Document, int Row, int Column, const QString& SheetName, qint64 Budget);
// The cut at the first row past the preview cap of Limit rows.
void ReportRowCapCut(THtOfficeDocument& Document, int Row, const QString& SheetName, int Limit);
// A merge at a cell past what is left of the document's merge budget stays
// unmerged.
void ReportMergeBudgetCut(THtOfficeDocument& Document, int Row, int Column, const QString& SheetName);
// A cell or row (Where: "cell XFE1", "row 1,048,577") past the largest
// sheet (MaxRows rows, MaxColumns columns) is left out.
void ReportBeyondSheet(THtOfficeDocument& Document, const QString& Where, const QString& SheetName, int MaxRows,
                       int MaxColumns);
// Whether a row lies past the cap of Limit visible rows.
bool RowBeyondPreviewCap(int Row, int Limit, int HiddenRowsSeen, bool RowsHiddenByDefault, bool RowHidden,
                         int VisibleRowsSeen);

// The cell formats of a workbook as CSS, for the sheets it owns.
class ISheetCellFormats
{
public:
    virtual ~ISheetCellFormats() = default;
    // The declarations of cell format Xf; nothing for an unknown one.
    virtual void CellFormatCss(int Xf, TCSSStyleSet& Set) = 0;
    // Binary workbooks resolve a default format of 0 to 15.
    virtual bool ResolvesZeroXfTo15() const { return false; }
};
