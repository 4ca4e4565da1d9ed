// TNEF streams: the input is read into the property tree and shown through
// the mail message interfaces: sender, bodies, attachments with their
// content and embedded messages.

#include "fuzz_support.h"

#include "snippetry/mail/file_mail_msg_request.h"
#include "snippetry/mail/tnef_file_msg.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    // Embedded messages open through the full format detection.
    static const bool Registered = (RegisterFileMailMsgRequest(), true);
    (void)Registered;
    QByteArray Input = fuzz::Bytes(Data, Size);
    QBuffer Source(&Input);
    Source.open(QIODevice::ReadOnly);
    // The reader is a part of its controller, as under the mail-file request.
    struct TController : IInterface
    {
        TAggregatedPtr Part;
    };
    const auto Controller = std::make_shared<TController>();
    try {
        Controller->Part = CreateTNEFFileMsg(*Controller, QStringLiteral("winmail.dat"), &Source, true);
    } catch (const Exception&) {
        return 0;
    }
    const IMailMessagePtr Msg = queryInterface<IMailMessage>(Controller->Part->Counted());
    (void)Msg->Sender()->Caption();
    (void)Msg->Subject();
    for (const TMailBodyType Type : {mbtText, mbtHTML, mbtRTF})
        (void)Msg->Body(Type);
    const IMailAttachListPtr Attaches = Msg->Attaches();
    for (int i = 0; i < Attaches->Count(); ++i) {
        const IMailAttachPtr Attach = Attaches->GetAttach(i);
        (void)Attach->FileName();
        (void)Attach->ContentID();
        try {
            fuzz::Check(Attach->Content() != nullptr, "attachment without content stream");
            if (const IMailMessagePtr Inner = Attach->AsMailMessage())
                (void)Inner->Subject();
        } catch (const Exception&) {
            // an embedded compound file or message that does not open
        }
    }
    return 0;
}
