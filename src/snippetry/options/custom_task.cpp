#include "snippetry/options/custom_task.h"

#include "platform/net/http_client.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/foundation/xml_log.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/options/converter_manager.h"
#include "snippetry/options/custom_properties.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>

namespace {

// The extension a Content-Disposition header line names, cleaned so that it
// can only ever be an extension; empty when it names none.
QString DispositionExtension(const QStringList& HeaderLines)
{
    static const QLatin1String Prefix("Content-Disposition:");
    for (const QString& Line : HeaderLines) {
        if (!Line.startsWith(Prefix, Qt::CaseInsensitive))
            continue;
        const QString Name = ContentDispositionFileName(Line.mid(Prefix.size()).trimmed());
        QString Ext = ExtractFileExt(ExtractNamePart(Name));
        Ext = PrepareFileName(Ext, pfnTrim, 0);
        Ext.remove(u'/').remove(u'\\');
        // At least one character after the dot.
        return Ext.size() > 1 && Ext.startsWith(u'.') ? Ext : QString();
    }
    return {};
}

QString ChangeFileExt(const QString& FileName, const QString& Ext)
{
    return ExtractFileBaseName(FileName, true) + Ext;
}

bool IsFolderName(const QString& Name)
{
    return Name.endsWith(u'/') || Name.endsWith(u'\\') || QFileInfo(Name).isDir();
}

}  // namespace

TCustomTask::TCustomTask(TCustomProperties* Properties) : FProperties(Properties)
{
    if (FProperties->CombineFiles() && !FProperties->PropertyOptions().testFlag(potControlCombine))
        FCombineFiles = std::make_unique<std::vector<TCombineFile>>();
}

TCustomTask::~TCustomTask()
{
    ClearCombineFiles();
    for (const QString& FileName : std::as_const(FDownloads))
        QFile::remove(FileName);
}

THttpClient& TCustomTask::HTTP()
{
    if (!FHTTP)
        FHTTP = std::make_unique<THttpClient>();
    return *FHTTP;
}

TTaskResult TCustomTask::CheckDestinationFile(QString& Dest, bool Delete)
{
    if (!PathExists(Dest))
        return trDone;
    const TPropertyOptions Options = FProperties->PropertyOptions();
    if (FProperties->CombineFiles() && FFileIndex > 0 && !Options.testFlag(potControlCombine))
        return trDone;

    const QString Ext = ExtractFileExt(Dest);
    TTaskResult Result = trDone;
    bool Rename = false;
    switch (FProperties->CheckFileMode()) {
    case TCustomProperties::cfmAsk:
        if (FController)
            FController->AskExistingFile(*this, Dest, Result);
        break;
    case TCustomProperties::cfmSkip: Result = trSkip; break;
    case TCustomProperties::cfmCancel: Result = trCancel; break;
    case TCustomProperties::cfmRename: Rename = true; break;
    case TCustomProperties::cfmOverwrite: break;
    }
    Dest = ChangeFileExt(Dest, Ext);

    if (Result != trDone || !Delete || !PathExists(Dest))
        return Result;
    const QString FreeName = ExtractFileBaseName(Dest, true) + QStringLiteral(" (\?\?\?)") + Ext;
    const bool IsSource = FProperties->List().IndexOF(Dest) >= 0;
    if (Rename || (IsSource && Options.testFlag(potAutoRenameIfExists))) {
        // Renaming keeps the existing file.
        Dest = UniqueFileNameByMask(FreeName);
    } else if (!IsSource) {
        if (!QFile::remove(Dest))
            throw EInOutError(LastErrorText());
    } else {
        Result = ShowMessage(Dest + u'\r'
                                 + TranslateText(QStringLiteral("Can not convert file to itself\r"
                                                                "Please, select another folder for output files")),
                             mtError);
        if (Result == trDone)
            Result = trSkip;
    }
    return Result;
}

QString TCustomTask::GetCurrentPath()
{
    const TFileList& List = FProperties->List();
    return FFileIndex >= 0 && FFileIndex < List.Count() ? List.Paths(FFileIndex) : QString();
}

QString TCustomTask::GetCurrentFile()
{
    const TFileList& List = FProperties->List();
    return FFileIndex >= 0 && FFileIndex < List.Count() ? List.Files(FFileIndex) : QString();
}

void TCustomTask::AddCombineFile(const QString& FileName, const QString& Source)
{
    if (FCombineFiles)
        FCombineFiles->push_back({FileName, std::make_unique<TCombineSource>(Source)});
}

TTaskResult TCustomTask::DoConvert(const QString& Source, const QString& Dest, void* CustomInfo)
{
    FProperties->AddLog(liDebug, Dest, QStringLiteral("TCustomTask.DoConvert begin"));
    QElapsedTimer Timer;
    Timer.start();
    FDestination = Dest;
    if (const TTaskResult Result = CheckDestinationFile(FDestination, true); Result != trDone)
        return Result;
    const QString Folder = ExtractFolderPart(FDestination);
    if (!Folder.isEmpty() && !PathExists(Folder))
        ForceFolder(Folder);
    AddCombineFile(FDestination, Source);
    const TTaskResult Result = Convert(Source, FDestination, CustomInfo);
    FProperties->AddLog(liDebug, Dest,
                        QStringLiteral("end DoConvert ") + Dest + u' ' + QString::number(Timer.elapsed()));
    return Result;
}

void TCustomTask::StartCombine(const QString& Dest)
{
    FDestination = Dest;
    if (TXMLLog* Log = FProperties->XMLLog()) {
        Log->StartCombine();
        Log->AddDestination(Dest);
    }
}

TTaskResult TCustomTask::EndCombine(const QString& Dest)
{
    struct TCloseBlock
    {
        TXMLLog* Log;
        ~TCloseBlock()
        {
            if (Log)
                Log->EndCombine();
        }
    } Close{FProperties->XMLLog()};
    const TCombineFunction* Combine = ConverterManager().GetCombine(FProperties->GetConvertTypeCmd());
    return Combine ? (*Combine)(*this, Dest) : trDone;
}

void TCustomTask::ProcessCombineInstructions(TCombineInstructions&)
{}

QString TCustomTask::GetExceptionSource(const QString& SourceFile)
{
    return SourceFile;
}

void TCustomTask::DoProgress(int Percent, bool& Cancel)
{
    if (FOnProgress) {
        const int Steps = std::max(FProgressSteps, 1);
        const int Overall = std::clamp((FProgressStep * 100 + Percent - 100) / Steps, 0, 100);
        FOnProgress(*this, Overall, Cancel);
    } else {
        Cancel = FCancel;
    }
    FCancel = FCancel || Cancel;
}

TTaskResult TCustomTask::ShowMessage(const QString& Msg, TMsgDlgType MsgType)
{
    TTaskResult Result = trSkip;
    if (FController) {
        TGUIMessageData Data{Msg, MsgType};
        FController->RunGUIEvent(*this, geMessage, Result, &Data);
    }
    return Result;
}

TTaskResult TCustomTask::ShowMessage(const QByteArray& ID, const QString& Msg, TMsgDlgType MsgType)
{
    if (!FController)
        return trSkip;
    TTaskDialogConfig Config;
    Config.Content = Msg;
    Config.OKButton = true;
    Config.CancelButton = true;
    Config.DefaultButton = idOK;
    Config.AllowCancellation = true;
    Config.VerificationText = TranslateText(QStringLiteral("Do not stop on this error"));
    TGUITaskDialogData Data;
    Data.ID = ID;
    Data.Config = &Config;
    Data.MessageType = MsgType;
    TTaskResult Result = trSkip;
    FController->RunGUIEvent(*this, geTaskDialog, Result, &Data);
    return Data.Button == idCancel ? trCancel : trSkip;
}

TTaskResult TCustomTask::ShowWrongProduct(const QString& FileName)
{
    FProperties->AddLog(liError, FileName, QStringLiteral("File format not supported"));
    TTaskResult Result = trSkip;
    if (FController) {
        TGUIWrongProduct Data{FileName};
        FController->RunGUIEvent(*this, geWrongProduct, Result, &Data);
    }
    return Result;
}

QString TCustomTask::GetUniDestination(const QString& FileName) const
{
    if (!FDestinations.contains(FileName, Qt::CaseInsensitive))
        return FileName;
    const QString Base = ExtractFileBaseName(FileName, true);
    const QString Ext = ExtractFileExt(FileName);
    for (int n = 1;; ++n) {
        const QString Name = Base + QStringLiteral(" (") + QString::number(n) + u')' + Ext;
        if (!FDestinations.contains(Name, Qt::CaseInsensitive))
            return Name;
    }
}

bool TCustomTask::IsURL(const QString& Text)
{
    return Text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
           || Text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

bool TCustomTask::IsNeedCombine() const
{
    return FCombineFiles && !FCombineFiles->empty();
}

void TCustomTask::DownloadFile(const QString& URL, const QString& DefaultExt, QString& FileName, QString& Headers)
{
    HTTP().SetConnectTimeout(10000);
    // The body goes to a provisional file first: its extension is known only
    // from the response.
    QTemporaryFile Body(GetTempFolder() + QStringLiteral("tmp_XXXXXX.part"));
    if (!Body.open())
        throw EFCreateError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(Body.fileTemplate(), Body.errorString()));
    const THttpResponse Response = HTTP().Get(URL, Body);
    Body.close();

    QString Ext = DispositionExtension(Response.HeaderLines);
    if (Ext.isEmpty())
        Ext = DefaultExt.isEmpty() || DefaultExt.startsWith(u'.') ? DefaultExt : u'.' + DefaultExt;
    QString Name;
    for (;;) {
        Name = UniqueFileName(GetTempFolder() + QStringLiteral("tmp") + Ext);
        if (Body.rename(Name))
            break;
        // Another process may have taken the name meanwhile: try the next.
        if (!PathExists(Name))
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(Name, Body.errorString()));
    }
    Body.setAutoRemove(false);
    FDownloads.append(Name);
    FileName = Name;
    Headers = Response.HeaderText();
}

void TCustomTask::LoadToStream(const QString& FileName, QIODevice& Stream)
{
    if (QFileInfo(FileName).isFile()) {
        QFile File(FileName);
        if (!File.open(QIODevice::ReadOnly))
            throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, File.errorString()));
        while (!File.atEnd()) {
            const QByteArray Chunk = File.read(1 << 20);
            if (Chunk.isEmpty() || Stream.write(Chunk) != Chunk.size())
                throw EWriteError(QStringLiteral("Stream write error"));
        }
    } else if (FileName.size() < 2 || FileName[1] != u':') {
        QString Host, Path, Password, User;
        quint16 Port = 0;
        ParseURL(FileName, Host, Port, Path, Password, User);
        if (FBadHosts.contains(Host.toLower()))
            throw EInternetError(InternetErrorText(InternetErrorTimeout), InternetErrorTimeout);
        HTTP().SetConnectTimeout(2000);
        HTTP().Get(FileName, Stream);
    }
    Stream.seek(0);
}

void TCustomTask::PackFiles(TZipMethod Method)
{
    if (FDestinations.isEmpty() || FProperties->Destination().isEmpty())
        return;
    const QString Dest = FDestination.isEmpty() ? FProperties->Destination() : FDestination;
    const QString Base = ExtractFolderPart(Dest);

    QString ZipName = FProperties->PackFileName();
    if (!ZipName.isEmpty()) {
        if (!IsAbsolutePath(ZipName))
            ZipName = CollapseRelativePath(Base + ZipName);
    } else if (IsFolderName(Dest)) {
        ZipName = IncludeTrailingPathSeparator(Dest) + QStringLiteral("archive.zip");
    } else {
        ZipName = ChangeFileExt(Dest, QStringLiteral(".zip"));
    }

    // Entry names relative to the base folder; a file outside it goes in
    // by its name alone, so no entry climbs out of the archive's root.
    const QDir BaseDir(Base.isEmpty() ? QStringLiteral(".") : Base);
    QList<TPackItem> Items;
    for (const QString& FileName : std::as_const(FDestinations)) {
        if (!QFileInfo(FileName).isFile())
            continue;
        QString Entry = BaseDir.relativeFilePath(FileName);
        if (Entry.startsWith(QLatin1String("..")) || IsAbsolutePath(Entry))
            Entry = ExtractNamePart(FileName);
        Items.append({FileName, Entry});
    }
    PackZip(ZipName, Items, Method);
    for (const QString& FileName : std::as_const(FDestinations))
        QFile::remove(FileName);
    FDestinations.clear();
}

void TCustomTask::ClearCombineFiles()
{
    if (!FCombineFiles)
        return;
    for (const TCombineFile& File : *FCombineFiles)
        QFile::remove(File.FileName);
    FCombineFiles.reset();
}

void TCustomTask::RemoveCombineFile(const QString& FileName)
{
    if (FCombineFiles)
        std::erase_if(*FCombineFiles, [&](const TCombineFile& File) { return File.FileName == FileName; });
}

void TCustomTask::SetFileIndex(int Value)
{
    FFileIndex = Value;
    QObject* Title = FProperties->property("Title").value<QObject*>();
    QObject* Numeration = Title ? Title->property("Numeration").value<QObject*>() : nullptr;
    if (Numeration)
        Numeration->setProperty("FileIndex", Value);
}
