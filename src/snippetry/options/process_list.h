#pragma once
// Whether the program was started as a service, told from its ancestry in a
// snapshot of the system's processes. On this platform no process is the
// service control manager, so the live answer is always false.

#include "platform/processes/process_snapshot.h"
#include "snippetry/foundation/generic_hash.h"

#include <QString>

class TProcessList
{
public:
    TProcessList() = default;
    TProcessList(const TProcessList&) = delete;
    TProcessList& operator=(const TProcessList&) = delete;

    // Adds a copy of every process of a snapshot, keyed by its id; an
    // unreadable process table leaves the list empty.
    void CreateSnapshot(const QString& ProcRoot = QStringLiteral("/proc"));
    // Adds (or replaces) one entry.
    void Add(const TProcessEntry& Entry);
    // The entry of that id; null when none.
    const TProcessEntry* FindProcess(qint64 ProcessId) const;
    int Count() const { return FList.Count(); }

private:
    THash<qint64, TProcessEntry*> FList{true};  // owns the copies
};

// Parent "services.exe" and grandparent "winlogon.exe" or "wininit.exe"
// (letter case ignored); false when one of the three is missing.
bool IsRunningAsService(const TProcessList& List, qint64 ProcessId);
// The answer for the running process from a fresh snapshot.
bool IsRunningAsService();
