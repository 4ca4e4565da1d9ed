#pragma once
// The engine's side of a debugger that lives in a host: the hooks the engine
// calls, the commands a host implements on top of the engine's stepping
// operations, the process-wide default debugger and the registry of
// variable visualizers that render values as HTML for a debugger's panes.

#include "pressbench/script/engine/script_console.h"
#include "pressbench/script/engine/variant.h"

#include "platform/core/errors.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class THtScriptParser;
class THtScriptDebuggerVisualizer;
class THtXMLNode;
class TExVariable;
class TScriptFunc;

// The host's debugger window; the engine only holds it.
class IHtDebuggerWindow
{
public:
    virtual ~IHtDebuggerWindow() = default;
};

class THtScriptDebugger
{
public:
    explicit THtScriptDebugger(std::shared_ptr<IHtDebuggerWindow> AWindow = {}) : FWindow(std::move(AWindow)) {}
    virtual ~THtScriptDebugger() = default;
    THtScriptDebugger(const THtScriptDebugger&) = delete;
    THtScriptDebugger& operator=(const THtScriptDebugger&) = delete;

    const std::shared_ptr<IHtDebuggerWindow>& Window() const { return FWindow; }
    // The exception last taken over; the engine does not report it again.
    const Exception* CurrentException = nullptr;

    // Hooks the engine calls.
    virtual void OnCreate(THtScriptParser&) {}
    virtual void OnDestroy(THtScriptParser&) {}
    virtual void OnRun(THtScriptParser&) {}
    virtual void OnRunFunction(THtScriptParser&, TScriptFunc&, const TVariantArray&) {}
    virtual void OnStop(THtScriptParser&) {}
    virtual void OnPause(THtScriptParser&) {}
    virtual void OnResume(THtScriptParser&) {}
    virtual void OnException(THtScriptParser&, const Exception&) {}
    // Called over and over while paused; IsMain: on the process's main thread.
    virtual void ProcessMessages(THtScriptParser&, bool /*IsMain*/) {}
    virtual void OnConsoleLog(THtScriptParser&, THtConsoleMessageType, const QString&) {}

    // The host debugger's own entry points; the engine never calls them.
    virtual bool Paused() = 0;
    virtual std::vector<std::uint8_t> GetLinesAttributes(const QString& ScriptUnitName) = 0;
    virtual void ToggleBreakpoint(const QString& ScriptUnitName, int Line) = 0;
    virtual THtXMLNode* GetBreakpoints() = 0;
    virtual void SetBreakpoint(const QString& ScriptUnitName, int Line, int PassCount, const QString& Condition,
                               const QString& ScriptID) = 0;
    virtual QString GetDebugVariable(const QString& S) = 0;
    virtual QString GetDebugObject(std::int64_t ObjectAddr, int Level) = 0;
    virtual void ContinueExecution() = 0;
    virtual void RuntoCursor(const QString& ScriptUnitName, int Line) = 0;
    virtual void RunUntilReturn() = 0;
    virtual void StepOver() = 0;
    virtual void TraceInto() = 0;
    virtual QString Evaluate(const QString& AExpression) = 0;
    virtual void GetStack(QStringList& L) = 0;

    // The debugger of engines without their own; nothing in the system sets
    // one. The debugger is not owned.
    static THtScriptDebugger* DefaultDebugger();
    static void SetDefaultDebugger(THtScriptDebugger* Debugger);

    // Visualizers by type name (case ignored); a second registration of a
    // name replaces the first.
    static void RegisterVisualizer(const QString& TypeName, std::unique_ptr<THtScriptDebuggerVisualizer> Value);
    static THtScriptDebuggerVisualizer* GetTypeVisualizer(const QString& TypeName);
    static THtScriptDebuggerVisualizer* GetVariableVisualizer(TExVariable& EV);

private:
    std::shared_ptr<IHtDebuggerWindow> FWindow;
};

// Start-up and shutdown of the visualizer registry: "TObject", "TColor",
// "boolean" and "TStringList".
void RegisterDebuggerVisualizers();
void UnregisterDebuggerVisualizers();
int DebuggerVisualizerCount();
