/*
 * Lets scripts send blocking HTTP requests over one connection that is reused while host, port and
 * scheme stay the same. Get, Post and Delete go through SendForText, which calls Send, decodes the
 * body and records status and content type. GetBytes calls Send directly, so it leaves
 * ResponseCode and ResponseContentType alone and does not throw on a 401. Request settings are
 * read from the public fields at each call, and RegisterInetClientClass describes those fields and
 * methods to the script library.
 */
#include "pressbench/script/net/inet_client.h"

#include "pressbench/dom/html_encodings.h"
#include "pressbench/script/library/library_support.h"

#include <QStandardPaths>
#include <QUrl>

namespace {

// The header buffer of the original client held 50 characters.
constexpr qsizetype MaxContentTypeLength = 50;
constexpr qsizetype MaxUrlLength = 4096;

QString HostPartOf(const QUrl& Url)
{
    // The port is always written out, so a secure URL without a port and one with ":443" count as
    // the same host.
    return Url.host() + u':' + QString::number(Url.port(Url.scheme() == u"https" ? 443 : 80));
}

}  // namespace

QString DecodeInetResponse(const QString& ContentTypeHeader, const QByteArray& Body, QString& ContentType)
{
    QString Charset;
    // A missing or longer header leaves ContentType untouched and Charset empty, so the body is
    // then read in the ANSI code page.
    if (!ContentTypeHeader.isEmpty() && ContentTypeHeader.size() <= MaxContentTypeLength) {
        ContentType = ContentTypeHeader;
        // "text/html; Charset=UTF-8; x=1" yields "utf-8": the 8 characters of "charset=" are
        // skipped and the value ends at the next ";".
        const qsizetype At = ContentTypeHeader.indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive);
        if (At >= 0)
            Charset = ContentTypeHeader.mid(At + 8).section(u';', 0, 0).trimmed().toLower();
    }
    if (Charset == u"utf-8")
        return QString::fromUtf8(Body);
    static const THtCodePage Ansi(HtAnsiCodePage);
    return Ansi.Decode(Body);
}

THtInetClient::THtInetClient() = default;

qint64& THtInetClient::MaxResponseSize()
{
    // One value for all clients; callers change it through the returned reference, and Send reads
    // it for each request.
    static qint64 Size = qint64(256) << 20;
    return Size;
}

QString THtInetClient::CertificateFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/axPressbench/client-certificates");
}

THttpResponse THtInetClient::Send(const QString& URL, const QByteArray& Verb, const QByteArray* Body,
                                  QByteArray& Response)
{
    // Repeating the last URL skips parsing and keeps the connection. The Last fields are public,
    // so writing to them from outside changes this decision.
    if (URL != LastURL) {
        const QUrl Parsed(URL, QUrl::StrictMode);
        // A relative URL can be valid yet have no host. Throwing here leaves the Last fields and
        // the connection as they were.
        if (!Parsed.isValid() || Parsed.host().isEmpty())
            throw EInternetError(InternetErrorText(InternetErrorInvalidUrl), InternetErrorInvalidUrl);
        const QString Host = HostPartOf(Parsed);
        // A new host, or plain and secure HTTP swapped, needs a new connection.
        if (Host != LastHost || URL.left(5) != LastURL.left(5)) {
            // Comparing the first five characters tells "http:" from "https" even when both URLs
            // name the same explicit port.
            FConnection.Close();
            LastHost = Host;
            LastPath.clear();
        }
        LastPath = Parsed.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority);
        // Set last, because the scheme comparison above still needs the previous URL.
        LastURL = URL;
    }
    THttpRequestOptions Options;
    Options.Verb = Verb;
    // A null Body means no body at all, while an empty one is still sent as a body.
    Options.HasBody = Body != nullptr;
    if (Body != nullptr)
        Options.Body = *Body;
    Options.User = User;
    Options.Password = Password;
    Options.TimeOut = TimeOut;
    Options.MaxSize = MaxResponseSize();
    Options.CertificateFolder = CertificateFolder();
    Options.CaFile = qEnvironmentVariable("SSL_CERT_FILE");
    if (!Referer.isEmpty())
        Options.Headers.append("Referer: " + Referer.toUtf8());
    if (!ContentType.isEmpty())
        Options.Headers.append("Content-Type: " + ContentType.toUtf8());
    Options.Headers.append("User-Agent: Mozilla/5.0");
    Options.Headers.append("Connection: keep-alive");
    // Only the certificate case is turned into the client's own exception; others pass through
    // unchanged.
    try {
        return FConnection.Send(URL, Options, Response);
    } catch (const EHttpCertificateRequired& E) {
        throw EHtInetException(E.Message());
    }
}

QString THtInetClient::SendForText(const QString& URL, const QByteArray& Verb, const QByteArray* Body)
{
    QByteArray Bytes;
    const THttpResponse Response = Send(URL, Verb, Body, Bytes);
    const QString Text =
        DecodeInetResponse(Response.Header(QStringLiteral("Content-Type")), Bytes, ResponseContentType);
    // Stored before the 401 check so it can still be read after the exception. Other failures,
    // such as 404, return their page as text, and the caller has to look at ResponseCode.
    ResponseCode = quint32(Response.StatusCode);
    if (Response.StatusCode == 401)
        throw EHtInetException(QStringLiteral("401: ") + Text);
    return Text;
}

QString THtInetClient::Get(const QString& AURL)
{
    // Decoding leaves the field alone when no usable header arrives, so an older value would
    // otherwise remain.
    ResponseContentType.clear();
    return SendForText(AURL, "GET", nullptr);
}

QString THtInetClient::Post(const QString& AURL, const QByteArray& Query, const QString& AContentType)
{
    // Overwrites the public field, which Send also uses for later Get and GetBytes calls.
    ContentType = AContentType.isEmpty() ? QStringLiteral("text/html; charset=utf-8") : AContentType;
    return SendForText(AURL, "POST", &Query);
}

QString THtInetClient::Delete(const QString& AURL, const QByteArray& Query, const QString& AContentType)
{
    ContentType = AContentType.isEmpty() ? QStringLiteral("text/html; charset=utf-8") : AContentType;
    return SendForText(AURL, "DELETE", &Query);
}

QByteArray THtInetClient::GetBytes(const QString& AURL)
{
    // Exactly 4096 characters still pass. A longer URL sends nothing, and its empty result looks
    // the same as an empty body.
    if (AURL.size() > MaxUrlLength)
        return {};
    QByteArray Bytes;
    Send(AURL, "GET", nullptr, Bytes);
    return Bytes;
}

void RegisterInetClientClass(TLibraryRegistrar& R)
{
    using C = THtInetClient;
    Describe<C>()
        .Constructor<>(QStringLiteral("Create"))
        .Method(QStringLiteral("Get"), &C::Get, Names({"AURL"}))
        .Method(QStringLiteral("Post"), &C::Post, Names({"AURL", "query", "AContentType"}))
        .Method(QStringLiteral("Delete"), &C::Delete, Names({"AURL", "query", "AContentType"}))
        .Method(QStringLiteral("GetBytes"), &C::GetBytes, Names({"AURL"}))
        .Field(QStringLiteral("LastHost"), &C::LastHost)
        .Field(QStringLiteral("LastPath"), &C::LastPath)
        .Field(QStringLiteral("LastURL"), &C::LastURL)
        .Field(QStringLiteral("TimeOut"), &C::TimeOut)
        .Field(QStringLiteral("User"), &C::User)
        .Field(QStringLiteral("Password"), &C::Password)
        .Field(QStringLiteral("Referer"), &C::Referer)
        .Field(QStringLiteral("ContentType"), &C::ContentType)
        .Field(QStringLiteral("ResponseContentType"), &C::ResponseContentType)
        .Field(QStringLiteral("ResponseCode"), &C::ResponseCode);
    R.Class(&C::staticMetaObject, QStringLiteral("Create()"), capNetwork, QStringLiteral("THtInetClient"));
}
