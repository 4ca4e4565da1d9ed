/*
 * Recovers the file key of a password-protected PDF and uses it to decrypt the bytes of single
 * objects. The constructor copies the Encrypt entries into plain fields, Authenticate turns a
 * password into a candidate key and proves it against U, and Decrypt works from the FileKey that
 * Authenticate stored. Without AESV3 the key comes from MD5 hashing in Algorithm2 and is checked
 * through RC4; with AESV3 a salted hash of the password unwraps it from UE. Authenticate therefore
 * has to succeed before Decrypt is called.
 */
#include "pressbench/pdfreader/pdf_encryption.h"

#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/pdfreader/pdf_objects.h"

#include "pressbench/dom/ht_checksums.h"

#include "platform/cipher/cipher.h"

namespace {

const char PasswordPadding[] = "\x28\xBF\x4E\x5E\x4E\x75\x8A\x41\x64\x00\x4E\x56\xFF\xFA\x01\x08"
                               "\x2E\x2E\x00\xB6\xD0\x68\x3E\x80\x2F\x0C\xA9\xFE\x64\x53\x69\x7A";

QByteArray Padding()
{
    // The length is passed because the table holds a zero byte, at which a plain C string would
    // end.
    return QByteArray(PasswordPadding, 32);
}

[[noreturn]] void Unsupported()
{
    throw EHtOfficeFileEncrypted(QStringLiteral("Unsupported PDF encryption"));
}

// RC4 is its own inverse, so this one routine serves both the password check, which encrypts, and
// Decrypt. Data is overwritten in place and keeps its length.
void RC4Bytes(const QByteArray& Key, QByteArray& Data)
{
    if (Data.isEmpty())
        return;
    TRC4State State;
    RC4Init(State, Key.constData(), int(Key.size()));
    RC4Crypt(State, Data.data(), int(Data.size()));
}

// Removes PKCS#7 padding when it is well formed.
void StripPadding(QByteArray& Data)
{
    if (Data.isEmpty())
        return;
    const int Pad = quint8(Data.back());
    // Data ending in 03 03 03 loses three bytes, while data ending in 02 03 03 stays whole,
    // because each padding byte has to equal the count.
    if (Pad < 1 || Pad > 16 || Pad > Data.size())
        return;
    for (int i = 1; i <= Pad; ++i)
        if (quint8(Data[Data.size() - i]) != Pad)
            return;
    Data.chop(Pad);
}

}  // namespace

TPDFEncryption::TPDFEncryption(TPDFDictionary& Encrypt, const QByteArray& ADocumentID) : DocumentID(ADocumentID)
{
    V = Encrypt.GetInteger(QStringLiteral("V"), 0);
    R = Encrypt.GetInteger(QStringLiteral("R"), 0);
    StmF = Encrypt.GetString(QStringLiteral("StmF"));
    StrF = Encrypt.GetString(QStringLiteral("StrF"));
    auto* CF = dynamic_cast<TPDFDictionary*>(Encrypt.FindValue(QStringLiteral("CF")));
    // With crypt filters present, a missing StrF means that strings are stored in clear.
    if (StrF.isEmpty() && CF)
        StrF = QStringLiteral("Identity");
    TPDFDictionary* Filter = nullptr;
    if (CF) {
        Filter = dynamic_cast<TPDFDictionary*>(CF->FindValue(StmF.isEmpty() ? QStringLiteral("StdCF") : StmF));
        if (!Filter)
            Filter = dynamic_cast<TPDFDictionary*>(CF->FindValue(QStringLiteral("StdCF")));
    }
    if (Filter)
        CFM = Filter->GetString(QStringLiteral("CFM"));
    if (Encrypt.HasKey(QStringLiteral("Length"))) {
        KeyLength = Encrypt.GetInteger(QStringLiteral("Length"), 40);
    } else if (V == 4) {
        KeyLength = 128;
        const int FilterLength = Filter ? Filter->GetInteger(QStringLiteral("Length"), 0) : 0;
        if (FilterLength > 0) {
            // The filter may give bytes or bits: 16 is below 40 and becomes 128 bits, while 128
            // stays as it is. A result outside 40 to 128, or not a multiple of 8, becomes 128.
            const int Bits = FilterLength < 40 ? FilterLength * 8 : FilterLength;
            KeyLength = Bits < 40 || Bits > 128 || Bits % 8 ? 128 : Bits;
        }
    }
    // P may be written as a negative number but is hashed as 32 bits: -44 becomes 4294967252,
    // which Algorithm2 appends as D4 FF FF FF.
    P = quint32(quint64(Encrypt.GetString(QStringLiteral("P")).toLongLong()));
    O = Encrypt.GetBytes(QStringLiteral("O"));
    U = Encrypt.GetBytes(QStringLiteral("U"));
    UE = Encrypt.GetBytes(QStringLiteral("UE"));
    EncryptMetadata = Encrypt.GetString(QStringLiteral("EncryptMetadata")) != QLatin1String("false");
}

QByteArray TPDFEncryption::Algorithm2(const QByteArray& PasswordBytes) const
{
    const int N = std::clamp(KeyLength / 8, 5, 16);
    // Password and padding together make exactly 32 bytes: a password of 3 bytes takes 29 bytes of
    // padding, and a longer one than 32 is cut.
    QByteArray Input = PasswordBytes.left(32);
    Input += Padding().left(32 - Input.size());
    Input += O.left(32);
    for (int i = 0; i < 4; ++i)
        Input += char((P >> (8 * i)) & 0xFF);
    Input += DocumentID.left(16);
    if (R >= 4 && !EncryptMetadata)
        Input += QByteArray(4, char(0xFF));
    QByteArray Digest = HashBytes(THashAlgorithm::MD5, Input);
    if (R >= 3)
        for (int i = 0; i < 50; ++i)
            Digest = HashBytes(THashAlgorithm::MD5, Digest.left(N));
    return Digest.left(N);
}

// U as the file key would produce it (Algorithms 4 and 5); only the first
// 16 bytes count for revisions 3 and 4.
QByteArray TPDFEncryption::UserPasswordCheck(const QByteArray& Key) const
{
    if (R == 2) {
        QByteArray Check = Padding();
        RC4Bytes(Key, Check);
        return Check;
    }
    QByteArray Check = HashBytes(THashAlgorithm::MD5, Padding() + DocumentID.left(16));
    // Round 0 uses the key unchanged, as XOR with 0 does nothing; rounds 1 to 19 XOR each key byte
    // with the round number.
    for (int i = 0; i < 20; ++i) {
        QByteArray RoundKey = Key;
        for (char& C : RoundKey)
            C = char(quint8(C) ^ quint8(i));
        RC4Bytes(RoundKey, Check);
    }
    return Check;
}

// K needs at least 32 bytes: the first 16 are the AES key and the next 16 the initialization
// vector. Between rounds it may grow to 48 or 64 bytes, and all of them enter the next Unit.
QByteArray TPDFEncryption::HashR6(QByteArray K, QByteArrayView PasswordBytes, QByteArrayView UserKey)
{
    for (int Round = 0;; ++Round) {
        QByteArray K1;
        const QByteArray Unit = PasswordBytes.toByteArray() + K + UserKey.toByteArray();
        K1.reserve(Unit.size() * 64);
        for (int i = 0; i < 64; ++i)
            K1 += Unit;
        const QByteArray E = AESEncryptCBC(QByteArrayView(K).first(16), QByteArrayView(K).sliced(16, 16), K1);
        // 256 leaves 1 when divided by 3, so the byte sum has the same remainder as the 16 bytes
        // read as one large number.
        int Sum = 0;
        for (int i = 0; i < 16; ++i)
            Sum += quint8(E[i]);
        const THashAlgorithm Next[] = {THashAlgorithm::SHA256, THashAlgorithm::SHA384, THashAlgorithm::SHA512};
        K = HashBytes(Next[Sum % 3], E);
        // At least 64 rounds run. In round 63 a last byte of 31 ends the loop and 32 continues it;
        // the bound rises each round, so round 287 ends it at the latest.
        if (Round >= 63 && quint8(E.back()) <= Round - 32)
            break;
    }
    K.resize(32);
    return K;
}

bool TPDFEncryption::Authenticate(const QString& Password)
{
    if (StreamsUnencrypted() && StringsUnencrypted())
        return true;
    if (UsesAESV3()) {
        if ((R != 5 && R != 6) || U.size() < 48 || UE.size() < 32)
            Unsupported();
        const QByteArray Bytes = Password.toUtf8().left(127);
        // U holds a 32-byte hash, then 8 bytes of salt for the check and 8 for unwrapping the key.
        const auto Hash = [&](QByteArrayView Salt) {
            QByteArray K = HashBytes(THashAlgorithm::SHA256, Bytes, Salt);
            return R == 6 ? HashR6(K, Bytes, QByteArrayView()) : K;
        };
        if (Hash(QByteArrayView(U).sliced(32, 8)) != U.left(32))
            return false;
        FileKey = AESDecryptCBC(Hash(QByteArrayView(U).sliced(40, 8)), QByteArray(16, 0), UE.left(32));
        return true;
    }
    if (R < 2 || R > 6)
        Unsupported();
    const QByteArray Key = Algorithm2(Password.toLatin1());
    const QByteArray Check = UserPasswordCheck(Key);
    const int Compared = R == 2 ? 32 : 16;
    if (U.size() < Compared || Check.left(Compared) != U.left(Compared))
        return false;
    // FileKey is set only after the check, so a failed attempt leaves no wrong key behind.
    FileKey = Key;
    return true;
}

bool TPDFEncryption::Decrypt(QByteArray& Data, qint32 Number, qint32 Generation) const
{
    if (StreamsUnencrypted() || Data.isEmpty())
        return true;
    if (UsesAESV3()) {
        AESDecryptBytes(FileKey, Data, true);
        StripPadding(Data);
        return true;
    }
    QByteArray Base = FileKey;
    // Number and generation go in low byte first: object 258, generation 0 adds 02 01 00 00 00.
    // Objects thus get different keys from the same FileKey.
    Base += char(Number & 0xFF);
    Base += char((Number >> 8) & 0xFF);
    Base += char((Number >> 16) & 0xFF);
    Base += char(Generation & 0xFF);
    Base += char((Generation >> 8) & 0xFF);
    // A 40-bit file key has 5 bytes, so 10 bytes of the digest are used.
    const int Useful = KeyLength >= 96 ? 16 : std::min(16, int(FileKey.size()) + 5);
    if (V == 1 || V == 2 || (V == 4 && CFM == QLatin1String("V2"))) {
        RC4Bytes(HashBytes(THashAlgorithm::MD5, Base).left(Useful), Data);
        return true;
    }
    if (V == 4 && CFM == QLatin1String("AESV2")) {
        Base += QByteArrayView("sAlT", 4);
        AESDecryptBytes(HashBytes(THashAlgorithm::MD5, Base).left(Useful), Data, true);
        StripPadding(Data);
        return true;
    }
    Unsupported();
}
