// The program's start-up registers the mail conversion tasks.

#include "startup_fixture.h"

#include "snippetry/app/startup.h"
#include "snippetry/options/converter_manager.h"
#include "snippetry/tasks/mail_task.h"
#include "snippetry/wizard/termination.h"

#include <QApplication>

namespace {

class MailTaskRegistry : public Startup
{};

}  // namespace

TEST_F(MailTaskRegistry, StartupRegistersHTMLAndEMLTasks)
{
    const QString OldStyle = qApp->styleSheet();
    // Without a product the run ends after its registrations.
    RunSnippetry({QStringLiteral("axSnippetry")});
    qApp->setStyleSheet(OldStyle);
    ClearTerminationRequest();
    ASSERT_NE(ConverterManager().GetTask(0), nullptr);
    ASSERT_NE(ConverterManager().GetTask(9), nullptr);
    EXPECT_EQ(ConverterManager().GetTask(0)->ClassName, "TMailHTMLTask");
    EXPECT_EQ(ConverterManager().GetTask(9)->ClassName, "TMailEMLTask");
    EXPECT_TRUE(EMLTaskClass) << "attached messages are saved through the EML task";
}
