// EPUB books written by the tests: the package lookup, spine bodies with
// their pictures and fonts, DRM and unreadable books, and the path texts.

#include "pressbench/office/books/epub_document.h"
#include "pressbench/office/books/epub_paths.h"

#include "platform/zip/zip_reader.h"
#include "platform/zip/zip_writer.h"
#include "pressbench/canvas/conversion_report.h"
#include "pressbench/css/css_startup.h"
#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/ht_startup.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using TEntries = QList<QPair<QString, QByteArray>>;

// Names OEBPS/content.opf as the package, so a book built with this container has to put its OPF
// there or the lookup fails, which the "no package" case below relies on.
const QByteArray Container =
    "<?xml version=\"1.0\"?><container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
    "<rootfiles><rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>"
    "</rootfiles></container>";

// An OPF whose manifest holds Items and whose spine lists the ids.
QByteArray Opf(const QString& Items, const QStringList& Spine)
{
    // Ids are not checked against Items, so a test can list one that the manifest lacks or leave
    // the spine empty.
    QString Refs;
    for (const QString& Id : Spine)
        Refs += QStringLiteral("<itemref idref=\"%1\"/>").arg(Id);
    // Items is joined in with + and not through arg(), because hrefs such as Chapter%201.xhtml
    // would be read as place markers. The two creators are there for the author text that
    // ChaptersJoinInSpineOrder checks.
    return (QStringLiteral("<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\">"
                           "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>A Book</dc:title>"
                           "<dc:creator>Ann</dc:creator><dc:creator>Bob</dc:creator></metadata><manifest>")
            + Items + QStringLiteral("</manifest><spine>") + Refs + QStringLiteral("</spine></package>"))
        .toUtf8();
}

QString Item(const QString& Id, const QString& Href, const QString& Type = QStringLiteral("application/xhtml+xml"))
{
    // The three-argument arg() replaces the markers in one pass, so a percent sequence inside Href
    // stays as written. Href is relative to the folder of the OPF.
    return QStringLiteral("<item id=\"%1\" href=\"%2\" media-type=\"%3\"/>").arg(Id, Href, Type);
}

QByteArray Chapter(const QString& Body)
{
    // Body goes in unescaped, so tests can pass markup, broken references and character entities
    // exactly as a chapter would hold them.
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><html xmlns=\"http://www.w3.org/1999/xhtml\">"
                           "<head><title>t</title></head><body>")
            + Body + QStringLiteral("</body></html>"))
        .toUtf8();
}

QByteArray Book(const TEntries& Entries, bool WithContainer = true)
{
    // The mimetype entry comes first, as the EPUB container format asks. The test's own entries
    // follow in the order given.
    TEntries All{{QStringLiteral("mimetype"), "application/epub+zip"}};
    if (WithContainer)
        All.append({QStringLiteral("META-INF/container.xml"), Container});
    All.append(Entries);
    return MakeZipArchive(All);
}

// Two chapters in OEBPS/Text.
TEntries TwoChapters()
{
    // The hrefs leave out OEBPS/ because they are relative to the package folder, while the entry
    // names are full archive paths. The words "first" and "second" mark the two chapters, and
    // several tests search for them.
    return {{QStringLiteral("OEBPS/content.opf"),
             Opf(Item("c1", "Text/ch1.xhtml") + Item("c2", "Text/ch2.xhtml"), {"c1", "c2"})},
            {QStringLiteral("OEBPS/Text/ch1.xhtml"), Chapter("<h1>One</h1><p>first</p>")},
            {QStringLiteral("OEBPS/Text/ch2.xhtml"), Chapter("<p>second</p>")}};
}

// Loads a book and returns its page. Setup runs before the load, so options it sets are in force
// while the book is read as well as when the page is made. Exceptions are not caught here and fail
// the calling test.
QString Html(const QByteArray& Bytes, const std::function<void(TEPUBDocument&)>& Setup = {})
{
    InitHtUtilities();
    InitCSSEngineUnit();  // style sheets with fonts are parsed
    TEPUBDocument Doc;
    if (Setup)
        Setup(Doc);
    Doc.LoadfromBytes(Bytes);
    QString Result;
    Doc.GetFullHTML(Result);
    return Result;
}

// The message of the failure loading Bytes raises, and whether it was of
// class E.
template <class E>
QString Failure(const QByteArray& Bytes)
{
    // Loading alone has to raise the failure, since no page is asked for. An exception of another
    // class is not caught and fails the test by itself, and a load that succeeds returns a text
    // that matches no expected message.
    InitHtUtilities();
    try {
        TEPUBDocument Doc;
        Doc.LoadfromBytes(Bytes);
    } catch (const E& Error) {
        return Error.Message();
    }
    return QStringLiteral("(no failure)");
}

QByteArray SystemFont()
{
    // Gives an empty array when the font is not installed; the caller has to check for that.
    QFile F(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

}  // namespace

TEST(EpubReader, NormalizedPathsStayInsideThePackage)
{
    // A ".." with nothing left to remove is dropped instead of climbing, so "a/../../" loses "a"
    // to the first one and ends empty. Backslashes count as separators, a leading slash goes, and
    // a trailing slash stays, which keeps folder paths recognisable.
    const struct
    {
        const char* In;
        const char* Out;
    } Cases[] = {
        {"a/./b//c", "a/b/c"},
        {"/OEBPS/x.xhtml", "OEBPS/x.xhtml"},
        {"a/b/../c", "a/c"},
        {"../../../etc/passwd", "etc/passwd"},
        {"..\\..\\x\\y.png", "x/y.png"},
        {"a/b/", "a/b/"},
        {"name.png", "name.png"},
        {"../", ""},
        {"a/../../", ""},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(EPUBNormalizePath(QString::fromUtf8(Case.In)), QString::fromUtf8(Case.Out)) << Case.In;
}

TEST(EpubReader, PercentDecodingAndExternalReferences)
{
    // Text that cannot be decoded comes back as written: FF FE is not valid UTF-8, "%2" lacks a
    // digit and "zz" is not hexadecimal. C3 A9, by contrast, is the UTF-8 form of one letter.
    const struct
    {
        const char* In;
        QString Out;
    } Cases[] = {
        {"Chapter%201.xhtml", QStringLiteral("Chapter 1.xhtml")},
        {"caf%C3%A9", QStringLiteral("caf\u00e9")},
        {"bad%FF%FEx", QStringLiteral("bad%FF%FEx")},
        {"half%2", QStringLiteral("half%2")},
        {"%zz", QStringLiteral("%zz")},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(EPUBPercentDecode(QString::fromUtf8(Case.In)), Case.Out) << Case.In;
    // An empty reference counts as external, schemes are matched in any case, and "//h/x" is
    // external although it has no scheme. In the local list below, "datafile.png" guards against
    // matching "data" without its colon, and "/abs.png" shows that one leading slash is still
    // local.
    for (const char* External :
         {"", "data:image/png;base64,AA", "HTTP://x", "https://x", "cid:a", "File:///x", "//h/x"})
        EXPECT_TRUE(IsExternalReference(QString::fromUtf8(External))) << External;
    for (const char* Local : {"a.png", "../Images/a.png", "/abs.png", "datafile.png"})
        EXPECT_FALSE(IsExternalReference(QString::fromUtf8(Local))) << Local;
    // The package folder is compared without regard to case, but the rest keeps its spelling. A
    // document outside that folder gets a path that climbs out of it, and an empty package folder
    // leaves the document's whole folder.
    EXPECT_EQ(EPUBRelativeFolder(QStringLiteral("OEBPS/"), QStringLiteral("oebps/Text/ch.xhtml")),
              QStringLiteral("Text/"));
    EXPECT_EQ(EPUBRelativeFolder(QStringLiteral("OEBPS/"), QStringLiteral("Other/ch.xhtml")),
              QStringLiteral("../Other/"));
    EXPECT_EQ(EPUBRelativeFolder(QString(), QStringLiteral("a/b/ch.xhtml")), QStringLiteral("a/b/"));
}

// One style element, then one docbody division holding the chapters'
// bodies in spine order, each followed by an empty paragraph; metadata
// gives title and author.
TEST(EpubReader, ChaptersJoinInSpineOrder)
{
    InitHtUtilities();
    TEPUBDocument Doc;
    Doc.LoadfromBytes(Book(TwoChapters()));
    QString Result;
    Doc.GetFullHTML(Result);
    EXPECT_TRUE(Result.startsWith(QStringLiteral(
        "<style> .docbody {margin: 10px 20px} img, svg {max-width: 100%}</style><div class=\"part docbody\">")));
    EXPECT_TRUE(Result.endsWith(QStringLiteral("</div>")));
    // indexOf gives -1 for a missing word, so the two comparisons below also fail when a chapter
    // is absent.
    const qsizetype One = Result.indexOf(QStringLiteral("first")), Two = Result.indexOf(QStringLiteral("second"));
    ASSERT_GT(One, 0);
    EXPECT_GT(Two, One);
    EXPECT_EQ(Result.count(QStringLiteral("<p>&nbsp;</p>")), 2);
    EXPECT_EQ(Result.count(QStringLiteral("<style>")), 1);
    EXPECT_EQ(Doc.Title, QStringLiteral("A Book"));
    // A space follows each creator, the last one included, hence the trailing space.
    EXPECT_EQ(Doc.Author, QStringLiteral("Ann Bob "));
    EXPECT_EQ(Doc.SpineDocuments, 2);
    EXPECT_EQ(Doc.DocumentsRead, 2);
}

// Where the package is found: without container.xml at OEBPS/content.opf
// in any case; elsewhere through container.xml, its folder the package
// folder.
TEST(EpubReader, PackageFolder)
{
    InitHtUtilities();
    {
        // The entry is spelled oebps/Content.OPF, and the package folder has to take the archive's
        // spelling, not the one of the default path.
        TEPUBDocument Doc;
        Doc.LoadfromBytes(Book({{QStringLiteral("oebps/Content.OPF"), Opf(Item("c", "ch.xhtml"), {"c"})},
                                {QStringLiteral("oebps/ch.xhtml"), Chapter("<p>found</p>")}},
                               false));
        EXPECT_EQ(Doc.PackageFolder, QStringLiteral("oebps/"));
        QString Result;
        Doc.GetFullHTML(Result);
        EXPECT_TRUE(Result.contains(QStringLiteral("found")));
    }
    {
        TEPUBDocument Doc;
        const QByteArray Deep =
            "<container><rootfiles><rootfile full-path=\"epub/pkg/content.opf\"/></rootfiles></container>";
        // Calls MakeZipArchive directly because Book would add its own container.xml, which points
        // elsewhere.
        Doc.LoadfromBytes(MakeZipArchive({{QStringLiteral("META-INF/container.xml"), Deep},
                                          {QStringLiteral("epub/pkg/content.opf"), Opf(Item("c", "c.xhtml"), {"c"})},
                                          {QStringLiteral("epub/pkg/c.xhtml"), Chapter("<p>deep</p>")}}));
        // The expected folder depends on the environment: with QM_NO_EPUBOPFDEPTH set to 1 it is
        // just the first folder of the path, otherwise the full folder of the OPF.
        EXPECT_EQ(Doc.PackageFolder,
                  qgetenv("QM_NO_EPUBOPFDEPTH") == "1" ? QStringLiteral("epub/") : QStringLiteral("epub/pkg/"));
    }
}

// Hrefs that do not name their entry exactly: percent-encoded names, and a
// wrong folder when one entry has the best matching folder tail; a tie
// finds nothing.
TEST(EpubReader, TolerantLookup)
{
    InitHtUtilities();
    TEPUBDocument Doc;
    Doc.SetTextOnly(true);
    // The spine is empty, so the hits counted below come from the explicit lookups. Two entries
    // named ch3.xhtml and two named ch4.xhtml set up the tie and the best match.
    Doc.LoadfromBytes(
        Book({{QStringLiteral("OEBPS/content.opf"),
               Opf(Item("a", "Text/Chapter%201.xhtml") + Item("b", "Wrong/ch2.xhtml") + Item("c", "C/ch3.xhtml"), {})},
              {QStringLiteral("OEBPS/Text/Chapter 1.xhtml"), Chapter("one")},
              {QStringLiteral("OEBPS/Text/ch2.xhtml"), Chapter("two")},
              {QStringLiteral("OEBPS/A/ch3.xhtml"), Chapter("three")},
              {QStringLiteral("OEBPS/B/ch3.xhtml"), Chapter("three")},
              {QStringLiteral("Other/Text/ch4.xhtml"), Chapter("four")},
              {QStringLiteral("Else/ch4.xhtml"), Chapter("four")}}));
    EXPECT_EQ(Doc.Package->FileInfo(Doc.FindEntryTolerant(QStringLiteral("OEBPS/Text/Chapter%201.xhtml"))).FileName,
              QStringLiteral("OEBPS/Text/Chapter 1.xhtml"));
    EXPECT_EQ(Doc.Package->FileInfo(Doc.FindEntryTolerant(QStringLiteral("OEBPS/Wrong/ch2.xhtml"))).FileName,
              QStringLiteral("OEBPS/Text/ch2.xhtml"));
    // A/ch3.xhtml and B/ch3.xhtml share just the file name with the wanted path, so neither is
    // better and the result is -1.
    EXPECT_EQ(Doc.FindEntryTolerant(QStringLiteral("OEBPS/C/ch3.xhtml")), -1);
    // Other/Text/ch4.xhtml also shares the folder Text with the wanted path, which puts it ahead
    // of Else/ch4.xhtml.
    EXPECT_EQ(Doc.Package->FileInfo(Doc.FindEntryTolerant(QStringLiteral("x/Text/ch4.xhtml"))).FileName,
              QStringLiteral("Other/Text/ch4.xhtml"));
    // The three lookups that found an entry are counted and the tie is not. The count is checked
    // before ReadTextEntry, which resolves a wrong folder as well.
    EXPECT_EQ(Doc.TolerantHits, 3);
    EXPECT_EQ(Doc.ReadTextEntry(QStringLiteral("OEBPS/Wrong/ch2.xhtml")).contains(QStringLiteral("two")), true);
    // After a read, FoundName holds the name of the entry that was used, not the one asked for.
    EXPECT_EQ(Doc.FoundName, QStringLiteral("OEBPS/Text/ch2.xhtml"));
}

// Pictures: relative to their document (its found folder when the href
// named a wrong one), as data URIs, or linked with the image prefix; paths
// that climb stop at the package root; external sources stay.
TEST(EpubReader, Pictures)
{
    // Eight signature bytes and the seven of "picture" make the length 15. The rest of a real PNG
    // is not needed, as the test compares the bytes as they are.
    const QByteArray Png("\x89PNG\r\n\x1a\npicture", 15);
    const QByteArray Root("root picture");
    const TEntries Entries{
        {QStringLiteral("OEBPS/content.opf"),
         Opf(Item("c1", "Text/ch1.xhtml") + Item("c2", "Misplaced/ch2.xhtml"), {"c1", "c2"})},
        {QStringLiteral("OEBPS/Text/ch1.xhtml"),
         Chapter("<img src=\"../Images/a.png\"/><img src=\"../../../../../b.png\"/><img src=\"http://x/y.png\"/>"
                 "<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\"><image xlink:href=\"../Images/a.png\"/></svg>")},
        {QStringLiteral("OEBPS/Deep/Dir/ch2.xhtml"), Chapter("<img src=\"../../Images/a.png\"/>")},
        {QStringLiteral("OEBPS/Images/a.png"), Png},
        {QStringLiteral("b.png"), Root}};
    const QString Embedded = Html(Book(Entries));
    const QString PngUri = QStringLiteral("data:image/bitmap;base64,") + Base64EncodeRaw(Png);
    // One match comes from each chapter. The second is listed under Misplaced but found in
    // OEBPS/Deep/Dir, and its "../../Images/a.png" leads to OEBPS/Images/a.png only from that
    // found folder. The picture inside the svg uses href and is checked separately.
    EXPECT_EQ(Embedded.count(QStringLiteral("src=\"") + PngUri + u'"'), 2);
    EXPECT_TRUE(Embedded.contains(QStringLiteral("href=\"") + PngUri + u'"'));
    // Pictures outside the book and entries it lacks (OEBPS/b.png) are dropped.
    EXPECT_FALSE(Embedded.contains(QStringLiteral("http://x/y.png")));
    EXPECT_FALSE(Embedded.contains(QStringLiteral("b.png")));
    // With embedding off, a picture becomes the prefix followed by its path relative to the
    // package folder: OEBPS/Images/a.png turns into img:Images/a.png.
    const QString Linked = Html(Book(Entries), [](TEPUBDocument& Doc) {
        Doc.EmbedImages = false;
        Doc.ImagePath = QStringLiteral("img:");
    });
    EXPECT_TRUE(Linked.contains(QStringLiteral("src=\"img:Images/a.png\"")));
    EXPECT_FALSE(Linked.contains(QStringLiteral("b.png")));
    EXPECT_TRUE(Linked.contains(QStringLiteral("loading=\"lazy\"")));
    const QString NoImages = Html(Book(Entries), [](TEPUBDocument& Doc) { Doc.SetImagesEnabled(false); });
    // With images disabled, a chapter's own XML declaration and html tag are still present in the
    // result.
    EXPECT_TRUE(NoImages.contains(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><html")));
    InitHtUtilities();
    TEPUBDocument Doc;
    Doc.LoadfromBytes(Book(Entries));
    QByteArray Bytes;
    // Paths given to GetImageBytes start at the package folder and match in any case.
    Doc.GetImageBytes(QStringLiteral("images/A.PNG"), Bytes);
    EXPECT_EQ(Bytes, Png);
    // Unlike the same picture in the chapter above, this path may leave the package folder: it
    // reaches b.png at the root of the archive.
    Doc.GetImageBytes(QStringLiteral("../../b.png"), Bytes);
    EXPECT_EQ(Bytes, Root);
    // Bytes still holds the root picture from the call before, so the check also shows that an
    // external source empties the output.
    Doc.GetImageBytes(QStringLiteral("http://x/a.png"), Bytes);
    EXPECT_TRUE(Bytes.isEmpty());
}

// A font of the package named by a style sheet's @font-face comes in as
// WOFF data; a missing font is dropped from the rule.
TEST(EpubReader, FontsBecomeWoff)
{
    const QByteArray Font = SystemFont();
    // A missing font ends the test as a failure, since the checks below need real font data to
    // convert.
    ASSERT_FALSE(Font.isEmpty()) << "fonts-dejavu-core is not installed";
    // The first rule has a font that exists and no format(), the second a font that is not in the
    // book and a format() of its own; the third line must pass through untouched.
    const QByteArray Css = "@font-face { font-family: 'Book Sans'; src: url(../Fonts/DejaVuSans.ttf); }\n"
                           "@font-face { font-family: Gone; src: url(\"missing.ttf\") format('truetype'); }\n"
                           "p { font-family: 'Book Sans', serif; color: red }";
    const QString Result =
        Html(Book({{QStringLiteral("OEBPS/content.opf"),
                    Opf(Item("c1", "Text/ch1.xhtml") + Item("s", "Styles/book.css", "text/css"), {"c1"})},
                   {QStringLiteral("OEBPS/Text/ch1.xhtml"), Chapter("<p>text</p>")},
                   {QStringLiteral("OEBPS/Styles/book.css"), Css},
                   {QStringLiteral("OEBPS/Fonts/DejaVuSans.ttf"), Font}}));
    const qsizetype At = Result.indexOf(QStringLiteral("data:font/woff;base64,"));
    ASSERT_GT(At, 0) << Result.left(400).toStdString();
    // The marker "data:font/woff;base64," is 22 characters long, so Start is the first Base64
    // character; the data runs to the closing single quote.
    const qsizetype Start = At + 22;
    const QString Data = Result.mid(Start, Result.indexOf(u'\'', Start) - Start);
    // WOFF files begin with the signature wOFF, which shows that the font was converted and not
    // just embedded under a new type.
    EXPECT_TRUE(Base64DecodeToBytes(Data).startsWith("wOFF"));
    // The format('woff') part is added by the conversion, because the rule in the source has none.
    EXPECT_TRUE(Result.contains(QStringLiteral("') format('woff'); }\n@font-face")));
    // The rest of the style sheet stays as written.
    EXPECT_TRUE(Result.contains(QStringLiteral("@font-face { font-family: Gone; src: none format('truetype'); }\n"
                                               "p { font-family: 'Book Sans', serif; color: red }")));
    EXPECT_TRUE(Result.contains(QStringLiteral("{ font-family: 'Book Sans'; src: url('data:font/woff;base64,")));
}

// Whatever a chapter would load resolves inside the book or is dropped and
// counted, however the reference is written; links stay links.
TEST(EpubReader, ReferencesStayInsideTheBook)
{
    const QByteArray Png("\x89PNG\r\n\x1a\nbook picture", 20);
    const QString PngUri = QStringLiteral("data:image/bitmap;base64,") + Base64EncodeRaw(Png);
    // The first seven bodies write one existing picture in different ways, among them a query and
    // fragment, encoded slashes, backslashes and a path from the archive root. The others hold
    // references that must go, in attributes, in CSS and inside a data URI. Some hide the scheme
    // or function: "&#9;" puts a tab inside "file", and "\75" is the CSS escape for "u".
    const struct
    {
        const char* Body;
        bool Kept;  // the book's picture is embedded
        // Counts references, not elements. The srcset body drops one candidate and keeps the
        // other, giving true and 1; the body with two use elements gives 1 because "#b" points
        // into the same document; the style body gives 2, for its @import and its url().
        int Dropped;
    } Cases[] = {
        {"<img src=\"../Images/a.png\"/>", true, 0},
        {"<img src=\" ../Images/a.png?v=1#top \"/>", true, 0},
        {"<img src=\"..%2FImages%2Fa.png\"/>", true, 0},
        {"<img src=\"..\\Images\\a.png\"/>", true, 0},
        {"<img src=\"/OEBPS/Images/a.png\"/>", true, 0},
        {"<p style=\"background: url(../Images/a.png)\">x</p>", true, 0},
        {"<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\"><image xlink:href=\"../Images/a.png\"/></svg>", true, 0},
        {"<img src=\"file:///etc/hostname\"/>", false, 1},
        {"<img src=\"FILE:///etc/hostname\"/>", false, 1},
        {"<img src=\"  file:///etc/hostname  \"/>", false, 1},
        {"<img src=\"fi&#9;le:///etc/hostname\"/>", false, 1},
        {"<img src=\"/etc/hostname\"/>", false, 1},
        {"<img src=\"../../x.png\"/>", false, 1},
        {"<img src=\"../../../../x.png\"/>", false, 1},
        {"<img src=\"..%2f..%2f..%2fx.png\"/>", false, 1},
        {"<img src=\"..\\..\\..\\x.png\"/>", false, 1},
        {"<img src=\"//server/share/x.png\"/>", false, 1},
        {"<img src=\"\\\\server\\share\\x.png\"/>", false, 1},
        {"<img src=\"C:\\x.png\"/>", false, 1},
        {"<img src=\"https://example.com/x.png\"/>", false, 1},
        {"<img srcset=\"file:///etc/x.png 1x, ../Images/a.png 2x\"/>", true, 1},
        {"<video poster=\"file:///etc/hostname\"></video>", false, 1},
        {"<table background=\"/etc/hostname\"><tr><td>x</td></tr></table>", false, 1},
        {"<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\"><image xlink:href=\"file:///etc/hostname\"/></svg>", false,
         1},
        {"<svg><image href=\"/etc/hostname\"/></svg>", false, 1},
        {"<svg><use href=\"file:///etc/x.svg#a\"/><use href=\"#b\"/></svg>", false, 1},
        {"<svg><rect fill=\"url(file:///etc/x.svg#g)\"/></svg>", false, 1},
        {"<object data=\"file:///etc/hostname\"></object>", false, 1},
        {"<iframe src=\"file:///etc/hostname\"></iframe>", false, 1},
        {"<embed src=\"../../../x.png\"/>", false, 1},
        {"<p style=\"background: url(file:///etc/hostname)\">x</p>", false, 1},
        {"<p style=\"background-image: URL('File:///etc/hostname')\">x</p>", false, 1},
        {"<p style=\"background: \\75rl(/etc/hostname)\">x</p>", false, 1},
        {"<p style=\"background-image: image-set('/etc/hostname' 1x)\">x</p>", false, 1},
        {"<style>@import url(file:///etc/x.css); p {background: url(\"/etc/hostname\")}</style>", false, 2},
        {"<link rel=\"stylesheet\" href=\"file:///etc/x.css\"/>", false, 1},
        {"<img src=\"data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg'%3E%3Cimage "
         "href='file:///etc/hostname'/%3E%3C/svg%3E\"/>",
         false, 1},
        {"<a href=\"http://example.com/etc/\">a link</a>", false, 0},
    };
    for (const auto& Case : Cases) {
        const TEntries Entries{{QStringLiteral("OEBPS/content.opf"), Opf(Item("c1", "Text/ch1.xhtml"), {"c1"})},
                               {QStringLiteral("OEBPS/Text/ch1.xhtml"), Chapter(QString::fromUtf8(Case.Body))},
                               {QStringLiteral("OEBPS/Images/a.png"), Png}};
        // The report is shared between conversions and adds up, so it is reset before each book
        // and read right after it.
        ResetConversionReport();
        const QString Result = Html(Book(Entries));
        EXPECT_EQ(Result.contains(PngUri), Case.Kept) << Case.Body << "\n" << Result.toStdString();
        EXPECT_EQ(ConversionReport().DroppedReferences, Case.Dropped) << Case.Body;
        // The link in the last body is meant to survive and contains "/etc/", so it is cut from a
        // copy before that text is searched for.
        const QString Loaded = QString(Result).remove(QStringLiteral("href=\"http://example.com/etc/\""));
        EXPECT_FALSE(Loaded.contains(QStringLiteral("/etc/"))) << Case.Body << "\n" << Result.toStdString();
        EXPECT_FALSE(Loaded.contains(QStringLiteral("x.png"))) << Case.Body;
        // The search ignores case because several bodies spell the scheme File: or FILE:.
        EXPECT_FALSE(Loaded.contains(QStringLiteral("file:"), Qt::CaseInsensitive)) << Case.Body;
    }
    // An ordinary book must lose nothing, which shows that the counts above come from the
    // references and not from the conversion itself.
    ResetConversionReport();
    EXPECT_TRUE(Html(Book(TwoChapters())).contains(QStringLiteral("<h1>One</h1>")));
    EXPECT_EQ(ConversionReport().DroppedReferences, 0);
}

// The manifest's style sheets load pictures of the book from their own
// folder and nothing else.
TEST(EpubReader, StyleSheetReferencesStayInsideTheBook)
{
    const QByteArray Png("\x89PNG\r\n\x1a\nsheet picture", 21);
    // From OEBPS/Styles, "../Images/a.png" is an entry of the book. The @import and the file:
    // address are not, and they make up the two drops expected at the end.
    const QByteArray Css = "@import \"../../../x.css\";\n"
                           "p { background: url(../Images/a.png) }\n"
                           "div { background: url(file:///etc/hostname) }";
    ResetConversionReport();
    const QString Result =
        Html(Book({{QStringLiteral("OEBPS/content.opf"),
                    Opf(Item("c1", "Text/ch1.xhtml") + Item("s", "Styles/book.css", "text/css"), {"c1"})},
                   {QStringLiteral("OEBPS/Text/ch1.xhtml"), Chapter("<p>text</p>")},
                   {QStringLiteral("OEBPS/Styles/book.css"), Css},
                   {QStringLiteral("OEBPS/Images/a.png"), Png}}));
    EXPECT_TRUE(
        Result.contains(QStringLiteral("p { background: url(\"data:image/bitmap;base64,") + Base64EncodeRaw(Png)))
        << Result.toStdString();
    // A dropped url() becomes none, so the declaration around it stays valid CSS.
    EXPECT_TRUE(Result.contains(QStringLiteral("div { background: none }")));
    EXPECT_FALSE(Result.contains(QStringLiteral("x.css")));
    EXPECT_EQ(ConversionReport().DroppedReferences, 2);
}

// A picture that refers to itself many times over is confined once per
// nesting depth, its drops counted for every reference as before, and the
// page stops taking such pictures past a bound instead of growing with the
// fan-out to the power of the depth.
TEST(EpubReader, SelfReferringPicturesStayBounded)
{
    // Each copy of the picture refers to a.svg, which is the picture itself, Fanout times.
    // Embedding it without a depth limit would not end.
    const auto Picture = [](int Fanout) {
        QByteArray Svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">";
        for (int i = 0; i < Fanout; ++i)
            Svg += "<image xlink:href=\"a.svg\"/>";
        return Svg + "<rect width=\"5\" height=\"5\"/></svg>";
    };
    // The reset is part of the conversion, so the report read after a call covers that call alone.
    const auto Convert = [&](int Fanout, int Images) {
        QString Body;
        for (int i = 0; i < Images; ++i)
            Body += QStringLiteral("<img src=\"a.svg\"/>");
        ResetConversionReport();
        return Html(Book({{QStringLiteral("OEBPS/content.opf"), Opf(Item("c1", "ch1.xhtml"), {"c1"})},
                          {QStringLiteral("OEBPS/ch1.xhtml"), Chapter(Body)},
                          {QStringLiteral("OEBPS/a.svg"), Picture(Fanout)}}));
    };
    // Two references per level: those of the fifth level, 2^5, are dropped.
    const QString Small = Convert(2, 2);
    EXPECT_EQ(Small.count(QStringLiteral("<img src=\"data:image/svg+xml;base64,")), 2);
    // The two images on the page are the first level, so the levels hold 2, 4, 8, 16 and 32
    // references, and the last 32 are the ones dropped.
    EXPECT_EQ(ConversionReport().DroppedReferences, 32);
    // 40 per level would make 40^3 pictures of megabytes in every image.
    QElapsedTimer Clock;
    Clock.start();
    const QString Large = Convert(40, 20);
    // The bound is 200 * 2^20, about 210 million characters. The time limit below is 20 seconds,
    // wide enough for slow machines while still catching exponential work.
    EXPECT_LT(Large.size(), 200 << 20);
    EXPECT_LT(Clock.elapsed(), 20000);
    EXPECT_TRUE(Large.contains(QStringLiteral("<img")));
    // The page has 20 images of its own, so a higher count means that references nested inside the
    // pictures are counted too.
    EXPECT_GT(ConversionReport().DroppedReferences, 20);
}

// Encrypted spine documents stop the conversion, with the scheme named
// when it is Adobe's; encrypted fonts alone do not.
TEST(EpubReader, DrmProtectedBooks)
{
    // Adds the encryption list to an otherwise readable book, so its contents alone decide whether
    // loading fails.
    auto WithEncryption = [](const QByteArray& Xml) {
        TEntries E = TwoChapters();
        E.append({QStringLiteral("META-INF/encryption.xml"), Xml});
        return Book(E);
    };
    const QByteArray Fonts = "<encryption xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" "
                             "xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\"><enc:EncryptedData><enc:CipherData>"
                             "<enc:CipherReference URI=\"OEBPS/Fonts/a.ttf\"/></enc:CipherData></enc:EncryptedData>"
                             "</encryption>";
    EXPECT_TRUE(Html(WithEncryption(Fonts)).contains(QStringLiteral("second")));
    QByteArray Spine = Fonts;
    // "%32" is the digit 2, so the address names ch2.xhtml, which is in the spine. It is
    // recognised only if the address is decoded before the comparison.
    Spine.replace("OEBPS/Fonts/a.ttf", "OEBPS/Text/ch%32.xhtml");
    EXPECT_EQ(Failure<EHtOfficeFileProtected>(WithEncryption(Spine)),
              QStringLiteral("The book is protected by DRM and cannot be converted."));
    QByteArray Adept = Spine;
    // The space after "<encryption" keeps the closing tag out of the replacement. Declaring the
    // namespace on the root element is enough for the scheme to be named in the message.
    Adept.replace("<encryption ", "<encryption xmlns:adept=\"http://ns.adobe.com/adept\" ");
    EXPECT_EQ(Failure<EHtOfficeFileProtected>(WithEncryption(Adept)),
              QStringLiteral("The book is protected by DRM (Adobe ADEPT) and cannot be converted."));
}

// Books that cannot be read, with the texts that say why.
TEST(EpubReader, UnreadableBooks)
{
    // "no package" has an OPF, but not under the name the container gives. "empty spine" lists one
    // item, whose type is a style sheet and so not a document. "three missing" lists four ids, but
    // x is not in the manifest, which leaves the 3 in its message.
    const struct
    {
        const char* Name;
        QByteArray Bytes;
        QString Message;
    } Cases[] = {
        {"no package", Book({{QStringLiteral("OEBPS/other.opf"), Opf({}, {})}}),
         QStringLiteral("The book is damaged: its package file (OPF) is not found in the archive.")},
        {"no spine", Book({{QStringLiteral("OEBPS/content.opf"), "<package><manifest/></package>"}}),
         QStringLiteral("The book is damaged: its package file has no spine or no manifest.")},
        {"empty spine", Book({{QStringLiteral("OEBPS/content.opf"), Opf(Item("c", "c.xhtml", "text/css"), {"c"})}}),
         QStringLiteral("The book has no readable content: its reading order (spine) lists no document.")},
        {"only document missing", Book({{QStringLiteral("OEBPS/content.opf"), Opf(Item("c", "c.xhtml"), {"c"})}}),
         QStringLiteral("The book has no readable content: its only document could not be read from the file.")},
        {"three missing",
         Book({{QStringLiteral("OEBPS/content.opf"),
                Opf(Item("a", "a.xhtml") + Item("b", "b.xhtml") + Item("c", "c.xhtml"), {"a", "b", "c", "x"})}}),
         QStringLiteral("The book has no readable content: none of its 3 documents could be read from the file.")},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(Failure<EHtOfficeFileNoContent>(Case.Bytes), Case.Message) << Case.Name;
    InitHtUtilities();
    TEPUBDocument Doc;
    // 64 MiB of spaces pack into a tiny entry that the archive reader refuses. For the package
    // file this surfaces as EZipError, not as one of the messages above, since without it there is
    // no book to read.
    EXPECT_THROW(Doc.LoadfromBytes(Book({{QStringLiteral("OEBPS/content.opf"), QByteArray(64 << 20, ' ')}})),
                 EZipError);
}

// A chapter that is not in the book or that its archive refuses (a ZIP
// bomb) is left out of a book that has others, and the cut says which.
TEST(EpubReader, ChaptersLeftOutAreReported)
{
    // Removing the last entry takes away the file of ch2.xhtml, while the manifest and the spine
    // still name it.
    TEntries Missing = TwoChapters();
    Missing.removeLast();
    TEntries Bomb = TwoChapters();
    // Spaces compress so well that the archive stays small, yet this chapter unpacks to more than
    // 64 MiB.
    Bomb.last().second = Chapter(QStringLiteral("<p>%1</p>").arg(QString(64 << 20, u' ')));
    const struct
    {
        const char* Name;
        TEntries Entries;
        // A cut names the chapter relative to the package folder; in the last case the ZIP error
        // after it has the full entry name.
        QStringList Cuts;
    } Cases[] = {
        {"whole", TwoChapters(), {}},
        {"missing", Missing, {QStringLiteral("chapter Text/ch2.xhtml left out: not in the book")}},
        {"bomb",
         Bomb,
         {QStringLiteral("chapter Text/ch2.xhtml left out: ZIP entry OEBPS/Text/ch2.xhtml is too large")}},
    };
    for (const auto& Case : Cases) {
        ResetConversionReport();
        const QString Result = Html(Book(Case.Entries));
        EXPECT_TRUE(Result.contains(QStringLiteral("first"))) << Case.Name;
        EXPECT_EQ(ConversionReport().Cuts, Case.Cuts) << Case.Name;
    }
    // Leaves an empty report behind for whatever test runs next in the same process.
    ResetConversionReport();
}

// Text-only reading through the reader class: the chapters' text, and a
// callback that stops gives nothing.
TEST(EpubReader, TextOnly)
{
    InitHtUtilities();
    QBuffer Input;
    Input.setData(Book(TwoChapters()));
    Input.open(QIODevice::ReadOnly);
    const QString Text = TEPUBDocument::StaticClass().StreamtoText(Input, {}, {});
    EXPECT_TRUE(Text.contains(QStringLiteral("One")));
    EXPECT_LT(Text.indexOf(QStringLiteral("first")), Text.indexOf(QStringLiteral("second")));
    EXPECT_FALSE(Text.contains(u'<'));
    int Calls = 0;
    // The first reading moved the buffer's position, so it has to go back to the start before the
    // same book is read again.
    Input.seek(0);
    const QString Stopped = TEPUBDocument::StaticClass().StreamtoText(Input, {}, [&](void*, TFastString&) {
        ++Calls;
        return false;
    });
    // The text gathered before the callback said stop is discarded, and the count of 1 shows that
    // it was not asked a second time.
    EXPECT_TRUE(Stopped.isEmpty());
    EXPECT_EQ(Calls, 1);
}
