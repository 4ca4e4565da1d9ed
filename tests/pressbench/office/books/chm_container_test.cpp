/*
 * Converts compiled help archives to self-contained HTML and checks what is embedded, rewritten or
 * dropped. A page's links become names of the form "doc?name=archive\page", and splitting such a
 * name gives the archive and the entry to load next, so the link tests feed the output of one step
 * into the other. Some tests use the help file on disk, others build an archive in memory and hand
 * one page to the container. The refusal tests cover links out of the archive's folder and
 * references out of the archive.
 */
#include "pressbench/office/books/chm_container.h"

#include "pressbench/canvas/conversion_report.h"
#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/office/books/chm_file.h"

#include "chm_test_archives.h"
#include "chm_test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Fixture = FixturesDir + QStringLiteral("/help.chm");

// Takes plain archive paths as well as names with a page behind a backslash, as rewritten links
// carry them.
QString Converted(const QString& Name)
{
    TCHMContainer Doc;
    Doc.LoadfromFile(Name);
    return Doc.HTML.AsString();
}

// Hands a page stream in without the image converter that stream loading
// asks for; the container embeds pictures without converting them.
class TPageContainer : public TCHMContainer
{
public:
    // Ownership of the page passes to the container; the archive behind the page stays with the
    // caller.
    void LoadPage(std::unique_ptr<TCHMPageStream> Page) { LoadOwnedInput(std::move(Page)); }
};

}  // namespace

// The setup runs once per suite, before its first test. Suites derived from this class inherit it.
class CHMContainer : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { InitHtUtilities(); }
};

TEST_F(CHMContainer, DefaultPageBecomesSelfContained)
{
    const QString Html = Converted(Fixture);
    EXPECT_TRUE(Html.contains(u"<h1>Welcome</h1>")) << Html.toStdString();
    EXPECT_TRUE(Html.contains(u"body { color: #123456; }")) << Html.toStdString();
    EXPECT_FALSE(Html.contains(u"<link", Qt::CaseInsensitive));
    EXPECT_FALSE(Html.contains(u"<script", Qt::CaseInsensitive));
    EXPECT_FALSE(Html.contains(u"alert(1)"));
    // The expected text is the base64 of the file's own bytes, so any re-encoding of the picture
    // would fail here. The type in the URI is image/bitmap even for this PNG.
    const QString Picture = Base64EncodeRaw(FileBytes(FixturesDir + QStringLiteral("/chm_project/picture.png")));
    EXPECT_TRUE(Html.contains(QStringLiteral("src=\"data:image/bitmap;base64,") + Picture + u'"'));
    // A picture the archive lacks is not looked for beside the archive.
    EXPECT_FALSE(Html.contains(u"missing.png"));
    // The link's .htm ending is written as .chm, and splitting the name turns it back.
    EXPECT_TRUE(Html.contains(QStringLiteral("href=\"doc?name=") + Fixture + QStringLiteral("\\sub/page2.chm\"")))
        << Html.toStdString();
    EXPECT_TRUE(Html.contains(u"href=\"#top\""));
    EXPECT_TRUE(Html.contains(u"href=\"http://example.com/\""));
    EXPECT_TRUE(Html.contains(QStringLiteral("href=\"doc?name=") + FixturesDir
                              + QStringLiteral("/\\other.chm\\\\sub\\page.chm\"")));
}

TEST_F(CHMContainer, RewrittenLinksLoadTheirPages)
{
    // The entry is sub/page2.htm in the archive; backslashes and the .chm ending are undone on
    // loading.
    const QString Second = Converted(Fixture + QStringLiteral("\\sub\\page2.chm"));
    EXPECT_TRUE(Second.contains(QStringLiteral("Zweite Seite: Gr\u00fc\u00dfe"))) << Second.toStdString();
    // The fragment is dropped before the entry is looked up.
    const QString Big = Converted(Fixture + QStringLiteral("\\big.chm#top"));
    EXPECT_TRUE(Big.contains(u"<p>1799 ")) << Big.size();
    // The three failures differ: a page missing from a good archive and a file that is no archive
    // count as corrupted, while an absent file is an open error.
    EXPECT_THROW(Converted(Fixture + QStringLiteral("\\none.chm")), EHtOfficeFileCorrupted);
    EXPECT_THROW(Converted(FixturesDir + QStringLiteral("/absent.chm")), EFOpenError);
    EXPECT_THROW(Converted(FixturesDir + QStringLiteral("/make_chm_fixtures.sh")), EHtOfficeFileCorrupted);
}

// A plain link keeps its slashes and gets the current archive in front. An ms-its link names its
// own archive: only the folder of the current one is kept, "::" becomes a backslash and slashes
// turn into backslashes. The ending changes only where it closes the link, so "page.html#top"
// keeps .html, and it changes in web addresses too.
TEST_F(CHMContainer, LinkRewriting)
{
    const QString Archive = QStringLiteral("/docs/help.chm");
    const struct
    {
        const char* Href;
        const char* Result;
    } Cases[] = {
        {"page.htm", "doc?name=/docs/help.chm\\page.chm"},
        {"sub/page.html", "doc?name=/docs/help.chm\\sub/page.chml"},
        {"page.html#top", "doc?name=/docs/help.chm\\page.html#top"},
        {"ms-its:other.chm::/sub/page.htm", "doc?name=/docs/\\other.chm\\\\sub\\page.chm"},
        {"#top", "#top"},
        {"http://example.com/a.htm", "http://example.com/a.chm"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(TCHMContainer::RewriteLink(QLatin1String(C.Href), Archive), QLatin1String(C.Result)) << C.Href;
}

// A name without a page gives an empty entry, which stands for the default page. For
// "/docs/\other.CHM\\sub\page.chm" the backslash after the folder goes, the doubled one starts the
// entry, and the ending returns to .htm. The archive's letter case is kept.
TEST_F(CHMContainer, PageNames)
{
    const struct
    {
        const char* Name;
        const char* Archive;
        const char* Entry;
    } Cases[] = {
        {"/docs/help.chm", "/docs/help.chm", ""},
        {"/docs/help.chm\\sub\\page.chm", "/docs/help.chm", "sub/page.htm"},
        {"/docs/help.chm\\page.chml", "/docs/help.chm", "page.html"},
        {"/docs/\\other.CHM\\\\sub\\page.chm", "/docs/other.CHM", "sub/page.htm"},
        {"/docs/help.chm\\page.html#top", "/docs/help.chm", "page.html"},
    };
    for (const auto& C : Cases) {
        QString Archive;
        QString Entry;
        TCHMContainer::SplitPageName(QLatin1String(C.Name), Archive, Entry);
        EXPECT_EQ(Archive, QLatin1String(C.Archive)) << C.Name;
        EXPECT_EQ(Entry, QLatin1String(C.Entry)) << C.Name;
    }
}

// A suite of its own for links between archives, with the setup inherited from the base.
class ChmLinkFolder : public CHMContainer
{};

namespace {

// The name a rewritten link hands to loading.
QString LinkedName(const char* Href, const QString& Archive)
{
    const QString Link = TCHMContainer::RewriteLink(QLatin1String(Href), Archive);
    EXPECT_TRUE(Link.startsWith(u"doc?name=")) << Link.toStdString();
    // The prefix "doc?name=" is nine characters long; what follows is the name itself.
    return Link.mid(9);
}

struct TLoadedPage
{
    QString Html;
    bool TextFormat = false;
};

// The entry AName of the archive T loaded as the container loads a page.
TLoadedPage LoadArchivePage(TTestArchive& T, const QString& AName)
{
    QBuffer Archive;
    Archive.setData(T.Build());
    Archive.open(QIODevice::ReadOnly);
    TCHMFile File(&Archive, QStringLiteral("/x/a.chm"));
    // The directory can be loaded only after the headers have been read, and entries are found
    // only after that.
    EXPECT_TRUE(File.ReadHeaders());
    File.LoadDirectory();
    QByteArray Page;
    File.GetEntryBytes(AName, Page);
    TPageContainer Doc;
    Doc.LoadPage(std::make_unique<TCHMPageStream>(Page, &File, AName));
    return {Doc.HTML.AsString(), Doc.IsTextFormat()};
}

}  // namespace

// Links of a page reach archives in its archive's folder and below it;
// ".." segments and absolute paths behind the folder are refused.
TEST_F(ChmLinkFolder, LinksStayInTheArchiveFolder)
{
    // Rewriting accepts every link in the table; the refusal comes when the resulting name is
    // split. Any ".." segment is enough, even in "sub\..\x.chm", which would end inside the
    // folder, and also within the entry part. A "." segment is simply removed.
    const QString Archive = QStringLiteral("/docs/help.chm");
    const struct
    {
        const char* Href;
        const char* Archive;  // null: refused
        const char* Entry;
    } Cases[] = {
        {"ms-its:other.chm::/sub/page.htm", "/docs/other.chm", "sub/page.htm"},
        {"ms-its:sub/other.chm::/a.htm", "/docs/sub/other.chm", "a.htm"},
        {"ms-its:./sub\\deeper/x.chm::/a.html", "/docs/sub/deeper/x.chm", "a.html"},
        {"ms-its:..\\..\\other.chm::/a.htm", nullptr, nullptr},
        {"ms-its:../other.chm::/a.htm", nullptr, nullptr},
        {"ms-its:..\\/x.chm::/a.htm", nullptr, nullptr},
        {"ms-its:sub/../../x.chm::/a.htm", nullptr, nullptr},
        {"ms-its:sub\\..\\x.chm::/a.htm", nullptr, nullptr},
        {"ms-its:..", nullptr, nullptr},
        {"ms-its:\\\\server\\share\\x.chm::/a.htm", nullptr, nullptr},
        {"ms-its:C:\\x.chm::/a.htm", nullptr, nullptr},
        {"ms-its:x.chm::/../../a.htm", nullptr, nullptr},
    };
    for (const auto& C : Cases) {
        const QString Name = LinkedName(C.Href, Archive);
        QString Split;
        QString Entry;
        if (!C.Archive) {
            EXPECT_THROW(TCHMContainer::SplitPageName(Name, Split, Entry), EHtOfficeFileCorrupted) << C.Href;
            // A refused row has no expected archive or entry, so the comparisons below must not
            // run for it.
            continue;
        }
        TCHMContainer::SplitPageName(Name, Split, Entry);
        EXPECT_EQ(Split, QLatin1String(C.Archive)) << C.Href;
        EXPECT_EQ(Entry, QLatin1String(C.Entry)) << C.Href;
    }
    // Names made by hand in the link form: absolute behind the folder.
    for (const char* Name : {"/docs/\\/etc/x.chm", "/docs/\\\\srv\\x.chm", "\\..\\x.chm", "\\/x.chm"}) {
        QString Split;
        QString Entry;
        EXPECT_THROW(TCHMContainer::SplitPageName(QLatin1String(Name), Split, Entry), EHtOfficeFileCorrupted) << Name;
    }
}

// Loading a linked name: the folder's own archives convert; one beside the
// folder is refused even though it exists, with the page in the message.
TEST_F(ChmLinkFolder, LoadingFollowsOnlyLinksInsideTheFolder)
{
    // The folder and its copies are deleted when this object goes out of scope.
    QTemporaryDir Top;
    ASSERT_TRUE(Top.isValid());
    ASSERT_TRUE(QDir(Top.path()).mkpath(QStringLiteral("book/sub")));
    // The copy beside "book" exists on purpose: the links out of the folder would find a readable
    // archive if they were followed.
    for (const char* Copy : {"help.chm", "book/help.chm", "book/sub/help.chm"})
        ASSERT_TRUE(QFile::copy(Fixture, Top.filePath(QLatin1String(Copy)))) << Copy;
    const QString First = Top.filePath(QStringLiteral("book/help.chm"));

    const QString Page = Converted(LinkedName("ms-its:sub/help.chm::/sub/page2.htm", First));
    EXPECT_TRUE(Page.contains(QStringLiteral("Zweite Seite: Gr\u00fc\u00dfe"))) << Page.toStdString();

    for (const char* Href : {"ms-its:..\\help.chm::/sub/page2.htm", "ms-its:../help.chm::/sub/page2.htm",
                             "ms-its:sub/../../help.chm::/index.htm"}) {
        const QString Name = LinkedName(Href, First);
        try {
            Converted(Name);
            // Reached only when no exception came. An exception of another type, such as a failed
            // open, is not caught and fails the test as well.
            ADD_FAILURE() << "loaded " << Href;
        } catch (const EHtOfficeFileCorrupted& E) {
            // The message has to carry the full linked name, so the user can see which page was
            // refused.
            EXPECT_TRUE(E.Message().contains(Name)) << E.Message().toStdString();
        }
    }
}

TEST_F(CHMContainer, PageStreamOfAnArchive)
{
    // The page refers to its files with backslashes and writes "StyleSheet" in mixed case; both
    // still match. The picture is only a GIF signature, enough because its bytes are embedded
    // without being decoded.
    TTestArchive T;
    T.AddStored("/s.css", "p {margin: 0}");
    T.AddStored("/p.gif", "GIF89a");
    T.AddStored("/page.htm", "<html><head><link rel=\"StyleSheet\" href=\"\\s.css\"></head>"
                             "<body><img src=\"\\p.gif\"><img src=\"q.gif\"></body></html>");
    const TLoadedPage Loaded = LoadArchivePage(T, QStringLiteral("page.htm"));
    const QString& Html = Loaded.Html;
    EXPECT_TRUE(Html.contains(u"<style>p {margin: 0}</style>")) << Html.toStdString();
    EXPECT_TRUE(Html.contains(QStringLiteral("data:image/bitmap;base64,") + Base64EncodeRaw("GIF89a")));
    // The archive has no such entry, so the reference vanishes instead of staying as a broken
    // link.
    EXPECT_FALSE(Html.contains(u"q.gif"));
    EXPECT_TRUE(Loaded.TextFormat);
}

TEST_F(CHMContainer, ArchiveBytesGiveTheDefaultPage)
{
    TCHMContainer Doc;
    Doc.LoadfromBytes(FileBytes(Fixture));
    EXPECT_TRUE(Doc.HTML.AsString().contains(u"<h1>Welcome</h1>"));
    // The registered converter has to name this container as its class.
    EXPECT_STREQ(TCHMConverterInt().OfficeClass().ClassName, "TCHMContainer");
}

// What a page loads comes from its archive, resolved from the page's
// folder (or the root); everything else is dropped and counted, however it
// is written.
TEST_F(CHMContainer, ReferencesStayInsideTheArchive)
{
    const QByteArray Gif("GIF89a archive picture");
    const QString GifUri = QStringLiteral("data:image/bitmap;base64,") + Base64EncodeRaw(Gif);
    // The page lies in pages/, so "../images/a.gif" reaches the picture directly, while
    // "images/a.gif" is missing there and is found from the root. Percent escapes are decoded
    // before the path is judged, so "..%2f..%2fx.png" is dropped like its plain form. Every
    // loading reference that fails counts once, so two in one body give 2; a link that is merely
    // clickable counts 0.
    const struct
    {
        const char* Body;
        bool Kept;  // the archive's picture is embedded
        int Dropped;
    } Cases[] = {
        {"<img src=\"../images/a.gif\">", true, 0},
        {"<img src=\"..\\IMAGES\\A.GIF\">", true, 0},
        {"<img src=\"\\images\\a.gif\">", true, 0},
        {"<img src=\"/images/a.gif\">", true, 0},
        {"<img src=\"images/a.gif\">", true, 0},
        {"<img src=\"../images/a%2Egif\">", true, 0},
        {"<p style=\"background: url('../images/a.gif')\">x</p>", true, 0},
        {"<img src=\"../../x.png\">", false, 1},
        {"<img src=\"..%2f..%2fx.png\">", false, 1},
        {"<img src=\"..\\..\\x.png\">", false, 1},
        {"<img src=\"/etc/hostname\">", false, 1},
        {"<img src=\"file:///etc/hostname\">", false, 1},
        {"<img src=\"File:/etc/hostname\">", false, 1},
        {"<img src=\"ms-its:other.chm::/x.png\">", false, 1},
        {"<img src=\"http://example.com/x.png\">", false, 1},
        {"<body background=\"../../x.png\"><p>x</p></body>", false, 1},
        {"<input type=\"image\" src=\"/etc/hostname\">", false, 1},
        {"<iframe src=\"../../x.htm\"></iframe><frame src=\"file:///etc/x.htm\">", false, 2},
        {"<object data=\"/etc/hostname\"></object><embed src=\"/etc/x.png\">", false, 2},
        {"<style>body {background: url(../../x.png)} @import '/etc/x.css';</style>", false, 2},
        {"<link rel=\"stylesheet\" href=\"..\\..\\x.css\">", false, 1},
        {"<a href=\"http://example.com/\">a link</a>", false, 0},
    };
    for (const auto& Case : Cases) {
        TTestArchive T;
        T.AddStored("/images/a.gif", Gif);
        T.AddStored("/pages/page.htm", QByteArray("<html><body>") + Case.Body + "</body></html>");
        // The counter is shared by all conversions, so without the reset each row would include
        // the drops of the rows before it.
        ResetConversionReport();
        const QString Html = LoadArchivePage(T, QStringLiteral("pages/page.htm")).Html;
        EXPECT_EQ(Html.contains(GifUri), Case.Kept) << Case.Body << "\n" << Html.toStdString();
        EXPECT_EQ(ConversionReport().DroppedReferences, Case.Dropped) << Case.Body;
        // A dropped reference must leave no trace of its target in the output, not even as text in
        // a style.
        for (const char* Outside : {"x.png", "x.htm", "x.css", "/etc/", "file:", "File:", "ms-its"})
            EXPECT_FALSE(Html.contains(QLatin1String(Outside))) << Case.Body << "\n" << Html.toStdString();
    }
}
