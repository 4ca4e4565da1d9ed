#include "platform/codepage/windows_code_pages.h"

#include <gtest/gtest.h>

TEST(WindowsCodePages, DecodesSingleAndDoubleBytePages)
{
    struct TCase
    {
        unsigned CodePage;
        QByteArray Bytes;
        QString Text;
    } Cases[] = {
        {1252, "\x80\xE9", QString::fromUtf8("\u20AC\u00E9")}, {1251, "\xC0", QString::fromUtf8("\u0410")},
        {932, "\x82\xA0", QString::fromUtf8("\u3042")},        {936, "\xD6\xD0", QString::fromUtf8("\u4E2D")},
        {10000, "\x8E", QString::fromUtf8("\u00E9")},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(CodePageToUnicode(C.CodePage, C.Bytes), C.Text) << C.CodePage;
}

TEST(WindowsCodePages, EncodesAndReportsLoss)
{
    bool Lossless = false;
    EXPECT_EQ(UnicodeToCodePage(1252, QString::fromUtf8("\u00E9\u20AC"), &Lossless), QByteArray("\xE9\x80"));
    EXPECT_TRUE(Lossless);
    EXPECT_EQ(UnicodeToCodePage(1252, QString::fromUtf8("a\u4E2Db"), &Lossless), QByteArray("a?b"));
    EXPECT_FALSE(Lossless);
    // A lone surrogate is one unknown character, not the end of the text.
    EXPECT_EQ(UnicodeToCodePage(1252, QString(QChar(0xD800)) + "x", &Lossless), QByteArray("?x"));
}

TEST(WindowsCodePages, BadBytesAndUnknownPages)
{
    EXPECT_EQ(CodePageToUnicode(932, QByteArray("a\x82")), QString("a?"));
    EXPECT_FALSE(IsWindowsCodePage(65001));
    EXPECT_TRUE(IsWindowsCodePage(949));
    EXPECT_EQ(CodePageToUnicode(4242, QByteArray("\xE9")), QString::fromUtf8("\u00E9"));
}
