// A DOCX package through the reader: the full HTML (parts, styles,
// numbering, tracked-deletion cleanup, element tree) and the streaming
// text-only pass of the reader class.

#include "docx_fuzz_support.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::StartDocx();
    const QByteArray Bytes = fuzz::Bytes(Data, Size);
    fuzz::DocxToHTML(Bytes);
    try {
        QBuffer Stream;
        Stream.setData(Bytes);
        Stream.open(QIODevice::ReadOnly);
        TDOCXDocument::StaticClass().StreamtoText(Stream, {}, {});
    } catch (const Exception&) {
    }
    return 0;
}
