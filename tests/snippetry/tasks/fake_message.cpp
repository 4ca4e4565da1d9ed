/*
 * Supplies the parts of the fake messages that need more than a field access: attachment streams,
 * recipient lists made on demand, and the helpers that parse EML text or register the readers.
 */
#include "fake_message.h"

#include "snippetry/mail/eml_mail_message.h"
#include "snippetry/mail/file_mail_msg_request.h"

QIODevice* TFakeAttach::Content()
{
    // Data may change between calls.
    FBuffer.close();
    // QBuffer refuses new data while it is open, hence the close before. Reopening also rewinds,
    // so a second call restarts the stream for whoever still holds the pointer.
    FBuffer.setData(Data);
    FBuffer.open(QIODevice::ReadOnly);
    return &FBuffer;
}

std::shared_ptr<TFakeRecipientList> TFakeMessage::List(TMailRecipientType rType)
{
    if (!Lists.contains(rType))
        Lists.insert(rType, std::make_shared<TFakeRecipientList>());
    return std::dynamic_pointer_cast<TFakeRecipientList>(Lists.value(rType));
}

void TFakeMessage::AddRecipient(TMailRecipientType rType, const QString& Caption, const QString& EMail)
{
    List(rType)->Items.push_back(std::make_shared<TFakeRecipient>(Caption, EMail));
}

TFakeAttachPtr TFakeMessage::AddAttach(const QString& Name, const QByteArray& Data, const QString& ID)
{
    auto Attach = std::make_shared<TFakeAttach>();
    Attach->Name = Name;
    Attach->Data = Data;
    Attach->ID = ID;
    // The list and the caller share this object, so a test can set Type or Message on the result
    // afterwards.
    AttachList->Items.push_back(Attach);
    return Attach;
}

IMailMessagePtr ParseEMLText(const QByteArray& Text)
{
    QBuffer Stream;
    Stream.setData(Text);
    Stream.open(QIODevice::ReadOnly);
    return CreateEMLMessageFromStream(Stream);
}

void RegisterMailReaders()
{
    RegisterEmlMailReader();
    RegisterFileMailMsgRequest();
}
