// A converter run over mail files through the registered HTML task.

#include "test_mail_task.h"

#include "common/test_files.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/message_bus.h"
#include "snippetry/mail/file_mail_msg_request.h"
#include "snippetry/options/custom_converter.h"
#include "snippetry/options/project_data.h"
#include "snippetry/tasks/mail_html_task.h"

#include <gtest/gtest.h>

namespace {

// The process bus replaced by one that opens mail files, for one test.
class TScopedMailBus
{
public:
    TScopedMailBus()
    {
        // The readers are registered and the request is subscribed on FBus before it becomes the
        // global bus, so mail can be opened from the moment of the swap.
        RegisterMailReaders();
        SubscribeMailRequest(FBus);
        FSaved = std::exchange(GlobalMessageBus, &FBus);
    }
    // Without this the global pointer would be left on a destroyed member.
    ~TScopedMailBus() { GlobalMessageBus = FSaved; }

private:
    TMessageBus FBus;
    IMessageBusEx* FSaved = nullptr;
};

}  // namespace

TEST(MailTaskRegistry, ConverterRunWritesAPagePerMailSource)
{
    // The converter is given no task by the test; it has to find the HTML task among the
    // registered ones.
    RegisterMailHTMLTask();
    TScopedMailBus Bus;
    QTemporaryDir Dir;
    const QString Root = Dir.path() + u'/';
    WriteTestFile(Root + "in/one.eml", "From: Ann <ann@example.com>\r\nTo: bob@example.com\r\nSubject: First note\r\n"
                                       "Content-Type: text/plain; charset=utf-8\r\n\r\nalpha text\r\n");
    // The first mail is plain text and this one HTML, so the run covers both kinds of body.
    WriteTestFile(Root + "in/two.eml", "From: Bob <bob@example.com>\r\nTo: ann@example.com\r\nSubject: Second note\r\n"
                                       "Content-Type: text/html; charset=utf-8\r\n\r\n<p>beta text</p>\r\n");
    TMailProperties Options;
    Options.SetConvertType(mctHTML);
    Options.SetUseFileNameTemplate(false);
    Options.List().Add(Root + "in/one.eml");
    Options.List().Add(Root + "in/two.eml");
    // With a folder as the destination and no name template, each page is named after its source:
    // in/one.eml gives out/one.html.
    Options.SetDestination(Root + "out/");

    TCustomConverter Converter(&Options);
    // Fatal on failure, since the pages read below would not be there.
    ASSERT_TRUE(Converter.Execute());
    EXPECT_EQ(Converter.ConvertedCount(), 2);
    const QString One = QString::fromUtf8(ReadTestFile(Root + "out/one.html"));
    const QString Two = QString::fromUtf8(ReadTestFile(Root + "out/two.html"));
    EXPECT_TRUE(One.contains("First note") && One.contains("alpha text")) << One.toStdString();
    EXPECT_TRUE(Two.contains("Second note") && Two.contains("<p>beta text</p>")) << Two.toStdString();
    EXPECT_TRUE(One.startsWith("<head>\r\n<meta http-equiv=\"Content-Type\"")) << One.toStdString();
}
