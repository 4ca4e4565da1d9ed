// The engine's XML element built from hostile XML text (the pull parser in
// XML mode), then written back as XML and JSON and read again.

#include "fuzz_support.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/xml_node.h"

#include <QBuffer>

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    InitHtUtilities();
    try {
        auto Node = THtXMLNode::Create(fuzz::Text(Data, Size));
        const QString Code = Node->Code();
        Node->FormattedCode();
        Node->UTF8Code(true);
        Node->JSON();
        Node->Value();
        Node->SetXML(Code);
    } catch (const Exception&) {
    }
    // The stream entry decides the encoding from the bytes themselves.
    try {
        QBuffer Stream;
        Stream.setData(fuzz::Bytes(Data, Size));
        Stream.open(QIODevice::ReadOnly);
        auto Node = THtXMLNode::CreateFromStream(&Stream, heDefault, false);
        Node->Code();
    } catch (const Exception&) {
    }
    return 0;
}
