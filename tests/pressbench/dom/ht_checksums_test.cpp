/*
 * Checks a string CRC-32, MD5 and RC4 against known vectors, and RC4 also against itself. The CRC
 * test fills its table before reading it, and an RC4 state has to be keyed with RC4Init before it
 * can encrypt. That state advances with each byte processed, so decryption must start from a newly
 * keyed one.
 */
#include "pressbench/dom/ht_checksums.h"

#include <gtest/gtest.h>

#include <vector>

TEST(HtChecksums, StrCRC32)
{
    InitCrc32Table();
    EXPECT_EQ(Crc32Table()[1], 0x77073096u);
    EXPECT_EQ(Crc32Table()[255], 0x2D02EF8Du);
    // With no characters to process, the all-ones starting value comes back unchanged.
    EXPECT_EQ(StrCRC32(u""), 0xFFFFFFFFu);
    // The usual CRC-32 of "123456789" is CBF43926; there is no final inversion.
    EXPECT_EQ(StrCRC32(u"123456789"), ~0xCBF43926u);
    // Everything from the first U+0000 on is ignored.
    EXPECT_EQ(StrCRC32(QStringView(u"abc\0def", 7)), StrCRC32(u"abc"));
    // Guards the check before it, which would also pass if the function stopped after three
    // characters.
    EXPECT_NE(StrCRC32(u"abcdef"), StrCRC32(u"abc"));
    // Only the low byte of each character counts.
    EXPECT_EQ(StrCRC32(QString::fromUtf16(u"\u4161\u0162\uFF63")), StrCRC32(u"abc"));
}

TEST(HtChecksums, MD5AgainstRfc1321)
{
    struct Case
    {
        QByteArray Message;
        // Lower-case hex text, the form toHex returns, not the 16 raw bytes.
        QByteArray Digest;
    };
    // The last two messages have 62 and 80 bytes and need a second 64-byte block: 62 leaves too
    // little room for the padding and length, and 80 is longer than a block.
    const std::vector<Case> Cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {QByteArray("1234567890").repeated(8), "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Message.toStdString());
        EXPECT_EQ(MD5Bytes(C.Message).toHex(), C.Digest);
    }
}

TEST(HtChecksums, RC4AgainstRfc6229)
{
    struct Case
    {
        QByteArray Key;
        // Number of keystream bytes to pass over before the 16 that are compared.
        int Offset;
        QByteArray Stream;
    };
    // Builds the key bytes 1, 2, 3 and so on up to Len.
    const auto Key = [](int Len) {
        QByteArray K;
        for (int I = 1; I <= Len; ++I)
            K.append(char(I));
        return K;
    };
    const std::vector<Case> Cases = {
        {Key(5), 0, "b2396305f03dc027ccc3524a0a1118a8"},     {Key(5), 16, "6982944f18fc82d589c403a47a0d0919"},
        {Key(5), 4080, "068326a2118416d21f9d04b2cd1ca050"},  {Key(7), 0, "293f02d47f37c9b633f2af5285feb46b"},
        {Key(8), 0, "97ab8a1bf0afb96132f2f67258da15a8"},     {Key(16), 0, "9ac7cc9a609d1ef7b2932899cde41b97"},
        {Key(16), 4080, "ff38265c1642c1abe8d3c2fe5e572bf8"}, {Key(32), 0, "eaa6bd25880bf93d3f5d1e4ca2611d91"},
        {Key(32), 16, "cfa45c9f7e714b54bdfa80027cb14380"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Key.size()) + " bytes at " + std::to_string(C.Offset));
        TRC4State State;
        RC4Init(State, C.Key.constData(), int(C.Key.size()));
        // The keystream can be reached only in order, so the buffer includes the skipped part:
        // offset 4080 takes 4096 zeros.
        QByteArray Zeros(C.Offset + 16, '\0');  // zeros XOR keystream = keystream
        RC4CryptBytes(State, Zeros);
        EXPECT_EQ(Zeros.mid(C.Offset).toHex(), C.Stream);
    }
}

TEST(HtChecksums, RC4ContinuesAcrossCallsAndRestores)
{
    const QByteArray Key = "Secret";
    QByteArray Plain;
    for (int I = 0; I < 1000; ++I)
        Plain.append(char(I * 7));

    TRC4State Whole;
    RC4Init(Whole, Key.constData(), int(Key.size()));
    QByteArray OneCall = Plain;
    RC4CryptBytes(Whole, OneCall);
    EXPECT_NE(OneCall, Plain);

    TRC4State Split;
    RC4Init(Split, Key.constData(), int(Key.size()));
    QByteArray TwoCalls = Plain;
    // The state must carry its position from the first call to the second; starting over at byte
    // 300 would repeat the keystream and differ from the single call.
    RC4Crypt(Split, TwoCalls.data(), 300);
    RC4Crypt(Split, TwoCalls.data() + 300, 700);
    EXPECT_EQ(TwoCalls, OneCall);

    TRC4State Again;
    RC4Init(Again, Key.constData(), int(Key.size()));
    // Encrypting again with the same keystream cancels the XOR, which restores the plain text.
    RC4CryptBytes(Again, OneCall);
    EXPECT_EQ(OneCall, Plain);

    // Re-keying starts a new keystream.
    RC4Init(Split, Key.constData(), int(Key.size()));
    QByteArray Fresh = Plain;
    RC4CryptBytes(Split, Fresh);
    EXPECT_EQ(Fresh, TwoCalls);
}

TEST(HtChecksums, RC4MisuseRaises)
{
    TRC4State State;
    char Byte = 0;
    EXPECT_THROW(RC4Crypt(State, &Byte, 1), EHtCipherError);  // no key yet
    // Key setup cycles through the key bytes, so it needs at least one.
    EXPECT_THROW(RC4Init(State, "", 0), EHtCipherError);
}
