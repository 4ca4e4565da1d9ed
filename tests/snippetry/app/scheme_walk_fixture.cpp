/*
 * Runs the real program inside the test process and steers its modal wizard from timer callbacks,
 * since the call that starts the program does not return while the wizard is open. A poll finds
 * the wizard, then the walk looks up an action by page caption, runs it and presses Next until an
 * action answers false. Captions, messages and shell calls collect in the fixture for the tests to
 * inspect. SetUp must succeed first, because the run depends on the program folder, settings home
 * and recorders it installs.
 */
#include "scheme_walk_fixture.h"

#include "common/shell_recorder.h"
#include "platform/widgets/radio_group.h"
#include "snippetry/app/option_classes.h"
#include "snippetry/app/startup.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/project_data.h"
#include "snippetry/wizard/termination.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// More pages than any walked scheme has: a wizard that keeps going is stopped.
constexpr int MaxPages = 30;
constexpr int RunTimeoutMs = 30000;
constexpr int PollMs = 10;

// A dialog still open is a failure; it is closed so the run can end.
void RejectOpenDialog(const std::string& Why)
{
    // Does nothing when no dialog is open, so it can be called after a walk that ended normally.
    auto* Open = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!Open)
        return;
    ADD_FAILURE() << Why;
    Open->reject();
}

}  // namespace

QString PageCaption(const TCodeWizardForm& Form)
{
    const TCommonWizardFrame* Page = Form.CurrentFrame();
    return Page && Page->WizardNode() ? Page->WizardNode()->GetValues("caption") : QString();
}

void ChooseTarget(TCodeWizardForm& Form, const QString& Target)
{
    auto* Targets = PageControl<TRadioGroup>(Form, "rgConvert");
    // PageControl records a missing control but still returns null, hence the test of Targets. A
    // name not in the list clicks nothing.
    for (int I = 0; Targets && I < Targets->Count(); ++I)
        if (Targets->Button(I)->text() == Target)
            Targets->Button(I)->click();
}

void AddCodePages(TPageActions& Actions, const QString& Target)
{
    Actions[QStringLiteral("Language")] = [](TCodeWizardForm&) { return true; };
    // Target is copied, because the action runs after this function has returned.
    Actions[QStringLiteral("Generate")] = [Target](TCodeWizardForm& Form) {
        PageControl<QLineEdit>(Form, "edFileName")->setText(Target);
        EXPECT_TRUE(Form.bnFinish->isEnabled());
        Form.bnFinish->click();
        return false;
    };
}

void TSchemeWalkTest::SetUp()
{
    ASSERT_TRUE(Dir.isValid());
    App = Dir.filePath(QStringLiteral("app/"));
    for (const char* Folder : {"XML", "Template"})
        ASSERT_TRUE(QDir(App).mkpath(QLatin1String(Folder)));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SNIPPETRY_TEMPLATE_FOLDER "MSCMD.txt"), App + "Template/MSCMD.txt"));
    FAppPath.emplace(App);
    FConfig.emplace("XDG_CONFIG_HOME", QFile::encodeName(Dir.filePath(QStringLiteral("config"))));
    Messages.emplace();
    Dialogs.emplace();
    FPreviousShell = SetShellLauncher(std::make_unique<TRecordingLauncher>(ShellLog, true, true, true));
}

void TSchemeWalkTest::TearDown()
{
    // Released in the reverse order of SetUp.
    SetShellLauncher(std::move(FPreviousShell));
    Dialogs.reset();
    Messages.reset();
    FConfig.reset();
    FAppPath.reset();
    // The request is process-wide and would carry over into the next test.
    ClearTerminationRequest();
}

void TSchemeWalkTest::WriteScheme(const QString& Name, const QByteArray& Text)
{
    QFile Scheme(App + QStringLiteral("XML/") + Name + QStringLiteral(".xml"));
    ASSERT_TRUE(Scheme.open(QIODevice::WriteOnly));
    ASSERT_EQ(Scheme.write(Text), Text.size());
}

void TSchemeWalkTest::Walk(TCodeWizardForm& Form, const TPageActions& Actions)
{
    for (int Page = 0; Page < MaxPages; ++Page) {
        const QString Caption = PageCaption(Form);
        Shown << Caption;
        auto Action = Actions.find(Caption);
        if (Action == Actions.end())
            Action = Actions.find(QStringLiteral("*"));
        if (Action == Actions.end()) {
            ADD_FAILURE() << "unexpected page " << Caption.toStdString();
            Form.bnCancel->click();
            return;
        }
        if (!Action->second(Form))
            return;
        // Taken after the action and compared after Next: the same frame means the page refused to
        // move on.
        const TCommonWizardFrame* Before = Form.CurrentFrame();
        Form.bnNext->click();
        QCoreApplication::processEvents();
        if (Form.CurrentFrame() == Before) {
            ADD_FAILURE() << "Next did not leave the page " << Caption.toStdString();
            Form.bnCancel->click();
            return;
        }
    }
}

void TSchemeWalkTest::Run(const QString& Scheme, const TPageActions& Actions, int ExitCode)
{
    QTimer Poll;
    QObject::connect(&Poll, &QTimer::timeout, [&] {
        auto* Form = qobject_cast<TCodeWizardForm*>(QApplication::activeModalWidget());
        if (!Form)
            return;
        // Stopped first, because the walk processes events and a further tick would start a second
        // walk inside this one.
        Poll.stop();
        Walk(*Form, Actions);
        RejectOpenDialog("the wizard was left open on " + Shown.last().toStdString());
    });
    // The timeout is tied to Guard, which ends with this call, so a late one cannot close the
    // dialog of a later run.
    QObject Guard;
    QTimer::singleShot(RunTimeoutMs, &Guard, [] { RejectOpenDialog("the program was still running"); });
    Poll.start(PollMs);
    // each run starts with the product classes as start-up registers them
    RegisterOptionClasses();
    EXPECT_EQ(RunSnippetry({QStringLiteral("axSnippetry"), Scheme, QStringLiteral("MSCMD")}), ExitCode);
    // The project must be gone by the time the program returns, or the next run would start with
    // its data.
    EXPECT_EQ(ProjectData, nullptr);
}

bool TSchemeWalkTest::ReadCode(const QString& Target, QString& Text)
{
    QFile Code(Target + QStringLiteral(".bat"));
    if (!Code.open(QIODevice::ReadOnly))
        return false;
    Text = QString::fromUtf8(Code.readAll());
    return true;
}
