#include "platform/core/process_memory.h"

#include <cstdlib>
#include <fcntl.h>
#include <mutex>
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
