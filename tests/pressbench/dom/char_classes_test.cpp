/*
 * Checks the character helpers with literal code units: bidi classes, bracket mirroring, the
 * right-to-left guess, CJK ranges, surrogate decoding, cluster extents and the reordering of
 * visual text. The tests mostly loop over a table or a list of code points and stream the code
 * point or text into the message, so a failing row names itself. The emoji constants are joined
 * into longer clusters, and ContinuationAt turns an index into such a string into the three
 * pointers that the cluster function takes. Apart from these constants the tests share nothing.
 */
#include "pressbench/dom/char_classes.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <QString>

#include <vector>

namespace {

// U+0001F468 and U+0001F469 (man, woman), U+0001F3FB (light skin tone).
const QString Man = QStringLiteral(u"\U0001F468");
// Man, Woman and SkinTone take two UTF-16 units each and Zwj takes one. Positions in the tests
// count units, so in Man + Zwj + Woman the joiner is at 2 and Woman at 3 and 4.
const QString Woman = QStringLiteral(u"\U0001F469");
const QString SkinTone = QStringLiteral(u"\U0001F3FB");
const QString Zwj = QStringLiteral(u"\u200D");

// Pos may equal Text.size(); the second and third pointers are then equal and the call sees an
// empty rest.
int ContinuationAt(const QString& Text, int Pos)
{
    return ClusterContinuationLength(Text.constData(), Text.constData() + Pos, Text.constData() + Text.size());
}

}  // namespace

TEST(HtCharClasses, BidiClass)
{
    struct Case
    {
        char16_t Ch;
        THtTextRunBidi Expected;
    };
    // Several rows sit at the edge of a range: 0xFB1D, 0xFB50 and 0xFE70 open the Hebrew and
    // Arabic presentation forms, while 0xFEFF, at the end of the last of them, is neutral. 0x00D7
    // is neutral among Latin letters, and the CJK character 0x4E2D is neutral too, not
    // left-to-right.
    const std::vector<Case> Cases = {
        {u'a', bdLTR},       {u'Z', bdLTR},       {u'5', bdWeakLRT},   {u' ', bdNeutral},   {u'~', bdNeutral},
        {0x007F, bdLTR},     {0x0627, bdRTL},     {0x05D0, bdRTL},     {0x08FF, bdRTL},     {0xFB1D, bdRTL},
        {0xFB50, bdRTL},     {0xFE70, bdRTL},     {0xFEFF, bdNeutral}, {0x00D7, bdNeutral}, {0x00E9, bdLTR},
        {0x0E3F, bdNeutral}, {0x2000, bdNeutral}, {0x2010, bdNeutral}, {0x4E2D, bdNeutral}, {0x0410, bdLTR},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(CharBidiClass(QChar(C.Ch)), C.Expected) << std::hex << int(C.Ch);
}

TEST(HtCharClasses, NeutralCharacters)
{
    // The two lists hold neighbours: 0x0080 and 0x009F are in, 0x007F and 0x00A0 are out. 0x1FFF
    // is out although 0x1FFE and 0x2000 on either side are in, so a single range comparison across
    // them would fail here.
    for (const char16_t Ch : {0x0080, 0x009F, 0x00D7, 0x1FFE, 0x2000})
        EXPECT_TRUE(IsNeutralRangeChar(QChar(Ch))) << std::hex << int(Ch);
    for (const char16_t Ch : {0x007F, 0x00A0, 0x00C0, 0x1FFF, 0x2001})
        EXPECT_FALSE(IsNeutralRangeChar(QChar(Ch))) << std::hex << int(Ch);
    // 0x00A0 is neutral for this function but was refused by IsNeutralRangeChar above, so one
    // can't replace the other.
    for (const char16_t Ch : {u' ', u',', u'@', u'`', u'~', char16_t(0x00A0), char16_t(0x060C), char16_t(0x061F),
                              char16_t(0x06D4), char16_t(0x2014), char16_t(0x00AD), char16_t(0xFEFF), char16_t(0x00AB)})
        EXPECT_TRUE(IsBidiNeutralChar(QChar(Ch))) << std::hex << int(Ch);
    for (const char16_t Ch : {u'a', u'0', char16_t(0x0627), char16_t(0x2070)})
        EXPECT_FALSE(IsBidiNeutralChar(QChar(Ch))) << std::hex << int(Ch);
}

TEST(HtCharClasses, MirroredBrackets)
{
    const std::vector<std::pair<char16_t, char16_t>> Pairs = {{u'(', u')'}, {u'<', u'>'},     {u'[', u']'},
                                                              {u'{', u'}'}, {0x00AB, 0x00BB}, {0x2039, 0x203A}};
    // Both directions are checked, so mirroring twice has to give back the first character.
    for (const auto& [Open, Close] : Pairs) {
        EXPECT_EQ(MirrorBracketChar(QChar(Open)), QChar(Close));
        EXPECT_EQ(MirrorBracketChar(QChar(Close)), QChar(Open));
    }
    EXPECT_EQ(MirrorBracketChar(QChar(u'a')), QChar(u'a'));
    // A CJK corner bracket comes back unchanged, like a letter, although it has a closing partner.
    EXPECT_EQ(MirrorBracketChar(QChar(0x300C)), QChar(0x300C));
}

TEST(HtCharClasses, RightToLeftGuess)
{
    struct Case
    {
        QString Text;
        bool Expected;
    };
    const QString Hebrew3 = QStringLiteral(u"\u05E9\u05DC\u05DD");
    // In the border rows 3 of 30 letters is exactly a tenth and still counts as right-to-left,
    // while 3 of 31 falls short. The space is not part of the total.
    const std::vector<Case> Cases = {
        {QStringLiteral(u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645"), true},
        {QStringLiteral(u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD!"), true},
        {QStringLiteral(u"The word \u05E9\u05DC\u05D5\u05DD appears in this much longer English sentence."), false},
        // Three Hebrew letters against 27 or 28 Latin ones: the tenth is the border.
        {Hebrew3 + QStringLiteral(" ") + QString(27, u'x'), true},
        {Hebrew3 + QStringLiteral(" ") + QString(28, u'x'), false},
        {QStringLiteral(u"\u05D0 \u05D1 \u05D2"), false},  // no run of two
        {QStringLiteral(u"\u05D0\u05D1 123"), true},
        {QString(), false},
        {QStringLiteral("plain text"), false},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(TextLooksRTL(C.Text), C.Expected) << C.Text.toStdString();
}

TEST(HtCharClasses, CJKRanges)
{
    EXPECT_TRUE(HasCJKChars(QStringLiteral(u"abc\u4E2D\u6587")));
    EXPECT_TRUE(HasCJKChars(QStringLiteral(u"\u9FFF")));
    EXPECT_TRUE(HasCJKChars(QStringLiteral(u"\uF900")));
    EXPECT_TRUE(HasCJKChars(QStringLiteral(u"\uFAFF")));
    EXPECT_FALSE(HasCJKChars(QStringLiteral(u"\u304B\u306A")));  // kana
    // These three lie just outside the accepted blocks: before 0x4E00, after 0x9FFF and after
    // 0xFAFF. In one string, a wrong answer for one of them is enough to fail.
    EXPECT_FALSE(HasCJKChars(QStringLiteral(u"\u4DFF\uA000\uFB00")));
    EXPECT_FALSE(HasCJKChars(QString()));
}

TEST(HtCharClasses, LettersNumbersAndHarakat)
{
    EXPECT_TRUE(CharIsLetter(QChar(0x00E9)));
    EXPECT_TRUE(CharIsLetter(QChar(0x05D0)));
    EXPECT_FALSE(CharIsLetter(QChar(u'1')));
    EXPECT_TRUE(CharIsNumber(QChar(0x0663)));  // Arabic-Indic three
    // The fraction one half counts as a number, so a true result does not mean that the character
    // is a decimal digit.
    EXPECT_TRUE(CharIsNumber(QChar(0x00BD)));
    EXPECT_FALSE(CharIsNumber(QChar(u'x')));
    EXPECT_TRUE(IsArabicHaraka(QChar(0x064B)));
    EXPECT_TRUE(IsArabicHaraka(QChar(0x0653)));
    EXPECT_FALSE(IsArabicHaraka(QChar(0x0654)));
}

TEST(HtCharClasses, CodePointsAcrossSurrogates)
{
    // The units are 'a' at 0, the pair 0xD83D 0xDC68 at 1 and 2, and a lone 0xDC00 at 3.
    const QString Text = QStringLiteral("a") + Man + QStringLiteral(u"\xDC00");
    const QChar* Start = Text.constData();
    const QChar* End = Start + Text.size();
    int Len = -1;
    EXPECT_EQ(CodePointAt(Start + 1, End, Len), U'\U0001F468');
    EXPECT_EQ(Len, 2);
    EXPECT_EQ(CodePointAt(Start + 1, Start + 2, Len), char32_t(0xD83D));  // the pair is cut by the end
    EXPECT_EQ(Len, 1);
    EXPECT_EQ(CodePointAt(Start + 3, End, Len), char32_t(0xDC00));  // a lone low surrogate
    EXPECT_EQ(Len, 1);
    // The length is 0 at the end, so a loop that advances by Len has to test for the end itself or
    // it would stand still.
    EXPECT_EQ(CodePointAt(End, End, Len), char32_t(0));
    EXPECT_EQ(Len, 0);

    const QChar* CodePointStart = nullptr;
    EXPECT_EQ(CodePointBefore(Start, Start + 3, CodePointStart), U'\U0001F468');
    EXPECT_EQ(CodePointStart, Start + 1);
    EXPECT_EQ(CodePointBefore(Start, Start + 1, CodePointStart), char32_t(u'a'));
    EXPECT_EQ(CodePointStart, Start);
    EXPECT_EQ(CodePointBefore(Start + 2, Start + 3, CodePointStart), char32_t(0xDC68));  // its high half is outside
    EXPECT_EQ(CodePointBefore(Start, Start, CodePointStart), char32_t(0));
    EXPECT_EQ(CodePointStart, Start);
}

TEST(HtCharClasses, EmojiAndExtenders)
{
    // Regional indicators begin at 0x1F1E6 and are no emoji here, though 0x1F1E5 just before them
    // is. The skin tones are no emoji either; they count as extenders below.
    for (const char32_t c : {0x00A9u, 0x2764u, 0x1F1E5u, 0x1F600u, 0x1F468u, 0x1FC00u})
        EXPECT_TRUE(IsEmojiChar(c)) << std::hex << unsigned(c);
    for (const char32_t c : {0x41u, 0x1F1E6u, 0x1F3FBu, 0x27C0u})
        EXPECT_FALSE(IsEmojiChar(c)) << std::hex << unsigned(c);
    for (const char32_t c : {0x0301u, 0x093Eu, 0x20DDu, 0x3099u, 0xFE0Fu, 0x1F3FFu, 0xE0041u, 0xE0100u})
        EXPECT_TRUE(IsClusterExtender(c)) << std::hex << unsigned(c);
    // The joiner 0x200D is not an extender, because it continues a cluster under its own rule,
    // shown in GraphemeExtents.
    for (const char32_t c : {0x41u, 0x02FFu, 0x304Bu, 0x4E2Du, 0xAC00u, 0x200Du})
        EXPECT_FALSE(IsClusterExtender(c)) << std::hex << unsigned(c);
}

TEST(HtCharClasses, GraphemeExtents)
{
    struct Case
    {
        QString Text;
        int Pos;
        int Expected;
    };
    // Expected covers the one code point at Pos, not the rest of the cluster: at 2 in Man + Zwj +
    // Woman it is 1 for the joiner, and Woman's 2 units need another call at 3. With 32 selectors
    // after Man the joiner is at 34 and Woman at 35.
    const std::vector<Case> Cases = {
        {QStringLiteral(u"e\u0301"), 1, 1},       // combining acute after a letter
        {QStringLiteral(u" \u0301"), 1, 0},       // after a space
        {QStringLiteral(u"e\u0301"), 0, 0},       // at the start
        {QStringLiteral(u"e\u0301"), 2, 0},       // at the end
        {QStringLiteral(u"\u304B\u3099"), 1, 1},  // kana voicing mark
        {QStringLiteral(u"\u2764\uFE0F"), 1, 1},  // emoji presentation selector
        {QStringLiteral(u"ab"), 1, 0},
        {Man + Zwj + Woman, 2, 1},                  // the joiner itself
        {Man + Zwj + Woman, 3, 2},                  // woman after man and joiner
        {Man + Zwj + Woman, 4, 1},                  // the low half of a pair
        {Man + SkinTone + Zwj + Woman, 5, 2},       // past the skin tone
        {Man + SkinTone, 2, 2},                     // the skin tone
        {QStringLiteral("a") + Zwj + Woman, 2, 0},  // joined to a letter
        {QStringLiteral(u"a\xDC00"), 1, 0},         // a lone low surrogate
        {Man + QString(32, QChar(0xFE0F)) + Zwj + Woman, 35, 2},
        {Man + QString(33, QChar(0xFE0F)) + Zwj + Woman, 36, 0},  // only 32 extenders are passed
    };
    for (const Case& C : Cases)
        EXPECT_EQ(ContinuationAt(C.Text, C.Pos), C.Expected) << C.Text.toStdString() << " at " << C.Pos;
}

TEST(CharClasses, VisualOrderBecomesLogical)
{
    const QString Logical = QStringLiteral("\u0633\u0644\u0627\u0645");  // salam
    QString Visual = Logical;
    // Reversing by unit works because each of these letters is a single unit; a surrogate pair
    // would come out in the wrong order.
    std::reverse(Visual.begin(), Visual.end());
    EXPECT_EQ(VisualToLogicalText(Visual), QChar(0x200E) + Logical);
    // A date inside a right-to-left run keeps its digit order.
    const QString Dated = VisualToLogicalText(QStringLiteral("\u0628 12/05 \u0645"));
    EXPECT_EQ(Dated, QStringLiteral("\u200E\u0645 12/05 \u0628"));
    // Without right-to-left letters the text is returned as it is, with no 0x200E in front.
    EXPECT_EQ(VisualToLogicalText(QStringLiteral("plain 12")), QStringLiteral("plain 12"));
    // Brackets of the run are mirrored.
    EXPECT_EQ(VisualToLogicalText(QStringLiteral("\u0628(\u0645")), QStringLiteral("\u200E\u0645)\u0628"));
}
