// A binary workbook (compound file with "Workbook" or "Book", or a bare
// BIFF stream): a text-only load gives the text, the HTML and the style
// sheet, then a load that reads the drawings gives the HTML (the drawings'
// records; shapes are drawn by a higher library). Failures must be the
// reader's exceptions. Each load may create a few thousand blank and merged
// cells: a 2 KB workbook may otherwise ask for half a million, which only
// repeats the same cells.

#include "fuzz_support.h"

#include "platform/core/errors.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/sheets/excel/excel_workbook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    InitHtUtilities();  // the entity tables the HTML output escapes with
    const QByteArray Bytes = fuzz::Bytes(Data, Size);
    const auto Load = [&Bytes](TExcelDocument& Doc) {
        Doc.MaxItems = 50;
        Doc.ExtendedCellBudget = fuzz::SheetCellBudget;
        Doc.MergedCellBudget = fuzz::SheetCellBudget;
        Doc.LoadfromBytes(Bytes);
    };
    try {
        TExcelDocument Doc;
        Doc.SetTextOnly(true);
        Load(Doc);
        QString Text, Html, Css;
        Doc.GetText(Text, nullptr);
        Doc.GetHTML(Html);
        Doc.GetStyles(Css);
    } catch (const Exception&) {
    }
    try {
        TExcelDocument Doc;
        Load(Doc);
        QString Html;
        Doc.GetHTML(Html);
    } catch (const Exception&) {
    }
    return 0;
}
