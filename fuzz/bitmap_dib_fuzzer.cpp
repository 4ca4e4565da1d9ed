// Device-independent bitmaps from untrusted documents (metafile bitmaps,
// clipboard and message attachments). The first byte chooses the target
// depth of palette images (bit 0: 24, else 8), whether rows are flipped
// (bit 1) and whether the pixel bytes are handed over separately (bit 2:
// the last quarter of the input). The rest is the bitmap. Malformed input
// may raise the bitmap error; the loaded bitmap is then converted and
// resized to check that its shape holds.

#include "fuzz_support.h"

#include "pressbench/canvas/bitmap_data.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0)
        return 0;
    const uint8_t Head = Data[0];
    QByteArray Input = fuzz::Bytes(Data + 1, Size - 1);
    QByteArray Pixels;
    if (Head & 4) {
        Pixels = Input.right(Input.size() / 4);
        Input.chop(Pixels.size());
    }
    QBuffer Stream(&Input);
    Stream.open(QIODevice::ReadOnly);
    THtBitmapData Bitmap;
    try {
        Bitmap.LoadfromDIB(Stream, Pixels, (Head & 1) ? 24 : 8, (Head & 2) != 0);
    } catch (const EHtBitmapError&) {
        return 0;
    }
    fuzz::Check(Bitmap.Data().size() >= qsizetype(Bitmap.Stride()) * Bitmap.Height(), "data shorter than its rows");
    fuzz::Check(Bitmap.Width() > 0 && Bitmap.Height() > 0, "empty bitmap loaded");
    if (qint64(Bitmap.Width()) * Bitmap.Height() > 65536)
        return 0;
    Bitmap.Convertto32(nullptr);
    Bitmap.Resize(Bitmap.Width() / 2 + 1, Bitmap.Height() + 1);
    fuzz::Check(Bitmap.Data().size() >= qsizetype(Bitmap.Stride()) * Bitmap.Height(),
                "resized data shorter than its rows");
    Bitmap.IsSingleColor();
    return 0;
}
