// The engine's list of pending background tasks.

#include "script_async.h"

#include <algorithm>

void THtScriptParser::AddTask(THtAsync* Task)
{
    const std::lock_guard Guard(FTaskLock);
    // A newer task for the same completion replaces the older ones.
    for (THtAsync* Pending : FThreads)
        if (Pending->After() == Task->After() && !Pending->Cleared())
            Pending->Cancel();
    FThreads.push_back(Task);
}

void THtScriptParser::RemoveTask(THtAsync* Task)
{
    const std::lock_guard Guard(FTaskLock);
    FThreads.erase(std::remove(FThreads.begin(), FThreads.end(), Task), FThreads.end());
}

bool THtScriptParser::CancelTask(const QObject* Obj)
{
    const std::lock_guard Guard(FTaskLock);
    const auto It = std::find(FThreads.begin(), FThreads.end(), Obj);
    if (It == FThreads.end())
        return false;
    (*It)->Cancel();
    return true;
}

int THtScriptParser::PendingTaskCount()
{
    const std::lock_guard Guard(FTaskLock);
    return int(FThreads.size());
}

void THtScriptParser::DetachTasks()
{
    // Script code still running on this engine, also a script paused in the
    // debugger, stops at its next check; the engine is let go only when no
    // thread is inside it.
    Halt();
    FLink->Lock.LockIdle();
    FLink->Engine = nullptr;
    FLink->Lock.unlock();
    const std::lock_guard Guard(FTaskLock);
    for (THtAsync* Task : FThreads)
        Task->Wake();
    FThreads.clear();
}
