/*
 * Feeds short inputs to the parser and compares what comes out with literals. Describe turns the
 * parser's current item into a short string, and Items collects these until NextItem returns
 * false, so a test reads as a list of expected strings. Tests that look at parser state such as
 * Encoding, Codepage or TagId drive a THtmlParser themselves. The functions that judge raw bytes,
 * charset names and files need no parser object and are checked through tables of cases.
 */
#include "pressbench/dom/html_parser.h"

#include "platform/core/errors.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/node_attributes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Attributes follow the name after a blank, without quotes; a bare name stands alone. A letter and
// a colon mark the items that are not tags, so a text "<b>" would read "T:<b>" and cannot be taken
// for a tag.
QString Describe(const THtmlParser& HP)
{
    QString Attrs;
    if (HP.Attributes)
        for (const THtAttribute& A : HP.Attributes->List())
            Attrs += A.Valueless ? " " + A.Name : " " + A.Name + "=" + A.Value;
    switch (HP.TagType) {
    case htIdent:
        if (HP.IsCloseTag)
            return "</" + HP.Tag + Attrs + ">";
        return "<" + HP.Tag + Attrs + (HP.TagClosed ? "/>" : ">");
    case htScript:
    // The body of a script or style arrives in the same item as its start tag, so both go into one
    // string.
    case htStyle: return (HP.Tag.isEmpty() ? QString() : "<" + HP.Tag + Attrs + ">") + "S:" + HP.Value;
    case htString: return "T:" + HP.Value;
    case htComment: return "C:" + HP.Value;
    case htDirective: return "P:" + HP.Value;
    case htCData: return "D:" + HP.Value;
    case htCustom: return "X:" + HP.Value;
    default: return "?";
    }
}

QStringList Items(const QString& Text, bool XMLMode = false, const std::function<void(THtmlParser&)>& Setup = {})
{
    InitHtUtilities();
    THtmlParser HP(Text, XMLMode);
    // Setup runs before the first NextItem, so its settings hold from the first item on.
    if (Setup)
        Setup(HP);
    QStringList Result;
    while (HP.NextItem())
        Result << Describe(HP);
    return Result;
}

// Text as it reads when its bytes were decoded in Windows-1252.
QString AsMisreadAnsi(const QByteArray& Bytes)
{
    // "é" is C3 A9 in UTF-8 and so comes back as the two characters U+00C3 and U+00A9.
    return THtCodePage(1252).Decode(Bytes);
}

TEST(HtmlParser, ItemsOfADocument)
{
    // Names come out in lower case, values without their quotes and "&amp;" decoded, so the items
    // are not slices of the input.
    const QStringList Expected = {"X:DOCTYPE html", "<html lang=en>", "C: c ",  "<p class=x>", "T:a & b",
                                  "</p>",           "<br/>",          "P:pi x", "D:raw",       "</html>"};
    EXPECT_EQ(Items("<!DOCTYPE html><HTML LANG=en><!-- c --><p class='x'>a &amp; b</P><br/><?pi x?>"
                    "<![CDATA[raw]]></html>"),
              Expected);
}

TEST(HtmlParser, AttributeRules)
{
    struct TCase
    {
        QString Input;
        QStringList Expected;
    };
    const std::vector<TCase> Cases = {
        {"<a x=1 x=2>", {"<a x=1>"}},                    // the first value wins
        {"<a x=1 x>", {"<a x>"}},                        // a bare name replaces the value
        {"<a href=/x/y.html>", {"<a href=/x/y.html>"}},  // unquoted paths
        {"<a b=c=d>", {"<a b=c=d>"}},
        {"<a x = \"1\" y>", {"<a x=1 y>"}},
        {"<a x=>", {"<a>"}},                         // no value: nothing added
        {"<a x=1 <b>t", {"<a x=1>", "<b>", "T:t"}},  // a tag cut by "<"
        {"</a href=x>", {"</a>"}},                   // end tags have no attributes
        {"<a x=1", {}},                              // cut by the end: no item
        {"<a x=1 ", {}},
        {"text<", {"T:text", "T:<"}},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(Items(Case.Input), Case.Expected) << Case.Input.toStdString();
}

TEST(HtmlParser, XmlAttributeNeedsQuotes)
{
    EXPECT_EQ(Items("<a x='1'/>", true), QStringList{"<a x=1/>"});
    try {
        // The reported position runs over the whole input: the second line holds 8 characters, so
        // 11 cannot be a column in it.
        Items("<r>\n<a x=1/>", true);
        FAIL() << "no exception";
    } catch (const EHtmlParserException& E) {
        EXPECT_EQ(E.Message(), "Attribute x value expected but 1 found. Line 1 position 11");
    }
    EXPECT_THROW(Items("<a x=", true), EHtmlParserException);
    // In HTML mode the unquoted value is accepted, and the "/" right before ">" closes the tag
    // instead of joining the value.
    EXPECT_EQ(Items("<a x=1/>"), QStringList{"<a x=1/>"});
}

TEST(HtmlParser, CaseSensitiveNames)
{
    const QStringList Items1 =
        Items("<Item Name='a'>x</Item>", true, [](THtmlParser& HP) { HP.SetCaseSensitive(true); });
    EXPECT_EQ(Items1, (QStringList{"<Item Name=a>", "T:x", "</Item>"}));
}

// The tag and its id of every start and end tag, whichever way the name
// reached the parser (interned by the tokenizer or lowered here).
TEST(HtmlParser, TagIdsFollowTheNamesInEveryCaseMode)
{
    InitHtUtilities();
    struct TCase
    {
        bool XMLMode;
        bool CaseSensitive;
        const char* Expected;
    };
    for (const TCase& Case :
         {TCase{false, false, "div/1 div/1 div/1 div/1 x-y/0"}, TCase{true, false, "div/1 div/1 div/1 div/1 x-y/0"},
          TCase{true, true, "DIV/0 Div/0 div/1 div/1 x-y/0"}}) {
        THtmlParser HP(QStringLiteral("<DIV></Div><div></div><x-y>"), Case.XMLMode);
        if (Case.CaseSensitive)
            HP.SetCaseSensitive(true);
        QStringList Seen;
        // Ids are reduced to 1 for tgDiv, 0 for tgOther and 2 for anything else, so an unexpected
        // id shows up in the string. With case-sensitive names "DIV" and "Div" are not the known
        // tag and give 0.
        while (HP.NextItem())
            if (HP.TagType == htIdent)
                Seen << HP.Tag + "/" + QString::number(HP.TagId == tgDiv ? 1 : HP.TagId == tgOther ? 0 : 2);
        EXPECT_EQ(Seen.join(' '), Case.Expected) << Case.XMLMode << Case.CaseSensitive;
    }
}

TEST(HtmlParser, ScriptAndStyleBodies)
{
    // The "<" in the body starts no tag, since the body is read raw up to the end tag, which then
    // arrives as an item of its own.
    EXPECT_EQ(Items("<script type=x>a<b</script>"), (QStringList{"<script type=x>S:a<b", "</script>"}));
    // A "/" ends the raw read; the body is gathered from the tokens instead.
    EXPECT_EQ(Items("<script src=/a.js>var x;</script><p>"), (QStringList{"<script src=/a.js>S:var x;", "<p>"}));
    // Without an end tag the style item has an empty body and its content follows as text.
    EXPECT_EQ(Items("<style>b{}"), (QStringList{"<style>S:", "T:b{}"}));
    EXPECT_EQ(Items("<script/>x"), (QStringList{"<script/>", "T:x"}));
}

TEST(HtmlParser, MisreadUtf8ByteOrderMark)
{
    // The first three characters are the bytes EF BB BF, the UTF-8 byte order mark, as
    // Windows-1251 shows them; the rest is UTF-8 read in Windows-1252. The parser is expected to
    // drop the mark and restore "été €".
    const QString Text = QStringLiteral("\u043F\u00BB\u0457") + AsMisreadAnsi(QStringLiteral("<p>été €</p>").toUtf8());
    THtmlParser HP(Text, false);
    QStringList Seen;
    while (HP.NextItem())
        Seen << Describe(HP);
    EXPECT_EQ(Seen, (QStringList{"<p>", QStringLiteral("T:été €"), "</p>"}));
    EXPECT_EQ(HP.Encoding, heUTF8);
    // Text with characters the ANSI code page lacks was not misread: it stays.
    EXPECT_EQ(Items(QStringLiteral("\u043F\u00BB\u0457<p>\u00C3\u00A9 Ж")),
              (QStringList{"<p>", QStringLiteral("T:\u00C3\u00A9 Ж")}));
    // A byte order mark is skipped.
    EXPECT_EQ(Items(QStringLiteral("\uFEFF<p>")), QStringList{"<p>"});
}

TEST(HtmlParser, MetaCharsetRedecodesTheRest)
{
    const QString Russian = AsMisreadAnsi(QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2"));  // "Привет" in 1251
    const QString Text =
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"><p>" + Russian + "</p>";
    {
        THtmlParser HP(Text, false);
        QStringList Seen;
        while (HP.NextItem())
            Seen << Describe(HP);
        // Item 0 is the meta, 1 the paragraph tag and 2 its text. The byte CF was read as U+00CF
        // and becomes "П", its character in Windows-1251.
        EXPECT_EQ(Seen[2], QStringLiteral("T:Привет"));
        EXPECT_EQ(HP.Encoding, heANSI);
        EXPECT_EQ(HP.Codepage, 1251u);
    }
    EXPECT_EQ(Items("<meta charset=windows-1251><b>" + Russian)[2], QStringLiteral("T:Привет"));
    EXPECT_EQ(Items(Text, false, [](THtmlParser& HP) { HP.IgnoreMetaEncoding = true; })[2], "T:" + Russian);
    // Text that holds characters beyond single bytes was not misread.
    EXPECT_EQ(Items(QStringLiteral("<meta charset=windows-1251><b>Ïð→"))[2], QStringLiteral("T:Ïð→"));
    EXPECT_EQ(Items("<meta charset=utf-8><b>" + AsMisreadAnsi(QStringLiteral("é").toUtf8()))[2], QStringLiteral("T:é"));
    // Only the first declaration counts.
    EXPECT_EQ(Items("<meta charset=koi8-r><meta charset=windows-1251><b>" + Russian)[3], QStringLiteral("T:оПХБЕР"));
}

TEST(HtmlParser, CharsetNamesToCodePages)
{
    // The answer 0 stands for an unknown name. Matching is case-sensitive: "utf-8" gives 65001 and
    // "UTF-8" gives 0, so a name has to come in lower case. It may also stand at the end of a
    // whole content value.
    const std::vector<std::pair<QString, int>> Cases = {
        {"iso-8859-15", 1252}, {"iso-8859-1", 1252},
        {"iso-8859-2", 28592}, {"iso-8859-5", 28595},
        {"iso-8859-9", 1254},  {"iso-8859-8", 1255},
        {"koi8-r", 20866},     {"windows-1251", 1251},
        {"windows-874", 874},  {"windows-x", 0},
        {"gb2312", 936},       {"utf-8", 65001},
        {"big5", 950},         {"text/html; charset=windows-1250", 1250},
        {"UTF-8", 0},          {"", 0}};
    for (const auto& [Name, CodePage] : Cases)
        EXPECT_EQ(THtmlParser::CharsettoCodepage(Name), CodePage) << Name.toStdString();
}

TEST(HtmlParser, Utf8Test)
{
    // As a rule true means that a complete two- or three-byte sequence was met before the walk
    // ended, not that the buffer is valid throughout. Plain ASCII answers false, and E2 82 cut off
    // after a good pair still answers true.
    const std::vector<std::pair<QByteArray, bool>> Cases = {
        {"", false},
        {"plain ascii", false},
        {"ascii \xC3\xA9", true},
        {"\xC3\xA9\x80", true},       // a stray continuation byte ends the walk
        {"\xC3\xA9\xC0\x80", false},  // C0 and C1 answer False
        {"\xC3(", false},             // a broken pair answers False
        {"\xE2\x82\xAC", true},
        {"\xE0\x80\x80", false},      // overlong: ends the walk
        {"\xED\xA0\x80", false},      // surrogate: ends the walk
        {"\xF0\x9F\x98\x80", false},  // four-byte sequences end the walk
        {"\xC3\xA9\xF0\x9F\x98\x80", true},
        {"a\xC3", false},  // cut off by the end of the buffer
        {"\xC3\xA9\xE2\x82", true},
    };
    for (const auto& [Bytes, Valid] : Cases)
        EXPECT_EQ(IsValidUTF8(Bytes.constData(), Bytes.size()), Valid) << Bytes.toHex().toStdString();
}

TEST(HtmlParser, MetaCharsetInRawBytes)
{
    // Forty blanks put the declaration far enough from the end of the buffer; the last case leaves
    // them out and finds nothing.
    const QByteArray Padding(40, ' ');
    const std::vector<std::pair<QByteArray, int>> Cases = {
        {"<html><head><meta charset=\"windows-1251\">" + Padding, 1251},
        {"<META http-equiv=Content-Type content='text/html; charset=koi8-r'>" + Padding, 20866},
        {"<meta name=x><meta charset=utf-8>" + Padding, 65001},
        {"<meta name=x>" + Padding, 0},
        {"<meta charset=utf-8>", 0},  // too short to hold 20 bytes beyond the value
    };
    for (const auto& [Bytes, CodePage] : Cases)
        EXPECT_EQ(DetectMetaCharset(Bytes.constData(), Bytes.size()), CodePage) << Bytes.toStdString();
}

TEST(HtmlParser, FileEncodingSniffer)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    struct TCase
    {
        QByteArray Bytes;
        THtmlEncoding Encoding;
        int CodePage;
    };
    // A QByteArray built from a plain literal ends at its first zero byte, so the third case holds
    // three bytes, while the fourth, which starts with a zero, needs its length of 4.
    const std::vector<TCase> Cases = {
        {"", heDefault, 0},
        {"\xEF\xBB\xBFx", heUTF8, 0},
        {"\xFF\xFEx\0", heUTF16, 0},
        {QByteArray("\0<\0h", 4), heUTF16, 0},
        {"<p>\xC3\xA9</p>", heUTF8, 0},
        {"<meta charset=\"windows-1251\"><p>\xCF\xF0</p>", heDefault, 1251},
        {"<p>plain</p>", heDefault, 0},
    };
    int Index = 0;
    for (const TCase& Case : Cases) {
        const QString Name = Dir.filePath(QString::number(Index++) + ".html");
        QFile File(Name);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Case.Bytes);
        File.close();
        // Starts at a value that no case expects, so a call that left it unset would fail the
        // check below.
        int CodePage = -1;
        EXPECT_EQ(THtmlParser::GetFileEncoding(Name, CodePage), Case.Encoding) << Case.Bytes.toStdString();
        EXPECT_EQ(CodePage, Case.CodePage) << Case.Bytes.toStdString();
    }
    int CodePage = 0;
    EXPECT_THROW(THtmlParser::GetFileEncoding(Dir.filePath("missing.html"), CodePage), EFOpenError);
}

TEST(HtmlParser, RepeatCurrentDeliversTheItemAgain)
{
    THtmlParser HP("<a>b", false);
    ASSERT_TRUE(HP.NextItem());
    // The flag holds for one call: the next NextItem returns "<a>" again and the one after it
    // moves on, with no reset here.
    HP.RepeatCurrent = true;
    ASSERT_TRUE(HP.NextItem());
    EXPECT_EQ(Describe(HP), "<a>");
    ASSERT_TRUE(HP.NextItem());
    EXPECT_EQ(Describe(HP), "T:b");
    EXPECT_FALSE(HP.NextItem());
}

}  // namespace
