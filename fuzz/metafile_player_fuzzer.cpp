// A metafile (EMF, WMF, EMF+) played into svg. The first byte picks the
// text-only mode (bit 0) and whether an image converter is registered
// (bit 1: the program's PNG encoder, else the GIF fallback); the rest is
// the metafile.

#include "fuzz_support.h"

#include "pressbench/canvas/document_converters.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/metafile/emf_player.h"
#include "pressbench/svg/image_converter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 1)
        return 0;
    InitHtUtilities();
    CreateOfficeLocks();  // the glyph-map cache
    if (Data[0] & 2)
        RegisterImageConverter();
    else
        UnregisterImageConverter();
    const QByteArray Bytes = fuzz::Bytes(Data + 1, Size - 1);
    THtEMFImage::MetafileToHTML(Bytes, TRect(), QString(), Data[0] & 1);
    THtEMFImage::MetafileToHTML(Bytes, TRect{0, 0, 120, 80}, QStringLiteral("width: 10px"), Data[0] & 1);
    return 0;
}
