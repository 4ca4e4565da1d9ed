/*
 * Checks the reported memory figures against changes the tests make themselves: they touch a
 * block, lower resource limits and reserve stack. The numbers differ between machines, so they are
 * compared with an earlier reading or with /proc/self/maps.
 */
#include "platform/core/process_memory.h"

#include "common/address_sanitizer.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/resource.h>

#include <algorithm>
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
    // Writing is what makes the pages resident; allocating alone would hardly move the figure.
    std::memset(Block.get(), 1, Size);
    // Half of the 64 MiB is enough, as other pages may leave memory meanwhile.
    EXPECT_GE(ProcessResidentBytes(), Before + qint64(Size) / 2);
    EXPECT_GT(PhysicalMemoryBytes(), ProcessResidentBytes());
    EXPECT_EQ(Block[Size - 1], 1);
}

// Lowers a soft resource limit while in scope.
class TLoweredLimit
{
public:
    TLoweredLimit(int AResource, qint64 ABytes) : FResource(AResource)
    {
        ::getrlimit(FResource, &FSaved);
        struct rlimit Lowered = FSaved;
        // Takes the least value, so a limit that is already lower is not raised and the hard limit
        // is not exceeded.
        Lowered.rlim_cur = std::min({rlim_t(ABytes), FSaved.rlim_cur, FSaved.rlim_max});
        // 0 tells the test that the limit could not be set.
        Applied = ::setrlimit(FResource, &Lowered) == 0 ? qint64(Lowered.rlim_cur) : 0;
    }
    ~TLoweredLimit() { ::setrlimit(FResource, &FSaved); }
    // A copy would restore the saved limit a second time, perhaps too early.
    TLoweredLimit(const TLoweredLimit&) = delete;
    TLoweredLimit& operator=(const TLoweredLimit&) = delete;
    qint64 Applied = 0;

private:
    int FResource;
    struct rlimit FSaved
    {};
};

// The least of the address-space and data limits and the control group's.
TEST(ProcessMemory, LimitIsTheLeastTheSystemSets)
{
    if (UnderAddressSanitizer)
        GTEST_SKIP() << "the sanitizer reserves more address space than the limits allow";
    const qint64 Before = ProcessMemoryLimitBytes();
    // An A of 0 or less means no limit, so Least(0, B) is B.
    const auto Least = [](qint64 A, qint64 B) { return A > 0 && A < B ? A : B; };
    {
        const TLoweredLimit Space(RLIMIT_AS, qint64(1) << 42);
        ASSERT_GT(Space.Applied, 0);
        EXPECT_EQ(ProcessMemoryLimitBytes(), Least(Before, Space.Applied));
        // 2 TiB is below the 4 TiB set for the address space, so the data limit becomes the lesser
        // of the two.
        const TLoweredLimit Data(RLIMIT_DATA, qint64(1) << 41);
        ASSERT_GT(Data.Applied, 0);
        EXPECT_EQ(ProcessMemoryLimitBytes(), Least(Least(Before, Space.Applied), Data.Applied));
    }
    // Both limits are restored by now, so the first reading must return.
    EXPECT_EQ(ProcessMemoryLimitBytes(), Before);
}

// Bytes of the main thread's stack mapping; 0 when it is not listed.
qint64 StackMappingBytes()
{
    QFile Maps(QStringLiteral("/proc/self/maps"));
    if (!Maps.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& Line : Maps.readAll().split('\n'))
        if (Line.endsWith("[stack]")) {
            // A line starts with its address range in hexadecimal: 1000-3000 gives 0x2000, or 8192
            // bytes.
            const QList<QByteArray> Range = Line.left(Line.indexOf(' ')).split('-');
            return Range.size() == 2 ? qint64(Range[1].toULongLong(nullptr, 16) - Range[0].toULongLong(nullptr, 16))
                                     : 0;
        }
    return 0;
}

// The reserved stack stays mapped, so it need not grow later.
TEST(ProcessMemory, ReservedStackIsMapped)
{
    constexpr qint64 Bytes = qint64(3) << 20;
    ReserveMainThreadStack(Bytes);
    // The mapping may have been larger before, so only the lower bound is checked.
    EXPECT_GE(StackMappingBytes(), Bytes);
}

}  // namespace
