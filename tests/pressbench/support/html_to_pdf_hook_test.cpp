// The entry of the HTML-to-PDF conversion: its failure text per thread and
// the limits every conversion carries.

#include "pressbench/support/html_to_pdf_hook.h"

#include "common/address_sanitizer.h"

#include "platform/core/process_memory.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <thread>

namespace {

TEST(HtmlToPdfHook, FailureTextBelongsToItsThread)
{
    SetHtmlToPdfFailure(QStringLiteral("cannot read /d/a.html: the file is empty"));
    QString Other = QStringLiteral("unset");
    std::thread([&Other] {
        Other = HtmlToPdfFailure();
        SetHtmlToPdfFailure(QStringLiteral("another thread's"));
    }).join();
    EXPECT_TRUE(Other.isEmpty());
    EXPECT_EQ(HtmlToPdfFailure(), QStringLiteral("cannot read /d/a.html: the file is empty"));
    SetHtmlToPdfFailure(QString());
}

TEST(HtmlToPdfHook, LimitsAndTheMemoryCeiling)
{
    const THtmlToPdfLimits Saved = HtmlToPdfLimits();
    EXPECT_EQ(Saved.TimeLimitSeconds, 600);
    EXPECT_EQ(Saved.SourceLimitBytes, qint64(1) << 30);
    ASSERT_GT(PhysicalMemoryBytes(), 0);
    // Three quarters of what the system lets the process have, when that is
    // less.
    const qint64 System = ProcessMemoryLimitBytes();
    const qint64 Usable = System - System / 4;
    const auto Lowered = [Usable](qint64 Ceiling) { return Usable > 0 && Usable < Ceiling ? Usable : Ceiling; };
    for (const auto& [Limit, Ceiling] :
         {std::pair<qint64, qint64>{-1, Lowered(PhysicalMemoryBytes() / 2)}, {0, 0}, {4096, Lowered(4096)}}) {
        HtmlToPdfLimits().MemoryLimitBytes = Limit;
        EXPECT_EQ(HtmlToPdfMemoryCeiling(), Ceiling) << Limit;
    }
    HtmlToPdfLimits() = Saved;
}

// A data-segment limit (ulimit -d) below the machine's half lowers the
// ceiling, given or default, to three quarters of it; 0 stays no ceiling.
TEST(HtmlToPdfHook, SystemLimitLowersTheCeiling)
{
    if (UnderAddressSanitizer)
        GTEST_SKIP() << "the sanitizer reserves more address space than the limit allows";
    struct rlimit Saved
    {};
    ASSERT_EQ(::getrlimit(RLIMIT_DATA, &Saved), 0);
    const THtmlToPdfLimits SavedLimits = HtmlToPdfLimits();
    const qint64 Physical = PhysicalMemoryBytes();
    // Far above what the test holds, so nothing it allocates meanwhile fails.
    const qint64 Data =
        std::min<qint64>(Physical / 4, qint64(Saved.rlim_cur == RLIM_INFINITY ? Physical : Saved.rlim_cur));
    struct rlimit Lowered = Saved;
    Lowered.rlim_cur = rlim_t(Data);
    ASSERT_EQ(::setrlimit(RLIMIT_DATA, &Lowered), 0);
    const qint64 System = ProcessMemoryLimitBytes();
    HtmlToPdfLimits().MemoryLimitBytes = -1;
    const qint64 Default = HtmlToPdfMemoryCeiling();
    HtmlToPdfLimits().MemoryLimitBytes = Physical;
    const qint64 Given = HtmlToPdfMemoryCeiling();
    HtmlToPdfLimits().MemoryLimitBytes = 0;
    const qint64 None = HtmlToPdfMemoryCeiling();
    ::setrlimit(RLIMIT_DATA, &Saved);
    HtmlToPdfLimits() = SavedLimits;
    ASSERT_LE(System, Data);
    EXPECT_EQ(Default, System - System / 4);
    EXPECT_EQ(Given, System - System / 4);
    EXPECT_EQ(None, 0);
}

}  // namespace
