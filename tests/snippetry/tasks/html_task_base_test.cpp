/*
 * Tests what happens to an HTML source before the real conversion starts. A recording subclass
 * stands in for the converter and notes the file name, content and destination that reach
 * InternalConvert, so each test can see how Convert resolved its source. Sources may be empty,
 * local files, internet shortcuts, UTF-16 files or formats handled by a registered extension, and
 * some of them reach the converter as a temporary file. The last test runs a small HTTP server on
 * the local machine.
 */
#include "snippetry/tasks/html_task_base.h"

#include "common/test_files.h"
#include "snippetry/options/formats/pdf/html_convert_properties.h"

#include <QScopeGuard>
#include <QTemporaryDir>

#include <httplib.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Records what reaches InternalConvert.
class TRecordingHTMLTask : public TCustomHTMLTask
{
public:
    using TCustomHTMLTask::TCustomHTMLTask;
    TTaskResult InternalConvert(const QString& FileName, const QString& Dest) override
    {
        Files << FileName;
        // The content has to be read here, because a temporary copy is deleted before Convert
        // returns.
        Contents << ReadTestFile(FileName, "<none>");
        Dests << Dest;
        return trDone;
    }
    QStringList Files, Dests;
    QList<QByteArray> Contents;
};

// Turns a ".note" file into HTML, or refuses one named "refuse.note".
class TNoteExtension : public THTMLExtension
{
public:
    using THTMLExtension::THTMLExtension;
    // False means that no HTML was made; Convert then answers trSkip and the converter is not
    // reached.
    bool ToHTML(const QString& Src, const QString& Dest) override
    {
        if (Src.endsWith(QLatin1String("refuse.note")))
            return false;
        WriteTestFile(Dest, "<p>" + ReadTestFile(Src) + "</p>");
        return true;
    }
};

class HtmlTaskBase : public ::testing::Test
{
protected:
    QString File(const QString& Name) const { return Dir.filePath(Name); }

    QTemporaryDir Dir;
    THTMLConvertProperties Options;
    TRecordingHTMLTask Task{&Options};
};

}  // namespace

TEST_F(HtmlTaskBase, ResolveURLTable)
{
    const struct
    {
        const char* Root;
        const char* URL;
        bool KeepEncoding;
        const char* Result;
    } Cases[] = {
        {"http://example.com/a/", "img/x%20y.png", false, "http://example.com/a/img/x y.png"},
        {"http://example.com/a/", "img/x%20y.png", true, "http://example.com/a/img/x%20y.png"},
        {"http://example.com/a/", "/top.css", false, "http://example.com/top.css"},
        {"http://example.com", "https://other.org/p.png", false, "https://other.org/p.png"},
        {"/home/u/mail/", "img/a%20b.png", false, "/home/u/mail/img/a b.png"},
        {"/home/u/mail/", "../b.png", false, "/home/u/b.png"},
        {"/home/u/mail/", "file:///tmp/x.png", false, "/tmp/x.png"},
        {"", "cid:part1", false, "cid:part1"},
    };
    for (const auto& Case : Cases) {
        Task.SetURLRoot(QString::fromLatin1(Case.Root));
        EXPECT_EQ(Task.ResolveURL(QString::fromLatin1(Case.URL), Case.KeepEncoding), QString::fromLatin1(Case.Result))
            << Case.Root << " + " << Case.URL;
    }
}

// An empty source is still passed to the converter, for tasks that get their text elsewhere, and a
// root set by the caller must not be overwritten.
TEST_F(HtmlTaskBase, EmptySourceGoesStraightOn)
{
    Task.SetURLRoot(QStringLiteral("http://keep/"));
    EXPECT_EQ(Task.Convert({}, {}, nullptr), trDone);
    EXPECT_EQ(Task.Files, QStringList{QString()});
    EXPECT_EQ(Task.URLRoot(), QStringLiteral("http://keep/"));
}

// The root ends with a slash, so that relative names can be joined to it directly.
TEST_F(HtmlTaskBase, LocalSourceSetsTheRootToItsFolder)
{
    WriteTestFile(File("in/page.html"), "<p>x</p>");
    EXPECT_EQ(Task.Convert(File("in/page.html"), File("out.emf"), nullptr), trDone);
    EXPECT_EQ(Task.URLRoot(), File("in/"));
    EXPECT_EQ(Task.Files, QStringList{File("in/page.html")});
    EXPECT_EQ(Task.Dests, QStringList{File("out.emf")});
}

TEST_F(HtmlTaskBase, InternetShortcuts)
{
    WriteTestFile(File("page.html"), "<p>linked</p>");
    // A URL key under another section comes first and must be ignored, so a plain search for
    // "URL=" would fail this test.
    WriteTestFile(File("local.url"),
                  ("[Other]\r\nURL=wrong\r\n[InternetShortcut]\r\nURL=" + File("page.html") + "\r\n").toUtf8());
    EXPECT_EQ(ReadInternetShortcutURL(File("local.url")), File("page.html"));
    EXPECT_EQ(Task.Convert(File("local.url"), File("out"), nullptr), trDone);
    EXPECT_EQ(Task.Contents, QList<QByteArray>{"<p>linked</p>"});

    WriteTestFile(File("empty.url"), "[InternetShortcut]\r\nIconIndex=0\r\n");
    const QString Log = File("log.txt");
    Options.SetLogFileName(Log);
    // A shortcut without a URL is skipped with a message in the log, not reported as converted.
    EXPECT_EQ(Task.Convert(File("empty.url"), File("out"), nullptr), trSkip);
    Options.SetLogFileName({});
    EXPECT_TRUE(ReadTestFile(Log).contains("Can not find URL"));
    EXPECT_EQ(Task.Files.size(), 1) << "nothing converted";
}

TEST_F(HtmlTaskBase, UTF16SourceIsCopiedAsUTF8ForChrome)
{
    const QString Text = QStringLiteral("<p>Gr\u00fc\u00dfe</p>");
    // The first two bytes are the little-endian byte order mark. The text follows in the byte
    // order of the machine, so the two agree on little-endian hosts.
    QByteArray Utf16("\xFF\xFE");
    // The size counts 16-bit units, hence the factor of two for bytes.
    Utf16.append(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2);
    WriteTestFile(File("wide.html"), Utf16);
    EXPECT_TRUE(IsUTF16File(File("wide.html")));
    // A file that does not exist counts as not UTF-16 and raises no error.
    EXPECT_FALSE(IsUTF16File(File("missing.html")));

    Options.SetEngine(THTMLConvertProperties::hteChrome);
    EXPECT_EQ(Task.Convert(File("wide.html"), File("out"), nullptr), trDone);
    ASSERT_EQ(Task.Files.size(), 1);
    // The converter gets another path, so the source file is not rewritten. The copy keeps an
    // .html ending.
    EXPECT_NE(Task.Files[0], File("wide.html"));
    EXPECT_TRUE(Task.Files[0].endsWith(QLatin1String(".html")));
    EXPECT_EQ(Task.Contents[0], Text.toUtf8());
    EXPECT_FALSE(QFile::exists(Task.Files[0])) << "the copy goes afterwards";
}

TEST_F(HtmlTaskBase, RegisteredExtensionsMakeTheHTML)
{
    // Registered in upper case but used for ".note" files and removed in lower case, so the lookup
    // must ignore case.
    THTMLExtension::RegisterExtension({QStringLiteral("NOTE")},
                                      [](TCustomHTMLTask& Owner) { return std::make_unique<TNoteExtension>(Owner); });
    WriteTestFile(File("a.note"), "hello");
    WriteTestFile(File("refuse.note"), "no");
    EXPECT_EQ(Task.Convert(File("a.note"), File("out"), nullptr), trDone);
    EXPECT_EQ(Task.Convert(File("refuse.note"), File("out"), nullptr), trSkip);
    // The registry is shared by the whole test program. Removing the entry before the first ASSERT
    // keeps it from leaking into other tests when that check fails.
    THTMLExtension::UnregisterExtension({QStringLiteral("note")});
    // One entry for two conversions: the refused file did not reach the converter.
    ASSERT_EQ(Task.Contents.size(), 1);
    EXPECT_EQ(Task.Contents[0], "<p>hello</p>");
    EXPECT_FALSE(QFile::exists(Task.Files[0]));
    EXPECT_FALSE(THTMLExtension::Get(QStringLiteral("note")));
}

TEST_F(HtmlTaskBase, WebShortcutDownloadsThePage)
{
    httplib::Server Server;
    Server.Get("/app/page.html", [](const httplib::Request&, httplib::Response& Response) {
        Response.set_header("Set-Cookie", "sid=42; Path=/app");
        Response.set_content("<p>remote</p>", "text/html");
    });
    // The system picks a free port, so parallel runs do not collide; the shortcut below is written
    // with that number.
    const int Port = Server.bind_to_any_port("127.0.0.1");
    std::thread Thread([&] { Server.listen_after_bind(); });
    // Runs on every way out, including a failed ASSERT. Destroying a thread that was not joined
    // would end the whole program, and join returns only after the server has stopped.
    const auto Stop = qScopeGuard([&] {
        Server.stop();
        Thread.join();
    });
    // Listening starts on the other thread, so the test waits for it, but gives up after 5000
    // short sleeps so as not to hang.
    for (int Wait = 0; Wait < 5000 && !Server.is_running(); ++Wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    WriteTestFile(File("web.url"),
                  QStringLiteral("[InternetShortcut]\r\nURL=http://127.0.0.1:%1/app/page.html\r\n").arg(Port).toUtf8());
    ASSERT_EQ(Task.Convert(File("web.url"), File("out"), nullptr), trDone);
    EXPECT_EQ(Task.Contents, QList<QByteArray>{"<p>remote</p>"});
    EXPECT_EQ(Task.URLRoot(), QStringLiteral("http://127.0.0.1"));
    // The size is checked first, since the lines below index the list. Name, value and path come
    // from the Set-Cookie header, the port from the URL that was requested.
    ASSERT_EQ(Task.Cookies().size(), 1);
    EXPECT_EQ(Task.Cookies()[0].Name, QStringLiteral("sid"));
    EXPECT_EQ(Task.Cookies()[0].Value, QStringLiteral("42"));
    EXPECT_EQ(Task.Cookies()[0].Path, QStringLiteral("/app"));
    EXPECT_EQ(Task.Cookies()[0].Port, Port);
}
