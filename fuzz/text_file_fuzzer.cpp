// Text and XML files of the HTML engine read from disk: the input is written
// to a private temporary file and read by the whole-file text reader, the
// encoding sniffer, the XML node's file entry and the streaming parser.

#include "fuzz_support.h"

#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/dom/ht_files_urls.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/html_encodings.h"
#include "pressbench/dom/sax_xml_parser.h"
#include "pressbench/dom/xml_node.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

const QString& InputFile()
{
    static QTemporaryDir Dir(QDir::tempPath() + QStringLiteral("/axfuzz-text-XXXXXX"));
    static const QString Name = Dir.filePath(QStringLiteral("input.xml"));
    if (!Dir.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        std::abort();
    }
    return Name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    InitHtUtilities();
    {
        QFile File(InputFile());
        if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || File.write(reinterpret_cast<const char*>(Data), qint64(Size)) != qint64(Size)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(InputFile()));
            std::abort();
        }
    }
    try {
        LoadTextFile(InputFile());
        LoadFileAsRaw(InputFile());
        int CodePage = 0;
        HtFileEncoding(InputFile(), CodePage);
    } catch (const Exception&) {
    }
    for (const THtmlEncoding Encoding : {heDefault, heUTF8, heUTF16, heANSI}) {
        try {
            THtXMLNode::CreateFromFile(InputFile(), Encoding)->Code();
        } catch (const Exception&) {
        }
    }
    try {
        auto Parser = THtSAXXMLParser::CreateFromFile(InputFile(), heDefault);
        TFastString Text;
        Parser->ExtractText(Text);
    } catch (const Exception&) {
    }
    return 0;
}
