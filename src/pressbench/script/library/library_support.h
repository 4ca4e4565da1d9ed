#pragma once
// Registration helpers of the built-in library: each routine is declared in
// script syntax, bound to a C++ function through the host adapters, and
// carries its capability flag. The document profile sees only pure entries.

#include "pressbench/script/binding/host_invokers.h"
#include "pressbench/script/engine/engine.h"

#include "platform/reflection/host_adapters.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>

// Script values pass through host routines unchanged.
template <>
struct HostAdapters::TArg<Variant> : HostAdapters::TPlainArg<Variant>
{
    static const THostType* Type() { return MakeType<Variant>(THostTypeKind::Variant, "Variant"); }
};

// What an entry may reach besides its arguments.
enum THtCapability : std::uint8_t
{
    capPure = 1,     // nothing: computes from its arguments (and the clock or locale)
    capFile = 2,     // files and folders
    capProcess = 4,  // the process: its arguments, directory, sleeping, aborting
    capNetwork = 8,
    capNative = 16,  // native code and host objects
    capEngine = 32   // engines and script objects
};

// Capabilities of the registered routines and classes by lower-cased name.
const std::map<QString, std::uint8_t>& LibraryCapabilities();

// Process-wide: library routines and class members whose capabilities are
// not all in Allowed raise "Function %s is not allowed here" when called
// (hosts that run untrusted scripts, fuzzing). All are allowed at start.
void RestrictLibrary(std::uint8_t Allowed);

// The text cap of texts built by library routines ("Text longer than %d
// characters" beyond it).
void CheckLibraryTextLength(qsizetype Length);

// A rounded or truncated value as an integer result; "Invalid floating
// point operation" when it does not fit.
int CheckedIntOf(double V);

// A host invoker over a plain C++ function (captureless lambdas with +).
template <class R, class... A>
THostInvoke Native(R (*F)(A...))
{
    return [F](QObject*, QVariantList& Args) {
        return HostAdapters::CallWith<A...>(Args, F, std::index_sequence_for<A...>{});
    };
}

// Parameter names of a described method.
QStringList Names(std::initializer_list<const char*> L);

// The registry description of host class C, to be filled.
template <class C>
THostClassBuilder<C> Describe()
{
    return THostClassBuilder<C>(THostRegistry::Instance().AddClass(&C::staticMetaObject));
}

class TLibraryRegistrar
{
public:
    explicit TLibraryRegistrar(THtScriptGlobal& AGlobal) : Global(AGlobal) {}

    // Declaration: "Name(params): result" in script syntax.
    TScriptFunc* Func(const QString& Declaration, THostInvoke Native, std::uint8_t Caps, bool AutoFree = false);
    // A host class under Name (its class name when empty) with the
    // constructor declaration shown for it.
    TScriptClass* Class(const QMetaObject* Meta, const QString& Constructor, std::uint8_t Caps,
                        const QString& Name = {});
    // A helper or static utility type of the registry under Name.
    TScriptClass* Helper(const QString& Name, const THostClass& Type, std::uint8_t Caps);
    void Const(const QString& Name, const Variant& Value) { Global.RegisterConst(Name, Value); }

    THtScriptGlobal& Global;

private:
    static void GuardMembers(TScriptClass& C, std::uint8_t Caps);
};

// The groups, each registering its part of the library.
void RegisterCoreGroup(TLibraryRegistrar& R);          // 0
void RegisterValueHelpersGroup(TLibraryRegistrar& R);  // 1
void RegisterBasicGroup(TLibraryRegistrar& R);         // 5
void RegisterTextDateFileGroup(TLibraryRegistrar& R);  // 6
void RegisterCollectionsGroup(TLibraryRegistrar& R);   // 7
void RegisterArithmeticGroup(TLibraryRegistrar& R);    // 4
void RegisterCalendarGroup(TLibraryRegistrar& R);      // 10
void RegisterContainersGroup(TLibraryRegistrar& R);    // 9
void RegisterFileSystemGroup(TLibraryRegistrar& R);    // 8
void RegisterDocumentGroup(TLibraryRegistrar& R);      // 3
void RegisterNodeClasses(TLibraryRegistrar& R);        // 3: document nodes
