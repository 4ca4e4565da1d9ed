// A whole document through the styling driver: the input is HTML whose
// style elements and style attributes are the sheets; every element is
// styled (matching, cascade, var(), logical properties, inherit, font
// size, animation steps), then restyled after an animation tick.

#include "fuzz_support.h"

#include "../tests/pressbench/css/css_test_document.cpp"

#include "pressbench/css/css_parser.h"
#include "pressbench/dom/ht_startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    InitHtUtilities();  // character references need the entity tables
    try {
        TCssTestDocument Doc(fuzz::Text(Data, Size));
        Doc.Advance(16);
    } catch (const ECSSParserError&) {
    }
    return 0;
}
