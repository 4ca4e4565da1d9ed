// The program starts the units of the foundation and the converter options
// before it runs; so does every run of these tests.

#include "common/units_environment.h"
#include "snippetry/foundation/foundation_units.h"
#include "snippetry/options/options_units.h"

namespace {

void StartUnits()
{
    InitializeFoundationUnits();
    InitializeOptionsUnits();
}

const ::testing::Environment* const Units = AddUnitsEnvironment(StartUnits);

}  // namespace
