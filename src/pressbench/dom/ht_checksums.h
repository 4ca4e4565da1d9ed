#pragma once
// The engine's string checksum, MD5 and the RC4 stream cipher. MD5 and RC4
// serve only to read encrypted documents.

#include "pressbench/dom/ht_text.h"

#include "platform/core/errors.h"

#include <memory>

// RC4 is unavailable (the cryptography library's legacy provider is missing).
DECLARE_EXCEPTION(EHtCipherError, Exception)

// Builds the CRC-32 table (start-up); later calls do nothing.
void InitCrc32Table();
const quint32* Crc32Table();  // 256 entries; built on first use if needed

// CRC-32 over the low byte of each character up to the first U+0000, without
// the final inversion: the empty string gives FFFFFFFF.
quint32 StrCRC32(QStringView S);

// The 16-byte MD5 digest (RFC 1321).
THtBytes MD5Bytes(QByteArrayView Raw);

struct evp_cipher_ctx_st;

// One RC4 keystream: successive RC4Crypt calls continue it.
class TRC4State
{
public:
    TRC4State();
    ~TRC4State();
    TRC4State(TRC4State&&) noexcept;
    TRC4State& operator=(TRC4State&&) noexcept;

private:
    struct TFree
    {
        void operator()(evp_cipher_ctx_st* Ctx) const;
    };
    std::unique_ptr<evp_cipher_ctx_st, TFree> FCtx;

    friend void RC4Init(TRC4State&, const void*, int);
    friend void RC4Crypt(TRC4State&, void*, int);
};

// The key schedule over KeyLen bytes (1 or more); i and j start at 0.
void RC4Init(TRC4State& State, const void* Key, int KeyLen);
// XORs Len bytes of Buf in place with the keystream.
void RC4Crypt(TRC4State& State, void* Buf, int Len);
void RC4CryptBytes(TRC4State& State, THtBytes& Bytes);
