/*
 * Checks the free string helpers and the delimiter parser by running literal inputs through them
 * and comparing the results, mostly from tables walked in a loop. Positions are one-based, with 0
 * for a missing word in WordPosition and -1 for a failed whole-word search. Character sets hold
 * Latin-1 only, and several cases use wider characters whose low byte looks like a member. The
 * last tests cover ownership: a parser handle, an iterator taken from it and the parsed text must
 * each outlive the statement that made them.
 */
#include "snippetry/foundation/string_routines.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

namespace {

const TSysCharSet BlankComma{' ', ','};

// Position is the one-based index of the word's first character in S, and 0 when S has no word
// number N; Word is empty in that case.
struct WordCase
{
    QString S;
    int N;
    int Position;
    QString Word;
};

}  // namespace

TEST(StringRoutines, CharSetNeverHoldsCharactersAboveLatin1)
{
    // U+00FF is the highest code a set can hold, so U+0161 in the source text is left out without
    // an error.
    const TSysCharSet Set(QStringView(u"a\u00FF\u0161"));
    EXPECT_TRUE(Set.Contains(QChar(u'a')));
    EXPECT_TRUE(Set.Contains(QChar(u'\u00FF')));
    // U+0161 and U+0161's low byte (0x61 = 'a') must not be confused.
    EXPECT_FALSE(Set.Contains(QChar(u'\u0161')));
    EXPECT_FALSE(TSysCharSet{'a'}.Contains(QChar(u'\u0161')));
    EXPECT_FALSE(Set.Contains(QChar(u'b')));
    const TSysCharSet Both = TSysCharSet{';'} + TSysCharSet("\xE9");
    EXPECT_TRUE(Both.Contains(QChar(u';')));
    EXPECT_TRUE(Both.Contains(QChar(u'\u00E9')));
}

TEST(StringRoutines, WordPositionAndExtractWord)
{
    // In " a,, b " the characters count from 1: blank, a, comma, comma, blank, b. A run of
    // delimiters separates only once, so word 2 is "b" at 6 and there is no word 3.
    const std::vector<WordCase> Cases = {
        {" a,, b ", 1, 2, "a"},
        {" a,, b ", 2, 6, "b"},
        {" a,, b ", 3, 0, ""},
        {" a,, b ", 0, 2, "a"},  // N <= 1 means the first word
        {" ,, ", 1, 0, ""},
        {"", 1, 0, ""},
        {"one two,three", 3, 9, "three"},
        {QString::fromUtf16(u"x\u2003y"), 1, 1, QString::fromUtf16(u"x\u2003y")},  // wide blank is no delimiter
    };
    for (const WordCase& C : Cases) {
        SCOPED_TRACE(C.S.toStdString() + " word " + std::to_string(C.N));
        EXPECT_EQ(WordPosition(C.S, C.N, BlankComma), C.Position);
        EXPECT_EQ(ExtractWord(C.S, C.N, BlankComma), C.Word);
    }
}

TEST(StringRoutines, WordCountAndTrimDelimiters)
{
    EXPECT_EQ(WordCount(" a,, b ", BlankComma), 2);
    EXPECT_EQ(WordCount("", BlankComma), 0);
    EXPECT_EQ(WordCount(",,,", BlankComma), 0);
    EXPECT_EQ(WordCount("abc", BlankComma), 1);

    QString S = " ,a, b ,";
    // Works on S in place and takes delimiters off both ends only, so the ", " inside "a, b"
    // stays.
    TrimDelimiters(S, BlankComma);
    EXPECT_EQ(S, "a, b");
    S = " , ";
    TrimDelimiters(S, BlankComma);
    EXPECT_EQ(S, "");
}

TEST(StringRoutines, WholeWordSearch)
{
    const TSysCharSet Semicolon{';'};
    struct Case
    {
        QString Text, Word;
        bool IgnoreCase;
        int Expected;
    };
    // A hit counts only when a delimiter or an end of the text stands on both sides. In "AAA;AA"
    // the hits at 1 and 2 touch a third A, and the one at 5 is the first whole word.
    const std::vector<Case> Cases = {
        {"DOC;PDF;TXT", "pdf", true, 5},
        {"DOC;PDF;TXT", "pd", true, -1},
        {"DOC;PDF;TXT", "pdf", false, -1},
        {"DOC;PDF;TXT", "PDF", false, 5},
        {"DOC;PDF;TXT", "DOC", false, 1},
        {"DOC;PDF;TXT", "TXT", false, 9},
        {"DOC;PDF;TXT", "", false, -1},
        {"PDFA;PDF", "PDF", false, 6},  // first occurrence is only a prefix
        {"XPDF;PDF", "PDF", false, 6},  // first occurrence is only a suffix
        {"AAA;AA", "AA", false, 5},     // search restarts one after each hit
        {QString::fromUtf16(u"\u00E9t\u00E9;pdf"), QString::fromUtf16(u"\u00C9T\u00C9"), true,
         -1},  // ASCII letters only
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE((C.Text + " / " + C.Word).toStdString());
        const int Result =
            C.IgnoreCase ? WholeWordPosText(C.Text, C.Word, Semicolon) : WholeWordPos(C.Text, C.Word, Semicolon);
        EXPECT_EQ(Result, C.Expected);
    }
}

TEST(StringRoutines, PadString)
{
    // Mode 0 pads on the right, 1 on the left and 2 on both sides; 3 leaves the text alone. Len is
    // the wanted total length, so "ab" to 5 in mode 2 lacks three characters, two going left and
    // one right. Longer text is never cut.
    struct Case
    {
        QString S;
        int Len;
        int Mode;
        QString Expected;
    };
    const std::vector<Case> Cases = {
        {"ab", 5, 0, "ab..."},  {"ab", 5, 1, "...ab"}, {"ab", 5, 2, "..ab."},  // the left side gets the odd one
        {"ab", 6, 2, "..ab.."}, {"ab", 5, 3, "ab"},    {"abcdef", 3, 0, "abcdef"}, {"", 2, 2, ".."},
    };
    for (const Case& C : Cases) {
        // PadString changes its argument, and the table is const, so it gets a copy.
        QString S = C.S;
        PadString(S, u'.', C.Len, C.Mode);
        EXPECT_EQ(S, C.Expected) << C.S.toStdString() << " mode " << C.Mode;
    }
}

TEST(StringRoutines, StrReplaceAll)
{
    EXPECT_EQ(StrReplaceAll("aaa", "a", "aa"), "aaaaaa");  // replaced text is not rescanned
    // Matches are taken from the left without overlap: "aaaa" holds two of "aa", not three.
    EXPECT_EQ(StrReplaceAll("aaaa", "aa", "b"), "bb");
    EXPECT_EQ(StrReplaceAll("Abc abc", "abc", "x"), "Abc x");
    // An empty search text matches nowhere and returns the input unchanged.
    EXPECT_EQ(StrReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(StrReplaceAll("a.b.c", ".", ""), "abc");
}

TEST(StringRoutines, TextEqualsFoldsAsciiOnly)
{
    EXPECT_TRUE(TextEquals("A", "a"));
    EXPECT_TRUE(TextEquals("Hello World", "hELLO wORLD"));
    // These two letters also lie 32 apart, like A and a, but are outside ASCII and so stay
    // different.
    EXPECT_FALSE(TextEquals(QString::fromUtf16(u"\u00C4"), QString::fromUtf16(u"\u00E4")));
    EXPECT_FALSE(TextEquals("ab", "abc"));
    EXPECT_TRUE(TextEquals("", ""));
    EXPECT_FALSE(TextEquals("[", "{"));  // '[' + 32 is '{': only letters fold

    EXPECT_TRUE(TextInArray("PDF", {"doc", "pdf"}));
    EXPECT_FALSE(TextInArray("PDF", {"doc", "pd"}));
    EXPECT_FALSE(TextInArray("PDF", {}));
}

TEST(StringRoutines, SmallCharacterRoutines)
{
    EXPECT_EQ(LastCharOf("abc"), QChar(u'c'));
    // Empty text has no last character; the null character stands for that.
    EXPECT_EQ(LastCharOf(""), QChar(u'\0'));
    EXPECT_EQ(RightChars("abcdef", 2), "ef");
    // A count beyond the length gives the whole text, and a negative one gives nothing.
    EXPECT_EQ(RightChars("ab", 5), "ab");
    EXPECT_EQ(RightChars("ab", 0), "");
    EXPECT_EQ(RightChars("ab", -1), "");
    EXPECT_EQ(TrimCharSet("--a-b--", TSysCharSet{'-'}), "a-b");
    EXPECT_EQ(TrimCharSet("----", TSysCharSet{'-'}), "");
    EXPECT_EQ(TrimCharSet("ab", TSysCharSet{'-'}), "ab");
    EXPECT_EQ(RepeatChar(u'x', 3), "xxx");
    EXPECT_EQ(RepeatChar(u'x', 0), "");
    EXPECT_EQ(RepeatChar(u'x', -2), "");
}

TEST(StringRoutines, FormatHundredthsDropsTrailingZeros)
{
    struct Case
    {
        double Value;
        QChar Separator;
        QString Text;
    };
    // Values round to two decimals before zeros are dropped: 8.267 becomes 8.27, and 0.125, a tie
    // that a double holds exactly, goes up to 0.13. -0.001 rounds to zero and must not keep its
    // minus sign.
    const std::vector<Case> Cases = {
        {210, u'.', "210"},  {297.5, u'.', "297.5"}, {8.267, u'.', "8.27"},  {0.125, u'.', "0.13"},
        {-0.001, u'.', "0"}, {-1.25, u'.', "-1.25"}, {11.69, u',', "11,69"}, {3.0001, u',', "3"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(FormatHundredths(C.Value, C.Separator), C.Text) << C.Value;
}

TEST(StringRoutines, ParserYieldsTokensBetweenDelimiterRuns)
{
    struct Case
    {
        QString Text;
        QString Delims;
        QStringList Tokens;
    };
    // U+013B has the low byte 0x3B, which is the semicolon, so cutting it to a byte would split
    // the last text in two.
    const std::vector<Case> Cases = {
        {"a;;b", ";", {"a", "b"}},
        {";;a;b;;", ";", {"a", "b"}},
        {"", ";", {}},
        {";;;", ";", {}},
        {"one two,,three", " ,", {"one", "two", "three"}},
        {QString::fromUtf16(u"x\u013By"),
         QString::fromUtf16(u"\u013B"),
         {QString::fromUtf16(u"x\u013By")}},  // never a delimiter
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Text.toStdString());
        QStringList Seen;
        // The loop walks the returned handle itself, which the range-for keeps until the last
        // token; the second loop reaches the same tokens through the object.
        for (const QString& Token : CreateStringParser(C.Text, C.Delims))
            Seen << Token;
        EXPECT_EQ(Seen, C.Tokens);
        const IStringParserPtr Held = CreateStringParser(C.Text, C.Delims);
        QStringList SeenThroughObject;
        for (const QString& Token : *Held)
            SeenThroughObject << Token;
        EXPECT_EQ(SeenThroughObject, C.Tokens);
    }
}

// Walking "*CreateStringParser(...)" would free the parser before the loop
// body runs, so that spelling must not compile; the handle is walked instead.
template <class P>
concept DereferenceableTemporary = requires(P Ptr)
{
    *std::move(Ptr);
};
// The counterpart of the check above: a handle that lives in a variable must still allow access to
// the parser and its begin().
template <class P>
concept DereferenceableHeld = requires(const P& Ptr)
{
    (*Ptr).begin();
};
static_assert(!DereferenceableTemporary<IStringParserPtr>);
static_assert(DereferenceableHeld<IStringParserPtr>);
static_assert(std::is_same_v<decltype(CreateStringParser(QString(), u';')), IStringParserPtr>);

TEST(StringRoutines, ParserIteratorKeepsItsParserAlive)
{
    // The handle is a temporary that dies at the end of this statement, so the iterator alone must
    // keep the parser usable. A default-made iterator serves as the end.
    TStringParserIterator It = CreateStringParser("first second", u' ').begin();
    ASSERT_NE(It, TStringParserIterator());
    EXPECT_EQ(*It, "first");
    ++It;
    ASSERT_NE(It, TStringParserIterator());
    EXPECT_EQ(*It, "second");
    ++It;
    EXPECT_EQ(It, TStringParserIterator());
}

TEST(StringRoutines, ParserNextEofAndCurrent)
{
    const IStringParserPtr Parser = CreateStringParser("a;;b;c", u';');
    EXPECT_FALSE(Parser->Eof());
    // Before the first Next, Current is the whole text that remains, not a token.
    EXPECT_EQ(Parser->Current(), "a;;b;c");
    EXPECT_EQ(Parser->Next(), "a");
    EXPECT_EQ(Parser->Current(), "b;c");  // behind the delimiters after the token
    EXPECT_EQ(Parser->Next(), "b");
    EXPECT_EQ(Parser->Next(), "c");
    EXPECT_TRUE(Parser->Eof());
    EXPECT_EQ(Parser->Current(), "");
    // Next at the end is allowed: it returns empty text and leaves Eof true.
    EXPECT_EQ(Parser->Next(), "");
    EXPECT_TRUE(Parser->Eof());
}

TEST(StringRoutines, ParserEnumerator)
{
    const IStringParserPtr Parser = CreateStringParser(";x y", TSysCharSet{';', ' '});
    TStringParserEnumerator E = Parser->GetEnumerator();
    // MoveNext has to come before the first GetCurrent, and it skips the leading delimiter to
    // reach "x".
    ASSERT_TRUE(E.MoveNext());
    EXPECT_EQ(E.GetCurrent(), "x");
    ASSERT_TRUE(E.MoveNext());
    EXPECT_EQ(E.GetCurrent(), "y");
    EXPECT_FALSE(E.MoveNext());
    EXPECT_EQ(E.GetCurrent(), "");
}

TEST(StringRoutines, ParserKeepsItsTextAlive)
{
    IStringParserPtr Parser;
    {
        QString Text = QStringLiteral("left right");
        Parser = CreateStringParser(Text, u' ');
        // Text now refers to other characters and then goes out of scope, so the parser must hold
        // the original ones by itself.
        Text = QStringLiteral("changed");
    }
    EXPECT_EQ(Parser->Next(), "left");
    EXPECT_EQ(Parser->Next(), "right");
}
