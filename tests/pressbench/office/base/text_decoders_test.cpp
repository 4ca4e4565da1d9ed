/*
 * Checks the mapping of Arabic presentation forms to base letters and the decoding of byte strings
 * by code page. The buffer tests read one device several times, so each expectation depends on
 * where the read before it stopped.
 */
#include "pressbench/office/base/text_decoders.h"

#include <QBuffer>

#include <gtest/gtest.h>

TEST(TextDecoders, ArabicPresentationForms)
{
    EXPECT_EQ(ArabicPresentationToBase(0xFEDF), 0x0644);  // lam, initial form
    EXPECT_EQ(ArabicPresentationToBase(0xFE8D), 0x0627);  // alef, isolated form
    EXPECT_EQ(ArabicPresentationToBase(0xFB50), 0x0671);
    // A ligature stands for two letters and has no single base letter, so it gives -1 like any
    // unmapped code.
    EXPECT_EQ(ArabicPresentationToBase(0xFEFB), -1);  // lam-alef ligature
    EXPECT_EQ(ArabicPresentationToBase(0xFEFF), -1);
    EXPECT_EQ(ArabicPresentationToBase(0x0644), -1);
    int Mapped = 0;
    // Zero means that no mapped code has been found yet, which works because the scan starts far
    // above zero.
    int First = 0, Last = 0;
    for (int C = 0xFB50; C <= 0xFEFF; ++C)
        if (ArabicPresentationToBase(C) >= 0) {
            First = First ? First : C;
            Last = C;
            ++Mapped;
        }
    // The count catches an entry lost or added in the middle of the range, which the two end
    // points would miss.
    EXPECT_EQ(Mapped, 242);
    EXPECT_EQ(First, 0xFB50);
    EXPECT_EQ(Last, 0xFEF4);
}

TEST(TextDecoders, CodePagesAndAscii)
{
    QBuffer Buffer;
    Buffer.setData("\x80\xE9xyz\xC3\xA9");
    Buffer.open(QIODevice::ReadOnly);
    // Code page 0 decodes as Windows-1252, where 0x80 is the euro sign. The next read goes on at
    // the third byte.
    EXPECT_EQ(ReadCodePageString(Buffer, 2, 0), QString::fromUtf8("€é"));
    EXPECT_EQ(ReadCodePageString(Buffer, 3, 1251), QStringLiteral("xyz"));
    EXPECT_EQ(ReadCodePageString(Buffer, 10, 65001), QString::fromUtf8("é"));  // short read
    EXPECT_EQ(ReadCodePageString(Buffer, 4, 1252), QString());

    // Bytes above 127 become one question mark each, so the two-byte UTF-8 letter gives two.
    EXPECT_EQ(AsciiBytesToString("ab\xC3\xA9z", 1, 4), QStringLiteral("b??z"));
    EXPECT_EQ(AsciiBytesToString("abc", 2, 100), QStringLiteral("c"));
    EXPECT_EQ(AsciiBytesToString("abc", 5, 1), QString());

    const QByteArray Cyrillic("\xCF\xF0\xE8\xE2\xE5\xF2");  // "Привет" in 1251
    EXPECT_EQ(BytesToUnicode(Cyrillic, 1251), QString::fromUtf8("Привет"));
    // Start and count are in bytes: three from index 2 are E8 E2 E5. A count beyond the end is
    // cut, and a start beyond it gives an empty string.
    EXPECT_EQ(BytesToUnicode(Cyrillic, 1251, 2, 3), QString::fromUtf8("иве"));
    EXPECT_EQ(BytesToUnicode(Cyrillic, 1251, 4, 100), QString::fromUtf8("ет"));
    EXPECT_EQ(BytesToUnicode("\x80", 0), QString::fromUtf8("€"));
    EXPECT_EQ(BytesToUnicode(QByteArray(), 1252), QString());
    EXPECT_EQ(BytesToUnicode("abc", 1252, 7, -1), QString());
}

TEST(TextDecoders, MacRomanCodePage)
{
    // 10000 is Mac Roman, not Windows-1252.
    EXPECT_EQ(BytesToUnicode("\x8A\xA5", 10000), QString::fromUtf8("ä•"));
    QBuffer Buffer;
    Buffer.setData("\x8E");
    Buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(ReadCodePageString(Buffer, 1, 10000), QString::fromUtf8("é"));
    EXPECT_TRUE(CanDecodeCodePage(10000));
    EXPECT_TRUE(CanDecodeCodePage(1253));
    // Page 0 is not reported as decodable, although the decoders above accept it and fall back to
    // Windows-1252.
    EXPECT_FALSE(CanDecodeCodePage(0));
}
