// GMime first: its headers name fields "signals", a keyword once Qt is in.
#include <gmime/gmime.h>

#include "platform/mime/quoted_printable.h"

QByteArray DecodeQuotedPrintable(const QByteArray& Text)
{
    QByteArray Result(Text.size() + 3, Qt::Uninitialized);
    int State = 0;
    guint32 Save = 0;
    const size_t Size = g_mime_encoding_quoted_decode_step(
        reinterpret_cast<const unsigned char*>(Text.constData()), size_t(Text.size()),
        reinterpret_cast<unsigned char*>(Result.data()), &State, &Save);
    Result.truncate(qsizetype(Size));
    return Result;
}
