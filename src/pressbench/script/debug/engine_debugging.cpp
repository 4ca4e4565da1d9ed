// The engine's stepping state machine, its breakpoints and the pause loop.

#include "script_debugger.h"

#include "pressbench/script/engine/engine.h"
#include "pressbench/script/engine/expression.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QThread>

#include <chrono>

namespace {

// How long one round of the pause loop waits for a mode change after the
// debugger pumped its messages; short, so a host's window stays responsive.
constexpr std::chrono::milliseconds PauseRound{5};

}  // namespace

THtScriptDebugger* THtScriptParser::Debugger() const
{
    return InstanceDebugger ? InstanceDebugger : THtScriptDebugger::DefaultDebugger();
}

void THtScriptParser::SetDebuggerMode(THtScriptDebuggerMode Mode)
{
    THtScriptDebuggerMode Old;
    {
        const std::lock_guard Guard(FModeLock);
        Old = FDebuggerMode.exchange(Mode);
    }
    FModeChanged.notify_all();
    THtScriptDebugger* D = Debugger();
    if (!D)
        return;
    if (Mode == sdmPaused && Old != sdmPaused)
        D->OnPause(*this);
    else if (Old == sdmPaused && Mode != sdmPaused)
        D->OnResume(*this);
}

int THtScriptParser::CurrentLine() const
{
    return CurrentExpression ? CurrentExpression->Line : -1;
}

int THtScriptParser::CurrentPos() const
{
    return CurrentExpression ? CurrentExpression->ScriptPos : -1;
}

THtScriptUnit* THtScriptParser::CurrentExpressionUnit() const
{
    return CurrentExpression && CurrentExpression->Unit ? CurrentExpression->Unit : FMainUnit;
}

void THtScriptParser::RecordStepStart()
{
    FDebugLastExecutedLine = CurrentLine();
    fDebugLastExecutedPos = CurrentPos();
    FDebugLastExecutedUnit = CurrentExpressionUnit();
    FDebugLastStackCount = int(DebugStack.size());
}

void THtScriptParser::StepOver()
{
    RecordStepStart();
    SetDebuggerMode(sdmStepOver);
}

void THtScriptParser::TraceInto()
{
    RecordStepStart();
    SetDebuggerMode(sdmTraceInto);
}

void THtScriptParser::RunUntilReturn()
{
    RecordStepStart();
    SetDebuggerMode(sdmUntilReturn);
}

void THtScriptParser::RuntoCursor(const QString& AUnitName, int ALine)
{
    FDebugRuntoUnit = UnitOrNew(AUnitName);
    fDebugRuntoLine = ALine;
    SetDebuggerMode(sdmGotoLine);
}

void THtScriptParser::RuntoFirstLine()
{
    if (FDebuggerMode != sdmDisabled)
        SetDebuggerMode(sdmGotoFirstLine);
}

THtScriptUnit* THtScriptParser::CodeLineUnit() const
{
    return FTokenizer->ScriptUnit.isEmpty() ? nullptr : CurrentUnit();
}

THtScriptUnit* THtScriptParser::UnitOrNew(const QString& AUnitName)
{
    THtScriptUnit* Unit = FUnits.Find(AUnitName);
    return Unit ? Unit : FUnits.Add(AUnitName, QString());
}

THtBreakpoint* THtScriptParser::AddBreakPoint(const QString& AUnitName, int ALine, int APassCount,
                                              const QString& ACondition)
{
    return UnitOrNew(AUnitName)->AddBreakPoint(ALine, APassCount, ACondition);
}

void THtScriptParser::RemoveBreakpoint(const QString& AUnitName, int ALine)
{
    UnitOrNew(AUnitName)->RemoveBreakpoint(ALine);
}

void THtScriptParser::ToggleBreakpoint(const QString& AUnitName, int ALine)
{
    UnitOrNew(AUnitName)->ToggleBreakpoint(ALine);
}

bool THtScriptParser::HasCodeAt(const QString& AUnitName, int ALine)
{
    return UnitOrNew(AUnitName)->HasCodeAt(ALine);
}

TExVariable* THtScriptParser::GetDebugVariable(const QString& Name)
{
    for (auto Frame = DebugStack.rbegin(); Frame != DebugStack.rend(); ++Frame)
        if (Frame->Func && Frame->Func->LocalVars)
            if (TExVariable* Local = Frame->Func->LocalVars->GetVariable(Name))
                return Local;
    return FindVariable(Name, false);
}

bool THtScriptParser::StepStops()
{
    const int Line = CurrentLine();
    const int Depth = int(DebugStack.size());
    switch (FDebuggerMode) {
    case sdmStepOver:
        if (Line == FDebugLastExecutedLine && CurrentPos() < fDebugLastExecutedPos)
            return false;
        return Depth == FDebugLastStackCount;
    case sdmTraceInto:
        return Line != FDebugLastExecutedLine || CurrentExpressionUnit() != FDebugLastExecutedUnit
               || CurrentPos() >= fDebugLastExecutedPos;
    case sdmGotoLine: return Line == fDebugRuntoLine && CurrentExpressionUnit() == FDebugRuntoUnit;
    case sdmUntilReturn: return Depth < FDebugLastStackCount;
    case sdmGotoFirstLine: return true;
    default: return false;
    }
}

bool THtScriptParser::BreakpointStops()
{
    const THtScriptDebuggerMode Mode = FDebuggerMode;
    THtScriptUnit* Unit = CurrentExpressionUnit();
    if (Mode == sdmPaused || Mode == sdmDisabled || Unit->BreakpointCount() == 0)
        return false;
    THtBreakpoint* B = Unit->GetBreakpointAt(CurrentLine());
    if (!B || ++B->Counter < B->PassCount)
        return false;
    if (B->Condition.isEmpty())
        return true;
    // The condition runs as an evaluation of its own; the current
    // expression is restored by Evaluate.
    return VarEquals(Evaluate(B->Condition), Variant(true));
}

void THtScriptParser::DebuggerCheckpoint()
{
    // Without a debugger nothing could ever end a pause.
    THtScriptDebugger* D = Debugger();
    if (!D)
        return;
    if (StepStops() || BreakpointStops())
        SetDebuggerMode(sdmPaused);
    PauseLoop();
}

void THtScriptParser::PauseLoop()
{
    const bool IsMain =
        QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    // While paused the engine is lent out: the host may evaluate or run
    // routines from another thread. Such an evaluation switches the mode
    // for its duration, so the mode is tested again once the lock is back.
    while (FDebuggerMode == sdmPaused) {
        const int Depth = ExecutionLock().Park();
        // Also when the host's ProcessMessages raises.
        const auto Unpark = qScopeGuard([&] { ExecutionLock().Unpark(Depth); });
        while (FDebuggerMode == sdmPaused) {
            // A halt (also the engine's teardown) ends the pause.
            THtScriptDebugger* D = Debugger();
            if (FHalt || !D) {
                SetDebuggerMode(sdmNone);
                break;
            }
            D->ProcessMessages(*this, IsMain);
            std::unique_lock Lock(FModeLock);
            FModeChanged.wait_for(Lock, PauseRound, [this] { return FDebuggerMode != sdmPaused || FHalt; });
        }
    }
}

void THtScriptParser::ReportException(const Exception& E)
{
    THtScriptDebugger* D = Debugger();
    if (!D || FDebuggerMode == sdmDisabled || D->CurrentException == &E)
        return;
    D->OnException(*this, E);
    SetDebuggerMode(sdmPaused);
    PauseLoop();
}
