#pragma once
// Loading built workbooks into the reader.

#include "biff_builder.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/sheets/excel/excel_workbook.h"

#include <memory>

inline std::unique_ptr<TExcelDocument> LoadWorkbook(const QByteArray& Bytes, int MaxItems = INT_MAX)
{
    InitHtUtilities();  // the entity tables of the HTML writer
    auto Doc = std::make_unique<TExcelDocument>();
    Doc->MaxItems = MaxItems;
    Doc->SetTextOnly(true);
    Doc->LoadfromBytes(Bytes);
    return Doc;
}

inline QString CellText(TExcelDocument& Doc, int Sheet, int Row, int Col)
{
    TExcelSheet& S = *Doc.Sheets.at(std::size_t(Sheet));
    if (std::size_t(Row) >= S.Rows.size() || std::size_t(Col) >= S.Rows[std::size_t(Row)].Cells.size())
        return QStringLiteral("<none>");
    return S.Rows[std::size_t(Row)].Cells[std::size_t(Col)].Text;
}

// A globals substream with fonts and cell formats, then one worksheet.
inline biff::TBuilder SheetBook()
{
    biff::TBuilder B;
    B.Bof(0x05);
    for (int i = 0; i < 4; ++i)
        B.Font(200, 400, 0, QStringLiteral("Arial"));
    B.StandardXfs();
    return B;
}
