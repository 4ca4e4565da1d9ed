/*
 * Fills the script library and ties each entry made by Func, Class or Helper to capability flags.
 * These record the flags in a process-wide map and wrap the host callers, so that a call is
 * checked against Allowed before it reaches C++ code. RegisterAll runs the groups and the
 * intrinsics in a fixed order that the map depends on. Two checks for text length and integer
 * range serve the routines themselves.
 */
#include "library_support.h"

#include "pressbench/script/engine/intrinsics.h"
#include "pressbench/script/engine/script_errors.h"

#include "platform/core/format_text.h"

#include <atomic>
#include <limits>

namespace {

std::map<QString, std::uint8_t>& Capabilities()
{
    static std::map<QString, std::uint8_t> Map;
    return Map;
}

// Atomic because a host may change it while scripts call guarded routines on other threads.
std::atomic<std::uint8_t> Allowed{0xFF};

// Wraps the host caller of F with the capability check.
void Guard(TScriptFunc& F, std::uint8_t Caps)
{
    // Pure entries stay unwrapped and run whatever Allowed holds, even 0.
    if (Caps == capPure)
        return;
    TCallHostFunc Inner = std::move(F.HostCaller);
    F.HostCaller = [Inner, Caps, Name = F.Name()](QObject* AObject, TScriptStack& Stack, int StackTop, int Count,
                                                  Variant& Res) {
        // Allowed is read at each call, so RestrictLibrary also reaches entries registered
        // earlier. Each flag must be allowed: Caps 10 (file and network) against Allowed 3 leaves
        // 8, and the call is refused.
        if ((Caps & ~Allowed.load()) != 0)
            throw EHtScriptException(FormatText(u"Function %s is not allowed here", {Name}));
        Inner(AObject, Stack, StackTop, Count, Res);
    };
}

}  // namespace

void RestrictLibrary(std::uint8_t AAllowed)
{
    Allowed = AAllowed;
}

const std::map<QString, std::uint8_t>& LibraryCapabilities()
{
    return Capabilities();
}

void CheckLibraryTextLength(qsizetype Length)
{
    if (Length < 0 || Length > MaxScriptTextLength)
        throw EHtScriptException(FormatText(u"Text longer than %d characters", {std::int64_t(MaxScriptTextLength)}));
}

int CheckedIntOf(double V)
{
    // Written as a negated range test so that NaN, which fails every comparison, raises too.
    // Without it the conversion below would be undefined for values outside int.
    if (!(V >= double(std::numeric_limits<int>::min()) && V <= double(std::numeric_limits<int>::max())))
        throw EHtScriptException(QStringLiteral("Invalid floating point operation"));
    return int(V);
}

void TLibraryRegistrar::GuardMembers(TScriptClass& C, std::uint8_t Caps)
{
    std::vector<TScriptFunc*> All;
    C.Methods->GetAll(All);
    for (TScriptFunc* F : All)
        if (F->HostCaller)
            Guard(*F, Caps);
}

TScriptFunc* TLibraryRegistrar::Func(const QString& Declaration, THostInvoke Native, std::uint8_t Caps, bool AutoFree)
{
    TScriptFunc* F = RegisterNativeFunc(Global, Declaration, std::move(Native), Caps == capPure, AutoFree);
    Capabilities()[F->FunName()] = Caps;
    Guard(*F, Caps);
    return F;
}

TScriptClass* TLibraryRegistrar::Class(const QMetaObject* Meta, const QString& Constructor, std::uint8_t Caps,
                                       const QString& Name)
{
    TScriptClass* C = nullptr;
    if (Name.isEmpty()) {
        C = Global.RegisterClass(QString(), {}, Meta);
    } else {
        C = Global.AddClass(std::make_unique<TScriptClass>(Name, Meta));
        C->Parent = Global.FindClassbyHostClass(Meta->superClass());
        C->GetClassMethods();
    }
    // "Create(A: Integer)" gives "Create"; without a parenthesis, left(-1) keeps the whole text.
    const QString CtorName = Constructor.left(Constructor.indexOf(u'('));
    if (TScriptFunc* Ctor = C->FindMethod(CtorName, true, false))
        Ctor->Declaration = QStringLiteral("constructor ") + Constructor;
    Capabilities()[C->Name().toLower()] = Caps;
    GuardMembers(*C, Caps);
    return C;
}

TScriptClass* TLibraryRegistrar::Helper(const QString& Name, const THostClass& Type, std::uint8_t Caps)
{
    auto C = std::make_unique<TScriptClass>(Name, nullptr);
    C->HostType = &Type;
    C->IsOrdinalHelper = Type.Helped != nullptr;
    // C is empty after the move, so the rest works on the pointer AddClass returns.
    TScriptClass* Kept = Global.AddClass(std::move(C));
    Kept->GetClassMethods();
    Capabilities()[Name.toLower()] = Caps;
    GuardMembers(*Kept, Caps);
    return Kept;
}

void THtScriptGlobal::RegisterAll()
{
    TLibraryRegistrar R(*this);
    // Flags recorded before the intrinsics survive, since try_emplace leaves an existing entry
    // alone. Entries made later through Func, Class or Helper overwrite what it put there.
    RegisterCoreGroup(R);
    RegisterValueHelpersGroup(R);
    RegisterIntrinsics(*this);
    // Intrinsics carry only their pure flag; the others reach the engine.
    ProcList.ForEach(
        [](const TScriptFunc& F) { Capabilities().try_emplace(F.FunName(), F.Pure ? capPure : capEngine); });
    RegisterBasicGroup(R);
    RegisterTextDateFileGroup(R);
    RegisterCollectionsGroup(R);
    RegisterArithmeticGroup(R);
    RegisterCalendarGroup(R);
    RegisterContainersGroup(R);
    RegisterFileSystemGroup(R);
    RegisterDocumentGroup(R);
}

QStringList Names(std::initializer_list<const char*> L)
{
    QStringList R;
    for (const char* N : L)
        R << QString::fromLatin1(N);
    return R;
}
