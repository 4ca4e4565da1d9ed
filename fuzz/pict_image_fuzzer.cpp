// A QuickDraw picture through the reader, with pixel images on and off, and
// the file-header probe over the same bytes.

#include "fuzz_support.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/metafile/pict_image.h"

#include <QBuffer>

namespace {

// Unknown opcodes and unusable compressed images are reported as
// "Opcode N"; anything else escapes and stops the run.
template <class TBody>
void QuietlyPict(TBody Body)
{
    try {
        Body();
    } catch (const Exception& E) {
        if (!E.Message().startsWith(QStringLiteral("Opcode ")))
            throw;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    InitHtUtilities();  // text is escaped through the entity tables
    const QByteArray Bytes = fuzz::Bytes(Data, Size);
    for (const bool Images : {true, false}) {
        QuietlyPict([&] {
            TPictImage Doc;
            Doc.SetImagesEnabled(Images);
            Doc.TargetRect = {0, 0, 100, 50};
            Doc.LoadfromBytes(Bytes);
            QString Html;
            Doc.GetHTML(Html);
        });
    }
    QBuffer Buffer;
    Buffer.setData(Bytes);
    Buffer.open(QIODevice::ReadOnly);
    TPictImage::PictureStart(Buffer);
    return 0;
}
