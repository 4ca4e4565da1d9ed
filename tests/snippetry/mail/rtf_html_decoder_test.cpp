// HTML rebuilt from "\fromhtml" RTF, and the charset map behind its fonts.

#include "snippetry/mail/charset_map.h"
#include "snippetry/mail/rtf_html_decoder.h"

#include <gtest/gtest.h>

namespace {

// The decoder tests match this text exactly at the start of the output, line ends included. If the
// decoder's style block changes by one character, this copy must change with it, or they fail
// together.
const QString StyleBlock =
    QStringLiteral("<STYLE>\r\npre {\r\nwhite-space: pre-wrap; /* css-3 */\r\n"
                   "white-space: -moz-pre-wrap !important; /* Mozilla, since 1999 */\r\n"
                   "white-space: -pre-wrap; /* Opera 4-6 */\r\nwhite-space: -o-pre-wrap; /* Opera 7 */\r\n"
                   "word-wrap: break-word; /* Internet Explorer 5.5+ */\r\n}\r\n</STYLE>\r\n");

// The markup rebuilt from Body, without the style block.
QString Decode(const QString& Header, const QString& Body)
{
    // The tag group gives the decoder a first tag for the style block to precede. An empty Header
    // leaves the input with no font table or code page.
    QString S = Header + QStringLiteral("{\\*\\htmltag19 <html>}") + Body;
    DecodeHTMLFromRTF(S);
    // This is EXPECT because the fatal ASSERT macros return without a value and so cannot be used
    // in a function that returns a QString.
    EXPECT_TRUE(S.startsWith(StyleBlock));
    return S.mid(StyleBlock.size() + 6);  // after "<html>"
}

}  // namespace

TEST(RtfHtmlDecoder, StyleBlockThenTheFirstTag)
{
    QString S = QStringLiteral("{\\rtf1\\ansi\\fromhtml1 {\\fonttbl{\\f0 Arial;}}{\\*\\htmltag64 <p>}Hi");
    DecodeHTMLFromRTF(S);
    EXPECT_EQ(S, StyleBlock + QStringLiteral("<p>Hi"));
}

TEST(RtfHtmlDecoder, EdgeCases)
{
    // The document code page and the font charset disagree on purpose. Byte F8 is U+0159 (345) in
    // code page 1250 but U+00F8 (248) in 1252, so "&#345;" proves that the font's charset wins.
    const QString Cp1250Font =
        QStringLiteral("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}");
    struct TCase
    {
        const char* Name;
        QString Header;
        QString Body;
        QString Expected;
    };
    const std::vector<TCase> Cases = {
        {"font charset 238", Cp1250Font, "\\htmlrtf{\\f0\\htmlrtf0 \\'f8", "&#345;"},
        {"byte run in UTF-8", "{\\rtf1\\ansi\\ansicpg65001\\deff0", "\\'c3\\'a9", "&#233;"},
        {"unknown ansicpg reads ANSI", "{\\rtf1\\ansi\\ansicpg99999\\deff0", "\\'e9", "&#233;"},
        {"unicode", "", "\\u8364?", "&#8364;"},
        {"negative unicode is text", "", "\\u-3?", "\\u-3?"},
        {"empty unicode is text", "", "\\u?", "\\u?"},
        {"pard", "", "a\\pard b", "a\r\n b"},
        {"par", "", "a\\par b", "a\r\nb"},
        {"line", "", "a\\line b", "a<br> b"},
        {"rtlch", "", "\\rtlch x", "&#8207; x"},
        {"ltrch", "", "\\ltrch x", "&#8206; x"},
        {"htmlrtf with two spaces", "", "a\\htmlrtf \\b bold\\htmlrtf0  b", "a&nbsp;b"},
        {"htmlrtf with one space", "", "a\\htmlrtf x\\htmlrtf0 b", "ab"},
        {"htmlrtf without end", "", "a\\htmlrtf x", "a"},
        {"b outside fences", "", "\\b x", "\\b x"},
        {"tab", "", "a\\tab b", "a   b"},
        {"escaped braces", "", "\\{x\\}", "{x}"},
        {"mhtmltag group", "", "{\\*\\mhtmltag84 <a {x}>}y", "y"},
        {"font switch", "", "\\f1 x", " x"},
        {"pntext", "", "{\\pntext \\'b7\\tab}x", "x"},
        {"paragraph alignment", "", "\\qc x\\qz", " x\\qz"},
        {"indents", "", "\\li720 \\fi-360 \\ri20x", "x"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(Decode(Case.Header, Case.Body), Case.Expected);
    }
}

TEST(RtfHtmlDecoder, UnterminatedConstructsEnd)
{
    for (const QString& Body : {QStringLiteral("{\\*\\mhtmltag1 {{{"), QStringLiteral("\\pntext abc"),
                                QStringLiteral("\\'"), QStringLiteral("\\u12"), QStringLiteral("\\htmlrtf{\\f")}) {
        QString S = QStringLiteral("{\\*\\htmltag1 }") + Body;
        DecodeHTMLFromRTF(S);
        EXPECT_TRUE(S.startsWith(StyleBlock)) << Body.toStdString();
    }
}

TEST(RtfHtmlDecoder, EscapeNonASCII)
{
    // A surrogate pair becomes one reference, U+1F600 being 128512, whereas the lone surrogate in
    // the next check is written with its own value, 0xD800 or 55296.
    EXPECT_EQ(EscapeNonASCII(QStringLiteral("a\u041F") + QString::fromUcs4(U"\U0001F600")), "a&#1055;&#128512;");
    EXPECT_EQ(EscapeNonASCII(QString(QChar(0xD800))), "&#55296;");
}

TEST(CharsetMap, BuiltInRows)
{
    const std::vector<TCharsetRec>& Table = CharsetTable();
    // Fatal, since the checks below index the table up to row 37.
    ASSERT_EQ(Table.size(), 38u);
    EXPECT_EQ(Table[0].CodePage, DefaultCharsetCodePage);
    EXPECT_EQ(Table[17].MIMECharsetName, "KS_C_5601-1987");
    EXPECT_EQ(Table[37].Name, "Western European (Mac)");
}

TEST(CharsetMap, CharsetToCodePage)
{
    const std::vector<std::pair<int, int>> Cases = {{238, 1250},  {204, 1251}, {0, 1252},   {161, 1253},
                                                    {162, 28593}, {128, 932},  {77, 10000}, {99, 20127}};
    for (const auto& [CharSet, CodePage] : Cases)
        EXPECT_EQ(CharsetToCodePage(CharSet), CodePage) << CharSet;
}

TEST(CharsetMap, LocaleAnsiCodePage)
{
    EXPECT_EQ(LocaleAnsiCodePage(0x0409), 1252);  // English (United States)
    EXPECT_EQ(LocaleAnsiCodePage(0x0419), 1251);  // Russian
    EXPECT_EQ(LocaleAnsiCodePage(0x0415), 1250);  // Polish
    EXPECT_EQ(LocaleAnsiCodePage(0x0411), 1252) << "a double-byte set is not taken";
    EXPECT_EQ(LocaleAnsiCodePage(0x7FFF), 1252) << "unknown locale";
}
