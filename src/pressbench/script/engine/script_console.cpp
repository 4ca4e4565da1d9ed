/*
 * Carries out the script's calls on the console object. HandleMember matches the name, checks the
 * arguments and then logs, keeps a timer or tests an assertion. Output goes through
 * SendConsoleMessage to the debugger, or to Qt's debug output when there is none. Timers stay in
 * TimeList between calls, so time and timeend find each other by label.
 */
#include "script_console.h"

#include "engine.h"
#include "object_handles.h"

#include "pressbench/script/debug/script_debugger.h"

#include <QDebug>

#include <chrono>

void SendConsoleMessage(THtScriptParser& Engine, THtConsoleMessageType Type, const QString& Text, bool ToDebugOutput)
{
    if (THtScriptDebugger* D = Engine.Debugger())
        D->OnConsoleLog(Engine, Type, Text);
    else if (ToDebugOutput)
        qDebug().noquote() << Text;
}

THtConsole::~THtConsole()
{
    ObjectHandles::Forget(this);
}

std::int64_t THtConsole::GetTicks()
{
    using namespace std::chrono;
    // The clock's starting point is arbitrary; only differences between two readings mean
    // anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool THtConsole::HandleMember(THtScriptParser& Sender, const QString& MethodName, TScriptStack& Params, int StackTop,
                              int AParamCount)
{
    const QString Name = MethodName.toLower();
    static const std::map<QString, THtConsoleMessageType> Outputs{{QStringLiteral("log"), cmtLog},
                                                                  {QStringLiteral("info"), cmtInfo},
                                                                  {QStringLiteral("warn"), cmtWarn},
                                                                  {QStringLiteral("error"), cmtError}};
    const auto Output = Outputs.find(Name);
    if (Output == Outputs.end() && Name != u"assert" && Name != u"time" && Name != u"timeend")
        return false;
    // The last argument is the label or message, for assert the one before
    // it the condition.
    const int Needed = Name == u"assert" ? 2 : 1;
    // Comes before any access to the stack: assert also reads the slot below StackTop, so it needs
    // StackTop of at least 1.
    if (AParamCount < Needed || StackTop < Needed - 1 || !Params[size_t(StackTop)])
        Sender.RuntimeErrorFmt(QStringLiteral("Not enough parameters in stack when calling function %s"), {Name});
    const QString Text = Params[size_t(StackTop)]->Value().ToString();
    if (Output != Outputs.end()) {
        SendConsoleMessage(Sender, Output->second, Text);
    } else if (Name == u"time") {
        // A label already running keeps its first start time.
        TimeList.try_emplace(Text, GetTicks());
    } else if (Name == u"timeend") {
        const auto Timer = TimeList.find(Text);
        if (Timer == TimeList.end())
            return true;
        // Started at 1000 and ended at 1250, "load" reports "load: 250ms". Without a debugger
        // nothing is printed, but the timer still ends.
        SendConsoleMessage(Sender, cmtInfo, Text + QStringLiteral(": %1ms").arg(GetTicks() - Timer->second), false);
        TimeList.erase(Timer);
    } else {
        TExVariable* Condition = Params[size_t(StackTop - 1)];
        // Only a condition equal to false fails; an empty slot passes.
        if (!Condition || !VarEquals(Condition->Value(), Variant(false)))
            return true;
        const QString Message = QStringLiteral("Assertion failed: ") + Text;
        // The debugger gets the bare message, while the debug output and the exception carry the
        // prefix.
        if (Sender.Debugger())
            SendConsoleMessage(Sender, cmtError, Text);
        else
            qDebug().noquote() << Message;
        Sender.RuntimeError(Message);
    }
    return true;
}
