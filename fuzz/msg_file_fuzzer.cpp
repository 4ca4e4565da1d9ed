// MSG files: the input is read as a compound file into the property tree;
// the standard values, every attachment's names and the named-property
// table are asked, and the tree is written back and read again.

#include "fuzz_support.h"

#include "platform/mapi/msg_file.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    QByteArray Input = fuzz::Bytes(Data, Size);
    QBuffer Stream(&Input);
    Stream.open(QIODevice::ReadOnly);
    TMsgFile Msg;
    try {
        Msg.LoadFromStream(Stream);
    } catch (const Exception&) {
        return 0;
    }
    (void)Msg.Subject();
    (void)Msg.SenderName();
    (void)Msg.MessageDate();
    (void)Msg.GetStringValue(0x10090102, mffWithoutType);
    (void)Msg.GetStringValue(0x3001001E, mffWithoutType | mffIncludeDetails);
    for (int i = 0; i < Msg.GetAttachmentCount(); ++i) {
        (void)Msg.GetAttachmentName(i);
        (void)Msg.GetAttachmentFileName(i);
    }
    for (qsizetype i = 0; i < Msg.NameEntries().size(); ++i)
        fuzz::Check(Msg.FindEntry(Msg.FindTag(Msg.NameEntries()[i].ID)) != nullptr, "entry tag not found back");

    QByteArray Written;
    QBuffer Out(&Written);
    Out.open(QIODevice::WriteOnly);
    Msg.SaveToMsgStream(Msg.Properties(), Out);
    QBuffer In(&Written);
    In.open(QIODevice::ReadOnly);
    TMsgFile Again;
    Again.LoadFromStream(In);
    fuzz::Check(Again.GetAttachmentCount() == Msg.GetAttachmentCount(), "attachments lost in the round trip");
    return 0;
}
