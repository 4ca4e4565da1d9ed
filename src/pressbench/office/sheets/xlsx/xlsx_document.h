#pragma once
// The reader of spreadsheet packages: XML workbooks (XLSX) and binary ones
// (XLSB, whose workbook and styles records are first turned into the same
// XML trees). It builds the shared string table, reads every worksheet into
// a sheet of the binary workbook reader's model, whose renderer writes the
// tables, and joins the sheets into one HTML body with one CSS class per
// cell format.
//
// Where the members live: xlsx_document.cpp (parse, shared strings, output),
// xlsx_styles.cpp (colours, fonts, fills, borders, cell formats),
// xlsx_worksheet.cpp (XML worksheets), xlsx_cell_values.cpp (number formats
// of cells), xlsb_parts.cpp (binary parts), xlsx_drawings.cpp (drawings).

#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/oo_document.h"
#include "pressbench/office/sheets/excel/excel_sheet.h"
#include "pressbench/office/sheets/excel/excel_workbook.h"

#include <QByteArray>
#include <QString>

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QIODevice;
class TCSSStyleSet;
class THtSAXXMLParser;
struct TGroupTransform;

// What a workbook may make the reader hold, whatever its counts say.
struct TXlsxLimits
{
    // Row and column indexes at or past these name no cell.
    int MaxRows = 1048576;
    int MaxColumns = 16384;
    // Grid cells (rows times columns of each sheet's used range) of the
    // whole document; reading stops there as at the preview cap.
    qint64 CellBudget = qint64(1) << 22;
    // Cells that merges may cover in the whole document: each covered cell
    // is a grid cell of its own, so a few huge merges would otherwise fill
    // memory from a tiny file (the binary reader's figure).
    qint64 MergedCells = qint64(1) << 19;
    // Cells that conditional-format rules may test in the whole document.
    qint64 ConditionalChecks = qint64(1) << 22;
};

struct TXlsxCellRef
{
    int Row = -1;
    int Column = -1;
};
// An A1 reference ("a1" too); row and column -1 when it is none.
TXlsxCellRef ParseCellRef(QStringView Text);

struct TXlsxCellRange
{
    int FirstRow = 0;
    int LastRow = 0;
    int FirstColumn = 0;
    int LastColumn = 0;
};
// Blank-separated references and ranges; bad items are left out.
std::vector<TXlsxCellRange> ParseSqref(const QString& Text);

// Colours of "indexed", "rgb" and "theme" attributes; empty for none.
QString XlsxColorFromNode(class TXLSXDocument& Document, const THtXMLNode* Node);
QString XlsxColorFromParser(class TXLSXDocument& Document, const THtSAXXMLParser& Parser);
void XlsxFontCss(TXLSXDocument& Document, const THtXMLNode* Font, TCSSStyleSet& Set);
void XlsxFillCss(TXLSXDocument& Document, const THtXMLNode* Fill, TCSSStyleSet& Set);
bool IsTaglessNode(const THtNode* Node);
// The text of the element the parser stands on, read to its end tag.
QString XlsxElementText(THtSAXXMLParser& Parser);
// The integer of Text, or Default when it is none.
int XlsxIntOr(const QString& Text, int Default);
// The element children of Node in order (text children left out).
std::vector<THtXMLNode*> ElementChildren(const THtXMLNode* Node);
// The "r:id" of the child at Index; empty without attributes.
QString GetChildRelId(const THtXMLNode* Node, int Index);

class TXLSXDocument : public TOODocument
{
    HT_OFFICE_DOCUMENT_CLASS(TXLSXDocument)

public:
    static constexpr bool TextOnlySupport = true;

    TXLSXDocument();
    ~TXLSXDocument() override;

    TXlsxLimits Limits;

    void Parse() override;
    void GetHTML(QString& HTML) override;
    void GetText(QString& Text, const THtTextCallback& OnText) override;
    void GetStyles(QString& CSS) override;
    int PartCount() override { return SheetCount(); }
    TOfficeObject* GetPart(int Index) override;

    int SheetCount() const { return int(FSheets.size()); }
    TExcelSheet& Sheet(int Index) const { return *FSheets.at(std::size_t(Index)); }
    const std::vector<TExcelSharedString>& SharedStrings() const { return FSharedStrings; }
    bool Binary() const { return FBinary; }
    bool ShowGridLines() const { return FShowGridLines; }
    // The number of cellXfs entries; 0 without them.
    int CellXfCount() const;

    // --- cell formats (xlsx_styles.cpp)
    // The CSS of cellXfs entry Index (a valid index); NumFmtId takes the
    // number format the entry applies, unchanged when it applies none.
    void CellXFStyle(int Index, int& NumFmtId, TCSSStyleSet& Set);
    void FontStyle(const QString& Id, TCSSStyleSet& Set);
    void FillStyle(const QString& Id, TCSSStyleSet& Set);
    void BorderStyle(const QString& Id, TCSSStyleSet& Set);
    void AlignmentStyle(const THtXMLNode* Alignment, TCSSStyleSet& Set);
    QString IndexedColor(int Index) const;
    void ReadIndexedColors(const THtXMLNode* List);
    // The entry of the styles' dxfs as CSS; empty outside the list.
    QString DifferentialFormatCss(int Index);

    // --- number formats of cells (xlsx_cell_values.cpp)
    QString XlsxFormatCode(int Id) const;
    int EffectiveNumFmt(int Xf) const;
    bool IsDateLikeFormat(int Id) const;
    QString FormatCellValue(const QString& Value, int NumFmtId, bool IsText) const;
    // FormatCellValue of shared string Index, worked out once per format:
    // many cells may show one long string.
    const QString& FormattedSharedString(int Index, int NumFmtId);

    // --- worksheets (xlsx_worksheet.cpp)
    void LoadWorksheet(const QString& Path);
    // EHtOfficeFileCorrupted for a reference that names no cell.
    TExcelCell& EnsureCell(int Row, int Column);
    // Whether the current sheet may grow to hold (Row, Column), or a row
    // record at Row; false sets Truncated.
    bool ReserveCell(int Row, int Column);
    bool ReserveRow(int Row);
    // Whether a merge may widen the used range to Range; the caller reports.
    bool ReserveMerge(const TXlsxCellRange& Range);
    // Negative or past the limits.
    bool IsBadRef(int Row, int Column) const;
    // Reports the first row or cell (Where) past the sheet's last row or
    // column, once a sheet.
    void ReportBeyondSheetOnce(const QString& Where);

    // --- drawings (xlsx_drawings.cpp)
    // Reads a drawing part (FileName without its folder) into the current
    // sheet's anchor cells.
    void ReadDrawing(THtXMLNode* Tree, const QString& FileName);
    // The picture of Anchor positioned at X, Y pixels in its cell, sized by
    // the anchor when it has no size of its own.
    QString PictureToHTML(THtXMLNode* Anchor, TOORelations* Relations, int X, int Y);

    // --- binary parts (xlsb_parts.cpp)
    using TBinaryConverter = std::function<std::unique_ptr<THtXMLNode>(TXLSXDocument&, const QByteArray&)>;
    std::unique_ptr<THtXMLNode> LoadBinaryPart(const QString& FileName, const TBinaryConverter& Converter);
    static std::unique_ptr<THtXMLNode> ConvertBinaryWorkbook(TXLSXDocument& Document, const QByteArray& Bytes);
    static std::unique_ptr<THtXMLNode> ConvertBinaryStyles(TXLSXDocument& Document, const QByteArray& Bytes);
    void LoadBinarySharedStrings();
    void ReadBinaryWorksheet(const QByteArray& Bytes);

    // Reads one string item (shared or inline) from the parser at its start
    // tag up to its end.
    void XlsxReadStringItem(THtSAXXMLParser& Parser, QString& Text, bool& Rich);

private:
    void LoadSharedStrings();
    void ReadSheet(THtXMLNode* SheetNode, const QString& RelId);
    void ReadColumns(THtSAXXMLParser& Parser);
    void ReadSheetData(THtSAXXMLParser& Parser);
    bool ReadCell(THtSAXXMLParser& Parser, int& Row, int& Column);
    void ReadMergeCells(THtSAXXMLParser& Parser);
    void ReadConditionalFormatting(THtSAXXMLParser& Parser);
    void ApplyConditionalRule(const std::vector<TXlsxCellRange>& Ranges, const QString& Expression, int DxfId);
    void ApplyMerge(const TXlsxCellRange& Range);
    void CloseSheetBudget();
    void IndexStyles();
    void DrawGroup(const THtXMLNode* Group, const TGroupTransform& T, TOORelations* Relations, int Depth,
                   QString& Html);
    bool CustomFormatCode(int Id, QString& Code) const;
    // The kind of a cell in the workbook's own format Id; 0 for none.
    quint8 CustomFormatKind(int Id) const;

    THtXMLNode* FSheetsNode = nullptr;
    bool FReadDrawings = true;
    TExcelSheet* FCurrentSheet = nullptr;
    bool FShowGridLines = true;
    std::vector<std::unique_ptr<TExcelSheet>> FSheets;
    std::vector<quint32> FIndexedColors;
    THtXMLNode* FNumFmts = nullptr;
    // Days added to dates: 1462 when the workbook counts them from 1904.
    int FDateBase = 0;
    THtXMLNode* FCellXfs = nullptr;
    THtXMLNode* FFills = nullptr;
    THtXMLNode* FFonts = nullptr;
    std::vector<TExcelSharedString> FSharedStrings;
    std::map<std::pair<int, int>, QString> FFormattedStrings;  // by string index and number format
    bool FBinary = false;
    // Element children of the style lists, by index.
    std::vector<THtXMLNode*> FXfList, FFontList, FFillList, FBorderList, FDxfList;
    std::vector<int> FXfNumFmts;  // EffectiveNumFmt by cell format
    std::map<int, QString> FCustomFormats;
    std::map<int, quint8> FCustomFormatKinds;  // NumberFormatCodeKind of each
    int FUsedRows = 0;                         // rows of the current sheet that hold rows or cells
    bool FBeyondSheetReported = false;         // for the current sheet
    // The current sheet's first row and column that hold a cell, and the
    // cells its rows hold: its grid begins at A1.
    int FFirstRow = INT_MAX;
    int FFirstColumn = INT_MAX;
    qint64 FHeldCells = 0;
    qint64 FCellsLeft = 0;
    qint64 FChecksLeft = 0;
    qint64 FMergesLeft = 0;  // cells merges may still cover
};

// The converter registered for "XLSX" and "XLSB".
class TXLSXConverterInt : public TOfficeConverterInt<TXLSXDocument>
{};

// The cell format CSS of an XLSX document for the sheet renderer; false for
// any other document or an index outside cellXfs.
bool XlsxCellXFStyle(THtOfficeDocument& Document, int Xf, TCSSStyleSet& Set);
// The CSS of the workbook's font 0, the face of cells that name none.
void XlsxDefaultFontStyle(THtOfficeDocument& Document, TCSSStyleSet& Set);
