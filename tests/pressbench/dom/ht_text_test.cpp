/*
 * Checks free text functions against tables of inputs and expected results: searching, splitting,
 * replacing, character classes, number parsing and formatting, byte conversions and font keys.
 * Functions that resemble each other run over the same rows, so the tables also record where they
 * differ. Output arguments often start with stale values to show that they are overwritten.
 * InitCpuFeatures has to run before the Latin-1 conversions if their vector loop is to be
 * exercised. The last test counts live objects to prove that a list releases them.
 */
#include "pressbench/dom/ht_text.h"

#include "pressbench/dom/ht_lists.h"

#include "platform/core/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Makes a std::string that SCOPED_TRACE can print; toStdString encodes it as UTF-8.
std::string Utf8(const QString& S)
{
    return S.toStdString();
}

}  // namespace

TEST(HtTextRoutines, PrefixAndSuffixTests)
{
    struct Case
    {
        QString S, Affix;
        bool Starts, Ends;
    };
    // The prefixes of "hello world" grow from one to five characters, and the mismatches sit at
    // the last place ("hellx") and in the middle ("hexlo"). A comparison working in steps of
    // several characters is thus tested at different remainders.
    const std::vector<Case> Cases = {
        {"abc", "", false, true},  // empty prefix never matches, empty suffix always
        {"", "", false, true},
        {"ab", "abc", false, false},  // longer than S
        {"hello world", "h", true, false},
        {"hello world", "he", true, false},
        {"hello world", "hel", true, false},
        {"hello world", "hell", true, false},
        {"hello world", "hello", true, false},
        {"hello world", "hellx", false, false},
        {"hello world", "hexlo", false, false},
        {"hello world", "world", false, true},
        {"hello world", "World", false, false},  // case-sensitive
        {"abc", "abc", true, true},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(Utf8(C.S + "|" + C.Affix));
        EXPECT_EQ(StrStartsWith(C.S, C.Affix), C.Starts);
        EXPECT_EQ(StrEndsWith(C.S, C.Affix), C.Ends);
        // All rows are ASCII, so bytes and characters coincide and the byte version must give the
        // same answer.
        EXPECT_EQ(RawStartsWith(C.S.toUtf8(), C.Affix.toUtf8()), C.Starts);
    }
}

TEST(HtTextRoutines, CharacterSearch)
{
    // Start and result count from 1 and the result refers to the whole string: a search from 3 in
    // "abcb" passes the 'b' at 2 and returns 4, not 2. The value 0 means not found.
    EXPECT_EQ(CharPosFrom(u'b', u"abcb", 1), 2);
    EXPECT_EQ(CharPosFrom(u'b', u"abcb", 3), 4);
    EXPECT_EQ(CharPosFrom(u'b', u"abcb", 5), 0);  // beyond the end
    EXPECT_EQ(CharPosFrom(u'x', u"abcb", 1), 0);
    EXPECT_EQ(CharPosFrom(u'a', u"", 1), 0);
    // The set of wanted characters comes first, the searched text second. The nearest member wins,
    // whatever its place in the set.
    EXPECT_EQ(PosOfAnyFrom(u";,", u"a,b;c", 1), 2);
    EXPECT_EQ(PosOfAnyFrom(u";,", u"a,b;c", 3), 4);
    EXPECT_EQ(PosOfAnyFrom(u";,", u"a,b;c", 5), 0);
    // The whole string must equal an entry, with case respected. An empty list matches nothing,
    // not even an empty string.
    EXPECT_TRUE(StrMatchesAny(u"b", {u"a", u"b"}));
    EXPECT_FALSE(StrMatchesAny(u"B", {u"a", u"b"}));
    EXPECT_TRUE(StrMatchesAny(u"c", QStringList{"a", "c"}));
    EXPECT_FALSE(StrMatchesAny(u"", QStringList{}));
}

TEST(HtTextRoutines, CutToken)
{
    struct Case
    {
        QString S;
        QString Delims;
        bool Skip;
        QString Token, Rest;
    };
    // Skip decides the fate of delimiters on both sides of the token. With it, ",,a,b" loses the
    // leading commas and the one behind "a", leaving "b"; without it, the leading commas join the
    // token and ",b" keeps its comma. Each character of Delims counts by itself.
    const std::vector<Case> Cases = {
        {",,a,b", ",", true, "a", "b"}, {",,a,b", ",", false, ",,a", ",b"},
        {"a", ",", true, "a", ""},      {"a;b,c", ",;", true, "a", "b,c"},
        {",,,", ",", true, "", ""},  // delimiters only
        {",,,", ",", false, ",,,", ""}, {"", ",", true, "", ""},
        {"a,b", "", true, "", "a,b"},  // no delimiters: nothing happens
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(Utf8(C.S) + (C.Skip ? " skip" : " keep"));
        // CutToken shortens its argument in place, so it works on a copy of the constant row.
        QString S = C.S;
        // Must be overwritten in every row, including those where no token is found.
        QString Token = "stale";
        CutToken(S, C.Delims, C.Skip, Token);
        EXPECT_EQ(Token, C.Token);
        EXPECT_EQ(S, C.Rest);
    }
}

TEST(HtTextRoutines, SplitStringKeepsEmptyItems)
{
    // The second argument is a set of single separators, and n separators give n + 1 items, so ","
    // yields two empty ones. The empty string is the exception: it gives no items instead of one
    // empty item.
    EXPECT_EQ(SplitString("a||b", u"|"), QStringList({"a", "", "b"}));
    EXPECT_EQ(SplitString("a,b;c", u",;"), QStringList({"a", "b", "c"}));
    EXPECT_EQ(SplitString(",", u","), QStringList({"", ""}));
    EXPECT_EQ(SplitString("abc", u","), QStringList({"abc"}));
    EXPECT_TRUE(SplitString("", u",").isEmpty());
}

TEST(HtTextRoutines, ReplaceAll)
{
    struct Case
    {
        QString S, Old, New, Result;
    };
    // Inserted text is not searched again: "aaaa" with "aa" replaced by "a" gives "aa", where a
    // second pass would give "a". An empty search text returns the input unchanged.
    const std::vector<Case> Cases = {
        {"aaa", "a", "bb", "bbbbbb"}, {"abcabc", "bc", "X", "aXaX"},
        {"aaaa", "aa", "a", "aa"},  // non-overlapping, left to right
        {"aaa", "aa", "b", "ba"},     {"a--b", "-", "", "ab"},
        {"a.b.c", ".", "/", "a/b/c"},                                                           // single characters
        {"abc", "", "x", "abc"},                                                                // empty OldText
        {"ab", "abc", "x", "ab"},                                                               // OldText longer than S
        {"abc", "x", "yy", "abc"},    {QString(1000, u'x'), "x", "yyyy", QString(4000, u'y')},  // repeated growth
    };
    for (const Case& C : Cases) {
        // Cutting to 20 characters keeps the trace of the 1000-character row readable.
        SCOPED_TRACE(Utf8(C.S.left(20) + " / " + C.Old + " / " + C.New));
        EXPECT_EQ(ReplaceAll(C.S, C.Old, C.New), C.Result);
    }
}

TEST(HtTextRoutines, ReplaceCharInPlaceLeavesSharedCopiesAlone)
{
    // Copying a QString shares its buffer until one side writes. The replacement must detach Copy
    // first, or Original would change with it.
    const QString Original = "a.b.c";
    QString Copy = Original;
    ReplaceCharInPlace(Copy, u'.', u'/');
    EXPECT_EQ(Copy, "a/b/c");
    EXPECT_EQ(Original, "a.b.c");
    QString S = "abc";
    // The separator goes in only when there is already text in front, so a list built from an
    // empty string does not begin with ", ".
    AppendWithSep(S, "d", ", ");
    EXPECT_EQ(S, "abc, d");
    QString Empty;
    AppendWithSep(Empty, "d", ", ");
    EXPECT_EQ(Empty, "d");
}

TEST(HtTextRoutines, BlankAndWhiteSpaceStrings)
{
    struct Case
    {
        QString S;
        bool Blank, White;
    };
    // Neither test includes the other: a non-breaking space is white but not blank, and U+0001 is
    // blank but not white. An empty string passes both.
    const std::vector<Case> Cases = {
        {"", true, true},
        {" \t\r\n", true, true},
        {QString(QChar(0xA0)), false, true},  // a non-breaking space
        {QString(QChar(1)), true, false},
        {" a", false, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(Utf8(C.S));
        EXPECT_EQ(IsBlankStr(C.S), C.Blank);
        EXPECT_EQ(IsWhiteSpaceStr(C.S), C.White);
    }
}

TEST(HtTextRoutines, RightToLeftAndInvisibleCharacters)
{
    struct Case
    {
        char16_t Ch;
        bool RTL, Invisible;
    };
    // Many rows sit on both sides of a range border, such as 058F and 0590, or FEFC and FEFD, to
    // catch limits shifted by one. The joiners and direction marks 200C to 200F lie between
    // invisible characters but must not count as invisible, since they influence how neighbouring
    // text is shaped or ordered.
    const std::vector<Case> Cases = {
        {0x058F, false, false}, {0x0590, true, false},  {0x06FF, true, false},  {0x0700, false, false},
        {0x0750, true, false},  {0x08A0, true, false},  {0xFB1D, true, false},  {0xFDFF, true, false},
        {0xFE70, true, false},  {0xFEFC, true, false},  {0xFEFD, false, false}, {0x00AD, false, true},
        {0x034F, false, true},  {0x17B4, false, true},  {0x17B5, false, true},  {0x200B, false, true},
        {0x200C, false, false}, {0x200D, false, false}, {0x200E, false, false}, {0x200F, false, false},
        {0x2060, false, true},  {0x206F, false, true},  {0x2070, false, false}, {0xFEFF, false, true},
        {0xFFF0, false, true},  {0xFFF8, false, true},  {0xFFF9, false, false}, {u'a', false, false},
    };
    for (const Case& C : Cases) {
        // As an int the character appears in the trace as a number, which also works for those
        // that cannot be seen.
        SCOPED_TRACE(int(C.Ch));
        EXPECT_EQ(IsRTLChar(QChar(C.Ch)), C.RTL);
        EXPECT_EQ(IsInvisibleChar(QChar(C.Ch)), C.Invisible);
    }
}

TEST(HtTextRoutines, InvisibleCharacterRangesAndStripping)
{
    // The arguments are a start counted from 1 and a length, where -1 reaches to the end. U+200B
    // is the third character, so start 1 with length 2 misses it and start 3 with length 1 hits
    // it.
    const QString S = QString::fromUtf16(u"ab\u200Bc");
    EXPECT_TRUE(HasInvisibleChars(S, 1, -1));
    EXPECT_FALSE(HasInvisibleChars(S, 1, 2));
    EXPECT_TRUE(HasInvisibleChars(S, 3, 1));
    EXPECT_TRUE(HasInvisibleChars(S, 0, 3));    // a start below 1 counts as 1
    EXPECT_FALSE(HasInvisibleChars(S, 4, 10));  // clipped to S
    EXPECT_FALSE(HasInvisibleChars(S, 9, 1));

    // Map receives, for each character kept, its index in the source counted from 0: 'b' is index
    // 1 in the result but 2 in the source. When nothing was removed, Map comes back empty, so a
    // caller must read an empty map as "indexes unchanged". The initial 7 shows that old entries
    // are dropped.
    std::vector<int> Map{7};
    EXPECT_EQ(StripInvisibleCharsMap(QString::fromUtf16(u"a\u200Bb\uFEFFc"), Map), "abc");
    EXPECT_EQ(Map, (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(StripInvisibleCharsMap("plain", Map), "plain");
    EXPECT_TRUE(Map.empty());
    EXPECT_EQ(StripInvisibleChars(QString::fromUtf16(u"\u00ADx\u2060")), "x");
}

TEST(HtTextRoutines, FastStrToFloatVersusStrToFloatSep)
{
    // Fast is lenient (0 for anything it cannot take whole); Sep is strict.
    struct Case
    {
        QString S;
        double Fast;
        bool SepValid;
        double Sep;
    };
    // SepValid false means that StrToFloatSep must raise, and Sep is then not compared. Digits
    // beyond the seventh in the fraction are cut off, not rounded: 3.14159265 gives 3.1415926, not
    // 3.1415927.
    const std::vector<Case> Cases = {
        {"1.5", 1.5, true, 1.5},
        {",5", 0.5, false, 0},  // Fast takes "," as decimal point
        {"-2e3", -2000, true, -2000},
        {"1e17", 0, false, 0},  // exponent above 16
        {"1e16", 1e16, true, 1e16},
        {"1e+5", 0, false, 0},  // "+" is no exponent sign
        {"1e-2", 0.01, true, 0.01},
        {"1.5 ", 0, false, 0},                       // trailing blank
        {"  7", 7, true, 7},                         // leading blanks are skipped
        {"3.14159265", 3.1415926, true, 3.1415926},  // 7 fraction digits count
        {"+3", 3, true, 3},
        {".25", 0.25, true, 0.25},
        {"/5", 0, false, 0},
        {"abc", 0, false, 0},
        {"1,234.5", 0, true, 1234.5},  // Sep skips thousands separators
        {"", 0, true, 0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(Utf8(C.S));
        EXPECT_DOUBLE_EQ(FastStrToFloat(C.S), C.Fast);
        if (C.SepValid) {
            EXPECT_DOUBLE_EQ(StrToFloatSep(C.S, u'.', u','), C.Sep);
        } else {
            // The message has to contain the rejected text unchanged, which EXPECT_THROW could not
            // check.
            try {
                StrToFloatSep(C.S, u'.', u',');
                ADD_FAILURE() << "no exception";
            } catch (const Exception& E) {
                EXPECT_EQ(E.Message(), "Invalid number " + C.S);
            }
        }
    }
    // Both separators are parameters, so a decimal comma with blanks between thousands works as
    // well. Blanks alone are refused here, although the empty string in the table gives 0.
    EXPECT_DOUBLE_EQ(StrToFloatSep("1 234,5", u',', u' '), 1234.5);
    EXPECT_THROW(StrToFloatSep("   ", u'.', u','), Exception);
}

TEST(HtTextRoutines, HexStrToInt)
{
    struct Case
    {
        QString S;
        int Value;
    };
    // A "0x" in front or an 'h' behind is removed before counting: "1Fh" is 1 * 16 + 15 = 31. In
    // "0XFF" the X stays as a digit, giving 33 * 256 + 255 = 8703. Eight f digits fill all 32
    // bits, which read as a signed int is -1.
    const std::vector<Case> Cases = {
        {"0xff", 255},    {"1Fh", 31}, {"", 0},
        {"FF", 255},      {"10H", 16}, {"g", 16},  // not validated: g..z count 16..35
        {"-", -1},                                 // outside the alphabet: -1 times the power
        {"0XFF", 8703},                            // "0X" is no prefix: X counts 33
        {"ffffffff", -1},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(Utf8(C.S));
        EXPECT_EQ(HexStrToInt(C.S), C.Value);
    }
}

TEST(HtTextRoutines, CompactNumberFormat)
{
    struct Case
    {
        int Decimals;
        double Value;
        QString Text;
    };
    // Rounding comes before trimming: 0.999 with two decimals becomes 1.00 and then "1", and
    // 12.0001 with three becomes 12.000 and then "12". A negative number of decimals acts like 0,
    // and a value that is not a number gives "0".
    const std::vector<Case> Cases = {
        {2, 0.5, ".5"},    // no leading zero
        {2, 3.0, "3"},     // integers without a point
        {1, 2.25, "2.2"},  // the tie rounds to even
        {1, 2.35, "2.4"},
        {3, -0.25, "-.25"},
        {0, 2.5, "2"},
        {0, 3.5, "4"},
        {2, -0.004, "0"},  // rounds to zero: no sign
        {2, -1.5, "-1.5"},
        {2, 100.10, "100.1"},  // trailing zeros removed
        {4, 0.0625, ".0625"},
        {2, 0.999, "1"},
        {-1, 2.7, "3"},
        {3, 12.0001, "12"},
        {2, 1e20, "100000000000000000000"},
        {2, -123456.78, "-123456.78"},
        {2, std::nan(""), "0"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Decimals) + " " + std::to_string(C.Value));
        EXPECT_EQ(FloatToStrDec(C.Decimals, C.Value), C.Text);
    }
}

TEST(HtTextRoutines, RoundingAndRanges)
{
    // Ties move away from zero here, unlike in FloatToStrDec, where 2.5 becomes "2". Values
    // outside int are held at its limits, and not-a-number gives 0, so no undefined conversion
    // reaches the caller.
    EXPECT_EQ(RoundHalfAway(2.5), 3);
    EXPECT_EQ(RoundHalfAway(-2.5), -3);
    EXPECT_EQ(RoundHalfAway(1.4), 1);
    EXPECT_EQ(RoundHalfAway(1e30), std::numeric_limits<int>::max());
    EXPECT_EQ(RoundHalfAway(-1e30), std::numeric_limits<int>::min());
    EXPECT_EQ(RoundHalfAway(std::nan("")), 0);
    // The lower bound belongs to the range.
    EXPECT_TRUE(IntInRange(5, 5, 6));
    EXPECT_FALSE(IntInRange(7, 5, 6));
    EXPECT_TRUE(FloatInRange(0.5f, 0, 1));
    EXPECT_FALSE(FloatInRange(1.5f, 0, 1));
    // The length counts 32-bit cells, not bytes. Filling three from index 1 covers indexes 1 to 3,
    // while the first and last cell act as guards against writing too far.
    quint32 Cells[5] = {1, 1, 1, 1, 1};
    FillLongs(0xDEADBEEF, Cells + 1, 3);
    EXPECT_EQ(Cells[0], 1u);
    EXPECT_EQ(Cells[1], 0xDEADBEEFu);
    EXPECT_EQ(Cells[3], 0xDEADBEEFu);
    EXPECT_EQ(Cells[4], 1u);
}

TEST(HtTextRoutines, EnumValueFromHyphenatedName)
{
    // The name is matched without hyphens or case, after the prefix is put in front: "Dash" with
    // "dot-dot-line" finds DashDotDotLine. Qt::PenStyle serves because Qt already registers its
    // names. An unknown name is reported through the return value.
    const QMetaEnum Pen = QMetaEnum::fromType<Qt::PenStyle>();
    int Value = -5;
    EXPECT_TRUE(TryEnumValueFromName("", "dash-line", Pen, Value));
    EXPECT_EQ(Value, Qt::DashLine);
    EXPECT_TRUE(TryEnumValueFromName("Dash", "dot-dot-line", Pen, Value));
    EXPECT_EQ(Value, Qt::DashDotDotLine);
    EXPECT_TRUE(TryEnumValueFromName("", "SOLIDLINE", Pen, Value));
    EXPECT_EQ(Value, Qt::SolidLine);
    EXPECT_FALSE(TryEnumValueFromName("", "wavy", Pen, Value));
}

TEST(HtTextRoutines, Latin1Conversions)
{
    InitCpuFeatures();  // selects the vector loop where the processor has it
    // All 256 byte values are present, so bytes from 0x80 up would reveal a conversion that treats
    // them as negative. Starting at index 1 in the loop below also keeps the source off the
    // beginning of its buffer.
    QByteArray All;
    for (int B = 0; B < 256; ++B)
        All.append(char(B));
    // Lengths around the eight-byte vector steps.
    for (int Count : {0, 1, 7, 8, 9, 15, 16, 17, 255}) {
        SCOPED_TRACE(Count);
        EXPECT_EQ(RawToStringLatin1(All, 1, Count), QString::fromLatin1(All.mid(1, Count)));
    }
    EXPECT_EQ(RawToStringLatin1(All).size(), 256);
    // Byte 255 must become U+00FF; widening it with its sign would give 65535.
    EXPECT_EQ(RawToStringLatin1(All)[255].unicode(), 255);
    EXPECT_EQ(RawToStringLatin1(All, 250, 10).size(), 6);  // clipped to the end
    EXPECT_TRUE(RawToStringLatin1(All, 300, 2).isEmpty());
    EXPECT_TRUE(RawToStringLatin1(QByteArray(), 0, -1).isEmpty());
    // The way back keeps the low byte of each character: U+0141 becomes 0x41, the letter 'A', and
    // not a question mark.
    EXPECT_EQ(StringToBytesLatin1(QString::fromUtf16(u"A\u0141\u00FF")), QByteArray("A\x41\xFF"));
}

TEST(HtTextRoutines, Utf8BytesAndTable)
{
    // The characters lie where the encoded length changes: U+07FF is the last with two bytes,
    // U+0800 the first with three, and the surrogate pair needs four. U+E000 comes right after the
    // surrogate range and must not be taken for half a pair.
    const std::vector<QString> Cases = {
        "",
        "A",
        QString::fromUtf16(u"\u00E9"),
        QString::fromUtf16(u"\u07FF\u0800"),
        QString::fromUtf16(u"\u20AC text"),
        QString::fromUtf16(u"x\U0001F600y"),  // surrogate pair
        QString::fromUtf16(u"\uFFFD\uE000"),
    };
    for (const QString& S : Cases) {
        SCOPED_TRACE(Utf8(S));
        EXPECT_EQ(StrToUTF8Bytes(S), S.toUtf8());
    }
    // The table is indexed by the character code and holds the byte count beside the bytes. The
    // borders at 0x7F and 0x80 separate one byte from two.
    const THtUtf8Entry& Euro = Utf8Table()[0x20AC];
    EXPECT_EQ(Euro.Count, 3);
    EXPECT_EQ(Euro.Bytes[0], 0xE2);
    EXPECT_EQ(Euro.Bytes[2], 0xAC);
    EXPECT_EQ(Utf8Table()[0x7F].Count, 1);
    EXPECT_EQ(Utf8Table()[0x80].Count, 2);
}

TEST(HtTextRoutines, FontKeysAndWeights)
{
    struct Case
    {
        QString Key;
        QString Family;
        int Weight, Style;
    };
    // A key needs three items separated by '|'; with fewer, weight and style are both 0. In a
    // complete key, a weight of 0 or one that is no number becomes 400. Style 5 ends as 2 and -1
    // as 0, and blanks around the family are removed.
    const std::vector<Case> Cases = {
        {"Arial|0|5", "Arial", 400, 2},      {"Arial|700", "Arial", 0, 0},  // not three items
        {" Times|bold|x ", "Times", 400, 0},                                // not numbers
        {"Arial|300|-1", "Arial", 300, 0},   {"Arial|600|1", "Arial", 600, 1}, {"Arial", "Arial", 0, 0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(Utf8(C.Key));
        int Weight = -1, Style = -1;
        EXPECT_EQ(ParseFontKey(C.Key, Weight, Style), C.Family);
        EXPECT_EQ(Weight, C.Weight);
        EXPECT_EQ(Style, C.Style);
    }
    // Italic has no influence on the weight, and no style at all means 400. Where two weights are
    // given the heavier one wins: bold with black is 900, thin with light is 300.
    EXPECT_EQ(FontStyleToWeight({}), 400);
    EXPECT_EQ(FontStyleToWeight({hfsItalic}), 400);
    EXPECT_EQ(FontStyleToWeight({hfsBold}), 700);
    EXPECT_EQ(FontStyleToWeight({hfsBold, hfsBlack}), 900);
    EXPECT_EQ(FontStyleToWeight({hfsThin, hfsLight}), 300);
}

TEST(HtTextRoutines, ProcessorFeatures)
{
    // Detection has to run before the queries. SSE4.2 is not checked on x86-64 because not every
    // such processor has it; on other targets both queries must answer false.
    InitCpuFeatures();
    EXPECT_TRUE(CpuFeaturesDetected());
#if defined(__x86_64__)
    EXPECT_TRUE(CpuHasSSE2());  // part of every x86-64 processor
#else
    EXPECT_FALSE(CpuHasSSE2());
    EXPECT_FALSE(CpuHasSSE42());
#endif
}

namespace {

// Counts its living instances in a variable of the test, which must outlive them. Copying would
// count down without having counted up, so the objects are created with new and passed by pointer.
struct TLiveCounted
{
    explicit TLiveCounted(int& Alive) : FAlive(Alive) { ++FAlive; }
    ~TLiveCounted() { --FAlive; }
    int& FAlive;
};

}  // namespace

TEST(HtTextRoutines, FreeStringListObjectsKeepsTheItems)
{
    // The null entry shows that strings without an object are accepted, which is why two and not
    // three objects are alive. Afterwards the strings are still there, and the slot of the first
    // deleted object reads null instead of pointing to freed memory.
    int Alive = 0;
    TFastStringList<TLiveCounted> List;
    List.AddObject("a", new TLiveCounted(Alive));
    List.AddObject("b", nullptr);
    List.AddObject("c", new TLiveCounted(Alive));
    ASSERT_EQ(Alive, 2);
    FreeStringListObjects(List);
    EXPECT_EQ(Alive, 0);
    EXPECT_EQ(List.Count(), 3);
    EXPECT_EQ(List.Strings(2), "c");
    EXPECT_EQ(List.Objects(0), nullptr);
}
