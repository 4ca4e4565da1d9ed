// Binary CMap data: the reader of the predefined CMaps, with the conversion
// of GB CIDs to Unicode when the first byte is odd. Broken data ends in the
// reader's exception, never past its size and expansion limits.

#include "fuzz_support.h"

#include "pressbench/canvas/cmap.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/fonts/font_service.h"
#include "pressbench/fonts/otf_tables.h"
#include "pressbench/fonts/predefined_cmaps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const bool Started = [] {
        InitHtUtilities();
        InitFontsUnit();
        return true;
    }();
    (void)Started;
    const bool ToUnicode = Size > 0 && (Data[0] & 1);
    try {
        std::unique_ptr<THtCMap> Map = ParseCMapResource(fuzz::Bytes(Data, Size), ToUnicode);
        for (quint32 Code : {0x20u, 0x8140u, 0xB0A1u})
            Map->Decode(Code);
    } catch (const EHtFontException&) {
    }
    return 0;
}
