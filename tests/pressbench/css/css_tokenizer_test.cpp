/*
 * Pins down how the tokenizer splits text into kinds, names, values, units and character
 * positions. Table tests collect tokens through TokenizeAll; Describe flattens them into one
 * string to compare, and SingleToken expects exactly one. Tests that need the state between tokens
 * drive a tokenizer by hand. Two switches change how units are read, so the tables that depend on
 * them skip when either is set, and each switch test skips unless its own is on.
 */
#include "pressbench/css/css_feature_switches.h"
#include "pressbench/css/css_test_tokens.h"
#include "pressbench/css/css_tokenizer.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <array>
#include <chrono>
#include <cmath>
#include <random>

namespace {

const char* KindName(TCSSTokenType Type)
{
    // Indexed by the enum value, so the names must stay in the order of TCSSTokenType, and a new
    // kind needs an entry at its place.
    static constexpr std::array<const char*, 25> Names = {
        "Unknown",   "Ident",    "AtKeyword", "String", "BlockStart", "BlockEnd", "Hash",  "Number",    "Percentage",
        "Dimension", "URI",      "CDO",       "CDC",    "Comment",    "Function", "Colon", "Semicolon", "Comma",
        "OpenPar",   "ClosePar", "Delimiter", "OpenBr", "CloseBr",    "Slash",    "Space"};
    return Names[Type];
}

// "Kind:Name" of every token, joined by "|".
QString Describe(const QString& Text)
{
    QStringList Parts;
    for (const TCSSToken& T : TokenizeAll(Text))
        Parts << QString::fromLatin1(KindName(T.CType)) + u':' + T.Name;
    return Parts.join(u'|');
}

struct TKindsRow
{
    QString Text;
    QString Expected;
};

void ExpectKinds(const std::vector<TKindsRow>& Rows)
{
    for (const TKindsRow& Row : Rows) {
        SCOPED_TRACE(Row.Text.toStdString());
        EXPECT_EQ(Describe(Row.Text), Row.Expected);
    }
}

TCSSToken SingleToken(const QString& Text)
{
    const TCSSTokens Tokens = TokenizeAll(Text);
    // A wrong count is reported without stopping, since a fatal assertion cannot be used in a
    // function that returns a value. An empty list gives a default token so that callers can go
    // on.
    EXPECT_EQ(Tokens.size(), 1) << Describe(Text).toStdString();
    return Tokens.isEmpty() ? TCSSToken() : Tokens.first();
}

// The unit rows depend on the two unit switches; they hold when neither is set.
bool UnitSwitchesSet()
{
    return QM_NO_DVHUNITS() || QM_NO_UNITDROP();
}

}  // namespace

TEST(CssTokenizer, KindsAndNames)
{
    // With QM_NO_UNITDROP, for one, "10foo" becomes two identifiers and its row here would fail.
    if (UnitSwitchesSet())
        GTEST_SKIP() << "unit switches set";
    ExpectKinds({
        {"@media", "AtKeyword:@media"},
        {"@ x", "AtKeyword:@|Space: |Ident:x"},
        {"#FFF", "Hash:FFF"},
        {"# x", "Hash:|Space: |Ident:x"},
        {"Rgb(1)", "Function:rgb|OpenPar:(|Number:1|ClosePar:)"},
        {"\u0416A(", "Function:\u0416a|OpenPar:("},
        {"URL( a.png )", "URI:a.png"},
        {"url(  )x", "URI:|Ident:x"},
        {"url( \"a b\"  )", "URI:a b"},
        {"url('a)b' x)y", "URI:a)b|Ident:y"},
        {"url(a\\'b)", "URI:a\\'b"},
        {"url(a", "URI:a"},
        {"url(\"a", "URI:a"},
        {"-5px", "Dimension:-5px"},
        {"+5px", "Delimiter:+|Dimension:5px"},
        {"-moz-x", "Ident:-moz-x"},
        {"- x", "Ident:-|Space: |Ident:x"},
        {"-->", "CDC:-->"},
        {"<!--a", "CDO:<!--|Ident:a"},
        {"<a", "Delimiter:<|Ident:a"},
        {".5", "Number:.5"},
        {".x", "Delimiter:.|Ident:x"},
        {"1e3", "Number:1e3"},
        {"10foo", "Dimension:10foo"},
        {"10pxyz", "Dimension:10pxyz"},
        {"123abc", "Ident:123abc"},
        {"3366ff", "Ident:3366ff"},
        {"12ab34cd", "Ident:12ab34cd"},
        {"12abc", "Dimension:12abc"},
        {"1234g", "Dimension:1234g"},
        {"336699", "Number:336699"},
        {"50 %", "Percentage:50 %"},
        {"5%", "Percentage:5%"},
        {"5a%", "Percentage:5a%"},
        {"{a:b;c,d}[e]", "BlockStart:{|Ident:a|Colon::|Ident:b|Semicolon:;|Ident:c|Comma:,|Ident:d|BlockEnd:}"
                         "|OpenBr:[|Ident:e|CloseBr:]"},
        {"!important", "Delimiter:!|Ident:important"},
        {"\u00e9", "Delimiter:\u00e9"},
        {"a\u00e9b", "Ident:a|Delimiter:\u00e9|Ident:b"},
        {"\u0416x", "Ident:\u0416x"},
        {"/**/", "Comment:"},
        {"/* a", "Comment: a"},
        {"/x", "Slash:/|Ident:x"},
        {"a\x0c ", "Ident:a|Delimiter:\x0c|Space: "},
        {"a \x0c"
         "b",
         "Ident:a|Space: \x0c|Ident:b"},
        {QChar(0xFEFF) + QString("  a"), "Ident:a"},
        {"   ", ""},
        {"a  ", "Ident:a|Space:  "},
    });
}

TEST(CssTokenizer, NameEscapes)
{
    // One white space after a hex escape belongs to it, and a carriage return with line feed
    // counts as one. Zero, surrogates, codes above 10FFFF and a backslash at the end of the text
    // all give U+FFFD. A backslash before a line feed is no escape: it stays in the name, and the
    // line feed becomes a space token.
    ExpectKinds({
        {"\\31 b", "Ident:1b"},
        {"a\\31\r\nb", "Ident:a1b"},
        {"\\1F600x", "Ident:\U0001F600x"},
        {"\\0 x", "Ident:\uFFFDx"},
        {"\\D800", "Ident:\uFFFD"},
        {"\\110000", "Ident:\uFFFD"},
        {"\\", "Ident:\uFFFD"},
        {"\\.a", "Ident:.a"},
        {"a\\\nb", "Ident:a\\|Space:\n|Ident:b"},
        {"#\\41 b", "Hash:Ab"},
    });
}

TEST(CssTokenizer, Strings)
{
    // Strings follow other rules than names. A backslash before a carriage return and line feed
    // removes all three, but before a lone line feed only the backslash goes. A bare line feed is
    // kept, while a bare carriage return ends the string, as does the end of the text. A code
    // above 10FFFF keeps its low 16 bits: 110041 becomes 0041, the letter A. Only one space after
    // an escape is swallowed, so a second one stays in the text.
    ExpectKinds({
        {"\"a\\\r\nb\"", "String:ab"},
        {"\"a\nb\"", "String:a\nb"},
        {"\"ab\rc", "String:ab|Ident:c"},
        {"'a\"b'", "String:a\"b"},
        {"\"abc", "String:abc"},
        {"\"a\\", "String:a"},
        {"\"\\41 B\"", "String:AB"},
        {"\"\\41  B\"", "String:A B"},
        {"\"\\\"\\\\\\ \"", "String:\"\\ "},
        {"\"\\1F600\"", "String:\U0001F600"},
        {"\"\\110041\"", "String:A"},
        {"\"a\\\nb\"", "String:a\nb"},
    });
    // Surrogate codes and 0 keep their 16 bits in strings.
    EXPECT_EQ(SingleToken("\"\\D800\"").Name, QString(QChar(0xD800)));
    EXPECT_EQ(SingleToken("\"\\0\"").Name, QString(QChar(0)));
}

TEST(CssTokenizer, NumbersAndUnits)
{
    if (UnitSwitchesSet())
        GTEST_SKIP() << "unit switches set";
    struct TRow
    {
        QString Text;
        TCSSTokenType Type;
        float Value;
        TMeasureUnit Unit;
    };
    // An exponent that is too large is ignored and the mantissa kept, so 1e40 gives 1; 1e38 is
    // already treated this way, although a float could hold it. A 1 with 400 zeros gives 0. Unit
    // matching is uneven: 2exyz still reads as ex, but 10cmx has no unit, and EM matches in
    // capitals where DEG does not. The small, large and dynamic viewport units fold into the plain
    // ones.
    const std::vector<TRow> Rows = {
        {"1e3", ctNumber, 1000, muNone},
        {"1e+2", ctNumber, 100, muNone},
        {"1e40", ctNumber, 1, muNone},
        {"1e38", ctNumber, 1, muNone},
        {"1e99999999999px", ctDimension, 1, muPX},
        {"1" + QString(400, u'0'), ctNumber, 0, muNone},
        {"1em", ctDimension, 1, muEM},
        {"1ex", ctDimension, 1, muEX},
        {"2exyz", ctDimension, 2, muEX},
        {"-5px", ctDimension, -5, muPX},
        {"2.5EM", ctDimension, 2.5f, muEM},
        {"50 %", ctPercentage, 50, muPercent},
        {"10dvh", ctDimension, 10, muVH},
        {"10svh", ctDimension, 10, muVH},
        {"10lvh", ctDimension, 10, muVH},
        {"10vmin", ctDimension, 10, muVMIN},
        {"10svmin", ctDimension, 10, muVMIN},
        {"10dvmax", ctDimension, 10, muVMAX},
        {"10vi", ctDimension, 10, muVW},
        {"10vb", ctDimension, 10, muVH},
        {"10dvw", ctDimension, 10, muVW},
        {"10cqw", ctDimension, 10, muCQW},
        {"10cqi", ctDimension, 10, muCQW},
        {"10CQH", ctDimension, 10, muCQH},
        {"10cqb", ctDimension, 10, muCQH},
        {"10cqmin", ctDimension, 10, muCQMIN},
        {"10cqmax", ctDimension, 10, muCQMAX},
        {"10cm", ctDimension, 10, muCM},
        {"10ch", ctDimension, 10, muCH},
        {"10deg", ctDimension, 10, muDeg},
        {"10DEG", ctDimension, 10, muNone},
        {"10in", ctDimension, 10, muIN},
        {"10mm", ctDimension, 10, muMM},
        {"10ms", ctDimension, 10, muMS},
        {"10pc", ctDimension, 10, muPC},
        {"10pt", ctDimension, 10, muPt},
        {"10PX", ctDimension, 10, muPX},
        {"10rem", ctDimension, 10, muREM},
        {"10s", ctDimension, 10, muS},
        {"10vw", ctDimension, 10, muVW},
        {"10vh", ctDimension, 10, muVH},
        {"10cmx", ctDimension, 10, muNone},
        {"10vq", ctDimension, 10, muNone},
        {"10foo", ctDimension, 10, muNone},
        {"123abc", ctIdent, 0, muNone},
    };
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(Row.Text.toStdString());
        const TCSSToken T = SingleToken(Row.Text);
        EXPECT_EQ(T.CType, Row.Type);
        // The name keeps the whole source text, number and unit, whatever value was read.
        EXPECT_EQ(T.Name, Row.Text);
        EXPECT_FLOAT_EQ(T.AsFloat, Row.Value);
        // For the other kinds the unit is not checked.
        if (Row.Type == ctDimension || Row.Type == ctPercentage) {
            EXPECT_EQ(T.MUnit, Row.Unit);
        }
    }
}

TEST(CssTokenizer, NumbersWithoutValues)
{
    // With False as second argument the kind and the unit are still found, but the value stays 0.
    TCSSTokenizer Tokenizer("-1.5px", false);
    ASSERT_TRUE(Tokenizer.NextToken());
    EXPECT_EQ(Tokenizer.Token.CType, ctDimension);
    EXPECT_EQ(Tokenizer.Token.MUnit, muPX);
    EXPECT_EQ(Tokenizer.Token.AsFloat, 0);
    EXPECT_EQ(Tokenizer.Token.Name, "-1.5px");
}

TEST(CssTokenizer, Positions)
{
    struct TRow
    {
        QString Text;
        std::vector<std::pair<int, int>> Spans;
    };
    // Positions count from 1 and both ends are included. They cover the source text, not the name:
    // the URI named x spans 1 to 8, and an escape includes the space it swallows. A skipped byte
    // order mark and leading space still count, so #a starts at 3.
    const std::vector<TRow> Rows = {
        {"a  bc", {{1, 1}, {2, 3}, {4, 5}}},        {"url( x )y", {{1, 8}, {9, 9}}}, {"50 %;", {{1, 4}, {5, 5}}},
        {QChar(0xFEFF) + QString(" #a"), {{3, 4}}}, {"\\31 b{", {{1, 5}, {6, 6}}},   {"/* c", {{1, 4}}},
    };
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(Row.Text.toStdString());
        const TCSSTokens Tokens = TokenizeAll(Row.Text);
        ASSERT_EQ(size_t(Tokens.size()), Row.Spans.size());
        for (size_t i = 0; i < Row.Spans.size(); ++i) {
            EXPECT_EQ(Tokens[qsizetype(i)].StartPos, Row.Spans[i].first);
            EXPECT_EQ(Tokens[qsizetype(i)].EndPos, Row.Spans[i].second);
        }
    }
}

TEST(CssTokenizer, EndOfTextAndBlockDepth)
{
    TCSSTokenizer Tokenizer("}{a{}}} ", true);
    std::vector<int> Depths;
    bool More = true;
    // The depth is recorded before More is looked at again, so the last token, which arrives
    // together with False, is counted too.
    while (More) {
        More = Tokenizer.NextToken();
        EXPECT_FALSE(Tokenizer.Eof);
        Depths.push_back(Tokenizer.BlockDepth);
    }
    // The closing white space is produced, with False and without Eof.
    EXPECT_EQ(Tokenizer.Token.CType, ctSpace);
    // The first brace closes nothing and the depth stays at 0 rather than going negative; the same
    // holds for the surplus one near the end. An opening brace already reports the depth inside
    // it, a closing one the depth outside.
    EXPECT_EQ(Depths, (std::vector<int>{0, 1, 1, 2, 1, 0, 0, 0}));
    EXPECT_FALSE(Tokenizer.NextToken());
    EXPECT_TRUE(Tokenizer.Eof);
    EXPECT_EQ(Tokenizer.Token.CType, ctUnknown);
    // Asking again after the end is allowed and gives the same answer.
    EXPECT_FALSE(Tokenizer.NextToken());
    EXPECT_TRUE(Tokenizer.Eof);

    TCSSTokenizer Empty("", true);
    EXPECT_FALSE(Empty.NextToken());
    EXPECT_TRUE(Empty.Eof);
}

// Every character belongs to exactly one token, whatever the text.
TEST(CssTokenizer, TokensCoverRandomText)
{
    // Openers, closers, escapes and a lone surrogate are mixed so that constructs are often cut
    // short or nested wrongly.
    const std::array<QString, 24> Pieces = {
        "\\", "\"", "'",    "url(", "(", ")",    "/*",  "*/",     "-",      ".",       "e",  "5",
        "%",  " ",  "\r\n", "#",    "@", "<!--", "-->", "\u00e9", "\u0416", "\\1F600", "px", QString(QChar(0xD800))};
    // The seed is fixed so that a failing round can be repeated.
    std::mt19937 Rng(14);
    for (int Round = 0; Round < 2000; ++Round) {
        // The leading x keeps white space from standing first, where it would be skipped without a
        // token and leave a gap in the positions.
        QString Text = "x";
        for (int i = std::uniform_int_distribution<int>(0, 30)(Rng); i > 0; --i)
            Text += Pieces[size_t(std::uniform_int_distribution<int>(0, int(Pieces.size()) - 1)(Rng))];
        SCOPED_TRACE(Text.toStdString());
        int Next = 1;
        for (const TCSSToken& T : TokenizeAll(Text)) {
            // Each token must begin right after the one before, which rules out both gaps and
            // overlaps.
            ASSERT_EQ(T.StartPos, Next);
            ASSERT_GE(T.EndPos, T.StartPos);
            Next = T.EndPos + 1;
        }
        // After the last token Next is one past the text: for three characters it ends at 4.
        EXPECT_EQ(Next, Text.size() + 1);
    }
}

TEST(CssTokenizer, LongHostileTextsInLinearTime)
{
    const auto Start = std::chrono::steady_clock::now();
    // Each unit opens or continues something that may never be closed. If every one of 200000
    // "url(" searched to the end of the 800000 characters, that would be about 200000 times
    // 400000, or 80 billion steps.
    for (const QString& Unit : {QString("\\"), QString("url("), QString("("), QString("\"\\"), QString("/*"),
                                QString("1e"), QString("\\1F600")}) {
        const QString Text = Unit.repeated(200000);
        TCSSTokenizer Tokenizer(Text, true);
        qint64 Count = 0;
        while (Tokenizer.NextToken())
            ++Count;
        EXPECT_GT(Count, 0);
    }
    // The limit covers all seven texts together and is wide enough for slow machines.
    EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(10));
}

TEST(CssTokenizer, Switch_QM_NO_DVHUNITS)
{
    if (!EnvironmentSwitchSet("QM_NO_DVHUNITS"))
        GTEST_SKIP() << "QM_NO_DVHUNITS is not 1";
    ASSERT_TRUE(QM_NO_DVHUNITS());
    const TCSSToken Dvh = SingleToken("10dvh");
    // Without its unit, "10dvh" is handled like any unknown unit, so the result depends on the
    // other switch as well.
    if (QM_NO_UNITDROP()) {
        EXPECT_EQ(Dvh.CType, ctIdent);
    } else {
        EXPECT_EQ(Dvh.CType, ctDimension);
        EXPECT_EQ(Dvh.MUnit, muNone);
    }
    // With this switch vmin is read as vh, while plain vw and vh are unchanged.
    EXPECT_EQ(SingleToken("10vmin").MUnit, muVH);
    EXPECT_EQ(SingleToken("10vw").MUnit, muVW);
    EXPECT_EQ(SingleToken("10vh").MUnit, muVH);
}

TEST(CssTokenizer, Switch_QM_NO_UNITDROP)
{
    if (!EnvironmentSwitchSet("QM_NO_UNITDROP"))
        GTEST_SKIP() << "QM_NO_UNITDROP is not 1";
    ASSERT_TRUE(QM_NO_UNITDROP());
    // The number takes only the first letter of an unknown unit and the rest becomes a second
    // identifier; no value is stored for the first part. Known units such as px are not affected.
    EXPECT_EQ(Describe("10foo"), "Ident:10f|Ident:oo");
    EXPECT_EQ(TokenizeAll("10foo").first().AsFloat, 0);
    EXPECT_EQ(Describe("10px"), "Dimension:10px");
}
