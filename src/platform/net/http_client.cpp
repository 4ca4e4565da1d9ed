#include "platform/net/http_client.h"

#include "platform/net/http_curl.h"

#include "platform/core/safe_save.h"

#include <QCoreApplication>
#include <QUrl>

#include <curl/curl.h>

#include <memory>

namespace {

struct TCurlFree
{
    void operator()(CURL* Handle) const { curl_easy_cleanup(Handle); }
};

// Reads one "name=value" parameter of a header value; quoted values may
// escape characters with a backslash.
QString HeaderParameter(const QString& Value, const QString& Name)
{
    qsizetype Pos = 0;
    while ((Pos = Value.indexOf(u';', Pos)) >= 0) {
        ++Pos;
        const qsizetype Equal = Value.indexOf(u'=', Pos);
        if (Equal < 0)
            break;
        if (Value.mid(Pos, Equal - Pos).trimmed().compare(Name, Qt::CaseInsensitive) != 0)
            continue;
        qsizetype At = Equal + 1;
        while (At < Value.size() && Value[At].isSpace())
            ++At;
        QString Result;
        if (At < Value.size() && Value[At] == u'"') {
            for (++At; At < Value.size() && Value[At] != u'"'; ++At) {
                if (Value[At] == u'\\' && At + 1 < Value.size())
                    ++At;
                Result += Value[At];
            }
            return Result;
        }
        const qsizetype End = Value.indexOf(u';', At);
        return Value.mid(At, End < 0 ? -1 : End - At).trimmed();
    }
    return {};
}

// RFC 5987 form: charset'language'percent-encoded.
QString ExtendedValue(const QString& Value)
{
    const qsizetype First = Value.indexOf(u'\'');
    const qsizetype Second = First < 0 ? -1 : Value.indexOf(u'\'', First + 1);
    if (Second < 0)
        return {};
    const QByteArray Bytes = QByteArray::fromPercentEncoding(Value.mid(Second + 1).toLatin1());
    return Value.left(First).compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0 ? QString::fromUtf8(Bytes)
                                                                                       : QString::fromLatin1(Bytes);
}

}  // namespace

QString InternetErrorText(int ErrorCode)
{
    switch (ErrorCode) {
    case InternetErrorTimeout: return QStringLiteral("The operation timed out");
    case InternetErrorInvalidUrl: return QStringLiteral("The URL is invalid");
    case InternetErrorUnrecognizedScheme: return QStringLiteral("The URL does not use a recognized protocol");
    case InternetErrorNameNotResolved: return QStringLiteral("The server name or address could not be resolved");
    case InternetErrorCannotConnect: return QStringLiteral("A connection with the server could not be established");
    case InternetErrorConnectionAborted:
        return QStringLiteral("The connection with the server was terminated abnormally");
    case InternetErrorInvalidCertificate: return QStringLiteral("The certificate authority is invalid or incorrect");
    case InternetErrorSecureChannel: return QStringLiteral("An error occurred in the secure channel support");
    default: return QStringLiteral("Internet error %1").arg(ErrorCode);
    }
}

QString THttpResponse::Header(const QString& Name) const
{
    for (const QString& Line : HeaderLines) {
        const qsizetype Colon = Line.indexOf(u':');
        if (Colon > 0 && Line.left(Colon).trimmed().compare(Name, Qt::CaseInsensitive) == 0)
            return Line.mid(Colon + 1).trimmed();
    }
    return {};
}

QString THttpResponse::HeaderText() const
{
    return HeaderLines.join(QLatin1String("\r\n"));
}

QString ContentDispositionFileName(const QString& HeaderValue)
{
    QString Name = ExtendedValue(HeaderParameter(HeaderValue, QStringLiteral("filename*")));
    if (Name.isEmpty())
        Name = HeaderParameter(HeaderValue, QStringLiteral("filename"));
    Name.replace(u'\\', u'/');
    Name = Name.mid(Name.lastIndexOf(u'/') + 1).trimmed();
    return Name == u"." || Name == u".." ? QString() : Name;
}

THttpResponse THttpClient::Get(const QString& Url, QIODevice& Body) const
{
    http_curl::InitCurl();
    const QUrl Parsed(Url.trimmed(), QUrl::TolerantMode);
    if (!Parsed.isValid() || Parsed.host().isEmpty())
        throw EInternetError(InternetErrorText(InternetErrorInvalidUrl), InternetErrorInvalidUrl);
    const QByteArray Encoded = Parsed.toEncoded();
    const QByteArray Agent = QCoreApplication::applicationName().toUtf8();

    const std::unique_ptr<CURL, TCurlFree> Handle(curl_easy_init());
    if (!Handle)
        throw EInternetError(QStringLiteral("The internet library could not be initialised."));
    CURL* H = Handle.get();
    http_curl::TTransfer Transfer;
    Transfer.Body = &Body;
    Transfer.MaxSize = FMaxSize;
    char ErrorText[CURL_ERROR_SIZE] = {};
    http_curl::SetCommonOptions(H, Transfer, ErrorText);
    curl_easy_setopt(H, CURLOPT_URL, Encoded.constData());
    curl_easy_setopt(H, CURLOPT_CONNECTTIMEOUT_MS, long(FConnectTimeout));
    curl_easy_setopt(H, CURLOPT_TIMEOUT_MS, long(FTimeout));
    curl_easy_setopt(H, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(H, CURLOPT_LOW_SPEED_TIME, long(FStallTimeout));
    curl_easy_setopt(H, CURLOPT_ACCEPT_ENCODING, "");
    if (!Agent.isEmpty())
        curl_easy_setopt(H, CURLOPT_USERAGENT, Agent.constData());
    http_curl::CheckTransfer(curl_easy_perform(H), Transfer, Url, ErrorText);
    THttpResponse Response = http_curl::ResponseOf(H, Transfer, Url);
    const long Status = Response.StatusCode;
    if (Status >= 400) {
        // The status line less its protocol: "404 Not Found".
        const QString StatusLine = Response.HeaderLines.value(0);
        const QString Text = StatusLine.mid(StatusLine.indexOf(u' ') + 1).trimmed();
        throw EHttpProtocolError(Text.isEmpty() ? QString::number(Status) : Text, int(Status));
    }
    return Response;
}

THttpResponse THttpClient::Download(const QString& Url, const QString& FileName) const
{
    THttpResponse Response;
    SaveFileReplacing(FileName, [&](QIODevice& File) { Response = Get(Url, File); });
    return Response;
}
