/*
 * Runs a background thread that wakes at intervals, advances the registered documents, calls the
 * subscribed procedures and repaints if a document asked for it. Execute() loops over Sleep() and
 * Tick(); the repaint happens on this thread when HtInsideLibrary() is set, otherwise through a
 * call queued to the relay object's thread. Registration may come from other threads: documents
 * and procedures each have their own lock, and removals are only noted, then carried out at the
 * next pass. Stop() must run before the object goes away.
 */
#include "pressbench/dom/animation_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <pthread.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <exception>

namespace {

std::atomic<bool> InsideLibrary{false};

// Runs Body; a failure goes to the debugger output (stderr) and answers False.
template <class TBody>
bool Guarded(TBody&& Body)
{
    try {
        Body();
        return true;
    } catch (const std::exception& E) {
        std::fprintf(stderr, "HtAnimationThread: %s\n", E.what());
    } catch (...) {
        std::fprintf(stderr, "HtAnimationThread: unknown exception\n");
    }
    return false;
}

}  // namespace

void SetHtInsideLibrary(bool Value)
{
    InsideLibrary.store(Value);
}

bool HtInsideLibrary()
{
    return InsideLibrary.load();
}

void THtAnimationThreadDeleter::operator()(TBaseAnimationThread* Thread) const
{
    // Stopping here, while the object is still whole, matters for derived classes: the base
    // destructor calls Stop() too, but by then the derived part that a running tick may use is
    // gone.
    Thread->Stop();
    delete Thread;
}

std::chrono::steady_clock::time_point TSteadyAnimationClock::Now()
{
    return std::chrono::steady_clock::now();
}

void TSteadyAnimationClock::Sleep(std::chrono::milliseconds Period)
{
    std::unique_lock Lock(FLock);
    // The predicate covers spurious wake-ups and a Wake() that comes before the wait. Nothing here
    // resets FWoken, so later sleeps return at once.
    FWake.wait_for(Lock, Period, [this] { return FWoken; });
}

void TSteadyAnimationClock::Wake()
{
    std::lock_guard Lock(FLock);
    FWoken = true;
    FWake.notify_all();
}

void TBaseAnimationThread::TRelayDeleter::operator()(QObject* Relay) const
{
    // Queued repaints may still be on their way to it in the main thread.
    if (Relay->thread() == QThread::currentThread())
        delete Relay;
    else
        Relay->deleteLater();
}

TBaseAnimationThread::TBaseAnimationThread(std::shared_ptr<IHtAnimationClock> Clock)
    : FClock(Clock ? std::move(Clock) : std::make_shared<TSteadyAnimationClock>()),
      FGate(std::make_shared<TRepaintGate>()), FRelay(new QObject)
{
    // Queued repaints hold their own share of the gate, so it can outlive this object and tell
    // them that the owner is gone.
    FGate->Owner = this;
    if (QCoreApplication* App = QCoreApplication::instance())
        FRelay->moveToThread(App->thread());
}

TBaseAnimationThread::~TBaseAnimationThread()
{
    Stop();
}

void TBaseAnimationThread::Start()
{
    FThread = std::thread([this] { Execute(); });
}

void TBaseAnimationThread::Stop()
{
    // The flag is set before Wake(), so the woken loop sees it and leaves. Clearing Owner under
    // the gate's lock waits for a queued repaint in progress and turns later ones into no-ops. The
    // join means this must not be called on the animation thread; a second call finds nothing to
    // join.
    FTerminated = true;
    {
        std::lock_guard Lock(FGate->Lock);
        FGate->Owner = nullptr;
    }
    FClock->Wake();
    if (FThread.joinable())
        FThread.join();
}

void TBaseAnimationThread::RegisterDoc(void* Doc)
{
    std::lock_guard Lock(FDocsLock);
    // Registering again before the next pass cancels a pending removal.
    Unr.erase(std::remove(Unr.begin(), Unr.end(), Doc), Unr.end());
    if (std::find(Docs.begin(), Docs.end(), Doc) == Docs.end())
        Docs.push_back(Doc);
}

void TBaseAnimationThread::UnregisterDoc(void* Doc)
{
    // Docs is left alone, so a step that unregisters a document does not shift the list under the
    // loop in StepDocuments(). From another thread this waits for a running pass; afterwards the
    // document is neither stepped nor painted unless registered again.
    std::lock_guard Lock(FDocsLock);
    if (!PendingRemoval(Doc))
        Unr.push_back(Doc);
}

void TBaseAnimationThread::Subscribe(const THtAnimationProc& Proc)
{
    std::lock_guard Lock(FProcsLock);
    Procs.push_back(Proc);
}

void TBaseAnimationThread::Unsubscribe(const THtAnimationProc& Proc)
{
    std::lock_guard Lock(FProcsLock);
    Unp.push_back(Proc);
}

bool TBaseAnimationThread::PendingRemoval(void* Doc) const
{
    // Callers such as StepDocuments() already hold this lock, so it has to be a recursive mutex.
    std::lock_guard Lock(FDocsLock);
    return std::find(Unr.begin(), Unr.end(), Doc) != Unr.end();
}

void TBaseAnimationThread::Execute()
{
    pthread_setname_np(pthread_self(), "HTAnimation");
    TClock::time_point Last = FClock->Now();
    // The sleep comes first, also after a failure: a document that keeps
    // failing must not spin the clock.
    for (;;) {
        FClock->Sleep(std::chrono::milliseconds(Step));
        if (FTerminated)
            break;
        Guarded([&] { Tick(Last); });
    }
}

void TBaseAnimationThread::Tick(TClock::time_point& Last)
{
    const TClock::time_point Now = FClock->Now();
    // Last is not moved on here, so the first tick after a disabled spell counts the whole spell
    // as elapsed time.
    if (Disabled)
        return;
    const long long Ms = std::chrono::duration_cast<std::chrono::milliseconds>(Now - Last).count();
    const int Elapsed = int(std::clamp<long long>(Ms, 0, INT_MAX));
    bool Repaint = false;
    // Documents get at least 1 ms and procedures at least Step, even when the clock has not moved.
    StepDocuments(std::max(Elapsed, 1), Repaint);
    RunSubscriptions(std::max(Elapsed, Step));
    Last = Now;
    if (!Repaint)
        return;
    if (HtInsideLibrary())
        RepaintAll();
    else
        QueueRepaint();
}

void TBaseAnimationThread::StepDocuments(int ElapsedMs, bool& Repaint)
{
    std::lock_guard Lock(FDocsLock);
    for (void* Doc : Unr)
        Docs.erase(std::remove(Docs.begin(), Docs.end(), Doc), Docs.end());
    Unr.clear();
    // By index: a step may register documents, which appends to Docs.
    for (std::size_t I = 0; I < Docs.size();) {
        void* Doc = Docs[I];
        // A document whose step answers false is dropped; one awaiting removal is skipped and
        // stays until the next pass clears it.
        if (PendingRemoval(Doc) || StepDocument(Doc, ElapsedMs, Repaint))
            ++I;
        else
            Docs.erase(Docs.begin() + std::ptrdiff_t(I));
    }
}

void TBaseAnimationThread::RunSubscriptions(int ElapsedMs)
{
    std::lock_guard Lock(FProcsLock);
    for (const THtAnimationProc& Proc : Unp) {
        const auto It = std::find(Procs.begin(), Procs.end(), Proc);
        if (It != Procs.end())
            Procs.erase(It);
    }
    Unp.clear();
    for (std::size_t I = 0; I < Procs.size();) {
        // A copy is called, since the call may change Procs and move its elements. A procedure
        // that throws is dropped for good.
        const THtAnimationProc Proc = Procs[I];
        if (Guarded([&] { Proc(ElapsedMs); }))
            ++I;
        else
            Procs.erase(Procs.begin() + std::ptrdiff_t(I));
    }
}

void TBaseAnimationThread::RepaintAll()
{
    std::lock_guard Lock(FDocsLock);
    for (std::size_t I = 0; I < Docs.size() && !FTerminated; ++I) {
        void* Doc = Docs[I];
        if (PendingRemoval(Doc))
            continue;
        try {
            RepaintDocument(Doc);
        } catch (...) {
            // A document that fails to paint is left for the next repaint.
        }
    }
}

void TBaseAnimationThread::QueueRepaint()
{
    // At most one repaint waits in the queue, so a busy main thread does not collect a backlog.
    if (FRepaintQueued.exchange(true))
        return;
    // The relay lives in the main thread; the gate keeps a late call away
    // from a thread object that has stopped.
    QMetaObject::invokeMethod(
        FRelay.get(),
        [Gate = FGate] {
            std::lock_guard Lock(Gate->Lock);
            if (TBaseAnimationThread* Owner = Gate->Owner) {
                // Cleared before painting, so a tick that comes during the repaint can queue the
                // next one.
                Owner->FRepaintQueued = false;
                Owner->RepaintAll();
            }
        },
        Qt::QueuedConnection);
}
