/*
 * Checks hashes, AES and the key derivations built on them against known vectors, or against the
 * same steps written out by hand. The lower functions are tested first, since the later tests use
 * HashBytes and the AES encryptors to prepare their input and expected values. AESDecryptBytes and
 * CryptoAPIDecrypt change the caller's buffer in place, while the plain AES functions return a new
 * one.
 */
#include "platform/cipher/cipher.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

QByteArray Hex(const char* Text)
{
    return QByteArray::fromHex(Text);
}

struct THashCase
{
    THashAlgorithm Algorithm;
    const char* Message;
    const char* Digest;
};

}  // namespace

TEST(PlatformCipher, DigestsMatchPublishedVectors)
{
    const THashCase Cases[] = {
        {THashAlgorithm::MD5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {THashAlgorithm::SHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {THashAlgorithm::SHA1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {THashAlgorithm::SHA256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {THashAlgorithm::SHA384, "abc",
         "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
        {THashAlgorithm::SHA512, "abc",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd"
         "454d4423643ce80e2a9ac94fa54ca49f"},
    };
    for (const THashCase& C : Cases) {
        EXPECT_EQ(HashBytes(C.Algorithm, QByteArray(C.Message)).toHex(), QByteArray(C.Digest)) << C.Digest;
        // Two hex digits make one byte: the 32 digits of the MD5 value mean a size of 16.
        EXPECT_EQ(HashSize(C.Algorithm), qsizetype(std::strlen(C.Digest) / 2));
    }
    // Two parts hash as their concatenation.
    EXPECT_EQ(HashBytes(THashAlgorithm::SHA256, "a", "bc"), HashBytes(THashAlgorithm::SHA256, "abc"));
}

TEST(PlatformCipher, AesBlocksMatchFips197)
{
    const QByteArray Plain = Hex("00112233445566778899aabbccddeeff");
    const struct
    {
        const char* Key;
        const char* Cipher;
    } Cases[] = {
        {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(AESEncryptECB(Hex(C.Key), Plain).toHex(), QByteArray(C.Cipher));
        EXPECT_EQ(AESDecryptECB(Hex(C.Key), Hex(C.Cipher)), Plain);
    }
}

TEST(PlatformCipher, CbcMatchesSp80038a)
{
    const QByteArray Key = Hex("2b7e151628aed2a6abf7158809cf4f3c");
    const QByteArray IV = Hex("000102030405060708090a0b0c0d0e0f");
    // Two blocks are needed to show chaining, as the second depends on the ciphertext of the
    // first.
    const QByteArray Plain = Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    const QByteArray Cipher = Hex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");
    EXPECT_EQ(AESEncryptCBC(Key, IV, Plain), Cipher);
    EXPECT_EQ(AESDecryptCBC(Key, IV, Cipher), Plain);
    // Only whole blocks are processed.
    EXPECT_EQ(AESDecryptCBC(Key, IV, Cipher + "xyz"), Plain);
}

TEST(PlatformCipher, WrongKeyLengthIsRefused)
{
    // 15 and 33 lie just outside the shortest and longest AES key, 16 and 32 bytes.
    EXPECT_THROW(AESDecryptECB(QByteArray(15, 'k'), QByteArray(16, 0)), ECipherError);
    EXPECT_THROW(AESDecryptCBC(QByteArray(33, 'k'), {}, QByteArray(16, 0)), ECipherError);
}

TEST(PlatformCipher, AesDecryptBytesTakesTheVectorFromTheData)
{
    const QByteArray Key = Hex("2b7e151628aed2a6abf7158809cf4f3c");
    const QByteArray IV = Hex("000102030405060708090a0b0c0d0e0f");
    const QByteArray Cipher = Hex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");
    QByteArray Data = IV + Cipher;
    // The first 16 bytes are used as the vector and removed, so Data shrinks from 48 bytes to the
    // 32 of the plain text.
    AESDecryptBytes(Key, Data, true);
    EXPECT_EQ(Data, Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"));
    // Without the flag the vector is zero and every byte is decrypted.
    QByteArray Zero = AESEncryptCBC(Key, {}, QByteArray(32, 'z'));
    AESDecryptBytes(Key, Zero, false);
    EXPECT_EQ(Zero, QByteArray(32, 'z'));
    // A key of another length is used as AES-256, zero-filled.
    QByteArray Odd = AESEncryptCBC(QByteArray("short") + QByteArray(27, '\0'), {}, QByteArray(16, 'q'));
    // 5 key bytes and 27 zeros make 32. AESDecryptECB, by contrast, throws on a length that AES
    // does not have.
    AESDecryptBytes("short", Odd, false);
    EXPECT_EQ(Odd, QByteArray(16, 'q'));
}

TEST(PlatformCipher, CryptoApiKeyDerivation)
{
    const QByteArray Base = HashBytes(THashAlgorithm::SHA1, "key material");
    QByteArray Inner(64, '\x36');
    // The SHA-1 digest has 20 bytes, so only the first 20 of the 64 change and the rest stay 0x36.
    for (int i = 0; i < Base.size(); ++i)
        Inner[i] = char(Inner[i] ^ Base[i]);
    const QByteArray Key = CryptoAPIDeriveKey(Base, 16);
    EXPECT_EQ(Key, HashBytes(THashAlgorithm::SHA1, Inner).left(16));
    // Longer keys run into the second (0x5C) half.
    EXPECT_EQ(CryptoAPIDeriveKey(Base, 32).left(20), HashBytes(THashAlgorithm::SHA1, Inner));
    EXPECT_EQ(CryptoAPIDeriveKey(Base, 32).size(), 32);

    const QByteArray Plain = QByteArray(32, 'p') + "tail";
    QByteArray Data = AESEncryptECB(Key, Plain.left(32)) + "tail";
    // Takes the unhashed input and derives the key itself. 128 counts bits, so it arrives at the
    // same 16-byte Key that encrypted Data above.
    CryptoAPIDecrypt("key material", THashAlgorithm::SHA1, 128, Data);
    EXPECT_EQ(Data, Plain);  // the partial block stays as it was
}

TEST(PlatformCipher, SpinHashIteratesWithTheCounterFirst)
{
    QByteArray Expected = HashBytes(THashAlgorithm::SHA512, "seed");
    for (quint32 i = 0; i < 3; ++i) {
        // The round number goes in as four bytes, lowest first. With i below 3 only the first byte
        // can differ from zero.
        const char Counter[4] = {char(i), 0, 0, 0};
        // The counter is hashed in front of the previous digest; the other order would give a
        // different result.
        Expected = HashBytes(THashAlgorithm::SHA512, QByteArrayView(Counter, 4), Expected);
    }
    EXPECT_EQ(SpinHash(THashAlgorithm::SHA512, HashBytes(THashAlgorithm::SHA512, "seed"), 3), Expected);
    // With no rounds the input comes back as it is, without being hashed even once.
    EXPECT_EQ(SpinHash(THashAlgorithm::SHA1, "unchanged", 0), QByteArray("unchanged"));
}
