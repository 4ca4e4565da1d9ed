// JPEG 2000 image data: a JP2 file or a bare codestream.

#include "fuzz_support.h"
#include "pdfreader_walk.h"

#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/pdfreader/jpx_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const TPDFReaderLimitsScope Scope(SmallPDFReaderLimits());
    TJPXImage Image;
    try {
        // Success promises exactly one sample per pixel and component, 12 for a 2 by 2 image of
        // three components. The product is formed in 64 bits so that large dimensions do not
        // overflow int.
        if (DecodeJPXImage(fuzz::Bytes(Data, Size), Image)
            && Image.Samples.size() != qint64(Image.Width) * Image.Height * Image.Components)
            __builtin_trap();
    } catch (const EHtOfficeFileCorrupted&) {
    }
    return 0;
}
