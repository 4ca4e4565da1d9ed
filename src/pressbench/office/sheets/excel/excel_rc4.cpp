/*
 * Derives an RC4 key from a password and FILEPASS data and decrypts workbook bytes at given stream
 * offsets. Setup has to succeed before Decrypt is called, as it leaves the intermediate key from
 * which StartBlock makes the key of each block. The cipher state only runs forward, so Decrypt
 * remembers the offset it stands at and either discards key stream up to the wanted byte or starts
 * the block again.
 */
#include "pressbench/office/sheets/excel/excel_rc4.h"

#include "pressbench/office/base/office_exceptions.h"

#include <QtEndian>

namespace {

constexpr int BlockSize = 1024;

QByteArray Utf16Le(const QString& Text)
{
    QByteArray Bytes(Text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < Text.size(); ++i)
        qToLittleEndian<quint16>(Text[i].unicode(), Bytes.data() + 2 * i);
    return Bytes;
}

}  // namespace

void TExcelRC4::Setup(const QByteArray& FilePass, const QString& Password)
{
    auto U16 = [&](int At) {
        return At + 2 <= FilePass.size() ? qFromLittleEndian<quint16>(FilePass.constData() + At) : quint16(0);
    };
    if (U16(0) == 0) {
        XorObfuscated = true;
        ObfuscationKey = U16(2);
        throw Exception(QStringLiteral("Unsupported XOR encryption"));
    }
    if (U16(2) != 1)
        throw EHtOfficeFileCorrupted(QStringLiteral("Unsupported CryptoAPI encryption"));
    FVerifier = FilePass.mid(6, 48);
    FVerifier.append(QByteArray(48 - FVerifier.size(), '\0'));
    const QByteArray Salt = FVerifier.left(16);

    const QByteArray H0 = MD5Bytes(Utf16Le(Password));
    const QByteArray Block = H0.left(5) + Salt;
    // 5 hash bytes and 16 salt bytes, repeated 16 times, give 336 bytes to hash.
    FIntermediateKey = MD5Bytes(Block.repeated(16));

    StartBlock(0);
    QByteArray Verifier = FVerifier.mid(16, 16);
    QByteArray VerifierHash = FVerifier.mid(32, 16);
    // Both fields share one key stream: the verifier takes bytes 0 to 15 of block 0 and its hash
    // bytes 16 to 31, so the order of these calls matters.
    RC4Crypt(FState, Verifier.data(), int(Verifier.size()));
    RC4Crypt(FState, VerifierHash.data(), int(VerifierHash.size()));
    if (MD5Bytes(Verifier) != VerifierHash)
        throw EHtOfficeFileEncrypted(QStringLiteral("File is password protected"));
    // The check used up 32 bytes of block 0; -1 matches no block and makes the first Decrypt key
    // afresh.
    FCurrentBlock = -1;
}

void TExcelRC4::StartBlock(qint64 Block)
{
    QByteArray Material = FIntermediateKey.left(5);
    char Number[4];
    qToLittleEndian<quint32>(quint32(Block), Number);
    Material.append(Number, 4);
    FBlockKey = MD5Bytes(Material);
    RC4Init(FState, FBlockKey.constData(), int(FBlockKey.size()));
    FCurrentBlock = Block;
}

void TExcelRC4::Discard(qint64 Count)
{
    char Scratch[BlockSize];
    while (Count > 0) {
        const int Step = int(std::min<qint64>(Count, BlockSize));
        RC4Crypt(FState, Scratch, Step);
        Count -= Step;
    }
}

// 100 bytes at offset 1000 take 24 from block 0 and 76 from block 1; a next call at 1110 discards
// 10 bytes and goes on.
void TExcelRC4::Decrypt(qint64 Offset, char* Data, int Length)
{
    if (Offset / BlockSize != FCurrentBlock || Offset < FNextDecryptOffset) {
        StartBlock(Offset / BlockSize);
        Discard(Offset % BlockSize);
    } else {
        Discard(Offset - FNextDecryptOffset);
    }
    FNextDecryptOffset = Offset + Length;
    while (Length > 0) {
        const int Step = int(std::min<qint64>(Length, BlockSize - Offset % BlockSize));
        RC4Crypt(FState, Data, Step);
        Data += Step;
        Offset += Step;
        Length -= Step;
        if (Length > 0)
            StartBlock(Offset / BlockSize);
    }
}
