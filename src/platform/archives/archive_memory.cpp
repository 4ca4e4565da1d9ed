/*
 * Drives one TArchiveWalk over the caller's bytes and gathers the pieces of each file in a buffer
 * that is handed over only once the entry has been read whole.
 */
#include "platform/archives/archive_memory.h"

#include "platform/archives/archive_walk.h"

using namespace ArchiveDetail;

TArchiveLimits MemoryArchiveLimits()
{
    TArchiveLimits Limits;
    Limits.MaxEntries = 10000;
    Limits.MaxEntrySize = qint64(256) << 20;
    Limits.MaxTotalSize = qint64(512) << 20;
    Limits.MaxRatio = 200;
    Limits.RatioFloor = qint64(1) << 20;
    return Limits;
}

void UnpackArchiveToMemory(const QString& Name, const QByteArray& Data, const TMemoryEntryEvent& OnEntry,
                           const TArchiveLimits& Limits)
{
    TArchiveWalk Walk({Name, &Data}, Limits);
    TCheckedEntry Entry;
    // Lives across all entries, so ReadData bounds their sum as well as each one.
    qint64 Total = 0;
    while (Walk.Next(Entry)) {
        if (Entry.IsFolder)
            continue;
        QByteArray Content;
        Walk.ReadData(Entry, Total, [&Content](const char* Data, qsizetype Size) { Content.append(Data, Size); });
        OnEntry(Entry.Segments.join(u'/'), std::move(Content));
    }
}
