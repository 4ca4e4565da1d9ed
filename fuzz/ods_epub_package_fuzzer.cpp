// A spreadsheet or book package: the first byte picks the reader (even:
// OpenDocument spreadsheet, odd: EPUB; the value modulo 4 is 2 or 3 in the
// seeds, as in the generic package harness), the rest is the package. The
// spreadsheet converts to its table; the book to HTML with its pictures and
// fonts and, a second time, to text.

#include "fuzz_support.h"

#include "pressbench/css/css_startup.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/epub/epub_document.h"
#include "pressbench/office/ods/sxc_converter.h"

namespace {

// Failures of the readers are exceptions with a message; anything else
// escapes and stops the run.
template <class TBody>
void Quietly(TBody Body)
{
    try {
        Body();
    } catch (const Exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 1)
        return 0;
    fuzz::EnsureApp();
    InitHtUtilities();
    InitCSSEngineUnit();  // style sheets of books are parsed for their fonts
    const QByteArray Package = fuzz::Bytes(Data + 1, Size - 1);
    if (Data[0] % 2 == 0) {
        Quietly([&] {
            TSXCConverter Doc;
            // Small enough to keep every input fast; the limit itself is the same code.
            Doc.Limits.CellBudget = 1 << 16;
            Doc.LoadfromBytes(Package);
            QString Html;
            Doc.GetFullHTML(Html);
            fuzz::Check(Html.endsWith(QStringLiteral("</table>")), "a table without its end");
        });
        return 0;
    }
    Quietly([&] {
        TEPUBDocument Doc;
        Doc.LoadfromBytes(Package);
        QString Html;
        Doc.GetFullHTML(Html);
        QByteArray Bytes;
        Doc.GetImageBytes(QStringLiteral("../Images/a.png"), Bytes);
    });
    Quietly([&] {
        TEPUBDocument Doc;
        Doc.SetTextOnly(true);
        Doc.LoadfromBytes(Package);
        QString Text;
        Doc.GetText(Text, {});
    });
    return 0;
}
