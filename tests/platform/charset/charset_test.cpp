/*
 * Checks decoding of bytes in named charsets and numbered code pages, and the guessing of a code
 * page from content. The decoders work through the input step by step, so the samples stress the
 * edges: broken sequences, truncated ends and shift states. Lookups that find nothing answer with
 * false, an empty name or 0, not with an exception.
 */
#include "platform/charset/char_decoder.h"
#include "platform/charset/charset_detect.h"

#include <gtest/gtest.h>

namespace {

TEST(CharDecoder, StepsCharacterByCharacter)
{
    struct TCase
    {
        const char* Charset;
        QByteArray Bytes;
        QString Text;
    };
    // C3 opens a two-byte sequence that 28 cannot continue, so C3 is dropped and "(" is still
    // read. The ISO-2022-JP escapes switch character sets and yield no text themselves.
    const TCase Cases[] = {
        {"UTF-8", "\xC3\x28", "("},
        {"UTF-8", "\xF0\x9F\x98\x80", QString::fromUcs4(U"\U0001F600")},
        {"UTF-8", "a\xE2\x82", "a"},  // truncated at the end
        {"CP1251", "\xCF", QString(QChar(0x041F))},
        {"UTF-16", QByteArray("\xFF\xFE\x41\x00", 4), "A"},
        {"ISO-2022-JP", "\x1B$B\x30\x21\x1B(Ba", QString(QChar(0x4E9C)) + "a"},
    };
    for (const TCase& Case : Cases) {
        const TCharDecoderPtr Decoder = CreateIconvDecoder(Case.Charset);
        ASSERT_TRUE(Decoder) << Case.Charset;
        EXPECT_EQ(DecodeBytes(*Decoder, Case.Bytes), Case.Text) << Case.Charset;
    }
    EXPECT_FALSE(CreateIconvDecoder("NO-SUCH-SET"));
}

TEST(CharDecoder, BareBig5DropsAscii)
{
    const QByteArray Mixed = "a\xA4\x40z";
    // A4 40 is one character, U+4E00; the single bytes around it vanish here but stay with the
    // full BIG5 decoder.
    EXPECT_EQ(DecodeBytes(*CreateBig5OnlyDecoder(), Mixed), QString(QChar(0x4E00)));
    EXPECT_EQ(DecodeBytes(*CreateIconvDecoder("BIG5"), Mixed), "a" + QString(QChar(0x4E00)) + "z");
}

TEST(CharDecoder, CodePages)
{
    QString Text;
    EXPECT_TRUE(TryDecodeCodePage("\xCF\xF0", 1251, Text));
    EXPECT_EQ(Text, QString::fromUtf8("Пр"));
    EXPECT_FALSE(TryDecodeCodePage("x", 4242, Text));
    EXPECT_FALSE(TryDecodeCodePage("\xFF", 65001, Text));
    // Unlike the Try variant, an unknown page still gives text, with 80 read as in Windows-1252.
    EXPECT_EQ(DecodeCodePage("\x80", 4242), QString(QChar(0x20AC)));
    EXPECT_EQ(IconvNameOfCodePage(28592), "ISO-8859-2");
    EXPECT_EQ(IconvNameOfCodePage(1252), "CP1252");
    EXPECT_TRUE(IconvNameOfCodePage(99999).isEmpty());
}

TEST(CharsetDetect, NamesAndCodePages)
{
    const QString Russian = QString::fromUtf8("Привет, как дела? Это проверка русского текста в кодировке. "
                                              "Съешь же этих мягких французских булок, да выпей чаю.");
    // Windows-1251 puts А..я at C0..FF.
    QByteArray Cp1251;
    // П is U+041F: 41F - 410 + C0 = CF. Spaces and punctuation are ASCII and keep their value.
    for (const QChar C : Russian)
        Cp1251 += C.unicode() >= 0x410 && C.unicode() <= 0x44F ? char(C.unicode() - 0x410 + 0xC0) : char(C.unicode());
    EXPECT_EQ(DetectCodePage(Cp1251), 1251u);
    EXPECT_EQ(DetectCodePage(Russian.toUtf8()), 65001u);
    EXPECT_EQ(CodePageOfCharsetName("windows-1251"), 1251u);
    EXPECT_EQ(CodePageOfCharsetName("ISO-8859-5"), 28595u);
    EXPECT_EQ(CodePageOfCharsetName("koi8-r"), 20866u);
    EXPECT_EQ(CodePageOfCharsetName("IBM866"), 866u);
    EXPECT_EQ(CodePageOfCharsetName("nonsense"), 0u);
    EXPECT_EQ(DetectCodePage(QByteArray()), 0u);
}

}  // namespace
