/*
 * Builds the texts that say where a script failed and picks out the source line to quote with
 * them. Lines are stored from 0: CompileTimeMessage adds 1 for display, while RuntimeMessage
 * prints the number as stored.
 */
#include "script_errors.h"

namespace {
const QString CRLF = QStringLiteral("\r\n");
}

QString CompileTimeMessage(const QString& Text, int Line, const QString& UnitName)
{
    QString Result = Text + QStringLiteral(" at line %1").arg(qint64(Line) + 1);
    if (!UnitName.isEmpty() && UnitName != QLatin1String("Program"))
        Result += QStringLiteral(" unit ") + UnitName;
    return Result;
}

QString CallStackText(const std::vector<TScriptCallFrame>& Frames)
{
    QString Result;
    for (const TScriptCallFrame& F : Frames) {
        if (!F.UnitName.isEmpty())
            Result += F.UnitName + u'.';
        // The number is filled in before the names are joined, so a percent sign in a name stays
        // as it is.
        Result += F.FunctionName + QStringLiteral(" [%1]").arg(F.Line) + CRLF;
    }
    return Result;
}

QString RuntimeMessage(const QString& Msg, int Line, const QString& CallStack)
{
    return Msg + QStringLiteral(" at line %1 ").arg(Line) + CRLF + CallStack;
}

EHtScriptException RuntimeException(const QString& Msg, THtScriptParser* Sender, int Line, int SourcePos,
                                    const QString& CallStack, const QString& LastLineText)
{
    EHtScriptException E(RuntimeMessage(Msg, Line, CallStack), Sender, SourcePos, Line);
    E.LastLineText = LastLineText;
    E.ExceptionStack = CallStack;
    return E;
}

QString LineOfText(const QString& Text, int Line)
{
    if (Line < 0)
        return {};
    // Line breaks as the tokenizer counts them: CR LF, a lone CR, a lone LF.
    qsizetype Start = 0;
    for (int Passed = 0; Passed < Line; ++Passed) {
        while (Start < Text.size() && Text[Start] != u'\n' && Text[Start] != u'\r')
            ++Start;
        if (Start >= Text.size())
            return {};
        if (Text[Start] == u'\r' && Start + 1 < Text.size() && Text[Start + 1] == u'\n')
            ++Start;
        ++Start;
    }
    qsizetype End = Start;
    while (End < Text.size() && Text[End] != u'\n' && Text[End] != u'\r')
        ++End;
    return Text.mid(Start, End - Start);
}
