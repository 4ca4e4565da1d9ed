#pragma once
// TNEF files ("winmail.dat") seen directly through the mail message
// interfaces, without a copy into a MIME message.

#include "platform/mapi/tnef_file.h"
#include "snippetry/mail/mail_interfaces.h"
#include "snippetry/mail/outlook_message_body.h"

#include <QBuffer>

#include <memory>

class TTNEFRecipient : public IMailRecipient
{
public:
    // The caption without its NUL characters, read as a full address: the
    // address part, and the name part (the address when there is none).
    explicit TTNEFRecipient(const QString& ACaption);

    QString Caption() override { return FCaption; }
    QString Name() override { return FName; }
    QString EMail() override { return FEmail; }
    TMailAddressType EMailType() override { return matSMTP; }

private:
    QString FCaption;
    QString FName;
    QString FEmail;
};

class TTNEFAttachment : public IMailAttach
{
public:
    // Keeps Msg (the read item) alive; Idx is the attachment's index in it.
    TTNEFAttachment(std::shared_ptr<const TTnefFile> Msg, int Idx);

    QString FileName() override;
    // Written on first use and kept; positioned at the end of the data.
    QIODevice* Content() override;
    // Untrimmed.
    QString ContentID() override;
    QString ContentType() override { return {}; }
    QString ContentDisposition() override { return {}; }
    QString ContentLocation() override { return {}; }
    // An embedded message opened through a request over its MSG bytes and
    // kept; null for other attachments.
    IMailMessagePtr AsMailMessage() override;

private:
    std::shared_ptr<const TTnefFile> FMsg;
    const TMapiProperty* FAttach;
    int FIdx;
    IMailMessagePtr FMail;
    std::unique_ptr<QBuffer> FMailStream;  // read by FMail's request while it lives
    std::unique_ptr<QBuffer> FStream;
};

class TTNEFAttachmentList : public TCustomMailAttachList
{
public:
    explicit TTNEFAttachmentList(std::shared_ptr<const TTnefFile> Msg) : FMsg(std::move(Msg)) {}

    // A new attachment on every call; EListError out of range.
    IMailAttachPtr GetAttach(int Index) override;
    int Count() override { return FMsg->GetAttachmentCount(); }

private:
    std::shared_ptr<const TTnefFile> FMsg;
};

class TTNEFFileMsg : public TAggregatedObject, public IMailMessage, public IMailReadNote
{
public:
    // Reads Stream when given, else the file FileName; raises when the
    // TNEF cannot be read.
    TTNEFFileMsg(IInterface& Controller, QIODevice* Stream, const QString& FileName);

    IMailRecipientPtr Sender() override;
    QString SenderIP() override { return {}; }
    QString Subject() override { return FMsg->Subject(); }
    IMailRecipientListPtr Recipients(TMailRecipientType) override { return nullptr; }
    QString Body(TMailBodyType bType) override;
    TDateTime Date(TMailDateType) override { return FMsg->MessageDate(); }
    QString Headers() override { return FMsg->TransportHeaders(); }
    IMailAttachListPtr Attaches() override;
    QString ReadNote() override { return FMsg->ReadNote(); }

private:
    QString FFileName;
    IMailAttachListPtr FAttaches;
    TOutlookMessageBody FBody;
    std::shared_ptr<TTnefFile> FMsg;
};

// The provider for "winmail.dat": a TTNEFFileMsg as a part of Controller
// (AttachNeeded is not used).
TAggregatedPtr CreateTNEFFileMsg(IInterface& Controller, const QString& FileName, QIODevice* Stream, bool AttachNeeded);
