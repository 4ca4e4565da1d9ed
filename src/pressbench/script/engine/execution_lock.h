#pragma once
// The lock that lets one thread at a time run script code of an engine.
// Its owner may take it again (script calls nest). A thread paused in the
// debugger parks it, so that the host can evaluate expressions or run
// routines from another thread meanwhile, and takes it back at the same
// depth before it goes on.

#include <condition_variable>
#include <mutex>
#include <thread>

class THtExecutionLock
{
public:
    void lock();
    void unlock();
    // Called by the owner: lets go of every level; returns how many it held
    // (0 when the calling thread does not hold the lock).
    int Park();
    // Takes the lock back at Depth levels; Depth 0 does nothing.
    void Unpark(int Depth);
    // Waits until no thread holds the lock or has parked it, then holds it
    // (an engine's teardown); the owner just takes it once more.
    void LockIdle();

private:
    void Acquire(std::unique_lock<std::mutex>& Guard, int Depth, bool WaitForParked);

    std::mutex FMutex;
    std::condition_variable FReleased;
    std::thread::id FOwner;
    int FDepth = 0;
    int FParked = 0;
};
