#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/base/converter_registry.h"

#include <gtest/gtest.h>

namespace {

// Program start builds the entity tables (text is escaped through them)
// and the readers' locks (the preset library's among them).
class TShapesEnvironment : public ::testing::Environment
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

const ::testing::Environment* const Environment = ::testing::AddGlobalTestEnvironment(new TShapesEnvironment);

}  // namespace
