#include "name_resolution.h"

#include "engine.h"
#include "object_handles.h"
#include "script_errors.h"

#include "platform/core/format_text.h"

const Variant* THtConstList::FindConst(QStringView Name) const
{
    const auto It = FItems.find(Name.toString().toLower());
    return It == FItems.end() ? nullptr : &It->second;
}

void THtConstList::AddConst(const QString& Name, const Variant& Value)
{
    const auto [It, Added] = FItems.try_emplace(Name.toLower(), Value);
    if (!Added && !It->second.Identical(Value))
        throw EHtScriptException(FormatText(u"Constant %s already registered", {Name}));
}

namespace {

// The handle a value names where an object is expected; false for kinds
// that cannot name an object. Numbers are taken as handles, so a number
// that is no live handle is refused like any other non-object.
bool HandleOfValue(const Variant& Value, std::uint64_t& Handle)
{
    switch (Value.Kind()) {
    case varObject: Handle = Value.Handle(); return true;
    case varInteger:
    case varInt64: Handle = std::uint64_t(Value.RawInt()); return true;
    default: return false;
    }
}

QObject* LiveObject(std::uint64_t Handle)
{
    QObject* Obj = ObjectHandles::Lookup(Handle);
    if (!Obj)
        throw EHtScriptException(QStringLiteral("Object instance expected"));
    return Obj;
}

}  // namespace

QObject* VariantToObject(const Variant& Value)
{
    std::uint64_t Handle = 0;
    if (!HandleOfValue(Value, Handle))
        throw EHtScriptException(QStringLiteral("Object instance expected"));
    if (Handle == 0)
        throw EHtScriptException(QStringLiteral("Object is nul"));
    return LiveObject(Handle);
}

QObject* VariantToObjectOrNil(const Variant& Value)
{
    if (Value.IsEmpty() || Value.IsNull())
        return nullptr;
    std::uint64_t Handle = 0;
    if (!HandleOfValue(Value, Handle))
        throw EHtScriptException(QStringLiteral("Object instance expected"));
    return Handle == 0 ? nullptr : LiveObject(Handle);
}

Variant ObjectToVariant(QObject* Obj)
{
    return Variant::OfObject(ObjectHandles::HandleOf(Obj));
}

bool IsAssignedObject(const Variant& Value)
{
    if (Value.IsObject())
        return Value.Handle() != 0;
    if (Value.IsEmpty())
        return false;
    throw EHtScriptException(QStringLiteral("Variant is not of object type"));
}

// Engine lookups.

const THtScriptParser* THtScriptParser::Fallback() const
{
    return fScriptGlobal != this ? fScriptGlobal : nullptr;
}

TExVariable* THtScriptParser::FindVariable(const QString& Name, bool AutoCreate, bool Force)
{
    // Locals of the routine a debugger evaluates in, then of the routine
    // being parsed or run.
    for (const TScriptFunc* F : {MainLocalFunc, LocalFunc})
        if (F && F->LocalVars)
            if (TExVariable* Local = F->LocalVars->GetVariable(Name))
                return Local;
    TExVariable* V = FVars.GetVariable(Name);
    if (V || !AutoCreate)
        return V;
    if (!Force && (Options & soRequireVarDeclaration))
        FTokenizer->RaiseErrorFmt(QStringLiteral("Variable '%s' not declared"), {Name});
    // Created as well when the error became a warning.
    return FVars.GetVariable(Name, true);
}

TScriptFunc* THtScriptParser::RawProc(QStringView Name) const
{
    TScriptFunc* Func = ProcList.Find(Name);
    if (!Func && Fallback())
        Func = Fallback()->ProcList.Find(Name);
    return Func;
}

TScriptFunc* THtScriptParser::FindProc(QStringView Name) const
{
    TScriptFunc* Func = RawProc(Name);
    return Func && IsDocumentProfile() && !Func->Pure ? nullptr : Func;
}

bool THtScriptParser::IsHiddenProc(QStringView Name) const
{
    return RawProc(Name) && !FindProc(Name);
}

TScriptFunc* THtScriptParser::FindFunction(QStringView Name) const
{
    return ProcList.Find(Name);
}

TScriptClass* THtScriptParser::FindClassByName(QStringView Name) const
{
    TScriptClass* Class = FClassList.Find(Name);
    if (!Class && Fallback())
        Class = Fallback()->FClassList.Find(Name);
    return Class;
}

TScriptClass* THtScriptParser::FindClassbyHostClass(const QMetaObject* AClass) const
{
    const auto SameHost = [AClass](const TScriptClass& C) { return C.HostClass == AClass; };
    TScriptClass* Class = FClassList.FindIf(SameHost);
    if (!Class && Fallback())
        Class = Fallback()->FClassList.FindIf(SameHost);
    return Class;
}

const Variant* THtScriptParser::FindConst(QStringView Name) const
{
    const Variant* C = fConstList.FindConst(Name);
    if (!C && Fallback())
        C = Fallback()->fConstList.FindConst(Name);
    return C;
}

std::unique_ptr<THtScriptEnumerator> THtScriptParser::CreateEnumerator(QObject& Instance)
{
    // The nearest class with an enumerator, stopping before the root class.
    THtEnumeratorFactory* Factory = nullptr;
    for (const QMetaObject* M = Instance.metaObject(); M && M->superClass() && !Factory; M = M->superClass()) {
        TScriptClass* Class = FindClassbyHostClass(M);
        if (Class && Class->EnumeratorClass)
            Factory = &Class->EnumeratorClass;
    }
    if (!Factory)
        RuntimeErrorFmt(QStringLiteral("No enumerator found for class %s"),
                        {QString::fromLatin1(Instance.metaObject()->className())});
    return (*Factory)(Instance);
}

bool THtScriptParser::EnumeratorContains(const Variant& Value, QObject& Instance)
{
    const std::unique_ptr<THtScriptEnumerator> Enumerator = CreateEnumerator(Instance);
    Variant Current;
    while (Enumerator->Next()) {
        Enumerator->GetCurrent(Current);
        if (VarEquals(Current, Value))
            return true;
    }
    return false;
}
