// The program starts its units before it runs; so does every run of these
// tests.

#include "common/units_environment.h"
#include "snippetry/app/startup.h"

namespace {

const ::testing::Environment* const Units = AddUnitsEnvironment(InitializeSnippetryUnits, FinalizeSnippetryUnits);

}  // namespace
