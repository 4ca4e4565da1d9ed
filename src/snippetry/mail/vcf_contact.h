#pragma once
// A vCard file seen as a contact.

#include "snippetry/mail/mail_interfaces.h"
#include "snippetry/mail/vcard.h"

#include <QString>
#include <QVariant>

class TVcfContact : public IContact
{
public:
    // Reads the file (a byte-order mark selects its encoding, else UTF-8,
    // else Windows-1252).
    // Raises EFOpenError when the file cannot be opened.
    explicit TVcfContact(const QString& FileName);

    // An invalid QVariant for a field without a value; cfBirthday gives a
    // local QDateTime.
    QVariant GetField(TContactField Index) override;

    const TIdVCard& Card() const { return FContact; }

private:
    QString AddressText(TIdCardAddressAttribute Attribute) const;
    QString PhoneNumber(TIdPhoneAttributes Attributes) const;

    TIdVCard FContact;
    QString FFileName;
};
