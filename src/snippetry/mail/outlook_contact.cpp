/*
 * Maps contact fields to MAPI properties through a table and returns the value found as a
 * QVariant. Value picks the row and resolves a named property to its tag, then PropertyValue
 * fetches and cleans the value. Notes that stay empty go on to NotesFromBody, which has the owner
 * parse its body again. The object holds bare pointers to the owner and its reader, so the owner
 * must outlive it and must not change to another reader meanwhile.
 */
#include "snippetry/mail/outlook_contact.h"

#include "platform/mapi/msg_file.h"
#include "snippetry/foundation/utility_routines.h"
#include "snippetry/mail/outlook_attachment.h"
#include "snippetry/mail/outlook_message.h"
#include "snippetry/mail/rtf_helper.h"

namespace {

struct TContactRow
{
    quint32 Tag;  // below 0x10000: the numeric name of a named property
    // True passes mffWithoutType to the search, false demands the exact type in the tag, as for
    // the two date rows ending in 0040.
    bool AnyType;
};

// In the order of TContactField, cfAvatar excluded.
constexpr TContactRow ContactRows[] = {
    {0x3001001E, true},  {0x3A16001E, true}, {0x3A17001E, true}, {0x8005, true},     {0x8083, true},
    {0x8084, true},      {0x802B, true},     {0x8062, false},    {0x3A24001F, true}, {0x3A08001F, true},
    {0x3A09001F, true},  {0x3A1C001F, true}, {0x801B, true},     {0x1000001E, true}, {0x1000001E, true},
    {0x3A18001F, true},  {0x3A19001F, true}, {0x3A46001F, true}, {0x3A4E001F, true}, {0x3A30001F, true},
    {0x3A4F001F, true},  {0x3A45001F, true}, {0x3A05001F, true}, {0x3A48001F, true}, {0x3A420040, false},
    {0x3A410040, false}, {0x3A06001E, true}, {0x3A11001E, true}, {0x801A, true}};
// Value indexes the table by field number. The assertion catches a missing row but not two rows in
// the wrong order.
static_assert(std::size(ContactRows) == cfAvatar, "one row per contact field but the picture");

const QString PropertiesPlaceholder = QStringLiteral("__properties_version1.0");
const QString ContactPictureName = QStringLiteral("ContactPicture.jpg");

}  // namespace

TOutlookContact::TOutlookContact(TOutlookMessage& Msg) : FMsg(dynamic_cast<TMsgFile*>(&Msg.Msg())), FOwner(&Msg)
{
    if (!FMsg)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
}

QVariant TOutlookContact::Value(TContactField Macro) const
{
    if (Macro < 0 || Macro >= cfAvatar)
        return QString();
    const TContactRow& Row = ContactRows[Macro];
    // 0x8005 is below the limit and is looked up in this file, while 0x3A16001E is used directly.
    // A lookup that gives 0 ends in an empty string.
    const quint32 Tag = Row.Tag < 0x10000 ? FMsg->FindTag(Row.Tag) : Row.Tag;
    if (Tag == 0)
        return QString();
    QVariant Result = PropertyValue(Tag, Row.AnyType);
    if (Tag == MapiTags::Body && Result.toString().isEmpty())
        Result = NotesFromBody(Macro);
    return Result;
}

QVariant TOutlookContact::PropertyValue(quint32 Tag, bool AnyType) const
{
    const TMapiProperty* Prop = FMsg->FindProperty(Tag, mffIncludeDetails | (AnyType ? mffWithoutType : mffExact));
    if (!Prop)
        return QString();
    // Dates leave before the text checks, so that the caller gets a QDateTime and not its text.
    if (Prop->Type() == ptSysTime)
        return DateTimeToQDateTime(Prop->AsDateTime());
    const QString Text = FMsg->PropertyText(*Prop);
    if (Text == PropertiesPlaceholder || Text.contains(QChar(0)))
        return QString();
    return Text.trimmed();
}

QString TOutlookContact::NotesFromBody(TContactField Macro) const
{
    const TOutlookMessageBody& Body = FOwner->ParseBody();
    // HTML is preferred to RTF. The field cfNotesTxt gets either one reduced to plain text,
    // another notes field gets markup.
    if (!Body.HTML().isEmpty())
        return Macro == cfNotesTxt ? StripHTMLTags(Body.HTML()) : Body.HTML();
    if (!Body.RTF().isEmpty())
        return Macro == cfNotesTxt ? RtfToText(Body.RTF()) : RtfToHtml(Body.RTF(), {});
    return Body.Text();
}

QByteArray TOutlookContact::ContactPicture() const
{
    for (int i = 0; i < FMsg->GetAttachmentCount(); ++i) {
        if (FMsg->GetAttachmentFileName(i).compare(ContactPictureName, Qt::CaseInsensitive) != 0)
            continue;
        const TMapiProperty* Data = TOutlookAttachment::DataProperty(*FMsg->GetAttachment(i));
        // The first attachment with the right name ends the search, even when it has no data.
        return Data ? Data->Value() : QByteArray();
    }
    return {};
}
