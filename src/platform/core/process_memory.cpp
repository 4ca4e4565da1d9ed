#include "platform/core/process_memory.h"

#include <cstdio>
#include <unistd.h>

qint64 ProcessResidentBytes()
{
    // statm: total and resident pages, first two of its numbers.
    std::FILE* File = std::fopen("/proc/self/statm", "re");
    if (!File)
        return 0;
    long long Total = 0, Resident = 0;
    const bool Read = std::fscanf(File, "%lld %lld", &Total, &Resident) == 2;
    std::fclose(File);
    const long Page = ::sysconf(_SC_PAGESIZE);
    return Read && Page > 0 ? qint64(Resident) * Page : 0;
}

qint64 PhysicalMemoryBytes()
{
    const long Pages = ::sysconf(_SC_PHYS_PAGES);
    const long Page = ::sysconf(_SC_PAGESIZE);
    return Pages > 0 && Page > 0 ? qint64(Pages) * Page : 0;
}
