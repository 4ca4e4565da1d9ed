// What a web server answers, as bytes: header lines up to an empty line
// that no further status line follows (each handed to the HTTP client's header callback as libcurl hands it
// over, a status line starting the list afresh), then the body in chunks
// through the body callback under a size cap. The response's headers are
// read as the callers read them (Content-Type, the Content-Disposition file
// name) and the body is decoded to text as a script's HTTP client does.

#include "fuzz_support.h"

#include "platform/net/http_curl.h"
#include "pressbench/script/net/inet_client.h"

#include <QBuffer>

#include <algorithm>

namespace {

constexpr qint64 BodyCap = 1024;
constexpr qsizetype BodyChunk = 97;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    QByteArray Input = fuzz::Bytes(Data, Size);
    QByteArray Received;
    QBuffer Body(&Received);
    Body.open(QIODevice::WriteOnly);
    http_curl::TTransfer Transfer;
    Transfer.Body = &Body;
    Transfer.MaxSize = BodyCap;

    qsizetype Pos = 0;
    while (Pos < Input.size()) {
        const qsizetype Break = Input.indexOf('\n', Pos);
        const qsizetype End = Break < 0 ? Input.size() : Break + 1;
        const qsizetype Length = End - Pos;
        fuzz::Check(http_curl::OnHeader(Input.data() + Pos, 1, size_t(Length), &Transfer) == size_t(Length),
                    "a header line was refused");
        Pos = End;
        // An empty line ends the headers unless another response follows.
        if (Input.mid(Pos - Length, Length).trimmed().isEmpty() && !Input.mid(Pos, 5).startsWith("HTTP/"))
            break;
    }
    const qsizetype BodyStart = Pos;
    for (; Pos < Input.size() && !Transfer.TooLarge; Pos += BodyChunk) {
        const qsizetype Length = std::min(BodyChunk, Input.size() - Pos);
        const size_t Taken = http_curl::OnBody(Input.data() + Pos, 1, size_t(Length), &Transfer);
        fuzz::Check(Taken == size_t(Length) || (Taken == 0 && Transfer.TooLarge), "a body chunk was lost");
    }
    const bool Oversized = Input.size() - BodyStart > BodyCap;
    fuzz::Check(Transfer.TooLarge == Oversized, "the body cap was not applied");
    fuzz::Check(Oversized ? Received.size() <= BodyCap : Received == Input.mid(BodyStart), "the body was not kept");

    THttpResponse Response;
    Response.HeaderLines = Transfer.Headers;
    for (const QString& Line : Response.HeaderLines)
        fuzz::Check(!Line.isEmpty() && Line == Line.trimmed(), "a header line kept its blanks");
    (void)Response.HeaderText();
    const QString FileName = ContentDispositionFileName(Response.Header(QStringLiteral("Content-Disposition")));
    fuzz::Check(!FileName.contains(u'/') && !FileName.contains(u'\\') && FileName != u"." && FileName != u"..",
                "a Content-Disposition name that leaves its folder");

    QString ContentType;
    const QString Text = DecodeInetResponse(Response.Header(QStringLiteral("Content-Type")), Received, ContentType);
    fuzz::Check(ContentType.size() <= 50, "an oversized Content-Type was taken");
    fuzz::Check(Received.isEmpty() || !Text.isEmpty(), "a body decoded to nothing");
    return 0;
}
