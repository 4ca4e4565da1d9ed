// GMime first: its headers name fields "signals", a keyword once Qt is in.
#include <gmime/gmime.h>

#include "platform/mime/mime_message.h"

#include "platform/mime/header_words.h"

#include <QBuffer>

#include <iconv.h>

#include <vector>

namespace {

// GMime answers null for a missing value, which becomes a null string here.
QString FromUtf8(const char* S)
{
    return S ? QString::fromUtf8(S) : QString();
}

// Converts with iconv; a byte sequence the charset does not define becomes
// U+FFFD. False when iconv does not know the charset.
bool ConvertWithIconv(const QByteArray& Bytes, const QByteArray& Charset, QString& Result)
{
    iconv_t Cd = iconv_open("UTF-8", Charset.constData());
    if (Cd == iconv_t(-1))
        return false;
    QByteArray Out;
    Out.reserve(Bytes.size() * 2 + 16);
    char Buf[4096];
    char* In = const_cast<char*>(Bytes.constData());
    size_t InLeft = size_t(Bytes.size());
    // Each round converts as much as fits into Buf, and iconv moves In and InLeft past what it has
    // read.
    while (InLeft > 0) {
        char* OutPtr = Buf;
        size_t OutLeft = sizeof(Buf);
        const size_t Rc = iconv(Cd, &In, &InLeft, &OutPtr, &OutLeft);
        Out.append(Buf, OutPtr - Buf);
        // E2BIG only says that Buf is full, so the next round carries on. On any other error one
        // byte is skipped, which guarantees that InLeft shrinks and the loop ends. A character cut
        // off at the end of the input is replaced here as well.
        if (Rc == size_t(-1) && errno != E2BIG) {
            Out.append("\xEF\xBF\xBD");
            ++In;
            --InLeft;
        }
    }
    iconv_close(Cd);
    Result = QString::fromUtf8(Out);
    return true;
}

QString ContentTypeOf(GMimeObject& Obj)
{
    GMimeContentType* Type = g_mime_object_get_content_type(&Obj);
    // An object without a content type counts as plain text, the MIME default.
    if (!Type)
        return QStringLiteral("text/plain");
    char* Mime = g_mime_content_type_get_mime_type(Type);
    // Lower case, because TakeLeaf compares with lower-case names. GMime hands the string over to
    // the caller, hence the g_free.
    const QString Result = FromUtf8(Mime).toLower();
    g_free(Mime);
    return Result;
}

// Measures the content as it is stored, before the transfer encoding is undone. Containers,
// embedded messages and parts without content give 0, and so does a length that GMime reports as
// negative; RaiseEvents sets the size of an embedded message later.
qint64 EncodedSizeOf(GMimeObject& Obj)
{
    if (!GMIME_IS_PART(&Obj))
        return 0;
    GMimeDataWrapper* Content = g_mime_part_get_content(GMIME_PART(&Obj));
    GMimeStream* Stream = Content ? g_mime_data_wrapper_get_stream(Content) : nullptr;
    return Stream ? qMax<gint64>(0, g_mime_stream_length(Stream)) : 0;
}

// Makes one "Name: value" line per header, the form that TMimePart::FieldValue takes apart again.
QStringList HeaderLinesOf(GMimeObject& Obj)
{
    QStringList Result;
    GMimeHeaderList* List = g_mime_object_get_header_list(&Obj);
    const int N = List ? g_mime_header_list_get_count(List) : 0;
    for (int i = 0; i < N; ++i) {
        GMimeHeader* H = g_mime_header_list_get_header_at(List, i);
        Result.append(FromUtf8(g_mime_header_get_name(H)) + QStringLiteral(": ")
                      + FromUtf8(g_mime_header_get_value(H)).trimmed());
    }
    return Result;
}

// The first header of that name as it stands in the message (folded,
// encoded words not decoded), or empty.
QByteArray RawHeaderValue(GMimeMessage& Msg, const char* Name)
{
    GMimeHeaderList* List = g_mime_object_get_header_list(GMIME_OBJECT(&Msg));
    GMimeHeader* Header = List ? g_mime_header_list_get_header(List, Name) : nullptr;
    return Header ? QByteArray(g_mime_header_get_raw_value(Header)) : QByteArray();
}

// An address header's text with its encoded words decoded into quoted
// names, for the address parser.
QString AddressHeaderText(GMimeMessage& Msg, const char* Name)
{
    return QString::fromUtf8(QuoteHeaderWords(RawHeaderValue(Msg, Name)));
}

// Does nothing for a group, so AddMailboxes can call it for every entry and then go through the
// members of groups itself.
void AddMailbox(InternetAddress* A, QList<TMimeAddress>& Items)
{
    if (INTERNET_ADDRESS_IS_MAILBOX(A))
        Items.append({FromUtf8(internet_address_get_name(A)),
                      FromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(A)))});
}

void AddMailboxes(InternetAddressList& List, QList<TMimeAddress>& Items)
{
    const int N = internet_address_list_length(&List);
    for (int i = 0; i < N; ++i) {
        InternetAddress* A = internet_address_list_get_address(&List, i);
        AddMailbox(A, Items);
        if (!INTERNET_ADDRESS_IS_GROUP(A))
            continue;
        // Groups do not nest, so their members are mailboxes.
        InternetAddressList* Members = internet_address_group_get_members(INTERNET_ADDRESS_GROUP(A));
        const int M = Members ? internet_address_list_length(Members) : 0;
        for (int j = 0; j < M; ++j)
            AddMailbox(internet_address_list_get_address(Members, j), Items);
    }
}

// The source with each field of its header block cut to MaxMimeHeaderField
// bytes (a field that goes on over folded lines loses the lines past the
// cut): GMime's reading of a field slows down faster than the field grows.
class TCappedHeaderLines : public IMimeLineSource
{
public:
    // Walks the header block once and notes for each kept line how much of its field's allowance
    // was left. With a limit of 100 and one field on lines of 60, 60 and 10 bytes, the first gets
    // 100, the second 40 and the third is dropped.
    explicit TCappedHeaderLines(const IMimeLineSource& Source) : FSource(Source)
    {
        const qsizetype N = Source.LineCount();
        qsizetype Field = 0;
        for (FBodyStart = 0; FBodyStart < N; ++FBodyStart) {
            const QByteArray Line = Source.Line(FBodyStart);
            // The empty line ends the header. FBodyStart keeps its index, so it is passed on as
            // the first line after the kept ones.
            if (Line.isEmpty())
                break;
            // A line that does not start with a blank opens a new field, which has the full
            // allowance again.
            if (Line[0] != ' ' && Line[0] != '\t')
                Field = 0;
            if (Field >= MaxMimeHeaderField)
                continue;
            FHeader.push_back({FBodyStart, MaxMimeHeaderField - Field});
            Field += Line.size();
        }
    }
    // Kept header lines plus everything from the empty line on: with 10 lines, the empty one at
    // index 4 and one header line dropped, 3 + 10 - 4 = 9.
    qsizetype LineCount() const override { return qsizetype(FHeader.size()) + FSource.LineCount() - FBodyStart; }
    QByteArray Line(qsizetype Index) const override
    {
        if (Index < qsizetype(FHeader.size()))
            return FSource.Line(FHeader[Index].Index).left(FHeader[Index].Room);
        // In that example Index 3 is the first after the kept lines and maps to 4 + 3 - 3 = 4, the
        // empty line.
        return FSource.Line(FBodyStart + Index - qsizetype(FHeader.size()));
    }

private:
    struct TKept
    {
        qsizetype Index;
        qsizetype Room;
    };
    // Held by reference and read again on every Line call, so the source must outlive this object.
    const IMimeLineSource& FSource;
    std::vector<TKept> FHeader;
    qsizetype FBodyStart = 0;
};

}  // namespace

// Prepares a name to stand before "<address>". Quotes, parentheses and backslashes are escaped and
// the whole is quoted: Sales (North) becomes "Sales \(North\)". A name with a space and none of
// these is quoted without escapes, and a single plain word is returned unchanged.
QString NormalizeAddressName(const QString& Name)
{
    QString Result;
    bool Special = false;
    for (const QChar C : Name) {
        if (C == u'"' || C == u'(' || C == u')' || C == u'\\') {
            Result += u'\\';
            Special = true;
        }
        Result += C;
    }
    if (Special)
        return u'"' + Result + u'"';
    if (Name.contains(u' ') && !Name.startsWith(u'"') && !Name.endsWith(u'"'))
        return u'"' + Name + u'"';
    return Name;
}

QString TMimeAddress::FullAddress() const
{
    if (Name.isEmpty())
        return EMail;
    return QStringLiteral("%1 <%2>").arg(NormalizeAddressName(Name), EMail);
}

// Splits at the first '<' and the last '>'. Text without '<' is taken as a bare address, and the
// old name is cleared.
void TMimeAddress::SetFullAddress(const QString& Text)
{
    const qsizetype Open = Text.indexOf(u'<');
    if (Open < 0) {
        Name.clear();
        EMail = Text.trimmed();
        return;
    }
    Name = Text.left(Open).trimmed();
    // The length test keeps a single quote character from counting as both the opening and the
    // closing one.
    if (Name.size() >= 2 && Name.startsWith(u'"') && Name.endsWith(u'"'))
        Name = Name.mid(1, Name.size() - 2);
    const qsizetype Close = Text.lastIndexOf(u'>');
    // When the closing bracket is missing, all text after '<' is the address.
    EMail = Close > Open ? Text.mid(Open + 1, Close - Open - 1) : Text.mid(Open + 1);
}

void TMimeAddressList::AddFromText(const QString& Text)
{
    EnsureGMime();
    const QString Trimmed = Text.trimmed();
    if (Trimmed.isEmpty())
        return;
    // Text that the parser cannot read is kept whole as an address without a name, so the input is
    // not lost. A list that holds just an empty group has length 1 and therefore does not fall
    // into that case.
    TGObjectPtr<InternetAddressList> List(internet_address_list_parse(nullptr, Trimmed.toUtf8().constData()));
    // A group without members ("undisclosed-recipients: ;") adds nothing.
    if (List && internet_address_list_length(List.get()) > 0)
        AddMailboxes(*List, FItems);
    else
        FItems.append({QString(), Trimmed});
}

// The first field with that name wins, whatever its case. Only the first colon separates, so a
// value may contain more of them; lines without a colon are passed over.
QString TMimePart::FieldValue(const QString& Name) const
{
    for (const QString& Line : ExtraFields) {
        const qsizetype Colon = Line.indexOf(u':');
        if (Colon >= 0 && Line.left(Colon).trimmed().compare(Name, Qt::CaseInsensitive) == 0)
            return Line.mid(Colon + 1).trimmed();
    }
    return {};
}

// Tries the given charset, then Windows-1252, then Latin-1. An empty or unknown charset goes
// straight to the second step, and since Latin-1 maps every byte, the method has no failure
// result.
QString MimeTextToUnicode(const QByteArray& Bytes, const QString& Charset)
{
    QString Result;
    if (!Charset.isEmpty()) {
        EnsureGMime();
        // Turns the MIME name of the charset into the one that the local iconv knows.
        const char* Name = g_mime_charset_iconv_name(Charset.toLatin1().constData());
        if (Name && ConvertWithIconv(Bytes, Name, Result))
            return Result;
    }
    if (!ConvertWithIconv(Bytes, "WINDOWS-1252", Result))
        Result = QString::fromLatin1(Bytes);
    return Result;
}

TMimePart DescribeMimePart(GMimeObject& Obj)
{
    TMimePart Part;
    Part.ContentType = ContentTypeOf(Obj);
    Part.ContentDisposition = FromUtf8(g_mime_object_get_disposition(&Obj)).toLower();
    Part.FileName = FromUtf8(g_mime_object_get_content_disposition_parameter(&Obj, "filename"));
    // The file name of the disposition comes first; the name parameter of the content type is used
    // only when that is empty.
    if (Part.FileName.isEmpty())
        Part.FileName = FromUtf8(g_mime_object_get_content_type_parameter(&Obj, "name"));
    Part.ContentID = FromUtf8(g_mime_object_get_content_id(&Obj));
    Part.Charset = FromUtf8(g_mime_object_get_content_type_parameter(&Obj, "charset"));
    Part.EncodedSize = EncodedSizeOf(Obj);
    Part.ExtraFields = HeaderLinesOf(Obj);
    return Part;
}

// Writes a part's content with its transfer encoding undone, or an embedded message whole with its
// headers. For any other kind of object nothing is written. The position in Device is left at the
// end of the data, so a caller who wants to read it must go back.
void DecodeMimePart(GMimeObject& Obj, QIODevice& Device)
{
    TGObjectPtr<GMimeStream> Sink = NewDeviceSinkStream(Device);
    if (GMIME_IS_PART(&Obj)) {
        if (GMimeDataWrapper* Content = g_mime_part_get_content(GMIME_PART(&Obj)))
            g_mime_data_wrapper_write_to_stream(Content, Sink.get());
    } else if (GMIME_IS_MESSAGE_PART(&Obj)) {
        if (GMimeMessage* Inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(&Obj)))
            g_mime_object_write_to_stream(GMIME_OBJECT(Inner), nullptr, Sink.get());
    }
    g_mime_stream_flush(Sink.get());
}

// Walks the tree depth first with a stack of its own instead of recursion, so deep nesting does
// not use up the call stack. Anything that is not a multipart is a leaf; an embedded message is
// therefore visited as one object and not opened.
void ForEachMimeLeaf(GMimeObject& Root, const std::function<void(GMimeObject&)>& Visit,
                     const std::function<void(GMimeObject&)>& VisitContainer)
{
    struct TItem
    {
        GMimeObject* Obj;
        int Depth;
    };
    std::vector<TItem> Stack{{&Root, 0}};
    while (!Stack.empty()) {
        const TItem Item = Stack.back();
        Stack.pop_back();
        if (!GMIME_IS_MULTIPART(Item.Obj)) {
            Visit(*Item.Obj);
            continue;
        }
        // A multipart at the depth limit is dropped with all it contains: neither callback sees
        // it.
        if (Item.Depth >= MaxMimeDepth)
            continue;
        if (VisitContainer)
            VisitContainer(*Item.Obj);
        GMimeMultipart* Multi = GMIME_MULTIPART(Item.Obj);
        // Pushed last first, so that parts are popped in message order. TakeLeaf relies on this
        // when it takes the first text part as the body.
        for (int i = g_mime_multipart_get_count(Multi) - 1; i >= 0; --i)
            Stack.push_back({g_mime_multipart_get_part(Multi, i), Item.Depth + 1});
    }
}

TMimeMessage::TMimeMessage()
{
    // Clear also creates the three address lists, so they are not null from the start.
    Clear();
}

TMimeMessage::~TMimeMessage() = default;

// Resets the message data but not the two callbacks, which therefore stay in place over several
// Parse calls.
void TMimeMessage::Clear()
{
    FSubject.clear();
    FFrom = {};
    // New lists instead of emptied ones: anyone who still holds an old pointer keeps the old
    // contents.
    FTo = std::make_shared<TMimeAddressList>();
    FCC = std::make_shared<TMimeAddressList>();
    FBCC = std::make_shared<TMimeAddressList>();
    FHasText = FHasHtml = false;
    FText.clear();
    FHtml.clear();
    FRawHeader.clear();
}

void TMimeMessage::ParseBytes(const QByteArray& Source)
{
    Parse(TMimeByteLines(Source));
}

void TMimeMessage::Parse(const IMimeLineSource& Source)
{
    Clear();
    // Reads the uncapped source, so the raw header keeps the full lines; the cap applies only to
    // what GMime parses.
    ReadHeader(Source);
    // Declared before the stream and the message made from it, so it is destroyed after both.
    const TCappedHeaderLines Capped(Source);
    TGObjectPtr<GMimeStream> Stream = NewLineSourceStream(Capped);
    TGObjectPtr<GMimeMessage> Msg = ParseMimeMessage(*Stream);
    FSubject = DecodeHeaderText(RawHeaderValue(*Msg, "Subject")).trimmed();
    ReadAddresses(*Msg);
    if (GMimeObject* Root = g_mime_message_get_mime_part(Msg.get()))
        ForEachMimeLeaf(*Root, [this](GMimeObject& Obj) { TakeLeaf(Obj); });
}

// Copies the lines up to the first empty one. Folded lines stay separate entries.
void TMimeMessage::ReadHeader(const IMimeLineSource& Source)
{
    const qsizetype N = Source.LineCount();
    for (qsizetype i = 0; i < N; ++i) {
        const QByteArray Line = Source.Line(i);
        if (Line.isEmpty())
            break;
        FRawHeader.append(QString::fromUtf8(Line));
    }
}

void TMimeMessage::ReadAddresses(GMimeMessage& Msg)
{
    // From goes through a list so that it is parsed like the other headers, but only its first
    // address is kept. Without one, FFrom stays empty from Clear.
    TMimeAddressList From;
    From.AddFromText(AddressHeaderText(Msg, "From"));
    if (From.Count() > 0)
        FFrom = From.Item(0);
    FTo->AddFromText(AddressHeaderText(Msg, "To"));
    FCC->AddFromText(AddressHeaderText(Msg, "Cc"));
    FBCC->AddFromText(AddressHeaderText(Msg, "Bcc"));
}

void TMimeMessage::TakeLeaf(GMimeObject& Obj)
{
    TMimePart Part = DescribeMimePart(Obj);
    // The first plain-text and the first HTML part that are not attachments
    // are the bodies; every other leaf is an attachment part.
    bool* Has = nullptr;
    QString* Body = nullptr;
    if (Part.ContentType == u"text/plain") {
        Has = &FHasText;
        Body = &FText;
    } else if (Part.ContentType == u"text/html") {
        Has = &FHasHtml;
        Body = &FHtml;
    }
    // Has is null for other content types. A part with a file name counts as an attachment even
    // when its disposition is inline, and a second plain-text part goes to RaiseEvents because its
    // flag is already set.
    if (Has && !*Has && GMIME_IS_PART(&Obj) && Part.ContentDisposition != u"attachment" && Part.FileName.isEmpty()) {
        QBuffer Data;
        Data.open(QIODevice::ReadWrite);
        DecodeMimePart(Obj, Data);
        *Body = MimeTextToUnicode(Data.data(), Part.Charset);
        *Has = true;
        return;
    }
    RaiseEvents(Obj, Part);
}

// OnSaveAttachment sees the part first and supplies the device for its data; a null device, or no
// callback at all, skips the part without decoding it. The filled device then passes to
// OnDataAdded, which becomes its owner. If that callback is not set, the device is destroyed on
// return.
void TMimeMessage::RaiseEvents(GMimeObject& Obj, TMimePart& Part)
{
    if (!OnSaveAttachment)
        return;
    std::unique_ptr<QIODevice> Data = OnSaveAttachment(Part);
    if (!Data)
        return;
    DecodeMimePart(Obj, *Data);
    // An embedded message is written out whole: its size is what was written.
    if (!GMIME_IS_PART(&Obj))
        Part.EncodedSize = Data->size();
    // Decoding leaves the position at the end, and the receiver is to read from the start. The
    // device therefore has to be seekable.
    Data->seek(0);
    if (OnDataAdded)
        OnDataAdded(Part, std::move(Data));
}
