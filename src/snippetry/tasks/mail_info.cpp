// GLib headers come before Qt, whose keyword macros clash with them.
#include <gmime/gmime.h>

#include "snippetry/tasks/mail_info.h"

#include "platform/core/date_time.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/tasks/mail_html_image.h"
#include "snippetry/tasks/mail_task.h"
#include "snippetry/tasks/task_output.h"

#include <QIODevice>
#include <QRegularExpression>

namespace {

// The plain part of an HTML message that has no text body of its own.
const QString NoHTMLReaderText =
    QStringLiteral("This message is written in HTML. Please use a mail program that shows HTML to read it.");

using TMimeObjectPtr = TGObjectPtr<GMimeObject>;

void SetContent(GMimePart* Part, const QByteArray& Bytes)
{
    TGObjectPtr<GMimeStream> Stream(g_mime_stream_mem_new_with_buffer(Bytes.constData(), size_t(Bytes.size())));
    TGObjectPtr<GMimeDataWrapper> Wrapper(
        g_mime_data_wrapper_new_with_stream(Stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(Part, Wrapper.get());
}

TMimeObjectPtr TextPart(const char* Subtype, const QString& Text)
{
    GMimeTextPart* Part = g_mime_text_part_new_with_subtype(Subtype);
    SetContent(GMIME_PART(Part), Text.toUtf8());
    g_mime_text_part_set_charset(Part, "utf-8");
    g_mime_part_set_content_encoding(
        GMIME_PART(Part), g_mime_part_get_best_content_encoding(GMIME_PART(Part), GMIME_ENCODING_CONSTRAINT_7BIT));
    return TMimeObjectPtr(GMIME_OBJECT(Part));
}

TMimeObjectPtr Multipart(const char* Subtype, std::initializer_list<GMimeObject*> Parts)
{
    GMimeMultipart* Part = g_mime_multipart_new_with_subtype(Subtype);
    for (GMimeObject* Child : Parts)
        g_mime_multipart_add(Part, Child);
    return TMimeObjectPtr(GMIME_OBJECT(Part));
}

void AddParts(GMimeObject* Multipart, const std::vector<TMimeObjectPtr>& Parts)
{
    for (const TMimeObjectPtr& Part : Parts)
        g_mime_multipart_add(GMIME_MULTIPART(Multipart), Part.get());
}

void SetFileName(GMimeObject* Part, const QString& FileName)
{
    if (FileName.isEmpty())
        return;
    const QByteArray Name = FileName.toUtf8();
    g_mime_object_set_content_disposition_parameter(Part, "filename", Name.constData());
    g_mime_object_set_content_type_parameter(Part, "name", Name.constData());
}

TMimeObjectPtr AttachPart(IMailAttach& Attach, const char* Disposition)
{
    const QStringList Type = Attach.ContentType().section(u';', 0, 0).trimmed().split(u'/');
    const bool Known = Type.size() == 2 && !Type[0].isEmpty() && !Type[1].isEmpty();
    GMimePart* Part = g_mime_part_new_with_type(Known ? Type[0].toUtf8().constData() : "application",
                                                Known ? Type[1].toUtf8().constData() : "octet-stream");
    SetContent(Part, ReadAttachContent(Attach));
    g_mime_part_set_content_encoding(Part, GMIME_CONTENT_ENCODING_BASE64);
    g_mime_object_set_disposition(GMIME_OBJECT(Part), Disposition);
    SetFileName(GMIME_OBJECT(Part), Attach.FileName());
    if (!Attach.ContentID().isEmpty())
        g_mime_object_set_content_id(GMIME_OBJECT(Part), Attach.ContentID().toUtf8().constData());
    return TMimeObjectPtr(GMIME_OBJECT(Part));
}

// The body: the plain text alone, or the alternative of text and HTML,
// inside a related part when the HTML shows pictures of the message.
TMimeObjectPtr BuildBody(const QString& Text, const QString& HTML, const std::vector<TMimeObjectPtr>& Related)
{
    if (HTML.isEmpty())
        return TextPart("plain", Text);
    const TMimeObjectPtr Plain = TextPart("plain", Text.isEmpty() ? NoHTMLReaderText : Text);
    const TMimeObjectPtr Html = TextPart("html", HTML);
    TMimeObjectPtr Alternative = Multipart("alternative", {Plain.get(), Html.get()});
    if (Related.empty())
        return Alternative;
    TMimeObjectPtr Result = Multipart("related", {Alternative.get()});
    g_mime_object_set_content_type_parameter(Result.get(), "type", "multipart/alternative");
    AddParts(Result.get(), Related);
    return Result;
}

bool IsBodyHeader(const char* Name)
{
    return g_ascii_strncasecmp(Name, "Content-", 8) == 0 || g_ascii_strcasecmp(Name, "MIME-Version") == 0;
}

// The original header fields, but those that describe the original body.
void CopyHeaders(GMimeMessage* Target, const QString& Headers)
{
    QByteArray Text = Headers.toUtf8();
    if (Text.trimmed().isEmpty())
        return;
    Text += "\n\n";
    const TMimeByteLines Lines(Text);
    const TGObjectPtr<GMimeStream> Stream = NewLineSourceStream(Lines);
    const TGObjectPtr<GMimeMessage> Parsed = ParseMimeMessage(*Stream);
    GMimeHeaderList* List = g_mime_object_get_header_list(GMIME_OBJECT(Parsed.get()));
    for (int I = 0, N = g_mime_header_list_get_count(List); I < N; ++I) {
        GMimeHeader* Header = g_mime_header_list_get_header_at(List, I);
        const char* Name = g_mime_header_get_name(Header);
        if (!IsBodyHeader(Name))
            g_mime_object_append_header(GMIME_OBJECT(Target), Name, g_mime_header_get_value(Header), "utf-8");
    }
}

void SetAddressList(InternetAddressList* List, const QStringList& Texts)
{
    internet_address_list_clear(List);
    for (const QString& Text : Texts) {
        if (InternetAddressList* Parsed = internet_address_list_parse(nullptr, Text.toUtf8().constData())) {
            internet_address_list_append(List, Parsed);
            g_object_unref(Parsed);
        }
    }
}

void FillAddressList(GMimeMessage* Msg, GMimeAddressType Type, const IMailRecipientListPtr& Recipients)
{
    if (!Recipients)
        return;
    QStringList Texts;
    for (int I = 0, N = Recipients->Count(); I < N; ++I)
        if (const IMailRecipientPtr Recipient = Recipients->GetRecipient(I))
            Texts.append(RecipientAddressText(*Recipient));
    SetAddressList(g_mime_message_get_addresses(Msg, Type), Texts);
}

void SetDate(GMimeMessage* Msg, TDateTime Date)
{
    if (Date == 0)
        return;
    GDateTime* Value = g_date_time_new_from_unix_local(DateTimeToQDateTime(Date).toSecsSinceEpoch());
    g_mime_message_set_date(Msg, Value);
    g_date_time_unref(Value);
}

}  // namespace

TMailInfo::TMailInfo(TMailTask* AOwner, const IMailMessagePtr& Msg) : TMailInfo(AOwner, Msg, 0)
{}

TMailInfo::TMailInfo(TMailTask* AOwner, const IMailMessagePtr& Msg, int Depth) : FOwner(AOwner)
{
    EnsureGMime();
    std::vector<TMimeObjectPtr> Related, Attachments;
    const QString HTML = Msg->Body(mbtHTML);
    if (const IMailAttachListPtr List = Msg->Attaches()) {
        TMailHTMLImage HTMLImage;
        for (int I = 0, N = List->Count(); I < N; ++I) {
            const IMailAttachPtr Attach = List->GetAttach(I);
            if (!Attach)
                break;
            const IMailMessagePtr Inner = Depth < MaxMailNestingDepth ? Attach->AsMailMessage() : nullptr;
            if (HTMLImage.IsHTMLNeedImage(Msg, Attach))
                Related.push_back(AttachPart(*Attach, "inline"));
            else if (Inner) {
                const TMailInfo Nested(FOwner, Inner, Depth + 1);
                TMimeObjectPtr Part(GMIME_OBJECT(g_mime_message_part_new_with_message("rfc822", Nested.FIdMsg.get())));
                g_mime_object_set_disposition(Part.get(), "attachment");
                SetFileName(Part.get(), ExtractFileBaseName(Attach->FileName(), true) + QStringLiteral(".eml"));
                Attachments.push_back(std::move(Part));
            } else
                Attachments.push_back(AttachPart(*Attach, "attachment"));
        }
    }
    TMimeObjectPtr Body = BuildBody(Msg->Body(mbtText), HTML, Related);
    if (!Attachments.empty()) {
        Body = Multipart("mixed", {Body.get()});
        AddParts(Body.get(), Attachments);
    }
    FIdMsg.reset(g_mime_message_new(TRUE));
    g_mime_message_set_mime_part(FIdMsg.get(), Body.get());
    CopyHeaders(FIdMsg.get(), FixTNEFContentType(Msg->Headers()));

    g_mime_message_set_subject(FIdMsg.get(), Msg->Subject().toUtf8().constData(), "utf-8");
    if (const IMailRecipientPtr Sender = Msg->Sender())
        SetAddressList(g_mime_message_get_from(FIdMsg.get()), {RecipientAddressText(*Sender)});
    FillAddressList(FIdMsg.get(), GMIME_ADDRESS_TYPE_TO, Msg->Recipients(mrtTo));
    FillAddressList(FIdMsg.get(), GMIME_ADDRESS_TYPE_CC, Msg->Recipients(mrtCC));
    FillAddressList(FIdMsg.get(), GMIME_ADDRESS_TYPE_BCC, Msg->Recipients(mrtBCC));
    SetDate(FIdMsg.get(), Msg->Date(mdClientSubmit));
}

TMailInfo::~TMailInfo() = default;

void TMailInfo::SaveToStream(QIODevice& Stream) const
{
    const TGObjectPtr<GMimeStream> Sink = NewDeviceSinkStream(Stream);
    GMimeFormatOptions* Options = g_mime_format_options_new();
    g_mime_format_options_set_newline_format(Options, GMIME_NEWLINE_FORMAT_DOS);
    g_mime_object_write_to_stream(GMIME_OBJECT(FIdMsg.get()), Options, Sink.get());
    g_mime_stream_flush(Sink.get());
    g_mime_format_options_free(Options);
}

QString QuoteDisplayName(const QString& Name)
{
    if (Name.startsWith(u'"') || !(Name.contains(u',') || Name.contains(u';')))
        return Name;
    return u'"' + Name + u'"';
}

QString RecipientAddressText(IMailRecipient& Recipient)
{
    const QString Caption = Recipient.Caption();
    if (Caption.contains(u'@'))
        return Caption;
    const QString Address = Recipient.EMail();
    if (Address.contains(u'@'))
        return QuoteDisplayName(Caption) + QStringLiteral(" <") + Address + u'>';
    return Caption;
}

QString FixTNEFContentType(const QString& Headers)
{
    static const QRegularExpression TNEF(
        QStringLiteral("Content-Type:\\s*(application/ms-tnef;\\s*name=\"\\w*?\\.dat\")"));
    QString Result = Headers;
    Result.replace(TNEF, QStringLiteral("Content-Type: multipart/mixed"));
    return Result;
}
