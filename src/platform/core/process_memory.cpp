#include "platform/core/process_memory.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <alloca.h>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Layout budgets read the resident size often: statm stays open and is
// read again from its start, one system call a reading. A forked child
// opens its own.
struct TStatm
{
    std::mutex Lock;
    int File = -1;
    pid_t Owner = 0;
};

qint64 ReadResidentPages()
{
    static TStatm Statm;
    const std::lock_guard<std::mutex> Guard(Statm.Lock);
    const pid_t Self = ::getpid();
    if (Statm.File >= 0 && Statm.Owner != Self) {
        ::close(Statm.File);
        Statm.File = -1;
    }
    if (Statm.File < 0) {
        Statm.File = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
        Statm.Owner = Self;
    }
    if (Statm.File < 0)
        return -1;
    char Text[128];
    const ssize_t Size = ::pread(Statm.File, Text, sizeof(Text) - 1, 0);
    if (Size <= 0)
        return -1;
    Text[Size] = 0;
    // statm: total and resident pages, first two of its numbers.
    char* End = nullptr;
    std::strtoll(Text, &End, 10);
    char* Rest = End;
    const long long Resident = End == Text ? 0 : std::strtoll(Rest, &End, 10);
    return End == Text || End == Rest ? -1 : qint64(Resident);
}

// The smaller of two limits where 0 stands for none.
qint64 Least(qint64 A, qint64 B)
{
    return A > 0 && (B <= 0 || A < B) ? A : B;
}

// A limit file of a control group: bytes, or "max" (and, in the older
// hierarchy, a number near 2^63) for none.
qint64 ReadLimitFile(const QString& AName)
{
    QFile File(AName);
    if (!File.open(QIODevice::ReadOnly))
        return 0;
    bool Ok = false;
    const qint64 Value = File.read(32).trimmed().toLongLong(&Ok);
    return Ok && Value > 0 && Value < (qint64(1) << 62) ? Value : 0;
}

// The least limit named AFile of the group at APath under ARoot and of its
// ancestors: a parent's limit holds for its children as well.
qint64 GroupLimit(const QString& ARoot, QString APath, const QString& AFile)
{
    qint64 Limit = 0;
    for (;;) {
        if (APath.endsWith(u'/'))
            APath.chop(1);
        Limit = Least(Limit, ReadLimitFile(ARoot + APath + u'/' + AFile));
        if (APath.isEmpty())
            return Limit;
        APath.truncate(APath.lastIndexOf(u'/'));
    }
}

// The memory limit of the process's control group, in the unified
// hierarchy ("0::/path") or the memory controller's own ("4:memory:/path").
qint64 ControlGroupLimit()
{
    QFile File(QStringLiteral("/proc/self/cgroup"));
    if (!File.open(QIODevice::ReadOnly))
        return 0;
    qint64 Limit = 0;
    const QList<QByteArray> Lines = File.read(65536).split('\n');
    for (const QByteArray& Line : Lines) {
        const QList<QByteArray> Fields = Line.split(':');
        if (Fields.size() < 3)
            continue;
        const QString Path = QString::fromLocal8Bit(Line.mid(Fields[0].size() + Fields[1].size() + 2));
        if (Fields[0] == "0" && Fields[1].isEmpty())
            Limit = Least(Limit, GroupLimit(QStringLiteral("/sys/fs/cgroup"), Path, QStringLiteral("memory.max")));
        else if (Fields[1].split(',').contains("memory"))
            Limit = Least(Limit, GroupLimit(QStringLiteral("/sys/fs/cgroup/memory"), Path,
                                            QStringLiteral("memory.limit_in_bytes")));
    }
    return Limit;
}

qint64 ResourceLimit(int AResource)
{
    struct rlimit Limit
    {};
    if (::getrlimit(AResource, &Limit) != 0 || Limit.rlim_cur == RLIM_INFINITY)
        return 0;
    return Limit.rlim_cur > rlim_t(std::numeric_limits<qint64>::max()) ? 0 : qint64(Limit.rlim_cur);
}

}  // namespace

qint64 ProcessResidentBytes()
{
    const qint64 Pages = ReadResidentPages();
    const long Page = ::sysconf(_SC_PAGESIZE);
    return Pages >= 0 && Page > 0 ? Pages * Page : 0;
}

qint64 PhysicalMemoryBytes()
{
    const long Pages = ::sysconf(_SC_PHYS_PAGES);
    const long Page = ::sysconf(_SC_PAGESIZE);
    return Pages > 0 && Page > 0 ? qint64(Pages) * Page : 0;
}

qint64 ProcessMemoryLimitBytes()
{
    // Every conversion asks, and the walk up the group's folders opens a
    // file per level: the group is read once, when the process first asks.
    static const qint64 Group = ControlGroupLimit();
    return Least(Least(ResourceLimit(RLIMIT_AS), ResourceLimit(RLIMIT_DATA)), Group);
}

void ReserveMainThreadStack(qint64 ABytes)
{
    const qint64 Limit = ResourceLimit(RLIMIT_STACK);
    const std::size_t Bytes = std::size_t(Limit > 0 ? std::min(ABytes, Limit / 2) : ABytes);
    auto* Block = static_cast<volatile char*>(alloca(Bytes));
    // From the top down, the way the stack grows.
    for (std::size_t Offset = Bytes; Offset >= 4096; Offset -= 4096)
        Block[Offset - 1] = 0;
}
