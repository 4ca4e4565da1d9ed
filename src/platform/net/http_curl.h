#pragma once
// What the libcurl requests of this library share: start-up, the mapping of
// failures to internet error numbers, and the callbacks that collect a
// response under its size cap.

#include "platform/net/http_client.h"

#include <QIODevice>
#include <QStringList>

#include <curl/curl.h>

namespace http_curl {

void InitCurl();
int InternetErrorOf(CURLcode Code);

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

// libcurl's callbacks: a chunk of the body, kept under MaxSize, and one
// header line. Only the header lines of the last response are kept: every
// status line (one per redirect or interim response) starts the list afresh.
size_t OnBody(char* Data, size_t One, size_t Size, void* User);
size_t OnHeader(char* Data, size_t One, size_t Size, void* User);

// Sets the body and header callbacks, the protocol and redirect limits and
// peer verification common to every request.
void SetCommonOptions(CURL* H, TTransfer& Transfer, char* ErrorText);

// Raises the failure of a finished transfer, if any.
void CheckTransfer(CURLcode Result, const TTransfer& Transfer, const QString& Url, const char* ErrorText);

// Status, final URL and header lines of a finished transfer.
THttpResponse ResponseOf(CURL* H, const TTransfer& Transfer, const QString& Url);

}  // namespace http_curl
