// Metafile files as the image layer opens them: probed by content, read with
// or without gzip compression, drawn at a small bounded size.

#include "fuzz_support.h"

#include "platform/image/picture_formats.h"
#include "snippetry/tasks/metafile_format.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    // text records need the font database
    fuzz::EnsureApp<QGuiApplication>();
    // small pictures keep the runs fast
    MetafileMaxSize = 256;
    QBuffer Buffer;
    Buffer.setData(fuzz::Bytes(Data, Size));
    Buffer.open(QIODevice::ReadOnly);
    MetafileProbe(Buffer);
    fuzz::Check(Buffer.pos() == 0, "the probe moved the stream");
    QImage Bitmap;
    TPictureReadParams Params;
    try {
        MetafileRead(Buffer, Bitmap, Params, false);
        fuzz::Check(Bitmap.width() <= MetafileMaxSize && Bitmap.height() <= MetafileMaxSize,
                    "a metafile drawn larger than the limit");
    } catch (const Exception&) {
    }
    return 0;
}
