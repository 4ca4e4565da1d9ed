/*
 * Checks the JSON reader at two levels. THtJSONTokenizer cuts text into typed tokens with decoded
 * values, and accepts unquoted names, single quotes and line comments besides strict JSON.
 * THtJSONParser owns such a tokenizer and reads name and value pairs from it, so a test may move
 * the shared tokenizer between two calls. Faults in the input arrive as exceptions, whose exact
 * messages are compared.
 */
#include "pressbench/dom/ht_json.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct TJsonToken
{
    THtJSONTokenType Type;
    QString Value;
    bool operator==(const TJsonToken&) const = default;
};

// Lets gtest print a token as its type number and text when a comparison fails.
std::ostream& operator<<(std::ostream& Out, const TJsonToken& T)
{
    return Out << int(T.Type) << ":" << T.Value.toStdString();
}

// NextNSToken passes over white space, so none appears in the result. It returns false at the end
// of the text, where Eof must be set as well.
std::vector<TJsonToken> JsonTokens(const QString& Text)
{
    THtJSONTokenizer T(Text);
    std::vector<TJsonToken> Result;
    while (T.NextNSToken())
        Result.push_back({T.TokenType, T.Value});
    EXPECT_TRUE(T.Eof);
    return Result;
}

// The exception type has to be named by the caller, since Call doesn't reveal it. Another type
// escapes and fails the test.
template <class TException>
void ExpectMessage(const std::function<void()>& Call, const QString& Message)
{
    try {
        Call();
        ADD_FAILURE() << "no error, expected " << Message.toStdString();
    } catch (const TException& E) {
        EXPECT_EQ(E.Message(), Message);
    }
}

void ReadAll(const QString& Text)
{
    THtJSONTokenizer T(Text);
    while (T.NextToken()) {
    }
}

}  // namespace

TEST(HtJson, Tokens)
{
    const std::vector<TJsonToken> Expected = {
        {jtObjectStart, "{"}, {jtString, "name"}, {jtColon, ":"},      {jtString, "a\"b\\/\n\tA\u00E9"},
        {jtComma, ","},       {jtIdent, "list"},  {jtColon, ":"},      {jtArrayStart, "["},
        {jtInt, "-12"},       {jtComma, ","},     {jtFloat, "3.5e2"},  {jtComma, ","},
        {jtValue, "true"},    {jtComma, ","},     {jtValue, "null"},   {jtComma, ","},
        {jtString, "single"}, {jtArrayEnd, "]"},  {jtUnknown, "True"}, {jtUnknown, "\u00E9x"},
        {jtObjectEnd, "}"},
    };
    // The doubled backslashes leave the escapes for the tokenizer to decode: the four-digit form
    // becomes A and the two-digit form becomes an accented e. Literals are case-sensitive, so true
    // is a value but True is unknown.
    EXPECT_EQ(JsonTokens("  {\"name\": \"a\\\"b\\\\\\/\\n\\t\\u0041\\xE9\",\n list:[-12, 3.5e2,true,null,'single']"
                         " True \u00E9x}"),
              Expected);
}

TEST(HtJson, TokenValuesAndPositions)
{
    // The long number is 2 to the power 63, one more than a signed 64-bit integer can hold, so it
    // comes back as a float. The two escapes at the end are a surrogate pair for a single
    // character.
    THtJSONTokenizer T(" 42 -7.25 9223372036854775808 \"\\uD83D\\uDE00\"");
    ASSERT_TRUE(T.NextNSToken());
    EXPECT_EQ(T.TokenType, jtInt);
    EXPECT_EQ(T.IntValue, 42);
    // Positions count from 0 and the end is exclusive: 42 takes up positions 1 and 2.
    EXPECT_EQ(T.TokenStart, 1);
    EXPECT_EQ(T.TokenEnd, 3);
    ASSERT_TRUE(T.NextNSToken());
    EXPECT_EQ(T.TokenType, jtFloat);
    EXPECT_DOUBLE_EQ(T.FloatValue, -7.25);
    ASSERT_TRUE(T.NextNSToken());
    EXPECT_EQ(T.TokenType, jtFloat);
    EXPECT_DOUBLE_EQ(T.FloatValue, 9223372036854775808.0);
    ASSERT_TRUE(T.NextNSToken());
    EXPECT_EQ(T.Value, QString::fromUcs4(U"\U0001F600"));
    EXPECT_FALSE(T.NextToken());
    EXPECT_TRUE(T.Eof);
    ExpectMessage<EHtJSONParserException>([&] { T.NextRequiredToken(); }, "Token expected");
}

TEST(HtJson, Comments)
{
    THtJSONTokenizer T("// first\n[1 // second\r\n]");
    ASSERT_TRUE(T.NextToken());
    ASSERT_EQ(T.TokenType, jtUnknown);  // NextToken never reads comments itself
    THtJSONTokenizer C("// first\n[1 // second\r\n]");
    C.ReadComment();
    EXPECT_EQ(C.TokenType, jtComment);
    EXPECT_EQ(C.Value, " first");
    ASSERT_TRUE(C.NextNSToken());
    EXPECT_EQ(C.TokenType, jtArrayStart);
    ASSERT_TRUE(C.NextNSToken());
    EXPECT_EQ(C.TokenType, jtInt);
    ASSERT_TRUE(C.NextNSToken());
    // The first slash has already been read as an unknown token. Stepping the parser back by one
    // puts it on that slash again, where ReadComment expects to start.
    ASSERT_EQ(C.Value, "/");
    C.Parser.p--;
    C.ReadComment();
    EXPECT_EQ(C.Value, " second");
    ASSERT_TRUE(C.NextNSToken());
    EXPECT_EQ(C.TokenType, jtArrayEnd);
}

TEST(HtJson, StringErrors)
{
    struct TCase
    {
        QString Text;
        QString Message;
    };
    const std::vector<TCase> Cases = {
        {"\"abc\tdef\"", "Unescaped control symbol #9 in abc"},
        {"\"a\\nbc\x01\"", "Unescaped control symbol #1 in bc"},
        {"\"abc", "Unterminated string"},
        {"'abc\"", "Unterminated string"},
        {"\"abc\\", "Unterminated string"},
        {"\"\\q\"", "Incorrect unicode escape at line 0"},
        {"\n\n\"\\u12\"", "Incorrect unicode escape at line 2"},
        {"\"\\u12G4\"", "Incorrect unicode escape at line 0"},
        {"\"\\x4\"", "Incorrect unicode escape at line 0"},
        {"'\\''", "Incorrect unicode escape at line 0"},
    };
    for (const TCase& C : Cases)
        ExpectMessage<EHtJSONParserException>([&] { ReadAll(C.Text); }, C.Message);
    // Malformed numbers raise a conversion error, not the parser's own exception, so a caller has
    // to expect both types.
    for (const char* Number : {"01", "-", "-a", ".5", "1.", "1e+"})
        ExpectMessage<EConvertError>([&] { ReadAll(Number); }, "Incorrect number");
}

TEST(HtJson, MembersAndInternedNames)
{
    THtJSONParser P("{\"id\": 5, name: \"x\", \"id\": [1], big: 1.5, obj: {}, flag: false}");
    THtJSONTokenizer& T = *P.Tokenizer;
    ASSERT_TRUE(T.NextNSToken());
    ASSERT_EQ(T.TokenType, jtObjectStart);
    // NextNameValue reports the string and the false literal both as jtIdent, though the tokenizer
    // itself has separate types for strings and literals.
    const std::vector<std::pair<QString, THtJSONTokenType>> Expected = {
        {"id", jtInt},    {"name", jtIdent},      {"id", jtArrayStart},
        {"big", jtFloat}, {"obj", jtObjectStart}, {"flag", jtIdent},
    };
    std::vector<QString> Names;
    for (const auto& [Name, Type] : Expected) {
        // The name must already be the current token when NextNameValue is called; afterwards the
        // tokenizer stands on the value.
        ASSERT_TRUE(T.NextNSToken());
        EXPECT_EQ(P.NextNameValue(), Type) << Name.toStdString();
        EXPECT_EQ(P.Name, Name);
        Names.push_back(P.Name);
        // Arrays and objects are left for the caller to read. Stopping at the first closing
        // bracket is enough here because nothing in the text is nested deeper.
        if (Type == jtArrayStart || Type == jtObjectStart)
            while (T.TokenType != jtArrayEnd && T.TokenType != jtObjectEnd)
                T.NextNSToken();
        T.NextNSToken();  // the comma or the closing brace
    }
    EXPECT_EQ(T.TokenType, jtObjectEnd);
    // Both "id" members share the one interned string.
    EXPECT_TRUE(Names[0].isSharedWith(Names[2]));
    // Six members leave five names, because id occurs twice.
    EXPECT_EQ(P.Names.Count(), 5);
}

TEST(HtJson, MemberErrors)
{
    struct TCase
    {
        QString Text;
        QString Message;
    };
    const std::vector<TCase> Cases = {
        {"\"a\" 1", "Name expected"}, {"\"a\"", "Name expected"}, {"1: 2", "Name expected"},
        {"a: ]", "Value expected"},   {"a: ,", "Value expected"}, {"a:", "Value expected"},
    };
    for (const TCase& C : Cases) {
        THtJSONParser P(C.Text);
        // Loads the first token, which NextNameValue takes as the name.
        ASSERT_TRUE(P.Tokenizer->NextNSToken());
        ExpectMessage<EHtJSONParserException>([&] { P.NextNameValue(); }, C.Message);
    }
    THtJSONParser Empty("");
    // Empty text creates no tokenizer, so the pointer has to be checked before use; NextNameValue
    // copes with this and reports a missing name.
    EXPECT_EQ(Empty.Tokenizer, nullptr);
    ExpectMessage<EHtJSONParserException>([&] { Empty.NextNameValue(); }, "Name expected");
}
