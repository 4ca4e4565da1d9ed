// The program starts the wizard library's units before it runs; so does
// every run of these tests.

#include "common/units_environment.h"
#include "snippetry/wizard/wizard_units.h"

namespace {

const ::testing::Environment* const Units = AddUnitsEnvironment(InitializeWizardUnits, FinalizeWizardUnits);

}  // namespace
