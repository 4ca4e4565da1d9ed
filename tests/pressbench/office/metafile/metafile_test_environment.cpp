#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/metafile/metafile_text.h"

#include <gtest/gtest.h>

namespace {

// Program start builds the entity tables (text is escaped through them)
// and the readers' locks (the glyph-map cache's among them).
class TMetafileEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitHtUtilities();
        CreateOfficeLocks();
    }
    void TearDown() override
    {
        ClearEmfGlyphCache();
        FreeOfficeLocks();
        DoneHtUtilities();
    }
};

const ::testing::Environment* const Environment = ::testing::AddGlobalTestEnvironment(new TMetafileEnvironment);

}  // namespace
