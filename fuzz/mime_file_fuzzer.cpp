// MIME and S/MIME files: the input is taken apart by the MIME file reader
// and its bodies, subject and attachments with their content are asked.

#include "fuzz_support.h"

#include "snippetry/mail/mime_file_msg.h"

#include <QBuffer>

namespace {

class TMimeReaderOwner : public IInterface
{
public:
    TAggregatedPtr FReader;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    QBuffer Buffer;
    Buffer.setData(fuzz::Bytes(Data, Size));
    Buffer.open(QIODevice::ReadOnly);
    auto Owner = std::make_shared<TMimeReaderOwner>();
    Owner->FReader = CreateMimeFileMsg(*Owner, QStringLiteral("/fuzz/input.p7m"), &Buffer, true);
    const IMailMessagePtr Msg = queryInterface<IMailMessage>(Owner->FReader->Counted());
    for (const TMailBodyType Type : {mbtText, mbtHTML, mbtRTF})
        (void)Msg->Body(Type);
    (void)Msg->Subject();
    const IMailAttachListPtr Attaches = Msg->Attaches();
    for (int i = 0; i < Attaches->Count(); ++i) {
        const IMailAttachPtr Attach = Attaches->GetAttach(i);
        (void)Attach->FileName();
        (void)Attach->ContentType();
        (void)Attach->Content()->readAll();
    }
    return 0;
}
