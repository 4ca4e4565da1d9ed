// A FictionBook file through both readings: the book tree to HTML with its
// pictures looked up by id, and the streaming plain-text pass.

#include "fuzz_support.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/html_tokenizer.h"
#include "pressbench/office/books/fb2_document.h"

namespace {

// Malformed XML is reported by the parsers; anything else escapes and
// stops the run.
template <class TBody>
void QuietlyFB2(TBody Body)
{
    try {
        Body();
    } catch (const EHtXML&) {
    } catch (const EHtmlParserException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    InitHtUtilities();  // text is escaped through the entity tables
    const QByteArray Bytes = fuzz::Bytes(Data, Size);
    QuietlyFB2([&] {
        TFB2Document Doc;
        Doc.LoadfromBytes(Bytes);
        QString Html;
        Doc.GetFullHTML(Html);
        QByteArray Picture;
        Doc.GetImageBytes(QStringLiteral("cover.jpg"), Picture);
    });
    QuietlyFB2([&] {
        TFB2Document Doc;
        Doc.SetTextOnly(true);
        Doc.LoadfromBytes(Bytes);
        QString Text;
        Doc.GetText(Text, {});
    });
    return 0;
}
