#pragma once
// Whether a CUPS scheduler answers, for tests whose expectations depend on it,
// and a lock for tests that print to the shared test queue.

#include <QDir>
#include <QLockFile>

#include <cups/cups.h>

inline bool CupsSchedulerAnswers()
{
    http_t* Connection = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!Connection)
        return false;
    httpClose(Connection);
    return true;
}

// The test queue writes every job to one file, so two processes printing to it
// at once (a test's own entry and the shuffled run, say) would read each
// other's output. Held from the print until the output has been read.
class TTestQueueLock
{
public:
    TTestQueueLock() : FLock(QDir::temp().filePath(QStringLiteral("pressbench-test-queue.lock")))
    {
        FLock.setStaleLockTime(0);
        FLock.lock();
    }

private:
    QLockFile FLock;
};
