/*
 * Wraps OpenSSL's EVP interface for AES and digests and builds key derivation and document
 * decryption on top. The AES functions all end in RunAes, which picks the cipher by key length,
 * and the digest functions choose theirs through Digest; a failed context or EVP step becomes an
 * ECipherError through Fail. CryptoAPIDecrypt chains the parts: it hashes the key material,
 * derives a key, decrypts in ECB mode and copies the result back. No state outlives a call, and
 * contexts are freed by their smart pointers even when an exception is thrown.
 */
#include "platform/cipher/cipher.h"

#include <QtEndian>

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

namespace {

const EVP_MD* Digest(THashAlgorithm Algorithm)
{
    switch (Algorithm) {
    case THashAlgorithm::MD5: return EVP_md5();
    case THashAlgorithm::SHA1: return EVP_sha1();
    case THashAlgorithm::SHA256: return EVP_sha256();
    case THashAlgorithm::SHA384: return EVP_sha384();
    case THashAlgorithm::SHA512: return EVP_sha512();
    }
    // Only a value outside the enumerators gets here, since the switch returns for each of them.
    return EVP_sha1();
}

[[noreturn]] void Fail()
{
    throw ECipherError(QStringLiteral("The cryptography library failed"));
}

// The key length alone selects the AES variant. It must be checked here because OpenSSL takes no
// length with the key and reads as many bytes as the cipher needs, whatever Key holds.
const EVP_CIPHER* AesCipher(qsizetype KeyLength, bool Cbc)
{
    switch (KeyLength) {
    case 16: return Cbc ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
    case 24: return Cbc ? EVP_aes_192_cbc() : EVP_aes_192_ecb();
    case 32: return Cbc ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
    default: throw ECipherError(QStringLiteral("Invalid AES key length: %1 bytes").arg(KeyLength));
    }
}

QByteArray RunAes(QByteArrayView Key, QByteArrayView IV, QByteArrayView Data, bool Cbc, bool Encrypt)
{
    const EVP_CIPHER* Cipher = AesCipher(Key.size(), Cbc);
    // In CBC mode OpenSSL reads 16 bytes from here, so a 10-byte IV is widened with six zeros. ECB
    // makes no use of the vector.
    QByteArray Vector(16, '\0');
    if (Cbc)
        std::copy_n(IV.data(), std::min<qsizetype>(IV.size(), 16), Vector.data());
    // 37 bytes give 37 - 5 = 32, which is two blocks. Less than one block gives an empty result,
    // but the key length has been checked by then and a wrong one throws even for empty data.
    const qsizetype Length = Data.size() - Data.size() % 16;
    QByteArray Out(Length, Qt::Uninitialized);
    if (Length == 0)
        return Out;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> Ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // Padding is switched off once the cipher is set. Left on, decryption would hold back the last
    // block for a final call, which is not made here.
    if (!Ctx
        || !EVP_CipherInit_ex(Ctx.get(), Cipher, nullptr, reinterpret_cast<const unsigned char*>(Key.data()),
                              reinterpret_cast<const unsigned char*>(Vector.constData()), Encrypt ? 1 : 0)
        || !EVP_CIPHER_CTX_set_padding(Ctx.get(), 0))
        Fail();
    // EVP takes int lengths: large inputs go through in slices.
    constexpr qsizetype Slice = qsizetype(1) << 30;
    qsizetype Done = 0;
    while (Done < Length) {
        // Slice and Length are both multiples of 16, so each part holds whole blocks and Written
        // must equal Part. The context carries the CBC chain from one slice to the next.
        const int Part = int(std::min(Slice, Length - Done));
        int Written = 0;
        if (!EVP_CipherUpdate(Ctx.get(), reinterpret_cast<unsigned char*>(Out.data() + Done), &Written,
                              reinterpret_cast<const unsigned char*>(Data.data() + Done), Part)
            || Written != Part)
            Fail();
        Done += Part;
    }
    return Out;
}

}  // namespace

int HashSize(THashAlgorithm Algorithm)
{
    return EVP_MD_get_size(Digest(Algorithm));
}

QByteArray HashBytes(THashAlgorithm Algorithm, QByteArrayView Data)
{
    return HashBytes(Algorithm, Data, {});
}

QByteArray HashBytes(THashAlgorithm Algorithm, QByteArrayView Part1, QByteArrayView Part2)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> Ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    QByteArray Out(HashSize(Algorithm), Qt::Uninitialized);
    unsigned Length = 0;
    if (!Ctx || !EVP_DigestInit_ex(Ctx.get(), Digest(Algorithm), nullptr)
        || !EVP_DigestUpdate(Ctx.get(), Part1.data(), size_t(Part1.size()))
        || !EVP_DigestUpdate(Ctx.get(), Part2.data(), size_t(Part2.size()))
        || !EVP_DigestFinal_ex(Ctx.get(), reinterpret_cast<unsigned char*>(Out.data()), &Length))
        Fail();
    return Out;
}

QByteArray SpinHash(THashAlgorithm Algorithm, QByteArray H, qint64 Count)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> Ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    const EVP_MD* Md = Digest(Algorithm);
    const int Size = HashSize(Algorithm);
    unsigned char Counter[4];
    for (qint64 i = 0; i < Count; ++i) {
        // The counter is hashed as four bytes in fixed order whatever the host: round 258 gives 02
        // 01 00 00.
        qToLittleEndian(quint32(i), Counter);
        unsigned Length = 0;
        if (!Ctx || !EVP_DigestInit_ex(Ctx.get(), Md, nullptr) || !EVP_DigestUpdate(Ctx.get(), Counter, 4)
            || !EVP_DigestUpdate(Ctx.get(), H.constData(), size_t(H.size())))
            Fail();
        // H is input to the update above and output of the final step below, so it may be resized
        // only between them. The first round brings an H of another length to the digest size;
        // with Count 0 it is returned unchanged.
        H.resize(Size);
        if (!EVP_DigestFinal_ex(Ctx.get(), reinterpret_cast<unsigned char*>(H.data()), &Length))
            Fail();
    }
    return H;
}

QByteArray AESDecryptCBC(QByteArrayView Key, QByteArrayView IV, QByteArrayView Data)
{
    return RunAes(Key, IV, Data, true, false);
}

QByteArray AESEncryptCBC(QByteArrayView Key, QByteArrayView IV, QByteArrayView Data)
{
    return RunAes(Key, IV, Data, true, true);
}

QByteArray AESDecryptECB(QByteArrayView Key, QByteArrayView Data)
{
    return RunAes(Key, {}, Data, false, false);
}

QByteArray AESEncryptECB(QByteArrayView Key, QByteArrayView Data)
{
    return RunAes(Key, {}, Data, false, true);
}

QByteArray CryptoAPIDeriveKey(QByteArrayView BaseHash, int KeyBytes)
{
    QByteArray Inner(64, '\x36');
    QByteArray Outer(64, '\x5c');
    // A 20-byte digest changes the first 20 bytes of each block, and the other 44 keep their fill
    // value.
    for (qsizetype i = 0; i < std::min<qsizetype>(BaseHash.size(), 64); ++i) {
        Inner[i] = char(Inner[i] ^ BaseHash[i]);
        Outer[i] = char(Outer[i] ^ BaseHash[i]);
    }
    const QByteArray Joined = HashBytes(THashAlgorithm::SHA1, Inner) + HashBytes(THashAlgorithm::SHA1, Outer);
    // Two SHA-1 digests give 20 + 20 = 40 bytes, enough for a 32-byte key where one would be too
    // short. A negative KeyBytes counts as 0.
    return Joined.left(std::clamp(KeyBytes, 0, int(Joined.size())));
}

void AESDecryptBytes(QByteArrayView Key, QByteArray& Data, bool IVInData)
{
    // A 5-byte key becomes 5 bytes and 27 zeros, and a 40-byte key is cut to its first 32, so
    // AesCipher accepts the length in each case.
    QByteArray FullKey(Key.size() == 16 || Key.size() == 24 ? Key.size() : 32, '\0');
    std::copy_n(Key.data(), std::min(Key.size(), FullKey.size()), FullKey.data());
    // The views point into Data, which works because RunAes writes to a buffer of its own and Data
    // is replaced only afterwards. Fewer than 16 bytes leave Data empty.
    if (IVInData && Data.size() >= 16)
        Data = AESDecryptCBC(FullKey, QByteArrayView(Data).first(16), QByteArrayView(Data).sliced(16));
    else
        Data = AESDecryptCBC(FullKey, {}, Data);
}

void CryptoAPIDecrypt(QByteArrayView KeyMaterial, THashAlgorithm Hash, int KeyBits, QByteArray& Data)
{
    // 128 bits give 16 bytes. A size such as 40 bits gives 5, which AesCipher refuses with an
    // exception before Data is changed.
    const QByteArray Key = CryptoAPIDeriveKey(HashBytes(Hash, KeyMaterial), KeyBits / 8);
    const QByteArray Plain = AESDecryptECB(Key, Data);
    // Plain is never longer than Data, so the copy fits: of 37 bytes the first 32 are overwritten.
    std::copy(Plain.begin(), Plain.end(), Data.begin());
}
