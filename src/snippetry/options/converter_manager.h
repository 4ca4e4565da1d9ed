#pragma once
// The process-wide registry of conversion task classes (by convert-type
// index) and combine functions (by convert-type text), filled by the units
// of the conversion subsystem at start-up. Also the material that a crash
// report of a failed conversion carries.

#include "snippetry/options/custom_task.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <set>
#include <typeinfo>

class TCustomProperties;

// A class reference of a task class: its name and its constructor.
struct TTaskClassInfo
{
    QString ClassName;
    std::function<std::unique_ptr<TCustomTask>(TCustomProperties* Properties)> Create;
};
using TCustomTaskClass = const TTaskClassInfo*;

// The unqualified class name of a type_info name.
QString DemangledTypeName(const char* MangledName);

// The class reference of TTask, one per class for the life of the process.
template <class TTask>
TCustomTaskClass TaskClassOf()
{
    static const TTaskClassInfo Info{DemangledTypeName(typeid(TTask).name()),
                                     [](TCustomProperties* Properties) -> std::unique_ptr<TCustomTask> {
                                         return std::make_unique<TTask>(Properties);
                                     }};
    return &Info;
}

// Task, Dest: merges the task's intermediate files into Dest.
using TCombineFunction = std::function<TTaskResult(TCustomTask& Task, const QString& Dest)>;

// Elements 0 to 255.
using TIndexSet = std::set<quint8>;

class TConverterManager
{
public:
    // Writes the class name to the debug output and registers the class for
    // Index. Raises EListError when Index is registered already.
    void SetTask(int Index, TCustomTaskClass TaskClass);
    // SetTask(Origin + i) for every element i.
    void RegisterTask(const TIndexSet& IndexSet, int Origin, TCustomTaskClass TaskClass);
    void RegisterTask(const TIndexSet& IndexSet, TCustomTaskClass TaskClass) { RegisterTask(IndexSet, 0, TaskClass); }
    // Each element directly, without origin and debug output; a present
    // index is replaced.
    void RegisterTaskForce(const TIndexSet& IndexSet, TCustomTaskClass TaskClass);
    // One function per convert-type text (exact); raises EListError for a
    // second one.
    void RegisterCombine(const QString& ConvertType, TCombineFunction Combine);
    // Null when none is registered.
    TCustomTaskClass GetTask(int Index) const;
    // The registered indexes, ascending.
    QList<int> TaskIndexes() const;
    // Null when none is registered.
    const TCombineFunction* GetCombine(const QString& ConvertType) const;
    // Removes every task registration.
    void Clear();

private:
    QHash<int, TCustomTaskClass> FTasks;
    QHash<QString, TCombineFunction> FCombine;
};

// The one manager of the process.
TConverterManager& ConverterManager();

// Crash-report material of a conversion run: file names to attach, one a
// line, and extra report lines.
QString& AttachmentList();
QStringList& ReportLines();

// Largest file the crash report attaches (exclusive).
inline constexpr qint64 MaxCrashAttachmentSize = 10 * 1024 * 1024;

// Registers the two crash-report handlers (report lines and attachments);
// safe to call again.
void RegisterCrashReportHandlers();
