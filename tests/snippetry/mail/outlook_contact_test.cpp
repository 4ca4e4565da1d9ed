// Contact fields of Outlook contact items.

#include "outlook_fixture.h"

#include "snippetry/mail/outlook_contact.h"
#include "tnef_builder.h"

#include <QDateTime>

namespace {

// The message class is what makes the loaded item a contact. Builders can be copied but not
// assigned, so tests initialise a new one from this result.
TMsgBuilder ContactBuilder()
{
    TMsgBuilder B;
    B.Set(MapiTags::MessageClass, QStringLiteral("IPM.Contact"));
    return B;
}

}  // namespace

// Each property here stands for one rule of reading a field: surrounding spaces are trimmed, a
// value equal to a storage name counts as empty, and so does text that begins with NUL.
TEST(OutlookContact, FieldsByTable)
{
    TMsgBuilder B = ContactBuilder();
    B.Set(0x3001001F, QStringLiteral("Ann Smith"))
        .Set(0x3A19001F, QStringLiteral("__properties_version1.0"))
        .Set(0x3A18001F, QStringLiteral("\u0000Sales"))
        .Set(0x3A16001F, QStringLiteral("  ACME  "))
        .Set(0x3A420040, QDateTime(QDate(1980, 5, 17), QTime(12, 0), Qt::UTC))
        .SetNamed(0x8083, ptUnicode, QStringLiteral("first@example.com"))
        .SetNamed(0x8083, ptUnicode, QStringLiteral("second@example.com"))
        .SetNamed(0x8062, ptString8, QStringLiteral("im-ansi"))
        .AddAttachment("JPEGDATA", {{MapiTags::AttachLongFilename, QStringLiteral("contactpicture.JPG")}});
    const auto Item = LoadOutlookItem(B);
    ASSERT_TRUE(Item->IsContact());
    const TOutlookContact Contact(*Item);
    EXPECT_EQ(Contact.Value(cfFullName), "Ann Smith");
    EXPECT_EQ(Contact.Value(cfCompany), "ACME");
    EXPECT_EQ(Contact.Value(cfOffice), "") << "storage placeholder";
    EXPECT_EQ(Contact.Value(cfDepartment), "") << "NUL text";
    EXPECT_EQ(Contact.Value(cfEMail), "first@example.com") << "the first entry of a numeric name";
    EXPECT_EQ(Contact.Value(cfIMAddress), "") << "an exact lookup of a Unicode named property";
    EXPECT_EQ(Contact.Value(cfWebAddress), "") << "no such named property";
    const QVariant Birthday = Contact.Value(cfBirthday);
    ASSERT_EQ(Birthday.typeId(), QMetaType::QDateTime);
    // Compared in UTC, so the date doesn't depend on the time zone of the machine running the
    // test.
    EXPECT_EQ(Birthday.toDateTime().toUTC().date(), QDate(1980, 5, 17));
    EXPECT_EQ(Contact.ContactPicture(), "JPEGDATA");
}

// Notes are given in two forms: cfNotes keeps the markup of an HTML body, cfNotesTxt has the tags
// removed and entities decoded, so &amp; becomes &. With only a plain body, cfNotes returns that
// text.
TEST(OutlookContact, NotesFallBackToTheBodies)
{
    TMsgBuilder Html = ContactBuilder();
    Html.Set(0x10130102, QByteArray("<p>Call <b>Ann</b> &amp; Bob</p>"));
    const auto HtmlItem = LoadOutlookItem(Html);
    const TOutlookContact HtmlContact(*HtmlItem);
    EXPECT_EQ(HtmlContact.Value(cfNotes), "<p>Call <b>Ann</b> &amp; Bob</p>");
    EXPECT_EQ(HtmlContact.Value(cfNotesTxt), "Call Ann & Bob");

    TMsgBuilder Rtf = ContactBuilder();
    Rtf.SetRtf("{\\rtf1\\ansi Notes in \\b RTF\\b0}");
    const auto RtfItem = LoadOutlookItem(Rtf);
    const TOutlookContact RtfContact(*RtfItem);
    // an RTF body always has its HTML form, so the notes come from that
    EXPECT_EQ(RtfContact.Value(cfNotesTxt).toString().simplified(), "Notes in RTF");
    // Bold may be written as a tag or as a style; either form is accepted.
    EXPECT_TRUE(RtfContact.Value(cfNotes).toString().contains("<b>")
                || RtfContact.Value(cfNotes).toString().contains("font-weight: bold"));

    TMsgBuilder Plain = ContactBuilder();
    Plain.Set(0x1000001F, QStringLiteral("Plain notes"));
    const auto PlainItem = LoadOutlookItem(Plain);
    EXPECT_EQ(TOutlookContact(*PlainItem).Value(cfNotes), "Plain notes");
}

// The message class is the same as in ContactBuilder, so only the container differs. The item
// itself loads; it is the TOutlookContact constructor that refuses it by throwing.
TEST(OutlookContact, TnefReaderIsNoContactSource)
{
    TTnefBuilder Tnef;
    Tnef.AddMessageProps({{MapiTags::MessageClass, QStringLiteral("IPM.Contact")}});
    const auto Item = LoadOutlookItem(Tnef.Bytes());
    try {
        TOutlookContact Contact(*Item);
        FAIL() << "no error";
    } catch (const EInvalidCast& E) {
        EXPECT_EQ(E.Message(), "Invalid class typecast");
    }
}
