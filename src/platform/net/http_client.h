#pragma once
// HTTP(S) downloads over libcurl. Certificates and host names are always
// verified; only http and https are spoken, also across redirects. Transport
// failures raise EInternetError with the code and text of the classic
// internet error numbers (12002 time-out, ...); an HTTP status of 400 or more
// raises EHttpProtocolError.

#include "platform/core/errors.h"

#include <QString>
#include <QStringList>

class QIODevice;

class EInternetError : public Exception
{
public:
    explicit EInternetError(const QString& Message, int ErrorCode = 0) : Exception(Message), FErrorCode(ErrorCode) {}
    int ErrorCode() const noexcept { return FErrorCode; }

private:
    int FErrorCode;
};

class EHttpProtocolError : public EInternetError
{
public:
    EHttpProtocolError(const QString& Message, int StatusCode) : EInternetError(Message), FStatusCode(StatusCode) {}
    int StatusCode() const noexcept { return FStatusCode; }

private:
    int FStatusCode;
};

// Internet error numbers the callers name.
inline constexpr int InternetErrorTimeout = 12002;
inline constexpr int InternetErrorInvalidUrl = 12005;
inline constexpr int InternetErrorUnrecognizedScheme = 12006;
inline constexpr int InternetErrorNameNotResolved = 12007;
inline constexpr int InternetErrorCannotConnect = 12029;
inline constexpr int InternetErrorConnectionAborted = 12030;
inline constexpr int InternetErrorInvalidCertificate = 12045;
inline constexpr int InternetErrorSecureChannel = 12157;

// The system's text for an internet error number ("The operation timed out"
// for 12002); a generic text for numbers not listed above.
QString InternetErrorText(int ErrorCode);

struct THttpResponse
{
    int StatusCode = 0;
    QString EffectiveUrl;     // after redirects
    QStringList HeaderLines;  // of the final response, status line first, no line ends

    // Value of the first header Name (any case), trimmed; empty when absent.
    QString Header(const QString& Name) const;
    // The header lines joined by CR LF.
    QString HeaderText() const;
};

// The file name a Content-Disposition value names ("filename*" in UTF-8
// before "filename"), reduced to its last path segment; empty when none.
QString ContentDispositionFileName(const QString& HeaderValue);

class THttpClient
{
public:
    // Milliseconds to establish the connection (default 10000).
    void SetConnectTimeout(int Milliseconds) { FConnectTimeout = Milliseconds; }
    // Milliseconds for the whole request; 0 (default) sets no bound beyond
    // the stall time-out.
    void SetTimeout(int Milliseconds) { FTimeout = Milliseconds; }
    // Seconds without any data received before the transfer is given up
    // (default 60).
    void SetStallTimeout(int Seconds) { FStallTimeout = Seconds; }
    // Largest body accepted, in bytes (default 2 GiB).
    void SetMaxSize(qint64 Bytes) { FMaxSize = Bytes; }

    // Fetches Url (following redirects) and writes the body to Body.
    THttpResponse Get(const QString& Url, QIODevice& Body) const;
    // Fetches Url into FileName; the file is replaced only after a
    // complete, successful response.
    THttpResponse Download(const QString& Url, const QString& FileName) const;

private:
    int FConnectTimeout = 10000;
    int FTimeout = 0;
    int FStallTimeout = 60;
    qint64 FMaxSize = qint64(2) << 30;
};
