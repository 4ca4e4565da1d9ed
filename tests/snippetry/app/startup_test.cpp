// The main block: it shows what fails on the way and always returns, with a
// non-zero exit code when the start-up failed.

#include "startup_fixture.h"

#include "snippetry/app/startup.h"
#include "snippetry/mail/file_mail_msg_request.h"
#include "snippetry/options/project_data.h"
#include "snippetry/wizard/termination.h"

#include <QApplication>
#include <QWidget>

#include <vector>

// Each argument list makes the start-up fail with another message. Every run must still return the
// failure exit code, release the project data and leave no window visible.
TEST_F(Startup, MainBlockReportsAndEnds)
{
    struct TCase
    {
        QStringList Arguments;
        QString Message;
    };
    const std::vector<TCase> Cases = {
        {{"axSnippetry"}, "Can not determine product"},
        {{"axSnippetry", "DraftmereX", "MSCMD"}, "Can not find include file CADCmd"},
        {{"axSnippetry", "Foo"}, QCoreApplication::applicationFilePath() + ": Can not load XML FOOXML"},
    };
    // The recording check from SetUp would accept any scheme here, as FFailCheck is false, so the
    // runs get back the check that was installed before.
    SchemeCheckHook() = FSavedCheck;
    const QString OldStyle = qApp->styleSheet();
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Arguments.join(u' ').toStdString());
        // The recorder keeps the texts of all the cases, so only those added after this count
        // belong to the current one.
        const int Before = int((*FMessages)->Texts().size());
        EXPECT_EQ(RunSnippetry(Case.Arguments), StartupFailureExitCode);
        const QStringList Texts = (*FMessages)->Texts().mid(Before);
        EXPECT_TRUE(Texts.contains(Case.Message)) << Texts.join(u'\n').toStdString();
        EXPECT_EQ(ProjectData, nullptr) << "the modules go with the run";
        for (const QWidget* Window : QApplication::topLevelWidgets())
            EXPECT_FALSE(Window->isVisible()) << Window->metaObject()->className();
    }
    EXPECT_EQ(ProgramName, "axSnippetry");
    EXPECT_EQ(OpenMailMessageFromStream, &OpenMailFromStream) << "embedded messages open by full detection";
    EXPECT_EQ(GetExtMessage, &TFileMailMsgRequest::GetExtMessage) << "attachments open by extension";
    EXPECT_EQ(QApplication::applicationDisplayName(), ApplicationTitle);
    EXPECT_FALSE(qApp->styleSheet().isEmpty()) << "the start-up style is applied";
    // The style sheet belongs to the application and would otherwise carry over into later tests.
    qApp->setStyleSheet(OldStyle);
    ClearTerminationRequest();
}

TEST_F(Startup, VisualStyleByName)
{
    // For this name the digits and spaces drop out and the letters become capitals.
    EXPECT_EQ(StyleResourcePath("Windows10 Office Light"), ":/styles/WINDOWSOFFICELIGHT");
    const QString OldStyle = qApp->styleSheet();
    // Starting from an empty sheet ensures that the QPushButton rule found below comes from
    // ApplyVisualStyle.
    qApp->setStyleSheet({});
    ApplyVisualStyle("Windows10 Office Light");
    EXPECT_TRUE(qApp->styleSheet().contains("QPushButton"));
    // A try block is used because the message is examined too; the failure line is reached only
    // when nothing is thrown.
    try {
        ApplyVisualStyle("Carbon");
        ADD_FAILURE() << "an unknown style was applied";
    } catch (const EStyleNotFound& E) {
        EXPECT_EQ(E.Message(), "Style Carbon not found");
    }
    EXPECT_TRUE(qApp->styleSheet().contains("QPushButton")) << "a failed style leaves the one in use";
    qApp->setStyleSheet(OldStyle);
}
