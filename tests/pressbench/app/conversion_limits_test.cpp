/*
 * Writes one settings file per case, reads it through ReadConversionLimitSettings and compares the
 * three process-wide limits that HtmlToPdfLimits returns.
 */
#include "pressbench/app/conversion_limits.h"
#include "pressbench/support/html_to_pdf_hook.h"

#include "common/scoped_app_path.h"
#include "common/test_files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr qint64 MB = 1024 * 1024;

struct TLimitCase
{
    const char* Ini;
    qint64 TimeLimitSeconds;
    qint64 MemoryLimitBytes;
    qint64 SourceLimitBytes;
};

// Cases refer to these values instead of repeating numbers, so they still hold when a default
// changes.
const THtmlToPdfLimits Defaults;

}  // namespace

TEST(ConversionLimits, SettingsFileGivesTheLimitsOfEachConversion)
{
    // Memory and source limits are given in megabytes and kept in bytes: 512 becomes 536870912.
    // Names match in any case, and quotes and spaces around a value are accepted. A 0 is taken for
    // time and memory, but for the source limit it is out of range and keeps the default.
    const TLimitCase Cases[] = {
        {"", Defaults.TimeLimitSeconds, Defaults.MemoryLimitBytes, Defaults.SourceLimitBytes},
        {"[Conversion]\nTimeLimit=30\nMemoryLimit=512\nSourceLimit=8\n", 30, 512 * MB, 8 * MB},
        {"[conversion]\ntimelimit = \"0\"\nmemorylimit=0\n", 0, 0, Defaults.SourceLimitBytes},
        // Values that are no whole number in range keep the defaults.
        {"[Conversion]\nTimeLimit=-5\nMemoryLimit=lots\nSourceLimit=0\n", Defaults.TimeLimitSeconds,
         Defaults.MemoryLimitBytes, Defaults.SourceLimitBytes},
        {"[Conversion]\nTimeLimit=99999999999\nMemoryLimit=1.5\n", Defaults.TimeLimitSeconds, Defaults.MemoryLimitBytes,
         Defaults.SourceLimitBytes},
        {"[Other]\nTimeLimit=30\n", Defaults.TimeLimitSeconds, Defaults.MemoryLimitBytes, Defaults.SourceLimitBytes},
    };
    for (const TLimitCase& Case : Cases) {
        QTemporaryDir Folder;
        WriteTestFile(Folder.filePath("axPressbench.ini"), Case.Ini);
        HtmlToPdfLimits().TimeLimitSeconds = 7;  // a value of an earlier start-up goes
        {
            // The settings file is looked up in the application path, which is needed only while
            // reading.
            TScopedAppPath AppPath(Folder.path());
            ReadConversionLimitSettings();
        }
        EXPECT_EQ(HtmlToPdfLimits().TimeLimitSeconds, Case.TimeLimitSeconds) << Case.Ini;
        EXPECT_EQ(HtmlToPdfLimits().MemoryLimitBytes, Case.MemoryLimitBytes) << Case.Ini;
        EXPECT_EQ(HtmlToPdfLimits().SourceLimitBytes, Case.SourceLimitBytes) << Case.Ini;
    }
    // The limits are shared by the whole process, so later tests must find the defaults again.
    HtmlToPdfLimits() = THtmlToPdfLimits();
}
