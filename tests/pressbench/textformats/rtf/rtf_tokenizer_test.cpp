#include "pressbench/textformats/rtf/rtf_tokenizer.h"

#include "rtf_test_support.h"

#include <gtest/gtest.h>

namespace {

// All tokens as "kind:text" (control words with their parameter).
QStringList Tokens(const QByteArray& Rtf, int CodePage = 0)
{
    TRTFTokenizer T(Rtf);
    // The page decodes the \'xx bytes, so it has to be in place before the first Next().
    T.CodePage = CodePage;
    QStringList Out;
    while (T.Next()) {
        QString S = QString::number(int(T.Token.Kind)) + u':' + T.Token.Text;
        // A Param of -1 stands for a word without a number, so \b gives "4:b" and \b0 gives
        // "4:b=0".
        if (T.Token.Kind == rtkControlWord && T.Token.Param != -1)
            S += u'=' + QString::number(T.Token.Param);
        Out << S;
    }
    return Out;
}

// Joins plain and escaped text, so a case need not care which kind of token brought a character.
QString TextOf(const QByteArray& Rtf, int CodePage = 0)
{
    TRTFTokenizer T(Rtf);
    T.CodePage = CodePage;
    QString Out;
    while (T.Next())
        if (T.Token.Kind == rtkText || T.Token.Kind == rtkEscapedText)
            Out += T.Token.Text;
    return Out;
}

struct TTextCase
{
    const char* Rtf;
    int CodePage;
    const char16_t* Text;
};

class RtfTokenizer : public ::testing::TestWithParam<TTextCase>
{};

TEST_P(RtfTokenizer, DecodesText)
{
    const TTextCase& C = GetParam();
    EXPECT_EQ(TextOf(C.Rtf, C.CodePage), QString::fromUtf16(C.Text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfTokenizer,
    ::testing::Values(TTextCase{"\\u8364?", 0, u"\u20ac"}, TTextCase{"\\u8364\\'80x", 0, u"\u20acx"},
                      TTextCase{"\\u-3913?", 0, u"\uf0b7"}, TTextCase{"\\'e9", 1252, u"\u00e9"},
                      TTextCase{"\\'C9\\'c9", 1252, u"\u00c9\u00c9"}, TTextCase{"\\'b0\\'a1", 936, u"\u554a"},
                      TTextCase{"\\'41 B", 0, u"A B"}, TTextCase{"a\\~b\\_c\\{d\\}", 0, u"a\u00a0b-c{d}"},
                      TTextCase{"line\r\nbreak", 0, u"linebreak"},
                      // Line breaks are not fallback characters; control words and braces end the
                      // fallback; an escaped symbol is one character.
                      TTextCase{"\\u28129\r\n?x", 0, u"\u6de1x"}, TTextCase{"\\u28129{x}", 0, u"\u6de1x"},
                      TTextCase{"\\u28129\\par x", 0, u"\u6de1x"}, TTextCase{"\\u28129\\\\x", 0, u"\u6de1x"},
                      // Mac pages are opened by their names, Greek and Turkish through ICU.
                      TTextCase{"\\'c1", 10029, u"\u0143"}, TTextCase{"\\'c1\\'e1", 10006, u"\u039d\u03b1"},
                      TTextCase{"\\'da", 10081, u"\u011e"},
                      // Arabic, Hebrew and Thai through tables of their own.
                      TTextCase{"\\'e0", 10005, u"\u05d0"}, TTextCase{"\\'a1", 10021, u"\u0e01"},
                      // The CJK pages through the standards they extend.
                      TTextCase{"\\'93\\'fa\\'96\\'7b", 10001, u"\u65e5\u672c"},
                      TTextCase{"\\'a4\\'a4", 10002, u"\u4e2d"}, TTextCase{"\\'c7\\'d1", 10003, u"\ud55c"},
                      TTextCase{"\\'b0\\'a1", 10008, u"\u554a"},
                      // A pseudo code page decodes as 1252.
                      TTextCase{"\\'e9", 445, u"\u00e9"}));

TEST(RtfTokenizerWords, ControlWordsAndDelimiters)
{
    // The blank after \b ends the word and is not part of the text, and a semicolon is a token of
    // its own.
    EXPECT_EQ(Tokens("{\\b text\\b0;}"), (QStringList{"0:", "4:b", "2:text", "4:b=0", "7:;", "1:"}));
    EXPECT_EQ(Tokens("\\fs-24x"), (QStringList{"4:fs=-24", "2:x"}));
}

TEST(RtfTokenizerWords, OverlongParameterSaturates)
{
    // Thirty digits do not fit in 64 bits. The value stops at the maximum instead of wrapping, and
    // the digits are still consumed to the last, so the next token is x.
    TRTFTokenizer T("\\fs123456789012345678901234567890 x");
    ASSERT_TRUE(T.Next());
    EXPECT_EQ(T.Token.Param, std::numeric_limits<qint64>::max());
    ASSERT_TRUE(T.Next());
    EXPECT_EQ(T.Token.Text, QStringLiteral("x"));
}

TEST(RtfTokenizerWords, HtmlRtfRegionIsDropped)
{
    TRTFTokenizer T("{\\rtf1 a\\htmlrtf {\\b x}\\htmlrtf0 b}");
    QString Text;
    // No group depth is -1, so the check below also proves that an htmlrtf word was reported.
    int DepthAfter = -1;
    while (T.Next()) {
        if (T.Token.Kind == rtkText)
            Text += T.Token.Text;
        if (T.Token.Kind == rtkControlWord && T.Token.Text == u"htmlrtf")
            DepthAfter = T.GroupDepth;
    }
    // The dropped region gives no text, but its braces still count, so the depth is back at the
    // outer group's 1.
    EXPECT_EQ(Text, QStringLiteral("ab"));
    EXPECT_EQ(DepthAfter, 1);
}

TEST(RtfTokenizerWords, BinaryData)
{
    TRTFTokenizer T("\\bin5 ab}cd}");
    ASSERT_TRUE(T.Next());
    qsizetype Start = 0, Count = 0;
    // Called right after Next() has returned the \bin word. The range starts past the blank that
    // ends the word, and the brace among the five bytes is data, not the end of a group.
    ASSERT_TRUE(T.SkipBinaryData(Start, Count));
    EXPECT_EQ(T.Bytes().mid(Start, Count), QByteArray("ab}cd"));
    // 500 bytes are announced and three follow, so the call returns false.
    TRTFTokenizer Far("\\bin500 ab}");
    ASSERT_TRUE(Far.Next());
    EXPECT_FALSE(Far.SkipBinaryData(Start, Count));
}

TEST(RtfTokenizerWords, TitlePagesAndFacingPages)
{
    TRTFTokenizer T("{\\rtf1\\facingp a\\sect\\titlepg b\\sect c\\par\\facingp0}");
    // The flags are gathered while tokens are read, so the input is run to its end before they are
    // asked for.
    while (T.Next()) {
    }
    EXPECT_FALSE(T.TitlePageOf(0));
    EXPECT_TRUE(T.TitlePageOf(1));
    // Index 7 lies past the last section and still gets an answer, the same as for the section
    // that set \titlepg.
    EXPECT_TRUE(T.TitlePageOf(7));
    // The closing \facingp0 does not take the earlier \facingp back.
    EXPECT_TRUE(T.FacingPages);
}

TEST(RtfTokenizerWords, UnicodeSkipCountFollowsTheGroups)
{
    EXPECT_EQ(rtftest::Text("{\\rtf1{\\uc0\\u8364?}\\u8364?}"), QString::fromUtf16(u"\u20ac?\u20ac\r\n"));
}

TEST(RtfTokenizerWords, LanguageWithoutCodePageDecodesAs1252)
{
    // The escapes before and after the plain t both decode, so the fallback page lasts beyond the
    // first one.
    EXPECT_EQ(rtftest::Text("{\\rtf1\\lang1093 \\'e9t\\'e9}"), QString::fromUtf16(u"\u00e9t\u00e9\r\n"));
}

}  // namespace
