#pragma once
// Helpers of the expression tests: a compact text of the postfix items and
// the message of the script error an action raises.

#include "pressbench/script/engine/expression.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Items in order: operations by name, variables by name, "i:" Integer,
// "l:" Int64, "f:" float, quoted texts ("null" without text), calls as
// name/ParamCount (members with a leading "."), "?N" the short-circuit
// marker naming its "and", "none" an inert item.
inline QString DescribeItems(const TScriptExpression& Ex)
{
    QStringList Out;
    for (int i = 0; i < Ex.ItemsCount(); ++i) {
        const TExItem& I = Ex.GetItem(i);
        switch (I.ItemType) {
        case xtOperation: Out << QString::fromLatin1(ExOperationName(I.Operation)); break;
        case xtString: Out << (I.StringValue ? u'\'' + *I.StringValue + u'\'' : QStringLiteral("null")); break;
        case xtInteger: Out << QStringLiteral("i:%1").arg(I.IntValue); break;
        case xtInt64: Out << QStringLiteral("l:%1").arg(I.Int64Value); break;
        case xtFloat: Out << QStringLiteral("f:%1").arg(I.FloatValue); break;
        case xtBoolean: Out << (I.BoolValue ? QStringLiteral("true") : QStringLiteral("false")); break;
        case xtVar: Out << I.Variable->Name(); break;
        case xtFunction: {
            const QString Name = I.FFunc ? I.FFunc->Name() : I.MethodName.value_or(QString());
            Out << QString(I.FuncType == ftMethod ? QStringLiteral(".") : QString()) + Name + u'/'
                       + QString::number(I.ParamCount);
            break;
        }
        case xtIncompleteBool: Out << QStringLiteral("?%1").arg(I.LeftIndex); break;
        case xtProcRef: Out << u'@' + I.SF->Name(); break;
        case xtClass: Out << QStringLiteral("class:") + I.ScriptClass->Name(); break;
        default: Out << QStringLiteral("none");
        }
    }
    return Out.join(u' ');
}

// The message of the EHtScriptException that Action raises; "(none)" when
// it raises nothing.
inline QString ScriptErrorOf(const std::function<void()>& Action)
{
    try {
        Action();
    } catch (const EHtScriptException& E) {
        return E.Message();
    }
    return QStringLiteral("(none)");
}

// An expression parsed by Engine from its first token on.
inline std::unique_ptr<TScriptExpression> ParseWith(THtScriptParser& Engine)
{
    Engine.Tokenizer()->NextNonSpace();
    auto Ex = std::make_unique<TScriptExpression>();
    Ex->Parse(Engine);
    return Ex;
}

inline Variant EvalText(const QString& Text)
{
    return TScriptExpression::CreateAndParse(Text)->Calc();
}
