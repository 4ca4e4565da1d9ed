/*
 * Checks how TPSTokenizer cuts bytes into tokens: their kinds, decoded data, number values, texts
 * and line ends. Tokens drains a tokenizer into a vector, and Only builds on it for inputs that
 * must give exactly one token; the table tests compare their rows with what these two return.
 * ReadNumberOnItsOwn drives the tokenizer directly, because it also looks at the position reached.
 */
#include "pressbench/fonts/ps_tokenizer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<TPSToken> Tokens(const QByteArray& Input, bool SkipLineEnds = true)
{
    TPSTokenizer T(Input);
    std::vector<TPSToken> Result;
    while (T.NextToken(SkipLineEnds))
        Result.push_back(T.Token());
    // NextToken answering false ends the list; this tells a real end of input from an early stop.
    EXPECT_TRUE(T.Eof());
    return Result;
}

TPSToken Only(const QByteArray& Input)
{
    const std::vector<TPSToken> T = Tokens(Input);
    EXPECT_EQ(T.size(), 1u) << Input.constData();
    // EXPECT_EQ does not leave the function, so an empty list must be caught before front().
    return T.empty() ? TPSToken() : T.front();
}

struct TBytesCase
{
    const char* Input;
    quint8 Kind;
    QByteArray Data;
};

TEST(PsTokenizer, StringsAndHexStrings)
{
    // Octal escapes may be short: \101 is A, while \7x stops at the x and gives byte 7. A
    // backslash before a line end drops both. An odd last hex digit is padded with 0, so <414>
    // gives 41 40, and blanks between digits are skipped.
    const TBytesCase Cases[] = {
        {"(a(b)c)", ptkString, "a(b)c"},
        {"(a\\051)", ptkString, "a)"},
        {"(\\(\\)\\\\)", ptkString, "()\\"},
        {"(\\b\\f\\n\\r\\t)", ptkString, "\b\f\n\r\t"},
        {"(a\\\r\nb)", ptkString, "ab"},
        {"(\\101\\7x)", ptkString, "A\7x"},
        {"(\\q)", ptkString, "q"},
        {"(open", ptkString, "open"},
        {"<41 42>", ptkHexString, "AB"},
        {"<414>", ptkHexString, QByteArray("A\x40", 2)},
        {"<4 1>", ptkHexString, "A"},
        {"<>", ptkHexString, ""},
        {">", ptkString, ""},
    };
    for (const TBytesCase& C : Cases) {
        const TPSToken T = Only(C.Input);
        EXPECT_EQ(T.Kind, C.Kind) << C.Input;
        EXPECT_EQ(T.Data, C.Data) << C.Input;
    }
}

TEST(PsTokenizer, Numbers)
{
    // An exponent of 40 leaves the mantissa unchanged, and decimals past the seventh are dropped.
    // The tolerance of 1e-9 is finer than that eighth digit (8e-8), so keeping it would fail.
    const std::pair<const char*, double> Cases[] = {
        {"1.5e2", 150}, {"1e+2", 100}, {"-.5", -0.5},  {"1e40", 1}, {"42", 42}, {"-17", -17}, {"0.12345678", 0.1234567},
        {"2E-1", 0.2},  {".", 0},      {"1e-2", 0.01},
    };
    for (const auto& [Input, Value] : Cases) {
        const TPSToken T = Only(Input);
        EXPECT_EQ(T.Kind, ptkNumber) << Input;
        EXPECT_NEAR(T.Number, Value, 1e-9) << Input;
        EXPECT_EQ(T.Text, QString::fromLatin1(Input));
    }
    // Digits past the one that makes the integer part exceed 214748364
    // start the next token.
    const std::vector<TPSToken> Long = Tokens("21474836499");
    ASSERT_EQ(Long.size(), 2u);
    // Nine digits give 214748364, which does not exceed the limit, so the tenth is still taken.
    // The eleventh becomes the second token.
    EXPECT_EQ(Long[0].Number, 2147483649.0);
    EXPECT_EQ(Long[1].Number, 9);
}

TEST(PsTokenizer, NamesWordsAndPunctuation)
{
    // In /A#41B the #41 is hex for A; #4 lacks a second digit and stays as written. Comments and
    // characters that start no token come back as ptkNone instead of vanishing.
    const std::pair<const char*, std::vector<std::pair<quint8, const char*>>> Cases[] = {
        {"/A#41B", {{ptkLiteralName, "AAB"}}},
        {"/a#4", {{ptkLiteralName, "a#4"}}},
        {"{dup}", {{ptkProcOpen, "{"}, {ptkExecName, "dup"}, {ptkProcClose, "}"}}},
        {"[/x]", {{ptkArrayOpen, "["}, {ptkLiteralName, "x"}, {ptkArrayClose, "]"}}},
        {"R endstream endobj false null obj stream true def",
         {{ptkR, "R"},
          {ptkEndStream, "endstream"},
          {ptkEndObj, "endobj"},
          {ptkFalse, "false"},
          {ptkNull, "null"},
          {ptkObj, "obj"},
          {ptkStream, "stream"},
          {ptkTrue, "true"},
          {ptkExecName, "def"}}},
        {"-| \" ' |", {{ptkExecName, "-|"}, {ptkExecName, "\""}, {ptkExecName, "'"}, {ptkExecName, "|"}}},
        {"<<>>", {{ptkDictOpen, ""}, {ptkDictClose, ""}}},
        {"% comment\r\nx", {{ptkNone, ""}, {ptkExecName, "x"}}},
        {"\t@", {{ptkTab, ""}, {ptkNone, ""}}},
        {"a/b", {{ptkExecName, "a"}, {ptkLiteralName, "b"}}},
    };
    for (const auto& [Input, Expected] : Cases) {
        const std::vector<TPSToken> T = Tokens(Input);
        // The loop indexes Expected by T's size, so differing counts must stop the test here.
        ASSERT_EQ(T.size(), Expected.size()) << Input;
        for (size_t i = 0; i < T.size(); ++i) {
            EXPECT_EQ(T[i].Kind, Expected[i].first) << Input << " #" << i;
            EXPECT_EQ(T[i].Text, QString::fromLatin1(Expected[i].second)) << Input << " #" << i;
        }
    }
}

TEST(PsTokenizer, LineEnds)
{
    EXPECT_TRUE(Tokens("  \r\n \n\r  ").empty());
    const std::vector<TPSToken> Kept = Tokens("a\r\nb\rc\n", false);
    std::vector<quint8> Kinds;
    for (const TPSToken& T : Kept)
        Kinds.push_back(T.Kind);
    // The pair \r\n counts as one line end, just like a lone \r or \n.
    EXPECT_EQ(Kinds, (std::vector<quint8>{ptkExecName, ptkLineEnd, ptkExecName, ptkLineEnd, ptkExecName, ptkLineEnd}));
}

TEST(PsTokenizer, ReadNumberOnItsOwn)
{
    TPSTokenizer T("+-12.5rest");
    T.ReadNumber();
    EXPECT_EQ(T.Token().Kind, ptkNumber);
    EXPECT_EQ(T.Token().Number, -12.5);
    // Both signs and 12.5 make six characters, so the position rests on the r.
    EXPECT_EQ(T.Position(), 6);
    TPSTokenizer Empty("");
    Empty.ReadNumber();
    EXPECT_EQ(Empty.Token().Kind, ptkNumber);
    EXPECT_EQ(Empty.Token().Number, 0);
}

}  // namespace
