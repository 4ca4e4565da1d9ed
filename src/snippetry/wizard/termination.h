#pragma once
// A request to end the program. Qt drops a quit asked for while no event
// loop runs (the wizard runs modally before main() enters its loop), so the
// request is kept as a flag as well: a running wizard closes at once, a
// wizard about to start does not start, and main() checks the flag before
// it enters the application's loop.

#include <functional>

bool TerminationRequested();

// Sets the flag, closes the running wizards and queues a quit for the
// application's loop.
void RequestTermination();

// Forgets an earlier request (several start-ups in one test process).
void ClearTerminationRequest();

// Runs Handler when termination is requested while the watch lives.
class TTerminationWatch
{
public:
    explicit TTerminationWatch(std::function<void()> Handler);
    ~TTerminationWatch();
    TTerminationWatch(const TTerminationWatch&) = delete;
    TTerminationWatch& operator=(const TTerminationWatch&) = delete;

    void Notify();

private:
    std::function<void()> FHandler;
};
