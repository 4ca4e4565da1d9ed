/*
 * Checks conversion between Windows code pages and Unicode in both directions, and the mapping
 * from charset numbers to pages. Bad input never stops a conversion in these cases: a question
 * mark takes the place of what cannot be converted.
 */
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
    // Starts as false, so the first check proves that the call sets it.
    bool Lossless = false;
    EXPECT_EQ(UnicodeToCodePage(1252, QString::fromUtf8("\u00E9\u20AC"), &Lossless), QByteArray("\xE9\x80"));
    EXPECT_TRUE(Lossless);
    // U+4E2D has no place in 1252, so one "?" replaces it and the flag turns false.
    EXPECT_EQ(UnicodeToCodePage(1252, QString::fromUtf8("a\u4E2Db"), &Lossless), QByteArray("a?b"));
    EXPECT_FALSE(Lossless);
    // A lone surrogate is one unknown character, not the end of the text.
    EXPECT_EQ(UnicodeToCodePage(1252, QString(QChar(0xD800)) + "x", &Lossless), QByteArray("?x"));
}

TEST(WindowsCodePages, BadBytesAndUnknownPages)
{
    // 82 opens a two-byte character in 932, but the text ends there.
    EXPECT_EQ(CodePageToUnicode(932, QByteArray("a\x82")), QString("a?"));
    EXPECT_FALSE(IsWindowsCodePage(65001));
    EXPECT_TRUE(IsWindowsCodePage(949));
    // An unknown page still decodes E9 as U+00E9.
    EXPECT_EQ(CodePageToUnicode(4242, QByteArray("\xE9")), QString::fromUtf8("\u00E9"));
}

TEST(WindowsCodePages, CharsetsGiveTheirAnsiCodePage)
{
    // 0 means that the charset has no page of its own, which also covers -1.
    const std::pair<int, unsigned> Cases[] = {{0, 1252},   {128, 932},  {129, 949},  {130, 1361}, {134, 936},
                                              {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255},
                                              {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},  {238, 1250},
                                              {1, 0},      {2, 0},      {77, 0},     {255, 0},    {-1, 0}};
    for (const auto& [Charset, CodePage] : Cases)
        EXPECT_EQ(CharsetAnsiCodePage(Charset), CodePage) << Charset;
}
