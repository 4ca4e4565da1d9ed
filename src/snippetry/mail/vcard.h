#pragma once
// One vCard (versions 2.1 to 4.0): the raw lines of the card and the fields
// read from them: names, addresses, mailing labels, telephones, e-mail
// addresses, business data, geography, dates and embedded objects.

#include "platform/core/date_time.h"

#include <QString>
#include <QStringList>

#include <vector>

class QIODevice;
class TStrings;

// The text lines of a vCard source: a byte-order mark selects the encoding,
// else UTF-8; bytes that are no UTF-8 are read as Windows-1252, the code
// page of the old writers that gave a CHARSET parameter to 8-bit values.
void ReadVCardLines(QIODevice& Source, TStrings& Lines);

enum TIdPhoneAttribute
{
    tpaHome,
    tpaVoiceMessaging,
    tpaWork,
    tpaPreferred,
    tpaVoice,
    tpaFax,
    tpaCellular,
    tpaVideo,
    tpaBBS,
    tpaModem,
    tpaCar,
    tpaISDN,
    tpaPCS,
    tpaPager
};
using TIdPhoneAttributes = unsigned;  // bit (1 << attribute)

enum TIdCardAddressAttribute
{
    tatHome,
    tatDomestic,
    tatInternational,
    tatPostal,
    tatParcel,
    tatWork,
    tatPreferred
};
using TIdCardAddressAttributes = unsigned;  // bit (1 << attribute)

enum TIdVCardEMailType
{
    ematAOL,
    ematAppleLink,
    ematATT,
    ematCIS,
    emateWorld,
    ematInternet,
    ematIBMMail,
    ematMCIMail,
    ematPowerShare,
    ematProdigy,
    ematTelex,
    ematX400
};

struct TIdVCardName
{
    QString FirstName;
    QString SurName;
    QStringList OtherNames;
    QString Prefix;
    QString Suffix;
    QString FormattedName;
    QString SortName;
    QStringList NickNames;
};

struct TIdVCardBusinessInfo
{
    QString Title;
    QString Role;
    QString Organization;
    QStringList Divisions;
};

struct TIdVCardGeog
{
    double Latitude = 0;
    double Longitude = 0;
    QString TimeZoneStr;
};

struct TIdCardPhoneNumber
{
    TIdPhoneAttributes PhoneAttributes = 0;
    QString Number;
};

struct TIdCardAddressItem
{
    TIdCardAddressAttributes AddressAttributes = 0;
    QString POBox;
    QString ExtendedAddress;
    QString StreetAddress;
    QString Locality;
    QString Region;
    QString PostalCode;
    QString Nation;
};

struct TIdVCardMailingLabelItem
{
    TIdCardAddressAttributes AddressAttributes = 0;
    QStringList MailingLabel;
};

struct TIdVCardEMailItem
{
    TIdVCardEMailType EMailType = ematInternet;
    bool Preferred = false;
    QString Address;
};

struct TIdVCardEmbeddedObject
{
    QString ObjectType;
    QString ObjectURL;
    bool Base64Encoded = false;
    QStringList EmbeddedData;  // the data lines as they stand, not decoded
};

class TIdVCard
{
public:
    // Replaces RawForm with the card's lines from S (from the first
    // "BEGIN:VCARD" to its matching "END:VCARD") and reads them into the
    // fields, which accumulate over calls. Malformed numbers and dates give 0.
    void ReadFromStrings(const TStrings& S);

    QStringList Comments;
    QStringList Categories;
    TIdVCardBusinessInfo BusinessInfo;
    TIdVCardGeog Geography;
    TIdVCardName FullName;
    QStringList RawForm;
    QStringList URLs;
    QString EMailProgram;
    std::vector<TIdVCardEMailItem> EMailAddresses;
    std::vector<TIdCardAddressItem> Addresses;
    std::vector<TIdVCardMailingLabelItem> MailingLabels;
    std::vector<TIdCardPhoneNumber> Telephones;
    double VCardVersion = 0;
    QString ProductID;
    QString UniqueID;
    QString Classification;
    TDateTime LastRevised = 0;  // 0 = none
    TDateTime BirthDay = 0;
    TIdVCardEmbeddedObject Photo;
    TIdVCardEmbeddedObject Logo;
    TIdVCardEmbeddedObject Sound;
    TIdVCardEmbeddedObject Key;
};
