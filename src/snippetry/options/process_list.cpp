#include "snippetry/options/process_list.h"

namespace {

bool SameName(const QString& Name, const char* Wanted)
{
    return Name.compare(QLatin1String(Wanted), Qt::CaseInsensitive) == 0;
}

}  // namespace

void TProcessList::CreateSnapshot(const QString& ProcRoot)
{
    for (const TProcessEntry& Entry : TakeProcessSnapshot(ProcRoot))
        Add(Entry);
}

void TProcessList::Add(const TProcessEntry& Entry)
{
    FList.Put(Entry.ProcessId, new TProcessEntry(Entry));
}

const TProcessEntry* TProcessList::FindProcess(qint64 ProcessId) const
{
    return FList.Get(ProcessId);
}

bool IsRunningAsService(const TProcessList& List, qint64 ProcessId)
{
    const TProcessEntry* const Current = List.FindProcess(ProcessId);
    const TProcessEntry* const Parent = Current ? List.FindProcess(Current->ParentProcessId) : nullptr;
    const TProcessEntry* const GrandParent = Parent ? List.FindProcess(Parent->ParentProcessId) : nullptr;
    if (!GrandParent)
        return false;
    return SameName(Parent->ExeFile, "services.exe")
           && (SameName(GrandParent->ExeFile, "winlogon.exe") || SameName(GrandParent->ExeFile, "wininit.exe"));
}

bool IsRunningAsService()
{
    TProcessList List;
    List.CreateSnapshot();
    return IsRunningAsService(List, CurrentProcessId());
}
