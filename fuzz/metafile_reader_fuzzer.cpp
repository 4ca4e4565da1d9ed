// EMF and WMF bytes from untrusted documents: parsed into records with the
// bounds-checked readers, then every record played onto a small image.
// Malformed data may only raise EMetafileError.

#include "fuzz_support.h"

#include "platform/metafile/mf_file.h"
#include "platform/metafile/mf_player.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp<QGuiApplication>();
    try {
        const TMetafile Metafile = TMetafile::FromBytes(fuzz::Bytes(Data, Size));
        fuzz::Check(qsizetype(Metafile.Records().size()) <= TMetafile::MaxRecords, "too many records");
        QImage Image(64, 48, QImage::Format_ARGB32_Premultiplied);
        Image.fill(Qt::white);
        QPainter P(&Image);
        TMetafilePlayer::Play(Metafile, P, QRectF(0, 0, 64, 48));
    } catch (const EMetafileError&) {
    }
    return 0;
}
