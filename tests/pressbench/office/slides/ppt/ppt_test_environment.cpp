#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/base/converter_registry.h"

#include <gtest/gtest.h>

namespace {

// Text is escaped through the entity tables; the preset library needs the
// readers' locks.
class TPptEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitHtUtilities();
        CreateOfficeLocks();
    }
    void TearDown() override
    {
        FreeOfficeLocks();
        DoneHtUtilities();
    }
};

const ::testing::Environment* const Environment = ::testing::AddGlobalTestEnvironment(new TPptEnvironment);

}  // namespace
