/*
 * Registers the mail pages with the wizard at start-up and unregisters them by name, in reverse
 * order, at shutdown.
 */
#include "snippetry/tasks/ui/tasks_ui_units.h"

#include "snippetry/wizard/wizard_manager.h"

#include <QString>

void InitializeTasksUiUnits()
{
    RegisterMailHeaderFooterPages();
    RegisterMailCssPage();
}

void FinalizeTasksUiUnits()
{
    for (const char* Name : {"MailCSS", "MailFooter", "MailHeader"})
        WizardManager().UnregisterClass(QString::fromLatin1(Name));
}
