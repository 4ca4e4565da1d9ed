/*
 * Reads a stream as text through a string list and hands the joined lines to a message model,
 * which answers both mail interfaces for the reader.
 */
#include "snippetry/mail/eml_mail_message.h"

#include "platform/strings/string_list.h"

TEMLMailMessage::TEMLMailMessage(QIODevice& Stream, bool bAttachNeeded)
{
    TStringList Lines;
    Lines.LoadFromStream(Stream);
    FMsg = std::make_unique<TCleverMailMessage>(*this, Lines.Text(), bAttachNeeded);
}

std::shared_ptr<IInterface> TEMLMailMessage::QueryInterface(const TInterfaceId& Id)
{
    if (Id.IID == IMailMessage::IID || Id.IID == IMailMessage4::IID)
        return FMsg->Counted();
    return IInterface::QueryInterface(Id);
}

IMailMessagePtr CreateEMLMessageFromStream(QIODevice& Stream)
{
    return queryInterface<IMailMessage>(std::make_shared<TEMLMailMessage>(Stream, true));
}

void RegisterEmlMailReader()
{
    // RegisterFileMailMsgRequest assigns the same variable, so whichever registration runs last
    // decides.
    OpenMailMessageFromStream = CreateEMLMessageFromStream;
}
