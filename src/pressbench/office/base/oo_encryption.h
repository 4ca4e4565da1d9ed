#pragma once
// An encrypted Office Open XML package: the compound file that carries
// "EncryptionInfo" and "EncryptedPackage", decrypted in memory with agile
// or standard encryption. The mode comes from the version at the start of
// "EncryptionInfo" (4.4 agile; minor version 2 standard). Hostile values are
// refused as corrupted before any work: spin counts above the limit, key
// sizes other than 128, 192 or 256 bits, the MD4 hash.

#include "platform/cipher/cipher.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;
class TCDFContainer;

class TOOEncryptedPackage
{
public:
    // Reads the envelope at the stream's position (not owned).
    explicit TOOEncryptedPackage(QIODevice& Input);
    ~TOOEncryptedPackage();

    bool IsAgile() const { return FAgile; }
    // True when Password opens the package; its key is kept for Decrypt.
    bool VerifyPassword(const QString& Password);
    // The decrypted package: whole segments, the last one's padding kept.
    QByteArray Decrypt();

private:
    void ReadAgileInfo(const QByteArray& Info);
    void ReadStandardInfo(const QByteArray& Info);
    QByteArray PasswordHash(const QString& Password) const;
    QByteArray AgileKey(const QByteArray& H, QByteArrayView BlockKey) const;

    std::unique_ptr<TCDFContainer> FContainer;
    bool FAgile = true;
    THashAlgorithm FHash = THashAlgorithm::SHA1;
    qint64 FSpinCount = 0;
    int FKeyBits = 0;
    QByteArray FPasswordSalt;
    QByteArray FKeyDataSalt;
    QByteArray FVerifierInput;
    QByteArray FVerifierHash;
    QByteArray FEncryptedKey;
    QByteArray FKey;  // after a successful verification
};
