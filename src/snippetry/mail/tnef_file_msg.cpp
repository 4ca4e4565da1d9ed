/*
 * Presents a TNEF file as a mail message whose sender, bodies and attachments are produced on
 * request. The file is read once in the constructor, and the parsed result is shared by the
 * message, its attachment list and the attachments, so an attachment stays usable after the
 * message object is gone. Bodies, attachment data and embedded messages are worked out on first
 * use and then kept.
 */
#include "snippetry/mail/tnef_file_msg.h"

#include "platform/mime/mime_message.h"
#include "snippetry/mail/outlook_attachment.h"

TTNEFRecipient::TTNEFRecipient(const QString& ACaption) : FCaption(QString(ACaption).remove(QChar(0)))
{
    TMimeAddress Address;
    Address.SetFullAddress(FCaption);
    FEmail = Address.EMail.trimmed();
    FName = Address.Name.trimmed();
    if (FName.isEmpty())
        FName = FEmail;
}

TTNEFAttachment::TTNEFAttachment(std::shared_ptr<const TTnefFile> Msg, int Idx)
    : FMsg(std::move(Msg)), FAttach(FMsg->GetAttachment(Idx)), FIdx(Idx)
{}

QString TTNEFAttachment::FileName()
{
    return TOutlookAttachment::FileName(*FMsg, *FAttach, FIdx);
}

QIODevice* TTNEFAttachment::Content()
{
    if (!FStream) {
        FStream = std::make_unique<QBuffer>();
        FStream->open(QIODevice::ReadWrite);
        TOutlookAttachment::Save(*FAttach, FileName(), *FStream);
    }
    // The attachment keeps ownership, so the pointer is valid only as long as the attachment
    // lives.
    return FStream.get();
}

QString TTNEFAttachment::ContentID()
{
    const TMapiProperty* Prop = FAttach->Find(MapiTags::AttachContentId, mffWithoutType);
    return Prop ? FMsg->PropertyText(*Prop) : QString();
}

IMailMessagePtr TTNEFAttachment::AsMailMessage()
{
    // Gives null as well when no opener is installed. A null result is not remembered, so the next
    // call tries again.
    if (!FMail && OpenMailMessageFromStream && TOutlookAttachment::IsMail(*FAttach)) {
        FMailStream = std::make_unique<QBuffer>();
        FMailStream->open(QIODevice::ReadWrite);
        TOutlookAttachment::GetMail(*FAttach, *FMailStream);
        // Writing left the position at the end, where the opener would find nothing to read.
        FMailStream->seek(0);
        FMail = OpenMailMessageFromStream(*FMailStream);
    }
    return FMail;
}

IMailAttachPtr TTNEFAttachmentList::GetAttach(int Index)
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return std::make_shared<TTNEFAttachment>(FMsg, Index);
}

TTNEFFileMsg::TTNEFFileMsg(IInterface& Controller, QIODevice* Stream, const QString& FileName)
    : TAggregatedObject(Controller), FFileName(FileName), FMsg(std::make_shared<TTnefFile>())
{
    // No RTF handlers: the reader inflates compressed RTF by itself.
    if (Stream)
        FMsg->LoadFromStream(*Stream);
    else
        FMsg->LoadFromFile(FFileName);
}

IMailRecipientPtr TTNEFFileMsg::Sender()
{
    return std::make_shared<TTNEFRecipient>(FMsg->SenderName());
}

QString TTNEFFileMsg::Body(TMailBodyType bType)
{
    // Format 0 stands for a body not parsed yet; one parse serves all three body types.
    if (FBody.Format() == 0)
        FBody.Parse(*FMsg);
    switch (bType) {
    case mbtText: return FBody.Text();
    case mbtHTML: return FBody.HTML();
    case mbtRTF: return FBody.RTF();
    }
    return {};
}

IMailAttachListPtr TTNEFFileMsg::Attaches()
{
    if (!FAttaches)
        FAttaches = std::make_shared<TTNEFAttachmentList>(FMsg);
    return FAttaches;
}

TAggregatedPtr CreateTNEFFileMsg(IInterface& Controller, const QString& FileName, QIODevice* Stream, bool)
{
    return std::make_unique<TTNEFFileMsg>(Controller, Stream, FileName);
}
