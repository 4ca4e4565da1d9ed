// A file name for a document's linked sheet or image address, as the local
// save derives it: the input is any href or src text. The name must stay a
// single entry of the resource folder: not empty, no separator, not "." or
// "..", no control character, at most 200 bytes of UTF-8.

#include "fuzz_support.h"

#include "pressbench/layout/document_save.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QString Name = LocalResourceName(fuzz::Text(Data, Size), 7);
    const bool Control = std::any_of(Name.begin(), Name.end(), [](QChar C) { return C.unicode() < 0x20; });
    if (Name.isEmpty() || Name.contains(u'/') || Name.contains(u'\\') || Name == u"." || Name == u".." || Control
        || Name.toUtf8().size() > 200) {
        std::fprintf(stderr, "unsafe resource name %s\n", qPrintable(Name));
        std::abort();
    }
    return 0;
}
