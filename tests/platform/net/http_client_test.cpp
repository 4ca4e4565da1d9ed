/*
 * Runs the HTTP client against a tiny server in the same process, so no outside network is needed.
 * The fixture starts the server on a free loopback port, and a background thread answers each
 * request by looking up its path in a table of ready responses. The tests cover downloads,
 * redirects, errors, the size limit and the time-out. File names from the Content-Disposition
 * header are checked without any request.
 */
#include "platform/net/http_client.h"

#include "common/scoped_env.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A one-thread HTTP server on 127.0.0.1 answering canned responses by path.
// The path "/stall" is accepted and never answered.
class TLoopbackServer
{
public:
    // The port in the zeroed address is 0, so the system picks a free one and getsockname reads it
    // back. The thread starts last because it needs the listening socket.
    explicit TLoopbackServer(std::map<std::string, std::string> Routes) : FRoutes(std::move(Routes))
    {
        FListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in Address{};
        Address.sin_family = AF_INET;
        Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t Size = sizeof Address;
        if (::bind(FListen, reinterpret_cast<sockaddr*>(&Address), Size) != 0 || ::listen(FListen, 8) != 0
            || ::getsockname(FListen, reinterpret_cast<sockaddr*>(&Address), &Size) != 0)
            ADD_FAILURE() << "loopback server could not listen";
        FPort = ntohs(Address.sin_port);
        FThread = std::thread([this] { Run(); });
    }
    // The order matters: the thread uses the listening socket until it is joined, so the socket is
    // closed only after that.
    ~TLoopbackServer()
    {
        FStop = true;
        FThread.join();
        ::close(FListen);
    }

    // Another scheme can be given to reach the same plain port, as the failed TLS handshake test
    // does.
    QString Url(const char* Path, const char* Scheme = "http") const
    {
        return QStringLiteral("%1://127.0.0.1:%2%3").arg(QLatin1String(Scheme)).arg(FPort).arg(QLatin1String(Path));
    }

private:
    // Waits for Fd to become readable; false when stopping.
    bool WaitReadable(int Fd) const
    {
        // Polls in steps of 20 ms so that a stop request is noticed soon, even when no client ever
        // connects or sends.
        pollfd Poll{Fd, POLLIN, 0};
        while (!FStop)
            if (::poll(&Poll, 1, 20) > 0)
                return true;
        return false;
    }

    // Serves one connection at a time, so a stalled client holds up the next until it leaves or
    // the server stops. Each connection is closed after one answer.
    void Run()
    {
        while (WaitReadable(FListen)) {
            const int Client = ::accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC);
            if (Client >= 0)
                Serve(Client);
            ::close(Client);
        }
    }

    void Serve(int Client)
    {
        std::string Request;
        char Buffer[4096];
        // A request may arrive in pieces, so reading goes on until the blank line that ends its
        // headers.
        while (Request.find("\r\n\r\n") == std::string::npos && WaitReadable(Client)) {
            const ssize_t Got = ::recv(Client, Buffer, sizeof Buffer, 0);
            if (Got <= 0)
                return;
            Request.append(Buffer, size_t(Got));
            if (Request.rfind("GET ", 0) != 0)
                break;  // not HTTP (a TLS hello): answer in plain text
        }
        // For "GET /file HTTP/1.1" Start is 4 and the next space is at 9, which gives the five
        // characters "/file". Anything that isn't a GET gets an empty path, which has no route and
        // so the 404 answer.
        const size_t Start = Request.find(' ') + 1;
        const std::string Path =
            Request.rfind("GET ", 0) == 0 ? Request.substr(Start, Request.find(' ', Start) - Start) : std::string();
        if (Path == "/stall") {
            // Reads and drops data until the client hangs up or the server stops, which keeps the
            // connection open without an answer.
            while (WaitReadable(Client) && ::recv(Client, Buffer, sizeof Buffer, 0) > 0) {
            }
            return;
        }
        const auto Route = FRoutes.find(Path);
        // MSG_NOSIGNAL keeps a client that has already hung up from ending the test process with
        // SIGPIPE.
        const std::string Response =
            Route != FRoutes.end()
                ? Route->second
                : std::string("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        ::send(Client, Response.data(), Response.size(), MSG_NOSIGNAL);
    }

    std::map<std::string, std::string> FRoutes;
    int FListen = -1;
    int FPort = 0;
    // Set by the destructor on the test's thread and read by the server thread, hence atomic.
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

// 103 bytes, well over the limit of 10 used in the failure test. The END mark shows that the tail
// arrived.
const std::string FileBody = std::string(100, 'x') + "END";

std::string FileResponse()
{
    return "HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\n"
           "Content-Disposition: attachment; filename=\"report.pdf\"\r\n"
           "Content-Length: "
           + std::to_string(FileBody.size()) + "\r\nConnection: close\r\n\r\n" + FileBody;
}

// Each test gets a fresh server, folder and client. Members are destroyed in reverse order, so the
// client goes before the server it talks to.
class HttpClient : public ::testing::Test
{
protected:
    // Keeps a proxy set in the environment from taking the loopback requests. It comes first so
    // that it is in force before the client exists.
    TScopedEnv NoProxy{"no_proxy", "127.0.0.1"};
    TLoopbackServer Server{{
        {"/file", FileResponse()},
        {"/redirect", "HTTP/1.1 302 Found\r\nLocation: /file\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
    }};
    QTemporaryDir Dir;
    THttpClient Client;
};

TEST_F(HttpClient, DownloadsToAFileWithItsHeaders)
{
    const QString Target = Dir.filePath(QStringLiteral("tmp.bin"));
    const THttpResponse Response = Client.Download(Server.Url("/file"), Target);
    EXPECT_EQ(Response.StatusCode, 200);
    EXPECT_EQ(Response.Header(QStringLiteral("content-disposition")),
              QStringLiteral("attachment; filename=\"report.pdf\""));
    // The status line is kept as the first header line.
    EXPECT_TRUE(Response.HeaderLines.value(0).startsWith(QLatin1String("HTTP/1.1 200")));
    EXPECT_TRUE(Response.HeaderText().contains(QLatin1String("\r\nContent-Type: application/pdf")));
    QFile File(Target);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    EXPECT_EQ(File.readAll().toStdString(), FileBody);
}

TEST_F(HttpClient, FollowsRedirectsAndKeepsTheLastHeaders)
{
    QBuffer Body;
    Body.open(QIODevice::WriteOnly);
    const THttpResponse Response = Client.Get(Server.Url("/redirect"), Body);
    EXPECT_EQ(Response.StatusCode, 200);
    EXPECT_EQ(Response.EffectiveUrl, Server.Url("/file"));
    // Only the redirect answer has a Location header, so an empty value shows that its headers
    // were dropped in favour of the final ones.
    EXPECT_EQ(Response.Header(QStringLiteral("Location")), QString());
    EXPECT_EQ(ContentDispositionFileName(Response.Header(QStringLiteral("Content-Disposition"))),
              QStringLiteral("report.pdf"));
    EXPECT_EQ(Body.data().toStdString(), FileBody);
}

TEST_F(HttpClient, FailuresRaiseAndLeaveNoFile)
{
    const QString Target = Dir.filePath(QStringLiteral("tmp.bin"));
    try {
        Client.Download(Server.Url("/missing"), Target);
        // Reached only when nothing was thrown.
        ADD_FAILURE() << "404 did not raise";
    } catch (const EHttpProtocolError& E) {
        EXPECT_EQ(E.StatusCode(), 404);
        EXPECT_EQ(E.Message(), QStringLiteral("404 Not Found"));
    }
    EXPECT_FALSE(QFile::exists(Target));

    // A plain server behind an https URL fails the TLS handshake.
    EXPECT_THROW(Client.Download(Server.Url("/file", "https"), Target), EInternetError);
    EXPECT_FALSE(QFile::exists(Target));

    // Two schemes other than HTTP and a string that is no URL must all raise the same error type.
    for (const char* Url : {"ftp://127.0.0.1/file", "file:///etc/passwd", "not a url"})
        EXPECT_THROW(Client.Download(QString::fromLatin1(Url), Target), EInternetError) << Url;

    // Done last because the limit stays set on this client and would make later downloads fail.
    Client.SetMaxSize(10);
    EXPECT_THROW(Client.Download(Server.Url("/file"), Target), EInternetError);
    EXPECT_FALSE(QFile::exists(Target));
}

TEST_F(HttpClient, StalledServerTimesOut)
{
    // In milliseconds. It keeps the test short, as the server never answers this path.
    Client.SetTimeout(300);
    QBuffer Body;
    Body.open(QIODevice::WriteOnly);
    try {
        Client.Get(Server.Url("/stall"), Body);
        ADD_FAILURE() << "no time-out";
    } catch (const EInternetError& E) {
        EXPECT_EQ(E.ErrorCode(), InternetErrorTimeout);
        EXPECT_EQ(E.Message(), QStringLiteral("The operation timed out"));
    }
}

TEST_F(HttpClient, ContentDispositionFileNames)
{
    // The extended filename* form wins over the plain one, and its %C3%9C decodes as UTF-8 to Ü.
    // Folders are cut off for both kinds of slash, so a server can't choose where the file goes,
    // and a bare ".." leaves no name. In the quoted form a backslash escapes the next character:
    // the header text C:\\dir\\x.doc stands for C:\dir\x.doc and gives x.doc.
    const std::vector<std::pair<const char*, const char*>> Cases = {
        {"attachment; filename=\"report.pdf\"", "report.pdf"},
        {"attachment; filename=report.pdf; size=10", "report.pdf"},
        {"attachment;filename = \"a \\\"b\\\".doc\"", "a \"b\".doc"},
        {"attachment; filename*=UTF-8''%C3%9Cbersicht.pdf; filename=\"fallback.pdf\"", "Übersicht.pdf"},
        {"attachment; filename=\"../../etc/passwd\"", "passwd"},
        {"attachment; filename=\"C:\\\\dir\\\\x.doc\"", "x.doc"},
        {"attachment; filename=\"..\"", ""},
        {"inline", ""},
        {"", ""},
    };
    for (const auto& [Value, Name] : Cases)
        EXPECT_EQ(ContentDispositionFileName(QString::fromUtf8(Value)), QString::fromUtf8(Name)) << Value;
}

}  // namespace
