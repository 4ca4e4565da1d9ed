// The copy of an Outlook item into MIME text: what the message model of the
// Internet reader needs to present the item like any EML file.

#include "snippetry/mail/outlook_attachment.h"
#include "snippetry/mail/outlook_message.h"

#include "platform/core/date_time.h"
#include "platform/mime/mime_message.h"

#include <QBuffer>
#include <QHash>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSet>

namespace {

// Each entry ends in a semicolon, the last one too, because the lookup appends one to the
// extension.
const QString ImageExts = QStringLiteral("jpg;jpeg;gif;png;bmp;ico;tif;tiff;");
constexpr int Base64LineChars = 76;
// Header fields of the transport headers that the copy writes itself.
const QStringList OwnFields = {
    "from", "to", "cc", "bcc", "subject", "date", "mime-version", "content-type", "content-transfer-encoding"};

// An attachment with its final name. Attach is borrowed from the reader's property tree and is
// valid only while that tree is.
struct TCopyPart
{
    QString Name;
    const TMapiProperty* Attach;
};

bool IsAscii(const QString& S)
{
    // Control characters fail the test as well, so a text with a line break is encoded and cannot
    // split a header.
    return std::all_of(S.begin(), S.end(), [](QChar C) { return C.unicode() >= 0x20 && C.unicode() < 0x7F; });
}

QString EncodeWord(const QString& S)
{
    // The whole text becomes one Base64 word: "é" is C3 A9 in UTF-8 and gives "=?UTF-8?B?w6k=?=".
    return QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(S.toUtf8().toBase64()) + QStringLiteral("?=");
}

QString EncodeHeaderText(const QString& S)
{
    return IsAscii(S) ? S : EncodeWord(S);
}

// Text of an address: nothing that could end the header line or the
// angle brackets.
QString CleanAddress(const QString& Text)
{
    static const QRegularExpression Unsafe(QStringLiteral("[\\x00-\\x1F<>\"\\s]"));
    return QString(Text).remove(Unsafe);
}

// A display name as one quoted string, in UTF-8 as it stands: an encoded
// word would be decoded before the list is split, and a name such as
// "Lee, Ann" or "Ann@Sales (Home)" would fall apart.
QString QuotedName(const QString& Name)
{
    static const QRegularExpression Controls(QStringLiteral("[\\x00-\\x1F]"));
    QString Text = QString(Name).remove(Controls);
    // Backslashes go first. In the other order the backslash put before a quote would be doubled
    // and the quote would end the string.
    Text.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + Text + u'"';
}

// A name without an address: the empty quoted address keeps it one item of
// the list, which the message model reads as a name alone.
QString NameOnly(const QString& Name)
{
    return QuotedName(Name) + QStringLiteral(" <\"\">");
}

// "Name <address>", or a bare text (an address, else a name), as an address
// header item.
QString EncodeAddress(const QString& Full)
{
    static const QRegularExpression AddrSpec(QStringLiteral("^'?([^\\s<>\"'@]+@[^\\s<>\"'@]+)'?$"));
    const QString Text = Full.trimmed();
    // Searches from the end, so a name may contain " <" itself.
    if (const qsizetype Open = Text.lastIndexOf(QStringLiteral(" <")); Open >= 0 && Text.endsWith(u'>')) {
        const QString Name = Text.left(Open).trimmed();
        const QString Address = CleanAddress(Text.mid(Open + 2, Text.size() - Open - 3));
        if (!Address.isEmpty())
            return (Name.isEmpty() ? QString() : QuotedName(Name) + u' ') + u'<' + Address + u'>';
        return NameOnly(Name);
    }
    if (const QRegularExpressionMatch M = AddrSpec.match(Text); M.hasMatch())
        return u'<' + M.captured(1) + u'>';
    return NameOnly(Text);
}

// A parameter value: quoted ASCII, else RFC 2231 UTF-8.
QString ParamValue(const QString& Name, const QString& Value)
{
    if (IsAscii(Value))
        return QStringLiteral("; %1=\"%2\"")
            .arg(Name, QString(Value).replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\"")));
    // "é.txt" as filename gives "; filename*=UTF-8''%C3%A9.txt". Both values go into one arg call,
    // because a second call could take escapes such as "%20" for place markers.
    return QStringLiteral("; %1*=UTF-8''%2").arg(Name, QString::fromLatin1(Value.toUtf8().toPercentEncoding()));
}

QString Base64Lines(const QByteArray& Data)
{
    const QByteArray Encoded = Data.toBase64();
    QString Result;
    // Leaves room for a line break after each full line and one after a partial line: 100 bytes
    // make 136 characters, and 136 + 2 + 2 = 140 is the exact length.
    Result.reserve(Encoded.size() + Encoded.size() / Base64LineChars * 2 + 2);
    for (qsizetype i = 0; i < Encoded.size(); i += Base64LineChars)
        Result += QString::fromLatin1(Encoded.mid(i, Base64LineChars)) + QStringLiteral("\r\n");
    return Result;
}

QString TextPart(const QString& Type, const QString& Text)
{
    // Base64 keeps line breaks, long lines and non-ASCII characters of the text intact. The empty
    // line ends the part's header, so the result is a complete body part.
    return QStringLiteral("Content-Type: %1; charset=\"utf-8\"\r\nContent-Transfer-Encoding: base64\r\n\r\n").arg(Type)
           + Base64Lines(Text.toUtf8());
}

// Wraps finished parts into a multipart body. One writer must serve the whole message, since its
// counter is what keeps the boundaries of nested levels apart.
class TMultipartWriter
{
public:
    QString Multipart(const QString& SubType, const QStringList& Parts)
    {
        // Base64 has no underscore, so the boundary cannot occur inside an encoded body.
        const QString Boundary = QStringLiteral("=_OutlookPart_%1").arg(++FCount);
        QString Result = QStringLiteral("Content-Type: multipart/%1; boundary=\"%2\"\r\n\r\n").arg(SubType, Boundary);
        // The line break after a part belongs to the next delimiter, which must start on a line of
        // its own.
        for (const QString& Part : Parts)
            Result += QStringLiteral("--") + Boundary + QStringLiteral("\r\n") + Part + QStringLiteral("\r\n");
        return Result + QStringLiteral("--") + Boundary + QStringLiteral("--\r\n");
    }

private:
    int FCount = 0;
};

QString RfcDate(TDateTime Value)
{
    // The header has no fractions: the second the time falls in, as mail
    // programs show it (rounding would move 23.6 s to the next second).
    const qint64 MSecs = DateTimeToQDateTime(Value).toMSecsSinceEpoch();
    // The remainder is made non-negative, so times before 1970 are rounded down too: -400 ms has
    // remainder 600 and becomes -1000, just as 23600 becomes 23000.
    const QDateTime Date = QDateTime::fromMSecsSinceEpoch(MSecs - ((MSecs % 1000) + 1000) % 1000);
    const int Offset = Date.offsetFromUtc();
    // The C locale keeps the day and month names English, as the header requires. An offset of
    // 19800 seconds is written as "+0530".
    return QLocale::c().toString(Date, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss "))
           + QStringLiteral("%1%2%3")
                 .arg(QChar(Offset < 0 ? u'-' : u'+'))
                 .arg(std::abs(Offset) / 3600, 2, 10, QLatin1Char('0'))
                 .arg(std::abs(Offset) % 3600 / 60, 2, 10, QLatin1Char('0'));
}

// Splits a display list at ";" outside double quotes; items trimmed, empty
// ones dropped.
QStringList SplitDisplayList(const QString& Text)
{
    QStringList Items;
    QString Item;
    bool Quoted = false;
    for (const QChar C : Text) {
        // The quotes stay in the item; they only switch the splitting off. The text "Lee; Ann" in
        // quotes, followed by ; Bob, gives two items.
        if (C == u'"')
            Quoted = !Quoted;
        if (C == u';' && !Quoted)
            Items << std::exchange(Item, {}).trimmed();
        else
            Item += C;
    }
    // The last item has no semicolon behind it and is added here; for an empty text it is empty
    // and removed again.
    Items << Item.trimmed();
    Items.removeAll(QString());
    return Items;
}

// Header lines of the transport headers except the fields written anew,
// with their continuation lines.
QString KeptTransportHeaders(const QString& Headers)
{
    QString Result;
    bool Keep = false;
    for (const QString& Line : Headers.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        if (Line.isEmpty())
            continue;
        // Only a line that starts a field changes Keep, so continuation lines share the fate of
        // their field. A line without a colon is dropped, and names are compared in lower case as
        // OwnFields lists them.
        if (!Line.front().isSpace())
            Keep = Line.contains(u':') && !OwnFields.contains(Line.section(u':', 0, 0).trimmed().toLower());
        if (Keep)
            Result += Line + QStringLiteral("\r\n");
    }
    return Result;
}

}  // namespace

// Sorts the attachments into images and others, builds the body from the inside out, then writes
// the header in front. The fullest form is mixed(related(alternative(plain, HTML), images),
// attachments); a level without members is left out. Needs a finished load, because it uses the
// parsed body and the resolved sender.
QString TOutlookMessage::CopyToClever()
{
    QSet<QString> AttachNames;  // lower-cased
    QHash<QString, int> Counters;
    // Numbers a name that is already taken, without regard to case: three attachments "a.txt"
    // become "a.txt", "a (1).txt" and "a (2).txt".
    const auto MakeUniqueAttachName = [&](const QString& Name) {
        if (!AttachNames.contains(Name.toLower()))
            return Name;
        const qsizetype Dot = Name.lastIndexOf(u'.');
        const QString Base = Dot < 0 ? Name : Name.left(Dot);
        const QString Ext = Dot < 0 ? QString() : Name.mid(Dot);
        // Continues after the last number given to this name; the loop then steps over numbered
        // names that another attachment already has.
        int n = Counters.value(Name) + 1;
        QString Candidate;
        while (AttachNames.contains((Candidate = QStringLiteral("%1 (%2)%3").arg(Base).arg(n).arg(Ext)).toLower()))
            ++n;
        Counters.insert(Name, n);
        return Candidate;
    };

    std::vector<TCopyPart> Images, Attaches;
    for (int i = 0; i < FMsg->GetAttachmentCount(); ++i) {
        const TMapiProperty* Attach = FMsg->GetAttachment(i);
        const QString Name = MakeUniqueAttachName(TOutlookAttachment::FileName(*FMsg, *Attach, i));
        const qsizetype Dot = Name.lastIndexOf(u'.');
        const QString Ext = Dot < 0 ? QString() : Name.mid(Dot + 1).toLower();
        // Images go inline beside the body, and a name without an extension counts as an ordinary
        // attachment.
        if (!Ext.isEmpty() && ImageExts.contains(Ext + u';')) {
            Images.push_back({Name, Attach});
        } else {
            Attaches.push_back({Name, Attach});
            AttachNames.insert(Name.toLower());
        }
    }

    const auto AttachPart = [this](const TCopyPart& Part, const QString& Disposition) {
        QBuffer Data;
        Data.open(QIODevice::WriteOnly);
        // An embedded message gets its compressed RTF from this item's cache, so the property tree
        // and the cache must still belong to the same load.
        TOutlookAttachment::Save(*Part.Attach, Part.Name, Data, CompressRTFEvent());
        const TMapiProperty* MimeTag = Part.Attach->Find(0x370E001E, mffWithoutType);
        QString Type = MimeTag ? FMsg->PropertyText(*MimeTag).trimmed() : QString();
        // The stored type is used only if it is plain ASCII without parameters, since the name
        // parameter is appended to it. Otherwise embedded messages get the Outlook type and other
        // files are judged by extension alone, without being opened.
        if (Type.isEmpty() || !IsAscii(Type) || Type.contains(u';'))
            Type = TOutlookAttachment::IsMail(*Part.Attach)
                       ? QStringLiteral("application/vnd.ms-outlook")
                       : QMimeDatabase().mimeTypeForFile(Part.Name, QMimeDatabase::MatchExtension).name();
        QString Header = QStringLiteral("Content-Type: ") + Type + ParamValue(QStringLiteral("name"), Part.Name)
                         + QStringLiteral("\r\nContent-Disposition: ") + Disposition
                         + ParamValue(QStringLiteral("filename"), Part.Name) + QStringLiteral("\r\n");
        if (const TMapiProperty* Id = Part.Attach->Find(MapiTags::AttachContentId, mffWithoutType)) {
            const QString ContentId = FMsg->PropertyText(*Id).trimmed();
            // The id is what links in the HTML body use to find an image. One with control or
            // non-ASCII characters is left out, as it is written without encoding.
            if (!ContentId.isEmpty() && IsAscii(ContentId))
                Header += QStringLiteral("Content-ID: <") + ContentId + QStringLiteral(">\r\n");
        }
        return Header + QStringLiteral("Content-Transfer-Encoding: base64\r\n\r\n") + Base64Lines(Data.data());
    };

    TMultipartWriter Writer;
    // An item with neither text gets a single space, so that its text part is not empty. With HTML
    // alone the plain part is still written, but empty.
    const QString Text = FBody.Text().isEmpty() && FBody.HTML().isEmpty() ? QStringLiteral(" ") : FBody.Text();
    QString Content = TextPart(QStringLiteral("text/plain"), Text);
    // The plain text comes first because readers take the last alternative they can show.
    if (!FBody.HTML().isEmpty())
        Content = Writer.Multipart(QStringLiteral("alternative"),
                                   {Content, TextPart(QStringLiteral("text/html"), FBody.HTML())});
    if (!Images.empty()) {
        // The body has to be the first part of a related group, which is what the images belong
        // to.
        QStringList Parts{Content};
        for (const TCopyPart& Part : Images)
            Parts << AttachPart(Part, QStringLiteral("inline"));
        Content = Writer.Multipart(QStringLiteral("related"), Parts);
    }
    if (!Attaches.empty()) {
        QStringList Parts{Content};
        for (const TCopyPart& Part : Attaches)
            Parts << AttachPart(Part, QStringLiteral("attachment"));
        Content = Writer.Multipart(QStringLiteral("mixed"), Parts);
    }

    // The kept fields come first. Those in OwnFields were filtered out, so the lines added below
    // do not double them.
    QString Header = KeptTransportHeaders(Headers());
    const QString Sender = SenderName();
    const QString From = FSenderEMail.isEmpty() ? Sender : Sender + QStringLiteral(" <") + FSenderEMail + u'>';
    if (!From.isEmpty())
        Header += QStringLiteral("From: ") + EncodeAddress(From) + QStringLiteral("\r\n");
    // Fallback is a complete tag read when the display list is empty; 0 means there is none, so
    // only "To" has a second source.
    const struct
    {
        const char* Field;
        quint16 Id;
        quint32 Fallback;
    } Lists[] = {{"To", 0x0E04, 0x0044001E}, {"Cc", 0x0E03, 0}, {"Bcc", 0x0E02, 0}};
    for (const auto& List : Lists) {
        QString Display = StringValue(MapiTag(List.Id, ptString8), mffWithoutType);
        if (Display.isEmpty() && List.Fallback)
            Display = StringValue(List.Fallback, mffWithoutType);
        QStringList Items;
        // A display list holds names alone. Each is matched to a recipient row for its address and
        // then quoted, so a comma within a name cannot be taken for the separator joined in below.
        for (const QString& Item : SplitDisplayList(Display))
            Items << EncodeAddress(ResolveRecipientAddress(Item));
        if (!Items.isEmpty())
            Header += QLatin1String(List.Field) + QStringLiteral(": ") + Items.join(QStringLiteral(", "))
                      + QStringLiteral("\r\n");
    }
    if (!Subject().isEmpty())
        Header += QStringLiteral("Subject: ") + EncodeHeaderText(Subject()) + QStringLiteral("\r\n");
    // A date of 0 means that the item has none, and the field is left out.
    if (const TDateTime Date = FMsg->MessageDate(); Date != 0)
        Header += QStringLiteral("Date: ") + RfcDate(Date) + QStringLiteral("\r\n");
    // Content begins with its own Content-Type line, so it must follow the header directly. An
    // empty line in between would end the header too early.
    return Header + QStringLiteral("MIME-Version: 1.0\r\n") + Content;
}
