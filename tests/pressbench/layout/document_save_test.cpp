/*
 * Saves small documents to files and streams and compares the bytes, since encodings, byte order
 * marks and charset names cannot be judged from decoded text. The first tests cover the encodings
 * and the state the document must be left in, including after a failed save. The later ones cover
 * saving a page together with its style sheets and images, where each resource gets a local name
 * and the page is rewritten to refer to it. Files go into a temporary folder of the test's own.
 */
#include "laid_out_html.h"
#include "pressbench/layout/document_save.h"
#include "style_test_document.h"

#include "platform/core/errors.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives an empty array, so a missing file shows up as a failed
// content check in the test.
QByteArray ReadFile(const QString& FileName)
{
    QFile F(FileName);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Every file under Root, as paths relative to it.
QStringList FilesUnder(const QString& Root)
{
    QStringList Result;
    // Hidden files are included because a resource name such as ".._.._x" begins with a dot and
    // would otherwise be missed on Unix.
    QDirIterator It(Root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (It.hasNext())
        Result << QDir(Root).relativeFilePath(It.next());
    // The iterator promises no order, and the result is compared with a fixed list.
    Result.sort();
    return Result;
}

QByteArray Streamed(THtDocument& Doc, THtmlEncoding Encoding)
{
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    SavetoStream(Doc, &Buffer, Encoding);
    return Buffer.data();
}

}  // namespace

TEST(DocumentSave, SavedPagesHaveOneHtmlRoot)
{
    QTemporaryDir Dir;
    // A fragment is wrapped; a page keeps its own root.
    const QString Cases[] = {
        QStringLiteral("<p>x</p>"),
        QStringLiteral("<html><body><p>x</p></body></html>"),
        QStringLiteral("<html><head><title>t</title></head><body><p>x</p></body></html>"),
    };
    for (const QString& Html : Cases) {
        StartStyleUnits();
        THtDocument Doc(THtCanvasGP::StaticClass(), false);
        Doc.Parse(Html);
        const QString File = Dir.filePath(QStringLiteral("page.html"));
        SaveToFileUTF8(Doc, File);
        const QByteArray Bytes = ReadFile(File);
        ASSERT_TRUE(Bytes.startsWith("\xEF\xBB\xBF")) << Html.toStdString();
        // The byte order mark takes three bytes; what follows must begin directly with the root
        // element.
        const QByteArray Text = Bytes.mid(3);
        // Searched without the closing bracket, so a second root that carries attributes would be
        // counted too.
        EXPECT_EQ(Text.count("<html"), 1) << Text.toStdString();
        EXPECT_TRUE(Text.startsWith("<html>")) << Text.toStdString();
        EXPECT_TRUE(Text.endsWith("</html>")) << Text.toStdString();
        EXPECT_TRUE(Text.contains("<p>x</p></")) << Text.toStdString();
    }
}

TEST(DocumentSave, ByteOrderMarksAndEncodings)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p>caf\u00e9 \U0001F600</p>"));
    // Values that most of the saves below do not use themselves, so a setting left behind by a
    // save is noticed at the end.
    Doc->Encoding = heUTF16;
    Doc->Codepage = 0;
    const QByteArray Utf16 = Streamed(*Doc, heUTF16);
    ASSERT_TRUE(Utf16.startsWith("\xFF\xFE"));
    // The length is given because the literal contains zero bytes, at which the array would
    // otherwise end. The order shows little-endian units.
    EXPECT_EQ(Utf16.mid(2, 4), QByteArray("<\0h\0", 4));
    // Skips the two-byte mark and halves the remaining byte count to get the number of 16-bit
    // units.
    const QString Decoded =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(Utf16.constData() + 2), (Utf16.size() - 2) / 2);
    EXPECT_TRUE(Decoded.contains(QStringLiteral("caf\u00e9"))) << Decoded.toStdString();
    // The default encoding is written as UTF-8 too, mark included.
    for (const THtmlEncoding E : {heUTF8, heDefault}) {
        const QByteArray Utf8 = Streamed(*Doc, E);
        ASSERT_TRUE(Utf8.startsWith("\xEF\xBB\xBF"));
        EXPECT_TRUE(QString::fromUtf8(Utf8.mid(3)).contains(QStringLiteral("caf\u00e9")));
    }
    // The ANSI form has no mark, and the accented letter takes a single byte.
    const QByteArray Ansi = Streamed(*Doc, heANSI);
    EXPECT_TRUE(Ansi.startsWith("<html>"));
    EXPECT_TRUE(Ansi.contains("caf\xE9"));
    // The save restores the document's own settings.
    EXPECT_EQ(Doc->Encoding, heUTF16);
    EXPECT_EQ(Doc->Codepage, 0);
}

TEST(DocumentSave, CodePageNamedInTheContentTypeMeta)
{
    QTemporaryDir Dir;
    StartStyleUnits();
    THtDocument Doc(THtCanvasGP::StaticClass(), false);
    // The page claims utf-8, so each save has to rewrite the charset in the meta element to match
    // the bytes it writes.
    Doc.Parse(QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
                             "</head><body>\u041f\u0440\u0438\u0432\u0435\u0442</body></html>"));
    const QString File = Dir.filePath(QStringLiteral("ru.html"));
    SaveToFileANSI(Doc, File, 1251);
    const QByteArray Bytes = ReadFile(File);
    EXPECT_TRUE(Bytes.contains("charset=windows-1251")) << Bytes.toStdString();
    EXPECT_TRUE(Bytes.contains("\xCF\xF0\xE8\xE2\xE5\xF2")) << Bytes.toHex().toStdString();
    // The code page passed to the save applies to that file alone and is not kept by the document.
    EXPECT_EQ(Doc.Codepage, 0);

    // Code page 0 takes the document's ANSI code page.
    SavetoFile(Doc, File, heANSI);
    EXPECT_TRUE(ReadFile(File).contains("charset=windows-1252"));
    SavetoFile(Doc, File, heUTF8);
    EXPECT_TRUE(ReadFile(File).contains("charset=utf-8"));
    SavetoFile(Doc, File, heUTF16);
    EXPECT_TRUE(ReadFile(File).startsWith("\xFF\xFE"));
}

TEST(DocumentSave, NumericReferencesForNonAscii)
{
    QTemporaryDir Dir;
    // U+1F600 lies beyond 16 bits and is stored as the surrogates D83D and DE00, in decimal 55357
    // and 56832, which are the two references expected in the title.
    auto Doc = LaidOutHtml(QStringLiteral("<p title=\"\U0001F600\">\u00e9t\u00e9</p>"));
    const QString File = Dir.filePath(QStringLiteral("a.html"));
    SaveToFileANSIEncoded(*Doc, File);
    const QByteArray Bytes = ReadFile(File);
    EXPECT_TRUE(Bytes.startsWith("<html>"));
    // A character beyond the BMP gives one reference per surrogate.
    EXPECT_TRUE(Bytes.contains("<p title=\"&#55357;&#56832;\">&#233;t&#233;</p>")) << Bytes.toStdString();
    // A zero byte would mean that 16-bit units had reached the file.
    for (const char C : Bytes)
        EXPECT_GT(uchar(C), 0u);

    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    // Bytes already in the stream must stay, with the markup appended behind them. Unlike the file
    // variant, the stream variant does not put a html root in front.
    Buffer.write("head:");
    SaveToStreamANSIEncoded(*Doc, &Buffer);
    EXPECT_TRUE(Buffer.data().startsWith("head:<")) << Buffer.data().toStdString();
    EXPECT_FALSE(Buffer.data().startsWith("head:<html>"));
    EXPECT_TRUE(Buffer.data().contains("&#233;"));
}

TEST(DocumentSave, FailuresReachTheCallerAndRestoreTheEncoding)
{
    QTemporaryDir Dir;
    auto Doc = LaidOutHtml(QStringLiteral("<p>x</p>"));
    Doc->Encoding = heANSI;
    Doc->Codepage = 1250;
    // The folder does not exist, so opening the file for writing fails.
    const QString Missing = Dir.filePath(QStringLiteral("no/such/folder/x.html"));
    EXPECT_THROW(SaveToFileUTF8(*Doc, Missing), EStreamError);
    // Asks for a code page other than the document's 1250, so a missing restore on the error path
    // would be seen below.
    EXPECT_THROW(SaveToFileANSI(*Doc, Missing, 1251), EStreamError);
    EXPECT_EQ(Doc->Encoding, heANSI);
    EXPECT_EQ(Doc->Codepage, 1250);
}

TEST(DocumentSave, IndentedOutput)
{
    auto Doc = LaidOutHtml(QStringLiteral("<div><p>x</p></div>"));
    // Line breaks are added between elements, but a paragraph with nothing but text stays in one
    // piece.
    const QString Html = FormattedHTML(*Doc, 2);
    EXPECT_TRUE(Html.contains(u"\n")) << Html.toStdString();
    EXPECT_TRUE(Html.contains(u"<p>x</p>")) << Html.toStdString();
}

TEST(DocumentSave, LocalResourceNamesStayInsideTheFolder)
{
    // Leading slashes are dropped; other slashes, backslashes, control characters and marks such
    // as ? and # each become an underscore. The names "." and ".." are replaced entirely, as they
    // would denote folders. Long names are cut at 200 bytes of UTF-8: 200 letters "a", but just
    // 100 of the two-byte letter in the last row.
    const struct
    {
        QString Value;
        QString Name;
    } Cases[] = {
        {"/css/site.css?v=2", "css_site.css_v"},
        {"//cdn/a.css", "cdn_a.css"},
        {"a*b#c%d$e", "a_b_c_d_e"},
        {"../../x", ".._.._x"},
        {"..", "__"},
        {".", "_"},
        {"a\\b", "a_b"},
        {"a\x01\x1f\x7f"
         "b",
         "a___b"},
        {"/", "3"},
        {"", "3"},
        {QString(300, u'a'), QString(200, u'a')},
        {QString(150, QChar(0x00e9)), QString(100, QChar(0x00e9))},
    };
    // The number 3 is the fallback, used as the name when nothing is left of the value.
    for (const auto& C : Cases)
        EXPECT_EQ(LocalResourceName(C.Value, 3), C.Name) << C.Value.toStdString();
}

TEST(DocumentSave, LocalFileCopiesSheetsAndImages)
{
    QTemporaryDir Dir;
    // One level below the temporary root, so a file written beside or above the page's folder
    // would still appear in the listing.
    const QString Site = Dir.filePath(QStringLiteral("site"));
    ASSERT_TRUE(QDir().mkpath(Site));
    // The hrefs repeat the awkward cases of the name table in a real page; the numeric reference
    // puts a control character between "c" and "d".
    auto Doc = LaidOutHtml(QStringLiteral(
        "<link rel=stylesheet href=\"/css/site.css?v=2\"><link rel=stylesheet href=\"../../x\">"
        "<link rel=stylesheet href=\"..\"><link rel=stylesheet href=\"a\\b\"><link rel=stylesheet href=\"c&#1;d\">"
        "<link rel=\"alternate stylesheet\" href=\"alt.css\"><link rel=stylesheet href=\"empty.css\">"
        "<img src=\"img/p.png\"><img src=\"data:image/png;base64,AA==\"><p>x</p>"));
    QStringList Asked;
    Doc->OnGetUrl = [&](THtDocument*, const QString& Url, QString& Result, TElement*) {
        Asked << Url;
        // An empty answer stands for a sheet without content: no file is written for it and its
        // link keeps the original href.
        Result = Url == u"empty.css" ? QString() : QStringLiteral("p{color:red}");
    };
    QStringList Images;
    Doc->OnGetImage = [&](THtDocument*, const QString& Url, QByteArray& Data) {
        Images << Url;
        Data = QByteArray("PNGDATA");
    };
    const QString File = Dir.filePath(QStringLiteral("site/page.html"));
    SavetoLocalFile(*Doc, File, heUTF8);

    // Alternate sheets are not even requested.
    EXPECT_FALSE(Asked.contains(QStringLiteral("alt.css")));
    // The image with a data URL carries its own bytes, so the callback is asked for the other one
    // alone.
    EXPECT_EQ(Images, QStringList{QStringLiteral("img/p.png")});
    // Nothing was written outside the page and its folder.
    EXPECT_EQ(FilesUnder(Dir.path()),
              (QStringList{"site/page.html", "site/page.html.files/.._.._x", "site/page.html.files/__",
                           "site/page.html.files/a_b", "site/page.html.files/c_d",
                           "site/page.html.files/css_site.css_v", "site/page.html.files/img_p.png"}));
    // Sheets are written as UTF-8 with a byte order mark, while image bytes are stored unchanged.
    EXPECT_EQ(ReadFile(Dir.filePath(QStringLiteral("site/page.html.files/css_site.css_v"))),
              QByteArray("\xEF\xBB\xBFp{color:red}"));
    EXPECT_EQ(ReadFile(Dir.filePath(QStringLiteral("site/page.html.files/img_p.png"))), QByteArray("PNGDATA"));
    const QByteArray Page = ReadFile(File);
    EXPECT_TRUE(Page.contains("href=\"page.html.files/css_site.css_v\"")) << Page.toStdString();
    EXPECT_TRUE(Page.contains("src=\"page.html.files/img_p.png\"")) << Page.toStdString();
    EXPECT_TRUE(Page.contains("href=\"empty.css\"")) << Page.toStdString();
    EXPECT_TRUE(Page.contains("src=\"data:image/png")) << Page.toStdString();
}

TEST(DocumentSave, LocalFileNeverWritesThroughALink)
{
    QTemporaryDir Dir;
    auto Doc =
        LaidOutHtml(QStringLiteral("<link rel=stylesheet href=\"evil.css\"><link rel=stylesheet href=\"ok.css\">"));
    Doc->OnGetUrl = [](THtDocument*, const QString&, QString& Result, TElement*) { Result = QStringLiteral("x"); };
    const QString File = Dir.filePath(QStringLiteral("page.html"));
    const QString Outside = Dir.filePath(QStringLiteral("outside.txt"));
    ASSERT_TRUE(QDir().mkpath(File + QStringLiteral(".files")));
    // The link has the name the first sheet would get, and its target does not exist yet. Writing
    // through it would create that target, which makes the mistake visible.
    ASSERT_TRUE(QFile::link(Outside, File + QStringLiteral(".files/evil.css")));
    SavetoLocalFile(*Doc, File, heUTF8);
    EXPECT_FALSE(QFile::exists(Outside));
    // The skipped sheet does not stop the save; the next one is still written.
    EXPECT_TRUE(QFile::exists(File + QStringLiteral(".files/ok.css")));
}

TEST(DocumentSave, SupportedCssPropertiesTable)
{
    StartStyleUnits();
    const QString Table = SupportedCSSProperties(QStringLiteral("https://ref.example/css/"));
    EXPECT_TRUE(Table.contains(u"<th>Name</th>")) << Table.left(300).toStdString();
    EXPECT_TRUE(Table.contains(u"<a href=\"https://ref.example/css/color\">color</a>"));
    // The rows are sorted by property name, which the three offsets show: background, color,
    // display.
    const qsizetype Color = Table.indexOf(u"<tr name=\"color\"");
    const qsizetype Display = Table.indexOf(u"<tr name=\"display\"");
    const qsizetype Background = Table.indexOf(u"<tr name=\"background\"");
    ASSERT_GT(Color, 0);
    EXPECT_LT(Background, Color);
    EXPECT_LT(Color, Display);
    // Cuts out the one row up to its closing tag, so the checks below cannot be met by other
    // properties.
    const QString DisplayRow = Table.mid(Display, Table.indexOf(u"</tr>", Display) - Display);
    EXPECT_TRUE(DisplayRow.contains(u"<td>enum</td>")) << DisplayRow.toStdString();
    EXPECT_TRUE(DisplayRow.contains(u"<td>no</td>")) << DisplayRow.toStdString();
    EXPECT_TRUE(DisplayRow.contains(u"Inline ")) << DisplayRow.toStdString();
    // Without an argument the links use the default reference address.
    EXPECT_TRUE(SupportedCSSProperties().contains(DefaultCSSReferenceBase + QStringLiteral("color")));
}
