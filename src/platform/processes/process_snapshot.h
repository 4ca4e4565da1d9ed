#pragma once
// A snapshot of the system's processes, read from /proc: id, parent id,
// thread count, priority and the executable's name. Entries that vanish
// while they are read are left out.

#include <QList>
#include <QString>

struct TProcessEntry
{
    qint64 ProcessId = 0;
    qint64 ParentProcessId = 0;
    int ThreadCount = 0;
    int BasePriority = 0;
    QString ExeFile;  // the executable's file name, without folder
};

// Processes under ProcRoot ("/proc" by default); empty when it cannot be
// listed.
QList<TProcessEntry> TakeProcessSnapshot(const QString& ProcRoot = QStringLiteral("/proc"));
// The id of the running process.
qint64 CurrentProcessId();
