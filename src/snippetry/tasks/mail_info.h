#pragma once
// A MIME message built from any mail message, so that messages read from
// Outlook, TNEF or other sources can be written as EML.

#include "platform/mime/mime_stream.h"
#include "snippetry/mail/mail_interfaces.h"

#include <QString>

class QIODevice;
class TMailTask;

class TMailInfo
{
public:
    // Builds the message; attached messages become nested message parts
    // down to Depth levels below this one.
    TMailInfo(TMailTask* AOwner, const IMailMessagePtr& Msg);
    TMailInfo(TMailTask* AOwner, const IMailMessagePtr& Msg, int Depth);
    ~TMailInfo();
    TMailInfo(const TMailInfo&) = delete;
    TMailInfo& operator=(const TMailInfo&) = delete;

    // Writes headers and body.
    void SaveToStream(QIODevice& Stream) const;

private:
    TMailTask* FOwner;
    TGObjectPtr<GMimeMessage> FIdMsg;
};

// The address text of a recipient: its caption when that holds "@", else
// the quoted caption and the address in angle brackets when the address
// holds "@", else the caption.
QString RecipientAddressText(IMailRecipient& Recipient);
// Name in double quotes when it holds "," or ";" and does not begin with a
// double quote.
QString QuoteDisplayName(const QString& Name);
// Header text whose TNEF part type ("Content-Type: application/ms-tnef;
// name=\"x.dat\"") is rewritten to "Content-Type: multipart/mixed".
QString FixTNEFContentType(const QString& Headers);
