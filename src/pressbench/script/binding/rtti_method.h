#pragma once
// A reflected host method found on an object at run time, kept by the
// expression item that found it, and called with the item's arguments.

#include "pressbench/script/engine/script_func.h"

#include "platform/reflection/host_reflection.h"

class THtScriptParser;

enum THtSimpleParam : std::uint8_t
{
    smNone,
    smProc,
    smInteger,
    smInt64,
    smBoolean,
    smString,
    smSingle,
    smDouble,
    smExtended,
    smObject,
    smIntObject,
    smStringString
};

class THtRTTIMethod
{
public:
    explicit THtRTTIMethod(const THostMethod& AMethod);

    // Calls the method on Obj (a helped value's holder for helpers: Self is
    // then passed as the first argument) with the ParamCount arguments
    // ending at StackTop.
    void DoInvoke(THtScriptParser& Engine, QObject* Obj, const QVariant* Self, int AParamCount, TScriptStack& RunStack,
                  int StackTop, Variant& Res) const;

    const THostMethod& Method;
    const int ParamCount;
    const THtSimpleParam SimpleCallerResult;

private:
    void DoSimpleCaller(QObject* Obj, const QVariant* Self, TScriptStack& RunStack, int StackTop, Variant& Res) const;
    QVariant Argument(const Variant& V, int i) const;
};
