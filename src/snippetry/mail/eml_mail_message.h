#pragma once
// The EML-only reader behind OpenMailMessageFromStream until the mail-file
// request installs its full format detection: a message read from a stream
// that owns its message model.

#include "snippetry/mail/clever_mail_message.h"

#include <memory>

class QIODevice;

// Answers IMailMessage and IMailMessage4 through its message, which counts
// on it. Must be owned by a std::shared_ptr.
class TEMLMailMessage : public IInterface
{
public:
    // Reads the whole stream as text (encoding from a byte-order mark, else
    // UTF-8) and parses it.
    TEMLMailMessage(QIODevice& Stream, bool bAttachNeeded);

    std::shared_ptr<IInterface> QueryInterface(const TInterfaceId& Id) override;

private:
    std::unique_ptr<TCleverMailMessage> FMsg;
};

// A TEMLMailMessage over Stream with attachments wanted.
IMailMessagePtr CreateEMLMessageFromStream(QIODevice& Stream);
// Start-up registration: sets OpenMailMessageFromStream to the EML-only
// reader.
void RegisterEmlMailReader();
