/*
 * Loads the shared HTML-to-PDF limits from the settings file, replacing a default only when its
 * value parses and lies in range.
 */
#include "pressbench/app/conversion_limits.h"

#include "pressbench/app/settings.h"
#include "pressbench/support/html_to_pdf_hook.h"

#include <limits>
#include <optional>

namespace {

constexpr qint64 MB = 1024 * 1024;

std::optional<qint64> Setting(const char* Key, qint64 Minimum, qint64 Maximum)
{
    bool Ok = false;
    const qint64 Value = ReadPressbenchSetting(QStringLiteral("Conversion"), QString::fromLatin1(Key)).toLongLong(&Ok);
    if (!Ok || Value < Minimum || Value > Maximum)
        return std::nullopt;
    return Value;
}

}  // namespace

void ReadConversionLimitSettings()
{
    // Keeps the multiplication by MB inside qint64.
    constexpr qint64 MaxMB = std::numeric_limits<qint64>::max() / MB;
    THtmlToPdfLimits& Limits = HtmlToPdfLimits();
    // Starting from the defaults means a repeated call keeps nothing of an earlier one.
    Limits = THtmlToPdfLimits();
    // The upper bound, 2147483, keeps the seconds times 1000 within an int.
    if (const auto Seconds = Setting("TimeLimit", 0, std::numeric_limits<int>::max() / 1000))
        Limits.TimeLimitSeconds = *Seconds;
    if (const auto Memory = Setting("MemoryLimit", 0, MaxMB))
        Limits.MemoryLimitBytes = *Memory * MB;
    if (const auto Source = Setting("SourceLimit", 1, MaxMB))
        Limits.SourceLimitBytes = *Source * MB;
}
