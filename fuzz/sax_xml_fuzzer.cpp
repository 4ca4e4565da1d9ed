// The streaming XML parser over hostile bytes: events with attribute reads,
// skipped elements, and the plain-text extraction.

#include "fuzz_support.h"

#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/sax_xml_parser.h"

#include <QBuffer>

namespace {

void Walk(const QByteArray& Bytes, THtmlEncoding Encoding)
{
    QBuffer Stream;
    Stream.setData(Bytes);
    Stream.open(QIODevice::ReadOnly);
    THtSAXXMLParser P(&Stream, Encoding);
    int Events = 0;
    while (P.Next()) {
        ++Events;
        if (P.EventType() == seTagStart) {
            P.GetAttr(u"id");
            if (THtAttributes* Attrs = P.Attributes())
                Attrs->Count();
            P.TagNS();
            // Every third element is passed over, as readers do with parts
            // they do not want.
            if (Events % 3 == 0)
                P.SkipLevel();
        }
        P.Position();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    InitHtUtilities();
    const QByteArray Bytes = fuzz::Bytes(Data, Size);
    try {
        Walk(Bytes, heDefault);
    } catch (const Exception&) {
    }
    try {
        Walk(Bytes, heANSI);
    } catch (const Exception&) {
    }
    try {
        QBuffer Stream;
        Stream.setData(Bytes);
        Stream.open(QIODevice::ReadOnly);
        THtSAXXMLParser P(&Stream, heUTF8);
        TFastString FS;
        int Runs = 0;
        P.ExtractText(FS, [&Runs](void*, TFastString&) { return ++Runs < 1000; });
    } catch (const Exception&) {
    }
    return 0;
}
