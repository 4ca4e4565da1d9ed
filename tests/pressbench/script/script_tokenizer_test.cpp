/*
 * Runs short script texts through TScriptTokenizer and compares kinds, names, numbers, positions,
 * scopes, unit sections and errors with values written out by hand. Tokens() reduces a whole text
 * to TTok values that compare as table entries; tests that need positions or scopes step a
 * tokenizer themselves and read its state after each step, before the next one replaces it.
 * ErrorOf() scans a text until it raises and hands back the message. Tokenizers are local to a
 * test or a helper call, so no case depends on an earlier one.
 */
#include "pressbench/script/engine/script_errors.h"
#include "pressbench/script/engine/tokenizer.h"

#include <gtest/gtest.h>

#include <variant>

namespace {

// A token as the tables write it: kind, Name, and the number of a number.
struct TTok
{
    TScriptTokenType Type;
    QString Name;
    // The variant compares its alternative before its value, so Int(1) and Num(1) differ and a
    // table also pins down whether a literal was read as integer or floating point.
    std::variant<std::monostate, std::int64_t, double> Number = {};
};

bool operator==(const TTok& A, const TTok& B)
{
    return A.Type == B.Type && A.Name == B.Name && A.Number == B.Number;
}

std::ostream& operator<<(std::ostream& Out, const TTok& T)
{
    Out << "{" << int(T.Type) << " '" << T.Name.toStdString() << "'";
    if (const auto* I = std::get_if<std::int64_t>(&T.Number))
        Out << " int " << *I;
    if (const auto* D = std::get_if<double>(&T.Number))
        Out << " num " << *D;
    return Out << "}";
}

std::vector<TTok> Tokens(const QString& Text, bool SkipSpace = true)
{
    TScriptTokenizer T(Text);
    std::vector<TTok> Result;
    while (SkipSpace ? T.NextNonSpace() : T.NextToken()) {
        TTok Tok{T.Token.TokenType, T.Token.Name};
        if (T.Token.TokenType == ttInt)
            Tok.Number = T.Token.AsInt64;
        if (T.Token.TokenType == ttNum)
            Tok.Number = T.Token.AsNumber;
        Result.push_back(Tok);
    }
    EXPECT_TRUE(T.Empty);
    return Result;
}

TTok Int(std::int64_t V)
{
    return {ttInt, {}, V};
}
TTok Num(double V)
{
    return {ttNum, {}, V};
}

TEST(ScriptTokenizer, TokenTables)
{
    struct TCase
    {
        const char* Text;
        std::vector<TTok> Expected;
    };
    // A minus belongs to the number after an assignment, an opening bracket or a comma, but is an
    // operation after a name: x:=-1 ends in Int(-1), x-1 in an operation and Int(1). In 1..10 the
    // first dot does not start a fraction. The largest 64-bit integer stays an integer and the
    // next one up becomes a double. Adjoining character codes form one string, so #$41#66
    // (hexadecimal 41 is 65) gives AB.
    const std::vector<TCase> Cases = {
        {"x:=-1", {{ttVar, "x"}, {ttAssign, ""}, Int(-1)}},
        {"x-1", {{ttVar, "x"}, {ttOperation, "-"}, Int(1)}},
        {"(-1)", {{ttBracket, "("}, Int(-1), {ttCloseBr, ")"}}},
        {"f(1,-2.5)", {{ttFunc, "f"}, {ttBracket, "("}, Int(1), {ttParamdiv, ""}, Num(-2.5), {ttCloseBr, ")"}}},
        {"[-5..5]", {{ttSquare, "["}, Int(-5), {ttRange, ""}, Int(5), {ttCloseSquare, "]"}}},
        {"1..10", {Int(1), {ttRange, ""}, Int(10)}},
        {".5", {Num(0.5)}},
        {"1.5e3", {Num(1500)}},
        {"9223372036854775807", {Int(9223372036854775807LL)}},
        {"9223372036854775808", {Num(9223372036854775808.0)}},
        {"$FF %101 $", {Int(255), Int(5), Int(0)}},
        {"'it''s'", {{ttStr, "it's"}}},
        {"\"say \"\"hi\"\"\" 'a\"b'", {{ttStr, "say \"hi\""}, {ttStr, "a\"b"}}},
        {"#13#10", {{ttStr, "\r\n"}}},
        {"#$41#66", {{ttStr, "AB"}}},
        {"&begin", {{ttVar, "begin"}}},
        {"obj.end", {{ttVar, "obj"}, {ttMethod, ""}, {ttVar, "end"}}},
        {"Foo (1)", {{ttFunc, "foo"}, {ttBracket, "("}, Int(1), {ttCloseBr, ")"}}},
        {"$(x)", {{ttFunc, "jquery"}, {ttBracket, "("}, {ttVar, "x"}, {ttCloseBr, ")"}}},
        {"a+=1;b*=2",
         {{ttVar, "a"}, {ttAssign, "+"}, Int(1), {ttDelimiter, ""}, {ttVar, "b"}, {ttAssign, "*"}, Int(2)}},
        {"a<=b<>c==d>=e>>f=>g<h",
         {{ttVar, "a"},
          {ttBool, "<="},
          {ttVar, "b"},
          {ttBool, "<>"},
          {ttVar, "c"},
          {ttBool, "=="},
          {ttVar, "d"},
          {ttBool, ">="},
          {ttVar, "e"},
          {ttBool, ">>"},
          {ttVar, "f"},
          {ttBool, "=>"},
          {ttVar, "g"},
          {ttBool, "<"},
          {ttVar, "h"}}},
        {"a & b / c ^ @d: e",
         {{ttVar, "a"},
          {ttOperation, "&"},
          {ttVar, "b"},
          {ttOperation, "/"},
          {ttVar, "c"},
          {ttRef, "^"},
          {ttAddress, ""},
          {ttVar, "d"},
          {ttTypePref, ""},
          {ttVar, "e"}}},
        {"x DIV y Mod z and not True in Integer",
         {{ttVar, "x"},
          {ttOperation, "div"},
          {ttVar, "y"},
          {ttOperation, "mod"},
          {ttVar, "z"},
          {ttBoolOp, "and"},
          {ttBoolOp, "not"},
          {ttBoolValue, "true"},
          {ttOperation, "in"},
          {ttVarType, "integer"}}},
        {"\xC3\xA4rger_1", {{ttVar, "\xC3\xA4rger_1"}}},
        {"\xEF\xBB\xBFx", {{ttVar, "x"}}},  // a leading byte-order mark
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(Tokens(QString::fromUtf8(C.Text)), C.Expected) << C.Text;
}

TEST(ScriptTokenizer, KeywordsInAnyCase)
{
    TScriptTokenizer T(QStringLiteral("Begin BEGIN begin procedure Function"));
    const std::vector<TReservedType> Expected = {rtBegin, rtBegin, rtBegin, rtProc, rtFunc};
    for (const TReservedType R : Expected) {
        ASSERT_TRUE(T.NextNonSpace());
        EXPECT_EQ(T.Token.TokenType, ttReserved);
        EXPECT_EQ(T.Token.ReservedType, R);
    }
}

TEST(ScriptTokenizer, CommentsAndBlanks)
{
    // The star in (*) both opens and closes the comment, so x right after it is code. A line break
    // is part of a braced comment but a separate token after it.
    const std::vector<TTok> Expected = {{ttComment, "(*)"},       {ttVar, "x"},      {ttSpace, " "},
                                        {ttComment, "{ a\n b }"}, {ttSpace, "\r\n"}, {ttComment, "// y"}};
    EXPECT_EQ(Tokens(QStringLiteral("(*)x { a\n b }\r\n// y"), false), Expected);
    // A comment left open runs to the end of the text without an error.
    EXPECT_EQ(Tokens(QStringLiteral("(* open"), false), std::vector<TTok>({{ttComment, "(* open"}}));

    TScriptTokenizer T(QStringLiteral("a { x\n y } // z\r\n\nb"));
    while (T.NextNonSpace() && T.Token.Name != u"b") {
    }
    // Lines count from 0: one break inside the braces, the CR LF pair as one, and the single LF
    // give 3.
    EXPECT_EQ(T.Token.Line, 3);
    EXPECT_EQ(T.LastToken.TokenType, ttComment);  // comments stay readable
    EXPECT_FALSE(T.NextToken());
    EXPECT_TRUE(T.Empty);
}

TEST(ScriptTokenizer, PositionsAndLines)
{
    TScriptTokenizer T(QStringLiteral("ab :=\r\n 12\r'x'"));
    struct TPos
    {
        int Start, End, Line;
    };
    const std::vector<TPos> Expected = {{1, 2, 0}, {4, 5, 0}, {9, 10, 1}, {12, 14, 2}};
    for (const TPos& P : Expected) {
        ASSERT_TRUE(T.NextNonSpace());
        EXPECT_EQ(T.Token.StartPos, P.Start);
        EXPECT_EQ(T.Token.EndPos, P.End);
        EXPECT_EQ(T.Token.Line, P.Line);
    }
}

TEST(ScriptTokenizer, DottedRoutineAndUnitNames)
{
    TScriptTokenizer T(QStringLiteral("procedure TForm1.Button1Click(Sender: TObject);"));
    ASSERT_TRUE(T.NextNonSpace());
    ASSERT_TRUE(T.NextNonSpace());
    // After procedure the dotted name is one token, lower-cased in Name and as written in
    // OriginalName. It starts at 11, after the nine letters and the blank.
    EXPECT_EQ(T.Token.Name, QStringLiteral("tform1.button1click"));
    EXPECT_EQ(T.Token.OriginalName, QStringLiteral("TForm1.Button1Click"));
    EXPECT_EQ(T.Token.TokenType, ttFunc);
    EXPECT_EQ(T.Token.StartPos, 11);

    // Dotted unit names in a uses clause join too, even across a blank, a comment and a line
    // break, so the second unit is c.d. Past the semicolon x.y is three tokens again.
    EXPECT_EQ(Tokens(QStringLiteral("uses A.B, C. {x}\n D; x.y")), std::vector<TTok>({{ttReserved, "uses"},
                                                                                      {ttVar, "a.b"},
                                                                                      {ttParamdiv, ""},
                                                                                      {ttVar, "c.d"},
                                                                                      {ttDelimiter, ""},
                                                                                      {ttVar, "x"},
                                                                                      {ttMethod, ""},
                                                                                      {ttVar, "y"}}));
}

TEST(ScriptTokenizer, ScopesAndGenericMarkers)
{
    TScriptTokenizer T(QStringLiteral("type TList<T> = class(TObject) procedure A; end; begin (x) end"));
    std::vector<TScriptTokenType> Kinds;
    std::vector<TReservedType> Scopes;
    while (T.NextNonSpace()) {
        Kinds.push_back(T.Token.TokenType);
        Scopes.push_back(T.Scope);
    }
    // Each angle bracket of the generic yields two tokens, a marker and then the ttBool of the
    // sign itself, so 20 written symbols give 22 entries.
    const std::vector<TScriptTokenType> ExpectedKinds = {
        ttReserved,  ttVar,      ttGenericLeft, ttBool,    ttVar,      ttGenericRight, ttBool,      ttBool,
        ttReserved,  ttBracket,  ttVar,         ttCloseBr, ttReserved, ttVar,          ttDelimiter, ttReserved,
        ttDelimiter, ttReserved, ttBracket,     ttVar,     ttCloseBr,  ttReserved};
    EXPECT_EQ(Kinds, ExpectedKinds);
    // The scope is read after the token, so an opener already shows its own scope and a closer the
    // surrounding one. The method without a body leaves rtProc at its semicolon, and the type
    // scope stays open beneath begin until the text ends.
    const std::vector<TReservedType> ExpectedScopes = {
        rtType,  rtType, rtGeneric, rtGeneric, rtGeneric, rtType, rtType,  rtType,    rtClass,   rtBracket, rtBracket,
        rtClass, rtProc, rtProc,    rtClass,   rtType,    rtType, rtBegin, rtBracket, rtBracket, rtBegin,   rtType};
    EXPECT_EQ(Scopes, ExpectedScopes);
    EXPECT_EQ(T.GetScope(0), rtType);
    EXPECT_EQ(T.GetScope(-1), rtUnit);
}

TEST(ScriptTokenizer, UnitSections)
{
    TScriptTokenizer T(QStringLiteral("unit U; interface procedure P; implementation"));
    std::vector<THtTokenizerParseBlock> Blocks;
    while (T.NextNonSpace())
        Blocks.push_back(T.ParseBlock);
    // A section word already counts to the section it opens: interface is the fourth token and the
    // first with tpbInterface.
    EXPECT_EQ(Blocks, std::vector<THtTokenizerParseBlock>({tpbMain, tpbMain, tpbMain, tpbInterface, tpbInterface,
                                                           tpbInterface, tpbInterface, tpbImplementation}));
    EXPECT_TRUE(T.ScopeStack.empty());  // the interface declaration has no body
}

// Out, when given, receives a copy of the exception, for its fields as well as its text. The unit
// is set before the scan because messages can name it.
QString ErrorOf(const QString& Text, const QString& Unit, EHtScriptException* Out = nullptr)
{
    TScriptTokenizer T(Text);
    T.ScriptUnit = Unit;
    try {
        while (T.NextToken()) {
        }
    } catch (const EHtScriptException& E) {
        if (Out)
            *Out = E;
        return E.Message();
    }
    return QStringLiteral("<no error>");
}

TEST(ScriptTokenizer, CompileTimeErrorFormats)
{
    struct TCase
    {
        const char* Text;
        const char* Unit;
        const char* Message;
    };
    // Messages count lines from 1. The unit is appended unless it is empty or named Program, and
    // an open string is reported at the line where it starts, 2 in the long case, not where the
    // text ends.
    const std::vector<TCase> Cases = {
        {"a\nb\n ?", "", "Unexpected symbol ? at line 3"},
        {"a\nb\n ?", "U", "Unexpected symbol ? at line 3 unit U"},
        {"a\nb\n ?", "Program", "Unexpected symbol ? at line 3"},
        {"a\r\nx := 'abc\n\n\n\n\n\n\nend", "", "Unterminated string at line 2"},
        {"\"open", "", "Unterminated string at line 1"},
        {"a ` b", "", "Unexpected symbol ` at line 1"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(ErrorOf(QString::fromUtf8(C.Text), QString::fromUtf8(C.Unit)), QString::fromUtf8(C.Message));

    // The braces matter: with QString() in parentheses the line would declare a function.
    EHtScriptException E(QString{});
    ErrorOf(QStringLiteral("a\nb\n ?c"), QStringLiteral("U"), &E);
    EXPECT_EQ(E.Line, 2);
    EXPECT_EQ(E.SourcePos, 6);  // the scanner stands on the symbol
    EXPECT_EQ(E.ScriptUnit, QStringLiteral("U"));
    EXPECT_EQ(E.LastLineText, QStringLiteral(" ?c"));
}

TEST(ScriptTokenizer, SuppressedErrorsGoOn)
{
    TScriptTokenizer T(QStringLiteral("a ? b 'open"));
    QStringList Messages;
    // Answering true makes the scan go on: the bad symbol is dropped, while the open string still
    // yields a token with its text.
    T.OnError = [&](TScriptTokenizer&, const QString& M) {
        Messages << M;
        return true;
    };
    QStringList Names;
    while (T.NextNonSpace())
        Names << T.Token.Name;
    EXPECT_EQ(Names, QStringList({"a", "b", "open"}));
    EXPECT_EQ(Messages, QStringList({"Unexpected symbol ? at line 1", "Unterminated string at line 1"}));
}

TEST(ScriptTokenizer, FormattedErrors)
{
    TScriptTokenizer T(QStringLiteral("\n\nFoo"));
    T.NextNonSpace();
    EXPECT_EQ(ErrorOf(QString(), QString()), QStringLiteral("<no error>"));
    try {
        // The %s is filled with the token as written, Foo, not with its lower-case Name.
        T.RaiseTokenError(QStringLiteral("Unknown identifier %s"));
        FAIL();
    } catch (const EHtScriptException& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Unknown identifier Foo at line 3"));
    }
    try {
        T.RaiseErrorFmt(QStringLiteral("%s expected but %d found"), {QStringLiteral(")"), 5});
        FAIL();
    } catch (const EHtScriptException& E) {
        EXPECT_EQ(E.Message(), QStringLiteral(") expected but 5 found at line 3"));
    }
}

TEST(ScriptTokenizer, IncludesAndPositions)
{
    TScriptTokenizer T(QStringLiteral("a b"));
    T.NextNonSpace();
    const qsizetype Saved = T.SavePos();
    // Reading moves to the included text; EndInclude returns to the place after a, so the next
    // token is b.
    T.BeginInclude(QStringLiteral("inner"));
    ASSERT_TRUE(T.NextNonSpace());
    EXPECT_EQ(T.Token.Name, QStringLiteral("inner"));
    T.EndInclude();
    ASSERT_TRUE(T.NextNonSpace());
    EXPECT_EQ(T.Token.Name, QStringLiteral("b"));
    T.RestorePos(Saved);
    ASSERT_TRUE(T.NextNonSpace());
    EXPECT_EQ(T.Token.Name, QStringLiteral("b"));
    try {
        T.EndInclude();
        FAIL();
    } catch (const EHtScriptException& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Unbalanced call to EndInclude"));
        EXPECT_EQ(E.Sender, nullptr);
    }
}

TEST(ScriptTokenizer, HostileInputEnds)
{
    // About a million digits must come back as one token; the number does not fit a 64-bit
    // integer, hence ttNum.
    const QString Long = QString(1 << 20, u'9');
    const std::vector<TTok> Big = Tokens(Long);
    ASSERT_EQ(Big.size(), 1u);
    EXPECT_EQ(Big[0].Type, ttNum);
    EXPECT_EQ(Tokens(QString(100000, u'(')).size(), 100000u);
    EXPECT_EQ(Tokens(QString::fromUtf16(u"x\0y", 3)).size(), 1u);  // U+0000 ends the text
    // A character code far out of range still gives a string token instead of an error.
    EXPECT_EQ(Tokens(QStringLiteral("#99999999999999")).front().Type, ttStr);
}

}  // namespace
