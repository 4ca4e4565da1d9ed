#pragma once
// An Outlook item (an MSG compound file, an open storage, or a TNEF stream)
// read into a MAPI property tree, with its sender, recipients, body and
// attachments worked out from the properties, and copied as a whole into
// MIME text that the Internet message model reads.

#include "platform/compound_file/compound_file.h"
#include "platform/mapi/mapi_message.h"
#include "snippetry/mail/mapi_helper.h"
#include "snippetry/mail/outlook_message_body.h"

#include <QIODevice>
#include <QString>

#include <memory>

// Offset of the TNEF signature at a 4-byte aligned position of the first
// 1024 bytes from the stream's position (restored); -1 when none.
qint64 FindTnefSignature(QIODevice& Stream);

class TOutlookMessage
{
public:
    TOutlookMessage();
    ~TOutlookMessage();
    TOutlookMessage(const TOutlookMessage&) = delete;
    TOutlookMessage& operator=(const TOutlookMessage&) = delete;

    // A compound file that opens as storage, or a TNEF source. The file
    // form raises EFOpenError when the file cannot be opened.
    static bool IsStorage(const QString& FileName);
    static bool IsStorage(QIODevice& Stream);

    // False (the object reset) when the source cannot be read.
    bool LoadFromStream(QIODevice& Stream);
    bool LoadFromFile(const QString& FileName);
    // Reads an open storage; a storage that cannot be read leaves the
    // object reset.
    void LoadFromStorage(const TStorage& Storage);

    bool IsContact() const;
    // The whole item as MIME message text.
    QString CopyToClever();

    QString SenderName() const;
    const QString& SenderEmail() const { return FSenderEMail; }
    QString Headers() const { return FMsg->TransportHeaders(); }
    QString Subject() const { return FMsg->Subject(); }
    const TOutlookMessageBody& Body() const { return FBody; }
    // The body parsed again (the contact notes ask for it).
    const TOutlookMessageBody& ParseBody();

    TMapiMessage& Msg() const { return *FMsg; }
    // The OnCompressRTF handler bound to this item's cache.
    TMapiMessage::TCompressRTFEvent CompressRTFEvent();
    // The address of the recipient named DisplayName as "name <address>",
    // resolved through the Exchange resolver where needed, else its SMTP
    // address; the name alone when it has no Internet address; DisplayName
    // unchanged when no recipient has that name.
    QString ResolveRecipientAddress(const QString& DisplayName);

private:
    void Reset();
    template <class T>
    void UseReader();
    void Loaded();
    void ResolveSender();
    QString StringValue(quint32 Tag, TMapiFindFlags Flags) const;
    QString RecipientText(const TMapiProperty& Row, quint32 Tag, TMapiFindFlags Flags) const;
    // The SMTP address of the recipient whose e-mail address is
    // ExchangeAddress (compared without case); empty when none has one.
    QString RecipientSMTPAddress(const QString& ExchangeAddress) const;

    QString FSenderAddressType;
    TMAPIHelper FMAPIHelper;
    TOutlookMessageBody FBody;
    QString FSenderEMail;
    TCompressedRTFCache FCompressedRTF;
    std::unique_ptr<TMapiMessage> FMsg;
};
