#include "pressbench/office/base/oo_encryption.h"

#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/html_tokenizer.h"
#include "pressbench/dom/xml_node.h"
#include "pressbench/office/base/cdf_container.h"
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/office/base/office_settings.h"

#include <QtEndian>

namespace {

constexpr qsizetype SegmentSize = 4096;
constexpr qint64 StandardSpinCount = 50000;
constexpr char VerifierInputBlock[] = "\xfe\xa7\xd2\x76\x3b\x4b\x9e\x79";
constexpr char VerifierValueBlock[] = "\xd7\xaa\x0f\x6d\x30\x61\x34\x4e";
constexpr char SecretKeyBlock[] = "\x14\x6e\x0b\xe7\xab\xac\xd0\xd6";

[[noreturn]] void Corrupted(const QString& Text)
{
    throw EHtOfficeFileCorrupted(Text);
}

quint32 U32(const QByteArray& B, qsizetype Pos)
{
    return Pos + 4 <= B.size() ? qFromLittleEndian<quint32>(B.constData() + Pos) : 0;
}

// Count bytes at Pos; what lies past the end reads as zeros.
QByteArray Slice(const QByteArray& B, qint64 Pos, qsizetype Count)
{
    QByteArray Out = Pos < B.size() ? B.mid(qsizetype(Pos), Count) : QByteArray();
    Out.resize(Count, '\0');
    return Out;
}

QByteArray Base64Attr(const THtXMLNode* Node, const char16_t* Name)
{
    return Node ? Base64DecodeToBytes(Node->GetAttribute(Name)) : QByteArray();
}

THashAlgorithm HashByName(const QString& Name)
{
    if (Name == u"SHA-1")
        return THashAlgorithm::SHA1;
    if (Name == u"SHA256")
        return THashAlgorithm::SHA256;
    if (Name == u"SHA384")
        return THashAlgorithm::SHA384;
    if (Name == u"SHA512")
        return THashAlgorithm::SHA512;
    if (Name == u"MD4")
        Corrupted(QStringLiteral("Unsupported hash: MD4"));
    return THashAlgorithm::MD5;
}

QByteArray PasswordBytes(const QString& Password)
{
    QByteArray Bytes(Password.size() * 2, Qt::Uninitialized);
    qToLittleEndian<quint16>(Password.utf16(), Password.size(), Bytes.data());
    return Bytes;
}

QByteArray LittleEndian32(quint32 Value)
{
    QByteArray Bytes(4, Qt::Uninitialized);
    qToLittleEndian(Value, Bytes.data());
    return Bytes;
}

// Equal over the shorter of the two; nothing to compare is no match.
bool PrefixEqual(const QByteArray& A, const QByteArray& B)
{
    const qsizetype N = std::min(A.size(), B.size());
    return N > 0 && A.left(N) == B.left(N);
}

}  // namespace

TOOEncryptedPackage::TOOEncryptedPackage(QIODevice& Input)
{
    FContainer = std::make_unique<TCDFContainer>(Input);
    const QByteArray Info = FContainer->GetStreamByName(QStringLiteral("EncryptionInfo"));
    const quint16 Major = Info.size() >= 4 ? qFromLittleEndian<quint16>(Info.constData()) : 0;
    const quint16 Minor = Info.size() >= 4 ? qFromLittleEndian<quint16>(Info.constData() + 2) : 0;
    if (Major == 4 && Minor == 4)
        ReadAgileInfo(Info);
    else if (Minor == 2 && Major >= 2 && Major <= 4)
        ReadStandardInfo(Info);
    else
        Corrupted(QStringLiteral("Unsupported encryption version %1.%2").arg(Major).arg(Minor));
    if (FKeyBits != 128 && FKeyBits != 192 && FKeyBits != 256)
        Corrupted(QStringLiteral("Unsupported encryption key size: %1 bits").arg(FKeyBits));
    if (FSpinCount < 0 || FSpinCount > OfficeMaxSpinCount)
        Corrupted(QStringLiteral("Encryption spin count %1 is out of range").arg(FSpinCount));
}

TOOEncryptedPackage::~TOOEncryptedPackage() = default;

void TOOEncryptedPackage::ReadAgileInfo(const QByteArray& Info)
{
    FAgile = true;
    std::unique_ptr<THtXMLNode> Root;
    try {
        Root = THtXMLNode::Create(QString::fromUtf8(Info.mid(8)));
    } catch (const EHtXML&) {
        Corrupted(QStringLiteral("Office container file is corrupted"));
    } catch (const EHtmlParserException&) {
        Corrupted(QStringLiteral("Office container file is corrupted"));
    }
    const THtXMLNode* Key = Root->NodebyName(u"keyEncryptors/keyEncryptor/p:encryptedKey");
    const THtXMLNode* KeyData = Root->NodebyName(u"keyData");
    FPasswordSalt = Base64Attr(Key, u"saltValue");
    bool Ok = false;
    FSpinCount = Key ? Key->GetAttribute(u"spinCount").toLongLong(&Ok) : 0;
    if (!Ok)
        FSpinCount = 0;
    FKeyBits = Key ? Key->GetAttribute(u"keyBits").toInt(&Ok) : 0;
    if (!Ok)
        FKeyBits = 0;
    FVerifierInput = Base64Attr(Key, u"encryptedVerifierHashInput");
    FVerifierHash = Base64Attr(Key, u"encryptedVerifierHashValue");
    FEncryptedKey = Base64Attr(Key, u"encryptedKeyValue");
    FHash = HashByName(KeyData ? KeyData->GetAttribute(u"hashAlgorithm") : QString());
    FKeyDataSalt = Base64Attr(KeyData, u"saltValue");
}

void TOOEncryptedPackage::ReadStandardInfo(const QByteArray& Info)
{
    FAgile = false;
    FHash = THashAlgorithm::SHA1;
    FSpinCount = StandardSpinCount;
    const quint32 HeaderSize = U32(Info, 8);
    FKeyBits = int(U32(Info, 12 + 16));
    if (qint64(HeaderSize) + 12 > Info.size())
        Corrupted(QStringLiteral("Office container file is corrupted"));
    const qint64 Verifier = qint64(HeaderSize) + 12;
    FPasswordSalt = Slice(Info, Verifier + 4, 16);
    FVerifierInput = Slice(Info, Verifier + 20, 16);
    FVerifierHash = Slice(Info, Verifier + 40, 32);
}

QByteArray TOOEncryptedPackage::PasswordHash(const QString& Password) const
{
    return SpinHash(FHash, HashBytes(FHash, FPasswordSalt, PasswordBytes(Password)), FSpinCount);
}

QByteArray TOOEncryptedPackage::AgileKey(const QByteArray& H, QByteArrayView BlockKey) const
{
    QByteArray Key = HashBytes(FHash, H, BlockKey);
    Key.resize(FKeyBits / 8, '\x36');
    return Key;
}

bool TOOEncryptedPackage::VerifyPassword(const QString& Password)
{
    const QByteArray H = PasswordHash(Password);
    if (FAgile) {
        const QByteArray Input =
            AESDecryptCBC(AgileKey(H, QByteArrayView(VerifierInputBlock, 8)), FPasswordSalt, FVerifierInput);
        const QByteArray Value =
            AESDecryptCBC(AgileKey(H, QByteArrayView(VerifierValueBlock, 8)), FPasswordSalt, FVerifierHash);
        if (!PrefixEqual(HashBytes(FHash, Input), Value))
            return false;
        FKey = AESDecryptCBC(AgileKey(H, QByteArrayView(SecretKeyBlock, 8)), FPasswordSalt, FEncryptedKey)
                   .left(FKeyBits / 8);
        if (FKey.size() != FKeyBits / 8)
            Corrupted(QStringLiteral("Office container file is corrupted"));
        return true;
    }
    const QByteArray Key = CryptoAPIDeriveKey(HashBytes(THashAlgorithm::SHA1, H, LittleEndian32(0)), 16);
    const QByteArray Verifier = AESDecryptECB(Key, FVerifierInput);
    const QByteArray VerifierHash = AESDecryptECB(Key, FVerifierHash).left(20);
    if (!PrefixEqual(HashBytes(THashAlgorithm::SHA1, Verifier), VerifierHash))
        return false;
    FKey = Key;
    return true;
}

QByteArray TOOEncryptedPackage::Decrypt()
{
    const QByteArray Stream = FContainer->GetStreamByName(QStringLiteral("EncryptedPackage"));
    // The recorded size never reaches past the stream itself.
    const qint64 Size = std::min<qint64>(U32(Stream, 0), std::max<qint64>(Stream.size() - 8, 0));
    QByteArray Plain;
    for (qint64 Offset = 0, Segment = 0; Offset < Size; Offset += SegmentSize, ++Segment) {
        const QByteArrayView Data = QByteArrayView(Stream)
                                        .sliced(8 + Offset)
                                        .first(std::min<qsizetype>(SegmentSize, Stream.size() - 8 - Offset));
        if (FAgile) {
            const QByteArray IV = HashBytes(FHash, FKeyDataSalt, LittleEndian32(quint32(Segment))).left(16);
            Plain += AESDecryptCBC(FKey, IV, Data);
        } else {
            Plain += AESDecryptECB(FKey, Data);
        }
    }
    return Plain;
}
