// Device-independent bitmaps embedded in Office documents, turned into GIF
// files. The first byte picks Flip and Transparent; the rest is the DIB.

#include "fuzz_support.h"

#include "pressbench/elements/gif/gif_image.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0)
        return 0;
    QBuffer Buffer;
    Buffer.setData(fuzz::Bytes(Data + 1, Size - 1));
    Buffer.open(QIODevice::ReadOnly);
    QByteArray Gif;
    try {
        THtGifImage::ConvertDIB(Buffer, Gif, Data[0] & 1, Data[0] & 2);
        fuzz::Check(Gif.startsWith("GIF8"), "a converted DIB is no GIF");
    } catch (const EHtGIFException&) {
    }
    return 0;
}
