// A conversion that runs out of memory ends with one line about memory and
// exit code 1, whether an allocation failed or the memory budget, which
// follows the address-space limit of the process, stopped it first; an
// older destination stays as it was.

#include "common/address_sanitizer.h"
#include "conversion_tool_runs.h"

#include <gtest/gtest.h>

namespace {

TEST_F(DocumentConversionTools, OutOfMemoryEndsWithALineAndKeepsTheOlderFile)
{
    if (UnderAddressSanitizer)
        GTEST_SKIP() << "the sanitizer reserves more address space than the limit allows";
    // Deep nesting: a tree that the failed conversion must free again.
    const QString Src = Source(QStringLiteral("deep.html"), QByteArray("<div>").repeated(300000));
    const QString Dst = Path(QStringLiteral("older.pdf"));
    const QByteArray Older = "older content";
    // Kilobytes of address space: an allocation fails before the budget
    // looks, or the budget (three quarters of the limit) stops the layout.
    for (const int Limit : {350000, 450000}) {
        SCOPED_TRACE(Limit);
        WriteTestFile(Dst, Older);
        const TToolResult Run =
            RunTool(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), QStringLiteral("ulimit -v %1 && exec \"$0\" \"$@\"").arg(Limit), HtmlToPdf,
                     Src, Dst});
        EXPECT_EQ(Run.ExitCode, 1);
        EXPECT_TRUE(Run.Errors.contains(QStringLiteral("memory"))) << Run.Errors.toStdString();
        EXPECT_TRUE(Run.Errors.contains(Src)) << Run.Errors.toStdString();
        EXPECT_EQ(Run.Errors.count(u'\n'), 1) << Run.Errors.toStdString();
        EXPECT_EQ(ReadTestFile(Dst), Older);
    }
}

}  // namespace
