/*
 * Drives TStringParser through gtest cases that move a cursor over a text and check what each read
 * returned and where it left off. The number tests pass a reader as a callable to CheckReader or
 * ExpectIncorrectNumber, which build a fresh parser for every text. Comparing Tail() matters as
 * much as comparing the value, because consecutive reads share one cursor and a reader that takes
 * too much spoils the next one. RaiseException selects between a lenient result and an
 * EConvertError, so several texts appear in both modes.
 */
#include "pressbench/dom/ht_string_parser.h"

#include "platform/core/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

// One row for CheckReader. Value is a double so that integer, hexadecimal, binary and float
// readers share one table; the whole numbers listed below are small enough for a double to hold
// exactly.
struct TNumberCase
{
    QString Text;
    bool Raise;
    double Value;
    QString Tail;  // what is left after the reader
};

// Read has to run before Tail() is compared, since Read moves the cursor that Tail() reports. The
// trace quotes the text, so a failure names its row.
void CheckReader(const char* Name, const std::function<double(TStringParser&)>& Read,
                 const std::vector<TNumberCase>& Cases)
{
    for (const TNumberCase& C : Cases) {
        SCOPED_TRACE(std::string(Name) + " of '" + C.Text.toStdString() + "'");
        TStringParser P(C.Text);
        P.RaiseException = C.Raise;
        EXPECT_DOUBLE_EQ(Read(P), C.Value);
        EXPECT_EQ(P.Tail(), C.Tail);
    }
}

// The message is compared as well as the type, hence try and catch instead of EXPECT_THROW.
// ADD_FAILURE is reached when Read returns normally; an exception of another type leaves the
// helper and fails the test.
void ExpectIncorrectNumber(const std::function<void(TStringParser&)>& Read, const std::vector<QString>& Texts)
{
    for (const QString& Text : Texts) {
        TStringParser P(Text);
        P.RaiseException = true;
        try {
            Read(P);
            ADD_FAILURE() << "no error for '" << Text.toStdString() << "'";
        } catch (const EConvertError& E) {
            EXPECT_EQ(E.Message(), "Incorrect number");
        }
    }
}

}  // namespace

TEST(HtStringParser, CursorBasics)
{
    TStringParser P("a\nb\nc");
    EXPECT_TRUE(P.First());
    EXPECT_EQ(P.Pos(), 1);
    P.Skip(2);
    EXPECT_FALSE(P.First());
    EXPECT_EQ(P.Current(), QChar('b'));
    EXPECT_EQ(P.Pos(), 3);
    EXPECT_EQ(P.Line(), 1);
    // CharPos counts from the cursor, not from the start of the text. In the remaining "b\nc", 'c'
    // is third and 'b' itself is first; 0 means not found.
    EXPECT_EQ(P.CharPos('c'), 3);
    EXPECT_EQ(P.CharPos('b'), 1);
    EXPECT_EQ(P.CharPos('z'), 0);
    EXPECT_EQ(P.Tail(), "b\nc");
    EXPECT_EQ(P.Next(), QChar('\n'));
    // A skip beyond the end is clamped. The text has five characters, so the cursor stops at
    // position 6 and reads there give a zero character.
    P.Skip(100);
    EXPECT_TRUE(P.Empty());
    EXPECT_EQ(P.Current(), QChar(0));
    EXPECT_EQ(P.Next(), QChar(0));
    EXPECT_EQ(P.Pos(), 6);
    EXPECT_EQ(P.Line(), 2);

    TStringParser Empty{QString()};
    EXPECT_TRUE(Empty.Empty());
    EXPECT_TRUE(Empty.First());
    EXPECT_EQ(Empty.Pos(), 1);
    // Even a null QString must yield a pointer to a readable zero character. The assertion stops
    // the test before the next line would dereference null.
    ASSERT_NE(Empty.PTail(), nullptr);
    EXPECT_EQ(*Empty.PTail(), QChar(0));
    EXPECT_EQ(Empty.ReadInt(), 0);

    // Init puts the used parser back at the start of a new text: position 2 is counted in "x y".
    // Skipto stops on the character it looks for, not behind it.
    P.Init("x y");
    P.Skipto(' ');
    EXPECT_EQ(P.Pos(), 2);
    P.SkipBlanks();
    EXPECT_EQ(P.Current(), QChar('y'));
}

TEST(HtStringParser, StartsWithLowersTheText)
{
    // The text is lowered for the comparison but the argument is not, so an argument with capitals
    // fails even against identical text. An empty argument and one longer than the remaining text
    // fail too.
    TStringParser P("ABCdef");
    EXPECT_TRUE(P.StartsWith(u"abc"));
    EXPECT_TRUE(P.StartsWith(u"abcdef"));
    EXPECT_FALSE(P.StartsWith(u"ABC"));
    EXPECT_FALSE(P.StartsWith(u"abcdefg"));
    EXPECT_FALSE(P.StartsWith(u""));
    P.Skip(6);
    EXPECT_FALSE(P.StartsWith(u"a"));
}

TEST(HtStringParser, SkipEndBlanksKeepsTheCursor)
{
    // Shared and the parser start from the same string. Trimming must make *pend read as zero
    // without changing the caller's copy, which the last check of this block confirms.
    const QString Shared = "ab  \r\n";
    TStringParser P(Shared);
    P.Skip(1);
    P.SkipEndBlanks();
    EXPECT_EQ(P.Text(), "ab");
    EXPECT_EQ(P.Current(), QChar('b'));
    EXPECT_EQ(*P.pend, QChar(0));
    EXPECT_EQ(Shared, "ab  \r\n");

    // A tab ends the trimming: the blank behind it goes, the tab stays.
    TStringParser Tab("a\t ");
    Tab.SkipEndBlanks();
    EXPECT_EQ(Tab.Text(), "a\t");

    // Trimming stops at the cursor. With three characters already passed, "ab " remains and the
    // parser is empty, so the end cannot fall before the current position.
    TStringParser Inside("ab   ");
    Inside.Skip(3);
    Inside.SkipEndBlanks();
    EXPECT_EQ(Inside.Text(), "ab ");
    EXPECT_TRUE(Inside.Empty());
}

TEST(HtStringParser, WordsAndPieces)
{
    QString s;
    // A word ends before the next delimiter, but a delimiter standing first is taken into it. With
    // the cursor on '(' the result is "(bar"; the following ")" comes alone because a blank comes
    // next. Passing true skips the blanks in front.
    TStringParser P("  foo(bar) baz,qux");
    P.ReadWord(s, true);
    EXPECT_EQ(s, "foo");
    P.ReadWord(s, false);
    EXPECT_EQ(s, "(bar");
    P.ReadWord(s, false);
    EXPECT_EQ(s, ")");
    P.ReadWord(s, true);
    EXPECT_EQ(s, "baz");
    P.ReadWord(s, false);
    EXPECT_EQ(s, ",qux");
    P.ReadWord(s, true);
    EXPECT_EQ(s, "");

    // The opening bracket is passed over and the comma separates, while the blank in " b" is kept.
    // The closing bracket ends the list, so the third call returns false with the text used up.
    TStringParser Params("(a, b)");
    ASSERT_TRUE(Params.ReadParam(s));
    EXPECT_EQ(s, "a");
    ASSERT_TRUE(Params.ReadParam(s));
    EXPECT_EQ(s, " b");
    EXPECT_FALSE(Params.ReadParam(s));
    EXPECT_TRUE(Params.Empty());
    EXPECT_FALSE(Params.ReadParam(s));

    TStringParser ToChar("  abc ;def");
    // With true the piece is trimmed and the stop character is consumed; with false the blanks are
    // kept and the cursor stays on the stop character.
    ToChar.ReadtoChar(';', s, true);
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(ToChar.Current(), QChar('d'));
    ToChar.Init("  abc ;def");
    ToChar.ReadtoChar(';', s, false);
    EXPECT_EQ(s, "  abc ");
    EXPECT_EQ(ToChar.Current(), QChar(';'));
    // Stop characters at the very start belong to the piece. The colon that ends "::ab" is the one
    // at position 5.
    ToChar.Init("::ab:c");
    ToChar.ReadtoChar(':', s, false);
    EXPECT_EQ(s, "::ab");
    EXPECT_EQ(ToChar.Pos(), 5);
    ToChar.Init("no stop  ");
    ToChar.ReadtoChar(';', s, true);
    EXPECT_EQ(s, "no stop");
    EXPECT_TRUE(ToChar.Empty());

    // U+0100 lies above the 8-bit range and must count as plain text, not as a member of the set.
    // Leading blanks are dropped and the cursor stays on the stop character.
    TStringParser Chars("  ab\u0100-c;d");
    Chars.ReadtoChars(TSysCharSet("-;"), s);
    EXPECT_EQ(s, "ab\u0100");
    EXPECT_EQ(Chars.Current(), QChar('-'));
}

TEST(HtStringParser, Lines)
{
    // CR LF is one break, while a lone CR or LF is a break too. The pair "\n\n" produces an empty
    // line, and ReadLn must advance over it or this loop would not end.
    TStringParser P("a\r\nb\rc\nd\n\ne");
    std::vector<QString> Lines;
    QString s;
    while (!P.Empty()) {
        P.ReadLn(s);
        Lines.push_back(s);
    }
    EXPECT_EQ(Lines, (std::vector<QString>{"a", "b", "c", "d", "", "e"}));
}

TEST(HtStringParser, WordBreakUnits)
{
    struct TCase
    {
        QString Text;
        QString Unit;
        QString Tail;
    };
    // A leading '-' or '/' does not end the unit. An ideograph ends its unit unless closing
    // punctuation follows, which sticks to it: "ab", ideograph, U+3002, "cd" stays together,
    // whereas "ab" before two ideographs is cut off alone.
    const std::vector<TCase> Cases = {
        {"hello world", "hello", " world"},
        {"-abc def", "-abc", " def"},
        {"/  x-y", "/  x", "-y"},
        {"\u4E2D\u6587", "\u4E2D", "\u6587"},
        {"\u4E2D\uFF0C\u6587", "\u4E2D\uFF0C", "\u6587"},
        {"ab\u4E2D\u3002cd ef", "ab\u4E2D\u3002cd", " ef"},
        {"ab\u4E2D\u6587", "ab", "\u4E2D\u6587"},
        {"x\u3042)", "x\u3042)", ""},
        {"", "", ""},
        {"word", "word", ""},
    };
    for (const TCase& C : Cases) {
        TStringParser P(C.Text);
        // The old content makes the empty text prove that Unit is cleared.
        QString Unit = "junk";
        P.ReadtoWordBreak(Unit);
        EXPECT_EQ(Unit, C.Unit) << C.Text.toStdString();
        EXPECT_EQ(P.Tail(), C.Tail) << C.Text.toStdString();
    }
}

TEST(HtStringParser, Operands)
{
    struct TCase
    {
        QString Text;
        QString Operand;
        bool Quoted;
        bool IsAttr;
        QString Tail;
    };
    // '@' and the quotes are removed and reported through the flags, but square brackets stay in
    // the operand. The '=' inside "[x=1]" does not end it; the "!=" behind the bracket does.
    const std::vector<TCase> Cases = {
        {"@href = 'a'", "href", false, true, " = 'a'"}, {"'a b'='c'", "a b", true, false, "='c'"},
        {"\"x<y\">1", "x<y", true, false, ">1"},        {"[x=1]!=2", "[x=1]", false, false, "!=2"},
        {"  text()>3", "text()", false, false, ">3"},   {"plain", "plain", false, false, ""},
    };
    for (const TCase& C : Cases) {
        TStringParser P(C.Text);
        QString Operand;
        // Both flags start as true, so rows expecting false show that ReadOperand writes them.
        bool Quoted = true;
        bool IsAttr = true;
        P.ReadOperand(Operand, Quoted, IsAttr);
        EXPECT_EQ(Operand, C.Operand) << C.Text.toStdString();
        EXPECT_EQ(Quoted, C.Quoted) << C.Text.toStdString();
        EXPECT_EQ(IsAttr, C.IsAttr) << C.Text.toStdString();
        EXPECT_EQ(P.Tail(), C.Tail) << C.Text.toStdString();
    }
}

TEST(HtStringParser, IntegerReaders)
{
    // One comma with blanks around it is skipped, so " ,, 5" stops at the second comma and gives
    // 0. The tenth digit of 2147483647 stays unread: the value ends at 214748364.
    CheckReader("ReadInt", [](TStringParser& P) { return P.ReadInt(); },
                {
                    {"  , -12a", false, -12, "a"},
                    {"+7", false, 7, ""},
                    {"", false, 0, ""},
                    {"2147483647", false, 214748364, "7"},
                    {"abc", false, 0, "abc"},
                    {" ,, 5", false, 0, ", 5"},
                });
    // ReadInt1 takes a single digit after the optional separator and sign: "45" gives 4 and leaves
    // "5".
    CheckReader("ReadInt1", [](TStringParser& P) { return P.ReadInt1(); },
                {
                    {" ,-3x", false, -3, "x"},
                    {"45", false, 4, "5"},
                    {"x", false, 0, "x"},
                });
    // Seventeen hexadecimal digits are all consumed, but the leading 1 is worth 16^16 = 2^64 and
    // drops out of a 64-bit value, leaving 1.
    CheckReader("ReadHex", [](TStringParser& P) { return double(P.ReadHex()); },
                {
                    {" , ff10", false, 0xFF10, ""},
                    {"-1Ag", false, -26, "g"},
                    {"10000000000000001", false, 1, ""},
                });
    // The bits 1011 make 8 + 2 + 1 = 11. A leading comma is not skipped here, unlike in the
    // readers above.
    CheckReader("ReadBin", [](TStringParser& P) { return double(P.ReadBin()); },
                {
                    {"1011z", false, 11, "z"},
                    {" -11", false, -3, ""},
                    {", 1", false, 0, ", 1"},
                });
    ExpectIncorrectNumber([](TStringParser& P) { P.ReadInt(); }, {"abc", "-", "+x"});
    ExpectIncorrectNumber([](TStringParser& P) { P.ReadInt1(); }, {"x", "", "-"});
}

TEST(HtStringParser, FloatReaders)
{
    // Seven fraction digits count and further ones are consumed but cut off, not rounded:
    // 0.123456789 gives 0.1234567. Exponents are left in the text.
    CheckReader("ReadNum", [](TStringParser& P) { return P.ReadNum(); },
                {
                    {"0.123456789", false, 0.1234567, ""},
                    {"1.5e3", false, 1.5, "e3"},
                    {" , -2.25", false, -2.25, ""},
                    {"21474836490", false, 2147483649.0, "0"},
                    {".5", false, 0.5, ""},
                    {"5.5.5", false, 5.5, ".5"},
                });
    // The lenient mode consumes the exponent of "1e40" but ignores it, while the raising mode
    // applies it. An 'e' without digits, as in "1em", stays unread.
    CheckReader("ReadNumEx", [](TStringParser& P) { return P.ReadNumEx(); },
                {
                    {"1e40", false, 1, ""},
                    {"1e40", true, 1e40, ""},
                    {"1.5e-3", false, 0.0015, ""},
                    {"2E+2", false, 200, ""},
                    {"1em", false, 1, "em"},
                    {".5", false, 0.5, ""},
                    {"1.", false, 1, ""},
                    {"12345678901234", false, 12345678901234.0, ""},
                    {"-0.5", true, -0.5, ""},
                    {"0.125", true, 0.125, ""},
                    {"+-5", false, -5, ""},
                    {"", false, 0, ""},
                });
    // The strict form wants digits on both sides of the point, no zero before another digit, and
    // digits after an exponent sign.
    ExpectIncorrectNumber([](TStringParser& P) { P.ReadNumEx(); }, {"", " ", ".5", "01", "1.", "-x", "1e+"});
}

TEST(HtStringParser, IntegerOrFloat)
{
    struct TCase
    {
        QString Text;
        bool Raise;
        bool IsInteger;
        std::int64_t Int;
        double Float;
        QString Tail;
    };
    const double Inf = std::numeric_limits<double>::infinity();
    // The return value tells which output holds the number. One above the largest int64 switches
    // to double, and "1..5" stays the integer 1 with both points unread.
    const std::vector<TCase> Cases = {
        {"1..5", false, true, 1, 0, "..5"},
        {"42,", false, true, 42, 0, ","},
        {"-42", true, true, -42, 0, ""},
        {"3.25", true, false, 0, 3.25, ""},
        {"1e2", true, false, 0, 100, ""},
        {"2.5E-1", true, false, 0, 0.25, ""},
        {"9223372036854775807", true, true, std::numeric_limits<std::int64_t>::max(), 0, ""},
        {"9223372036854775808", true, false, 0, 9223372036854775808.0, ""},
        {"-9223372036854775809", true, false, 0, -9223372036854775809.0, ""},
        {"1e400", false, false, 0, 1, ""},
        {"1e400", true, false, 0, Inf, ""},
        {"0.123456789", true, false, 0, 0.1234567, ""},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Text.toStdString());
        TStringParser P(C.Text);
        P.RaiseException = C.Raise;
        // These start values expose an output that was reported as filled but not written.
        std::int64_t Int = -99;
        double Float = -99;
        EXPECT_EQ(P.ReadIntOrFloat(Int, Float), C.IsInteger);
        if (C.IsInteger)
            EXPECT_EQ(Int, C.Int);
        else
            EXPECT_DOUBLE_EQ(Float, C.Float);
        EXPECT_EQ(P.Tail(), C.Tail);
    }
    ExpectIncorrectNumber(
        [](TStringParser& P) {
            std::int64_t i;
            double f;
            P.ReadIntOrFloat(i, f);
        },
        {"", "00", "-", ".1", "1.", "1.e5", "1e-"});
}

TEST(HtStringParser, Interface)
{
    // The first read stops at the comma; the second skips it with the blank, reads 0 and stops on
    // 'x', the seventh character.
    const std::shared_ptr<IStringParser> P = NewStringParser(" 12, 0x");
    EXPECT_EQ(P->ReadInt(), 12);
    EXPECT_EQ(P->ReadInt(), 0);
    EXPECT_EQ(P->GetCurrent(), QChar('x'));
    EXPECT_EQ(P->Pos(), 7);
    P->Init("  z");
    P->SkipBlanks();
    EXPECT_EQ(P->Tail(), "z");
}
