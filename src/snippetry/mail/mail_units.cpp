#include "snippetry/mail/mail_units.h"

#include "snippetry/mail/eml_mail_message.h"
#include "snippetry/mail/file_mail_msg_request.h"
#include "snippetry/mail/mail_interfaces.h"

void InitializeMailUnits()
{
    RegisterEmlMailReader();
    RegisterFileMailMsgRequest();
}

void FinalizeMailUnits()
{
    GetExtMessage = nullptr;
    OpenMailMessageFromStream = nullptr;
}
