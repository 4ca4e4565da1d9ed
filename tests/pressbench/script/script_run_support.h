#pragma once
// Runs a script text in a fresh full-profile engine and reads its variables.

#include "platform/core/errors.h"
#include "pressbench/script/engine/engine.h"

#include <QString>

#include <functional>
#include <memory>

// Texts of numbers for scripts under test (the built-in library is not
// part of the engine core).
inline void RegisterIntToStr(THtScriptParser& Engine)
{
    Engine
        .RegisterMagicFunc(
            QStringLiteral("IntToStr"),
            [](THtScriptParser&, TScriptStack& Params, int StackTop, int, Variant& Res) {
                Res = Variant(Params[size_t(StackTop)]->Value().ToString());
            },
            1, QStringLiteral("function IntToStr(Value: integer): string"), true)
        ->ResultType = varUString;
}

inline std::unique_ptr<THtScriptParser> RunScript(const QString& Text, bool Tolerant = false)
{
    auto Engine = std::make_unique<THtScriptParser>(Text);
    RegisterIntToStr(*Engine);
    Engine->TolerantMode = Tolerant;
    Engine->Parse();
    Engine->Compile();
    Engine->Run();
    return Engine;
}

// The text of variable Name after running Text.
inline QString RunAndRead(const QString& Text, const QString& Name)
{
    return RunScript(Text)->GetVar(Name).ToString();
}

// The message of the error Action raises; empty without one.
inline QString ErrorOf(const std::function<void()>& Action)
{
    try {
        Action();
    } catch (const Exception& E) {
        return E.Message();
    }
    return {};
}
