#pragma once
// The one entry to every mail reader: a mail or contact source (a file, a
// stream or an open compound-file storage) is opened by its content and
// extension on the first message query and kept. Outlook items are copied
// into the Internet message model; extra readers are registered by file
// extension.

#include "platform/compound_file/compound_file.h"
#include "platform/core/errors.h"
#include "snippetry/mail/clever_mail_message.h"
#include "snippetry/mail/mail_interfaces.h"

#include <QHash>
#include <QIODevice>
#include <QString>

#include <memory>

class IMessageBusEx;
class TOutlookMessage;
class TOutlookContact;

// No reader fits the source.
DECLARE_EXCEPTION(EInvalidMailFormat, Exception)

// An Outlook contact item as contact.
class TMailOutlookContact : public IContact
{
public:
    explicit TMailOutlookContact(std::unique_ptr<TOutlookMessage> Msg);
    ~TMailOutlookContact() override;

    // cfAvatar: the picture bytes (QByteArray); others as the item has them.
    QVariant GetField(TContactField Index) override;

private:
    std::unique_ptr<TOutlookMessage> FMsg;
    std::unique_ptr<TOutlookContact> FContact;
};

// The process-wide readers by extension (with its dot, any case).
class TFileMailExt
{
public:
    // Exts: extensions without dots separated by "," or ";".
    void RegisterProvider(const QString& Exts, TFileMailProvider Provider);
    // Null when the extension is not registered.
    TFileMailProvider Get(const QString& Ext) const;

private:
    QHash<QString, TFileMailProvider> FExt;
};

// Must be owned by a std::shared_ptr: the readers it makes are parts of it
// and keep it alive.
class TFileMailMsgRequest : public IFileMailMsg, public IMailReadNote
{
public:
    TFileMailMsgRequest(const QString& FileName, bool bAttachNeeded);
    // Stream (not owned) must live as long as the request.
    explicit TFileMailMsgRequest(QIODevice& Stream);
    explicit TFileMailMsgRequest(IStoragePtr Storage);
    ~TFileMailMsgRequest() override;

    static void RegisterProvider(const QString& Exts, TFileMailProvider Provider);
    static TFileMailExt& Providers();
    // An attachment opened by its name alone (attachments wanted): TNEF
    // for "winmail.dat", else the provider of its extension; null when none.
    static TAggregatedPtr GetExtMessage(IInterface& Controller, const QString& FileName, QIODevice& Stream);

    bool AttachesLoaded() override { return FAttachNeeded; }
    // What the Outlook reader left out of a damaged TNEF source.
    QString ReadNote() override { return FReadNote; }
    // IContact only after the first message query; IMailMessage and
    // IMailMessage4 through GetMsg and GetMsg4.
    std::shared_ptr<IInterface> QueryInterface(const TInterfaceId& Id) override;

    // Opens the source on the first call (EInvalidMailFormat when no
    // reader fits); an S/MIME wrapper answers its inner message.
    IMailMessagePtr GetMsg();
    // Null unless the message is kept in the Internet message model.
    IMailMessage4Ptr GetMsg4();
    IContactPtr GetContact() const { return FContact; }
    // The source file; empty for a stream or a storage.
    const QString& FileName() const { return FFileName; }

private:
    void Open();
    bool OpenOutlookItem();
    std::unique_ptr<TOutlookMessage> LoadOutlookItem();
    void OpenByExtension();

    std::unique_ptr<TCleverMailMessage> FMsg;
    TAggregatedPtr FOtherMsg;
    std::unique_ptr<TCleverMailMessage> FParentMsg;
    QString FFileName;
    QIODevice* FStream = nullptr;
    IStoragePtr FStorage;
    IContactPtr FContact;
    QString FReadNote;
    bool FAttachNeeded = true;
};

// The message has exactly one attachment, named smime.p7m (any case).
bool IsSMimeWrapper(IMailMessage& Msg);
// A request over Stream and its message: the full format detection.
IMailMessagePtr OpenMailFromStream(QIODevice& Stream);

// Start-up registration, after the EML reader's: the providers for
// "mime;smime;p7m", the full detection as OpenMailMessageFromStream and
// the attachment opener GetExtMessage.
void RegisterFileMailMsgRequest();

// Answers the message-bus topic "request.mail" on Bus: the record's source
// file (FList, FIndex) is opened through the registered readers and its
// message stored in the record's Msg; a reader's failure reaches the
// publisher. Subscribing again to the same bus changes nothing.
void SubscribeMailRequest(IMessageBusEx& Bus);
