#pragma once
// The decrypting side of the PDF standard security handler, revisions 2 to
// 6: the file key from the Encrypt dictionary and a user password, checked
// against U, and per-object RC4 and AES decryption of strings and streams.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class TPDFDictionary;

class TPDFEncryption
{
public:
    // Reads the fields; the key comes with Authenticate.
    TPDFEncryption(TPDFDictionary& Encrypt, const QByteArray& DocumentID);

    // Derives the file key from the user password and answers whether the
    // password is the document's. "Unsupported PDF encryption" for
    // revisions outside 2 .. 6.
    bool Authenticate(const QString& Password);
    // Decrypts one object's bytes in place; AES padding is removed.
    // "Unsupported PDF encryption" for a method the handler lacks.
    bool Decrypt(QByteArray& Data, qint32 Number, qint32 Generation) const;
    bool StreamsUnencrypted() const { return StmF == QLatin1String("Identity"); }
    bool StringsUnencrypted() const { return StrF == QLatin1String("Identity"); }

    // The revision 6 hash (ISO 32000-2 Algorithm 2.B) of the SHA-256 hash K
    // of the password and a salt, with the 48-byte U for owner keys only.
    static QByteArray HashR6(QByteArray K, QByteArrayView PasswordBytes, QByteArrayView UserKey);

    int V = 0;
    int R = 0;
    int KeyLength = 40;
    quint32 P = 0;
    QString CFM;
    QString StmF;
    QString StrF;
    QByteArray O;
    QByteArray U;
    QByteArray UE;
    bool EncryptMetadata = true;
    QByteArray DocumentID;
    QByteArray FileKey;

private:
    bool UsesAESV3() const { return V == 5 && CFM == QLatin1String("AESV3"); }
    QByteArray Algorithm2(const QByteArray& PasswordBytes) const;
    QByteArray UserPasswordCheck(const QByteArray& Key) const;
};
