#include "external_call.h"

#include "engine.h"

#include "platform/native_call/native_call.h"

namespace {

void LoadLibrary(TScriptFunc& Func, THtScriptParser& Sender)
{
    if (Sender.IsDocumentProfile())
        Sender.RuntimeError(QStringLiteral("External functions are not allowed in document expressions"));
    const QString Path = Sender.AllowedLibraryPath(Func.DllName);
    if (Path.isEmpty())
        Sender.RuntimeErrorFmt(QStringLiteral("Library '%s' is not allowed"), {Func.DllName});
    Func.DllInstance = TNativeLibrary::Load(Path);
    if (!Func.DllInstance)
        Sender.RuntimeErrorFmt(QStringLiteral("Can't load library '%s'"), {Func.DllName});
}

bool IsAcceptedResult(std::uint16_t T)
{
    return T == 0 || T == varSmallint || T == varInteger || T == varBoolean || T == varObject;
}

Variant ResultOf(std::uint16_t ResultType, std::intptr_t Word)
{
    switch (ResultType) {
    case varSmallint: return Variant(std::int32_t(std::uint16_t(Word)));
    case varInteger: return Variant(std::int32_t(Word));
    case varBoolean: return Variant(std::int32_t(std::uint8_t(Word)));
    case varObject: return Variant::OfObject(std::uint64_t(Word));
    default: return Variant(std::int32_t(0));
    }
}

}  // namespace

void CallExternalFunction(TScriptFunc& Func, THtScriptParser& Sender, TScriptStack& Stack, int StackTop,
                          int AParamCount, Variant& Res)
{
    if (!Func.DllInstance)
        LoadLibrary(Func, Sender);
    if (!Func.FuncPtr)
        Func.FuncPtr = Func.DllInstance->Resolve(Func.FunName());
    if (!Func.FuncPtr)
        Sender.RuntimeErrorFmt(QStringLiteral("Function '%s' not found in module '%s'"),
                               {Func.FunName(), Func.DllName});
    const int Count = std::max(Func.ParamCount, 0);
    std::vector<std::intptr_t> Args(size_t(Count), 0);
    // UTF-16 copies of the OLE string arguments, alive until the call returns.
    std::vector<QString> Texts(static_cast<size_t>(Count));
    for (int i = Count - 1; i >= 0; --i) {
        const TFuncParam& P = Func.Params[size_t(i)];
        const TExVariable* Arg = i < AParamCount ? Stack[size_t(StackTop - AParamCount + 1 + i)] : nullptr;
        const Variant V = Arg ? Arg->Value() : P.DefaultValue;
        switch (P.ParamType) {
        case varSmallint:
        case varInteger:
        case varBoolean:
        case varByte: Args[size_t(i)] = std::intptr_t(V.ToInt64()); break;
        case varOleStr:
            Texts[size_t(i)] = V.ToString();
            Args[size_t(i)] = reinterpret_cast<std::intptr_t>(Texts[size_t(i)].utf16());
            break;
        default: throw EHtScriptException(QStringLiteral("Incorrect external function parameter type"));
        }
    }
    if (!IsAcceptedResult(Func.ResultType))
        throw EHtScriptException(QStringLiteral("Incorrect external function result type"));
    Res = ResultOf(Func.ResultType, CallNativeEntry(Func.FuncPtr, Args, Func.ResultType != 0));
}
