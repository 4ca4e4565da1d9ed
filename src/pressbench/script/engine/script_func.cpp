/*
 * Runs one callable routine, whichever way it is implemented. Run enters the call in the engine's
 * call stack, then hands over to a built-in function, a script body, a library function or a host
 * routine. Arguments lie on the stack with the last at StackTop, and a result comes back in Res. A
 * script body works on one set of local variables per function, so RunCallFrame saves and restores
 * them around recursion. Errors passing through Run are given their place and raised again.
 */
#include "script_func.h"

#include "engine.h"
#include "expression.h"
#include "external_call.h"
#include "object_handles.h"
#include "statements.h"

#include "platform/native_call/native_call.h"

#include <pthread.h>

#include <cstdint>
#include <utility>

TScriptFunc::TScriptFunc(bool AIsExternal) : IsExternal(AIsExternal)
{}

// A negative AParamCount sets no fixed number of parameters, and the minimum is then 0.
TScriptFunc::TScriptFunc(const QString& AName, TMagicFunc AFunc, int AParamCount, const QString& ADeclaration,
                         bool APure)
    : IsExternal(true), Magic(std::move(AFunc)), Declaration(ADeclaration), Pure(APure), ParamCount(AParamCount),
      MinParamCount(AParamCount < 0 ? 0 : AParamCount)
{
    SetName(AName);
}

TScriptFunc::~TScriptFunc()
{
    // Drops the handle before the object is gone, so script values still holding it find nothing.
    // Does nothing if no handle was ever given out.
    ObjectHandles::Forget(this);
}

void TScriptFunc::SetName(const QString& AName)
{
    // Both spellings are set together, so the lower-case one can't fall behind.
    fName = AName;
    FunNameLower = AName.toLower();
}

void TScriptFunc::SetBody(std::unique_ptr<TScriptStatement> ABody)
{
    fBody = std::move(ABody);
}

void TScriptFunc::Compile()
{
    if (fBody)
        fBody->Compile();
}

bool TScriptFunc::FindExpression(std::int32_t ScriptPos, TScriptExpression*& Ex, int& ItemIndex)
{
    const auto* Sequence = dynamic_cast<TScriptStatementSequence*>(fBody.get());
    // Only a script body that is a non-empty statement sequence is searched; without a body the
    // cast yields null and the answer is false.
    return !IsExternal && Sequence && !Sequence->List.empty() && fBody->FindExpression(ScriptPos, Ex, ItemIndex);
}

namespace {

// Keeps the engine's call-stack list for the duration of one call.
class TCallEntry
{
public:
    TCallEntry(THtScriptParser& AEngine, const TScriptFunc& Func) : Engine(AEngine)
    {
        // The expression being evaluated is still the caller's, so this is the line of the call; 0
        // when nothing is being evaluated yet.
        const int Line = Engine.CurrentExpression ? Engine.CurrentExpression->Line : 0;
        Engine.DebugStack.push_back({Func.UnitName, Func.Name(), Line, &Func});
    }
    ~TCallEntry() { Engine.DebugStack.pop_back(); }
    TCallEntry(const TCallEntry&) = delete;
    TCallEntry& operator=(const TCallEntry&) = delete;

private:
    THtScriptParser& Engine;
};

// The engine's failure context, recorded once per failure.
void RecordContext(THtScriptParser& Engine)
{
    // The innermost Run gets here first, with the call stack at its deepest. Outer calls find the
    // text filled and leave it alone.
    if (Engine.ExceptionStack.isEmpty())
        Engine.ExceptionStack = CallStackText(Engine.DebugStack);
    if (Engine.ExceptionLine == 0 && Engine.CurrentExpression) {
        Engine.ExceptionLine = Engine.CurrentExpression->Line;
        Engine.ExceptionLineText = LineOfText(Engine.Script(), Engine.ExceptionLine);
    }
}

// Fills a plain script error with where it happened.
void Locate(EHtScriptException& E, THtScriptParser& Engine)
{
    // An error that already names its engine keeps its own position.
    if (!E.Sender) {
        const TScriptExpression* Ex = Engine.CurrentExpression;
        E.Line = Ex ? Ex->Line : 0;
        E.SourcePos = Ex ? Ex->ScriptPos : -1;
        E.Sender = &Engine;
        if (const THtScriptUnit* Unit = Engine.CurrentUnit())
            E.ScriptUnit = Unit->ScriptUnitName();
    }
    // Has to come first: the fields below are copied from what it records.
    RecordContext(Engine);
    if (E.LastLineText.isEmpty())
        E.LastLineText = Engine.ExceptionLineText;
    if (E.ExceptionStack.isEmpty())
        E.ExceptionStack = Engine.ExceptionStack;
}

// Native stack a script call must leave free for the calls and evaluations
// that run before the next check.
constexpr std::size_t StackReserve = 256 * 1024;

// Bytes of native stack left below the current frame on this thread; the
// maximum when the platform does not tell.
std::size_t StackLeft()
{
    // Worked out once per thread: the lowest address of its stack, or null if the platform can't
    // tell.
    thread_local const char* const Low = [] {
        pthread_attr_t Attr;
        if (pthread_getattr_np(pthread_self(), &Attr) != 0)
            return static_cast<const char*>(nullptr);
        void* Addr = nullptr;
        std::size_t Size = 0;
        const bool Known = pthread_attr_getstack(&Attr, &Addr, &Size) == 0;
        pthread_attr_destroy(&Attr);
        return Known ? static_cast<const char*>(Addr) : nullptr;
    }();
    const auto* Here = static_cast<const char*>(__builtin_frame_address(0));
    // The stack grows down towards Low, so the distance is what is left. An unknown limit gives
    // the maximum, and the stack check then never stops a call.
    return Low && Here > Low ? std::size_t(Here - Low) : SIZE_MAX;
}

// The zero a parameter of type T starts with when it gets Empty or Null.
Variant ParamZero(std::uint16_t T, const Variant& V)
{
    switch (T) {
    case varInteger: return Variant(std::int32_t(0));
    case varSingle:
    case varDouble: return Variant(0.0);
    case varDate: return Variant::OfDate(0);
    case varOleStr: return Variant(QString()).AsType(varOleStr);
    case varAnsiString: return Variant::OfAnsiString(QString());
    case varUString: return Variant(QString());
    // Other types keep the Empty or Null they were given.
    default: return V;
    }
}

// An argument converted to the declared parameter type.
Variant ParamValue(std::uint16_t T, const Variant& V)
{
    // Tested before any conversion, so Null passed to an Integer parameter arrives as 0.
    if (V.IsEmpty() || V.IsNull())
        return ParamZero(T, V);
    if (V.Kind() == T)
        return V;
    switch (T) {
    case varInteger: return Variant(V.ToInt32());
    case varSingle:
    case varDouble: return Variant(V.ToDouble());
    case varDate: return Variant::OfDate(V.ToDouble());
    case varOleStr: return Variant(V.ToString()).AsType(varOleStr);
    case varAnsiString: return Variant::OfAnsiString(V.ToString());
    case varUString: return Variant(V.ToString());
    default: return V;
    }
}

// The value a declared local without initial value starts with.
Variant LocalZero(int DataType)
{
    // The starting value need not have the declared kind: every integer type begins as a Byte 0
    // and every floating type as a Currency 0.
    switch (DataType) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64: return Variant::OfInteger(varByte, 0);
    case varSingle:
    case varDouble:
    case varExtended: return Variant::OfCurrency(0);
    case varOleStr:
    case varAnsiString:
    case varUString: return Variant(QString());
    default: return Variant::Null();
    }
}

}  // namespace

void TScriptFunc::Run(THtScriptParser& Sender, QObject* AObject, TScriptStack& Stack, int StackTop, int AParamCount,
                      Variant& Res)
{
    // Declared outside the try block, so the failing function is still on the call stack when the
    // handlers record it.
    const TCallEntry Entry(Sender, *this);
    try {
        // Tested first because built-in functions are marked external as well.
        if (Magic) {
            Magic(Sender, Stack, StackTop, AParamCount, Res);
        } else if (!IsExternal) {
            // Nested calls each put back the function that was current before them, on failure
            // too.
            TScriptFunc* Outer = std::exchange(Sender.LocalFunc, this);
            try {
                RunCallFrame(Sender, Stack, StackTop, AParamCount, Res);
            } catch (...) {
                Sender.LocalFunc = Outer;
                throw;
            }
            Sender.LocalFunc = Outer;
        } else if (!DllName.isEmpty()) {
            CallExternalFunction(*this, Sender, Stack, StackTop, AParamCount, Res);
        } else {
            RunHostRoutine(Sender, AObject, Stack, StackTop, AParamCount, Res);
        }
    } catch (EHtScriptException& E) {
        Locate(E, Sender);
        throw;
    } catch (const Exception&) {
        RecordContext(Sender);
        throw;
    }
}

void TScriptFunc::RunHostRoutine(THtScriptParser& Sender, QObject* AObject, TScriptStack& Stack, int StackTop,
                                 int AParamCount, Variant& Res)
{
    // Only too many arguments are refused here, and only when the count is fixed.
    if (ParamCount >= 0 && ParamCount < AParamCount)
        Sender.RuntimeError(
            QStringLiteral("Parameter count mismatch for function %1\r\n%2").arg(FunName(), Declaration));
    if (!HostCaller)
        Sender.RuntimeErrorFmt(QStringLiteral("Function %s has no host entry"), {Name()});
    // The object a destructor frees is no longer the engine's to free; a
    // script frees only what it owns or what an owner would let go of.
    if (IsDestructor) {
        // Without an object to call on, the last argument names the one to free.
        QObject* Obj = AObject;
        if (!Obj && StackTop >= 0 && Stack[size_t(StackTop)])
            Obj = VariantToObjectOrNil(Stack[size_t(StackTop)]->Value());
        // Ownership is given up before the host call, because the object may be gone after it. An
        // object the engine doesn't own passes only if it has a parent.
        if (Obj && !Sender.ReleaseObject(Obj) && !Obj->parent())
            Sender.RuntimeError(QStringLiteral("Object is not owned by the script"));
    }
    HostCaller(AObject ? AObject : ObjectPtr, Stack, StackTop, AParamCount, Res);
    if ((IsConstructor || AutoFreeResult) && Res.IsObject() && Res.Handle() != 0) {
        // With soAutoFreeComponents set, even a component with a parent goes to the engine.
        // Results of functions other than constructors always do.
        QObject* Obj = VariantToObject(Res);
        // A component that has an owner is freed by it.
        const bool Owned = IsConstructor && Obj->parent() && !(Sender.Options & soAutoFreeComponents);
        if (!Owned)
            Sender.CreateObject(Obj);
    }
}

void TScriptFunc::RunCallFrame(THtScriptParser& Sender, TScriptStack& Stack, int StackTop, int AParamCount,
                               Variant& Res)
{
    // Both limits are checked before any counter changes, so a refused call has nothing to undo.
    if (Sender.CallDepth >= Sender.MaxCallDepth)
        Sender.RuntimeErrorFmt(QStringLiteral("Script calls nested deeper than %d levels"), {Sender.MaxCallDepth});
    // A host may allow more calls than a small thread stack holds.
    if (StackLeft() < StackReserve)
        Sender.RuntimeError(QStringLiteral("Not enough stack space for nested script calls"));
    // An inner call of the same function overwrites these variables. When F(3) calls F(2), the 3
    // is kept here and put back once F(2) returns.
    std::vector<Variant> Saved;
    if (RecursionDepth > 0 && LocalVars) {
        Saved.reserve(size_t(LocalVars->Count()));
        for (int i = 0; i < LocalVars->Count(); ++i)
            Saved.push_back(LocalVars->GetVar(i)->RawValue());
    }
    ++RecursionDepth;
    ++Sender.CallDepth;
    const int OuterNesting = Sender.BeginCallNesting();
    // Has to run exactly once per call, on success or failure. Values are restored only while an
    // outer call of this function is still active.
    const auto Leave = [&] {
        Sender.EndCallNesting(OuterNesting);
        --Sender.CallDepth;
        if (--RecursionDepth > 0)
            for (size_t i = 0; i < Saved.size(); ++i)
                LocalVars->GetVar(int(i))->RawValue() = std::move(Saved[i]);
    };
    try {
        if (LocalVars) {
            BindParameters(Stack, StackTop, AParamCount);
            InitLocals();
        }
        if (fBody)
            fBody->Run();
        // The result variable sits right behind the parameters, at index ParamCount. It is read
        // before Leave, which may overwrite it with the outer call's value.
        if (ResultType != 0 && LocalVars && ParamCount < LocalVars->Count())
            Res = LocalVars->GetVar(ParamCount)->RawValue();
        // a header that tolerant parsing left incomplete may have no locals
        const int Bound = LocalVars ? std::min({ParamCount, AParamCount, LocalVars->Count()}) : 0;
        // Copies var parameters back to the caller's variables, also before Leave. If the body
        // fails, this step is skipped and they keep their old values.
        for (int l = 0; l < Bound; ++l)
            if (Params[size_t(l)].VarFlag)
                if (TExVariable* Arg = Stack[size_t(StackTop - AParamCount + 1 + l)])
                    Arg->RawValue() = LocalVars->GetVar(l)->RawValue();
    } catch (...) {
        Leave();
        throw;
    }
    Leave();
}

void TScriptFunc::BindParameters(TScriptStack& Stack, int StackTop, int AParamCount)
{
    for (int i = 0; i < ParamCount && i < LocalVars->Count(); ++i) {
        const TFuncParam& P = Params[size_t(i)];
        // With StackTop 5 and two arguments, parameter 0 is in slot 4 and parameter 1 in slot 5.
        const TExVariable* Arg = i < AParamCount ? Stack[size_t(StackTop - AParamCount + 1 + i)] : nullptr;
        // A missing argument takes the default, an empty slot counts as Empty; both are then
        // converted to the parameter's type.
        const Variant V = i < AParamCount ? (Arg ? Arg->Value() : Variant()) : P.DefaultValue;
        LocalVars->GetVar(i)->RawValue() = ParamValue(P.ParamType, V);
    }
}

void TScriptFunc::InitLocals()
{
    // Starts at the result variable, so neither it nor a local carries a value over from an
    // earlier call. LocalVarsValues shares the index of LocalVars, parameters included.
    for (int j = std::max(ParamCount, 0); j < LocalVars->Count(); ++j) {
        TExVariable* V = LocalVars->GetVar(j);
        const Variant* Initial = size_t(j) < LocalVarsValues.size() ? &LocalVarsValues[size_t(j)] : nullptr;
        V->RawValue() = Initial && !Initial->IsEmpty() && !Initial->IsNull() ? *Initial : LocalZero(V->DataType());
    }
}
