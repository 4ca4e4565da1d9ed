#include "snippetry/mail/vcf_contact.h"

#include "platform/core/errors.h"
#include "platform/strings/string_list.h"
#include "snippetry/foundation/file_names.h"

#include <QFile>

TVcfContact::TVcfContact(const QString& FileName) : FFileName(FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, File.errorString()));
    TStringList Lines;
    ReadVCardLines(File, Lines);
    FContact.ReadFromStrings(Lines);
}

QString TVcfContact::PhoneNumber(TIdPhoneAttributes Attributes) const
{
    for (const TIdCardPhoneNumber& Phone : FContact.Telephones)
        if ((Phone.PhoneAttributes & Attributes) == Attributes)
            return Phone.Number;
    return {};
}

// The address parts from postal code to post box, trimmed, joined with ", ".
QString TVcfContact::AddressText(TIdCardAddressAttribute Attribute) const
{
    for (const TIdCardAddressItem& Address : FContact.Addresses) {
        if (!(Address.AddressAttributes & (1u << Attribute)))
            continue;
        QStringList Parts;
        for (const QString* Part : {&Address.PostalCode, &Address.Nation, &Address.Region, &Address.Locality,
                                    &Address.StreetAddress, &Address.ExtendedAddress, &Address.POBox})
            if (!Part->isEmpty())
                Parts += Part->trimmed();
        return Parts.join(QStringLiteral(", "));
    }
    return {};
}

QVariant TVcfContact::GetField(TContactField Index)
{
    const auto Text = [](const QString& S) { return S.isEmpty() ? QVariant() : QVariant(S); };
    const TIdVCardName& Name = FContact.FullName;
    const TIdVCardBusinessInfo& Business = FContact.BusinessInfo;
    switch (Index) {
    case cfFullName:
    case cfDisplay: return Text(Name.FormattedName);
    case cfCompany: return Text(Business.Organization);
    case cfJobTitle: return Text(Business.Title);
    case cfFileAs: return Text(ExtractFileBaseName(FFileName, false));
    case cfEMail: return FContact.EMailAddresses.empty() ? QVariant() : Text(FContact.EMailAddresses.front().Address);
    case cfWebAddress: return Text(DelimitedText(FContact.URLs));
    case cfBusinessFax: return Text(PhoneNumber(1u << tpaWork | 1u << tpaFax));
    case cfBusinessPhone: return Text(PhoneNumber(1u << tpaWork | 1u << tpaVoice));
    case cfHomePhone: return Text(PhoneNumber(1u << tpaHome | 1u << tpaVoice));
    case cfMobilePhone: return Text(PhoneNumber(1u << tpaCellular));
    case cfBusinessAddress: return Text(AddressText(tatWork));
    case cfHomeAddress: return Text(AddressText(tatHome));
    case cfNotes:
    case cfNotesTxt:
        return Text(FContact.Comments.isEmpty() ? QString() : FContact.Comments.join(QStringLiteral("\r\n")) + "\r\n");
    case cfDepartment: return Text(DelimitedText(Business.Divisions));
    case cfProfession: return Text(Business.Role);
    case cfNickName: return Text(DelimitedText(Name.NickNames));
    case cfTitle: return Text(Name.Prefix);
    case cfSuffix: return Text(Name.Suffix);
    case cfBirthday: return FContact.BirthDay > 0 ? QVariant(DateTimeToQDateTime(FContact.BirthDay)) : QVariant();
    case cfFirstName: return Text(Name.FirstName);
    case cfLastName: return Text(Name.SurName);
    default: return {};
    }
}
