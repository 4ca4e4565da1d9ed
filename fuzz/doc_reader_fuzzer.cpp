// A binary Word file (Word 97 and later, Word 6/95, Word 2): the text-only
// conversion through the reader class, then the full conversion to HTML
// (story, tables, lists, fields, headers and footers, notes, pictures and
// text boxes) with its page style sheet. Failures must be the reader's
// exceptions; the text never holds more characters than the file has bytes.

#include "fuzz_support.h"

#include "platform/core/errors.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/word/word_document.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    InitHtUtilities();  // the entity tables the HTML output escapes with
    const QByteArray Bytes = fuzz::Bytes(Data, Size);
    QBuffer Buffer;
    Buffer.setData(Bytes);
    Buffer.open(QIODevice::ReadOnly);
    try {
        const QString Text = TWordDocument::StaticClass().StreamtoText(Buffer, nullptr, nullptr);
        // One character a byte at most, plus a separating space per block.
        fuzz::Check(Text.size() <= 2 * qsizetype(Size) + 16, "text longer than the file");
    } catch (const Exception&) {
    }
    try {
        TWordDocument Doc;
        Doc.LoadfromBytes(Bytes);
        QString Html;
        Doc.GetHTML(Html);
        QString Css;
        Doc.GetStyles(Css);
    } catch (const Exception&) {
    }
    return 0;
}
