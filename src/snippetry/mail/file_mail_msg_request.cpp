/*
 * Turns a file, stream or storage into a mail message, trying the Outlook reader first and falling
 * back to message text or a reader chosen by extension. The first GetMsg runs Open, which leaves
 * its result in FMsg or FOtherMsg, and later calls answer from there. A contact source fills
 * FContact during the same opening. The Outlook reader is shared by the requests of a thread, so
 * whatever a request keeps is copied out of it or loaded again.
 */
#include "snippetry/mail/file_mail_msg_request.h"

#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/message_bus.h"
#include "snippetry/foundation/string_routines.h"
#include "snippetry/mail/mime_file_msg.h"
#include "snippetry/mail/outlook_contact.h"
#include "snippetry/mail/outlook_message.h"
#include "snippetry/mail/tnef_file_msg.h"
#include "snippetry/mail/vcf_contact.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString TnefFileName = QStringLiteral("winmail.dat");
// ".msg" is listed for files that hold MIME text; a file the Outlook reader loads is taken before
// its extension is looked at.
const QStringList EmlExts = {QString(), QStringLiteral(".eml"), QStringLiteral(".msg"), QStringLiteral(".emlx"),
                             QStringLiteral(".mim")};

// One Outlook reader per thread, reused by every request on it.
TOutlookMessage& ThreadOutlookMessage()
{
    thread_local std::unique_ptr<TOutlookMessage> Msg;
    if (!Msg)
        Msg = std::make_unique<TOutlookMessage>();
    return *Msg;
}

// The TNEF rule looks at the name part: a path to winmail.dat is TNEF too.
bool IsTnefFileName(const QString& FileName)
{
    return QFileInfo(FileName).fileName().compare(TnefFileName, Qt::CaseInsensitive) == 0;
}

void OpenFile(QFile& File)
{
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(File.fileName(), File.errorString()));
}

}  // namespace

// FMsg is declared before FContact, so it is set when the contact is built over it and is
// destroyed after it.
TMailOutlookContact::TMailOutlookContact(std::unique_ptr<TOutlookMessage> Msg)
    : FMsg(std::move(Msg)), FContact(std::make_unique<TOutlookContact>(*FMsg))
{}

// Defined here because the header only forward-declares the two classes, and unique_ptr needs them
// complete to delete them.
TMailOutlookContact::~TMailOutlookContact() = default;

QVariant TMailOutlookContact::GetField(TContactField Index)
{
    if (Index == cfAvatar)
        return FContact->ContactPicture();
    return FContact->Value(Index);
}

void TFileMailExt::RegisterProvider(const QString& Exts, TFileMailProvider Provider)
{
    // "mime;smime" gives the keys ".mime" and ".smime"; registering an extension again replaces
    // its provider.
    for (const QString& Token : CreateStringParser(Exts, QStringLiteral(",;")))
        FExt.insert(u'.' + Token.toLower(), Provider);
}

TFileMailProvider TFileMailExt::Get(const QString& Ext) const
{
    return FExt.value(Ext.toLower(), nullptr);
}

TFileMailMsgRequest::TFileMailMsgRequest(const QString& FileName, bool bAttachNeeded)
    : FFileName(FileName), FAttachNeeded(bAttachNeeded)
{}

TFileMailMsgRequest::TFileMailMsgRequest(QIODevice& Stream) : FStream(&Stream)
{}

TFileMailMsgRequest::TFileMailMsgRequest(IStoragePtr Storage) : FStorage(std::move(Storage))
{}

// The readers are parts of this object: they go before its fields.
TFileMailMsgRequest::~TFileMailMsgRequest()
{
    // An S/MIME inner message was read from attachment content held by FParentMsg, so it goes
    // before its wrapper. Left to the default reverse order of declaration, FContact, FStorage and
    // FFileName would be gone before the readers.
    FOtherMsg.reset();
    FMsg.reset();
    FParentMsg.reset();
}

TFileMailExt& TFileMailMsgRequest::Providers()
{
    // Built on first use, so a registration during start-up finds it ready whatever the order.
    static TFileMailExt Registry;
    return Registry;
}

void TFileMailMsgRequest::RegisterProvider(const QString& Exts, TFileMailProvider Provider)
{
    Providers().RegisterProvider(Exts, Provider);
}

TAggregatedPtr TFileMailMsgRequest::GetExtMessage(IInterface& Controller, const QString& FileName, QIODevice& Stream)
{
    if (IsTnefFileName(FileName))
        return CreateTNEFFileMsg(Controller, FileName, &Stream, true);
    const TFileMailProvider Provider = Providers().Get(ExtractFileExt(FileName));
    return Provider ? Provider(Controller, FileName, &Stream, true) : nullptr;
}

std::shared_ptr<IInterface> TFileMailMsgRequest::QueryInterface(const TInterfaceId& Id)
{
    // The pointer aims at the contact but counts on this request, so holding the contact keeps the
    // request alive.
    if (Id.IID == IContact::IID)
        return FContact ? std::shared_ptr<IInterface>(Counted(), FContact.get()) : nullptr;
    if (Id.IID == IMailMessage::IID)
        return GetMsg();
    if (Id.IID == IMailMessage4::IID)
        return GetMsg4();
    return IInterface::QueryInterface(Id);
}

IMailMessagePtr TFileMailMsgRequest::GetMsg()
{
    // An opening that leaves both empty, for instance by throwing in a provider, is tried again on
    // the next call.
    if (!FMsg && !FOtherMsg)
        Open();
    if (FMsg) {
        if (!IsSMimeWrapper(*FMsg))
            return queryInterface<IMailMessage>(FMsg->Counted());
        const IMailAttachPtr Attach = FMsg->Attaches()->GetAttach(0);
        QIODevice* Content = Attach->Content();
        FOtherMsg = CreateMimeFileMsg(*this, FFileName, Content, FAttachNeeded);
        // The wrapper is kept because its attachment owns Content. Moving it empties FMsg, so
        // later calls go straight to FOtherMsg; it is moved last, so a throwing reader leaves FMsg
        // in place.
        FParentMsg = std::move(FMsg);
    }
    return FOtherMsg ? queryInterface<IMailMessage>(FOtherMsg->Counted()) : nullptr;
}

IMailMessage4Ptr TFileMailMsgRequest::GetMsg4()
{
    // Opens the source and unwraps S/MIME first. An unwrapped message sits in FOtherMsg, so FMsg
    // is empty and the answer is null.
    GetMsg();
    return FMsg ? queryInterface<IMailMessage4>(FMsg->Counted()) : nullptr;
}

void TFileMailMsgRequest::Open()
{
    // The storage test and a failed load may move the stream; the text parser has to start where
    // the caller left it.
    const qint64 Start = FStream ? FStream->pos() : 0;
    if (OpenOutlookItem())
        return;
    if (FStream) {
        FStream->seek(Start);
        FMsg = std::make_unique<TCleverMailMessage>(*this, *FStream, FAttachNeeded);
    } else {
        OpenByExtension();
    }
}

bool TFileMailMsgRequest::OpenOutlookItem()
{
    TOutlookMessage& Outlook = ThreadOutlookMessage();
    bool Loaded = false;
    if (FStorage) {
        Outlook.LoadFromStorage(*FStorage);
        Loaded = true;
    } else if (FStream) {
        Loaded = TOutlookMessage::IsStorage(*FStream) && Outlook.LoadFromStream(*FStream);
    } else {
        const QString Path = AddLongPathPrefix(FFileName);
        Loaded = TOutlookMessage::IsStorage(Path) && Outlook.LoadFromFile(Path);
    }
    if (!Loaded)
        return false;
    // The note is copied now, since the next request on this thread loads over the shared reader.
    if (const auto* Tnef = dynamic_cast<const TTnefFile*>(&Outlook.Msg()))
        FReadNote = Tnef->ReadNote();
    if (Outlook.IsContact()) {
        // A contact has no mail text, but an empty message still marks the source as opened for
        // GetMsg. The contact owns its reader, hence the second load instead of the shared one.
        FMsg = std::make_unique<TCleverMailMessage>(*this, QString(), true);
        FContact = std::make_shared<TMailOutlookContact>(LoadOutlookItem());
    } else {
        FMsg = std::make_unique<TCleverMailMessage>(*this, Outlook.CopyToClever(), true);
        FMsg->SetRTFBody(Outlook.Body().RTF());
    }
    return true;
}

// The source loaded once more into an Outlook reader of its own.
std::unique_ptr<TOutlookMessage> TFileMailMsgRequest::LoadOutlookItem()
{
    auto Msg = std::make_unique<TOutlookMessage>();
    if (FStorage) {
        Msg->LoadFromStorage(*FStorage);
    } else if (FStream) {
        // The first load has already moved the position.
        FStream->seek(0);
        Msg->LoadFromStream(*FStream);
    } else {
        Msg->LoadFromFile(AddLongPathPrefix(FFileName));
    }
    return Msg;
}

void TFileMailMsgRequest::OpenByExtension()
{
    const QString Ext = ExtractFileExt(FFileName).toLower();
    if (EmlExts.contains(Ext)) {
        QFile File(AddLongPathPrefix(FFileName));
        OpenFile(File);
        // File closes at the end of this branch, so the constructor must take in all it needs from
        // it.
        FMsg = std::make_unique<TCleverMailMessage>(*this, File, FAttachNeeded);
    } else if (Ext == QStringLiteral(".vcf")) {
        FContact = std::make_shared<TVcfContact>(AddLongPathPrefix(FFileName));
        FMsg = std::make_unique<TCleverMailMessage>(*this, QString(), true);
    } else if (IsTnefFileName(FFileName)) {
        // Tested before the provider lookup, as in GetExtMessage, so the name wins over a provider
        // for ".dat". No stream is passed, just the file name.
        FOtherMsg = CreateTNEFFileMsg(*this, FFileName, nullptr, FAttachNeeded);
    } else if (const TFileMailProvider Provider = Providers().Get(Ext); !Provider) {
        throw EInvalidMailFormat(QStringLiteral("Can not determine format of file ") + FFileName);
    } else {
        QFile File(FFileName);
        OpenFile(File);
        // File is gone once this branch ends, so a provider must not keep the pointer for later
        // reads.
        FOtherMsg = Provider(*this, FFileName, &File, FAttachNeeded);
    }
}

bool IsSMimeWrapper(IMailMessage& Msg)
{
    const IMailAttachListPtr Attaches = Msg.Attaches();
    // The count is tested first because GetAttach raises on a bad index. A mail with smime.p7m and
    // a second attachment is not a wrapper.
    return Attaches && Attaches->Count() == 1
           && Attaches->GetAttach(0)->FileName().compare(QStringLiteral("smime.p7m"), Qt::CaseInsensitive) == 0;
}

IMailMessagePtr OpenMailFromStream(QIODevice& Stream)
{
    // The local pointer to the request ends with this statement; the returned message counts on
    // the request and keeps it alive.
    return std::make_shared<TFileMailMsgRequest>(Stream)->GetMsg();
}

void RegisterFileMailMsgRequest()
{
    TFileMailMsgRequest::RegisterProvider(QStringLiteral("mime;smime;p7m"), CreateMimeFileMsg);
    // Attachments open nested mail through this variable and GetExtMessage, so they get the same
    // detection as top-level sources.
    OpenMailMessageFromStream = OpenMailFromStream;
    GetExtMessage = TFileMailMsgRequest::GetExtMessage;
}

namespace {

class TMailRequestSubscriber
{
public:
    void OnRequest(IMessageBusEx*, const QString&, void* Data)
    {
        auto* Request = static_cast<TMailMessage*>(Data);
        // A missing record, a missing list or an index outside it leaves Msg as it was, without an
        // error.
        if (!Request || !Request->FList || Request->FIndex < 0 || Request->FIndex >= Request->FList->Count())
            return;
        // The message counts on its request, which lives as long as the message.
        const auto FileRequest = std::make_shared<TFileMailMsgRequest>(Request->FList->Paths(Request->FIndex), true);
        Request->Msg = FileRequest->GetMsg();
    }
};

TMailRequestSubscriber MailRequestSubscriber;

}  // namespace

void SubscribeMailRequest(IMessageBusEx& Bus)
{
    // Built from the one static subscriber, so a repeated call makes an equal event and
    // Unsubscribe can remove the earlier entry before it is added again.
    const TMessageBusClientDataEvent Event(&MailRequestSubscriber, &TMailRequestSubscriber::OnRequest);
    Bus.Unsubscribe(Event);
    // The record travels as void*, so the deleter casts it back for the TMailMessage destructor to
    // run.
    Bus.Subscribe(QStringLiteral("request.mail"), Event, [](void* Data) { delete static_cast<TMailMessage*>(Data); });
}
