// mail_to_html_run [--text] SRC DST: opens a mail file as the program does
// (the mail-file request and its detection, after the program's start-up)
// and writes the message page the HTML task renders at default settings,
// or with --text the header rows, the attachment list and the body text, in
// UTF-8. Exit code 0 when done, 1 when the file could not be read or
// written, 2 when it is not a mail file or for a wrong command line.

#include "common/tool_command_line.h"
#include "platform/core/date_time.h"
#include "platform/core/safe_save.h"
#include "snippetry/app/startup.h"
#include "snippetry/mail/file_mail_msg_request.h"
#include "snippetry/options/formats/pdf/mail_properties.h"
#include "snippetry/tasks/mail_html_task.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextDocument>

namespace {

QString RecipientsText(const IMailRecipientListPtr& List)
{
    QStringList Captions;
    for (int I = 0, N = List ? List->Count() : 0; I < N; ++I)
        Captions << List->GetRecipient(I)->Caption();
    return Captions.join(QStringLiteral(", "));
}

QString BodyText(IMailMessage& Msg)
{
    const QString Text = Msg.Body(mbtText);
    if (!Text.trimmed().isEmpty())
        return Text;
    QTextDocument Html;
    Html.setHtml(Msg.Body(mbtHTML));
    return Html.toPlainText();
}

// One "Name: value" row per header, dates in UTC, then the attachments
// ("Attachment: name (bytes)") and the body after an empty line.
QString MessageText(IMailMessage& Msg)
{
    const TDateTime Date = Msg.Date(mdClientSubmit);
    QString Text =
        QStringLiteral("From: %1\nTo: %2\nCc: %3\nSubject: %4\nDate: %5\n")
            .arg(Msg.Sender()->Caption(), RecipientsText(Msg.Recipients(mrtTo)), RecipientsText(Msg.Recipients(mrtCC)),
                 Msg.Subject(), Date == 0 ? QString() : DateTimeToQDateTime(Date).toUTC().toString(Qt::ISODate));
    const IMailAttachListPtr Attaches = Msg.Attaches();
    for (int I = 0, N = Attaches ? Attaches->Count() : 0; I < N; ++I) {
        const IMailAttachPtr Attach = Attaches->GetAttach(I);
        const QIODevice* Content = Attach->Content();
        Text += QStringLiteral("Attachment: %1 (%2)\n")
                    .arg(Attach->FileName(), Content ? QString::number(Content->size()) : QStringLiteral("no content"));
    }
    return Text + u'\n' + BodyText(Msg);
}

QString ContactText(IContact& Contact)
{
    QString Text;
    for (int Field = 0; Field < cfAvatar; ++Field)
        if (const QString Value = Contact.GetField(TContactField(Field)).toString(); !Value.isEmpty())
            Text += QStringLiteral("%1: %2\n").arg(Field).arg(Value);
    return Text;
}

// The page of the HTML task at default settings, all attachments listed.
QByteArray MessagePage(const IMailMessagePtr& Msg)
{
    TMailProperties Options;
    Options.SetConvertType(mctHTML);
    TMailHTMLTask Task(&Options);
    QByteArray Page;
    Task.PreparePreview(Msg, Page);
    return Page;
}

QString Convert(const TToolArguments& Args)
{
    QElapsedTimer Timer;
    Timer.start();
    const bool AsText = Args.Switches.contains(QStringLiteral("--text"));
    const auto Request = std::make_shared<TFileMailMsgRequest>(Args.Source, true);
    QString Kind;
    QByteArray Bytes;
    try {
        const IMailMessagePtr Msg = Request->GetMsg();
        if (const IContactPtr Contact = Request->GetContact()) {
            if (!AsText)
                throw EToolFailure(Args.Source + QStringLiteral(" is a contact, not a message: only --text shows it"),
                                   teUsage);
            Kind = QStringLiteral("contact");
            Bytes = ContactText(*Contact).toUtf8();
        } else if (Msg) {
            Kind = QStringLiteral("message of %1 attachments").arg(Msg->Attaches() ? Msg->Attaches()->Count() : 0);
            Bytes = AsText ? MessageText(*Msg).toUtf8() : MessagePage(Msg);
        } else {
            throw EInvalidMailFormat(QStringLiteral("no message"));
        }
    } catch (const EInvalidMailFormat& E) {
        throw EToolFailure(QStringLiteral("%1 is not a mail file: %2").arg(Args.Source, E.Message()), teNoConverter);
    }
    SaveBytesReplacing(Args.Dest, Bytes);
    QString Line = QStringLiteral("%1: %2, %3 bytes of %4 in %5 s")
                       .arg(Args.Source, Kind)
                       .arg(Bytes.size())
                       .arg(AsText ? QStringLiteral("text") : QStringLiteral("HTML"))
                       .arg(Timer.elapsed() / 1000.0, 0, 'f', 3);
    if (const QString Note = Request->ReadNote(); !Note.isEmpty())
        Line += QStringLiteral("; ") + Note;
    return Line;
}

}  // namespace

int main(int argc, char** argv)
{
    const TToolOptions Options{QStringLiteral("mail_to_html_run"), {QStringLiteral("--text")}, {}, false};
    return RunCheckedTool(argc, argv, Options, [&](const TToolArguments& Args) {
        QApplication App(argc, argv);
        InitializeSnippetryUnits();
        const int Code = RunReportingFailures(Args.Source, [&Args] {
            PrintToolLine(Convert(Args));
            return int(teDone);
        });
        FinalizeSnippetryUnits();
        return Code;
    });
}
