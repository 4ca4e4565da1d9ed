// The program starts the wizard library's units and then the mail pages
// before it runs; so does every run of these tests.

#include "common/units_environment.h"
#include "snippetry/tasks/ui/tasks_ui_units.h"
#include "snippetry/wizard/wizard_units.h"

namespace {

void StartUnits()
{
    InitializeWizardUnits();
    InitializeTasksUiUnits();
}

void StopUnits()
{
    FinalizeTasksUiUnits();
    FinalizeWizardUnits();
}

const ::testing::Environment* const Units = AddUnitsEnvironment(StartUnits, StopUnits);

}  // namespace
