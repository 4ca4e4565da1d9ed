/*
 * Keeps two lookup tables, task classes by number and combine functions by exact text, and answers
 * null for a key that is not there. The manager, the attachment list and the report lines are
 * function-local statics, so each is made on first use and can be filled from another unit's
 * static initialisation. A conversion run writes the two crash texts as it goes, and the handlers
 * installed at the end read them when a report is made.
 */
#include "snippetry/options/converter_manager.h"

#include "platform/core/crash_report.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/options/property_walker.h"

#include <QDebug>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Task registrations are debugging output: silent unless the rule
// "axsnippetry.tasks.debug=true" turns them on.
Q_LOGGING_CATEGORY(lcTaskRegistry, "axsnippetry.tasks", QtInfoMsg)

}  // namespace

// When demangling fails, the mangled text goes through the same scan. Only a "::" outside angle
// brackets moves Start, so "ns::TBox<a::B>" gives "TBox<a::B>" and not "B>".
QString DemangledTypeName(const char* MangledName)
{
    int Status = 0;
    // __cxa_demangle returns a malloc block, so it must be released with free and not with delete.
    const std::unique_ptr<char, void (*)(void*)> Name(abi::__cxa_demangle(MangledName, nullptr, nullptr, &Status),
                                                      std::free);
    const QString Full = QString::fromUtf8(Status == 0 && Name ? Name.get() : MangledName);
    // The class's own name, without the namespaces around it.
    int Depth = 0;
    qsizetype Start = 0;
    for (qsizetype i = 0; i + 1 < Full.size(); ++i) {
        if (Full[i] == u'<')
            ++Depth;
        else if (Full[i] == u'>')
            --Depth;
        else if (Depth == 0 && Full[i] == u':' && Full[i + 1] == u':')
            Start = i + 2;
    }
    return Full.mid(Start);
}

void TConverterManager::SetTask(int Index, TCustomTaskClass TaskClass)
{
    // TaskClass is read before the duplicate test, so it must not be null, and a refused class is
    // logged as well.
    qCDebug(lcTaskRegistry).noquote() << TaskClass->ClassName;
    if (FTasks.contains(Index))
        throw EListError(QStringLiteral("List does not allow duplicates ($%1)")
                             .arg(QString::number(Index, 16).toUpper().rightJustified(8, u'0')));
    FTasks.insert(Index, TaskClass);
}

void TConverterManager::RegisterTask(const TIndexSet& IndexSet, int Origin, TCustomTaskClass TaskClass)
{
    // With Origin 100 the set {0, 3} fills 100 and 103. A duplicate throws midway and leaves the
    // earlier elements registered.
    for (const quint8 i : IndexSet)
        SetTask(Origin + i, TaskClass);
}

void TConverterManager::RegisterTaskForce(const TIndexSet& IndexSet, TCustomTaskClass TaskClass)
{
    for (const quint8 i : IndexSet)
        FTasks.insert(i, TaskClass);
}

void TConverterManager::RegisterCombine(const QString& ConvertType, TCombineFunction Combine)
{
    if (FCombine.contains(ConvertType))
        throw EListError(QStringLiteral("Duplicates not allowed"));
    FCombine.insert(ConvertType, std::move(Combine));
}

TCustomTaskClass TConverterManager::GetTask(int Index) const
{
    return FTasks.value(Index, nullptr);
}

const TCombineFunction* TConverterManager::GetCombine(const QString& ConvertType) const
{
    // The pointer leads into the table, so do not keep it across a later RegisterCombine.
    const auto It = FCombine.constFind(ConvertType);
    return It == FCombine.cend() ? nullptr : &It.value();
}

QList<int> TConverterManager::TaskIndexes() const
{
    QList<int> Indexes = FTasks.keys();
    std::sort(Indexes.begin(), Indexes.end());
    return Indexes;
}

void TConverterManager::Clear()
{
    // Combine functions stay registered.
    FTasks.clear();
}

TConverterManager& ConverterManager()
{
    static TConverterManager Manager;
    return Manager;
}

QString& AttachmentList()
{
    static QString List;
    return List;
}

QStringList& ReportLines()
{
    static QStringList Lines;
    return Lines;
}

void RegisterCrashReportHandlers()
{
    // The static initialiser runs the lambda once, so a repeated call adds no second pair of
    // handlers.
    static const bool Registered = [] {
        AddCrashReportHandler([](TCrashReport& Report) {
            Report.Lines += ReportLines();
            // Emptied so that a later report does not repeat these lines.
            ReportLines().clear();
        });
        AddCrashReportHandler([](TCrashReport& Report) {
            const QStringList Files = AttachmentList().split(u'\n');
            for (QString FileName : Files) {
                // Lines may end in CR LF; splitting at the line feed leaves the carriage return,
                // which trimming removes.
                FileName = FileName.trimmed();
                const QFileInfo Info(FileName);
                if (!FileName.isEmpty() && Info.isFile() && Info.size() < MaxCrashAttachmentSize)
                    Report.Attachments.append(FileName);
            }
            Report.Attachments.append(GetTempFolder() + QLatin1String(PropertiesXmlName));
        });
        return true;
    }();
    Q_UNUSED(Registered);
}
