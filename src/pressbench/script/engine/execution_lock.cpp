#include "execution_lock.h"

#include <utility>

void THtExecutionLock::Acquire(std::unique_lock<std::mutex>& Guard, int Depth, bool WaitForParked)
{
    const std::thread::id Me = std::this_thread::get_id();
    if (FOwner == Me) {
        FDepth += Depth;
        return;
    }
    FReleased.wait(Guard, [&] { return FOwner == std::thread::id() && !(WaitForParked && FParked > 0); });
    FOwner = Me;
    FDepth = Depth;
}

void THtExecutionLock::lock()
{
    std::unique_lock Guard(FMutex);
    Acquire(Guard, 1, false);
}

// Waiters are woken while the mutex is held: an engine's teardown may free
// the lock as soon as it gets it.
void THtExecutionLock::unlock()
{
    const std::lock_guard Guard(FMutex);
    if (--FDepth > 0)
        return;
    FOwner = std::thread::id();
    FReleased.notify_all();
}

int THtExecutionLock::Park()
{
    const std::lock_guard Guard(FMutex);
    if (FOwner != std::this_thread::get_id())
        return 0;
    ++FParked;
    FOwner = std::thread::id();
    FReleased.notify_all();
    return std::exchange(FDepth, 0);
}

void THtExecutionLock::Unpark(int Depth)
{
    if (Depth == 0)
        return;
    std::unique_lock Guard(FMutex);
    // Still counted as parked while waiting, so a teardown keeps waiting.
    Acquire(Guard, Depth, false);
    --FParked;
}

void THtExecutionLock::LockIdle()
{
    std::unique_lock Guard(FMutex);
    Acquire(Guard, 1, true);
}
