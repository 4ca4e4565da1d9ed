/*
 * Carries a task from its start to its own deletion. A detached worker goes through Execute and
 * then DoTerminate, which hands ExecAfter to the event loop or calls it itself. The routine and
 * the completion both reach the engine through the shared link, under its lock, and are skipped
 * once the engine pointer there is null. ExecAfter takes the task off the pending list before it
 * runs the completion.
 */
#include "script_async.h"

#include "pressbench/script/engine/object_handles.h"

#include <QCoreApplication>
#include <QDebug>

#include <chrono>
#include <thread>

THtAsync::THtAsync(THtScriptParser& Engine, TScriptFunc* Func, TScriptFunc* After, int SleepTime, TVariantArray Params)
    : FLink(Engine.Link()), FFunc(Func), FAfter(After), FSleepTime(std::max(SleepTime, 0)), FParams(std::move(Params))
{}

THtAsync::~THtAsync()
{
    ObjectHandles::Forget(this);
}

THtAsync* THtAsync::Start(THtScriptParser& Engine, TScriptFunc* Func, TScriptFunc* After, int SleepTime,
                          TVariantArray Params)
{
    auto* Task = new THtAsync(Engine, Func, After, SleepTime, std::move(Params));
    Engine.AddTask(Task);
    std::thread([Task] {
        Task->Execute();
        Task->DoTerminate();
    }).detach();
    return Task;
}

void THtAsync::Cancel()
{
    // Set before the wake, so a timer released early finds its completion barred in ExecAfter.
    FCleared = true;
    Wake();
}

void THtAsync::Wake()
{
    {
        // A wake that comes before the wait has begun is not lost, because wait_for tests the flag
        // first and returns at once.
        const std::lock_guard Guard(FEventLock);
        FSignalled = true;
    }
    FEvent.notify_all();
}

void THtAsync::Execute()
{
    if (!FFunc) {
        std::unique_lock Lock(FEventLock);
        FEvent.wait_for(Lock, std::chrono::milliseconds(FSleepTime), [this] { return FSignalled; });
        return;
    }
    // The engine runs one script activity at a time: the routine waits for
    // the lock, and a destroyed engine is never touched.
    const std::lock_guard Running(FLink->Lock);
    if (THtScriptParser* Engine = FLink->Engine) {
        try {
            FRes = Engine->RunFunction(*FFunc, FParams);
        } catch (const std::exception&) {
            // A failed routine has no result, so its completion does not run.
            FRes = Variant::Null();
        }
    }
}

void THtAsync::DoTerminate()
{
    if (QCoreApplication* App = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            App, [this] { ExecAfter(); }, Qt::QueuedConnection);
    else
        ExecAfter();
}

void THtAsync::ExecAfter()
{
    {
        const std::shared_ptr<THtEngineLink> Link = FLink;
        const std::lock_guard Running(Link->Lock);
        if (THtScriptParser* Engine = Link->Engine) {
            Engine->RemoveTask(this);
            bool Run = FAfter && !FCleared;
            // A routine's result is added as the last argument: parameters (1, 2) and result 5
            // call the completion with (1, 2, 5). An empty or null result skips it, while a timer
            // passes its parameters alone.
            if (Run && FFunc) {
                Run = !FRes.IsEmpty() && !FRes.IsNull();
                if (Run)
                    FParams.push_back(FRes);
            }
            try {
                if (Run)
                    Engine->RunFunction(*FAfter, FParams);
            } catch (const std::exception& E) {
                // Nothing may leave a queued call of the event loop.
                qDebug().noquote() << E.what();
            }
        }
    }
    delete this;
}
