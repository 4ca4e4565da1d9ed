/*
 * Derives the standard security handler's RC4 keys for a PDF and encrypts object data with them.
 * Attaching to a document does the one-time work: the owner entry is computed first, since it is
 * hashed into the file key, which in turn yields the user entry. These values then go into the
 * trailer's Encrypt dictionary. After that, EncryptBytes mixes the file key with the document's
 * current object and generation numbers, so attachment must come first and those numbers must be
 * right at each call.
 */
#include "pressbench/pdfexport/pdf_encryption.h"

#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/pdfexport/pdf_xref.h"

#include "platform/codepage/windows_code_pages.h"

#include <cstring>

namespace {

// The 32-byte password padding of the standard security handler.
const unsigned char PasswordPadding[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                                           0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                                           0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

QByteArray Padding()
{
    return QByteArray(reinterpret_cast<const char*>(PasswordPadding), 32);
}

// Always yields 32 bytes: "abc" is followed by the first 29 padding bytes, an empty password
// becomes the whole padding, and bytes past the 32nd are ignored.
QByteArray PadPassword(const QString& Password)
{
    QByteArray Bytes = UnicodeToCodePage(CP_WINANSI, Password).left(32);
    return Bytes + Padding().left(32 - Bytes.size());
}

QByteArray Md5(const QByteArray& Data)
{
    const THtBytes Digest = MD5Bytes(Data);
    return QByteArray(reinterpret_cast<const char*>(Digest.data()), qsizetype(Digest.size()));
}

// Takes Data by value, so the caller's bytes stay intact; the result has the same length.
QByteArray Rc4(const QByteArray& Key, QByteArray Data)
{
    TRC4State State;
    RC4Init(State, Key.constData(), int(Key.size()));
    RC4Crypt(State, Data.data(), int(Data.size()));
    return Data;
}

// With I = 0 the key comes back unchanged.
QByteArray XorKey(const QByteArray& Key, int I)
{
    QByteArray Result = Key;
    for (char& C : Result)
        C = char(uchar(C) ^ I);
    return Result;
}

// Bytes above the requested count are dropped: 0x0102 in 3 bytes gives 02 01 00.
QByteArray LittleEndian(quint32 Value, int Bytes)
{
    QByteArray Result;
    for (int I = 0; I < Bytes; ++I)
        Result.append(char((Value >> (8 * I)) & 0xFF));
    return Result;
}

}  // namespace

TPdfEncryption::TPdfEncryption(TPdfEncryptionLevel aLevel, TPdfEncryptionPermissions aPermissions,
                               const QString& aUserPassword, const QString& aOwnerPassword)
    : fLevel(aLevel), fPermissions(aPermissions), fUserPassword(aUserPassword), fOwnerPassword(aOwnerPassword)
{
    // Only the owner password is mandatory; the user password may be empty. New returns before
    // this check for elNone.
    if (aOwnerPassword.isEmpty())
        throw EPdfInvalidOperation(QStringLiteral("%1 expect a non void owner password").arg("TPdfEncryption"));
}

std::unique_ptr<TPdfEncryption> TPdfEncryption::New(TPdfEncryptionLevel aLevel, const QString& aUserPassword,
                                                    const QString& aOwnerPassword,
                                                    TPdfEncryptionPermissions aPermissions)
{
    if (aLevel == elNone)
        return nullptr;
    return std::make_unique<TPdfEncryptionRC4MD5>(aLevel, aPermissions, aUserPassword, aOwnerPassword);
}

void TPdfEncryptionRC4MD5::AttachDocument(TPdfDocument* aDoc)
{
    TPdfEncryption::AttachDocument(aDoc);
    const bool Strong = fLevel == elRC4_128;
    const int KeyBytes = Strong ? 16 : 5;
    static const int Bits[8] = {2, 3, 4, 5, 8, 9, 10, 11};
    // The 128-bit base leaves bits 8 to 11 clear, so those permissions must be granted below. The
    // 40-bit base already has them set, so there only bits 2 to 5 depend on fPermissions.
    fFlags = Strong ? -3904 : -64;
    for (int I = 0; I < 8; ++I)
        if (fPermissions & (1u << I))
            fFlags |= 1 << Bits[I];
    if (aDoc->FileFormat() == pdf13)
        aDoc->SetFileFormat(pdf14);

    const QByteArray User = PadPassword(fUserPassword);
    // O: the padded user password encrypted with the owner password's key.
    QByteArray Digest = Md5(PadPassword(fOwnerPassword));
    if (Strong)
        for (int I = 0; I < 50; ++I)
            Digest = Md5(Digest);
    const QByteArray OwnerKey = Digest.left(KeyBytes);
    fOwnerPass = Rc4(OwnerKey, User);
    if (Strong)
        for (int I = 1; I <= 19; ++I)
            fOwnerPass = Rc4(XorKey(OwnerKey, I), fOwnerPass);

    const QByteArray FileID = aDoc->FileID();
    // A reader repeats this hash from the file's own entries, so the flags, owner entry and file
    // ID written out must match those used here.
    Digest = Md5(User + fOwnerPass + LittleEndian(quint32(fFlags), 4) + FileID);
    if (Strong)
        for (int I = 0; I < 50; ++I)
            Digest = Md5(Digest.left(KeyBytes));
    fInternalKey = Digest.left(KeyBytes);

    if (Strong) {
        QByteArray U = Md5(Padding() + FileID);
        for (int I = 0; I <= 19; ++I)
            U = Rc4(XorKey(fInternalKey, I), U);
        // The 16-byte result is doubled to fill the 32-byte entry.
        fUserPass = U + U;
    } else
        fUserPass = Rc4(fInternalKey, Padding());
    // Forces the next EncryptBytes call to derive a key instead of reusing one from an earlier
    // attachment.
    fLastObjectNumber = fLastGenerationNumber = -1;

    auto Dict = std::make_unique<TPdfDictionary>(aDoc->Xref());
    Dict->AddItem("Filter", "Standard");
    Dict->AddItem("V", Strong ? 2 : 1);
    Dict->AddItem("R", Strong ? 3 : 2);
    Dict->AddItem("Length", Strong ? 128 : 40);
    Dict->AddItem("P", int(fFlags));
    Dict->AddItem("O", std::make_unique<TPdfClearText>(fOwnerPass.constData(), 32));
    Dict->AddItem("U", std::make_unique<TPdfClearText>(fUserPass.constData(), 32));
    aDoc->Trailer()->Attributes().AddItem("Encrypt", Dict.release());
}

void TPdfEncryptionRC4MD5::EncryptBytes(const void* Source, void* Dest, int Count)
{
    if (Count <= 0)
        return;
    const int Number = fDoc->CurrentObjectNumber();
    const int Generation = fDoc->CurrentGenerationNumber();
    if (Number != fLastObjectNumber || Generation != fLastGenerationNumber) {
        const QByteArray Digest =
            Md5(fInternalKey + LittleEndian(quint32(Number), 3) + LittleEndian(quint32(Generation), 2));
        // The object key is five bytes longer than the file key, capped at 16: 5 + 5 = 10 for
        // 40-bit.
        fLastObjectKey = Digest.left(fLevel == elRC4_128 ? 16 : 10);
        fLastObjectNumber = Number;
        fLastGenerationNumber = Generation;
    }
    // Source and Dest may overlap, as the cipher then works in place on Dest.
    if (Source != Dest)
        std::memmove(Dest, Source, size_t(Count));
    // Every string and stream of an object starts from the key's first byte.
    TRC4State State;
    RC4Init(State, fLastObjectKey.constData(), int(fLastObjectKey.size()));
    RC4Crypt(State, Dest, Count);
}
