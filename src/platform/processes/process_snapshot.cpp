#include "platform/processes/process_snapshot.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

// /proc/<pid>/stat is one short line; anything longer is not a stat line.
constexpr qint64 MaxStatSize = 4096;

// Fields after "pid (comm)": state ppid pgrp session tty_nr tpgid flags
// minflt cminflt majflt cmajflt utime stime cutime cstime priority nice
// num_threads ...
constexpr int ParentField = 1;
constexpr int PriorityField = 15;
constexpr int ThreadsField = 17;

bool ReadSmallFile(const QString& FileName, QByteArray& Data)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        return false;
    Data = File.read(MaxStatSize);
    return !Data.isEmpty();
}

// Parses a stat line; the name between the first "(" and the last ")" may
// itself hold blanks and parentheses.
bool ParseStat(const QByteArray& Stat, TProcessEntry& Entry)
{
    const qsizetype Open = Stat.indexOf('(');
    const qsizetype Close = Stat.lastIndexOf(')');
    if (Open < 0 || Close < Open)
        return false;
    bool Ok = false;
    Entry.ProcessId = Stat.left(Open).trimmed().toLongLong(&Ok);
    if (!Ok)
        return false;
    Entry.ExeFile = QString::fromUtf8(Stat.mid(Open + 1, Close - Open - 1));
    const QList<QByteArray> Fields = Stat.mid(Close + 1).simplified().split(' ');
    if (Fields.size() <= ThreadsField)
        return false;
    Entry.ParentProcessId = Fields.at(ParentField).toLongLong(&Ok);
    Entry.BasePriority = Fields.at(PriorityField).toInt();
    Entry.ThreadCount = Fields.at(ThreadsField).toInt();
    return Ok;
}

}  // namespace

QList<TProcessEntry> TakeProcessSnapshot(const QString& ProcRoot)
{
    QList<TProcessEntry> Result;
    const QDir Root(ProcRoot);
    for (const QString& Name : Root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool IsPid = false;
        Name.toLongLong(&IsPid);
        QByteArray Stat;
        TProcessEntry Entry;
        // A process may end between the listing and the read: it is left out.
        if (!IsPid || !ReadSmallFile(Root.filePath(Name + QStringLiteral("/stat")), Stat) || !ParseStat(Stat, Entry))
            continue;
        QByteArray Comm;
        if (ReadSmallFile(Root.filePath(Name + QStringLiteral("/comm")), Comm))
            Entry.ExeFile = QString::fromUtf8(Comm.trimmed());
        Result.append(Entry);
    }
    return Result;
}

qint64 CurrentProcessId()
{
    return qint64(getpid());
}
