#pragma once
// Shared by the fixtures of this folder, which one test file may both include.

#include <QString>

#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& Text, std::ostream* Out)
{
    *Out << '"' << Text.toStdString() << '"';
}
