#pragma once
// A task of a script engine on a worker thread: a routine run in the
// background whose result goes to a completion routine, or a one-shot timer
// that runs a routine when its time is up. The completion runs on the main
// thread through the Qt event loop (directly on the worker when the process
// has no QCoreApplication). A task frees itself once its end has run.

#include "pressbench/script/engine/engine.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class THtAsync : public QObject
{
    Q_OBJECT

public:
    // Func nullptr: a timer of SleepTime milliseconds. The task is filed in
    // the engine's pending tasks before it starts.
    static THtAsync* Start(THtScriptParser& Engine, TScriptFunc* Func, TScriptFunc* After, int SleepTime,
                           TVariantArray Params);

    TScriptFunc* After() const { return FAfter; }
    bool Cleared() const { return FCleared; }
    // Its completion will not run; a waiting timer ends at once.
    void Cancel();
    // Ends a timer's wait early.
    void Wake();

private:
    THtAsync(THtScriptParser& Engine, TScriptFunc* Func, TScriptFunc* After, int SleepTime, TVariantArray Params);
    ~THtAsync() override;

    void Execute();
    void DoTerminate();
    void ExecAfter();

    std::shared_ptr<THtEngineLink> FLink;  // the engine while it lives
    TScriptFunc* const FFunc;
    TScriptFunc* const FAfter;
    const int FSleepTime;
    TVariantArray FParams;
    Variant FRes = Variant::Null();
    std::atomic<bool> FCleared = false;
    std::mutex FEventLock;
    std::condition_variable FEvent;
    bool FSignalled = false;
};
