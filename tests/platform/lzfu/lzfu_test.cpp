/*
 * Checks the compressed RTF codec in both of its forms. The strict functions must reject any
 * header or checksum that doesn't fit the data, while the lenient one decodes what it can from the
 * same bytes. Most cases start from one known packed sample and damage a chosen header field or
 * cut its tail; others are packed by the compressor or built by hand.
 */
#include "platform/lzfu/lzfu.h"

#include <gtest/gtest.h>

#include <QtEndian>

namespace {

// The compressed example of the published format description.
const QByteArray PublishedExample = QByteArray::fromHex("2d0000002b0000004c5a4675f1c5c7a703000a0072637067313235423"
                                                        "20af32068656c090020627705b06c647d0a800fa0");
// 43 bytes long, which is the 0x2b in the second header field of the packed sample.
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
    // The cases cover no input, ordinary RTF, a run longer than the 4096-byte dictionary so that
    // it wraps, and binary data. The binary literal needs its explicit length 4 because it starts
    // with a zero byte.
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
    // One reference covers at most 17 bytes, so 5000 equal bytes need about 295 references of 2
    // bytes, some 37 control bytes and the 16-byte header: roughly 650 in all.
    EXPECT_LT(LzfuCompress(QByteArray(5000, 'x')).size(), 1000);
}

TEST(Lzfu, BadInputFails)
{
    QByteArray BadCrc = PublishedExample;
    // Byte 20 lies behind the 16-byte header, in the data that the stored CRC covers.
    BadCrc[20] = char(BadCrc[20] ^ 1);
    QByteArray TooLarge = PublishedExample;
    qToLittleEndian<quint32>(quint32(100) << 20, TooLarge.data() + 4);
    QByteArray Small = PublishedExample;
    qToLittleEndian<quint32>(10, Small.data() + 4);  // declares less than the runs give
    // 15 bytes is one short of a header, 30 bytes ends inside the data, and sixteen letters A make
    // a full header with an unknown signature.
    const QByteArray Cases[] = {QByteArray(), PublishedExample.left(15), PublishedExample.left(30), BadCrc, TooLarge,
                                Small,        QByteArray(16, 'A')};
    for (const QByteArray& Case : Cases) {
        // Starts non-empty, so the check below shows that a failure clears the output and doesn't
        // just leave it alone.
        QByteArray Rtf = "old";
        EXPECT_FALSE(LzfuDecompress(Case, Rtf));
        EXPECT_TRUE(Rtf.isEmpty());
    }
    quint32 Size = 0;
    EXPECT_FALSE(LzfuGetUncompressedSize(TooLarge, Size));
    // The declared 100 MiB fails under the default limit but passes once the caller raises the
    // limit to 200 MiB.
    EXPECT_TRUE(LzfuGetUncompressedSize(TooLarge, Size, quint32(200) << 20));
}

TEST(Lzfu, UncompressedFormIsCopied)
{
    QByteArray Mela(16, '\0');
    // The first field counts everything after itself: the 12 remaining header bytes and 5 bytes of
    // text.
    qToLittleEndian<quint32>(12 + 5, Mela.data());
    qToLittleEndian<quint32>(5, Mela.data() + 4);
    qToLittleEndian<quint32>(0x414C454D, Mela.data() + 8);
    Mela += "{\\rt}";
    QByteArray Rtf;
    ASSERT_TRUE(LzfuDecompress(Mela, Rtf));
    EXPECT_EQ(Rtf, "{\\rt}");
}

// The message reader's form: no size or CRC checks.
TEST(MsgLzfu, PublishedExampleAndDamagedHeaders)
{
    QByteArray Rtf;
    ASSERT_TRUE(LzfuDecompressLenient(PublishedExample, Rtf));
    EXPECT_EQ(Rtf, PublishedText);
    QByteArray BadCrcAndSizes = PublishedExample;
    // Bytes 0, 4 and 12 belong to the packed size, the plain size and the CRC. The signature at
    // bytes 8 to 11 stays intact, as it selects the form.
    BadCrcAndSizes[0] = char(0x7F);
    BadCrcAndSizes[4] = char(0x01);
    BadCrcAndSizes[12] = char(BadCrcAndSizes[12] ^ 0x55);
    ASSERT_TRUE(LzfuDecompressLenient(BadCrcAndSizes, Rtf));
    EXPECT_EQ(Rtf, PublishedText);
    EXPECT_FALSE(LzfuDecompressLenient(QByteArray("short"), Rtf));
}

TEST(MsgLzfu, MelaIsTheRestOfTheData)
{
    // Both size fields stay zero, so the text can only be found as whatever follows the header.
    QByteArray Mela(16, '\0');
    qToLittleEndian<quint32>(0x414C454D, Mela.data() + 8);
    Mela += "{\\rtf1 x}";
    QByteArray Rtf;
    ASSERT_TRUE(LzfuDecompressLenient(Mela, Rtf));
    EXPECT_EQ(Rtf, "{\\rtf1 x}");
}

TEST(MsgLzfu, StopsAtTheEndReference)
{
    QByteArray Packed = LzfuCompress("{\\rtf1 literal only}");
    QByteArray Rtf;
    // A reference to the current write position ends the stream, so the bytes appended here must
    // not be decoded.
    ASSERT_TRUE(LzfuDecompressLenient(Packed + "trailing bytes", Rtf));
    EXPECT_EQ(Rtf, "{\\rtf1 literal only}");
}

TEST(MsgLzfu, TruncatedInputKeepsWhatWasRead)
{
    QByteArray Rtf;
    // Leaves 8 bytes of data: a control byte, two references giving 12 and 4 bytes, and three
    // literals. That decodes to the first 19 bytes of the text.
    ASSERT_TRUE(LzfuDecompressLenient(PublishedExample.left(24), Rtf));
    EXPECT_TRUE(PublishedText.startsWith(Rtf));
    EXPECT_FALSE(Rtf.isEmpty());
    // A loose upper bound: a 2-byte reference gives at most 17 bytes, which is under 9 for each
    // input byte.
    EXPECT_LE(Rtf.size(), 8 * 9);
}

}  // namespace
