#pragma once
// A conversion task: converts one source file into one destination for an
// option set. Task classes derive from TCustomTask and are found by their
// convert-type index in the converter manager. A task asks its host through
// ITaskController; without a controller every question is answered "skip".

#include "platform/archives/archives.h"
#include "platform/core/errors.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class TCustomConverter;
class TCustomProperties;
class TCustomTask;
class THttpClient;

// Result codes of converting and asking operations.
using TTaskResult = quint8;
inline constexpr TTaskResult trDone = 0;    // done, continue
inline constexpr TTaskResult trCancel = 1;  // cancel the run
inline constexpr TTaskResult trSkip = 2;    // skip this file

// The kind of a message shown to the user.
enum TMsgDlgType
{
    mtWarning,
    mtError,
    mtInformation,
    mtConfirmation,
    mtCustom
};

// GUI events a task raises through its controller, and their data records.
enum : int
{
    geMessage = 1,       // TGUIMessageData
    geWrongProduct = 9,  // TGUIWrongProduct
    geTaskDialog = 10,   // TGUITaskDialogData
};

struct TGUIMessageData
{
    QString Message;
    TMsgDlgType MessageType = mtInformation;
};

struct TGUIWrongProduct
{
    QString FileName;
};

// Buttons of a task dialog, as the dialog reports them.
enum : int
{
    idOK = 1,
    idCancel = 2
};

// A task dialog owned by the application window.
struct TTaskDialogConfig
{
    QString Content;
    bool OKButton = false;
    bool CancelButton = false;
    int DefaultButton = idOK;
    bool AllowCancellation = false;
    QString VerificationText;  // text of the check box; none when empty
};

struct TGUITaskDialogData
{
    QByteArray ID;
    const TTaskDialogConfig* Config = nullptr;
    TMsgDlgType MessageType = mtInformation;
    int Button = 0;  // set by the host: the button chosen
    int RadioButton = 0;
    bool FlagChecked = false;
};

// The host of a task.
class ITaskController
{
public:
    static constexpr const char* IID = "{B8279F27-EE02-497B-BBF2-437725669F76}";

    virtual ~ITaskController() = default;
    // Dest exists; the host may change Dest and sets Result.
    virtual void AskExistingFile(TCustomTask& Task, QString& Dest, TTaskResult& Result) = 0;
    // Shows something (EventID and Data above) and sets a result code.
    virtual void RunGUIEvent(TCustomTask& Task, int EventID, TTaskResult& Result, void* Data) = 0;
};
using ITaskControllerPtr = std::shared_ptr<ITaskController>;

// Sender, Percent, var Cancel.
using TConvertProgressEvent = std::function<void(TCustomTask& Sender, int Percent, bool& Cancel)>;

// The source an intermediate file of a combine run came from.
class TCombineSource
{
public:
    explicit TCombineSource(const QString& SourceFile) : FSourceFile(SourceFile) {}
    const QString& SourceFile() const { return FSourceFile; }

private:
    QString FSourceFile;
};

// Base of the instructions a combine function asks a task to fill.
class TCombineInstructions
{
public:
    virtual ~TCombineInstructions() = default;
};

class TCustomTask
{
public:
    // Keeps the option set (not owned). Intermediate files are collected for
    // combining when the set combines and potControlCombine is off.
    explicit TCustomTask(TCustomProperties* Properties);
    // Deletes the intermediate and downloaded files.
    virtual ~TCustomTask();
    TCustomTask(const TCustomTask&) = delete;
    TCustomTask& operator=(const TCustomTask&) = delete;

    // A task for Properties (Owner's option set when null) that uses Owner's
    // controller and progress handler. TTask needs the constructor above.
    template <class TTask>
    static std::unique_ptr<TTask> CreateChild(const TCustomTask& Owner, TCustomProperties* Properties = nullptr)
    {
        auto Task = std::make_unique<TTask>(Properties ? Properties : Owner.FProperties);
        Task->FController = Owner.FController;
        Task->FOnProgress = Owner.FOnProgress;
        return Task;
    }

    // --- virtual operations
    // What to do with an existing Dest (may give it another name); with
    // Delete an existing file that is not a source is deleted. Raises
    // EInOutError when that fails.
    virtual TTaskResult CheckDestinationFile(QString& Dest, bool Delete);
    // Full path of the source FileIndex, or empty.
    virtual QString GetCurrentPath();
    // The source FileIndex as the file list keeps it, or empty.
    virtual QString GetCurrentFile();
    // Checks the destination, makes its folder, then Convert.
    virtual TTaskResult DoConvert(const QString& Source, const QString& Dest, void* CustomInfo);
    virtual TTaskResult Convert(const QString& Source, const QString& Dest, void* CustomInfo) = 0;
    // Opens a combine block in the XML log with Dest as its destination.
    virtual void StartCombine(const QString& Dest);
    // The combine function of the option set's convert type (trDone when
    // none), then closes the combine block.
    virtual TTaskResult EndCombine(const QString& Dest);
    virtual void ProcessCombineInstructions(TCombineInstructions& Instructions);
    virtual QString GetExceptionSource(const QString& SourceFile);

    // --- operations
    // Reports the overall percentage of step ProgressStep; once cancelled,
    // the task stays cancelled.
    void DoProgress(int Percent, bool& Cancel);
    TTaskResult ShowMessage(const QString& Msg, TMsgDlgType MsgType);
    // A task dialog with OK and Cancel and "Do not stop on this error":
    // trCancel when Cancel was chosen, else trSkip.
    TTaskResult ShowMessage(const QByteArray& ID, const QString& Msg, TMsgDlgType MsgType);
    TTaskResult ShowWrongProduct(const QString& FileName);
    // FileName, or "name (n).ext" for the first n not yet written by the task.
    QString GetUniDestination(const QString& FileName) const;
    static bool IsURL(const QString& Text);
    bool IsNeedCombine() const;
    // Fetches URL into a new file "tmp<N>.<ext>" of the system's temporary
    // folder, deleted with the task. The extension is the one the
    // Content-Disposition header names (cleaned), else DefaultExt.
    // Raises EInternetError or EHttpProtocolError.
    void DownloadFile(const QString& URL, const QString& DefaultExt, QString& FileName, QString& Headers);
    // A local file, or else a URL, into Stream, which is left at position 0.
    // A refused host raises EInternetError (12002).
    void LoadToStream(const QString& FileName, QIODevice& Stream);
    // Packs the destinations into a ZIP archive beside them, then deletes
    // them.
    void PackFiles(TZipMethod Method);
    // Deletes the intermediate files and forgets them.
    void ClearCombineFiles();
    // Forgets the intermediate file FileName without deleting it (a combine
    // made it the result).
    void RemoveCombineFile(const QString& FileName);

    // --- properties
    int ProgressStep() const { return FProgressStep; }
    void SetProgressStep(int Value) { FProgressStep = Value; }
    int ProgressSteps() const { return FProgressSteps; }
    void SetProgressSteps(int Value) { FProgressSteps = Value; }
    QStringList& Destinations() { return FDestinations; }
    const TConvertProgressEvent& OnProgress() const { return FOnProgress; }
    void SetOnProgress(TConvertProgressEvent Value) { FOnProgress = std::move(Value); }
    const ITaskControllerPtr& Controller() const { return FController; }
    void SetController(ITaskControllerPtr Value) { FController = std::move(Value); }
    TCustomConverter* Converter() const { return FConverter; }
    void SetConverter(TCustomConverter* Value) { FConverter = Value; }
    const QString& Destination() const { return FDestination; }
    void SetDestination(const QString& Value) { FDestination = Value; }
    TCustomProperties* Properties() const { return FProperties; }
    int FileIndex() const { return FFileIndex; }
    // Also sets Title.Numeration.FileIndex of the option set when it has them.
    void SetFileIndex(int Value);
    bool IsCanceled() const { return FCancel; }
    // Lists FileName, made from Source, for the combine at the end of a
    // combining run (nothing outside one).
    void AddCombineFile(const QString& FileName, const QString& Source);

    struct TCombineFile
    {
        QString FileName;
        std::unique_ptr<TCombineSource> Source;
    };
    // Null unless intermediate files are combined.
    const std::vector<TCombineFile>* CombineFiles() const { return FCombineFiles.get(); }

protected:
    // Hosts that LoadToStream refuses, compared without regard to case.
    void AddBadHost(const QString& Host) { FBadHosts.insert(Host.toLower()); }

private:
    THttpClient& HTTP();

    QStringList FDownloads;
    QSet<QString> FBadHosts;
    std::unique_ptr<THttpClient> FHTTP;
    TConvertProgressEvent FOnProgress;
    ITaskControllerPtr FController;
    int FProgressStep = 1;
    int FProgressSteps = 1;
    QStringList FDestinations;
    QString FDestination;
    TCustomConverter* FConverter = nullptr;
    TCustomProperties* FProperties;
    bool FCancel = false;
    int FFileIndex = 0;
    std::unique_ptr<std::vector<TCombineFile>> FCombineFiles;
};
