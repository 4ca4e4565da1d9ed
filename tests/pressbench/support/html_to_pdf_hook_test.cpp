// The entry of the HTML-to-PDF conversion: its failure text per thread and
// the limits every conversion carries.

#include "pressbench/support/html_to_pdf_hook.h"

#include "platform/core/process_memory.h"

#include <gtest/gtest.h>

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
    for (const auto& [Limit, Ceiling] :
         {std::pair<qint64, qint64>{-1, PhysicalMemoryBytes() / 2}, {0, 0}, {4096, 4096}}) {
        HtmlToPdfLimits().MemoryLimitBytes = Limit;
        EXPECT_EQ(HtmlToPdfMemoryCeiling(), Ceiling) << Limit;
    }
    HtmlToPdfLimits() = Saved;
}

}  // namespace
