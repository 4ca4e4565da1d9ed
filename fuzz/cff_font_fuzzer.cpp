// CFF font programs from documents: parsed, converted to a TrueType font and
// written as sfnt. A first byte of 'T' hands the rest over as a Type 1
// program instead (run by the PostScript processor, within its budget).

#include "fuzz_support.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/fonts/cff_font.h"
#include "pressbench/fonts/font_service.h"
#include "pressbench/fonts/otf_font.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const bool Started = [] {
        InitHtUtilities();
        InitFontsUnit();
        return true;
    }();
    (void)Started;
    const bool Type1 = Size > 0 && Data[0] == 'T';
    try {
        TCFFFont CFF;
        if (Type1)
            CFF.LoadType1Bytes(fuzz::Bytes(Data + 1, Size - 1), fuzz::PSOperationBudget);
        else
            CFF.LoadFromBytes(fuzz::Bytes(Data, Size));
        TOTFFont Font;
        Font.CreateFromCFF(CFF);
        QBuffer Buffer;
        Buffer.open(QIODevice::WriteOnly);
        Font.SaveToStream(Buffer);
    } catch (const EHtFontException&) {
    }
    return 0;
}
