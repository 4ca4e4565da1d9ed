#pragma once
// The scripts' small synchronous HTTP client: one kept connection for the
// last URL, Basic credentials, headers and text or byte responses.

#include "platform/core/errors.h"
#include "platform/net/http_session.h"

#include <QByteArray>
#include <QObject>
#include <QString>

DECLARE_EXCEPTION(EHtInetException, Exception)

class TLibraryRegistrar;

class THtInetClient : public QObject
{
    Q_OBJECT

public:
    THtInetClient();

    QString Get(const QString& AURL);
    QString Post(const QString& AURL, const QByteArray& Query, const QString& AContentType);
    QString Delete(const QString& AURL, const QByteArray& Query, const QString& AContentType);
    QByteArray GetBytes(const QString& AURL);

    QString LastHost;
    QString LastPath;
    QString LastURL;
    int TimeOut = 0;
    QString User;
    QString Password;
    QString Referer;
    QString ContentType;
    QString ResponseContentType;
    quint32 ResponseCode = 0;

    // Largest response body, in bytes (256 MiB unless set).
    static qint64& MaxResponseSize();
    // "<XDG config home>/axPressbench/client-certificates".
    static QString CertificateFolder();

private:
    THttpResponse Send(const QString& URL, const QByteArray& Verb, const QByteArray* Body, QByteArray& Response);
    QString SendForText(const QString& URL, const QByteArray& Verb, const QByteArray* Body);

    THttpConnection FConnection;
};

// Decodes a text response: charset "utf-8" (any case) as UTF-8, anything
// else in the ANSI code page; ContentType gets the header when it fits.
QString DecodeInetResponse(const QString& ContentTypeHeader, const QByteArray& Body, QString& ContentType);

// Registers THtInetClient as a host class of the script library.
void RegisterInetClientClass(TLibraryRegistrar& R);
