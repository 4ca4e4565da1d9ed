/*
 * Calls the register function of the tasks and formats at start-up, and at the end clears the
 * converter manager that holds task registrations.
 */
#include "snippetry/tasks/tasks_units.h"

#include "snippetry/options/converter_manager.h"
#include "snippetry/tasks/html_emf_task.h"
#include "snippetry/tasks/mail_eml_task.h"
#include "snippetry/tasks/mail_html_task.h"
#include "snippetry/tasks/metafile_format.h"
#include "snippetry/tasks/pdf_combine.h"

void InitializeTasksUnits()
{
    RegisterMailHTMLTask();
    RegisterMailEMLTask();
    RegisterHTMLEMFTask();
    RegisterMetafileFormat();
    RegisterPDFCombine();
}

void FinalizeTasksUnits()
{
    ConverterManager().Clear();
}
