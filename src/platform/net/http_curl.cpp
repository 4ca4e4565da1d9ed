#include "platform/net/http_curl.h"

void http_curl::InitCurl()
{
    static const CURLcode Result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (Result != CURLE_OK)
        throw EInternetError(QString::fromUtf8(curl_easy_strerror(Result)));
}

int http_curl::InternetErrorOf(CURLcode Code)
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

size_t http_curl::OnBody(char* Data, size_t, size_t Size, void* User)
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

size_t http_curl::OnHeader(char* Data, size_t, size_t Size, void* User)
{
    auto* Transfer = static_cast<TTransfer*>(User);
    const QString Line = QString::fromLatin1(Data, qsizetype(Size)).trimmed();
    if (Line.startsWith(QLatin1String("HTTP/"), Qt::CaseInsensitive))
        Transfer->Headers.clear();
    if (!Line.isEmpty())
        Transfer->Headers.append(Line);
    return Size;
}

void http_curl::SetCommonOptions(CURL* H, TTransfer& Transfer, char* ErrorText)
{
    curl_easy_setopt(H, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(H, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(H, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(H, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(H, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(H, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(H, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(H, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(Transfer.MaxSize));
    curl_easy_setopt(H, CURLOPT_ERRORBUFFER, ErrorText);
    curl_easy_setopt(H, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(H, CURLOPT_WRITEDATA, &Transfer);
    curl_easy_setopt(H, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(H, CURLOPT_HEADERDATA, &Transfer);
}

void http_curl::CheckTransfer(CURLcode Result, const TTransfer& Transfer, const QString& Url, const char* ErrorText)
{
    if (Transfer.TooLarge || Result == CURLE_FILESIZE_EXCEEDED)
        throw EInternetError(
            QStringLiteral("The response from %1 is larger than %2 bytes.").arg(Url).arg(Transfer.MaxSize));
    if (Transfer.WriteFailed)
        throw EInternetError(
            QStringLiteral("Cannot store the response from %1: %2").arg(Url, Transfer.Body->errorString()));
    if (Result != CURLE_OK) {
        const int Code = InternetErrorOf(Result);
        throw EInternetError(Code != 0 ? InternetErrorText(Code)
                                       : QString::fromUtf8(ErrorText[0] ? ErrorText : curl_easy_strerror(Result)),
                             Code);
    }
}

THttpResponse http_curl::ResponseOf(CURL* H, const TTransfer& Transfer, const QString& Url)
{
    THttpResponse Response;
    long Status = 0;
    char* Effective = nullptr;
    curl_easy_getinfo(H, CURLINFO_RESPONSE_CODE, &Status);
    curl_easy_getinfo(H, CURLINFO_EFFECTIVE_URL, &Effective);
    Response.StatusCode = int(Status);
    Response.EffectiveUrl = Effective ? QString::fromUtf8(Effective) : Url;
    Response.HeaderLines = Transfer.Headers;
    return Response;
}
