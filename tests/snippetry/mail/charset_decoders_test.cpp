#include "snippetry/mail/charset_decoders.h"

#include <gtest/gtest.h>

namespace {

TEST(CharsetDecoders, NamesAndCodePagesThatHaveDecoders)
{
    for (const char* Name : {"UTF-8", "utf-16", "windows-1257", "Windows-1251", "koi8-ru", "iso-2022-jp1",
                             "iso-2022-jp2", "euc_tw", "ces_big5", "big5", "iso2022_kr", "cp1125", "windows-1163"})
        EXPECT_TRUE(GetDecoderByCharsetName(Name)) << Name;
    for (const char* Name : {"utf8", "cp853", "windows1252", "", "latin1"})
        EXPECT_FALSE(GetDecoderByCharsetName(Name)) << Name;
    for (const quint16 CodePage :
         {437, 874, 936, 1252, 1258, 1361, 1200, 1201, 21866, 28591, 28599, 28605, 50220, 50225, 65000, 65001})
        EXPECT_TRUE(GetDecoderByCodePage(CodePage)) << CodePage;
    for (const quint16 CodePage : {1257, 20127, 28600, 28603, 0, 858})
        EXPECT_FALSE(GetDecoderByCodePage(CodePage)) << CodePage;
}

TEST(CharsetDecoders, DecodeAnsiString)
{
    struct TCase
    {
        const char* Charset;
        QByteArray Bytes;
        QString Text;
    };
    const TCase Cases[] = {
        {"utf-8", "\xC3\x28", "("},
        {"utf-8", "\xF0\x9F\x98\x80", QString::fromUtf16(u"\xD83D\xDE00")},
        {"windows-1257", "\xE0", QString(QChar(0x0105))},
        {"big5", "a\xA4\x40 b", QString(QChar(0x4E00))},
        {"ces_big5", "a\xA4\x40 b", "a" + QString(QChar(0x4E00)) + " b"},
        {"utf-16", QByteArray("\xFE\xFF\x00\x41", 4), "A"},
        {"iso-2022-jp1", "\x1B$B\x30\x21\x1B(Bx", QString(QChar(0x4E9C)) + "x"},
    };
    for (const TCase& Case : Cases) {
        const TCharDecoderPtr Decoder = GetDecoderByCharsetName(Case.Charset);
        EXPECT_EQ(DecodeAnsiString(Case.Bytes, Decoder.get()), Case.Text) << Case.Charset;
    }
    EXPECT_EQ(DecodeAnsiString("\xD0\x9F", GetDecoderByCodePage(65001).get()), QString(QChar(0x041F)));
    // Without a decoder the bytes are ANSI text.
    EXPECT_EQ(DecodeAnsiString("plain \xC3\xA9", nullptr), QString::fromUtf8("plain \u00E9"));
    EXPECT_EQ(DecodeAnsiString(QByteArray(), GetDecoderByCodePage(1252).get()), QString());
}

}  // namespace
