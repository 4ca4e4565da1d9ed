/*
 * Runs a whole conversion: Execute creates the task registered for the convert type, passes the
 * sources through ConvertFile one by one, and then combines, trashes or packs according to the
 * options. The properties object is shared throughout and holds the source list, the options and
 * the logs. The task's Destinations list grows during the run, and its length before a file tells
 * which outputs belong to that file. Errors pass through HandleFileError, whose answer decides
 * whether the run just ends or the exception travels on to the caller.
 */
#include "snippetry/options/custom_converter.h"

#include "platform/desktop/trash.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/foundation/xml_log.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/options/project_data.h"
#include "snippetry/options/property_walker.h"
#include "snippetry/options/source_expansion.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMetaProperty>

#include <cstring>
#include <new>

namespace {

const char* const CRLF = "\r\n";

// The program's own exceptions carry a QString; the text of others is read as UTF-8.
QString MessageOf(const std::exception& E)
{
    if (const auto* Own = dynamic_cast<const Exception*>(&E))
        return Own->Message();
    return QString::fromUtf8(E.what());
}

// These three kinds are shown to the user and end the run; HandleFileError sends the rest on to
// the caller.
bool IsInOutError(const std::exception& E)
{
    return dynamic_cast<const EInOutError*>(&E) || dynamic_cast<const EFOpenError*>(&E)
           || dynamic_cast<const EWriteError*>(&E);
}

TLogConvertResult LogResult(TTaskResult Result)
{
    switch (Result) {
    case trDone: return lcrOK;
    case trCancel: return lcrCancel;
    // Every result other than done and cancel is logged as skipped.
    default: return lcrSkip;
    }
}

QString ChangeFileExt(const QString& FileName, const QString& Ext)
{
    // The folder part is kept and Ext brings its own dot: "a/b.doc" with ".pdf" gives "a/b.pdf".
    return ExtractFileBaseName(FileName, true) + Ext;
}

// Ends with a delimiter or ":", or exists as a folder.
bool NamesFolder(const QString& Name)
{
    return Name.endsWith(u'/') || Name.endsWith(u'\\') || Name.endsWith(u':') || QFileInfo(Name).isDir();
}

// A name that is taken by a folder becomes the first free "<name>N<ext>".
QString AvoidFolder(const QString& FileName, const QString& Ext)
{
    if (!QFileInfo(FileName).isDir())
        return FileName;
    return UniqueFileNameByMask(ExtractFileBaseName(FileName, true) + u'?' + Ext);
}

// A path kept below a destination folder: no leading delimiter and no ".."
// segment, so it never leaves that folder.
QString BelowFolder(QString Path)
{
    const auto StripLeading = [](QString& Text) {
        qsizetype i = 0;
        while (i < Text.size() && IsPathDelimiter(Text[i]))
            ++i;
        Text.remove(0, i);
    };
    StripLeading(Path);
    Path = CollapseRelativePath(Path);
    // Stripped again, so that whatever collapsing leaves in front cannot make the result an
    // absolute path.
    StripLeading(Path);
    return Path;
}

// Level 0: Path relative to Base. Level N: the folder part up to its N-th
// delimiter (the one after a drive is the first), without the drive, then
// the file name.
QString KeepFolderLevelPath(const QString& Path, int Level, const QString& Base)
{
    if (Level <= 0) {
        if (!Base.isEmpty() && Path.startsWith(Base, Qt::CaseInsensitive))
            return BelowFolder(Path.mid(Base.size()));
        // A path outside Base keeps all its folders and loses just the leading delimiters.
        return BelowFolder(Path);
    }
    // With Level 2, "C:/a/b/c.doc" has its folder cut after the second delimiter to "C:/a/", loses
    // the drive and ends as "a/c.doc". A Level beyond the number of delimiters keeps the whole
    // folder.
    QString Folder = ExtractFolderPart(Path);
    int Seen = 0;
    for (qsizetype i = 0; i < Folder.size(); ++i) {
        if (IsPathDelimiter(Folder[i]) && ++Seen == Level) {
            Folder.truncate(i + 1);
            break;
        }
    }
    if (Folder.size() >= 2 && Folder[1] == u':')
        Folder.remove(0, 2);
    return BelowFolder(Folder + ExtractNamePart(Path));
}

// The file name a web source gives: the caption after ">" when there is
// one, else the last part of the address with "?" turned into "_"; cleaned
// so that it is one plain name.
QString URLFileName(const QString& URL, int Reserve)
{
    const qsizetype Caption = URL.indexOf(u'>');
    QString Name = Caption >= 0 ? URL.mid(Caption + 1).trimmed() : ExtractNamePart(URL);
    Name.replace(u'?', u'_');
    // Reserve is the length of the extension that the caller appends, so that the cleaned name
    // leaves room for it.
    return PrepareFileName(Name, pfnTrim, Reserve);
}

bool SameFile(const QString& A, const QString& B)
{
    // Equal text settles it without asking the file system; QFileInfo also matches two spellings
    // of one existing file.
    return A == B || QFileInfo(A) == QFileInfo(B);
}

// Sorted, without empty or repeated lines.
void TidyAttachmentList()
{
    // Trimming removes the carriage return left by the split, so that equal names compare equal.
    QStringList Lines = AttachmentList().split(u'\n');
    for (QString& Line : Lines)
        Line = Line.trimmed();
    Lines.removeAll(QString());
    Lines.sort();
    Lines.removeDuplicates();
    AttachmentList() = Lines.join(QLatin1String(CRLF));
}

bool IsCommandLineRun()
{
    return ProjectData && ProjectData->CommandKeys;
}

}  // namespace

void RegisterVirtualPathDisposer()
{
    // plain text with nothing inside to release: the chain frees the block itself
    RegisterCustomInfoDispose(VirtualPathInfo, [](const QString&, void*) {});
}

void SetVirtualPathInfo(TFileList& List, int Index, const QString& Folder)
{
    // Counts a terminating zero, which GetVirtualPathInfo needs to find the end of the text: "ab"
    // takes 6 bytes.
    const std::size_t Size = (std::size_t(Folder.size()) + 1) * sizeof(char16_t);
    void* Data = AllocCustomInfoData(Size);
    if (!Data)
        throw std::bad_alloc();
    std::memcpy(Data, Folder.utf16(), Size - sizeof(char16_t));
    List.SetInfo(Index, VirtualPathInfo, Data);
}

QString GetVirtualPathInfo(TFileList& List, int Index)
{
    const void* Data = List.Info(Index, VirtualPathInfo);
    return Data ? QString::fromUtf16(static_cast<const char16_t*>(Data)) : QString();
}

// --- TProgressProperties

void TProgressProperties::Load(const QString& ConvertType, const TxmlNode* Scheme)
{
    const TxmlNode* Converters = Scheme ? Scheme->FindNode("converters") : nullptr;
    if (!Converters)
        return;
    // Sets just the values that the node has, so a second call overrides the first one item by
    // item.
    const auto Apply = [this](const TxmlNode* Node) {
        if (Node->ValueExists("progressname"))
            FName = Node->GetValues("progressname");
        if (Node->ValueExists("progress"))
            FCaption = TranslateText(Node->GetValues("progress"));
        // Any text other than "single" selects psDouble.
        if (Node->ValueExists("progresstype"))
            FStyle = Node->GetValues("progresstype").compare(QLatin1String("single"), Qt::CaseInsensitive) == 0
                         ? psSingle
                         : psDouble;
    };
    // The values on the parent node are the defaults; the first "convert" node whose value equals
    // ConvertType exactly then refines them.
    Apply(Converters);
    for (const TxmlNode* Convert : *Converters) {
        if (Convert->IsName("convert") && Convert->GetValues("value") == ConvertType) {
            Apply(Convert);
            break;
        }
    }
}

void TProgressProperties::Load(const QString& ConvertType)
{
    // Without project data the current values stay.
    if (ProjectData)
        Load(ConvertType, ProjectData->SchemeXML());
}

// --- TCustomConverter

TCustomConverter::TCustomConverter(TCustomProperties* Properties)
    : FProgress(std::make_unique<TProgressProperties>()), FProperties(Properties)
{}

TCustomConverter::~TCustomConverter() = default;

// Combining: the set's destination (potControlCombine) or a free
// "combine<Index>.<ext>" in the temporary folder. Several sources: each one
// into the destination folder (else its own folder), by its file name or,
// with KeepFolderStructure, by its path cut to KeepFolderLevel. One source:
// the destination, or the source beside itself, or the source in the
// destination folder. Finally "*." takes the source's name.
QString TCustomConverter::GetDestinationName(int Index)
{
    TCustomProperties& P = *FProperties;
    TFileList& List = P.List();
    const QString Ext = u'.' + P.DefaultExt;
    // An index outside the list is allowed: when not combining, the plain destination is returned
    // for it.
    const bool HasSource = Index >= 0 && Index < List.Count();
    QString Result;
    if (P.CombineFiles()) {
        // Without potControlCombine each source gets its own intermediate file, which EndCombine
        // merges later.
        if (P.PropertyOptions().testFlag(potControlCombine))
            Result = P.Destination();
        else
            Result = UniqueFileName(GetTempFolder() + QStringLiteral("combine") + QString::number(Index) + Ext);
    } else if (List.Count() > 1) {
        if (!HasSource)
            return P.Destination();
        const QString Source = List.Paths(Index);
        // Without a destination each result goes beside its source, so no
        // folder structure is repeated below it.
        const bool Beside = P.Destination().isEmpty();
        QString Folder = Beside ? ExtractFolderPart(Source) : P.Destination();
        // A mask such as "out/*.pdf" stands for its folder.
        if (ExtractNamePart(Folder).contains(u'*'))
            Folder = ExtractFolderPart(Folder);
        Folder = IncludeTrailingPathSeparator(Folder);
        // An address is handled before the path rules below, which would take its slashes for
        // folders.
        if (TCustomTask::IsURL(Source))
            return Folder + URLFileName(Source, int(Ext.size())) + Ext;
        QString Name;
        if (Beside || !P.KeepFolderStructure()) {
            Name = ExtractNamePart(Source);
        } else if (const QString Virtual = GetVirtualPathInfo(List, Index); !Virtual.isEmpty()) {
            // The stored virtual folder stands in for the folder where the file really lies.
            Name = KeepFolderLevelPath(IncludeTrailingPathSeparator(Virtual) + ExtractNamePart(Source),
                                       P.KeepFolderLevel(), List.BasePath());
        } else if (IsAbsolutePath(List.Files(Index))) {
            // An entry listed with an absolute path has no folder structure of its own to repeat,
            // so its name alone is used.
            Name = ExtractNamePart(Source);
        } else {
            // With level 0, base "/src/" and destination "out", the source "/src/a/x.doc" becomes
            // "out/a/x.pdf" when the default extension is "pdf".
            Name = KeepFolderLevelPath(Source, P.KeepFolderLevel(), List.BasePath());
        }
        Result = Folder + ChangeFileExt(Name, Ext);
    } else {
        Result = P.Destination();
        if (!HasSource)
            return Result;
        if (Result.isEmpty()) {
            Result = AvoidFolder(ChangeFileExt(List.Paths(Index), Ext), Ext);
        } else if (NamesFolder(Result)) {
            // The path as listed, not the full one: "a/x.doc" keeps its folder "a" below the
            // destination.
            const QString Kept = List.Files(Index);
            const QString Name = IsAbsolutePath(Kept) ? ExtractNamePart(Kept) : BelowFolder(Kept);
            Result = AvoidFolder(IncludeTrailingPathSeparator(Result) + ChangeFileExt(Name, Ext), Ext);
        }
    }
    if (HasSource && Result.contains(u'*'))
        Result.replace(QStringLiteral("*."), ExtractFileBaseName(List.Paths(Index), false) + u'.');
    return Result;
}

TTaskResult TCustomConverter::ConvertFile(TCustomTask& Task, int Index)
{
    TCustomProperties& P = *FProperties;
    QString Dest = GetDestinationName(Index);
    // Keeps a temporary copy of a virtual entry alive during the conversion.
    const IFilePtr Real = P.List().RealPaths(Index);
    const QString Source = Real->FileName();

    // Names that differ only in case count as the same file here.
    if (!P.PropertyOptions().testFlag(potCanConvertToItself) && Dest.compare(Source, Qt::CaseInsensitive) == 0) {
        // Without automatic renaming the conversion is not started, and the answer to the message
        // becomes the file's result.
        if (!P.PropertyOptions().testFlag(potAutoRenameIfExists))
            return Task.ShowMessage(Source + QLatin1String(CRLF)
                                        + TranslateText(QStringLiteral("Can not convert file to itself")),
                                    mtError);
        Dest =
            UniqueFileNameByMask(ExtractFileBaseName(Dest, true) + QStringLiteral(" (\?\?\?)") + ExtractFileExt(Dest));
    }

    const qsizetype DestinationCount = Task.Destinations().size();
    Task.SetProgressStep(1);
    Task.SetFileIndex(Index);

    // The macros are set before DoConvert, so they describe this file while it is being converted.
    // The file index counts from 1.
    TLogMacro& Macro = P.LogMacro();
    Macro.Add(QStringLiteral("convert date"), QDateTime::currentDateTime());
    Macro.Add(QStringLiteral("file index"), Index + 1);
    Macro.Add(QStringLiteral("source"), Source);
    Macro.Add(QStringLiteral("destination"), Dest);

    TXMLLog* Log = P.XMLLog();
    // Entered as OK at first; SetConvertResult below corrects the entry once the result is known.
    if (Log)
        Log->AddSource(Source, GetFileExtLower(Source), lcrOK);

    // Only the task receives the long-path form; the log and the macros keep the plain names.
    const TTaskResult Result =
        Task.DoConvert(AddLongPathPrefix(Source), AddLongPathPrefix(Dest), P.List().CustomInfo(Index));
    // A changed count means that the task edited the list itself, so the standard entry and the
    // log result are left out.
    if (Task.Destinations().size() != DestinationCount)
        return Result;
    if (!Task.Destinations().contains(Task.Destination()))
        Task.Destinations().append(Task.Destination());
    if (Log) {
        Log->SetConvertResult(LogResult(Result));
        // While combining, the destination of one source is not logged as a result.
        if (!P.CombineFiles())
            Log->AddDestination(Task.Destination());
    }
    return Result;
}

TCustomTaskClass TCustomConverter::GetTaskClass()
{
    // The number is the origin plus the ordinal of the ConvertType property, the same sum
    // RegisterTask uses: origin 100 and value 3 look up 103. The property is read through the
    // meta-object because not every properties class needs to have it; without it the origin alone
    // is used.
    int Index = FProperties->ConvertTypeOrigin();
    const QMetaObject* Meta = FProperties->metaObject();
    const int Prop = Meta->indexOfProperty("ConvertType");
    if (Prop >= 0)
        Index += Meta->property(Prop).read(FProperties).toInt();
    return ConverterManager().GetTask(Index);
}

// Does nothing here. Execute calls it when the task knows its converter but has no controller or
// progress handler yet.
void TCustomConverter::TaskCreated(TCustomTask&)
{}

// Does nothing here. Execute calls it once, just before it stops at the limit.
void TCustomConverter::LimitReached()
{}

// Called for each file that is done and again for the combined file, so a combining run reports
// both.
void TCustomConverter::DoComplete(TCustomTask&, const QString& Destination)
{
    if (FOnComplete)
        FOnComplete(*this, Destination);
}

void TCustomConverter::ExpandArchiveSources()
{
    TFileList& List = FProperties->List();
    // Runs backwards so that deleting entry i does not shift the entries still to be visited.
    for (int i = List.Count() - 1; i >= 0; --i) {
        const QString Source = List.Paths(i);
        if (!IsFileExt(Source, QStringLiteral("gz")) && !IsFileExt(Source, QStringLiteral("zip")))
            continue;
        // The archive leaves the list only after Extract has returned; an exception keeps it
        // listed.
        TUnpackFiles(List, QString(), Source).Extract();
        List.Delete(i);
    }
}

bool TCustomConverter::Execute()
{
    FConvertedCount = 0;
    const TCustomTaskClass TaskClass = GetTaskClass();
    if (!TaskClass)
        return false;
    TCustomProperties& P = *FProperties;
    if (IsCommandLineRun())
        P.AddLog(liMessage, QStringLiteral("Properties"),
                 TranslateText(QStringLiteral("Convert to: ")) + P.GetConvertTypeCmd());
    // Delaying matters only when the originals are to be deleted at all.
    const bool DelayDelete = P.DelayDeleteFiles() && P.DeleteOriginals();
    QStringList DeleteLater;

    const std::unique_ptr<TCustomTask> Task = TaskClass->Create(&P);
    Task->SetConverter(this);
    TaskCreated(*Task);
    Task->SetController(FController);
    if (FOnProgress)
        Task->SetOnProgress([this](TCustomTask&, int Percent, bool& Cancel) { FOnProgress(*this, Percent, Cancel); });

    // Must come before the first ConvertFile, because the task has to know that its results will
    // be merged.
    if (P.CombineFiles())
        Task->StartCombine(P.Destination());
    // Done before the list is counted or reordered, so that unpacked files are treated like other
    // sources.
    ExpandArchiveSources();

    TFileList& List = P.List();
    if (List.Count() > 1) {
        // When the name meant for the first result is itself a later source, that source moves to
        // the front and is converted before the others.
        const int First = List.IndexOF(GetDestinationName(0));
        if (First > 0)
            List.Move(First, 0);
    }

    TTaskResult Result = trDone;
    for (int i = 0; i < List.Count(); ++i) {
        // Zero or less means no limit. The limit counts list positions, so skipped files use it up
        // too: with 3, the entries 0 to 2 are tried.
        if (P.LimitCount() > 0 && i >= P.LimitCount()) {
            LimitReached();
            break;
        }
        const QString Source = List.Paths(i);
        // Set before the work starts, so a crash in the middle of a file can still attach it.
        AttachmentList() = Source;
        try {
            // Thrown inside the try block, so the test error takes the same way as a real one.
            if (P.DoAccessViolation())
                throw EAccessViolation(QStringLiteral("Debug AV"));
            // Taken before the conversion; the entries from this position on are the outputs of
            // this file.
            const qsizetype FirstDestination = Task->Destinations().size();
            Result = ConvertFile(*Task, i);
            if (Result == trCancel || Task->IsCanceled()) {
                P.AddLog(liWarning, Source, TranslateText(QStringLiteral("operation cancelled")));
                // A cancelled task cancels the run, whatever the file said.
                Result = trCancel;
                break;
            }
            if (Result == trSkip) {
                P.AddLog(liWarning, Source, TranslateText(QStringLiteral("skipped")));
            } else if (Result == trDone) {
                ++FConvertedCount;
                // A combining run reports success once, from Combine.
                if (!P.CombineFiles())
                    P.AddLog(liSuccess, Source, TranslateText(QStringLiteral("operation completed successfully")));
                // Runs before the completion handler, so by then the original may already be in
                // the trash.
                FinishConvertedFile(*Task, i, FirstDestination, DelayDelete ? &DeleteLater : nullptr);
                DoComplete(*Task, Task->Destination());
            }
            // Cleared only after the conversion, because both the destination name and the task
            // use this information.
            if (P.PropertyOptions().testFlag(potClearInfoEveryFile))
                List.ClearInfo(i);
        } catch (const std::exception& E) {
            // The bare throw passes on the original exception with its type intact.
            if (!HandleFileError(E, Source, *Task))
                throw;
            // The run ended on a failed file: nothing is combined, deleted
            // or packed, and the run does not count as done.
            Result = trCancel;
            break;
        }
    }

    // Result is that of the last file tried, so a run that ends with a skipped file is still
    // combined.
    if (Result != trCancel && P.CombineFiles())
        Result = Combine(*Task);
    // Result may now come from Combine, so a merge that failed or was skipped keeps the delayed
    // originals.
    if (Result == trDone && !DeleteLater.isEmpty())
        MoveFilesToTrash(DeleteLater);
    if (Result != trCancel && P.PackAfterConvert())
        Task->PackFiles(TZipMethod::Best);
    return Result == trDone;
}

void TCustomConverter::FinishConvertedFile(TCustomTask& Task, int Index, qsizetype FirstDestination,
                                           QStringList* DeleteLater)
{
    TCustomProperties& P = *FProperties;
    const TPropertyOptions Options = P.PropertyOptions();
    // Both flags are needed; otherwise neither time stamps nor originals are touched.
    if (!Options.testFlag(potFiles) || !Options.testFlag(potFileDestination))
        return;
    const QString Source = P.List().Paths(Index);
    // With FirstDestination 2 and three entries in the list, only the entry at index 2 is this
    // file's. Nothing is left when the output was listed before, and the task's current
    // destination then stands in.
    QStringList Written = Task.Destinations().mid(FirstDestination);
    if (Written.isEmpty())
        Written.append(Task.Destination());

    // Creation times cannot be set here; access and modification times are.
    if (P.CopyDateStamps())
        for (const QString& Dest : std::as_const(Written))
            if (PathExists(Dest))
                CopyFileTimes(Source, Dest);

    if (!P.DeleteOriginals())
        return;
    // A source written over by its own result is that result now.
    for (const QString& Dest : std::as_const(Written))
        if (SameFile(Source, Dest))
            return;
    // A null DeleteLater means that the original goes to the trash at once; otherwise Execute
    // moves it when the whole run is done.
    if (DeleteLater)
        DeleteLater->append(Source);
    else
        MoveFileToTrash(Source);
}

TTaskResult TCustomConverter::Combine(TCustomTask& Task)
{
    TCustomProperties& P = *FProperties;
    const QString Dest = P.Destination();
    try {
        const TTaskResult Result = Task.EndCombine(Dest);
        switch (Result) {
        case trDone:
            DoComplete(Task, Dest);
            P.AddLog(liSuccess, Dest, TranslateText(QStringLiteral("combine complete")));
            break;
        case trCancel: P.AddLog(liWarning, Dest, TranslateText(QStringLiteral("combine canceled"))); break;
        default: P.AddLog(liWarning, Dest, TranslateText(QStringLiteral("combine skipped"))); break;
        }
        return Result;
    } catch (const EAbort&) {
        // Silent, but the combined file is not there: keep the originals.
        return trCancel;
    } catch (const std::exception& E) {
        // A file error has already been shown, so it turns into a cancel, which keeps Execute from
        // trashing originals or packing.
        if (!HandleFileError(E, Dest, Task))
            throw;
        return trCancel;
    }
}

// True means that the error was reported and the run can end quietly; false asks the caller to
// rethrow. In the second case the material for the crash report is gathered first.
bool TCustomConverter::HandleFileError(const std::exception& E, const QString& Source, TCustomTask& Task)
{
    TCustomProperties& P = *FProperties;
    const QString Message = MessageOf(E);
    if (IsInOutError(E)) {
        P.AddLog(liError,
                 QStringLiteral("\r\n\tSource=") + Source + QStringLiteral("\r\n\r\n\tDestination=")
                     + Task.Destination(),
                 Message);
        Task.ShowMessage(Message, mtError);
        return true;
    }

    QString CurrentFile;
    try {
        // Asking a task that has just failed may fail too; that second error is only logged, so
        // the first one still reaches the caller.
        CurrentFile = Task.GetCurrentFile();
    } catch (const std::exception& Inner) {
        P.AddLog(liError, Source, MessageOf(Inner));
    }
    // With no current file, the source that Execute stored stays in the list.
    if (!CurrentFile.isEmpty())
        AttachmentList() = CurrentFile + QLatin1String(CRLF) + Task.GetExceptionSource(Source);
    // Kept until the crash-report handler collects and clears them.
    ReportLines() << QStringLiteral("Source = ") + Source << QStringLiteral("Destination = ") + Task.Destination();
    // The original error is what the caller must see, not a failure to
    // keep the options.
    try {
        SavePropertiesXml(&P);
    } catch (const std::exception& Inner) {
        P.AddLog(liError, GetTempFolder() + QLatin1String(PropertiesXmlName), MessageOf(Inner));
    }
    P.AddLog(liError,
             QStringLiteral("\r\n\tSource=") + Source + QStringLiteral("\r\n\tDestination=") + Task.Destination(),
             Message);
    // The log file is attached as well, since it holds the steps before the failure.
    if (P.Log())
        AttachmentList() += QLatin1String(CRLF) + P.Log()->Filename();
    // Comes last, because the entries above may repeat a name or be empty.
    TidyAttachmentList();
    return false;
}
