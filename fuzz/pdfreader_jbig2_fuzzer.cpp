// JBIG2 segments. A first byte below 128 decodes the rest alone; otherwise
// the byte (less 128, scaled to the input) splits off a globals stream.

#include "fuzz_support.h"
#include "pdfreader_walk.h"

#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/pdfreader/jbig2/jbig2_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 1)
        return 0;
    const TPDFReaderLimitsScope Scope(SmallPDFReaderLimits());
    const QByteArray Input = fuzz::Bytes(Data + 1, Size - 1);
    QByteArray Globals;
    QByteArray Page = Input;
    if (Data[0] >= 128) {
        const qsizetype Split = Input.size() * (Data[0] - 128) / 128;
        Globals = Input.left(Split);
        Page = Input.mid(Split);
    }
    try {
        TJBIG2Image::Decode(Page, Globals);
    } catch (const EHtOfficeFileCorrupted&) {
    } catch (const EHtBitmapError&) {
    }
    return 0;
}
