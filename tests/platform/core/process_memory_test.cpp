#include "platform/core/process_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// The resident size follows memory the process touches.
TEST(ProcessMemory, ResidentSizeGrowsWithTouchedMemory)
{
    const qint64 Before = ProcessResidentBytes();
    ASSERT_GT(Before, 0);
    constexpr size_t Size = size_t(64) << 20;
    const std::unique_ptr<char[]> Block(new char[Size]);
    std::memset(Block.get(), 1, Size);
    EXPECT_GE(ProcessResidentBytes(), Before + qint64(Size) / 2);
    EXPECT_GT(PhysicalMemoryBytes(), ProcessResidentBytes());
    EXPECT_EQ(Block[Size - 1], 1);
}

}  // namespace
