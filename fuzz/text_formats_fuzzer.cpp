// Bytes of any kind through the plain-text, HTML, Markdown and CSV readers:
// encoding choice, chunk decoding, the CSV separator and field walk.

#include "fuzz_support.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/textformats/csv_document.h"
#include "pressbench/textformats/html_container.h"
#include "pressbench/textformats/markdown_document.h"
#include "pressbench/textformats/text_document.h"

namespace {

template <class TReader>
void Read(const QByteArray& Bytes)
{
    TReader Doc;
    Doc.LoadfromBytes(Bytes);
    QString Out;
    Doc.GetFullHTML(Out);
    Doc.GetText(Out, {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    InitHtUtilities();
    const QByteArray Bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
    Read<TTextDocument>(Bytes);
    Read<THTMLContainer>(Bytes);
    Read<TMarkDownDocument>(Bytes);
    Read<TCSVDocument>(Bytes);
    return 0;
}
