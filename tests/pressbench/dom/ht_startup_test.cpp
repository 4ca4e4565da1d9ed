/*
 * Starts the shared utility tables for the whole test program and checks that starting and
 * stopping them works. The registered environment calls InitHtUtilities before the first test and
 * DoneHtUtilities after the last one.
 */
#include "pressbench/dom/ht_checksums.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/ht_zip.h"

#include <gtest/gtest.h>

namespace {

// Program start calls InitHtUtilities; so does every run of these tests.
class THtUtilitiesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { InitHtUtilities(); }
    void TearDown() override { DoneHtUtilities(); }
};

// gtest owns and frees the environment.
const ::testing::Environment* const UtilitiesEnvironment =
    ::testing::AddGlobalTestEnvironment(new THtUtilitiesEnvironment);

}  // namespace

TEST(HtEntities, StartupFillsTheUtilityTables)
{
    // Undoes what the environment has set up, to see the stopped state. The tables have to be
    // started again below, as tests that run later may rely on them.
    DoneHtUtilities();
    EXPECT_FALSE(HtUtilitiesStarted());
    EXPECT_FALSE(HtEntitiesReady());
    EXPECT_EQ(THtZIP::Implementation(), nullptr);
    EXPECT_THROW(HtEntityDictionary(), EHtUtilitiesNotStarted);
    EXPECT_THROW(HtEntityReverseDictionary(), EHtUtilitiesNotStarted);

    InitHtUtilities();
    InitHtUtilities();  // a second call changes nothing
    EXPECT_TRUE(HtUtilitiesStarted());
    EXPECT_TRUE(CpuFeaturesDetected());
    EXPECT_EQ(Crc32Table()[1], 0x77073096u);
    EXPECT_EQ(Crc32Table()[255], 0x2D02EF8Du);
    // Count is the UTF-8 length of the code point: one byte below 0x80, two below 0x800, three for
    // 0x20AC.
    EXPECT_EQ(Utf8Table()[0x41].Count, 1);
    EXPECT_EQ(Utf8Table()[0xE9].Count, 2);
    EXPECT_EQ(Utf8Table()[0x20AC].Count, 3);
    EXPECT_NE(THtZIP::Implementation(), nullptr);
    EXPECT_EQ(HtEntityDictionary().Count(), HtmlEntityCount);
    EXPECT_GT(HtEntityReverseDictionary().Count(), 900);
}
