// Source image parameters read from an untrusted picture: the format is
// found from the content, then its headers (TIFF through libtiff) are read.

#include "fuzz_support.h"

#include "platform/image/image_params.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    const TSourceImageParams Params = ReadImageParamsFromData(fuzz::Bytes(Data, Size));
    // A size is either both dimensions or none.
    fuzz::Check((Params.Width > 0) == (Params.Height > 0), "one dimension without the other");
    return 0;
}
