#pragma once
// Guards that keep the spreadsheet, PDF and text readers inside their
// limits: cell references that name no cell, the hard ceiling on the size
// of the HTML, and the preview caps on rows and overall length. Also the
// small interface through which a sheet asks its workbook for the CSS of a
// cell format, so the sheet model needs no knowledge of the reader above it.

class TCSSStyleSet;
class THtOfficeDocument;

// The largest HTML a reader writes.
constexpr int MaxHtmlCharacters = 1073741800;

// True when either index is negative.
bool IsBadCellRef(int Row, int Column);
// EHtOfficeTooLarge when Length + Extra exceeds MaxHtmlCharacters.
void CheckHtmlSizeLimit(long long Length, long long Extra);
void CheckHtmlLength(long long Length);
// True, and Truncated set, when something is written already and Extra more
// would pass the document's MaxHtmlLength.
bool SheetPreviewCapReached(THtOfficeDocument& Document, long long Length, long long Extra);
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
