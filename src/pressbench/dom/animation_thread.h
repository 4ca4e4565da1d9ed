#pragma once
// The animation clock "HTAnimation": every 10 ms it lets each registered
// document advance its animations by the elapsed time, runs the subscribed
// callbacks, and queues a repaint of the documents to the main thread. The
// layout engine derives the concrete thread, which steps and repaints its
// documents.
//
// Documents are stepped under the document-list lock and callbacks run under
// the callback-list lock, never both at once. Both locks are re-entrant, so
// the registration calls may be made from any thread, also from inside a
// step. Removals wait for the next tick, so callers never wait for a step.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class QObject;

// A subscribed callback: a method of an object, compared by both.
struct THtAnimationProc
{
    using TCode = void (*)(void* Data, int Step);

    // Step: the elapsed milliseconds, never less than the thread's Step.
    void operator()(int Step) const { Code(Data, Step); }
    friend bool operator==(const THtAnimationProc&, const THtAnimationProc&) = default;

    // The callback that calls (Object->*Method)(Step).
    template <auto Method, class T>
    static THtAnimationProc Of(T* Object)
    {
        return {[](void* Data, int Step) { (static_cast<T*>(Data)->*Method)(Step); }, Object};
    }

    TCode Code = nullptr;
    void* Data = nullptr;
};

// The engine runs inside a library whose host owns the main thread: repaints
// then run on the animation thread. False in the programs.
void SetHtInsideLibrary(bool Value);
bool HtInsideLibrary();

// Where the clock takes its time from: the steady clock and a sleep of one
// period by default; tests hand in one they advance themselves.
class IHtAnimationClock
{
public:
    virtual ~IHtAnimationClock() = default;
    virtual std::chrono::steady_clock::time_point Now() = 0;
    // Waits one period between ticks; returns at once after Wake.
    virtual void Sleep(std::chrono::milliseconds Period) = 0;
    // Called when the thread stops.
    virtual void Wake() = 0;
};

class TSteadyAnimationClock : public IHtAnimationClock
{
public:
    std::chrono::steady_clock::time_point Now() override;
    void Sleep(std::chrono::milliseconds Period) override;
    void Wake() override;

private:
    std::mutex FLock;
    std::condition_variable FWake;
    bool FWoken = false;
};

class TBaseAnimationThread;

// Stops the clock before the object goes, so that no tick reaches a
// half-destroyed subclass.
struct THtAnimationThreadDeleter
{
    void operator()(TBaseAnimationThread* Thread) const;
};

template <class T>
using THtAnimationThreadPtr = std::unique_ptr<T, THtAnimationThreadDeleter>;

class TBaseAnimationThread
{
public:
    TBaseAnimationThread(const TBaseAnimationThread&) = delete;
    TBaseAnimationThread& operator=(const TBaseAnimationThread&) = delete;
    virtual ~TBaseAnimationThread();

    // A new thread object of class T whose clock runs once T is complete.
    template <class T, class... TArgs>
    static THtAnimationThreadPtr<T> Create(TArgs&&... Args)
    {
        THtAnimationThreadPtr<T> Thread(new T(std::forward<TArgs>(Args)...));
        Thread->Start();
        return Thread;
    }

    // Terminates the clock and waits for it; later calls do nothing.
    void Stop();
    bool Terminated() const { return FTerminated.load(); }

    // Documents are untyped references of the subclass's own kind, never owned.
    void RegisterDoc(void* Doc);
    // The document is neither stepped nor repainted from now on; the next
    // tick drops it. A document calls it from its destructor.
    void UnregisterDoc(void* Doc);
    void Subscribe(const THtAnimationProc& Proc);
    // The next tick removes the first subscription equal to Proc.
    void Unsubscribe(const THtAnimationProc& Proc);

    const int Step = 10;  // tick period in ms
    // Ticks do nothing but sleep.
    std::atomic<bool> Disabled{false};

protected:
    // No clock: the steady clock.
    explicit TBaseAnimationThread(std::shared_ptr<IHtAnimationClock> Clock = nullptr);

    // Advances one document; sets Repaint when it must be repainted; False
    // drops it from the list.
    virtual bool StepDocument(void* Doc, int ElapsedMs, bool& Repaint) = 0;
    virtual void RepaintDocument(void* Doc) = 0;

private:
    // What a queued repaint reaches: the thread until it stops.
    struct TRepaintGate
    {
        std::recursive_mutex Lock;
        TBaseAnimationThread* Owner = nullptr;
    };
    struct TRelayDeleter
    {
        void operator()(QObject* Relay) const;
    };
    using TClock = std::chrono::steady_clock;

    void Start();
    void Execute();
    void Tick(TClock::time_point& Last);
    void StepDocuments(int ElapsedMs, bool& Repaint);
    void RunSubscriptions(int ElapsedMs);
    void RepaintAll();
    void QueueRepaint();
    bool PendingRemoval(void* Doc) const;

    std::vector<void*> Unr;             // documents whose removal is pending
    std::vector<THtAnimationProc> Unp;  // subscriptions whose removal is pending
    std::vector<void*> Docs;
    std::vector<THtAnimationProc> Procs;
    mutable std::recursive_mutex FDocsLock;  // Docs and Unr
    std::recursive_mutex FProcsLock;         // Procs and Unp
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FRepaintQueued{false};  // one queued repaint at a time
    std::shared_ptr<IHtAnimationClock> FClock;
    std::shared_ptr<TRepaintGate> FGate;
    std::unique_ptr<QObject, TRelayDeleter> FRelay;  // lives in the main thread
    std::thread FThread;
};
