#pragma once
// The RC4 protection of binary workbooks: the key derived from a password
// and the salt of the FILEPASS record, checked against its verifier, and a
// key stream tied to stream positions in blocks of 1024 bytes, re-keyed
// for every block.

#include "pressbench/dom/ht_checksums.h"

#include <QByteArray>
#include <QString>

class TExcelRC4
{
public:
    // The FILEPASS data: raises Exception "Unsupported XOR encryption" for
    // obfuscation, EHtOfficeFileCorrupted "Unsupported CryptoAPI encryption"
    // for other RC4 versions and EHtOfficeFileEncrypted "File is password
    // protected" when the password does not open the workbook.
    void Setup(const QByteArray& FilePass, const QString& Password);
    // Decrypts Length bytes that lie at stream offset Offset.
    void Decrypt(qint64 Offset, char* Data, int Length);

    bool XorObfuscated = false;
    quint16 ObfuscationKey = 0;

private:
    void StartBlock(qint64 Block);
    void Discard(qint64 Count);

    QByteArray FIntermediateKey;
    QByteArray FBlockKey;
    TRC4State FState;
    QByteArray FVerifier;  // salt, encrypted verifier, encrypted verifier hash
    qint64 FCurrentBlock = -1;
    qint64 FNextDecryptOffset = 0;
};
