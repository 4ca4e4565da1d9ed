#include "platform/net/http_client.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QUrl>

#include <curl/curl.h>

#include <memory>

namespace {

void InitCurl()
{
    static const CURLcode Result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (Result != CURLE_OK)
        throw EInternetError(QString::fromUtf8(curl_easy_strerror(Result)));
}

int InternetErrorOf(CURLcode Code)
{
    switch (Code) {
    case CURLE_OPERATION_TIMEDOUT: return InternetErrorTimeout;
    case CURLE_URL_MALFORMAT: return InternetErrorInvalidUrl;
    case CURLE_UNSUPPORTED_PROTOCOL: return InternetErrorUnrecognizedScheme;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return InternetErrorNameNotResolved;
    case CURLE_COULDNT_CONNECT: return InternetErrorCannotConnect;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE: return InternetErrorConnectionAborted;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM: return InternetErrorInvalidCertificate;
    case CURLE_SSL_CONNECT_ERROR: return InternetErrorSecureChannel;
    default: return 0;
    }
}

// State shared with libcurl's callbacks during one request.
struct TTransfer
{
    QIODevice* Body = nullptr;
    qint64 MaxSize = 0;
    qint64 Received = 0;
    bool TooLarge = false;
    bool WriteFailed = false;
    QStringList Headers;
};

size_t OnBody(char* Data, size_t, size_t Size, void* User)
{
    auto* Transfer = static_cast<TTransfer*>(User);
    Transfer->Received += qint64(Size);
    if (Transfer->Received > Transfer->MaxSize) {
        Transfer->TooLarge = true;
        return 0;
    }
    if (Transfer->Body->write(Data, qint64(Size)) != qint64(Size)) {
        Transfer->WriteFailed = true;
        return 0;
    }
    return Size;
}

// Keeps the header lines of the last response only: every status line
// (one per redirect or interim response) starts the list afresh.
size_t OnHeader(char* Data, size_t, size_t Size, void* User)
{
    auto* Transfer = static_cast<TTransfer*>(User);
    const QString Line = QString::fromLatin1(Data, qsizetype(Size)).trimmed();
    if (Line.startsWith(QLatin1String("HTTP/"), Qt::CaseInsensitive))
        Transfer->Headers.clear();
    if (!Line.isEmpty())
        Transfer->Headers.append(Line);
    return Size;
}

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
    InitCurl();
    const QUrl Parsed(Url.trimmed(), QUrl::TolerantMode);
    if (!Parsed.isValid() || Parsed.host().isEmpty())
        throw EInternetError(InternetErrorText(InternetErrorInvalidUrl), InternetErrorInvalidUrl);
    const QByteArray Encoded = Parsed.toEncoded();
    const QByteArray Agent = QCoreApplication::applicationName().toUtf8();

    const std::unique_ptr<CURL, TCurlFree> Handle(curl_easy_init());
    if (!Handle)
        throw EInternetError(QStringLiteral("The internet library could not be initialised."));
    CURL* H = Handle.get();
    TTransfer Transfer;
    Transfer.Body = &Body;
    Transfer.MaxSize = FMaxSize;
    char ErrorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(H, CURLOPT_URL, Encoded.constData());
    curl_easy_setopt(H, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(H, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(H, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(H, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(H, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(H, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(H, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(H, CURLOPT_CONNECTTIMEOUT_MS, long(FConnectTimeout));
    curl_easy_setopt(H, CURLOPT_TIMEOUT_MS, long(FTimeout));
    curl_easy_setopt(H, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(H, CURLOPT_LOW_SPEED_TIME, long(FStallTimeout));
    curl_easy_setopt(H, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(FMaxSize));
    curl_easy_setopt(H, CURLOPT_ACCEPT_ENCODING, "");
    if (!Agent.isEmpty())
        curl_easy_setopt(H, CURLOPT_USERAGENT, Agent.constData());
    curl_easy_setopt(H, CURLOPT_ERRORBUFFER, ErrorText);
    curl_easy_setopt(H, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(H, CURLOPT_WRITEDATA, &Transfer);
    curl_easy_setopt(H, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(H, CURLOPT_HEADERDATA, &Transfer);

    const CURLcode Result = curl_easy_perform(H);
    if (Transfer.TooLarge || Result == CURLE_FILESIZE_EXCEEDED)
        throw EInternetError(QStringLiteral("The response from %1 is larger than %2 bytes.").arg(Url).arg(FMaxSize));
    if (Transfer.WriteFailed)
        throw EInternetError(QStringLiteral("Cannot store the response from %1: %2").arg(Url, Body.errorString()));
    if (Result != CURLE_OK) {
        const int Code = InternetErrorOf(Result);
        throw EInternetError(Code != 0 ? InternetErrorText(Code)
                                       : QString::fromUtf8(ErrorText[0] ? ErrorText : curl_easy_strerror(Result)),
                             Code);
    }

    THttpResponse Response;
    long Status = 0;
    char* Effective = nullptr;
    curl_easy_getinfo(H, CURLINFO_RESPONSE_CODE, &Status);
    curl_easy_getinfo(H, CURLINFO_EFFECTIVE_URL, &Effective);
    Response.StatusCode = int(Status);
    Response.EffectiveUrl = Effective ? QString::fromUtf8(Effective) : Url;
    Response.HeaderLines = Transfer.Headers;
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
    QSaveFile File(FileName);
    if (!File.open(QIODevice::WriteOnly))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, File.errorString()));
    THttpResponse Response = Get(Url, File);
    if (!File.commit())
        throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(FileName, File.errorString()));
    return Response;
}
