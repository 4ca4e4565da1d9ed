#include "snippetry/app/startup.h"

#include "snippetry/app/option_classes.h"
#include "snippetry/app/snippetry_project_data.h"
#include "snippetry/mail/eml_mail_message.h"
#include "snippetry/mail/file_mail_msg_request.h"
#include "snippetry/options/project_data.h"
#include "snippetry/options/project_globals.h"
#include "snippetry/tasks/html_emf_task.h"
#include "snippetry/tasks/mail_eml_task.h"
#include "snippetry/tasks/mail_html_task.h"
#include "snippetry/tasks/metafile_format.h"
#include "snippetry/tasks/pdf_combine.h"
#include "snippetry/wizard/about_box.h"
#include "snippetry/wizard/app_exceptions.h"
#include "snippetry/wizard/code_wizard_form.h"
#include "snippetry/wizard/help_module.h"
#include "snippetry/wizard/termination.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace {

// What the main block creates, freed in reverse order of creation.
struct TMainForms
{
    std::unique_ptr<TDataModuleHelp> Help;
    std::unique_ptr<TSnippetryProjectData> Project;
    std::unique_ptr<TCodeWizardForm> Wizard;
};

// The style, the project data module and the code wizard form. A failure
// of any step is shown and start-up goes on with the next one, as the
// application's exception handler does.
void CreateMainForms(TMainForms& Forms, const QStringList& Arguments)
{
    RunGuarded([] { ApplyVisualStyle(QString::fromLatin1(StartupStyleName)); });
    Forms.Project = std::make_unique<TSnippetryProjectData>(Arguments);
    RunGuarded([&] { Forms.Project->DataModuleCreate(); });
    RunGuarded([&] { Forms.Wizard = TMainWizardForm::Create<TCodeWizardForm>(); });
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
    RegisterOptionClasses();
    RegisterEmlMailReader();
    RegisterFileMailMsgRequest();
    RegisterMailHTMLTask();
    RegisterMailEMLTask();
    RegisterHTMLEMFTask();
    RegisterMetafileFormat();
    RegisterPDFCombine();
    RegisterAboutBox();

    TMainForms Forms;
    Forms.Help = std::make_unique<TDataModuleHelp>();
    CreateMainForms(Forms, Arguments);
    // The message bus exists once the main forms made the project module.
    if (GlobalMessageBus)
        SubscribeMailRequest(*GlobalMessageBus);

    int ExitCode = 0;
    if (!TerminationRequested() && AnyWindowVisible())
        ExitCode = QApplication::exec();
    // the quit queued by a request made before the loop is spent here, not
    // in a later loop
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    return ExitCode;
}
