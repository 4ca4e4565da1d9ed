// Outlook MSG items as the mail-file request opens them: the property tree
// copied into the Internet message model, then the sender, the recipient
// lists and the attachment names asked.

#include "fuzz_support.h"

#include "snippetry/mail/file_mail_msg_request.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    static const bool Registered = (RegisterFileMailMsgRequest(), true);
    (void)Registered;
    QBuffer Source;
    Source.setData(fuzz::Bytes(Data, Size));
    Source.open(QIODevice::ReadOnly);
    IMailMessagePtr Msg;
    try {
        Msg = OpenMailFromStream(Source);
    } catch (const Exception&) {
        return 0;
    }
    if (!Msg)
        return 0;
    (void)Msg->Sender()->Caption();
    for (const TMailRecipientType Type : {mrtTo, mrtCC, mrtBCC}) {
        const IMailRecipientListPtr List = Msg->Recipients(Type);
        for (int i = 0; List && i < List->Count(); ++i)
            (void)List->GetRecipient(i)->Caption();
    }
    const IMailAttachListPtr Attaches = Msg->Attaches();
    for (int i = 0; i < Attaches->Count(); ++i)
        (void)Attaches->GetAttach(i)->FileName();
    return 0;
}
