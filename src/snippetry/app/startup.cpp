#include "snippetry/app/startup.h"

#include "platform/core/message_service.h"
#include "platform/widgets/interactive_session.h"
#include "snippetry/app/option_classes.h"
#include "snippetry/app/snippetry_project_data.h"
#include "snippetry/foundation/foundation_units.h"
#include "snippetry/mail/file_mail_msg_request.h"
#include "snippetry/mail/mail_units.h"
#include "snippetry/options/options_units.h"
#include "snippetry/options/project_data.h"
#include "snippetry/options/project_globals.h"
#include "snippetry/tasks/tasks_units.h"
#include "snippetry/tasks/ui/tasks_ui_units.h"
#include "snippetry/wizard/app_exceptions.h"
#include "snippetry/wizard/code_wizard_form.h"
#include "snippetry/wizard/help_module.h"
#include "snippetry/wizard/termination.h"
#include "snippetry/wizard/wizard_units.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Messages shown while the program starts go to standard error as well, so
// that scripts and launchers see why it ended. Without a screen the boxes
// already are lines on standard error.
class TStartupMessageEcho : public IMessageService
{
public:
    explicit TStartupMessageEcho(std::function<bool()> StartingUp) : FStartingUp(std::move(StartingUp)) {}

    void SetInner(std::unique_ptr<IMessageService> Inner) { FInner = std::move(Inner); }
    std::unique_ptr<IMessageService> TakeInner() { return std::move(FInner); }

    void ShowMessage(const QString& Text) override
    {
        Echo(Text);
        Inner().ShowMessage(Text);
    }
    TMessageButton MessageDlg(const QString& Text, TMessageKind Kind, const TMessageButtons& Buttons,
                              TMessageButton Default) override
    {
        Echo(Text);
        return Inner().MessageDlg(Text, Kind, Buttons, Default);
    }

private:
    IMessageService& Inner() { return FInner ? *FInner : DefaultMessageService(); }
    void Echo(const QString& Text)
    {
        if (FStartingUp() && InteractiveSession()) {
            std::fprintf(stderr, "%s\n", MessageDisplayText(Text).toLocal8Bit().constData());
            std::fflush(stderr);
        }
    }

    std::function<bool()> FStartingUp;
    std::unique_ptr<IMessageService> FInner;
};

// Puts the echo in front of the installed message service for its scope.
class TScopedStartupEcho
{
public:
    explicit TScopedStartupEcho(std::function<bool()> StartingUp)
    {
        auto Echo = std::make_unique<TStartupMessageEcho>(std::move(StartingUp));
        TStartupMessageEcho* Installed = Echo.get();
        Installed->SetInner(SetMessageService(std::move(Echo)));
    }
    ~TScopedStartupEcho()
    {
        std::unique_ptr<IMessageService> Installed = SetMessageService(nullptr);
        auto* Echo = dynamic_cast<TStartupMessageEcho*>(Installed.get());
        SetMessageService(Echo ? Echo->TakeInner() : std::move(Installed));
    }
    TScopedStartupEcho(const TScopedStartupEcho&) = delete;
    TScopedStartupEcho& operator=(const TScopedStartupEcho&) = delete;
};

// What the main block creates, freed in reverse order of creation.
struct TMainForms
{
    std::unique_ptr<TDataModuleHelp> Help;
    std::unique_ptr<TSnippetryProjectData> Project;
    std::unique_ptr<TCodeWizardForm> Wizard;
};

// The style, the project data module and the code wizard form. A failure
// of any step is shown and start-up goes on with the next one, as the
// application's exception handler does. Answers false when the project or
// the wizard failed, the scheme check asked to end, or the wizard never
// showed; a style that cannot be applied is no failure.
bool CreateMainForms(TMainForms& Forms, const QStringList& Arguments)
{
    RunGuarded([] { ApplyVisualStyle(QString::fromLatin1(StartupStyleName)); });
    Forms.Project = std::make_unique<TSnippetryProjectData>(Arguments);
    bool bOk = RunGuarded([&] { Forms.Project->DataModuleCreate(); }) && !TerminationRequested();
    const bool bWizardOk = RunGuarded([&] {
        Forms.Wizard = std::make_unique<TCodeWizardForm>();
        Forms.Wizard->FormCreate();
    });
    if (bOk && bWizardOk && !Forms.Wizard->Executing()) {
        MessageService().ShowMessage(QStringLiteral("No wizard found") + u'\r' + QStringLiteral("XML: ") + XmlFolder
                                     + SchemeName + QStringLiteral(".xml"));
        bOk = false;
    }
    return bOk && bWizardOk && Forms.Wizard->Executing();
}

bool AnyWindowVisible()
{
    const QWidgetList Windows = QApplication::topLevelWidgets();
    return std::any_of(Windows.begin(), Windows.end(), [](const QWidget* W) { return W->isVisible(); });
}

}  // namespace

QString StyleResourcePath(const QString& StyleName)
{
    QString Name;
    for (const QChar C : StyleName) {
        if (C.isLetter())
            Name += C.toUpper();
    }
    return QStringLiteral(":/styles/") + Name;
}

void InitializeSnippetryUnits()
{
    InitializeFoundationUnits();
    InitializeOptionsUnits();
    RegisterOptionClasses();
    InitializeWizardUnits();
    InitializeMailUnits();
    InitializeTasksUnits();
    InitializeTasksUiUnits();
}

void FinalizeSnippetryUnits()
{
    FinalizeTasksUiUnits();
    FinalizeTasksUnits();
    FinalizeMailUnits();
    FinalizeWizardUnits();
    OptionClasses().Clear();
}

void ApplyVisualStyle(const QString& StyleName)
{
    QFile Sheet(StyleResourcePath(StyleName));
    if (!Sheet.open(QIODevice::ReadOnly))
        throw EStyleNotFound(QStringLiteral("Style ") + StyleName + QStringLiteral(" not found"));
    qApp->setStyleSheet(QString::fromUtf8(Sheet.readAll()));
}

int RunSnippetry(const QStringList& Arguments)
{
    ProgramName = QStringLiteral("axSnippetry");
    QApplication::setApplicationDisplayName(QString::fromLatin1(ApplicationTitle));
    QApplication::setApplicationVersion(QStringLiteral(AXTOOLS_VERSION));
    // a new run starts without the request of an earlier one
    ClearTerminationRequest();

    TMainForms Forms;
    Forms.Help = std::make_unique<TDataModuleHelp>();
    bool bStarted = false;
    {
        const TScopedStartupEcho Echo([&] { return !Forms.Wizard || !Forms.Wizard->Executing(); });
        bStarted = CreateMainForms(Forms, Arguments);
    }
    // The message bus exists once the main forms made the project module.
    if (GlobalMessageBus)
        SubscribeMailRequest(*GlobalMessageBus);

    int ExitCode = bStarted ? 0 : StartupFailureExitCode;
    if (!TerminationRequested() && AnyWindowVisible()) {
        const int LoopCode = QApplication::exec();
        if (bStarted)
            ExitCode = LoopCode;
    }
    // the quit queued by a request made before the loop is spent here, not
    // in a later loop
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    return ExitCode;
}
