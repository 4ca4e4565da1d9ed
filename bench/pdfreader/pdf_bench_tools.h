#pragma once
// The reference tools of the PDF benchmarks, run through the shell.

#include "bench_support.h"

#include <QString>

inline QString Shell(const QString& Path)
{
    return QLatin1Char('\'') + Path + QLatin1Char('\'');
}

// Seconds of the command, its output discarded.
inline double Pipeline(const QString& Command)
{
    double Seconds = 0;
    RunPipeline((Command + QStringLiteral(" >/dev/null 2>&1")).toLocal8Bit(), Seconds);
    return Seconds;
}
