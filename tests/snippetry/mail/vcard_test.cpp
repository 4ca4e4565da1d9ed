/*
 * Checks the vCard parser by feeding it lists of lines and comparing the fields of the resulting
 * TIdVCard. Read wraps its lines in a version 2.1 card, while tests that depend on the version or
 * on what surrounds the card build their own list. The last test starts one step earlier, with raw
 * bytes that ReadVCardLines decodes into lines before the card is parsed. Fields pile up when a
 * card object is read into twice, so nearly all cases start with a new one.
 */
#include "snippetry/mail/vcard.h"
#include "snippetry/mail/vcard_values.h"

#include "platform/strings/string_list.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <functional>

namespace {

// The version line matters: under 2.1 only "\;" is an escape, so a body with other escapes gives a
// different result here than in a 3.0 card.
TIdVCard Read(const QStringList& Body)
{
    TStringList Lines(QStringList{"BEGIN:VCARD", "VERSION:2.1"} + Body + QStringList{"END:VCARD"});
    TIdVCard Card;
    Card.ReadFromStrings(Lines);
    return Card;
}

TDateTime CardAt(int Year, int Month, int Day, int Hour = 0, int Min = 0, int Sec = 0, int MSec = 0)
{
    // A TDateTime counts days, with the time as a fraction: 10:30 adds 0.4375. Adding the parts is
    // right for dates from the end of 1899 on, which covers the dates used here.
    return EncodeDate(Year, Month, Day) + EncodeTime(Hour, Min, Sec, MSec);
}

// Turns an attribute's enumerator into its place in the set: the enumerators are bit numbers, not
// masks, and have to be shifted before they are combined.
constexpr unsigned Bit(int Attribute)
{
    return 1u << Attribute;
}

}  // namespace

TEST(VCardParser, CollectsTheCardLines)
{
    // Collecting starts at the first BEGIN, which is found despite its spaces and lower case, and
    // RawForm keeps that line as written. The empty line is dropped. The nested BEGIN means that
    // the first END closes only the inner card, so "NOTE:inner" still belongs to the outer one and
    // "FN:after" does not.
    TStringList Lines(QStringList{"junk", " begin:vcard ", "", "FN:Ann", "BEGIN:VCARD", "FN:Agent", "END:VCARD",
                                  "NOTE:inner", "end:vcard", "FN:after"});
    TIdVCard Card;
    Card.ReadFromStrings(Lines);
    EXPECT_EQ(Card.RawForm, (QStringList{" begin:vcard ", "FN:Ann", "BEGIN:VCARD", "FN:Agent", "END:VCARD",
                                         "NOTE:inner", "end:vcard"}));
    // The nested card's lines are read like the outer card's.
    EXPECT_EQ(Card.FullName.FormattedName, "Agent");
    EXPECT_EQ(Card.Comments, QStringList{"inner"});

    TIdVCard Empty;
    Empty.FullName.FormattedName = "kept";
    Empty.RawForm = QStringList{"old"};
    // Without a BEGIN line there is no card. RawForm is emptied all the same, but the parsed
    // fields keep their old values.
    Empty.ReadFromStrings(TStringList(QStringList{"FN:x"}));
    EXPECT_TRUE(Empty.RawForm.isEmpty());
    EXPECT_EQ(Empty.FullName.FormattedName, "kept");
}

TEST(VCardParser, NamesAndBusinessData)
{
    // The third part of N is split at spaces, so "Marie Jo" gives two names. Empty entries vanish
    // from lists: "Annie,,Al" gives two nicknames, "Sales;;East" two divisions, and the empty URL
    // line adds nothing.
    const TIdVCard Card =
        Read({"N;CHARSET=UTF-8:Lee;Ann;Marie Jo;Dr.;PhD", "FN:Ann Lee", "NICKNAME:Annie,,Al", "ORG:Acme;Sales;;East",
              "TITLE;CHARSET=UTF-8:Boss", "ROLE:Lead", "CATEGORIES:a,b", "SORT-STRING:Lee", "URL:", "URL:http://x",
              "UID:42", "CLASS:PUBLIC", "PRODID:-//x", "MAILER:m", "TZ:-05:00", "AGENT:BEGIN"});
    EXPECT_EQ(Card.FullName.SurName, "Lee");
    EXPECT_EQ(Card.FullName.FirstName, "Ann");
    EXPECT_EQ(Card.FullName.OtherNames, (QStringList{"Marie", "Jo"}));
    EXPECT_EQ(Card.FullName.Prefix, "Dr.");
    EXPECT_EQ(Card.FullName.Suffix, "PhD");
    EXPECT_EQ(Card.FullName.FormattedName, "Ann Lee");
    EXPECT_EQ(Card.FullName.NickNames, (QStringList{"Annie", "Al"}));
    EXPECT_EQ(Card.FullName.SortName, "Lee");
    EXPECT_EQ(Card.BusinessInfo.Organization, "Acme");
    EXPECT_EQ(Card.BusinessInfo.Divisions, (QStringList{"Sales", "East"}));
    // Parameters stay in the text of the other properties.
    EXPECT_EQ(Card.BusinessInfo.Title, "CHARSET=UTF-8:Boss");
    EXPECT_EQ(Card.BusinessInfo.Role, "Lead");
    EXPECT_EQ(Card.Categories, (QStringList{"a", "b"}));
    EXPECT_EQ(Card.URLs, QStringList{"http://x"});
    EXPECT_EQ(Card.UniqueID, "42");
    EXPECT_EQ(Card.Classification, "PUBLIC");
    EXPECT_EQ(Card.ProductID, "-//x");
    EXPECT_EQ(Card.EMailProgram, "m");
    EXPECT_EQ(Card.Geography.TimeZoneStr, "-05:00");
    EXPECT_DOUBLE_EQ(Card.VCardVersion, 2.1);
    // ORG, like N, loses its CHARSET parameter, in contrast to TITLE above.
    EXPECT_EQ(Read({"ORG;CHARSET=UTF-8:Acme"}).BusinessInfo.Organization, "Acme");
}

TEST(VCardParser, TelephoneAttributes)
{
    struct TCase
    {
        const char* Line;
        unsigned Attributes;
    };
    // Voice is the default only when there is no parameter at all. An unknown one, such as FOO or
    // TYPE=OTHER, gives an empty set instead. Repeated TYPE parameters and a quoted list add up,
    // and case does not matter.
    const TCase Cases[] = {
        // Version 3.0 and 4.0 name the kinds as values of TYPE.
        {"TEL;TYPE=HOME,VOICE:123", Bit(tpaHome) | Bit(tpaVoice)},
        {"TEL;TYPE=work;TYPE=fax:123", Bit(tpaWork) | Bit(tpaFax)},
        {"TEL;TYPE=\"cell,voice\":123", Bit(tpaCellular) | Bit(tpaVoice)},
        {"TEL;TYPE=OTHER:123", 0},
        {"TEL:123", Bit(tpaVoice)},
        {"TEL;FOO:123", 0},
        {"TEL;work;Fax:123", Bit(tpaWork) | Bit(tpaFax)},
        {"TEL;HOME;MSG;PREF;CELL;VIDEO;BBS;MODEM;CAR;ISDN;PCS;PAGER:123",
         Bit(tpaHome) | Bit(tpaVoiceMessaging) | Bit(tpaPreferred) | Bit(tpaCellular) | Bit(tpaVideo) | Bit(tpaBBS)
             | Bit(tpaModem) | Bit(tpaCar) | Bit(tpaISDN) | Bit(tpaPCS) | Bit(tpaPager)},
    };
    for (const TCase& C : Cases) {
        const TIdVCard Card = Read({C.Line});
        ASSERT_EQ(Card.Telephones.size(), 1u) << C.Line;
        EXPECT_EQ(Card.Telephones[0].PhoneAttributes, C.Attributes) << C.Line;
        EXPECT_EQ(Card.Telephones[0].Number, "123") << C.Line;
    }
}

TEST(VCardParser, AddressesAndLabels)
{
    // The address parts are assigned by position, so the leading empty part in the first line must
    // be kept: it is the post office box, and dropping it would shift each later part by one.
    const TIdVCard Card = Read({"ADR;WORK;PREF:;Suite 5;Main St 1;Springfield;IL;12345;US", "ADR:;;Elm",
                                "ADR;dom,intl:x", "LABEL;HOME:Main St 1", " Springfield"});
    ASSERT_EQ(Card.Addresses.size(), 3u);
    const TIdCardAddressItem& Work = Card.Addresses[0];
    EXPECT_EQ(Work.AddressAttributes, Bit(tatWork) | Bit(tatPreferred));
    EXPECT_EQ(Work.POBox, "");
    EXPECT_EQ(Work.ExtendedAddress, "Suite 5");
    EXPECT_EQ(Work.StreetAddress, "Main St 1");
    EXPECT_EQ(Work.Locality, "Springfield");
    EXPECT_EQ(Work.Region, "IL");
    EXPECT_EQ(Work.PostalCode, "12345");
    EXPECT_EQ(Work.Nation, "US");
    // An address without parameters gets these four attributes. Once a parameter is given, they no
    // longer apply, as the next address shows.
    EXPECT_EQ(Card.Addresses[1].AddressAttributes,
              Bit(tatInternational) | Bit(tatPostal) | Bit(tatParcel) | Bit(tatWork));
    EXPECT_EQ(Card.Addresses[1].StreetAddress, "Elm");
    EXPECT_EQ(Card.Addresses[2].AddressAttributes, Bit(tatDomestic) | Bit(tatInternational));
    ASSERT_EQ(Card.MailingLabels.size(), 1u);
    EXPECT_EQ(Card.MailingLabels[0].AddressAttributes, Bit(tatHome));
    // The continuation line loses its leading space and is joined directly, so no blank remains
    // between "1" and "Springfield".
    EXPECT_EQ(Card.MailingLabels[0].MailingLabel, QStringList{"Main St 1Springfield"});
}

TEST(VCardParser, QuotedPrintableInBothParameterOrders)
{
    // With CHARSET first, both parameters are removed. With the encoding first, the charset still
    // controls the decoding, but its text stays in front of the value. In the third note the final
    // "=" joins the next line without its indentation; "41" must stay text and not combine with
    // that "=" into the code for "A". "=3D1" is decoded once, to "=1".
    const TIdVCard Card =
        Read({"NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Gr=C3=BC=C3=9Fe",
              "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Gr=C3=BC=C3=9Fe",
              "NOTE;QUOTED-PRINTABLE;CHARSET=ISO-8859-1:Stra=DFe=", "  41", "FN;QUOTED-PRINTABLE:last=3D1"});
    EXPECT_EQ(Card.Comments,
              (QStringList{QStringLiteral("Gr\u00fc\u00dfe"), QStringLiteral("CHARSET=UTF-8:Gr\u00fc\u00dfe"),
                           QStringLiteral("CHARSET=ISO-8859-1:Stra\u00dfe41")}));
    EXPECT_EQ(Card.FullName.FormattedName, "last=1");
}

TEST(VCardParser, DatesOfBirthdayAndRevision)
{
    struct TCase
    {
        const char* Line;
        TDateTime Expected;
    };
    // The result 0 stands for no date. A zone is accepted but not applied: 10:20:30.25+01:00 stays
    // 10:20:30.25. A fraction belongs to the last unit given, so T10.5 is 10:30 and T1020,5 is
    // 10:20:30. Leading dashes in a time replace left-out units, so -2030 is 0:20:30. A wrong
    // part, such as February 31 or hour 25, voids the whole value, including a date that was
    // valid.
    const TCase Cases[] = {
        {"BDAY:19700315", CardAt(1970, 3, 15)},
        {"BDAY;VALUE=DATE:1970-03-15", CardAt(1970, 3, 15)},
        {"BDAY:1970-03", CardAt(1970, 3, 1)},
        {"BDAY:1970", CardAt(1970, 1, 1)},
        {"REV:20200101T102030Z", CardAt(2020, 1, 1, 10, 20, 30)},
        {"REV;VALUE=DATE-TIME:2020-01-01T10:20:30.25+01:00", CardAt(2020, 1, 1, 10, 20, 30, 250)},
        {"REV;VALUE=TIMESTAMP:20200101T1020", CardAt(2020, 1, 1, 10, 20)},
        {"REV;VALUE=TIMESTAMP:20200101", 0},
        {"BDAY:19700315T10.5", CardAt(1970, 3, 15, 10, 30)},
        {"BDAY:19700315T1020,5", CardAt(1970, 3, 15, 10, 20, 30)},
        {"BDAY;VALUE=TIME:T102030", 0},
        {"BDAY;VALUE=TIME:102030", EncodeTime(10, 20, 30, 0)},
        {"BDAY;VALUE=TIME:-2030", EncodeTime(0, 20, 30, 0)},
        {"BDAY;VALUE=TIME:--30", EncodeTime(0, 0, 30, 0)},
        {"BDAY:T1020", EncodeTime(10, 20, 0, 0)},
        {"BDAY:19700315x", 0},
        {"BDAY:1970-13-01", 0},
        {"BDAY:19700231", 0},
        {"BDAY:19700315T2500", 0},
        {"BDAY;VALUE=DATE-TIME:19700315T10:2", 0},
        {"BDAY:19700315T1020+0", 0},
        // No year: no date, and the card goes on.
        {"BDAY:--0315", 0},
        {"BDAY:--03-15", 0},
        {"BDAY:---15", 0},
        {"BDAY:--03", 0},
    };
    for (const TCase& C : Cases) {
        // The name after the date shows that a bad date does not end the parsing of the card.
        const TIdVCard Card = Read({C.Line, "FN:after"});
        const TDateTime Value = QByteArray(C.Line).startsWith("REV") ? Card.LastRevised : Card.BirthDay;
        // The tolerance is in days: 1e-9 is about 0.09 milliseconds, so a lost quarter of a second
        // in the REV case would still be noticed.
        EXPECT_NEAR(Value, C.Expected, 1e-9) << C.Line;
        EXPECT_EQ(Card.FullName.FormattedName, "after") << C.Line;
    }
}

TEST(VCardParser, GeographyNumbers)
{
    const TIdVCard Card = Read({"GEO:37.386013;-122.082932"});
    // Decimals after the second are cut off, not rounded: 37.386013 would round to 37.39.
    EXPECT_DOUBLE_EQ(Card.Geography.Latitude, 37.38);
    EXPECT_DOUBLE_EQ(Card.Geography.Longitude, -122.08);
    struct TCase
    {
        const char* Text;
        double Value;
    };
    // Commas are skipped as thousands separators, and a part that is not a number counts as 0.
    // "-0.07" must keep its sign although its whole part is zero. The eleven digits of the last
    // case exceed a 32-bit integer and give 0.
    for (const TCase& C : {TCase{"1,234.5", 1234.5}, TCase{"x.5", 0.5}, TCase{"7.x", 7}, TCase{"-0.07", -0.07},
                           TCase{"", 0}, TCase{"99999999999", 0}}) {
        EXPECT_DOUBLE_EQ(VCardNumberValue(C.Text), C.Value) << C.Text;
    }
}

TEST(VCardParser, EMailTypes)
{
    // "aol" alone is reported as Internet, and AOL after X400 does not replace X400. An address
    // without parameters is stored as well.
    const TIdVCard Card = Read({"EMAIL;PREF;INTERNET:x@y", "EMAIL;aol:a@b", "EMAIL;X400;AOL:c", "EMAIL:d"});
    ASSERT_EQ(Card.EMailAddresses.size(), 4u);
    EXPECT_TRUE(Card.EMailAddresses[0].Preferred);
    EXPECT_EQ(Card.EMailAddresses[0].EMailType, ematInternet);
    EXPECT_EQ(Card.EMailAddresses[0].Address, "x@y");
    EXPECT_EQ(Card.EMailAddresses[1].EMailType, ematInternet);
    EXPECT_FALSE(Card.EMailAddresses[1].Preferred);
    EXPECT_EQ(Card.EMailAddresses[2].EMailType, ematX400);
    EXPECT_EQ(Card.EMailAddresses[3].Address, "d");
}

TEST(VCardParser, FoldedLinesAndEmbeddedObjects)
{
    // A continuation line is joined to the text of NOTE and LOGO, but for the encoded PHOTO it
    // becomes an entry of its own, without its indentation. The line with only a space adds no
    // entry. KEY has no data, and its list stays empty instead of holding one empty string.
    const TIdVCard Card = Read({"NOTE:first", " second", "\tthird", "PHOTO;ENCODING=BASE64;TYPE=JPEG:AAAA", "  BBBB",
                                " ", "LOGO;VALUE=URL:http://x/", " logo.png", "SOUND;value=uri:s", "KEY;BASE64:"});
    EXPECT_EQ(Card.Comments, QStringList{"firstsecondthird"});
    EXPECT_TRUE(Card.Photo.Base64Encoded);
    EXPECT_EQ(Card.Photo.ObjectType, "TYPE=JPEG");
    EXPECT_EQ(Card.Photo.EmbeddedData, (QStringList{"AAAA", "BBBB"}));
    EXPECT_EQ(Card.Logo.ObjectURL, "http://x/logo.png");
    EXPECT_TRUE(Card.Logo.EmbeddedData.isEmpty());
    // Case matters for the type but not for the URL test.
    EXPECT_EQ(Card.Sound.ObjectType, "value=uri");
    EXPECT_EQ(Card.Sound.ObjectURL, "s");
    EXPECT_TRUE(Card.Key.Base64Encoded);
    EXPECT_TRUE(Card.Key.EmbeddedData.isEmpty());
}

TEST(VCardParser, FieldsAccumulateOverReads)
{
    TIdVCard Card;
    Card.ReadFromStrings(TStringList(QStringList{"BEGIN:VCARD", "NOTE:one", "END:VCARD"}));
    // The second read adds its note to the first. RawForm is the exception: it starts anew each
    // time and so has 3 lines, not 6.
    Card.ReadFromStrings(TStringList(QStringList{"BEGIN:VCARD", "NOTE:two", "END:VCARD"}));
    EXPECT_EQ(Card.Comments, (QStringList{"one", "two"}));
    EXPECT_EQ(Card.RawForm.size(), 3);
}

TEST(VCardParser, EscapedTextValues)
{
    // Takes the version line as a parameter, because the version decides which backslash sequences
    // are escapes.
    const auto ReadAs = [](const char* Version, const char* Line) {
        TIdVCard Card;
        Card.ReadFromStrings(TStringList(QStringList{"BEGIN:VCARD", Version, Line, "END:VCARD"}));
        return Card;
    };
    struct TCase
    {
        const char* Version;
        const char* Line;
        std::function<QStringList(const TIdVCard&)> Field;
        QStringList Expected;
    };
    const auto Surname = [](const TIdVCard& C) { return QStringList{C.FullName.SurName, C.FullName.FirstName}; };
    const auto Note = [](const TIdVCard& C) { return C.Comments; };
    // Values must be split before they are unescaped. Otherwise "Ann\;Marie" would break into two
    // parts and "Lee\, Jr." would lose its comma. Additional names are split at spaces as well as
    // commas, so "Jo\,Bo Li,Al" gives "Jo,Bo", "Li" and "Al". The backslashes are doubled for C++:
    // the four in the NOTE line are two in the card and one in the result.
    const TCase Cases[] = {
        {"VERSION:3.0",
         "FN:Lee\\, Ann",
         [](const TIdVCard& C) { return QStringList{C.FullName.FormattedName}; },
         {"Lee, Ann"}},
        {"VERSION:3.0", "N:Lee\\, Jr.;Ann\\;Marie;Jo\\,Bo Li;Dr\\.;", Surname, {"Lee, Jr.", "Ann;Marie"}},
        {"VERSION:3.0",
         "N:;;Jo\\,Bo Li,Al;;",
         [](const TIdVCard& C) { return C.FullName.OtherNames; },
         {"Jo,Bo", "Li", "Al"}},
        {"VERSION:4.0",
         "NOTE:one\\ntwo\\Nthree \\\\ four\\; five\\, six",
         Note,
         {"one\ntwo\nthree \\ four; five, six"}},
        {"VERSION:3.0",
         "ORG:Smith\\, Jones & Co;R\\;D",
         [](const TIdVCard& C) { return QStringList{C.BusinessInfo.Organization} + C.BusinessInfo.Divisions; },
         {"Smith, Jones & Co", "R;D"}},
        {"VERSION:3.0",
         "TITLE:Head\\, Sales",
         [](const TIdVCard& C) { return QStringList{C.BusinessInfo.Title}; },
         {"Head, Sales"}},
        {"VERSION:3.0", "NICKNAME:A\\,B,,C", [](const TIdVCard& C) { return C.FullName.NickNames; }, {"A,B", "C"}},
        {"VERSION:3.0", "CATEGORIES:x\\,y,z", [](const TIdVCard& C) { return C.Categories; }, {"x,y", "z"}},
        {"VERSION:3.0",
         "ADR;TYPE=WORK:;;1 Main St\\, Suite 2;Town\\;North;;;",
         [](const TIdVCard& C) {
             // If no address was parsed, at() throws and the test fails cleanly, where [] would
             // read outside the vector.
             return QStringList{C.Addresses.at(0).StreetAddress, C.Addresses.at(0).Locality};
         },
         {"1 Main St, Suite 2", "Town;North"}},
        // vCard 2.1 escapes only the semicolon: a path keeps its backslashes.
        {"VERSION:2.1", "NOTE:C:\\new\\file\\;x", Note, {"C:\\new\\file;x"}},
        {"VERSION:2.1", "N:Lee\\;Smith;Ann", Surname, {"Lee;Smith", "Ann"}},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(C.Field(ReadAs(C.Version, C.Line)), C.Expected) << C.Line;
}

TEST(VCardParser, GroupedProperties)
{
    // The group name before the dot is dropped before the property is recognised, whether or not
    // parameters follow. It may contain digits, capitals and a hyphen. The custom property in the
    // second line adds nothing to the fields checked here.
    const TIdVCard Card = Read({"item1.EMAIL;type=INTERNET:ann@example.com", "item1.X-ABLabel:Other",
                                "ITEM-2.TEL;CELL:123", "g3.ADR:;;Elm", "g4.NOTE;ENCODING=QUOTED-PRINTABLE:a=3Db"});
    ASSERT_EQ(Card.EMailAddresses.size(), 1u);
    EXPECT_EQ(Card.EMailAddresses[0].Address, "ann@example.com");
    ASSERT_EQ(Card.Telephones.size(), 1u);
    EXPECT_EQ(Card.Telephones[0].PhoneAttributes, Bit(tpaCellular));
    ASSERT_EQ(Card.Addresses.size(), 1u);
    EXPECT_EQ(Card.Addresses[0].StreetAddress, "Elm");
    EXPECT_EQ(Card.Comments, QStringList{"a=b"});
}

TEST(VCardParser, LaterOrganisationAndTitleWin)
{
    // Single values are replaced by the later line, but the divisions are a list and grow. "Sales"
    // from the first ORG therefore ends up next to "Labs", under the organisation "Beta".
    const TIdVCard Card = Read({"ORG:Acme;Sales", "TITLE:First", "ORG:Beta;Labs", "TITLE:Second", "ROLE:A", "ROLE:B"});
    EXPECT_EQ(Card.BusinessInfo.Organization, "Beta");
    EXPECT_EQ(Card.BusinessInfo.Divisions, (QStringList{"Sales", "Labs"}));
    EXPECT_EQ(Card.BusinessInfo.Title, "Second");
    EXPECT_EQ(Card.BusinessInfo.Role, "B");
}

TEST(VCardParser, FoldsAndSoftLineBreaks)
{
    // A fold removes exactly one blank: "fo" and " lds" become "folds", while "  space" keeps its
    // second blank. The quoted-printable note ends in "=", so the next line belongs to it although
    // it is not indented. The encoded =0D=0A is a real line break in the value and does not end
    // the property.
    const TIdVCard Card = Read(
        {"NOTE:a note that fo", " lds mid-word and before a", "  space", "FN:Ann",
         "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Meeting=0D=0ATime: =", "10:00 in K=C3=B6ln", "TITLE:after"});
    EXPECT_EQ(Card.Comments, (QStringList{"a note that folds mid-word and before a space",
                                          QStringLiteral("Meeting\r\nTime: 10:00 in K\u00F6ln")}));
    EXPECT_EQ(Card.FullName.FormattedName, "Ann");
    EXPECT_EQ(Card.BusinessInfo.Title, "after") << "the line after a soft line break's continuation";
}

TEST(VCardParser, SourceEncodings)
{
    struct TCase
    {
        QByteArray Bytes;
        QString Name;
    };
    // The same name arrives in four ways: as Windows-1252 and as UTF-8, each named by the line's
    // CHARSET, and as UTF-8 and UTF-16 announced by a byte order mark at the start of the stream.
    const TCase Cases[] = {
        {"N;CHARSET=Windows-1252:M\xFCller\r\n", QStringLiteral("M\u00FCller")},
        {"N;CHARSET=UTF-8:M\xC3\xBCller\r\n", QStringLiteral("M\u00FCller")},
        {"\xEF\xBB\xBFN:M\xC3\xBCller\r\n", QStringLiteral("M\u00FCller")},
        {QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(u"N:M\u00FCller\r\n"), 22),
         QStringLiteral("M\u00FCller")},
    };
    for (const TCase& C : Cases) {
        QByteArray Bytes = "BEGIN:VCARD\r\nVERSION:2.1\r\n" + C.Bytes + "END:VCARD\r\n";
        // A byte order mark counts only as the very first bytes, so it is moved in front of BEGIN.
        // For UTF-16 the BEGIN and END lines must be UTF-16 too, since one stream cannot mix it
        // with single-byte text.
        if (C.Bytes.startsWith("\xFF\xFE"))
            Bytes = C.Bytes.left(2) + QByteArray(reinterpret_cast<const char*>(u"BEGIN:VCARD\r\n"), 26) + C.Bytes.mid(2)
                    + QByteArray(reinterpret_cast<const char*>(u"END:VCARD\r\n"), 22);
        else if (C.Bytes.startsWith("\xEF\xBB\xBF"))
            Bytes = "\xEF\xBB\xBF"
                    "BEGIN:VCARD\r\n"
                    + C.Bytes.mid(3) + "END:VCARD\r\n";
        QBuffer Source(&Bytes);
        Source.open(QIODevice::ReadOnly);
        TStringList Lines;
        // The bytes become text here, so a wrong name below may come from this step or from the
        // parser. The hex dump in the failure message tells which case it was.
        ReadVCardLines(Source, Lines);
        TIdVCard Card;
        Card.ReadFromStrings(Lines);
        EXPECT_EQ(Card.FullName.SurName, C.Name) << C.Bytes.toHex().toStdString();
    }
}
