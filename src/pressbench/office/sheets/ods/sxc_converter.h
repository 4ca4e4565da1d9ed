#pragma once
// OpenDocument and OpenOffice spreadsheets (ODS, SXC): the first sheet of
// content.xml becomes one HTML table with a gray row-number column, column
// widths and row heights from the automatic styles, the first paragraph of
// each cell and the cells' spans.
//
// The package comes from outside: repeats and spans are clamped to the
// largest sheet a spreadsheet can have, empty cells and rows create
// nothing however often they repeat, spans cover only the used range, and
// one budget bounds the cells and rows a document may create.

#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/oo_document.h"
#include "pressbench/office/sheets/excel/excel_sheet.h"

#include <QHash>

#include <vector>

// What one spreadsheet package may make the reader build.
struct TSheetReadLimits
{
    int MaxRows = 1048576;
    int MaxColumns = 16384;
    // Cells and rows created for one document; reaching it stops reading
    // and sets Truncated.
    qint64 CellBudget = qint64(1) << 20;
};

class TSXCConverter : public TOODocument
{
    HT_OFFICE_DOCUMENT_CLASS(TSXCConverter)

public:
    static constexpr bool TextOnlySupport = false;

    TSXCConverter();
    ~TSXCConverter() override;

    // Both inside MainPart (content.xml).
    THtXMLNode* Body = nullptr;
    THtXMLNode* AutomaticStyles = nullptr;
    TExcelCols Columns;
    TExcelRows Rows;
    TSheetReadLimits Limits;

    // "File is password protected" when the manifest marks content.xml as
    // encrypted and it cannot be read; otherwise a missing body is "no
    // readable content".
    void Parse() override;
    // Built on every call.
    void GetHTML(QString& HTML) override;
    int PartCount() override { return 1; }

    // Grows rows and cells to reach the cell.
    TExcelCell& GetCell(int Row, int Column);

private:
    struct TSpan
    {
        int Row = 0;
        int Column = 0;
        int Rows = 1;
        int Columns = 1;
    };

    bool ContentEncrypted();
    void ReadTable(THtXMLNode* Table);
    // Only the first sheet is converted: a sheet after First is reported as
    // the cut, which the tools' one line and exit code carry.
    void ReportSheetsLeftOut(const THtXMLNode& First);
    void ReadColumn(THtXMLNode* Element, int& Column);
    // Answers the number of row indexes the element occupies.
    int ReadRow(THtXMLNode* Element, int Row);
    // Reports the first element of Items from At on that holds a cell with
    // text: it lies past the last row of the largest sheet.
    void ReportRowsBeyondSheet(const std::vector<THtXMLNode*>& Items, std::size_t At);
    void ReadCell(THtXMLNode* Element, int Row, int Column, int Repeat);
    void ApplySpans();
    // Whether the cell may be made: inside the sheet and the budget (a
    // spent budget stops reading and reports the cut).
    bool CanMake(int Row, int Column);
    // Whether the budget pays for the rows and cells up to the cell.
    bool Affordable(int Row, int Column) const;
    THtXMLNode* AutomaticStyle(const QString& Name);

    QHash<QString, THtXMLNode*> FStyles;
    bool FStylesIndexed = false;
    qint64 FBudget = 0;
    qint64 FWidestRow = 0;  // cells of the widest row made
    bool FStopped = false;
    std::vector<TSpan> FSpans;
    QString FSheetName;  // of the table read, for the cut reports
    bool FBeyondSheetReported = false;
    int FUsedRows = 0;  // one past the last row index a cell element named
    int FUsedColumns = 0;
};

using TSXCConverterInt = TOfficeConverterInt<TSXCConverter>;

// The text of a paragraph: its text, "text:s" as its count of blanks,
// "text:tab" as a tab, "text:line-break" as a line feed, the text of other
// elements (spans, links) in place.
QString OdfParagraphText(const THtXMLNode& Paragraph);
// round(value x 96) for a length written in "inch" or "in"; -1 for other units.
int OdfInchToPixels(const QString& Length);
