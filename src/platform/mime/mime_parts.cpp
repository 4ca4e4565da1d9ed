// GMime first: its headers name fields "signals", a keyword once Qt is in.
#include <gmime/gmime.h>

#include "platform/mime/mime_parts.h"

TMimeDecodedFile DecodeMimeFile(const QByteArray& Source)
{
    TMimeDecodedFile Result;
    const TMimeByteLines Lines(Source);
    TGObjectPtr<GMimeStream> Stream = NewLineSourceStream(Lines);
    TGObjectPtr<GMimeMessage> Msg = ParseMimeMessage(*Stream);
    GMimeObject* Root = g_mime_message_get_mime_part(Msg.get());
    if (!Root) {
        auto Part = std::make_shared<TMimeDecodedPart>();
        Part->Info.ContentType = QStringLiteral("text/plain");
        Part->Info.EncodedSize = Source.size();
        Part->Data.setData(Source);
        Part->Data.open(QIODevice::ReadOnly);
        Result.Parts.push_back(std::move(Part));
        return Result;
    }
    ForEachMimeLeaf(
        *Root,
        [&Result](GMimeObject& Obj) {
            auto Part = std::make_shared<TMimeDecodedPart>();
            Part->Info = DescribeMimePart(Obj);
            Part->Data.open(QIODevice::ReadWrite);
            DecodeMimePart(Obj, Part->Data);
            Part->Data.seek(0);
            Result.Parts.push_back(std::move(Part));
        },
        [&Result](GMimeObject& Obj) { Result.ContainerTypes.append(DescribeMimePart(Obj).ContentType); });
    return Result;
}
