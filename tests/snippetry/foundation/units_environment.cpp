// The program starts the foundation's units before it runs; so does every
// run of these tests.

#include "common/units_environment.h"
#include "snippetry/foundation/foundation_units.h"

namespace {

const ::testing::Environment* const Units = AddUnitsEnvironment(InitializeFoundationUnits);

}  // namespace
