/*
 * Builds encrypted documents in memory from zip bytes and a password. Both builders hash the
 * salted password, spin that hash, derive keys from it and write two streams: EncryptionInfo with
 * what a reader needs to check the password, and EncryptedPackage with the size and the encrypted
 * zip. Salts, verifiers and the secret key come from Filler with different seeds, so equal input
 * gives equal bytes on every run.
 */
#pragma once
// Encrypted Office packages made the way the published encryption scheme
// describes, for the package tests: agile (XML key description, AES-CBC
// segments) and standard (binary header, AES-ECB), inside a compound file.

#include "platform/cipher/cipher.h"

#include "common/cfb_builder.h"

#include <QtEndian>

namespace encrypted_package {

// Little-endian on every host, as are U32 and Utf16, because the bytes go straight into the file.
inline QByteArray U16(quint16 V)
{
    QByteArray B(2, Qt::Uninitialized);
    qToLittleEndian(V, B.data());
    return B;
}

inline QByteArray U32(quint32 V)
{
    QByteArray B(4, Qt::Uninitialized);
    qToLittleEndian(V, B.data());
    return B;
}

// Writes the code units without a byte order mark or a closing zero; a caller that needs the zero
// adds it, as the provider name below does.
inline QByteArray Utf16(const QString& S)
{
    QByteArray B(S.size() * 2, Qt::Uninitialized);
    qToLittleEndian<quint16>(S.utf16(), S.size(), B.data());
    return B;
}

// Fills up the last AES block with zeros: 20 bytes become 32, while 16 and 0 stay as they are. The
// padding cannot be told from data, which is why the real length is stored beside it.
inline QByteArray PadTo16(QByteArray B)
{
    B.resize((B.size() + 15) / 16 * 16, '\0');
    return B;
}

// Deterministic "random" bytes.
inline QByteArray Filler(int Size, char Seed)
{
    QByteArray B(Size, Qt::Uninitialized);
    // The cast keeps the low eight bits. Seed 1 starts with 31, 48, 65.
    for (int i = 0; i < Size; ++i)
        B[i] = char(Seed * 31 + i * 17);
    return B;
}

// The QString fields are only written into the XML, the typed ones do the work, so a test can make
// a description that disagrees with the encryption. For a consistent package change them in pairs:
// HashName with Hash, SpinCount with Spins, KeyBits with KeyBytes (256 bits are 32 bytes).
struct TAgileOptions
{
    QString Password;
    QString SpinCount = QStringLiteral("100000");  // as written in the XML
    QString HashName = QStringLiteral("SHA512");
    QString KeyBits = QStringLiteral("256");
    THashAlgorithm Hash = THashAlgorithm::SHA512;  // what really encrypts
    qint64 Spins = 100000;
    int KeyBytes = 32;
    // Overrides the recorded package size (the real size when negative).
    qint64 RecordedSize = -1;
};

// Gives a separate key for each purpose from the one password hash H, told apart by Block, of
// which exactly 8 bytes are read. The hash is then cut or extended to KeyBytes: 64 bytes of
// SHA-512 are cut to 32, while 20 bytes of SHA-1 would be filled up with 0x36.
inline QByteArray AgileKey(THashAlgorithm Hash, const QByteArray& H, const char* Block, int KeyBytes)
{
    QByteArray Key = HashBytes(Hash, H, QByteArrayView(Block, 8));
    Key.resize(KeyBytes, '\x36');
    return Key;
}

// The password does not encrypt the zip itself. It yields H, H yields three keys, and these
// encrypt the verifier input, the hash of that input and SecretKey; the zip is encrypted with
// SecretKey. Salt serves the password side and is its IV, KeyDataSalt serves only the segment IVs.
inline QByteArray MakeAgilePackage(const QByteArray& Zip, const TAgileOptions& O)
{
    const QByteArray Salt = Filler(16, 1);
    const QByteArray KeyDataSalt = Filler(16, 2);
    const QByteArray SecretKey = Filler(O.KeyBytes, 3);
    const QByteArray VerifierInput = Filler(16, 4);
    const QByteArray H = SpinHash(O.Hash, HashBytes(O.Hash, Salt, Utf16(O.Password)), O.Spins);
    const QByteArray EncInput =
        AESEncryptCBC(AgileKey(O.Hash, H, "\xfe\xa7\xd2\x76\x3b\x4b\x9e\x79", O.KeyBytes), Salt, VerifierInput);
    // CBC works on whole blocks, so a 20-byte hash is padded to 32; the 64 bytes of SHA-512 need
    // no padding.
    const QByteArray EncValue = AESEncryptCBC(AgileKey(O.Hash, H, "\xd7\xaa\x0f\x6d\x30\x61\x34\x4e", O.KeyBytes), Salt,
                                              PadTo16(HashBytes(O.Hash, VerifierInput)));
    // SecretKey goes in without padding; the default 32 bytes fill two blocks exactly.
    const QByteArray EncKey =
        AESEncryptCBC(AgileKey(O.Hash, H, "\x14\x6e\x0b\xe7\xab\xac\xd0\xd6", O.KeyBytes), Salt, SecretKey);
    const QString HashLength = QString::number(HashSize(O.Hash));
    // The first arg call fills %1 to %9 and the second fills %10, the lowest marker left. Base64
    // has no percent sign, so an inserted value cannot pass for a marker. Both dataIntegrity
    // values are the same filler and no HMAC is computed, so these packages cannot serve to test
    // an integrity check.
    const QString XML =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                       "<encryption xmlns=\"http://schemas.microsoft.com/office/2006/encryption\" "
                       "xmlns:p=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\">"
                       "<keyData saltSize=\"16\" blockSize=\"16\" keyBits=\"%1\" hashSize=\"%2\" "
                       "cipherAlgorithm=\"AES\" cipherChaining=\"ChainingModeCBC\" hashAlgorithm=\"%3\" "
                       "saltValue=\"%4\"/>"
                       "<dataIntegrity encryptedHmacKey=\"%5\" encryptedHmacValue=\"%5\"/>"
                       "<keyEncryptors><keyEncryptor uri=\"http://schemas.microsoft.com/office/2006/keyEncryptor/"
                       "password\"><p:encryptedKey spinCount=\"%6\" saltSize=\"16\" blockSize=\"16\" keyBits=\"%1\" "
                       "hashSize=\"%2\" cipherAlgorithm=\"AES\" cipherChaining=\"ChainingModeCBC\" "
                       "hashAlgorithm=\"%3\" saltValue=\"%7\" encryptedVerifierHashInput=\"%8\" "
                       "encryptedVerifierHashValue=\"%9\" encryptedKeyValue=\"%10\"/></keyEncryptor></keyEncryptors>"
                       "</encryption>")
            .arg(O.KeyBits, HashLength, O.HashName, QString::fromLatin1(KeyDataSalt.toBase64()),
                 QString::fromLatin1(Filler(64, 5).toBase64()), O.SpinCount, QString::fromLatin1(Salt.toBase64()),
                 QString::fromLatin1(EncInput.toBase64()), QString::fromLatin1(EncValue.toBase64()))
            .arg(QString::fromLatin1(EncKey.toBase64()));
    // The size takes 8 bytes, low half first, with the high half zero. A RecordedSize beyond 32
    // bits loses its upper part.
    QByteArray Package = U32(quint32(O.RecordedSize < 0 ? Zip.size() : O.RecordedSize)) + U32(0);
    // Each 4096-byte segment has its own IV, made from its number, and can be decrypted alone. A
    // zip of 5000 bytes gives segments of 4096 and 904 bytes, the second padded to 912; an empty
    // one leaves just the size.
    for (qsizetype Offset = 0, Segment = 0; Offset < Zip.size(); Offset += 4096, ++Segment) {
        const QByteArray IV = HashBytes(O.Hash, KeyDataSalt, U32(quint32(Segment))).left(16);
        Package += AESEncryptCBC(SecretKey, IV, PadTo16(Zip.mid(Offset, 4096)));
    }
    TCfbBuilder B;
    B.Stream("EncryptionInfo", U16(4) + U16(4) + U32(0x40) + XML.toUtf8());
    B.Stream("EncryptedPackage", Package);
    return B.Build();
}

// Everything but the password is fixed here: SHA-1, 50000 spins and a 16-byte key. That one key
// encrypts the verifier, its hash and the zip, with no secret key in between.
inline QByteArray MakeStandardPackage(const QByteArray& Zip, const QString& Password)
{
    const QByteArray Salt = Filler(16, 6);
    const QByteArray Verifier = Filler(16, 7);
    const QByteArray H = SpinHash(THashAlgorithm::SHA1, HashBytes(THashAlgorithm::SHA1, Salt, Utf16(Password)), 50000);
    const QByteArray Key = CryptoAPIDeriveKey(HashBytes(THashAlgorithm::SHA1, H, U32(0)), 16);
    const QByteArray Csp = Utf16(QStringLiteral("Microsoft Enhanced RSA and AES Cryptographic Provider")) + U16(0);
    // Eight 32-bit fields followed by the provider name with its closing zero. The 128 is the key
    // length in bits and must agree with the 16 bytes derived above.
    const QByteArray Header =
        U32(0x24) + U32(0) + U32(0x660E) + U32(0x8004) + U32(128) + U32(0x18) + U32(0) + U32(0) + Csp;
    // The 20 is the true length of the SHA-1 hash, though the encrypted field after it takes 32
    // bytes because of the padding.
    const QByteArray VerifierBlock = U32(16) + Salt + AESEncryptECB(Key, Verifier) + U32(20)
                                     + AESEncryptECB(Key, PadTo16(HashBytes(THashAlgorithm::SHA1, Verifier)));
    TCfbBuilder B;
    B.Stream("EncryptionInfo", U16(4) + U16(2) + U32(0x24) + U32(quint32(Header.size())) + Header + VerifierBlock);
    B.Stream("EncryptedPackage", U32(quint32(Zip.size())) + U32(0) + AESEncryptECB(Key, PadTo16(Zip)));
    return B.Build();
}

}  // namespace encrypted_package
