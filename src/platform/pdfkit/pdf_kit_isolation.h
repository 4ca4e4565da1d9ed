#pragma once
// Work that may crash or hang on hostile input, run in a child process.

#include <QByteArray>

#include <functional>

// Runs Work in a forked child and hands back the bytes it returns. False
// when Work raises, the child dies or it takes longer than TimeoutMs (the
// child is then killed). Work must not rely on other threads: only the
// calling one lives on in the child.
bool RunIsolated(const std::function<QByteArray()>& Work, int TimeoutMs, QByteArray& Result);
