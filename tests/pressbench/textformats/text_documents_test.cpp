/*
 * Checks how plain text, HTML and Markdown documents turn raw bytes into text or HTML. Tests load
 * bytes or a string into a document and then read it through TextOf() or HtmlOf(). Much of it
 * concerns the choice of encoding by byte-order mark, meta charset, UTF-8 check or ANSI page; the
 * plain text reader keeps the mark, the other two drop it. Plain text is also read in chunks, so a
 * large document is complete only once its text or HTML has been asked for.
 */
#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/html_encodings.h"
#include "pressbench/script/markdown/md_parser.h"
#include "pressbench/textformats/html_container.h"
#include "pressbench/textformats/markdown_document.h"
#include "pressbench/textformats/text_document.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// GetText also brings in the chunks that loading left unread, which the chunk tests below rely on.
QString TextOf(TTextDocument& Doc)
{
    InitHtUtilities();
    QString Text;
    Doc.GetText(Text, {});
    return Text;
}

QString HtmlOf(THtOfficeDocument& Doc)
{
    InitHtUtilities();
    QString Html;
    Doc.GetHTML(Html);
    return Html;
}

// Writes the mark and then two bytes for each UTF-16 unit. U+20AC becomes AC 20 in little-endian
// order and 20 AC in big-endian. A character beyond U+FFFF is already two units in a QString, so
// it needs no special care.
QByteArray Utf16Bytes(const QString& Text, bool BigEndian)
{
    QByteArray Bytes(BigEndian ? "\xFE\xFF" : "\xFF\xFE", 2);
    for (const QChar C : Text) {
        const char Hi = char(C.unicode() >> 8);
        const char Lo = char(C.unicode() & 0xFF);
        Bytes.append(BigEndian ? Hi : Lo).append(BigEndian ? Lo : Hi);
    }
    return Bytes;
}

}  // namespace

TEST(TextDocument, EncodingsFollowTheMarkOrTheBytes)
{
    // The euro sign is byte 80 in Windows-1252 and does not exist in Latin-1, so the ANSI case can
    // tell the two apart.
    const QString Accented = QStringLiteral("caf\u00E9 \u20AC");
    const struct
    {
        const char* Name;
        QByteArray Bytes;
        QString Text;
    } Cases[] = {
        {"UTF-8 mark kept", QByteArray("\xEF\xBB\xBF") + Accented.toUtf8(), QChar(0xFEFF) + Accented},
        {"UTF-16LE mark kept", Utf16Bytes(Accented, false), QChar(0xFEFF) + Accented},
        {"UTF-16BE mark kept", Utf16Bytes(Accented, true), QChar(0xFEFF) + Accented},
        {"plausible UTF-8", Accented.toUtf8(), Accented},
        {"ANSI", QByteArray("caf\xE9 \x80"), Accented},
        {"ASCII", QByteArray("plain"), QStringLiteral("plain")},
        {"empty", QByteArray(), QString()},
    };
    for (const auto& Case : Cases) {
        TTextDocument Doc;
        // A new document for each case, so the encoding found for one cannot carry over to the
        // next.
        Doc.LoadfromBytes(Case.Bytes);
        EXPECT_EQ(TextOf(Doc), Case.Text) << Case.Name;
    }
}

TEST(TextDocument, HtmlIsTheEscapedTextInAPreWrapDiv)
{
    TTextDocument Doc;
    // The less-than sign and the ampersand are escaped, while the line end stays as it is, since
    // pre-wrap makes it show.
    Doc.LoadfromBytes("a < b & c\nnext");
    EXPECT_EQ(
        HtmlOf(Doc),
        QStringLiteral("<div class=\"part docbody\" style=\"white-space: pre-wrap\">a &lt; b &amp; c\nnext</div>"));
    // Empty input still gives the div, with nothing in it.
    TTextDocument Empty;
    Empty.LoadfromBytes({});
    EXPECT_EQ(HtmlOf(Empty), QStringLiteral("<div class=\"part docbody\" style=\"white-space: pre-wrap\"></div>"));
    EXPECT_TRUE(Doc.IsTextFormat());
    EXPECT_FALSE(Doc.FixedLayout());
    EXPECT_TRUE(TTextDocument::StaticClass().SupportsTextOnly);
}

TEST(TextDocument, LargeFilesAreReadChunkByChunk)
{
    // 1200000 bytes are more than two chunks of 512000, so the rest takes several reads. Byte E9
    // followed by a t is not valid UTF-8, so the file is read in the ANSI page, where one byte
    // gives one character. That is why the first chunk's text is exactly ChunkSize long.
    QByteArray Ansi;
    for (int I = 0; Ansi.size() < 1200000; ++I)
        Ansi += "line " + QByteArray::number(I) + " \xE9t\xE9\n";
    TTextDocument Doc;
    Doc.LoadfromBytes(Ansi);
    EXPECT_EQ(Doc.Text().size(), TTextDocument::ChunkSize) << "Parse reads the first chunk only";
    EXPECT_TRUE(Doc.MoreToRead());
    // Asking for the HTML reads the remaining chunks, so Text() is whole from here on and
    // MoreToRead() turns false.
    const QString Html = HtmlOf(Doc);
    // Latin-1 will do for the comparison, because E9 is the same letter there as in Windows-1252.
    const QString Whole = QString::fromLatin1(Ansi);
    EXPECT_EQ(Doc.Text(), Whole);
    EXPECT_TRUE(Html.endsWith(QStringLiteral("t\u00E9\n</div>")));
    EXPECT_FALSE(Doc.MoreToRead());
}

TEST(TextDocument, CharactersCutByTheChunkEndAreReadWithTheNextChunk)
{
    // UTF-8: byte 512000 is the middle one of a three-byte character.
    QByteArray Utf8 = QStringLiteral("\u00E9").toUtf8() + QByteArray(TTextDocument::ChunkSize - 4, 'a');
    // The part before the euro sign is 2 + 511996 = 511998 bytes long, so E2 and 82 end the first
    // chunk and AC begins the second.
    Utf8 += QStringLiteral("\u20ACtail \u00E9").toUtf8();
    TTextDocument Doc;
    Doc.LoadfromBytes(Utf8);
    // The cut character is held back whole: after loading, the text stops before it, with no
    // replacement character in its place.
    EXPECT_EQ(Doc.Text(), QStringLiteral("\u00E9") + QString(TTextDocument::ChunkSize - 4, u'a'));
    EXPECT_EQ(TextOf(Doc), QString::fromUtf8(Utf8));

    // UTF-16: a surrogate pair across the chunk end, and an odd last byte.
    QString Astral = QString(TTextDocument::ChunkSize / 2 - 2, u'b') + QStringLiteral("\U0001D11E end");
    // The mark and 255998 letters take 2 + 511996 = 511998 bytes. The high surrogate fills the
    // last two bytes of the chunk and the low one starts the next.
    QByteArray Utf16 = Utf16Bytes(Astral, false);
    TTextDocument Wide;
    Wide.LoadfromBytes(Utf16 + "x");
    // The lone last byte is half a unit and adds nothing to the text.
    EXPECT_EQ(TextOf(Wide), QChar(0xFEFF) + Astral);
}

TEST(TextDocument, ARunOfContinuationBytesStillMovesByWholeChunks)
{
    // The mark settles on UTF-8, although no byte 80 here has a lead byte before it. There is thus
    // no character start to move the chunk's end back to, and reading must go on regardless.
    QByteArray Bytes("\xEF\xBB\xBF");
    Bytes += QByteArray(3 * TTextDocument::ChunkSize, '\x80');
    TTextDocument Doc;
    Doc.LoadfromBytes(Bytes);
    const QString Text = TextOf(Doc);
    // One character for the mark and one replacement character per stray byte: 1 + 3 * 512000 =
    // 1536001.
    EXPECT_EQ(Text.size(), 1 + 3 * TTextDocument::ChunkSize);
    EXPECT_EQ(Text.back(), QChar(QChar::ReplacementCharacter));
}

TEST(HTMLContainer, PassesTheHtmlThroughDecodedByItsMark)
{
    // The entity has to come out as written: the container hands the markup on without escaping it
    // or resolving entities.
    const QString Html = QStringLiteral("<p>caf\u00E9 &amp; \u20AC</p>");
    const struct
    {
        const char* Name;
        QByteArray Bytes;
    } Cases[] = {
        {"UTF-8 mark skipped", QByteArray("\xEF\xBB\xBF") + Html.toUtf8()},
        {"UTF-16LE mark skipped", Utf16Bytes(Html, false)},
        {"UTF-16BE mark skipped", Utf16Bytes(Html, true)},
        {"ANSI", QByteArray("<p>caf\xE9 &amp; \x80</p>")},
    };
    for (const auto& Case : Cases) {
        THTMLContainer Doc;
        Doc.LoadfromBytes(Case.Bytes);
        EXPECT_EQ(HtmlOf(Doc), Html) << Case.Name;
    }
    // A string is already decoded, so Chinese characters, which the ANSI page lacks, come through
    // unchanged.
    THTMLContainer FromString;
    FromString.LoadfromString(QStringLiteral("<b>\u4E2D\u6587</b>"));
    EXPECT_EQ(HtmlOf(FromString), QStringLiteral("<b>\u4E2D\u6587</b>"));
    QString CSS;
    FromString.GetStyles(CSS);
    EXPECT_EQ(CSS, QStringLiteral("body {background: white}"));
}

// Files without a byte-order mark decode by their meta charset, else as
// UTF-8 when they are, else in the ANSI code page; a mark wins over a meta.
TEST(HtmlCharsetRule, MarkThenMetaThenUtf8ThenAnsi)
{
    // Word fits Windows-1252 and Russian does not, so a wrong choice of code page shows up as
    // other letters.
    const QString Word = QStringLiteral("caf\u00E9 \u20AC");
    const QString Russian = QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442");
    const QString Utf8Meta = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>");
    const QString Cp1251Meta =
        QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
                       "</head><body>");
    // Encode() writes the Russian word with one byte a letter, U+041F as CF, and the meta alone
    // tells the reader to take these bytes as Cyrillic. In the last two cases the meta names
    // windows-1251 although the bytes are UTF-16 or UTF-8, so they pass only if the mark is heeded
    // first.
    const struct
    {
        const char* Name;
        QByteArray Bytes;
        QString Html;
    } Cases[] = {
        {"meta utf-8, UTF-8 bytes", (Utf8Meta + Word).toUtf8(), Utf8Meta + Word},
        {"meta utf-8, ASCII only", Utf8Meta.toUtf8() + "plain", Utf8Meta + QStringLiteral("plain")},
        {"meta windows-1251, Cyrillic bytes", Cp1251Meta.toLatin1() + THtCodePage(1251).Encode(Russian),
         Cp1251Meta + Russian},
        {"no meta, valid UTF-8", (QStringLiteral("<p>") + Word + Russian).toUtf8(),
         QStringLiteral("<p>") + Word + Russian},
        {"no meta, Windows-1252 bytes", QByteArray("<p>caf\xE9 \x80 na\xEFve</p>"),
         QStringLiteral("<p>") + Word + QStringLiteral(" na\u00EFve</p>")},
        {"UTF-16 mark over meta", Utf16Bytes(Cp1251Meta + Russian, false), Cp1251Meta + Russian},
        {"UTF-8 mark over meta", QByteArray("\xEF\xBB\xBF") + (Cp1251Meta + Russian).toUtf8(), Cp1251Meta + Russian},
    };
    for (const auto& Case : Cases) {
        THTMLContainer Doc;
        Doc.LoadfromBytes(Case.Bytes);
        EXPECT_EQ(HtmlOf(Doc), Case.Html) << Case.Name;
    }
    // A string's characters are its own, whatever its meta says.
    THTMLContainer FromString;
    FromString.LoadfromString(Utf8Meta + Word);
    EXPECT_EQ(HtmlOf(FromString), Utf8Meta + Word);
    // The Markdown reader keeps its own rule: no meta sniffing.
    TMarkDownDocument Markdown;
    // C3 A9 is one accented letter in UTF-8 and would be two other characters in the windows-1251
    // page that the meta names.
    Markdown.LoadfromBytes(QByteArray("<meta charset=\"windows-1251\"> caf\xC3\xA9"));
    EXPECT_TRUE(HtmlOf(Markdown).contains(QStringLiteral("caf\u00E9"))) << HtmlOf(Markdown).toStdString();
}

TEST(MarkDownDocument, RendersThroughTheMarkdownParserWithoutTheMark)
{
    const QString Source = QStringLiteral("# T\u00EEtle\n\nSome *text* & more\n");
    // The expected text is built with the parser itself, so this test checks the decoding and the
    // wrapping div, not the parser's rules.
    const QString Expected =
        QStringLiteral("<div class=\"part docbody\">") + TMDParser::Convert(Source) + QStringLiteral("</div>");
    // Were the parser to return the source unconverted, both sides could still agree; the heading
    // tag shows that it did its work.
    ASSERT_TRUE(Expected.contains(QStringLiteral("<h1>")));
    // The same source comes as UTF-8 with a mark, as UTF-8 without one and as Windows-1252. In the
    // last, byte EE followed by a t is not valid UTF-8, which leads to the ANSI page.
    const QByteArray Inputs[] = {QByteArray("\xEF\xBB\xBF") + Source.toUtf8(), Source.toUtf8(),
                                 QByteArray("# T\xEEtle\n\nSome *text* & more\n")};
    for (const QByteArray& Bytes : Inputs) {
        TMarkDownDocument Doc;
        Doc.LoadfromBytes(Bytes);
        // The inputs have no names, so a failure prints the first eight bytes in hex, enough to
        // show whether a mark is there.
        EXPECT_EQ(HtmlOf(Doc), Expected) << Bytes.left(8).toHex().toStdString();
    }
    // Nothing is loaded into this document: the style sheet does not depend on any content. It is
    // compared whole, with its leading blank.
    TMarkDownDocument Doc;
    QString CSS;
    Doc.GetStyles(CSS);
    EXPECT_EQ(CSS,
              QStringLiteral(
                  " pre, code {background: #eee; border-radius: 4px} pre {padding: 5px 8px 5px 8px} code {padding: "
                  "2px 3px 2px 3px}pre code {border-radius: 0px; background: none}blockquote {border-left: solid "
                  "silver 2px; color: gray}a {text-decoration: none; color: steelblue}a:hover {text-decoration: "
                  "underline}img {max-width: 90%}table {border-collapse: collapse} td, th { border: solid silver "
                  "1px; padding: 3px}@media print {pre {white-space: pre-wrap; overflow-wrap: break-word}}"));
}
