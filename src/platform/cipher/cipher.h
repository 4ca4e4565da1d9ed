#pragma once
// Block ciphers and digests for reading encrypted documents, over OpenSSL:
// raw AES without padding, the digests the document formats name, and the
// key derivation of the Windows cryptographic service that older document
// encryption relies on.

#include "platform/core/errors.h"

#include <QByteArray>
#include <QByteArrayView>

// A key of the wrong length or a failure inside the cryptography library.
DECLARE_EXCEPTION(ECipherError, Exception)

enum class THashAlgorithm
{
    MD5,
    SHA1,
    SHA256,
    SHA384,
    SHA512
};

// Digest length in bytes.
int HashSize(THashAlgorithm Algorithm);
QByteArray HashBytes(THashAlgorithm Algorithm, QByteArrayView Data);
// The digest of Part1 followed by Part2, without joining them first.
QByteArray HashBytes(THashAlgorithm Algorithm, QByteArrayView Part1, QByteArrayView Part2);

// The spin loop of password-based document encryption: Count times
// H := Hash(i as 32-bit little-endian, H) for i = 0, 1, ...
QByteArray SpinHash(THashAlgorithm Algorithm, QByteArray H, qint64 Count);

// AES with a 16, 24 or 32-byte key (else ECipherError) and no padding. Only
// whole 16-byte blocks are processed: the result is Data cut to a multiple of
// 16 bytes. CBC takes a 16-byte IV (shorter ones are zero-filled).
QByteArray AESDecryptCBC(QByteArrayView Key, QByteArrayView IV, QByteArrayView Data);
QByteArray AESEncryptCBC(QByteArrayView Key, QByteArrayView IV, QByteArrayView Data);
QByteArray AESDecryptECB(QByteArrayView Key, QByteArrayView Data);
QByteArray AESEncryptECB(QByteArrayView Key, QByteArrayView Data);

// The key that the Windows cryptographic service derives from a digest for
// an AES key of KeyBytes bytes: SHA-1 of the digest XORed into 64 bytes of
// 0x36 and of 0x5C, joined, and cut to KeyBytes (at most 40).
QByteArray CryptoAPIDeriveKey(QByteArrayView BaseHash, int KeyBytes);

// AES-CBC with a raw key; a key of 16 or 24 bytes selects AES-128 or
// AES-192, any other length AES-256 (shorter keys are zero-filled). With
// IVInData and at least 16 bytes the first 16 bytes are the IV and the rest
// is decrypted; otherwise the IV is zero. Data becomes exactly the bytes
// decrypted (whole blocks; no padding is removed).
void AESDecryptBytes(QByteArrayView Key, QByteArray& Data, bool IVInData);

// Hashes KeyMaterial with Hash, derives an AES key of KeyBits bits
// (128, 192 or 256) from it as the Windows cryptographic service does and
// decrypts Data in place in ECB mode (whole blocks; a trailing partial
// block is left as it is).
void CryptoAPIDecrypt(QByteArrayView KeyMaterial, THashAlgorithm Hash, int KeyBits, QByteArray& Data);
