// A binary workbook (compound file with "Workbook" or "Book", or a bare
// BIFF stream): the HTML conversion through the reader class, then the
// text and the style sheet of a text-only load, then the HTML of a load
// that reads the drawings (their records; shapes are drawn by a higher
// library). Failures must be the reader's exceptions.

#include "fuzz_support.h"

#include "platform/core/errors.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/sheets/excel/excel_workbook.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    InitHtUtilities();  // the entity tables the HTML output escapes with
    const QByteArray Bytes = fuzz::Bytes(Data, Size);
    QBuffer Buffer;
    Buffer.setData(Bytes);
    Buffer.open(QIODevice::ReadOnly);
    try {
        TExcelDocument::StaticClass().StreamtoText(Buffer, nullptr, nullptr);
    } catch (const Exception&) {
    }
    try {
        TExcelDocument Doc;
        Doc.SetTextOnly(true);
        Doc.MaxItems = 50;
        Doc.LoadfromBytes(Bytes);
        QString Html, Css;
        Doc.GetHTML(Html);
        Doc.GetStyles(Css);
    } catch (const Exception&) {
    }
    try {
        TExcelDocument Doc;
        Doc.MaxItems = 50;
        Doc.LoadfromBytes(Bytes);
        QString Html;
        Doc.GetHTML(Html);
    } catch (const Exception&) {
    }
    return 0;
}
