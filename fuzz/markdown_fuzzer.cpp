// Markdown text of any kind through the reader's classification, block
// renderer and inline converter.

#include "fuzz_support.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/script/markdown/md_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    InitHtUtilities();  // the inline converter escapes through the entity tables
    TMDParser::Convert(fuzz::Text(Data, Size));
    return 0;
}
