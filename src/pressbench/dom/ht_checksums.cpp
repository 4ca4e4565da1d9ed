/*
 * Computes a table-driven CRC-32 and, through OpenSSL, MD5 digests and RC4 encryption. The CRC
 * table is filled once, by whichever caller comes first. RC4Init has to run before RC4Crypt: it
 * puts a keyed cipher context into the state, and later calls move that context on, so data must
 * be passed in stream order. OpenSSL failures surface as EHtCipherError.
 */
#include "pressbench/dom/ht_checksums.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <mutex>

// ---------------------------------------------------------------------------
// CRC-32

namespace {

quint32 GCrc32Table[256];
std::once_flag GCrc32Once;

void BuildCrc32Table()
{
    // Each entry is its index pushed through eight shift steps. Index 128 shifts down to 1 in
    // seven steps, and the eighth makes it 0xEDB88320.
    for (quint32 B = 0; B < 256; ++B) {
        quint32 C = B;
        for (int K = 0; K < 8; ++K)
            C = (C & 1) ? (C >> 1) ^ 0xEDB88320u : C >> 1;
        GCrc32Table[B] = C;
    }
}

}  // namespace

void InitCrc32Table()
{
    std::call_once(GCrc32Once, BuildCrc32Table);
}

const quint32* Crc32Table()
{
    InitCrc32Table();
    return GCrc32Table;
}

quint32 StrCRC32(QStringView S)
{
    const quint32* Table = Crc32Table();
    quint32 Crc = 0xFFFFFFFFu;
    for (const QChar Ch : S) {
        if (Ch.unicode() == 0)
            break;
        // The mask drops the character's high byte: U+0141 changes the checksum exactly as "A"
        // (U+0041) does.
        Crc = (Crc >> 8) ^ Table[(Crc ^ Ch.unicode()) & 0xFF];
    }
    return Crc;
}

// ---------------------------------------------------------------------------
// MD5

THtBytes MD5Bytes(QByteArrayView Raw)
{
    unsigned char Digest[EVP_MAX_MD_SIZE];
    size_t Len = 0;
    if (!EVP_Q_digest(nullptr, "MD5", nullptr, Raw.data(), size_t(Raw.size()), Digest, &Len))
        throw EHtCipherError(QStringLiteral("MD5 is not available"));
    return THtBytes(reinterpret_cast<const char*>(Digest), qsizetype(Len));
}

// ---------------------------------------------------------------------------
// RC4

namespace {

// RC4 lives in the legacy provider, loaded into a library context of our
// own so that the process-wide default context stays untouched.
class TRC4Provider
{
public:
    TRC4Provider()
    {
        FContext = OSSL_LIB_CTX_new();
        if (!FContext)
            return;
        FLegacy = OSSL_PROVIDER_load(FContext, "legacy");
        FDefault = OSSL_PROVIDER_load(FContext, "default");
        // Failure does not throw here; FCipher just stays null, and RC4Cipher turns that into the
        // exception.
        if (FLegacy && FDefault)
            FCipher = EVP_CIPHER_fetch(FContext, "RC4", nullptr);
    }
    ~TRC4Provider()
    {
        // Released in reverse order of creation: the cipher comes from a provider, and the
        // providers live in the context.
        EVP_CIPHER_free(FCipher);
        if (FDefault)
            OSSL_PROVIDER_unload(FDefault);
        if (FLegacy)
            OSSL_PROVIDER_unload(FLegacy);
        OSSL_LIB_CTX_free(FContext);
    }
    TRC4Provider(const TRC4Provider&) = delete;
    TRC4Provider& operator=(const TRC4Provider&) = delete;

    const EVP_CIPHER* Cipher() const { return FCipher; }

private:
    OSSL_LIB_CTX* FContext = nullptr;
    OSSL_PROVIDER* FLegacy = nullptr;
    OSSL_PROVIDER* FDefault = nullptr;
    EVP_CIPHER* FCipher = nullptr;
};

const EVP_CIPHER* RC4Cipher()
{
    // Built on the first call and kept until the program ends. A failed load is kept too, so later
    // calls throw again without a retry.
    static const TRC4Provider Provider;
    if (!Provider.Cipher())
        throw EHtCipherError(QStringLiteral("RC4 is not available: the legacy cipher provider could not be loaded"));
    return Provider.Cipher();
}

}  // namespace

void TRC4State::TFree::operator()(evp_cipher_ctx_st* Ctx) const
{
    EVP_CIPHER_CTX_free(Ctx);
}

TRC4State::TRC4State() = default;
TRC4State::~TRC4State() = default;
TRC4State::TRC4State(TRC4State&&) noexcept = default;
TRC4State& TRC4State::operator=(TRC4State&&) noexcept = default;

void RC4Init(TRC4State& State, const void* Key, int KeyLen)
{
    if (KeyLen <= 0)
        throw EHtCipherError(QStringLiteral("RC4 key is empty"));
    const EVP_CIPHER* Cipher = RC4Cipher();
    // The context stays local until it is fully keyed, so a failure leaves the state with its
    // former keystream.
    std::unique_ptr<evp_cipher_ctx_st, TRC4State::TFree> Ctx(EVP_CIPHER_CTX_new());
    // The key length is set between two init calls: RC4 takes any length.
    if (!Ctx || !EVP_EncryptInit_ex2(Ctx.get(), Cipher, nullptr, nullptr, nullptr)
        || !EVP_CIPHER_CTX_set_key_length(Ctx.get(), KeyLen)
        || !EVP_EncryptInit_ex2(Ctx.get(), nullptr, static_cast<const unsigned char*>(Key), nullptr, nullptr))
        throw EHtCipherError(QStringLiteral("RC4 key schedule failed"));
    State.FCtx = std::move(Ctx);
}

void RC4Crypt(TRC4State& State, void* Buf, int Len)
{
    // True for a state that was default-constructed or moved from.
    if (!State.FCtx)
        throw EHtCipherError(QStringLiteral("RC4 state has no key"));
    if (Len <= 0)
        return;
    auto* P = static_cast<unsigned char*>(Buf);
    int OutLen = 0;
    // RC4 XORs the data with its keystream, so this same call also decrypts.
    if (!EVP_EncryptUpdate(State.FCtx.get(), P, &OutLen, P, Len) || OutLen != Len)
        throw EHtCipherError(QStringLiteral("RC4 encryption failed"));
}

void RC4CryptBytes(TRC4State& State, THtBytes& Bytes)
{
    RC4Crypt(State, Bytes.data(), int(Bytes.size()));
}
