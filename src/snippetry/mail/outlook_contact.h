#pragma once
// The contact fields of an Outlook item of class "IPM.Contact", read by a
// fixed table of MAPI properties; named properties are found through the
// file's named-property entry table.

#include "platform/core/errors.h"
#include "snippetry/mail/mail_interfaces.h"

#include <QByteArray>
#include <QVariant>

class TOutlookMessage;
class TMsgFile;

// The owner's reader is not an MSG file reader.
DECLARE_EXCEPTION(EInvalidCast, Exception)

class TOutlookContact
{
public:
    // Msg must hold a loaded MSG item; EInvalidCast "Invalid class typecast"
    // when it was read from TNEF.
    explicit TOutlookContact(TOutlookMessage& Msg);

    // A string, or for the birthday and anniversary a QDateTime; "" for a
    // field without value, with placeholder text or NUL characters. The
    // notes fall back to the HTML, RTF or plain body. Not for cfAvatar.
    QVariant Value(TContactField Macro) const;
    // The bytes of the attachment "ContactPicture.jpg"; empty when none.
    QByteArray ContactPicture() const;

private:
    QVariant PropertyValue(quint32 Tag, bool AnyType) const;
    QString NotesFromBody(TContactField Macro) const;

    TMsgFile* FMsg;
    TOutlookMessage* FOwner;
};
