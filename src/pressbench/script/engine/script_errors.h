#pragma once
// The script engine's one error type and the two message formats with which
// every engine error reports where it happened: the compile-time format of
// the tokenizer and the run-time format of the running engine.

#include "platform/core/errors.h"

#include <QString>

#include <vector>

class THtScriptParser;
class TScriptFunc;

class EHtScriptException : public Exception
{
public:
    // A plain raise that carries only a message.
    explicit EHtScriptException(const QString& Message) : Exception(Message) {}
    EHtScriptException(const QString& Message, THtScriptParser* ASender, int ASourcePos, int ALine)
        : Exception(Message), Sender(ASender), SourcePos(ASourcePos), Line(ALine)
    {}

    THtScriptParser* Sender = nullptr;  // nil for plain raises
    int SourcePos = -1;                 // 1-based character index, -1 when none
    int Line = -1;                      // 0-based, -1 when none
    QString ScriptUnit;                 // compile time only
    QString LastLineText;               // text of the line named by Line
    QString ExceptionStack;             // run time only: the call-stack text
};

// Failed coercions and operations of the script's tagged values.
DECLARE_EXCEPTION(EVariantError, EHtScriptException)

// Compile time: Text + " at line " + Line+1, then " unit " + the unit name
// unless the unit is absent or named exactly "Program".
QString CompileTimeMessage(const QString& Text, int Line, const QString& UnitName);

// One active script function call, outermost first.
struct TScriptCallFrame
{
    QString UnitName;  // empty for a function without unit
    QString FunctionName;
    int Line = 0;  // current line when the call began
    const TScriptFunc* Func = nullptr;
};

// "Unit.Function [Line]" + CR LF per frame, outermost first.
QString CallStackText(const std::vector<TScriptCallFrame>& Frames);

// Run time: Msg + " at line <Line> " + CR LF + CallStack (Line as stored, 0-based).
QString RuntimeMessage(const QString& Msg, int Line, const QString& CallStack);

// The run-time exception with every field set from the engine's state.
EHtScriptException RuntimeException(const QString& Msg, THtScriptParser* Sender, int Line, int SourcePos,
                                    const QString& CallStack, const QString& LastLineText);

// The text of the 0-based line Line of Text (empty when out of range).
QString LineOfText(const QString& Text, int Line);

// Texts of failures raised in more than one place.
inline const QString MsgDivisionByZero = QStringLiteral("Division by zero");
inline const QString MsgFloatDivisionByZero = QStringLiteral("Floating point division by zero");
inline const QString MsgInvalidVariantOperation = QStringLiteral("Invalid variant operation");
