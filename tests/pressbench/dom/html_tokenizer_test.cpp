#include "pressbench/dom/html_tokenizer.h"

#include "pressbench/dom/ht_startup.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TToken
{
    THTMLTokenType Type;
    QString Value;
    friend bool operator==(const TToken&, const TToken&) = default;
};

void PrintTo(const TToken& T, std::ostream* Os)
{
    *Os << "{" << int(T.Type) << ", \"" << T.Value.toStdString() << "\"}";
}

// Kinds whose Value is the token's own text.
bool HasText(THTMLTokenType Type)
{
    return Type != htTagStart && Type != htTagEnd && Type != htTagClose && Type != htEq && Type != htSpace;
}

struct TTokenizerOptions
{
    bool XMLMode = false;
    bool BrowserMode = false;
};

std::vector<TToken> Tokens(const QString& Text, TTokenizerOptions Options = {})
{
    InitHtUtilities();
    THtStringRecDictionary Names(255);
    THTMLTokenizer Tokenizer(Text, Options.XMLMode);
    Tokenizer.XMLMode = Options.XMLMode;
    Tokenizer.BrowserMode = Options.BrowserMode;
    Tokenizer.TagNames = &Names;
    std::vector<TToken> Result;
    while (Tokenizer.NextToken(true))
        Result.push_back({Tokenizer.TokenType, HasText(Tokenizer.TokenType) ? Tokenizer.Value : QString()});
    return Result;
}

QString TextOf(const QString& Text, TTokenizerOptions Options = {})
{
    const std::vector<TToken> All = Tokens(Text, Options);
    return All.size() == 1 && All[0].Type == htString ? All[0].Value : QStringLiteral("<not one text>");
}

TToken Tok(THTMLTokenType Type, const QString& Value = QString())
{
    return {Type, Value};
}

TEST(HtmlTokenizer, CharacterReferencesInText)
{
    struct TCase
    {
        QString Input;
        bool Browser;
        QString Expected;
    };
    const std::vector<TCase> Cases = {
        {"a &lt; b", false, "a < b"},
        {"x &gt;&quot;&amp;y", false, "x >\"&y"},
        {"&amp b", false, "&amp b"},  // no semicolon: stays as typed
        {"&nbsp", false, QString(QChar(0xA0))},
        {"&nbsp;x", false, QString(QChar(0xA0)) + "x"},
        {"&copy;", false, QString(QChar(0xA9))},
        {"&Copy;", false, "&Copy;"},  // names are case-sensitive
        {"&nosuchname; z", false, "&nosuchname; z"},
        {"&#65;&#x42;&#x43", false, "ABC"},
        {"&#65 x", false, "A x"},
        {"&#x1F600;", false, QString::fromUcs4(U"\U0001F600")},
        {"&#x110000;", false, "  "},
        {"&#150;", false, QString(QChar(0x96))},
        {"&#150;", true, QString(QChar(0x2013))},
        {"&#129;", true, QString(QChar(0x81))},
        {"&#X41;", true, "A"},
        {"a\u2028b\u2029c", false, "a b c"},
        {"a & b", false, "a & b"},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(TextOf(Case.Input, {false, Case.Browser}), Case.Expected) << Case.Input.toStdString();
}

// Text is scanned in blocks: a stop at any place of a long run, and a run
// that ends just before or after a block, must read alike.
TEST(HtmlTokenizer, StopsAnywhereInLongText)
{
    const QString Run = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    for (int At = 0; At <= Run.size(); ++At) {
        const QString Before = Run.left(At), After = Run.mid(At);
        EXPECT_EQ(TextOf(Before + QStringLiteral("&lt;") + After, {false, false}), Before + u'<' + After) << At;
        EXPECT_EQ(TextOf(Before + QChar(0x2029) + After, {false, false}), Before + u' ' + After) << At;
        EXPECT_EQ(TextOf(Before + QChar(0x2029) + After, {true, false}), Before + QChar(0x2029) + After) << At;
        EXPECT_EQ(TextOf(Before + QChar(0x2027) + QChar(0x202A) + After, {false, false}),
                  Before + QChar(0x2027) + QChar(0x202A) + After)
            << At;
        const std::vector<TToken> Split = Tokens(Before + QStringLiteral("<b>x"), {false, false});
        ASSERT_FALSE(Split.empty()) << At;
        EXPECT_EQ(Split[0].Type, At > 0 ? htString : htTagStart) << At;
        if (At > 0) {
            EXPECT_EQ(Split[0].Value, Before) << At;
        }
    }
}

TEST(HtmlTokenizer, LineSeparatorKeptInXml)
{
    EXPECT_EQ(TextOf("a\u2028b", {true, false}), "a\u2028b");
}

TEST(HtmlTokenizer, QuotedValuesDecodeReferencesAndKeepMarkup)
{
    const std::vector<TToken> Expected = {Tok(htTagStart),       Tok(htIdent, "a"), Tok(htSpace),
                                          Tok(htIdent, "title"), Tok(htEq),         Tok(htString, "x & <y>"),
                                          Tok(htTagEnd)};
    EXPECT_EQ(Tokens("<a title='x &amp; <y>'>"), Expected);
}

TEST(HtmlTokenizer, LessThanThatStartsNoTag)
{
    EXPECT_EQ(Tokens("<1 > 0"), (std::vector<TToken>{Tok(htString, "<1 > 0")}));
    try {
        Tokens("<1 > 0", {true, false});
        FAIL() << "no exception";
    } catch (const EHtmlParserException& E) {
        EXPECT_EQ(E.Message(), "Invalid tag name 1. Line 0 position 1");
    }
    try {
        Tokens("<a>\n\n< b", {true, false});
        FAIL() << "no exception";
    } catch (const EHtmlParserException& E) {
        EXPECT_EQ(E.Message(), "Invalid tag name  . Line 2 position 6");
    }
}

TEST(HtmlTokenizer, ScriptInCapitalsIsOneRawBody)
{
    const std::vector<TToken> Expected = {Tok(htTagStart), Tok(htIdent, "script"), Tok(htScript, "if (a<b) x();"),
                                          Tok(htTagStart), Tok(htTagClose),        Tok(htIdent, "SCRIPT"),
                                          Tok(htTagEnd)};
    EXPECT_EQ(Tokens("<SCRIPT>\n if (a<b) x();\n</SCRIPT>"), Expected);
}

TEST(HtmlTokenizer, RawBodiesLoseTheirCommentMarkers)
{
    EXPECT_EQ(Tokens("<script> <!-- f(); --> </script>")[2], Tok(htScript, " f(); "));
    EXPECT_EQ(Tokens("<style><!-- a --> b <!-- c</style>")[2], Tok(htStyle, " a  b  c"));
    // XML mode reads no raw bodies.
    EXPECT_EQ(Tokens("<script>a</script>", {true, false})[3], Tok(htString, "a"));
}

TEST(HtmlTokenizer, StyleWithoutEndTagIsMarkup)
{
    const std::vector<TToken> Expected = {Tok(htTagStart),      Tok(htIdent, "style"), Tok(htStyle, ""),
                                          Tok(htString, "p{}"), Tok(htTagStart),       Tok(htIdent, "b"),
                                          Tok(htTagEnd),        Tok(htString, "x")};
    EXPECT_EQ(Tokens("<style>p{}<b>x"), Expected);
}

TEST(HtmlTokenizer, UnquotedPathsStayOneWord)
{
    const std::vector<TToken> Path = {Tok(htTagStart), Tok(htIdent, "a"),          Tok(htSpace), Tok(htIdent, "href"),
                                      Tok(htEq),       Tok(htIdent, "x/y/z.html"), Tok(htTagEnd)};
    EXPECT_EQ(Tokens("<a href=x/y/z.html>"), Path);
    const std::vector<TToken> Closed = {Tok(htTagStart), Tok(htIdent, "br"), Tok(htTagClose), Tok(htTagEnd)};
    EXPECT_EQ(Tokens("<br/>"), Closed);
    const std::vector<TToken> Slashed = {Tok(htTagStart),   Tok(htIdent, "a"), Tok(htSpace),
                                         Tok(htIdent, "b"), Tok(htTagClose),   Tok(htTagEnd)};
    EXPECT_EQ(Tokens("<a b/>"), Slashed);
}

TEST(HtmlTokenizer, CommentsDeclarationsAndInstructions)
{
    struct TCase
    {
        QString Input;
        TToken Expected;
    };
    const std::vector<TCase> Cases = {
        {"<!-- c -->", Tok(htComment, " c ")},
        {"<!---->", Tok(htComment, "")},
        {"<!-- open --", Tok(htComment, " open ")},  // unterminated: the rest less two characters
        {"<![CDATA[x<y]]>", Tok(htCData, "x<y")},
        {"<![CDATA[open", Tok(htCData, "open")},
        {"<?xml version=\"1.0\"?>", Tok(htDirective, "xml version=\"1.0\"")},
        {"<?pi a>", Tok(htDirective, "pi a")},
        {"<!DOCTYPE html>", Tok(htCustom, "DOCTYPE html")},
        {"<!DOCTYPE x [<!ENTITY a \"b\">]>", Tok(htCustom, "DOCTYPE x [<!ENTITY a \"b\">]")},
        {"<![endif]>", Tok(htCustom, "[endif]")},
        {"<!>x", Tok(htString, "x")},  // an empty declaration yields no token
    };
    for (const TCase& Case : Cases) {
        const std::vector<TToken> All = Tokens(Case.Input);
        ASSERT_EQ(All.size(), 1u) << Case.Input.toStdString();
        EXPECT_EQ(All[0], Case.Expected) << Case.Input.toStdString();
    }
}

TEST(HtmlTokenizer, TagNamesAreInternedAndLowercased)
{
    InitHtUtilities();
    THtStringRecDictionary Names(255);
    THTMLTokenizer Tokenizer("<DIV><div><Div></div></DIV>", false);
    Tokenizer.TagNames = &Names;
    std::vector<QString> Seen;
    std::vector<const THtStringRec*> Records;
    while (Tokenizer.NextToken(true))
        if (Tokenizer.TokenType == htIdent) {
            Seen.push_back(Tokenizer.Value);
            Records.push_back(Tokenizer.ValueTag);
        }
    ASSERT_EQ(Seen.size(), 5u);
    EXPECT_EQ(Seen[0], "div");
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(Seen[i].constData(), Seen[0].constData()) << i;
    ASSERT_TRUE(Records[0]);
    EXPECT_EQ(Records[0]->TagId, tgDiv);
    EXPECT_TRUE(Records[1] == Records[0] && Records[2] == Records[0] && Records[3] == Records[0]);
    // An end tag keeps the case it was written in, and then has no record.
    EXPECT_EQ(Seen[4], "DIV");
    EXPECT_EQ(Records[4], nullptr);

    THTMLTokenizer Sensitive("<Item>", true);
    Sensitive.TagNames = &Names;
    Sensitive.NextToken(true);
    Sensitive.NextToken(true);
    EXPECT_EQ(Sensitive.Value, "Item");
}

TEST(HtmlTokenizer, StrayQuotesSkippedWhereNoValueIsExpected)
{
    InitHtUtilities();
    THTMLTokenizer Tokenizer("<a \"b\">", false);
    std::vector<TToken> Seen;
    while (Tokenizer.NextToken(false))
        Seen.push_back({Tokenizer.TokenType, HasText(Tokenizer.TokenType) ? Tokenizer.Value : QString()});
    const std::vector<TToken> Expected = {Tok(htTagStart), Tok(htIdent, "a"), Tok(htSpace), Tok(htIdent, "b"),
                                          Tok(htTagEnd)};
    EXPECT_EQ(Seen, Expected);
}

TEST(HtmlTokenizer, PositionsAndEnd)
{
    THTMLTokenizer Tokenizer("  ab<p>", false);
    ASSERT_TRUE(Tokenizer.NextToken(true));
    EXPECT_EQ(Tokenizer.TokenStart, 2);  // leading blanks are skipped
    EXPECT_EQ(Tokenizer.TokenEnd, 4);
    EXPECT_EQ(Tokenizer.TokenText(), u"ab");
    while (Tokenizer.NextToken(true)) {
    }
    EXPECT_TRUE(Tokenizer.Eof);
    // A run of blanks that reaches the end answers False without Eof.
    THTMLTokenizer Blanks("<a   ", false);
    ASSERT_TRUE(Blanks.NextToken(true));
    ASSERT_TRUE(Blanks.NextToken(true));
    EXPECT_FALSE(Blanks.NextToken(true));
    EXPECT_EQ(Blanks.TokenType, htSpace);
    EXPECT_EQ(Blanks.Value, "   ");
    EXPECT_FALSE(Blanks.Eof);
}

// Each unclosed script body searches for its end tag once: many of them must
// not rescan the rest of the input.
TEST(HtmlTokenizer, UnclosedRawBodiesStayLinear)
{
    const QString Text = QStringLiteral("<script>x").repeated(200000);
    THTMLTokenizer Tokenizer(Text, false);
    int Scripts = 0;
    while (Tokenizer.NextToken(true))
        Scripts += Tokenizer.TokenType == htScript;
    EXPECT_EQ(Scripts, 200000);
}

}  // namespace
