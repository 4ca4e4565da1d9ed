#pragma once
// One conversion run of an option set: the task class registered for the
// set's convert type converts the sources one after the other into the
// destinations named here; then the results are combined, the originals
// moved to the trash, date stamps copied and the results packed, with every
// step logged in the set's text and XML logs. A file that fails for a reason
// other than input or output leaves crash-report material behind
// (AttachmentList, ReportLines, Properties.xml) before its error goes on.

#include "platform/core/errors.h"
#include "snippetry/options/converter_manager.h"
#include "snippetry/options/custom_task.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>

class TCustomProperties;
class TFileList;
class TxmlNode;

// Raised on purpose by a run whose option set asks for DoAccessViolation, to
// try the crash-report path without a real fault.
DECLARE_EXCEPTION(EAccessViolation, Exception)

// Info of a file-list entry that names the folder the entry stands for in
// its own store (a mail folder, say); destinations that keep the folder
// structure are built from it. Its data block is a zero-terminated UTF-16
// text.
inline constexpr QLatin1String VirtualPathInfo("virtual_path");
// Makes the chain free a "virtual_path" block; done at start-up.
void RegisterVirtualPathDisposer();
void SetVirtualPathInfo(TFileList& List, int Index, const QString& Folder);
// Empty when the entry has none.
QString GetVirtualPathInfo(TFileList& List, int Index);

enum TProgressStyle
{
    psDouble,
    psSingle
};

// The progress display a product's scheme declares for a convert type.
class TProgressProperties
{
public:
    // Attributes of the scheme's "converters" element, then of its "convert"
    // child whose value is ConvertType (the later one wins): "progressname",
    // "progress" (translated) and "progresstype" ("single" in any case gives
    // psSingle, anything else psDouble). Absent attributes change nothing.
    void Load(const QString& ConvertType, const TxmlNode* Scheme);
    // The same from the scheme of the project data module; nothing without
    // a module.
    void Load(const QString& ConvertType);

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value) { FCaption = Value; }
    TProgressStyle Style() const { return FStyle; }
    void SetStyle(TProgressStyle Value) { FStyle = Value; }
    const QString& Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }

private:
    QString FCaption = QStringLiteral("Converting");
    TProgressStyle FStyle = psDouble;
    QString FName;
};

class TCustomConverter;

// Sender, Percent, var Cancel: the overall progress of the running task.
using TConverterProgressEvent = std::function<void(TCustomConverter& Sender, int Percent, bool& Cancel)>;
// Sender, Destination: a destination is complete.
using TConverterCompleteEvent = std::function<void(TCustomConverter& Sender, const QString& Destination)>;

// The notice that a file has been converted.
struct TBusFileConverted
{
    TBusFileConverted(TCustomConverter* AConverter, int AIdx, const QString& ADestination)
        : FIdx(AIdx), FDestination(ADestination), FConverter(AConverter)
    {}

    qint32 FIdx;
    QString FDestination;
    TCustomConverter* FConverter;
};

class TCustomConverter
{
public:
    // Properties is not owned and must outlive the converter.
    explicit TCustomConverter(TCustomProperties* Properties);
    virtual ~TCustomConverter();
    TCustomConverter(const TCustomConverter&) = delete;
    TCustomConverter& operator=(const TCustomConverter&) = delete;

    // --- virtual operations
    // The destination of source Index (see the .cpp for the naming rules).
    virtual QString GetDestinationName(int Index);
    // Converts source Index with Task; logs it and records it in the XML log.
    virtual TTaskResult ConvertFile(TCustomTask& Task, int Index);
    // The class registered for the ordinal of ConvertType plus
    // ConvertTypeOrigin; null when none is.
    virtual TCustomTaskClass GetTaskClass();
    virtual void TaskCreated(TCustomTask& Task);
    virtual void LimitReached();
    // Runs the whole conversion; true when the last file (or the combining)
    // ended with trDone. False without a task class. Errors other than input
    // or output errors of a file are passed on after they were recorded.
    virtual bool Execute();
    virtual void DoComplete(TCustomTask& Task, const QString& Destination);

    // --- properties
    TProgressProperties& Progress() { return *FProgress; }
    const ITaskControllerPtr& Controller() const { return FController; }
    void SetController(ITaskControllerPtr Value) { FController = std::move(Value); }
    int ConvertedCount() const { return FConvertedCount; }
    TCustomProperties* Properties() const { return FProperties; }
    const TConverterCompleteEvent& OnComplete() const { return FOnComplete; }
    void SetOnComplete(TConverterCompleteEvent Value) { FOnComplete = std::move(Value); }
    // Handed on to each task as its progress handler.
    const TConverterProgressEvent& OnProgress() const { return FOnProgress; }
    void SetOnProgress(TConverterProgressEvent Value) { FOnProgress = std::move(Value); }

private:
    // Every source whose extension is ".gz" or ".zip" replaced by the files
    // it holds.
    void ExpandArchiveSources();
    // Date stamps and originals after a file converted with trDone; the
    // destinations from FirstDestination on are the ones of this file.
    // Originals go to DeleteLater when given, else to the trash at once.
    void FinishConvertedFile(TCustomTask& Task, int Index, qsizetype FirstDestination, QStringList* DeleteLater);
    // The combine step; returns the run's new last result.
    TTaskResult Combine(TCustomTask& Task);
    // True when E counts as handled: an input or output error is logged and
    // shown; anything else is logged and recorded for the crash report.
    bool HandleFileError(const std::exception& E, const QString& Source, TCustomTask& Task);

    std::unique_ptr<TProgressProperties> FProgress;
    ITaskControllerPtr FController;
    qint32 FConvertedCount = 0;
    TConverterProgressEvent FOnProgress;
    TConverterCompleteEvent FOnComplete;
    TCustomProperties* FProperties;
};
