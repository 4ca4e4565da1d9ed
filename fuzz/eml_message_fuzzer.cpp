// Internet messages: the input is read as an EML stream through the mail
// line list, both with attachments wanted and filtered, and every answer of
// the message is asked: sender, IP, recipients with their captions, bodies,
// date, headers, attachments with their content and embedded messages.

#include "fuzz_support.h"

#include "snippetry/mail/eml_mail_message.h"
#include "snippetry/mail/mail_string_list.h"

#include <QBuffer>

namespace {

class TOwner : public IInterface
{
public:
    TOwner(QIODevice& Stream, bool bAttachNeeded)
        : FMsg(std::make_unique<TCleverMailMessage>(*this, Stream, bAttachNeeded))
    {}
    std::unique_ptr<TCleverMailMessage> FMsg;
};

void AskEverything(const IMailMessagePtr& Msg, int Depth)
{
    const IMailRecipientPtr Sender = Msg->Sender();
    (void)Sender->Caption();
    (void)Msg->SenderIP();
    (void)Msg->Subject();
    for (const TMailRecipientType Type : {mrtTo, mrtCC, mrtBCC}) {
        const IMailRecipientListPtr List = Msg->Recipients(Type);
        for (int i = 0; i < List->Count(); ++i)
            (void)List->GetRecipient(i)->Caption();
        (void)queryInterface<IMailRecipientList2>(List)->Caption(20);
    }
    for (const TMailBodyType Type : {mbtText, mbtHTML, mbtRTF})
        (void)Msg->Body(Type);
    (void)Msg->Date(mdClientSubmit);
    (void)Msg->Headers();
    const IMailAttachListPtr Attaches = Msg->Attaches();
    for (int i = 0; i < Attaches->Count(); ++i) {
        const IMailAttachPtr Attach = Attaches->GetAttach(i);
        (void)Attach->FileName();
        (void)Attach->ContentLocation();
        if (QIODevice* Content = Attach->Content())
            (void)Content->readAll();
        if (Depth < 2)
            if (const IMailMessagePtr Inner = Attach->AsMailMessage())
                AskEverything(Inner, Depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    RegisterEmlMailReader();
    QBuffer Buffer;
    Buffer.setData(fuzz::Bytes(Data, Size));
    Buffer.open(QIODevice::ReadOnly);
    for (const bool bAttachNeeded : {true, false}) {
        Buffer.seek(0);
        auto Owner = std::make_shared<TOwner>(Buffer, bAttachNeeded);
        AskEverything(queryInterface<IMailMessage>(Owner->FMsg->Counted()), 0);
    }
    return 0;
}
