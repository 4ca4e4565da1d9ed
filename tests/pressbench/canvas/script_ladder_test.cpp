// The script font-fallback ladder: script classes of code points, the
// ladders, the CJK census and the CJK locale of a text.
#include "pressbench/canvas/ladder/script_font_ladder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Tests how a character or a text leads to a list of fallback fonts. A code point is mapped to a
// script, and the script with a CJK hint selects a ladder of family names, many of which end in a
// common CJK tail. For Han characters the hint matters, and it can be derived from a census that
// counts kana, hangul and Han in a text. The locale tests go further and separate simplified from
// traditional Chinese by what the GBK and Big5 code pages can write.
QStringList Ladder(int Script, TQmCJKHint Hint = qmHintNone)
{
    // The old entry must vanish, which shows that the call replaces the list even when the ladder
    // is empty.
    QStringList Families{QStringLiteral("stale")};
    GetScriptFontLadder(Script, Hint, Families);
    return Families;
}

QString LocaleOf(const QString& Text, const QString& Hint = QString(), qint32 CodePage = 0)
{
    // A text without a CJK locale must overwrite this with an empty string, not leave it as it
    // was.
    QString Locale = QStringLiteral("stale");
    CJKLocaleOfText(Text, Hint, CodePage, Locale);
    return Locale;
}

TQmCJKCensus Census(qint32 Kana, qint32 Hangul, qint32 Han)
{
    TQmCJKCensus C;
    C.Kana = Kana;
    C.Hangul = Hangul;
    C.Han = Han;
    return C;
}

}  // namespace

TEST(ScriptLadder, CodePointTableEdges)
{
    struct TCase
    {
        qint32 CodePoint;
        TQmScript Script;
    };
    // Many entries sit on either side of a range edge, such as 0x24F and 0x250 or 0xFF64 and
    // 0xFF65. Negative values, surrogates and values above 0x10FFFF must give the fallback class.
    const std::vector<TCase> Cases = {
        {0x41, qmScLatin},    {0x40, qmScOther},      {0x31, qmScOther},      {0x24F, qmScLatin},
        {0x250, qmScOther},   {0x370, qmScLatin},     {0x52F, qmScLatin},     {0x530, qmScArmenian},
        {0x5D0, qmScHebrew},  {0xFB1D, qmScHebrew},   {0x3000, qmScHan},      {0x3040, qmScKana},
        {0x30FF, qmScKana},   {0x3100, qmScBopomofo}, {0x3130, qmScHangul},   {0x31A0, qmScBopomofo},
        {0x31C0, qmScOther},  {0x31F0, qmScOther},    {0xFF65, qmScOther},    {0xFF64, qmScHan},
        {0xE000, qmScPUA},    {0xF0000, qmScSPUA},    {0x1F600, qmScEmoji},   {0x20AC, qmScOther},
        {0x205E, qmScSymbol}, {0x205F, qmScOther},    {0xD7FF, qmScHangul},   {0xD800, qmScOther},
        {0xDFFF, qmScOther},  {0x20000, qmScHanSMP},  {0x3134F, qmScHanSMP},  {0x110000, qmScOther},
        {-5, qmScOther},      {0xFFFFD, qmScSPUA},    {0x1C90, qmScGeorgian}, {0x18B0, qmScCherokee},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(ScriptOfCodePoint(C.CodePoint), C.Script) << std::hex << C.CodePoint;
}

TEST(ScriptLadder, Ladders)
{
    const QStringList Tail = CommonCJKTail();
    ASSERT_EQ(Tail.size(), 8);
    EXPECT_EQ(Ladder(qmScLatin).size(), 14);
    // Six families of its own come before the eight of the tail, which makes 14.
    EXPECT_EQ(Ladder(qmScLatin).mid(6), Tail);
    // The hint puts the fonts of its language first and keeps the other CJK fonts behind them, so
    // a character missing from the first group can still be found.
    EXPECT_EQ(Ladder(qmScHan, qmHintJapanese),
              (QStringList{"MS Gothic", "Yu Gothic", "Meiryo", "Microsoft YaHei", "SimSun", "Malgun Gothic", "Gulim",
                           "Batang", "Segoe UI Symbol"}));
    EXPECT_EQ(Ladder(qmScHan, qmHintKorean),
              (QStringList{"Malgun Gothic", "Gulim", "Batang", "Dotum", "Microsoft YaHei", "SimSun", "MS Gothic",
                           "Yu Gothic", "Segoe UI Symbol"}));
    EXPECT_EQ(Ladder(qmScHan, qmHintNone), Tail);
    EXPECT_EQ(Ladder(qmScHan, qmHintChinese), Tail);
    const QStringList Symbol = Ladder(qmScSymbol);
    EXPECT_EQ(Symbol.size(), 8);
    EXPECT_EQ(Symbol.front(), QStringLiteral("Segoe UI Symbol"));
    // The family moves to the front and is not repeated further down, so the list has no
    // duplicate.
    EXPECT_EQ(Symbol.count(QStringLiteral("Segoe UI Symbol")), 1);
    // Private-use characters of the basic plane have no agreed shape, and no family is offered for
    // them.
    EXPECT_TRUE(Ladder(qmScPUA).isEmpty());
    EXPECT_EQ(Ladder(qmScEmoji), (QStringList{"Segoe UI Symbol", "Segoe UI Emoji"}));
    EXPECT_EQ(Ladder(qmScOther), Tail);
    // A script number outside the table gets the common tail, above and below the range alike.
    EXPECT_EQ(Ladder(77), Tail) << "out of range";
    EXPECT_EQ(Ladder(-1), Tail);
    EXPECT_EQ(Ladder(qmScIndic), (QStringList{"Nirmala UI", "Mangal", "Segoe UI Symbol"}));

    QStringList Families;
    // The same list is passed to each call below, so every function has to clear it before filling
    // it.
    FallbackFontsForCodePoint(0xF0000, qmHintNone, Families);
    EXPECT_EQ(Families, QStringList({"HCR Batang", "HCR Dotum"}) + Tail);
    FallbackFontsForCodePoint(0xE000, qmHintNone, Families);
    EXPECT_TRUE(Families.isEmpty());

    EXPECT_TRUE(IsCurrencySymbolChar(0x20AC));
    // The currency block ends at 0x20CF, so this is the first code point after it.
    EXPECT_FALSE(IsCurrencySymbolChar(0x20D0));
    GetDefaultFontLadder(Families);
    EXPECT_EQ(Families, (QStringList{"Segoe UI", "Arial", "Tahoma", "Times New Roman", "Microsoft Sans Serif"}));
    EXPECT_TRUE(IsMathAlphanumericChar(0x1D400));
    // The mathematical block ends at 0x1D7FF, so this is the first code point after it.
    EXPECT_FALSE(IsMathAlphanumericChar(0x1D800));
    GetMathFontLadder(Families);
    EXPECT_EQ(Families, (QStringList{"Segoe UI Symbol", "Cambria Math"}));
    // Case and surrounding white space are ignored, but the name must be complete, as the next
    // check shows.
    EXPECT_TRUE(IsArialUnicodeMS(QStringLiteral("\t ARIAL unicode ms  ")));
    EXPECT_FALSE(IsArialUnicodeMS(QStringLiteral("Arial Unicode")));
}

TEST(ScriptLadder, CensusThresholds)
{
    struct TCase
    {
        TQmCJKCensus Census;
        TQmCJKHint Hint;
    };
    // Three kana beside 57 Han, 3 in 60 or 5 percent, still mean Japanese; one more Han makes the
    // text Chinese. Hangul needs half, so 3 of 6 is Korean and 3 of 7 is not. Two kana or two
    // hangul alone are too few for a decision.
    const std::vector<TCase> Cases = {
        {Census(3, 0, 57), qmHintJapanese}, {Census(3, 0, 58), qmHintChinese}, {Census(2, 0, 0), qmHintNone},
        {Census(0, 3, 3), qmHintKorean},    {Census(0, 3, 4), qmHintChinese},  {Census(0, 2, 0), qmHintNone},
        {Census(0, 0, 0), qmHintNone},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(ClassifyCJKCensus(C.Census), C.Hint)
            << C.Census.Kana << " " << C.Census.Hangul << " " << C.Census.Han;
}

TEST(ScriptLadder, CensusCountsCodePoints)
{
    TQmCJKCensus C;
    // A null text is refused even though -1 asks to read up to the NUL.
    EXPECT_FALSE(C.CountText(nullptr, -1));
    // Kana, a prolonged-sound mark (not counted), hangul, Han, bopomofo,
    // a Han character of the SMP, then a NUL that ends the text.
    const char16_t Text[] = {0x3042, 0x30FC, 0xAC00, 0x4E2D, 0x3105, 0xD840, 0xDC00, 0, 0x3042};
    EXPECT_TRUE(C.CountText(Text, -1));
    EXPECT_EQ(C.Kana, 1);
    EXPECT_EQ(C.Hangul, 1);
    // The two are 0x4E2D and the surrogate pair, which counts as one character; the bopomofo
    // letter is not counted.
    EXPECT_EQ(C.Han, 2);
    EXPECT_TRUE(C.CountText(Text, 9)) << "the NUL still ends it";
    // Counts add up over calls. The second pass adds one kana, not two, because the one behind the
    // NUL is not reached.
    EXPECT_EQ(C.Kana, 2);

    // The count limit falls between the halves of a surrogate pair.
    TQmCJKCensus Pair;
    const char16_t Smp[] = {0xD840, 0xDC00, 0};
    // Half a pair is no character, so nothing is counted, and the second half beyond the limit
    // must not be used.
    EXPECT_FALSE(Pair.CountText(Smp, 1));
    EXPECT_EQ(Pair.Han, 0);
    EXPECT_TRUE(Pair.CountText(Smp, 2));
    EXPECT_EQ(Pair.Han, 1);
    EXPECT_FALSE(Pair.CountText(u"abc", 3));
}

TEST(ScriptLadder, CJKKinds)
{
    struct TCase
    {
        qint32 CodePoint;
        int Kind;
    };
    // Kind 1 is kana, 2 hangul, 3 Han, 4 bopomofo and 0 none of these. Marks such as 0x30FC give
    // 0, since they are not counted as kana in the census, and 0xD7A4 lies just behind the last
    // hangul syllable.
    const std::vector<TCase> Cases = {{0x3041, 1}, {0x309B, 0}, {0x30FB, 0},  {0x30FC, 0}, {0x31F0, 1}, {0xFF66, 1},
                                      {0xAC00, 2}, {0xD7A4, 0}, {0xD7B0, 2},  {0x4E00, 3}, {0x3000, 0}, {0x3105, 4},
                                      {0x3104, 0}, {0x31A0, 4}, {0x20000, 3}, {0x41, 0}};
    for (const TCase& C : Cases)
        EXPECT_EQ(CJKKindOfCodePoint(C.CodePoint), C.Kind) << std::hex << C.CodePoint;
}

TEST(ScriptLadder, LocaleOfText)
{
    // 中 is written by both GBK and Big5 hanzi rows; 国 by GBK only; 國 by
    // Big5 only.
    const QString Both = QStringLiteral("中中");
    struct TCase
    {
        const char* Name;
        QString Text;
        QString Hint;
        qint32 CodePage;
        QString Locale;
    };
    // The characters decide first: 国 gives zh-cn even with a hint and code page for Taiwan. On a
    // tie the code page 950 or 936 wins over the hint, then the hint decides, and zh-cn is the
    // default. Bopomofo gives no locale alone but tips a tie towards zh-tw.
    const std::vector<TCase> Cases = {
        {"no CJK", QStringLiteral("Hello"), QString(), 0, QString()},
        {"tie, hint in capitals", Both, QStringLiteral(" ZH-HK"), 0, QStringLiteral("zh-tw")},
        {"tie, hant", Both, QStringLiteral("zh-Hant-TW"), 0, QStringLiteral("zh-tw")},
        {"tie, other hint", Both, QStringLiteral("en-us"), 0, QStringLiteral("zh-cn")},
        {"tie, no hint", Both, QString(), 0, QStringLiteral("zh-cn")},
        {"tie, code page 950", Both, QStringLiteral("en-us"), 950, QStringLiteral("zh-tw")},
        {"tie, code page 936", Both, QStringLiteral("zh-tw"), 936, QStringLiteral("zh-cn")},
        {"simplified", QStringLiteral("国中"), QStringLiteral("zh-tw"), 950, QStringLiteral("zh-cn")},
        {"traditional", QStringLiteral("國中"), QString(), 936, QStringLiteral("zh-tw")},
        {"bopomofo alone", QStringLiteral("ㄅ"), QString(), 0, QString()},
        {"bopomofo tips a tie", QStringLiteral("中ㄅ"), QString(), 0, QStringLiteral("zh-tw")},
        {"kana", QStringLiteral("あいう中"), QString(), 0, QStringLiteral("ja-jp")},
        {"hangul", QStringLiteral("한국어"), QString(), 0, QStringLiteral("ko-kr")},
        {"lone surrogate", QString(QChar(0xD840)), QString(), 0, QString()},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(LocaleOf(C.Text, C.Hint, C.CodePage), C.Locale) << C.Name;

    // The argument here is a piece of text, not a locale tag, and the kind follows from its
    // characters. One Han character is enough for Chinese.
    EXPECT_EQ(CJKKindFromLocale(QStringLiteral("あいう")), qmHintJapanese);
    EXPECT_EQ(CJKKindFromLocale(QStringLiteral("한국어")), qmHintKorean);
    EXPECT_EQ(CJKKindFromLocale(QStringLiteral("國")), qmHintChinese);
    EXPECT_EQ(CJKKindFromLocale(QStringLiteral("abc")), qmHintNone);
}

TEST(ScriptLadder, DoubleByteTest)
{
    // In code page 936 the character is written as D6 D0, so its lead byte lies between B0 and F7.
    EXPECT_TRUE(IsDbcsLeadInRange(936, u'中', 0xB0, 0xF7));
    // In code page 950 it is A4 A4, so the lower limit of the range belongs to the range.
    EXPECT_TRUE(IsDbcsLeadInRange(950, u'中', 0xA4, 0xF9));
    EXPECT_FALSE(IsDbcsLeadInRange(950, u'国', 0xA4, 0xF9)) << "Big5 cannot write it";
    EXPECT_FALSE(IsDbcsLeadInRange(936, u'中', 0xE0, 0xF7)) << "lead byte outside the range";
    // The full range admits any lead byte, so here and for the surrogate and the unknown code page
    // only the conversion itself can make the result false.
    EXPECT_FALSE(IsDbcsLeadInRange(936, u'A', 0x00, 0xFF)) << "one byte";
    EXPECT_FALSE(IsDbcsLeadInRange(936, char16_t(0xD840), 0x00, 0xFF)) << "a lone surrogate";
    EXPECT_FALSE(IsDbcsLeadInRange(99999, u'中', 0x00, 0xFF)) << "no such code page";
}
