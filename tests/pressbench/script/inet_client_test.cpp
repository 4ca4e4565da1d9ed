// The scripts' HTTP client against in-process servers on the loopback
// interface: plain HTTP, HTTPS, and HTTPS that asks for client certificates.

#include <httplib.h>

#include "script_run_support.h"

#include "pressbench/script/net/inet_client.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>

namespace {

// Runs one openssl command in Folder and allows it a minute. ASSERT in a void helper leaves just
// the helper, so the caller goes on with the failure recorded.
void Openssl(const QString& Folder, const QStringList& Arguments)
{
    QProcess Process;
    Process.setWorkingDirectory(Folder);
    Process.start(QStringLiteral("openssl"), Arguments);
    ASSERT_TRUE(Process.waitForFinished(60000));
    ASSERT_EQ(Process.exitCode(), 0) << Process.readAllStandardError().toStdString();
}

// A certificate authority Name and a certificate of it for Subject.
void MakeCertificates(const QString& Folder, const QString& Ca, const QString& Leaf, const QString& Extension)
{
    // The self-signed authority. -nodes leaves the key unencrypted and -subj gives the name, so
    // that openssl has nothing to ask for.
    Openssl(Folder, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=" + Ca, "-keyout",
                     Ca + ".key", "-out", Ca + ".crt"});
    // Without -x509 this makes a signing request, which the authority turns into a certificate
    // below.
    Openssl(Folder, {"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=" + Leaf, "-keyout", Leaf + ".key", "-out",
                     Leaf + ".csr"});
    QFile Ext(Folder + "/" + Leaf + ".ext");
    ASSERT_TRUE(Ext.open(QIODevice::WriteOnly));
    Ext.write(Extension.toUtf8());
    // Closing writes the buffered text to disk before openssl, another process, reads it through
    // -extfile.
    Ext.close();
    Openssl(Folder, {"x509", "-req", "-in", Leaf + ".csr", "-CA", Ca + ".crt", "-CAkey", Ca + ".key", "-CAcreateserial",
                     "-days", "2", "-extfile", Leaf + ".ext", "-out", Leaf + ".crt"});
}

// A server on 127.0.0.1 that counts the connections its requests came on.
struct TServer
{
    // Null until Start is called, which the destructor allows for.
    std::unique_ptr<httplib::Server> Http;
    std::thread Thread;
    int Port = 0;
    // Guards Connections and Requests, which the server's threads write while the test reads them.
    std::mutex Lock;
    // The client's port numbers. Requests on one kept connection share a port, so the size of the
    // set is the number of connections.
    std::set<int> Connections;
    int Requests = 0;

    void Start(std::unique_ptr<httplib::Server> Server)
    {
        Http = std::move(Server);
        // Sees a request before the routes do. Returning Unhandled lets the routing go on, so
        // counting does not change the answer.
        Http->set_pre_routing_handler([this](const httplib::Request& Req, httplib::Response&) {
            std::lock_guard Guard(Lock);
            Connections.insert(Req.remote_port);
            ++Requests;
            return httplib::Server::HandlerResponse::Unhandled;
        });
        // Answers with method, Authorization, Content-Type and body between bars, for example
        // "DELETE||text/plain|x". A header that was not sent leaves its place empty.
        const auto Echo = [](const httplib::Request& Req, httplib::Response& Res) {
            Res.set_content(Req.method + "|" + Req.get_header_value("Authorization") + "|"
                                + Req.get_header_value("Content-Type") + "|" + Req.body,
                            "text/plain; charset=utf-8");
        };
        Http->Get("/echo", Echo);
        Http->Post("/echo", Echo);
        Http->Delete("/echo", Echo);
        Http->Get("/a", [](const httplib::Request&, httplib::Response& Res) { Res.set_content("A", "text/plain"); });
        Http->Get("/b", [](const httplib::Request&, httplib::Response& Res) { Res.set_content("B", "text/plain"); });
        // The two bytes are one character, U+00E9, in UTF-8. The parameter name is written with a
        // capital letter, so a client has to match it without regard to case.
        Http->Get("/utf8", [](const httplib::Request&, httplib::Response& Res) {
            Res.set_content("\xC3\xA9", "text/plain; Charset=UTF-8");
        });
        // 0xE9 is U+00E9 in Latin-1, but 0x80 is the euro sign only in Windows-1252, which is how
        // the test expects this label to be read.
        Http->Get("/latin", [](const httplib::Request&, httplib::Response& Res) {
            Res.set_content("\x80\xE9", "text/plain; charset=iso-8859-1");
        });
        Http->Get("/longtype", [](const httplib::Request&, httplib::Response& Res) {
            Res.set_content("\xC3\xA9", "text/plain; charset=utf-8; a-parameter-that-makes-it-too-long=1");
        });
        Http->Get("/denied", [](const httplib::Request&, httplib::Response& Res) {
            Res.status = 401;
            Res.set_content("go away", "text/plain");
        });
        // Redirects from HTTP to a local file, which the client has to refuse.
        Http->Get("/tofile", [](const httplib::Request&, httplib::Response& Res) {
            Res.status = 302;
            Res.set_header("Location", "file:///etc/hostname");
        });
        Http->Get("/big", [](const httplib::Request&, httplib::Response& Res) {
            Res.set_content(std::string(5000, 'x'), "application/octet-stream");
        });
        // Binding here, before the thread starts, makes Port known to the caller without any
        // waiting.
        Port = Http->bind_to_any_port("127.0.0.1");
        Thread = std::thread([this] { Http->listen_after_bind(); });
        // Waits for the listening loop in up to 5000 steps of a millisecond, so that the server
        // normally runs when Start returns.
        for (int Wait = 0; Wait < 5000 && !Http->is_running(); ++Wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() ends the listening loop, and only then can join() return. Destroying a thread that is
    // still joinable would end the program.
    ~TServer()
    {
        if (Http)
            Http->stop();
        if (Thread.joinable())
            Thread.join();
    }
    // Uses the numeric loopback address, since the server certificate is issued for that address
    // and not for a host name.
    QString Url(const char* Scheme, const char* Path) const
    {
        return QStringLiteral("%1://127.0.0.1:%2%3").arg(QLatin1String(Scheme)).arg(Port).arg(QLatin1String(Path));
    }
    size_t ConnectionCount()
    {
        std::lock_guard Guard(Lock);
        return Connections.size();
    }
    int RequestCount()
    {
        std::lock_guard Guard(Lock);
        return Requests;
    }
};

// The certificates are made once for the suite. The three servers are new for each test, so their
// counts start at zero.
class HtInetClient : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Folder = new QTemporaryDir;
        const QString Path = Folder->path();
        // Two separate authorities: one vouches for the servers to the client, the other for the
        // client to the server that demands a certificate. The subjectAltName lets the check of
        // the server's address succeed.
        MakeCertificates(Path, "ServerCA", "server", "subjectAltName=IP:127.0.0.1\n");
        MakeCertificates(Path, "ClientCA", "client", "extendedKeyUsage=clientAuth\n");
        // A proxy set in the environment could draw the requests away from the local servers.
        for (const char* Name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(Name);
        // OpenSSL reads its default trusted certificates from this file, so a client using them
        // accepts the test servers.
        qputenv("SSL_CERT_FILE", QFile::encodeName(Path + "/ServerCA.crt"));
        // Moves Qt's configuration location into the temporary folder, away from the user's own
        // settings.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Path + "/config"));
    }
    static void TearDownTestSuite()
    {
        qunsetenv("SSL_CERT_FILE");
        // Deleting the QTemporaryDir also removes the folder with its keys and certificates.
        delete Folder;
    }
    HtInetClient()
    {
        const QByteArray Cert = QFile::encodeName(Folder->path() + "/server.crt");
        const QByteArray Key = QFile::encodeName(Folder->path() + "/server.key");
        const QByteArray ClientCa = QFile::encodeName(Folder->path() + "/ClientCA.crt");
        Plain.Start(std::make_unique<httplib::Server>());
        Secure.Start(std::make_unique<httplib::SSLServer>(Cert.constData(), Key.constData()));
        // The third argument is the authority for client certificates. Giving it makes the server
        // ask for one and turn down a client that has none.
        Demanding.Start(std::make_unique<httplib::SSLServer>(Cert.constData(), Key.constData(), ClientCa.constData()));
    }
    // Puts the client certificate where the client looks for certificates.
    static void InstallClientCertificate()
    {
        // Writes certificate and private key one after the other into a single PEM file. The
        // folder may not exist yet, so its path is made first.
        const QString Target = THtInetClient::CertificateFolder();
        QDir().mkpath(Target);
        QFile Pem(Target + "/client.pem");
        ASSERT_TRUE(Pem.open(QIODevice::WriteOnly));
        for (const char* Part : {"/client.crt", "/client.key"}) {
            QFile File(Folder->path() + Part);
            ASSERT_TRUE(File.open(QIODevice::ReadOnly));
            Pem.write(File.readAll());
        }
    }
    static void RemoveClientCertificates() { QDir(THtInetClient::CertificateFolder()).removeRecursively(); }

    // A pointer, so that the folder is made and removed with the suite and not with the program's
    // static objects.
    static inline QTemporaryDir* Folder = nullptr;
    TServer Plain, Secure, Demanding;
};

}  // namespace

TEST_F(HtInetClient, KeepsTheConnectionForItsHost)
{
    THtInetClient Client;
    EXPECT_EQ(Client.Get(Plain.Url("http", "/a")), "A");
    EXPECT_EQ(Client.Get(Plain.Url("http", "/a")), "A");
    EXPECT_EQ(Client.Get(Plain.Url("http", "/b")), "B");
    // Three requests to two paths of one server came on a single connection.
    EXPECT_EQ(Plain.ConnectionCount(), 1u);
    EXPECT_EQ(Client.LastPath, "/b");
    EXPECT_EQ(Client.Get(Secure.Url("https", "/a")), "A");
    EXPECT_EQ(Secure.ConnectionCount(), 1u);
    EXPECT_EQ(Client.Get(Plain.Url("http", "/a")), "A");
    // The https request in between replaced the kept connection, so going back to the plain server
    // opens its second one.
    EXPECT_EQ(Plain.ConnectionCount(), 2u);
}

TEST_F(HtInetClient, CredentialsAndHeaders)
{
    THtInetClient Client;
    Client.User = "joe";
    // A user name without a password sends no Authorization header.
    EXPECT_EQ(Client.Get(Secure.Url("https", "/echo")), "GET|||");
    Client.Password = "secret";
    // The header value is the Base64 form of user name, colon and password.
    EXPECT_EQ(Client.Get(Secure.Url("https", "/echo")), "GET|Basic am9lOnNlY3JldA==||");
    // The first 36 characters are exactly the expected text; whatever follows in the message is
    // left open.
    EXPECT_EQ(ErrorOf([&] { Client.Get(Plain.Url("http", "/echo")); }).left(36),
              "Credentials are sent only over https");
    // User stays set. Clearing the password is enough to make plain http usable again.
    Client.Password.clear();
    // A null content type makes the client send its default, text/html in UTF-8.
    EXPECT_EQ(Client.Post(Plain.Url("http", "/echo"), "q=1", QString()), "POST||text/html; charset=utf-8|q=1");
    EXPECT_EQ(Client.Delete(Plain.Url("http", "/echo"), "x", "text/plain"), "DELETE||text/plain|x");
    // the content type of the last Post or Delete stays for later requests
    EXPECT_EQ(Client.Get(Plain.Url("http", "/echo")), "GET||text/plain|");
    EXPECT_EQ(Client.ResponseCode, 200u);
    EXPECT_EQ(Client.ResponseContentType, "text/plain; charset=utf-8");
}

TEST_F(HtInetClient, TextDecoding)
{
    THtInetClient Client;
    EXPECT_EQ(Client.Get(Plain.Url("http", "/utf8")), QString::fromUtf8("\xC3\xA9"));
    EXPECT_EQ(Client.Get(Plain.Url("http", "/latin")), QString::fromUtf8("\xE2\x82\xAC\xC3\xA9"));
    // a Content-Type too long for the header buffer is not taken
    EXPECT_EQ(Client.Get(Plain.Url("http", "/longtype")), QString::fromUtf8("\xC3\x83\xC2\xA9"));
    // The type is reported as empty, and without a charset the two bytes were read above as two
    // characters, U+00C3 and U+00A9.
    EXPECT_TRUE(Client.ResponseContentType.isEmpty());
    // GetBytes hands over the body undecoded, whatever charset the server names.
    EXPECT_EQ(Client.GetBytes(Plain.Url("http", "/utf8")), QByteArray("\xC3\xA9"));
}

TEST_F(HtInetClient, FailuresAndLimits)
{
    THtInetClient Client;
    EXPECT_EQ(ErrorOf([&] { Client.Get(Plain.Url("http", "/denied")); }), "401: go away");
    // The response code can still be read after the call has failed.
    EXPECT_EQ(Client.ResponseCode, 401u);
    EXPECT_FALSE(ErrorOf([&] { Client.Get(Plain.Url("http", "/tofile")); }).isEmpty());
    EXPECT_FALSE(ErrorOf([&] { Client.Get(QStringLiteral("ftp://127.0.0.1/x")); }).isEmpty());
    EXPECT_FALSE(ErrorOf([&] { Client.Get(QStringLiteral("http://")); }).isEmpty());
    // A query of 4097 characters gives an empty result and no error. The unchanged request count
    // shows that nothing was sent.
    const int Before = Plain.RequestCount();
    EXPECT_TRUE(Client.GetBytes(Plain.Url("http", "/a?") + QString(4097, 'q')).isEmpty());
    EXPECT_EQ(Plain.RequestCount(), Before);
    // MaxResponseSize returns a reference to a setting all clients share, so the old value is kept
    // and put back. The limit of 1000 lies below the 5000 bytes of /big.
    const qint64 Saved = THtInetClient::MaxResponseSize();
    THtInetClient::MaxResponseSize() = 1000;
    const QString TooLarge = ErrorOf([&] { Client.GetBytes(Plain.Url("http", "/big")); });
    // ErrorOf hands the error back as text, so this line is reached after the failed call, and it
    // comes before the check.
    THtInetClient::MaxResponseSize() = Saved;
    EXPECT_TRUE(TooLarge.contains("larger than 1000 bytes")) << TooLarge.toStdString();
}

TEST_F(HtInetClient, ClientCertificatesFromTheCertificateFolder)
{
    // The folder is emptied first, so the first client finds nothing even if an earlier run of a
    // test left files.
    RemoveClientCertificates();
    THtInetClient Without;
    EXPECT_EQ(ErrorOf([&] { Without.Get(Demanding.Url("https", "/a")); }), "No SSL certificates found");
    InstallClientCertificate();
    // A second client, made once the certificate is in place, gets through to the same server.
    THtInetClient With;
    EXPECT_EQ(With.Get(Demanding.Url("https", "/a")), "A");
    RemoveClientCertificates();
}

TEST_F(HtInetClient, ScriptsUseTheClient)
{
    // The script joins the body "B" and the response code 200 into one string, so "B200" proves
    // both.
    const QString Script = QStringLiteral("c := THtInetClient.Create; s := c.Get('%1') + IntToStr(c.ResponseCode); "
                                          "c.Free;")
                               .arg(Plain.Url("http", "/b"));
    EXPECT_EQ(RunAndRead(Script, QStringLiteral("s")), "B200");
}
