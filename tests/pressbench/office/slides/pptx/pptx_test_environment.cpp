/*
 * Registers a GoogleTest environment that sets up the shared tables, locks and image converter
 * once before the tests run and releases them in reverse order afterwards.
 */
#include "pressbench/canvas/document_converters.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/base/converter_registry.h"
#include "pressbench/svg/image_converter.h"

#include <gtest/gtest.h>

namespace {

// Program start: entity tables, the readers' locks and the image converter.
class TPptxEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitHtUtilities();
        CreateOfficeLocks();
        THtDocumentConverter::RegisterPictova(std::make_shared<THtImageConverter>());
    }
    void TearDown() override
    {
        THtDocumentConverter::UnRegisterPictova();
        FreeOfficeLocks();
        DoneHtUtilities();
    }
};

// GoogleTest takes ownership of the object, so it must not be deleted here.
const ::testing::Environment* const Environment = ::testing::AddGlobalTestEnvironment(new TPptxEnvironment);

}  // namespace
