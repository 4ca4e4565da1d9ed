#include "platform/net/http_session.h"

#include "platform/net/http_curl.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <array>
#include <mutex>

namespace {

// The share of name lookups and TLS sessions of every kept connection.
class TShare
{
public:
    static CURLSH* Handle()
    {
        static TShare Share;
        return Share.FHandle;
    }

private:
    TShare()
    {
        http_curl::InitCurl();
        FHandle = curl_share_init();
        curl_share_setopt(FHandle, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(FHandle, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        curl_share_setopt(FHandle, CURLSHOPT_LOCKFUNC, &Lock);
        curl_share_setopt(FHandle, CURLSHOPT_UNLOCKFUNC, &Unlock);
        curl_share_setopt(FHandle, CURLSHOPT_USERDATA, this);
    }
    ~TShare() { curl_share_cleanup(FHandle); }

    static void Lock(CURL*, curl_lock_data Data, curl_lock_access, void* User)
    {
        static_cast<TShare*>(User)->FLocks[size_t(Data) % 8].lock();
    }
    static void Unlock(CURL*, curl_lock_data Data, void* User)
    {
        static_cast<TShare*>(User)->FLocks[size_t(Data) % 8].unlock();
    }

    CURLSH* FHandle = nullptr;
    std::array<std::mutex, 8> FLocks;
};

struct TPemPair
{
    X509* Certificate = nullptr;
    EVP_PKEY* Key = nullptr;
    STACK_OF(X509) * Chain = nullptr;  // further certificates of the file
};

void FreePair(TPemPair& Pair)
{
    X509_free(Pair.Certificate);
    EVP_PKEY_free(Pair.Key);
    sk_X509_pop_free(Pair.Chain, X509_free);
    Pair = {};
}

// Reads certificates and a key from one PEM file (a "name.crt" takes its
// key from "name.key" beside it).
TPemPair ReadPemPair(const QString& Path)
{
    TPemPair Pair;
    const auto ReadFile = [](const QString& Name) {
        QFile File(Name);
        return File.size() <= (1 << 20) && File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
    };
    const QByteArray Text = ReadFile(Path);
    BIO* Certs = BIO_new_mem_buf(Text.constData(), int(Text.size()));
    Pair.Certificate = PEM_read_bio_X509(Certs, nullptr, nullptr, nullptr);
    Pair.Chain = sk_X509_new_null();
    while (X509* Next = PEM_read_bio_X509(Certs, nullptr, nullptr, nullptr))
        sk_X509_push(Pair.Chain, Next);
    BIO_free(Certs);
    QByteArray KeyText = Text;
    if (Path.endsWith(QLatin1String(".crt")))
        KeyText = ReadFile(Path.chopped(4) + QStringLiteral(".key"));
    BIO* Keys = BIO_new_mem_buf(KeyText.constData(), int(KeyText.size()));
    Pair.Key = PEM_read_bio_PrivateKey(Keys, nullptr, nullptr, nullptr);
    BIO_free(Keys);
    if (Pair.Certificate == nullptr || Pair.Key == nullptr)
        FreePair(Pair);
    return Pair;
}

// Whether the certificate or one of the file's chain was issued by a name
// of the server's list.
bool IssuedByOneOf(const TPemPair& Pair, const STACK_OF(X509_NAME) * Accepted)
{
    const auto Issued = [&](X509* Cert) {
        for (int I = 0; I < sk_X509_NAME_num(Accepted); ++I)
            if (X509_NAME_cmp(X509_get_issuer_name(Cert), sk_X509_NAME_value(Accepted, I)) == 0)
                return true;
        return false;
    };
    if (Issued(Pair.Certificate))
        return true;
    for (int I = 0; I < sk_X509_num(Pair.Chain); ++I)
        if (Issued(sk_X509_value(Pair.Chain, I)))
            return true;
    return false;
}

// Per-request state the TLS callbacks see.
struct TCertificateChoice
{
    QString Folder;
    bool Asked = false;
    bool Offered = false;
};

int TCertificateChoiceIndex()
{
    static const int Index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return Index;
}

int OnClientCertificate(SSL* Ssl, X509** Certificate, EVP_PKEY** Key)
{
    SSL_CTX* Context = SSL_get_SSL_CTX(Ssl);
    auto* Choice = static_cast<TCertificateChoice*>(SSL_CTX_get_ex_data(Context, TCertificateChoiceIndex()));
    if (Choice == nullptr)
        return 0;
    Choice->Asked = true;
    const STACK_OF(X509_NAME)* Accepted = SSL_get_client_CA_list(Ssl);
    const QDir Folder(Choice->Folder);
    if (Choice->Folder.isEmpty() || !Folder.exists())
        return 0;
    const QStringList Files =
        Folder.entryList({QStringLiteral("*.pem"), QStringLiteral("*.crt")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& Name : Files) {
        TPemPair Pair = ReadPemPair(Folder.filePath(Name));
        if (Pair.Certificate == nullptr)
            continue;
        if (Accepted == nullptr || sk_X509_NAME_num(Accepted) == 0 || IssuedByOneOf(Pair, Accepted)) {
            *Certificate = Pair.Certificate;
            *Key = Pair.Key;
            sk_X509_pop_free(Pair.Chain, X509_free);
            Choice->Offered = true;
            return 1;
        }
        FreePair(Pair);
    }
    return 0;
}

CURLcode OnSslContext(CURL*, void* SslContext, void* User)
{
    auto* Context = static_cast<SSL_CTX*>(SslContext);
    SSL_CTX_set_ex_data(Context, TCertificateChoiceIndex(), User);
    SSL_CTX_set_client_cert_cb(Context, &OnClientCertificate);
    return CURLE_OK;
}

struct TSlistFree
{
    void operator()(curl_slist* List) const { curl_slist_free_all(List); }
};

}  // namespace

struct THttpConnection::THandle
{
    CURL* Curl = nullptr;
    THandle()
    {
        Curl = curl_easy_init();
        if (Curl == nullptr)
            throw EInternetError(QStringLiteral("The internet library could not be initialised."));
    }
    ~THandle() { curl_easy_cleanup(Curl); }
};

THttpConnection::THttpConnection() = default;

THttpConnection::~THttpConnection() = default;

void THttpConnection::Close()
{
    FHandle.reset();
}

THttpResponse THttpConnection::Send(const QString& Url, const THttpRequestOptions& Options, QByteArray& Body)
{
    CURLSH* Share = TShare::Handle();
    const QUrl Parsed(Url, QUrl::StrictMode);
    const QString Scheme = Parsed.scheme().toLower();
    if (!Parsed.isValid() || Parsed.host().isEmpty() || (Scheme != u"http" && Scheme != u"https"))
        throw EInternetError(InternetErrorText(InternetErrorInvalidUrl), InternetErrorInvalidUrl);
    const bool Secure = Scheme == u"https";
    if (!Options.Password.isEmpty() && !Secure)
        throw EInternetError(QStringLiteral("Credentials are sent only over https: %1").arg(Url));
    if (!FHandle)
        FHandle = std::make_unique<THandle>();
    CURL* H = FHandle->Curl;
    // Options go, the open connection and caches stay.
    curl_easy_reset(H);
    curl_easy_setopt(H, CURLOPT_SHARE, Share);

    QBuffer Sink(&Body);
    Body.clear();
    Sink.open(QIODevice::WriteOnly);
    http_curl::TTransfer Transfer;
    Transfer.Body = &Sink;
    Transfer.MaxSize = Options.MaxSize;
    char ErrorText[CURL_ERROR_SIZE] = {};
    http_curl::SetCommonOptions(H, Transfer, ErrorText);
    const QByteArray Encoded = Parsed.toEncoded();
    curl_easy_setopt(H, CURLOPT_URL, Encoded.constData());
    if (Options.TimeOut > 0) {
        curl_easy_setopt(H, CURLOPT_CONNECTTIMEOUT_MS, 5000L);
        curl_easy_setopt(H, CURLOPT_TIMEOUT_MS, long(Options.TimeOut));
    } else {
        curl_easy_setopt(H, CURLOPT_CONNECTTIMEOUT_MS, 60000L);
        curl_easy_setopt(H, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(H, CURLOPT_LOW_SPEED_TIME, 30L);
    }
    curl_easy_setopt(H, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    const QByteArray CaFile = QFile::encodeName(Options.CaFile);
    if (!CaFile.isEmpty())
        curl_easy_setopt(H, CURLOPT_CAINFO, CaFile.constData());
    const QByteArray User = Options.User.toUtf8(), Password = Options.Password.toUtf8();
    if (!Password.isEmpty()) {
        curl_easy_setopt(H, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(H, CURLOPT_USERNAME, User.constData());
        curl_easy_setopt(H, CURLOPT_PASSWORD, Password.constData());
    }
    TCertificateChoice Choice{Options.CertificateFolder};
    if (Secure) {
        curl_easy_setopt(H, CURLOPT_SSL_CTX_FUNCTION, &OnSslContext);
        curl_easy_setopt(H, CURLOPT_SSL_CTX_DATA, &Choice);
    }
    std::unique_ptr<curl_slist, TSlistFree> Headers;
    for (const QByteArray& Line : Options.Headers)
        Headers.reset(curl_slist_append(Headers.release(), Line.constData()));
    curl_easy_setopt(H, CURLOPT_HTTPHEADER, Headers.get());
    if (Options.Verb == "GET")
        curl_easy_setopt(H, CURLOPT_HTTPGET, 1L);
    else {
        curl_easy_setopt(H, CURLOPT_CUSTOMREQUEST, Options.Verb.constData());
        if (Options.HasBody) {
            curl_easy_setopt(H, CURLOPT_POSTFIELDS, Options.Body.constData());
            curl_easy_setopt(H, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(Options.Body.size()));
        }
    }
    const CURLcode Result = curl_easy_perform(H);
    if (Result != CURLE_OK && Choice.Asked && !Choice.Offered) {
        Close();
        throw EHttpCertificateRequired(QStringLiteral("No SSL certificates found"), http_curl::InternetErrorOf(Result));
    }
    if (Result != CURLE_OK)
        Close();
    http_curl::CheckTransfer(Result, Transfer, Url, ErrorText);
    return http_curl::ResponseOf(H, Transfer, Url);
}
