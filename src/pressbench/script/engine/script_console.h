#pragma once
// The object every full-profile engine offers as the script variable
// "console": a millisecond clock, named timers and the script methods
// assert, time, timeend, log, info, warn and error.

#include "pressbench/script/engine/script_func.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <map>

class THtScriptParser;

enum THtConsoleMessageType : std::uint8_t
{
    cmtNone,
    cmtLog,
    cmtInfo,
    cmtWarn,
    cmtError
};

// Sends Text to the engine's debugger, else the process-wide one; without
// either, to the debug output when ToDebugOutput.
void SendConsoleMessage(THtScriptParser& Engine, THtConsoleMessageType Type, const QString& Text,
                        bool ToDebugOutput = true);

class THtConsole : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~THtConsole() override;

    // Milliseconds of a steady clock (no wrap-around).
    static std::int64_t GetTicks();
    // The script methods (member names ignore case); false for any other name.
    bool HandleMember(THtScriptParser& Sender, const QString& MethodName, TScriptStack& Params, int StackTop,
                      int AParamCount);

private:
    std::map<QString, std::int64_t> TimeList;  // running timers: label -> start
};
