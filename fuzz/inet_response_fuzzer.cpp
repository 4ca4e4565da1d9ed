// What a web server answers a script's HTTP client: a Content-Type header
// (up to the first line break) and the body, decoded to text.

#include "fuzz_support.h"

#include "pressbench/script/net/inet_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QByteArray Input = fuzz::Bytes(Data, Size);
    const qsizetype Break = Input.indexOf('\n');
    const QString Header = QString::fromLatin1(Break < 0 ? Input : Input.left(Break));
    const QByteArray Body = Break < 0 ? QByteArray() : Input.mid(Break + 1);
    QString ContentType;
    const QString Text = DecodeInetResponse(Header, Body, ContentType);
    fuzz::Check(ContentType.size() <= 50, "an oversized Content-Type was taken");
    fuzz::Check(Body.isEmpty() || !Text.isEmpty(), "a body decoded to nothing");
    return 0;
}
