/*
 * Keeps two process-wide things for the script debugger: a pointer to the default debugger and a
 * table of visualizers under lower-cased type names. To find the renderer of a variable,
 * GetVariableVisualizer works out one or more type names for its value and looks each up through
 * GetTypeVisualizer. Every access to the table takes its mutex, while the debugger pointer is
 * atomic instead.
 */
#include "script_debugger.h"

#include "visualizers.h"

#include "pressbench/script/binding/record_wrapper.h"
#include "pressbench/script/engine/object_handles.h"
#include "pressbench/script/engine/variables.h"

#include <atomic>
#include <map>
#include <mutex>

namespace {

// Atomic, so one thread can set it while another reads it; that covers the pointer alone, and the
// debugger behind it must outlive its use.
std::atomic<THtScriptDebugger*> DefaultDebuggerInstance = nullptr;

struct TVisualizerRegistry
{
    std::mutex Lock;
    std::map<QString, std::unique_ptr<THtScriptDebuggerVisualizer>> Items;  // lower-cased name
};

TVisualizerRegistry& Registry()
{
    static TVisualizerRegistry R;
    return R;
}

}  // namespace

THtScriptDebugger* THtScriptDebugger::DefaultDebugger()
{
    return DefaultDebuggerInstance;
}

void THtScriptDebugger::SetDefaultDebugger(THtScriptDebugger* Debugger)
{
    DefaultDebuggerInstance = Debugger;
}

void THtScriptDebugger::RegisterVisualizer(const QString& TypeName, std::unique_ptr<THtScriptDebuggerVisualizer> Value)
{
    TVisualizerRegistry& R = Registry();
    const std::lock_guard Guard(R.Lock);
    R.Items[TypeName.toLower()] = std::move(Value);
}

THtScriptDebuggerVisualizer* THtScriptDebugger::GetTypeVisualizer(const QString& TypeName)
{
    TVisualizerRegistry& R = Registry();
    const std::lock_guard Guard(R.Lock);
    const auto It = R.Items.find(TypeName.toLower());
    // The caller gets a borrowed pointer and the lock ends here: replacing the same name or
    // clearing the table destroys the visualizer it points to.
    return It == R.Items.end() ? nullptr : It->second.get();
}

THtScriptDebuggerVisualizer* THtScriptDebugger::GetVariableVisualizer(TExVariable& EV)
{
    // The record test comes before the object test because a record's wrapper is itself an object
    // and would otherwise be looked up by the wrapper's own class.
    const Variant& V = EV.RawValue();
    // A record travels in a wrapper object; it goes by its record type.
    if (EV.IsRecord && V.IsObject())
        if (auto* Record = qobject_cast<HostBinding::THtRecordWrapper*>(ObjectHandles::Lookup(V.Handle())))
            return Record->TypeInfo() ? GetTypeVisualizer(QString::fromLatin1(Record->TypeInfo()->className()))
                                      : nullptr;
    if (V.IsObject()) {
        QObject* Obj = ObjectHandles::Lookup(V.Handle());
        // Walks from the object's own class to the root and takes the first registered name, so a
        // class derived from TStringList gets the string list renderer and one with no closer
        // match falls back to TObject.
        for (const QMetaObject* M = Obj ? Obj->metaObject() : nullptr; M; M = M->superClass()) {
            // The root class goes by its script name.
            const QString Name =
                M == &QObject::staticMetaObject ? QStringLiteral("TObject") : QString::fromLatin1(M->className());
            if (THtScriptDebuggerVisualizer* Found = GetTypeVisualizer(Name))
                return Found;
        }
        return nullptr;
    }
    // RegisterDebuggerVisualizers adds none of the names used below, so these lookups give nullptr
    // until a visualizer is registered for one.
    switch (V.Kind()) {
    case varSmallint:
    case varInteger:
    case varWord:
    case varLongWord: return GetTypeVisualizer(QStringLiteral("integer"));
    case varSingle:
    case varDouble:
    case varCurrency: return GetTypeVisualizer(QStringLiteral("single"));
    case varDate: return GetTypeVisualizer(QStringLiteral("tdatetime"));
    case varUString: return GetTypeVisualizer(QStringLiteral("string"));
    default: return nullptr;
    }
}

void RegisterDebuggerVisualizers()
{
    THtScriptDebugger::RegisterVisualizer(QStringLiteral("TObject"),
                                          std::make_unique<THtScriptDebuggerObjectVisualizer>());
    THtScriptDebugger::RegisterVisualizer(QStringLiteral("TColor"),
                                          std::make_unique<THtScriptDebuggerColorVisualizer>());
    THtScriptDebugger::RegisterVisualizer(QStringLiteral("boolean"),
                                          std::make_unique<THtScriptDebuggerBooleanVisualizer>());
    THtScriptDebugger::RegisterVisualizer(QStringLiteral("TStringList"),
                                          std::make_unique<THtScriptDebuggerStringListVisualizer>());
}

void UnregisterDebuggerVisualizers()
{
    TVisualizerRegistry& R = Registry();
    const std::lock_guard Guard(R.Lock);
    R.Items.clear();
}

int DebuggerVisualizerCount()
{
    TVisualizerRegistry& R = Registry();
    const std::lock_guard Guard(R.Lock);
    return int(R.Items.size());
}
