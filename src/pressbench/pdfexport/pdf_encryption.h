/*
 * Holds the settings and derived keys for encrypting a PDF document behind an abstract cipher
 * interface, with RC4 and MD5 as the one concrete handler. Callers obtain a handler, attach it to
 * a document and then pass data through EncryptBytes. The base keeps the level, permissions,
 * passwords, flags and internal key; the derived class adds the two password entries and a key
 * cached for the last object.
 */
#pragma once
// The standard security handler of the file format: RC4 with MD5 keys at
// 40 bits (revision 2) and 128 bits (revision 3). The strength is the file
// format's own; passwords are never logged.

#include "pressbench/dom/ht_checksums.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TPdfDocument;

enum TPdfEncryptionLevel
{
    elNone,
    elRC4_40,
    elRC4_128
};

enum TPdfEncryptionPermission
{
    epPrinting = 1 << 0,
    epGeneralEditing = 1 << 1,
    epContentCopy = 1 << 2,
    epAuthoringComment = 1 << 3,
    epFillingForms = 1 << 4,
    epContentExtraction = 1 << 5,
    epDocumentAssembly = 1 << 6,
    epPrintingHighResolution = 1 << 7,
};
using TPdfEncryptionPermissions = unsigned;
// The eight permission bits run from 1 << 0 to 1 << 7, so together they give 0xFF; a ninth
// permission would need a wider mask.
constexpr TPdfEncryptionPermissions PDF_PERMISSION_ALL = 0xFF;

class TPdfEncryption
{
public:
    TPdfEncryption(TPdfEncryptionLevel aLevel, TPdfEncryptionPermissions aPermissions, const QString& aUserPassword,
                   const QString& aOwnerPassword);
    // Virtual because New hands out derived handlers through a unique_ptr to this base.
    virtual ~TPdfEncryption() = default;
    TPdfEncryption(const TPdfEncryption&) = delete;
    TPdfEncryption& operator=(const TPdfEncryption&) = delete;

    static std::unique_ptr<TPdfEncryption> New(TPdfEncryptionLevel aLevel, const QString& aUserPassword,
                                               const QString& aOwnerPassword, TPdfEncryptionPermissions aPermissions);

    virtual void EncryptBytes(const void* Source, void* Dest, int Count) = 0;
    virtual void AttachDocument(TPdfDocument* aDoc) { fDoc = aDoc; }

    TPdfEncryptionLevel Level() const { return fLevel; }
    qint32 Flags() const { return fFlags; }
    const QByteArray& InternalKey() const { return fInternalKey; }

protected:
    TPdfEncryptionLevel fLevel;
    qint32 fFlags = 0;
    QByteArray fInternalKey;
    TPdfEncryptionPermissions fPermissions;
    QString fUserPassword;
    QString fOwnerPassword;
    // Borrowed pointer: the handler does not delete the document.
    TPdfDocument* fDoc = nullptr;
};

class TPdfEncryptionRC4MD5 : public TPdfEncryption
{
public:
    using TPdfEncryption::TPdfEncryption;
    void EncryptBytes(const void* Source, void* Dest, int Count) override;
    void AttachDocument(TPdfDocument* aDoc) override;
    const QByteArray& OwnerPass() const { return fOwnerPass; }
    const QByteArray& UserPass() const { return fUserPass; }

private:
    // Minus one matches no real object number, so a fresh handler starts with no cached key.
    int fLastObjectNumber = -1;
    int fLastGenerationNumber = -1;
    QByteArray fUserPass;
    QByteArray fOwnerPass;
    QByteArray fLastObjectKey;  // the RC4 key of the cached object
};
