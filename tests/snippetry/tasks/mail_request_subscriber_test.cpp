/*
 * Opens .eml files from a temporary folder through the "request.mail" bus message, first by
 * publishing it directly and then within a whole HTML conversion. The reader and the request class
 * are registered before the subscriber is attached to a bus. The publisher passes a file list and
 * an index, and finds the opened message in the same record when Publish returns.
 */
#include "test_mail_task.h"

#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/message_bus.h"
#include "snippetry/mail/eml_mail_message.h"
#include "snippetry/mail/file_mail_msg_request.h"
#include "snippetry/options/project_data.h"
#include "snippetry/tasks/mail_html_task.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString WriteEML(const QTemporaryDir& Dir, const QString& Name, const QByteArray& Text)
{
    QFile File(Dir.filePath(Name));
    EXPECT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Text);
    return File.fileName();
}

TEST(MailTaskRegistry, RequestMailOpensTheSourceFile)
{
    RegisterEmlMailReader();
    RegisterFileMailMsgRequest();
    QTemporaryDir Dir;
    const QString Source =
        WriteEML(Dir, "note.eml", "From: a@example.com\r\nSubject: Opened by the bus\r\n\r\nbody\r\n");

    TMessageBus Bus;
    SubscribeMailRequest(Bus);
    // A second subscription on the same bus must still leave the request answered with the right
    // message.
    SubscribeMailRequest(Bus);
    TFileList List;
    List.Add(Source);
    TMailMessage Request;
    Request.FList = &List;
    Request.FIndex = 0;
    Bus.Publish(QStringLiteral("request.mail"), &Request, false);
    ASSERT_NE(Request.Msg, nullptr);
    EXPECT_EQ(Request.Msg->Subject(), "Opened by the bus");

    TMailMessage OutOfRange;
    OutOfRange.FList = &List;
    // The list has one entry, so index 5 names no file; the request must then leave Msg null.
    OutOfRange.FIndex = 5;
    Bus.Publish(QStringLiteral("request.mail"), &OutOfRange, false);
    EXPECT_EQ(OutOfRange.Msg, nullptr);
}

TEST(MailTaskRegistry, EmlSourceBecomesAnHTMLPage)
{
    RegisterEmlMailReader();
    RegisterFileMailMsgRequest();
    QTemporaryDir Dir;
    const QString Source = WriteEML(Dir, "note.eml",
                                    "From: Ann <ann@example.com>\r\nTo: bob@example.com\r\nSubject: Quarterly\r\n"
                                    "Content-Type: text/plain; charset=utf-8\r\n\r\nFigures inside\r\n");
    TMessageBus Bus;
    SubscribeMailRequest(Bus);
    // The conversion finds its bus through this global pointer. The block below ends the task
    // before the old pointer is put back.
    IMessageBusEx* Saved = std::exchange(GlobalMessageBus, &Bus);
    {
        TMailProperties Options;
        Options.SetConvertType(mctHTML);
        // With these fields the subject row closes the header table, and the rule and the body
        // follow directly.
        Options.SetFields(TMailFields(mitSubject) | mitBody);
        Options.SetUseFileNameTemplate(false);
        Options.List().Add(Source);
        TMailHTMLTask Task(&Options);
        // The null message makes the task ask the bus for it.
        TMailSourceInfo Info(nullptr);
        // The "out" folder does not exist yet, so the conversion has to create it.
        const QString Dest = Dir.filePath("out/note.html");
        EXPECT_EQ(Task.DoConvert(Source, Dest, Info.Chain()), trDone);
        ASSERT_EQ(Task.Destinations(), QStringList{Dest});
        QFile Page(Dest);
        ASSERT_TRUE(Page.open(QIODevice::ReadOnly));
        const QString Text = QString::fromUtf8(Page.readAll());
        EXPECT_TRUE(Text.contains("Subject: </td><td>Quarterly</td></tr>\r\n</table>\r\n<hr>\r\n<div id=msg_body>\r\n"
                                  "Figures inside"))
            << Text.toStdString();
    }
    GlobalMessageBus = Saved;
}

}  // namespace
