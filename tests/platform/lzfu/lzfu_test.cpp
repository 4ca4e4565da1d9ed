#include "platform/lzfu/lzfu.h"

#include <gtest/gtest.h>

#include <QtEndian>

namespace {

// The compressed example of the published format description.
const QByteArray PublishedExample = QByteArray::fromHex("2d0000002b0000004c5a4675f1c5c7a703000a0072637067313235423"
                                                        "20af32068656c090020627705b06c647d0a800fa0");
const QByteArray PublishedText = "{\\rtf1\\ansi\\ansicpg1252\\pard hello world}\r\n";

TEST(Lzfu, PublishedExampleDecompresses)
{
    quint32 Size = 0;
    ASSERT_TRUE(LzfuGetUncompressedSize(PublishedExample, Size));
    EXPECT_EQ(Size, quint32(PublishedText.size()));
    QByteArray Rtf;
    ASSERT_TRUE(LzfuDecompress(PublishedExample, Rtf));
    EXPECT_EQ(Rtf, PublishedText);
}

TEST(Lzfu, CompressRoundTrips)
{
    const QByteArray Inputs[] = {
        "",
        PublishedText,
        "{\\rtf1\\ansi\\fromhtml1 {\\*\\htmltag <p>}" + QByteArray(5000, 'x') + "abcabcabcabc}",
        QByteArray("\x00\x01\xff\xfe", 4).repeated(300),
    };
    for (const QByteArray& Input : Inputs) {
        const QByteArray Packed = LzfuCompress(Input);
        QByteArray Rtf;
        ASSERT_TRUE(LzfuDecompress(Packed, Rtf)) << Input.left(40).constData();
        EXPECT_EQ(Rtf, Input);
    }
    EXPECT_LT(LzfuCompress(QByteArray(5000, 'x')).size(), 1000);
}

TEST(Lzfu, BadInputFails)
{
    QByteArray BadCrc = PublishedExample;
    BadCrc[20] = char(BadCrc[20] ^ 1);
    QByteArray TooLarge = PublishedExample;
    qToLittleEndian<quint32>(quint32(100) << 20, TooLarge.data() + 4);
    QByteArray Small = PublishedExample;
    qToLittleEndian<quint32>(10, Small.data() + 4);  // declares less than the runs give
    const QByteArray Cases[] = {QByteArray(), PublishedExample.left(15), PublishedExample.left(30), BadCrc, TooLarge,
                                Small,        QByteArray(16, 'A')};
    for (const QByteArray& Case : Cases) {
        QByteArray Rtf = "old";
        EXPECT_FALSE(LzfuDecompress(Case, Rtf));
        EXPECT_TRUE(Rtf.isEmpty());
    }
    quint32 Size = 0;
    EXPECT_FALSE(LzfuGetUncompressedSize(TooLarge, Size));
    EXPECT_TRUE(LzfuGetUncompressedSize(TooLarge, Size, quint32(200) << 20));
}

TEST(Lzfu, UncompressedFormIsCopied)
{
    QByteArray Mela(16, '\0');
    qToLittleEndian<quint32>(12 + 5, Mela.data());
    qToLittleEndian<quint32>(5, Mela.data() + 4);
    qToLittleEndian<quint32>(0x414C454D, Mela.data() + 8);
    Mela += "{\\rt}";
    QByteArray Rtf;
    ASSERT_TRUE(LzfuDecompress(Mela, Rtf));
    EXPECT_EQ(Rtf, "{\\rt}");
}

}  // namespace
