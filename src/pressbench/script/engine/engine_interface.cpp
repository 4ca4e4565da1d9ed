// What a host does with an engine: registrations, compiling and running,
// calls of script routines by name, evaluation, objects and units.

#include "parser.h"

#include "expression.h"
#include "statements.h"

#include "pressbench/script/debug/script_debugger.h"

#include "platform/core/format_text.h"

#include <QScopeGuard>

#include <algorithm>

// A paused engine waits in its pause loop with script calls still on the stack, so freeing it
// would pull the object from under them. The throw comes before the reset, which leaves ownership
// with the caller. A null Engine is accepted.
void THtScriptParser::Destroy(std::unique_ptr<THtScriptParser>& Engine)
{
    if (Engine && Engine->Paused())
        throw EHtScriptException(QStringLiteral("Script is paused and cannot be destroyed"));
    Engine.reset();
}

TScriptFunc* THtScriptParser::AddProc(std::unique_ptr<TScriptFunc> Func)
{
    // Taken before ownership moves; the pointer holds in both branches, since either the list or
    // ScriptObjects then owns the routine.
    TScriptFunc* Result = Func.get();
    // Of two routines of one name the first is found; the engine keeps the
    // other alive for the expressions that refer to it.
    if (ProcList.Find(Func->Name()))
        ScriptObjects.push_back(std::move(Func));
    else
        ProcList.Add(Result->Name(), std::move(Func));
    return Result;
}

void THtScriptParser::ForgetFunction(TScriptFunc* Func)
{
    // The list holds plain pointers that Compile follows, so a routine has to leave it before it
    // is freed. Nothing is freed here, and a null Func changes nothing.
    FLocalProcList.erase(std::remove(FLocalProcList.begin(), FLocalProcList.end(), Func), FLocalProcList.end());
}

THtScriptUnit* THtScriptParser::CurrentUnit() const
{
    THtScriptUnit* Unit = FUnits.Find(FTokenizer->ScriptUnit);
    return Unit ? Unit : FMainUnit;
}

void THtScriptParser::SetProgramName(const QString& AName)
{
    FProgramName = AName;
    RenameMainUnit(AName);
}

void THtScriptParser::RenameMainUnit(const QString& AName)
{
    // The tokenizer knows its unit by name only and has to follow the rename. The test needs the
    // old name, so it must come before SetScriptUnitName.
    if (FTokenizer->ScriptUnit == FMainUnit->ScriptUnitName() && !FTokenizer->IsTemp)
        FTokenizer->ScriptUnit = AName;
    FMainUnit->SetScriptUnitName(AName);
}

// Compiling and running.

void THtScriptParser::Compile()
{
    // Unlike Run, this does not parse: without a tree the main statements are skipped.
    for (TScriptFunc* Func : FLocalProcList)
        Func->Compile();
    if (Tree)
        Tree->Compile();
}

void THtScriptParser::Run()
{
    const std::lock_guard Running(ExecutionLock());
    // Only the first run parses; later runs reuse the tree.
    if (!Tree)
        Parse();
    FHalt = false;
    StartStepBudget();
    FDebugLastExecutedLine = -1;
    fDebugLastExecutedPos = -1;
    // RuntimeError keeps what it finds recorded, so leftovers of an earlier run would be reported
    // as the place of a new error.
    ExceptionLine = 0;
    ExceptionLineText.clear();
    ExceptionStack.clear();
    // Read once, so that OnRun and OnStop go to the same debugger even if another is set during
    // the run.
    THtScriptDebugger* D = Debugger();
    if (D)
        D->OnRun(*this);
    if (Tree)
        Tree->Run();
    FHalt = false;
    if (D)
        D->OnStop(*this);
}

Variant THtScriptParser::CallFunction(TScriptFunc& Func, std::vector<std::unique_ptr<TExVariable>>& Temps)
{
    const std::lock_guard Running(ExecutionLock());
    ExceptionLine = 0;
    ExceptionLineText.clear();
    ExceptionStack.clear();
    // An error raised before the first expression then reports line -1 instead of a stale place.
    CurrentExpression = nullptr;
    StartStepBudget();
    TScriptStack Stack;
    // The stack only borrows the variables. Temps stays with the caller, which is how
    // RunVarFunction can read the changed values after the call.
    for (const auto& V : Temps)
        Stack.push_back(V.get());
    Variant Res;
    // Passes the index of the last argument and the argument count: 2 and 3 for three arguments,
    // -1 and 0 for none.
    Func.Run(*this, nullptr, Stack, int(Stack.size()) - 1, int(Stack.size()), Res);
    return Res;
}

namespace {

// One variable per value, holding a copy.
std::vector<std::unique_ptr<TExVariable>> ArgumentVariables(THtScriptParser& Engine, const TVariantArray& Params)
{
    if (Params.size() > size_t(MaxScriptParams))
        Engine.RuntimeError(QStringLiteral("Too many parameters"));
    std::vector<std::unique_ptr<TExVariable>> Temps;
    for (const Variant& V : Params) {
        Temps.push_back(std::make_unique<TExVariable>(QString(), nullptr));
        Temps.back()->RawValue() = V;
    }
    return Temps;
}

}  // namespace

Variant THtScriptParser::RunFunction(TScriptFunc& Func, const TVariantArray& Params)
{
    // Evaluate sets sdmDisabled around its call, so evaluated expressions are not announced to the
    // debugger as function runs.
    if (THtScriptDebugger* D = Debugger(); D && FDebuggerMode != sdmDisabled)
        D->OnRunFunction(*this, Func, Params);
    auto Temps = ArgumentVariables(*this, Params);
    return CallFunction(Func, Temps);
}

Variant THtScriptParser::RunVarFunction(TScriptFunc& Func, TVariantArray& Params)
{
    auto Temps = ArgumentVariables(*this, Params);
    // The guard also runs when the call throws, and before Temps is destroyed. The loop stops at
    // the shorter of the two counts: two values for a routine with three parameters copy back at
    // most indexes 0 and 1.
    const auto CopyBack = qScopeGuard([&] {
        for (size_t i = 0; i < Temps.size() && i < size_t(std::max(Func.ParamCount, 0)); ++i)
            if (Func.Params[i].VarFlag)
                Params[i] = Temps[i]->RawValue();
    });
    return CallFunction(Func, Temps);
}

TScriptFunc& THtScriptParser::FunctionNamed(const QString& FuncName)
{
    // With no current expression and no recorded line, a missing function is reported at line -1
    // and not at a place left over from earlier script code.
    CurrentExpression = nullptr;
    ExceptionLine = 0;
    TScriptFunc* Func = FindFunction(FuncName);
    if (!Func)
        RuntimeErrorFmt(QStringLiteral("Function %s not found"), {FuncName});
    return *Func;
}

Variant THtScriptParser::RunFunction(const QString& FuncName, const TVariantArray& Params)
{
    return RunFunction(FunctionNamed(FuncName), Params);
}

Variant THtScriptParser::RunVarFunction(const QString& FuncName, TVariantArray& Params)
{
    return RunVarFunction(FunctionNamed(FuncName), Params);
}

Variant THtScriptParser::RunFunctionIfExists(const QString& FuncName, const TVariantArray& Params)
{
    // Without this test an engine that was never parsed would look like one that lacks the
    // function, and the caller would get Null.
    if (!Tree)
        RuntimeError(QStringLiteral("Script is not parsed"));
    TScriptFunc* Func = FindFunction(FuncName);
    return Func ? RunFunction(*Func, Params) : Variant::Null();
}

Variant THtScriptParser::Evaluate(const QString& Expression)
{
    // CallFunction takes this lock again further down, so it must let the same thread enter more
    // than once.
    const std::lock_guard Running(ExecutionLock());
    // A text that is just the name of a global variable is answered at once, without parsing or
    // charging steps.
    if (TExVariable* V = FVars.GetVariable(Expression))
        return V->Value();
    // Needed only while the text is parsed, so that names can resolve to locals of the running
    // routine; the guard clears it even when parsing fails.
    MainLocalFunc = LocalFunc;
    std::unique_ptr<TScriptFunc> Func;
    {
        const auto Reset = qScopeGuard([this] { MainLocalFunc = nullptr; });
        // "a + 1" becomes "result := a + 1" with a variant result. AutoFree is false, so Func owns
        // the routine and frees it on return.
        Func.reset(
            CreateAnonymousFunction(QStringLiteral("result := ") + Expression, false, QStringLiteral("variant")));
    }
    const THtScriptDebuggerMode Mode = FDebuggerMode;
    TScriptExpression* const Current = CurrentExpression;
    // Keeps stepping and breakpoints out of the evaluation. The field is set directly, because
    // SetDebuggerMode would fire OnPause or OnResume. CurrentExpression is saved too, since
    // CallFunction clears it and a paused script would lose its line.
    FDebuggerMode = sdmDisabled;
    const auto Restore = qScopeGuard([&] {
        FDebuggerMode = Mode;
        CurrentExpression = Current;
    });
    return RunFunction(*Func, {});
}

// Registration.

namespace {

// Registration failures name the declaration.
[[noreturn]] void RegistrationFailed(const QString& Declaration, const Exception& E)
{
    throw EHtScriptException(FormatText(u"Error registering function %s: %s", {Declaration, E.Message()}));
}

}  // namespace

TScriptFunc* THtScriptParser::RegisterFunc(const QString& Declaration, TCallHostFunc Func, QObject* AObject,
                                           const QMetaObject* AClass, bool IsGlobal, bool Autofree, bool AIsMethod)
{
    TScriptFunc* F = nullptr;
    try {
        const TTokenizerSwap Swap(*this, QStringLiteral("function ") + Declaration, QString());
        // ParseFunction expects to stand on the keyword, here the "function " put before the
        // declaration.
        FTokenizer->NextNonSpace();
        // IsGlobal decides who owns F: the function list when true, the caller of RegisterFunc
        // when false.
        F = ParseFunction(IsGlobal, false);
        if (!F)
            FTokenizer->RaiseError(QStringLiteral("Function name expected"));
    } catch (const Exception& E) {
        RegistrationFailed(Declaration, E);
    }
    // The text was parsed as a function in any case; a result type of 0 turns "Log(s: string)"
    // into "procedure Log(s: string)".
    F->Declaration = (F->ResultType != 0 ? QStringLiteral("function ") : QStringLiteral("procedure ")) + Declaration;
    F->IsMethod = AIsMethod;
    F->IsExternal = true;
    F->HostCaller = std::move(Func);
    F->ObjectPtr = AObject;
    F->ClassPtr = AClass;
    F->AutoFreeResult = Autofree;
    return F;
}

bool THtScriptParser::UnregisterFunc(const QString& FuncName)
{
    // Must precede Remove, which takes the routine out of the list that owns it; FLocalProcList
    // would otherwise keep pointing to it.
    ForgetFunction(ProcList.Find(FuncName));
    return ProcList.Remove(FuncName);
}

TScriptClass* THtScriptParser::RegisterClass(const QString& AConstructor, TCallHostFunc ConstFunc,
                                             const QMetaObject* AClass)
{
    const QString Name = QString::fromLatin1(AClass->className());
    TScriptClass* Class = FClassList.Find(Name);
    if (!Class) {
        Class = AddClass(std::make_unique<TScriptClass>(Name, AClass));
        // Recursion climbs until a known class or the root. Registering a QTimer on an engine that
        // knows neither class adds QTimer first and then QObject as its parent.
        if (const QMetaObject* Super = AClass->superClass()) {
            Class->Parent = FindClassbyHostClass(Super);
            if (!Class->Parent)
                Class->Parent = RegisterClass(QString(), {}, Super);
        }
        Class->GetClassMethods();
    }
    // Also reached for a class registered earlier, so a later call can still supply a constructor.
    if (ConstFunc) {
        // IsGlobal is false, so the routine stays out of the function list and is owned here until
        // it moves into the class's methods.
        std::unique_ptr<TScriptFunc> Constructor(
            RegisterFunc(AConstructor, std::move(ConstFunc), nullptr, AClass, false));
        Constructor->Declaration = QStringLiteral("constructor ") + AConstructor;
        Constructor->ResultType = varObject;
        Constructor->IsConstructor = true;
        const QString MethodName = Constructor->Name();
        Class->Methods->Add(MethodName, std::move(Constructor));
    }
    return Class;
}

void THtScriptParser::RegisterEnum(const QMetaEnum& EnumClass)
{
    // Constants carry the bare key without the enumeration's name, so the keys of all registered
    // enumerations share one set of names.
    for (int i = 0; i < EnumClass.keyCount(); ++i)
        RegisterConst(QString::fromUtf8(EnumClass.key(i)), Variant(std::int32_t(EnumClass.value(i))));
}

// Objects.

void THtScriptParser::RegisterObject(const QString& VarName, QObject* AValue, const QMetaObject* AClassType,
                                     std::shared_ptr<IScriptMetaClass> AMetaObject)
{
    SetVar(VarName, ObjectToVariant(AValue));
    // An explicit class wins over the object's own. With neither, as for a null object, the
    // variable keeps its value but gets no class.
    const QMetaObject* HostClass = AClassType ? AClassType : AValue ? AValue->metaObject() : nullptr;
    if (!HostClass)
        return;
    TScriptClass* Class = FindClassByName(QString::fromLatin1(HostClass->className()));
    if (!Class)
        Class = RegisterClass(QString(), {}, HostClass);
    // Cannot be null, because SetVar above created the variable.
    TExVariable* V = FVars.GetVariable(VarName);
    V->SetDataType(varObject);
    V->fDataClass = Class;
    V->FMetaObject = std::move(AMetaObject);
}

void THtScriptParser::SetObj(const QString& ObjName, QObject* Value)
{
    RegisterObject(ObjName, Value);
}

QObject* THtScriptParser::GetObj(const QString& ObjName)
{
    return VariantToObjectOrNil(GetVar(ObjName));
}

QObject* THtScriptParser::CreateObject(QObject* A)
{
    // Each object may be handed over only once; a second entry would free it twice.
    ScriptObjects.emplace_back(A);
    return A;
}

bool THtScriptParser::ReleaseObject(QObject* Obj)
{
    const auto It = std::find_if(ScriptObjects.begin(), ScriptObjects.end(),
                                 [Obj](const std::unique_ptr<QObject>& O) { return O.get() == Obj; });
    if (It == ScriptObjects.end())
        return false;
    (void)It->release();
    // The slot was emptied by release() above, so erasing it leaves Obj alive, and freeing it is
    // now up to the caller.
    ScriptObjects.erase(It);
    return true;
}
