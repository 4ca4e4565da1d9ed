/*
 * Checks the Base64 encoders against fixed vectors and each other, and decodes their output back
 * to the original bytes. The raw form is one unbroken line, the MIME form is wrapped with CRLF,
 * and one decoder has to read both.
 */
#include "pressbench/dom/ht_base64.h"

#include <gtest/gtest.h>

#include <vector>

TEST(HtBase64, RawEncodingHasNoLineBreaks)
{
    struct Case
    {
        QByteArray Raw;
        QString Text;
    };
    const std::vector<Case> Cases = {
        // RFC 4648 test vectors
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Raw.toStdString());
        EXPECT_EQ(Base64EncodeRaw(C.Raw), C.Text);
        EXPECT_EQ(Base64DecodeToBytes(C.Text), C.Raw);
    }
    const QByteArray Long(1000, 'x');
    // Each started group of three bytes gives four characters: 1000 bytes make 334 groups and 1336
    // characters.
    EXPECT_EQ(Base64EncodeRaw(Long).size(), 4 * ((1000 + 2) / 3));
    EXPECT_FALSE(Base64EncodeRaw(Long).contains(u'\n'));
}

TEST(HtBase64, MimeEncodingBreaksLinesAt76)
{
    struct Case
    {
        int Bytes;
        QList<int> LineLengths;
    };
    // 57 bytes are 19 groups, exactly 76 characters. A break comes only between lines, so 114
    // bytes give two full lines and no empty third one.
    const std::vector<Case> Cases = {
        {57, {76}},  // exactly one full line: no break
        {58, {76, 4}},
        {114, {76, 76}},
        {200, {76, 76, 76, 40}},
    };
    QByteArray All;
    for (int I = 0; I < 256; ++I)
        All.append(char(I));
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Bytes);
        const QByteArray Raw = All.repeated(2).left(C.Bytes);
        const QString Mime = BytesToBase64(Raw);
        QList<int> Lengths;
        for (const QString& Line : Mime.split("\r\n"))
            Lengths.append(int(Line.size()));
        EXPECT_EQ(Lengths, C.LineLengths);
        EXPECT_EQ(QString(Mime).remove("\r\n"), Base64EncodeRaw(Raw));
        EXPECT_EQ(Base64DecodeToBytes(Mime), Raw);  // line breaks are skipped
    }
    // The text is encoded as UTF-8 first: U+00E9 becomes the bytes C3 A9.
    EXPECT_EQ(Base64EncodeStr(QString::fromUtf16(u"\u00E9")), "w6k=");
}

TEST(HtBase64, DecodingSkipsForeignCharactersAndStopsAtPadding)
{
    EXPECT_EQ(Base64DecodeToBytes(u" Zm9v\tYmFy "), QByteArray("foobar"));
    // Padding ends the data, so the second group is dropped.
    EXPECT_EQ(Base64DecodeToBytes(u"Zg==Zm9v"), QByteArray("f"));
    EXPECT_EQ(Base64DecodeToBytes(u""), QByteArray());
}
