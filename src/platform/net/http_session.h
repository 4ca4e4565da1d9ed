#pragma once
// Requests over one kept connection: a libcurl handle that stays open
// between requests (so a server sees one connection for a series of them)
// within the process-wide share of name lookups and TLS sessions. Basic
// credentials travel only over https; a client certificate is offered when
// the server asks and one in the certificate folder suits its CA list.

#include "platform/net/http_client.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

// The server asked for a client certificate and none in the folder suits it.
class EHttpCertificateRequired : public EInternetError
{
public:
    using EInternetError::EInternetError;
};

struct THttpRequestOptions
{
    QByteArray Verb = "GET";
    // Sent as the body when HasBody (POST, DELETE with a query).
    QByteArray Body;
    bool HasBody = false;
    // Complete header lines ("Name: value") in their order.
    QList<QByteArray> Headers;
    QString User;
    QString Password;
    // Milliseconds for sending and receiving; 0: connect within 60 s and
    // give up after 30 s without data.
    int TimeOut = 0;
    qint64 MaxSize = qint64(256) << 20;
    // PEM files, each a certificate with its private key (or name.crt beside
    // name.key); empty: no client certificates.
    QString CertificateFolder;
    // Extra trusted certificate authorities (PEM); empty: the system's.
    QString CaFile;
};

class THttpConnection
{
public:
    THttpConnection();
    ~THttpConnection();
    THttpConnection(const THttpConnection&) = delete;
    THttpConnection& operator=(const THttpConnection&) = delete;

    // Sends the request and reads the whole response into Body. Raises
    // EInternetError on transport failures, EHttpCertificateRequired when a
    // client certificate was asked for and none suits; HTTP statuses are
    // not errors here.
    THttpResponse Send(const QString& Url, const THttpRequestOptions& Options, QByteArray& Body);
    // Closes the kept connection; the next request opens a new one.
    void Close();

private:
    struct THandle;
    std::unique_ptr<THandle> FHandle;
};
