// Image bytes through the image converter: the three decoders, the TIFF
// page split and the transparent-colour rewrite, then an encode of what was
// decoded.

#include "fuzz_support.h"

#include "pressbench/canvas/bitmap_data.h"
#include "pressbench/svg/image_converter.h"

#include <QBuffer>
#include <QGuiApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp<QGuiApplication>();
    QByteArray Bytes = fuzz::Bytes(Data, Size);
    THtImageConverter Converter;
    THtBitmapData Res;
    if (Converter.DecodePNG(Bytes, Res) && Res.Width() > 0) {
        QByteArray Png;
        fuzz::Check(Converter.EncodePNG(Res, Png), "a decoded picture does not encode");
    }
    QBuffer Stream(&Bytes);
    Stream.open(QIODevice::ReadOnly);
    TBytesArray Pages;
    if (Converter.DecodeTiff(Stream, Pages))
        fuzz::Check(!Pages.empty() && Pages.size() <= size_t(MaxTiffFrames), "TIFF pages out of range");
    QString Ext = QStringLiteral("PNG");
    try {
        Converter.MakeTransparent(nullptr, Bytes, Ext, 0x00FFFFFF);
    } catch (const Exception&) {
        // unreadable JPEG or PNG data
    }
    return 0;
}
