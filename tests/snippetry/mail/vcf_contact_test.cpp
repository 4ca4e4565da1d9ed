/*
 * Writes small vCard files into a temporary folder, loads them through TVcfContact and checks
 * which contact field each property ends up in. The fixture's Open() wraps a body in the card's
 * opening and closing lines, stores it and hands back the loaded contact, which the tests query
 * with GetField(). An empty QVariant stands for a field the card doesn't fill, so absence is
 * tested with isValid() and content with toString(). The last test bypasses Open() because it
 * needs its own byte encoding and a file that doesn't exist.
 */
#include "snippetry/mail/vcf_contact.h"

#include "common/test_files.h"
#include "platform/core/errors.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

class VcfContact : public ::testing::Test
{
protected:
    // Body must end each of its lines with CRLF, since END:VCARD is appended directly behind it.
    // Name matters beyond the path: a card without FN gets its cfFileAs from the file's base name,
    // so "Default.vcf" reads as "Default".
    std::shared_ptr<TVcfContact> Open(const QByteArray& Body, const QString& Name = "Ann Lee.vcf")
    {
        const QString FileName = FDir.filePath(Name);
        WriteTestFile(FileName, "BEGIN:VCARD\r\nVERSION:3.0\r\n" + Body + "END:VCARD\r\n");
        return std::make_shared<TVcfContact>(FileName);
    }

    QTemporaryDir FDir;
};

}  // namespace

TEST_F(VcfContact, FieldMapping)
{
    // The N parts run last name, first name, middle name, prefix, suffix, so "Lee;Ann;;Dr.;Jr."
    // leaves the middle one empty. Repeated properties are deliberate: the first EMAIL wins, while
    // URL and NOTE collect all their values. "TEL:1" has no kind, and its number must not show up
    // in a phone field below.
    const auto Contact = Open("N:Lee;Ann;;Dr.;Jr.\r\n"
                              "FN:Ann Lee\r\n"
                              "NICKNAME:Annie,A L\r\n"
                              "ORG:Acme;Sales;East Side\r\n"
                              "TITLE:Chief\r\n"
                              "ROLE:Engineer\r\n"
                              "EMAIL;INTERNET:ann@example.com\r\n"
                              "EMAIL:second@example.com\r\n"
                              "URL:http://a.example\r\n"
                              "URL:http://b.example/x y\r\n"
                              "TEL:1\r\n"
                              "TEL;WORK;FAX:2\r\n"
                              "TEL;WORK;VOICE;PREF:3\r\n"
                              "TEL;HOME;VOICE:4\r\n"
                              "TEL;CELL:5\r\n"
                              "NOTE:line one\r\n"
                              "NOTE:line two\r\n"
                              "BDAY:1970-03-15\r\n");
    const IContactPtr Card = queryInterface<IContact>(Contact);
    ASSERT_TRUE(Card);
    // toString() turns an invalid variant into an empty string, so this helper suits fields that
    // are expected to hold text. The unfilled ones are checked on the variant itself at the end.
    const auto Field = [&](TContactField F) { return Card->GetField(F).toString(); };
    EXPECT_EQ(Field(cfFullName), "Ann Lee");
    EXPECT_EQ(Field(cfDisplay), "Ann Lee");
    EXPECT_EQ(Field(cfCompany), "Acme");
    // The first ORG part is the company and the remaining ones form a comma list, in which an item
    // containing a blank is quoted: "Sales;East Side" becomes Sales,"East Side". Web addresses and
    // nicknames follow the same quoting.
    EXPECT_EQ(Field(cfDepartment), "Sales,\"East Side\"");
    EXPECT_EQ(Field(cfJobTitle), "Chief");
    EXPECT_EQ(Field(cfProfession), "Engineer");
    EXPECT_EQ(Field(cfEMail), "ann@example.com");
    EXPECT_EQ(Field(cfWebAddress), "http://a.example,\"http://b.example/x y\"");
    EXPECT_EQ(Field(cfBusinessFax), "2");
    EXPECT_EQ(Field(cfBusinessPhone), "3");
    EXPECT_EQ(Field(cfHomePhone), "4");
    EXPECT_EQ(Field(cfMobilePhone), "5");
    // Each NOTE contributes its text plus a line break, so the last one also ends in CRLF.
    EXPECT_EQ(Field(cfNotes), "line one\r\nline two\r\n");
    EXPECT_EQ(Field(cfNotesTxt), "line one\r\nline two\r\n");
    EXPECT_EQ(Field(cfNickName), "Annie,\"A L\"");
    EXPECT_EQ(Field(cfTitle), "Dr.");
    EXPECT_EQ(Field(cfSuffix), "Jr.");
    EXPECT_EQ(Field(cfFirstName), "Ann");
    EXPECT_EQ(Field(cfLastName), "Lee");
    EXPECT_EQ(Field(cfFileAs), "Ann Lee");
    // A date without a time comes back as midnight of that day.
    EXPECT_EQ(Card->GetField(cfBirthday).toDateTime(), QDateTime(QDate(1970, 3, 15), QTime(0, 0)));
    // The card has no ADR, so both address fields are among those that must stay invalid rather
    // than become empty strings.
    for (TContactField F : {cfIMAddress, cfOffice, cfManager, cfAssistant, cfPartner, cfAnniversary, cfAvatar,
                            cfBusinessAddress, cfHomeAddress})
        EXPECT_FALSE(Card->GetField(F).isValid()) << F;
}

TEST_F(VcfContact, AddressTextAndDefaults)
{
    // ADR parts are box, extension, street, city, region, postal code and country. The field text
    // puts postal code, country, city and street in that order, trims them and leaves out empty
    // ones: " Elm 2 " with no country gives "54321, Shelbyville, Elm 2". The work line names its
    // kind both as TYPE=WORK and as a bare WORK, and both forms may stand together.
    const auto Contact = Open("ADR;HOME:;; Elm 2 ;Shelbyville;;54321;\r\n"
                              "ADR;TYPE=WORK;WORK:;;Main St 1;Springfield;;12345;US\r\n"
                              "TEL:1\r\n");
    EXPECT_EQ(Contact->GetField(cfBusinessAddress).toString(), "12345, US, Springfield, Main St 1");
    EXPECT_EQ(Contact->GetField(cfHomeAddress).toString(), "54321, Shelbyville, Elm 2");
    // A voice number without attributes is neither home nor business phone.
    EXPECT_FALSE(Contact->GetField(cfHomePhone).isValid());
    EXPECT_FALSE(Contact->GetField(cfBusinessPhone).isValid());
    EXPECT_FALSE(Contact->GetField(cfBirthday).isValid());

    // An address without a kind counts as the business one and leaves the home address unset,
    // unlike a phone number without a kind, which fills neither field.
    const auto Default = Open("ADR:;;Oak 3;Capital City;;1;\r\n", "Default.vcf");
    EXPECT_EQ(Default->GetField(cfBusinessAddress).toString(), "1, Capital City, Oak 3");
    EXPECT_FALSE(Default->GetField(cfHomeAddress).isValid());
    EXPECT_EQ(Default->GetField(cfFileAs).toString(), "Default");
}

// The cards phones and mail programs write today (version 3.0 and 4.0)
// name kinds through TYPE: their numbers and addresses reach the fields.
TEST_F(VcfContact, KindsNamedThroughTypeParameters)
{
    // Covers the spellings a TYPE parameter may take: a comma list, a single value, a quoted list,
    // a repeated parameter, and lower case for both name and value. "TYPE=work;TYPE=fax" has to be
    // combined, or 124 would not be recognised as the business fax.
    const auto Contact = Open("TEL;TYPE=WORK,VOICE:+46 8 123\r\n"
                              "TEL;TYPE=CELL:+46 70 765\r\n"
                              "TEL;TYPE=\"home,voice\":+46 8 999\r\n"
                              "TEL;TYPE=work;TYPE=fax:+46 8 124\r\n"
                              "ADR;TYPE=WORK:;;Strandvagen 1;Stockholm;;114 51;Sweden\r\n"
                              "ADR;type=home:;;Elm 2;Uppsala;;753 10;\r\n");
    EXPECT_EQ(Contact->GetField(cfBusinessPhone).toString(), "+46 8 123");
    EXPECT_EQ(Contact->GetField(cfMobilePhone).toString(), "+46 70 765");
    EXPECT_EQ(Contact->GetField(cfHomePhone).toString(), "+46 8 999");
    EXPECT_EQ(Contact->GetField(cfBusinessFax).toString(), "+46 8 124");
    EXPECT_EQ(Contact->GetField(cfBusinessAddress).toString(), "114 51, Sweden, Stockholm, Strandvagen 1");
    EXPECT_EQ(Contact->GetField(cfHomeAddress).toString(), "753 10, Uppsala, Elm 2");
}

TEST_F(VcfContact, EncodingsAndBadValues)
{
    const QString FileName = FDir.filePath("utf16.vcf");
    const QString Text = QStringLiteral("BEGIN:VCARD\r\nFN:J\u00fcrgen\r\nBDAY:--0315\r\nGEO:x;y\r\nEND:VCARD\r\n");
    // The bytes FF FE mark UTF-16 little endian. utf16() yields units in the machine's own byte
    // order, so the content matches the mark on a little-endian machine. The size is doubled
    // because Text.size() counts 16-bit units, not bytes.
    WriteTestFile(FileName, "\xFF\xFE" + QByteArray(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2));
    TVcfContact Contact(FileName);
    EXPECT_EQ(Contact.GetField(cfFullName).toString(), QStringLiteral("J\u00fcrgen"));
    // "--0315" is a birthday without a year. It can't become a full date, so the field stays
    // invalid, and the card still loads.
    EXPECT_FALSE(Contact.GetField(cfBirthday).isValid());
    // Coordinates that aren't numbers leave the latitude at 0 instead of making the load fail.
    EXPECT_EQ(Contact.Card().Geography.Latitude, 0);

    // A file that can't be opened is reported from the constructor, so no contact object comes
    // into being.
    EXPECT_THROW(TVcfContact(FDir.filePath("missing.vcf")), EFOpenError);
}
