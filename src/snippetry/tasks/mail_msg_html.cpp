#include "snippetry/tasks/mail_msg_html.h"

#include "platform/image/picture_kinds.h"
#include "platform/strings/string_list.h"
#include "snippetry/foundation/small_utilities.h"
#include "snippetry/foundation/utility_routines.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/options/formats/pdf/html_convert_properties.h"
#include "snippetry/options/formats/pdf/mail_properties.h"
#include "snippetry/options/paper_properties.h"
#include "snippetry/tasks/css_loader.h"
#include "snippetry/tasks/mail_html_text.h"
#include "snippetry/tasks/mail_task.h"
#include "snippetry/tasks/task_output.h"

#include <QBuffer>

#include <cmath>

namespace {

constexpr qsizetype BufferLimit = 64 * 1024;
// A bare text message without sender, subject or recipients shows this much.
constexpr qsizetype MaxBareText = 10240;
const QString CRLF = QStringLiteral("\r\n");

QString Caption(const char* MsgId)
{
    return EscapeHTML(TranslateText(QString::fromLatin1(MsgId)));
}

QString CaptionCell(const QString& Id)
{
    return QStringLiteral("<td id=%1 nowrap width=15%>").arg(Id);
}

QString RecipientLink(const IMailRecipientPtr& Recipient, const QString& Caption)
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(MailLink(Recipient->EMail()), EscapeHTML(Caption));
}

QString ImageMimeType(int Format)
{
    static const char* const Types[] = {"image/jpeg", "image/gif", "image/png", "image/bmp", "image/tiff"};
    return QString::fromLatin1(Types[Format - 1]);
}

// Plain text of the body is blank: nothing visible.
bool IsBlankBody(const QString& Body, bool IsHTML)
{
    return (IsHTML ? StripHTMLTags(Body) : Body).trimmed().isEmpty();
}

}  // namespace

void TTempStringStream::Add(const QByteArray& S)
{
    FBuffer += S;
    FBuffer += "\r\n";
    if (FBuffer.size() >= BufferLimit)
        Flush();
}

void TTempStringStream::Flush()
{
    if (FStream.write(FBuffer) != FBuffer.size())
        throw EWriteError(QStringLiteral("Stream write error"));
    FBuffer.clear();
}

QByteArray TTempStringStream::Text()
{
    Flush();
    FStream.seek(0);
    QByteArray Result = FStream.readAll();
    FStream.seek(FStream.size());
    return Result;
}

TMailMsgHTML::TMailMsgHTML(const IMailMessagePtr& Msg, TMailTask& Task, TMailProperties& Properties)
    : FMsg(Msg), FProperties(Properties), FTask(Task)
{}

bool TMailMsgHTML::HasField(int Field) const
{
    return FProperties.Fields().testFlag(TMailFieldType(Field));
}

bool TMailMsgHTML::IsWebOutput() const
{
    return FProperties.ConvertType() == mctHTML || FProperties.ConvertType() == mctXHTML;
}

QString TMailMsgHTML::RowClass()
{
    const bool Odd = std::exchange(FOddHeader, !FOddHeader);
    return Odd ? QStringLiteral("header_row_odd") : QStringLiteral("header_row_even");
}

void TMailMsgHTML::Start()
{
    FOddHeader = true;
    FEmpty = true;
    Add(QStringLiteral("<head>"));
    Add(QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html;charset=UTF-8\" />"));
    Add(QStringLiteral("<style type=\"text/css\">"));
    Add(CSSLoader().Load(FProperties));
    Add(QStringLiteral("</style>"));
    Add(QStringLiteral("</head>"));
}

void TMailMsgHTML::AddSenderRow()
{
    const IMailRecipientPtr Sender = FMsg->Sender();
    if (!Sender)
        return;
    QString IP;
    if (HasField(mitSenderIP) && !FMsg->SenderIP().isEmpty())
        IP = QStringLiteral(" [") + FMsg->SenderIP() + u']';
    Add(QStringLiteral("<tr class=\"%1\" id=\"from_row\">%2%3: </td><td id=from_text><a href=\"%4\">%5</a>%6</td></tr>")
            .arg(RowClass(), CaptionCell(QStringLiteral("from_caption")), Caption("From"), MailLink(Sender->Caption()),
                 EscapeHTML(Sender->Caption()), IP));
    FEmpty = false;
}

void TMailMsgHTML::AddRecipientGroup(TMailRecipientType Kind, const QString& Base, const QString& Title)
{
    const IMailRecipientListPtr List = FMsg->Recipients(Kind);
    if (!List || (Kind != mrtTo && List->Count() == 0))
        return;
    const QString Class = RowClass();
    QString Line = QStringLiteral("<tr class=\"%1\" id=\"%2_row\">%3%4: </td>")
                       .arg(Class, Base, CaptionCell(Base + QStringLiteral("_caption")), Title);
    const IMailRecipientPtr First = List->Count() > 0 ? List->GetRecipient(0) : nullptr;
    if (!First)
        Line += QStringLiteral("<td id=empty_cell>&nbsp;</td></tr>");
    else
        Line += QStringLiteral("<td id=to_text nowrap>") + RecipientLink(First, RemoveBackslashes(First->Caption()))
                + QStringLiteral("</td></tr>");
    for (int I = 1, N = List->Count(); I < N; ++I) {
        if (const IMailRecipientPtr Recipient = List->GetRecipient(I))
            Line += QStringLiteral("<tr class=\"%1\" id=\"%2_row\"><td id=%2_caption /><td id=%2_text nowrap>")
                        .arg(Class, Base)
                    + RecipientLink(Recipient, Recipient->Caption()) + QStringLiteral("</td></tr>");
    }
    Add(Line);
    FEmpty = false;
}

QString TMailMsgHTML::AttachLink(const IMailAttachPtr& Attach, int Index, QString& Closing)
{
    Closing.clear();
    const TAttachOptions Options = FProperties.Attach();
    const bool Linkable =
        Options.testFlag(aotSave) || (Options.testFlag(aotAttachPDF) && FProperties.ConvertType() == mctPDF);
    if (!Linkable)
        return {};
    const QString URL = FTask.GetAttachURL(Attach, Index);
    if (URL.isEmpty())
        return {};
    Closing = QStringLiteral("</a>");
    const QString Prefix = IsWebOutput() ? QString() : QStringLiteral("file://");
    return QStringLiteral("<a href=\"%1%2\">").arg(Prefix, FileURLEncode(URL));
}

void TMailMsgHTML::AddAttachmentList(const IDynamicAttachListPtr& List, const QString& Class, int& Index)
{
    if (!List || List->Count() == 0)
        return;
    FEmpty = false;
    const int Count = List->Count();
    for (int I = 0; I < Count; ++I) {
        const IMailAttachPtr Attach = List->GetAttach(I);
        if (!Attach)
            break;
        QString Closing;
        const QString Link = AttachLink(Attach, Index + I, Closing);
        const QString Name = EscapeHTML(Attach->FileName());
        if (std::exchange(FFirstAttach, false))
            Add(QStringLiteral(
                    "<tr class=\"%1\" id=\"attach_row\" ><td id=attach_caption>%2: </td><td>%3%4%5</td></tr>")
                    .arg(Class, Caption("Attachments"), Link, Name, Closing));
        else
            Add(QStringLiteral(
                    "<tr class=\"%1\" id=\"attach_row\"><td id=attach_caption /><td id=attach_text>%2%3%4</td></tr>")
                    .arg(Class, Link, Name, Closing));
    }
    Index += Count;
}

void TMailMsgHTML::AddAttachmentRows()
{
    const auto HasItems = [](const IDynamicAttachListPtr& List) { return List && List->Count() > 0; };
    if (!FProperties.Attach().testFlag(aotInfo)
        || !(HasItems(FTask.Attaches()) || HasItems(FTask.AttachMsg()) || HasItems(FTask.AttachDocuments())))
        return;
    FFirstAttach = true;
    const QString Class = RowClass();
    int Index = 0;
    AddAttachmentList(FTask.Attaches(), Class, Index);
    AddAttachmentList(FTask.AttachMsg(), Class, Index);
    AddAttachmentList(FTask.AttachDocuments(), Class, Index);
}

void TMailMsgHTML::CreateHeader()
{
    if (!(FProperties.Fields() & ~TMailFields(mitBody)))
        return;
    Add(QStringLiteral("<table id=header_table>"));
    if (HasField(mitSender))
        AddSenderRow();
    if (HasField(mitRecipient))
        AddRecipientGroup(mrtTo, QStringLiteral("to"), Caption("To"));
    if (HasField(mitCC))
        AddRecipientGroup(mrtCC, QStringLiteral("cc"), Caption("CC"));
    if (HasField(mitBCC))
        AddRecipientGroup(mrtBCC, QStringLiteral("bcc"), Caption("BCC"));
    if (HasField(mitDate)) {
        Add(QStringLiteral("<tr class=\"%1\" id=\"date_row\">%2%3: </td><td>%4</td></tr>")
                .arg(RowClass(), CaptionCell(QStringLiteral("date_caption")), Caption("Date"),
                     FTask.FormatMailDate(FMsg->Date(mdClientSubmit))));
        FEmpty = false;
    }
    if (HasField(mitSubject)) {
        Add(QStringLiteral("<tr class=\"%1\" id=\"subject_row\">%2%3: </td><td>%4</td></tr>")
                .arg(RowClass(), CaptionCell(QStringLiteral("subject_caption")), Caption("Subject"),
                     EscapeHTML(FMsg->Subject())));
        FEmpty = false;
    }
    AddAttachmentRows();
    if (HasField(mitRFCHeaders)) {
        const QString Headers = EscapeHTML(FMsg->Headers()).replace(QStringLiteral("&#13;&#10;"), "<br>" + CRLF);
        Add(QStringLiteral("<tr class=\"%1\" id=\"rfcheaders_row\">%2%3: </td><td id=\"rfcheaders_text\">%4</td></tr>")
                .arg(RowClass(), CaptionCell(QStringLiteral("rfcheaders_caption")), Caption("Headers"), Headers));
        FEmpty = false;
    }
    Add(QStringLiteral("</table>"));
}

QString TMailMsgHTML::BodyText()
{
    QString Body = FMsg->Body(mbtHTML);
    if (!Body.isEmpty()) {
        Body.replace(QChar(0x200E), u' ');
        FEmpty = FEmpty && IsBlankBody(Body, true);
        if (Body.toLower().contains(QStringLiteral("<meta")))
            Body = PrepareMeta(Body);
        if (Body.endsWith(QStringLiteral("</html")))
            Body += u'>';
        return Body;
    }
    const QString Text = FMsg->Body(mbtText);
    if (Text.isEmpty())
        return {};
    const IMailRecipientPtr Sender = FMsg->Sender();
    const IMailRecipientListPtr To = FMsg->Recipients(mrtTo);
    if ((!Sender || Sender->Caption().isEmpty()) && FMsg->Subject().isEmpty() && To && To->Count() == 0)
        Body = HTMLEncodeText(Text.left(MaxBareText));
    else if (const IMailMessage4Ptr Msg4 = queryInterface<IMailMessage4>(FMsg); Msg4 && Msg4->BodyStrings(mbtText)) {
        const TStrings* Lines = Msg4->BodyStrings(mbtText);
        QStringList List;
        for (int I = 0, N = Lines->Count(); I < N; ++I)
            List.append(Lines->Get(I));
        Body = TextLinesToHTML(List);
    } else
        Body = HTMLEncodeText(Text).replace(CRLF, "<br>" + CRLF);
    FEmpty = FEmpty && IsBlankBody(Body, true);
    return Body;
}

QString TMailMsgHTML::DataURI(IMailAttach& Attach, const TMailProperties& Properties)
{
    if (!Properties.IsEmbeddImages())
        return {};
    QByteArray Data = ReadAttachContent(Attach);
    QBuffer Stream(&Data);
    Stream.open(QIODevice::ReadOnly);
    const int Format = DetectImageFormat(&Stream);
    QString Type;
    if (Format >= 1 && Format <= 5)
        Type = ImageMimeType(Format);
    else {
        try {
            Data = SavePicturePNG(LoadPicture(Data), 6);
            Type = QStringLiteral("image/png");
        } catch (const EPictureError&) {
            return {};
        }
    }
    return QStringLiteral("data:") + Type + QStringLiteral(";base64,") + QString::fromLatin1(Data.toBase64());
}

QString TMailMsgHTML::ReplaceImageReferences(const QString& Body)
{
    const IDynamicAttachListPtr& Images = FTask.HTMLImages();
    if (!Images)
        return Body;
    QString Out = Body;
    for (int I = 0, N = Images->Count(); I < N; ++I) {
        const IMailAttachPtr Attach = Images->GetAttach(I);
        if (!Attach)
            break;
        QString Target = DataURI(*Attach, FProperties);
        if (!Target.startsWith(QStringLiteral("data:")))
            Target = FileURLEncode(FTask.GetAttachURL(Attach, I));
        if (!Attach->ContentID().isEmpty())
            Out = ReplaceImageReference(Out, QStringLiteral("cid:") + Attach->ContentID(), Target);
        if (!Attach->FileName().isEmpty())
            Out = ReplaceImageReference(Out, QStringLiteral("\\htmlbase ") + Attach->FileName(), Target);
    }
    return Out;
}

void TMailMsgHTML::CreateBody()
{
    if (!HasField(mitBody))
        return;
    if (FProperties.Fields() & ~TMailFields(mitBody))
        Add(QStringLiteral("<hr>"));
    QString Body = BodyText();
    if (!IsWebOutput()) {
        // The layout options name the break pattern and its side when they have them.
        const QObject* Layout = FProperties.Layout();
        Body = InsertPageBreaks(Body, Layout->property("InsertPageBreak").toString(),
                                Layout->property("PageBreakPosition").toInt() == 1);
    } else
        Body = ReplaceImageReferences(InsertWebLinks(Body));
    Add(QStringLiteral("<div id=msg_body>"));
    Add(Body);
    Add(QStringLiteral("</div>"));
}

QString TMailMsgHTML::ImageSource(const IMailAttachPtr& Attach, int Index)
{
    const QString Source = IsWebOutput() ? DataURI(*Attach, FProperties) : QStringLiteral("attach://%1").arg(Index);
    if (Source.startsWith(QStringLiteral("data:")) || Source.startsWith(QStringLiteral("attach:")))
        return Source;
    return FileURLEncode(FTask.GetAttachURL(Attach, Index));
}

void TMailMsgHTML::EmbedImages()
{
    const IDynamicAttachListPtr& Images = FTask.AttachImages();
    if (!FProperties.Attach().testFlag(aotEmbedImages) || !Images || Images->Count() == 0)
        return;
    const TPaperProperties& Paper = *FProperties.HTMLProperties()->Paper();
    const qint64 BoxWidth = std::llround(Paper.Width(TPaperProperties::puPixels));
    const qint64 BoxHeight = std::llround(Paper.Height(TPaperProperties::puPixels));
    Add(QStringLiteral("<table id=image_table>"));
    for (int I = 0, N = Images->Count(); I < N; ++I) {
        const IMailAttachPtr Attach = Images->GetAttach(I);
        if (!Attach)
            break;
        QString Size;
        if (const QSize Picture = PictureSize(ReadAttachContent(*Attach)); Picture.isValid() && !Picture.isEmpty()) {
            TRect Rect{};
            FitRectCentered(false, false, Rect, Picture.height(), Picture.width(), BoxHeight, BoxWidth);
            Size = QStringLiteral("width=%1 height=%2 ").arg(Rect.Right - Rect.Left).arg(Rect.Bottom - Rect.Top);
        }
        Add(QStringLiteral("<tr><td><img class=mail_image %1src=\"%2\"></td></tr>").arg(Size, ImageSource(Attach, I)));
    }
    Add(QStringLiteral("</table>"));
    FEmpty = false;
}

QByteArray TMailMsgHTML::Finish()
{
    return FEmpty ? QByteArray() : FText.Text();
}
