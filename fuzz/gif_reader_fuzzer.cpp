// GIF bytes from documents and the web through the engine's own reader,
// then what a page does with a loaded GIF: composing frames, saving it
// again and optimising it.

#include "fuzz_support.h"

#include "pressbench/elements/gif/gif_bitmap.h"
#include "pressbench/elements/gif/gif_extensions.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    THtGifImage Image;
    QBuffer Buffer;
    Buffer.setData(fuzz::Bytes(Data, Size));
    Buffer.open(QIODevice::ReadOnly);
    try {
        Image.LoadFromStream(Buffer);
    } catch (const EHtGIFException&) {
        // what was read stays usable
    }
    fuzz::Check(qint64(Image.Width()) * Image.Height() <= qint64(65535) * 65535, "screen beyond the GIF range");
    (void)Image.LoopCount();
    if (Image.Empty() || qint64(Image.Width()) * Image.Height() > 1 << 20)
        return 0;
    try {
        for (int I = 0; I < std::min(Image.Frames().Count(), 4); ++I)
            Image.SetFrameIndex(I);
        THtGifImage Copy;
        QByteArray Saved = Image.SaveToBytes();
        QBuffer Again(&Saved);
        Again.open(QIODevice::ReadOnly);
        Copy.LoadFromStream(Again);
        Image.Optimize(ooCrop | ooMerge | ooCleanup | ooColorTable);
        Image.OptimizeColorTable();
        (void)Image.SaveToBytes();
    } catch (const EHtGIFException&) {
        // pixels beyond their table cannot be written back
    }
    return 0;
}
