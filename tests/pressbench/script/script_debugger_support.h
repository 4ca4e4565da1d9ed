#pragma once
// A host debugger for the tests: it records what the engine tells it and
// implements the host's commands on the engine's stepping operations and
// the visualizers. Attached to one engine as its instance debugger.

#include "pressbench/script/debug/script_debugger.h"
#include "pressbench/script/debug/visualizers.h"
#include "pressbench/script/engine/engine.h"
#include "pressbench/script/engine/object_handles.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/xml_node.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// Every wait of the tests on another thread ends after this long.
inline constexpr std::chrono::seconds TestWaitLimit{30};

struct TDebugStop
{
    int Line = 0;
    int Depth = 0;  // script routines and host calls running
};

class TTestDebugger : public THtScriptDebugger
{
public:
    explicit TTestDebugger(THtScriptParser& AEngine) : Engine(AEngine) { Engine.InstanceDebugger = this; }
    ~TTestDebugger() override
    {
        if (Destroys == 0)
            Engine.InstanceDebugger = nullptr;
    }

    // Run on the script's thread at every round of a pause, with the stops
    // so far; unset, the script goes on at once. A host that drives the
    // engine from another thread leaves it unset and sets Remote.
    std::function<void(THtScriptParser&)> AtPause;
    bool Remote = false;
    // Takes over every reported exception, so it is reported once.
    bool TakeOverExceptions = true;

    // What the engine told.
    std::vector<TDebugStop> Stops;
    std::vector<std::pair<THtConsoleMessageType, QString>> Console;
    int Exceptions = 0;
    int Resumes = 0;
    int Runs = 0;
    int RunFunctions = 0;
    int Creates = 0;
    int Destroys = 0;

    void OnCreate(THtScriptParser&) override { ++Creates; }
    void OnDestroy(THtScriptParser&) override { ++Destroys; }
    void OnRun(THtScriptParser&) override { ++Runs; }
    void OnRunFunction(THtScriptParser&, TScriptFunc&, const TVariantArray&) override { ++RunFunctions; }
    void OnPause(THtScriptParser& Sender) override
    {
        {
            const std::lock_guard Guard(FLock);
            Stops.push_back({Sender.CurrentLine(), int(Sender.DebugStack.size())});
        }
        FChanged.notify_all();
    }
    void OnResume(THtScriptParser&) override
    {
        const std::lock_guard Guard(FLock);
        ++Resumes;
    }
    void OnException(THtScriptParser&, const Exception& E) override
    {
        ++Exceptions;
        if (TakeOverExceptions)
            CurrentException = &E;
    }
    void ProcessMessages(THtScriptParser& Sender, bool IsMain) override
    {
        {
            const std::lock_guard Guard(FLock);
            ++FRounds;
            FRoundsOnMain += IsMain ? 1 : 0;
        }
        FChanged.notify_all();
        if (Remote)
            return;
        if (AtPause)
            AtPause(Sender);
        else
            Sender.Continue();
    }
    void OnConsoleLog(THtScriptParser&, THtConsoleMessageType Type, const QString& S) override
    {
        Console.emplace_back(Type, S);
    }

    // Waits until the script has paused Count times in all; false when the
    // wait limit passed first.
    bool WaitForStops(size_t Count)
    {
        std::unique_lock Guard(FLock);
        return FChanged.wait_for(Guard, TestWaitLimit, [&] { return Stops.size() >= Count; });
    }
    // Waits for a round of the pause loop; false when the wait limit passed
    // first. OnMain tells whether every round so far ran on the main thread.
    bool WaitForRound(bool& OnMain)
    {
        std::unique_lock Guard(FLock);
        const bool Came = FChanged.wait_for(Guard, TestWaitLimit, [&] { return FRounds > 0; });
        OnMain = FRounds == FRoundsOnMain;
        return Came;
    }
    TDebugStop LastStop()
    {
        const std::lock_guard Guard(FLock);
        return Stops.back();
    }

    // The host's commands.
    bool Paused() override { return Engine.Paused(); }
    std::vector<std::uint8_t> GetLinesAttributes(const QString& ScriptUnitName) override
    {
        const THtScriptUnit* Unit = Engine.UnitbyName(ScriptUnitName);
        return Unit ? Unit->GetLinesAttributes() : std::vector<std::uint8_t>();
    }
    void ToggleBreakpoint(const QString& ScriptUnitName, int Line) override
    {
        Engine.ToggleBreakpoint(ScriptUnitName, Line);
    }
    THtXMLNode* GetBreakpoints() override
    {
        QString XML = QStringLiteral("<breakpoints>");
        for (int i = 0; i < Engine.UnitCount(); ++i)
            for (int k = 0; k < Engine.GetUnit(i)->BreakpointCount(); ++k) {
                const THtBreakpoint* B = Engine.GetUnit(i)->GetBreakpoint(k);
                XML += QStringLiteral("<breakpoint unit=\"%1\" line=\"%2\"/>").arg(B->ScriptUnitName).arg(B->Line);
            }
        FBreakpoints = THtXMLNode::Create(XML + QStringLiteral("</breakpoints>"));
        return FBreakpoints.get();
    }
    void SetBreakpoint(const QString& ScriptUnitName, int Line, int PassCount, const QString& Condition,
                       const QString& ScriptID) override
    {
        if (THtBreakpoint* B = Engine.AddBreakPoint(ScriptUnitName, Line, PassCount, Condition))
            B->ScriptID = ScriptID;
    }
    QString GetDebugVariable(const QString& S) override
    {
        TExVariable* V = Engine.GetDebugVariable(S);
        if (!V)
            return {};
        if (THtScriptDebuggerVisualizer* Visualizer = GetVariableVisualizer(*V))
            return Visualizer->GetVariableValue(*V, 0);
        return THtScriptDebuggerVisualizer().GetVariableValue(*V, 0);
    }
    QString GetDebugObject(std::int64_t ObjectAddr, int Level) override
    {
        QObject* Obj = ObjectHandles::Lookup(std::uint64_t(ObjectAddr));
        return Obj ? THtScriptDebuggerObjectVisualizer::ObjectTable(Obj, Level) : QString();
    }
    void ContinueExecution() override { Engine.Continue(); }
    void RuntoCursor(const QString& ScriptUnitName, int Line) override { Engine.RuntoCursor(ScriptUnitName, Line); }
    void RunUntilReturn() override { Engine.RunUntilReturn(); }
    void StepOver() override { Engine.StepOver(); }
    void TraceInto() override { Engine.TraceInto(); }
    // A failing expression shows its message, as in a watch pane.
    QString Evaluate(const QString& AExpression) override
    {
        try {
            return Engine.Evaluate(AExpression).ToString();
        } catch (const Exception& E) {
            return E.Message();
        }
    }
    void GetStack(QStringList& L) override
    {
        for (const TScriptCallFrame& F : Engine.DebugStack)
            L << F.FunctionName;
    }

private:
    THtScriptParser& Engine;
    std::mutex FLock;
    std::condition_variable FChanged;
    std::unique_ptr<THtXMLNode> FBreakpoints;
    int FRounds = 0;
    int FRoundsOnMain = 0;
};

// Runs an engine's program on a thread of its own. Whatever a test leaves
// undone, the end halts the script and ends its pause before joining.
class TScriptThread
{
public:
    explicit TScriptThread(THtScriptParser& AEngine) : Engine(AEngine)
    {
        std::packaged_task<void()> Task([this] { Engine.Run(); });
        FDone = Task.get_future();
        FThread = std::thread(std::move(Task));
    }
    ~TScriptThread()
    {
        if (!FThread.joinable())
            return;
        // A run that had not started yet would clear one halt.
        do
            Engine.Halt();
        while (FDone.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready);
        FThread.join();
    }
    TScriptThread(const TScriptThread&) = delete;
    TScriptThread& operator=(const TScriptThread&) = delete;

    // Waits for the run's end; false when the wait limit passed first. A
    // failed run raises its error here.
    bool Finish()
    {
        if (FDone.wait_for(TestWaitLimit) != std::future_status::ready)
            return false;
        FThread.join();
        FDone.get();
        return true;
    }

private:
    THtScriptParser& Engine;
    std::future<void> FDone;
    std::thread FThread;
};
