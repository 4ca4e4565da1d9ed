// Conversion of attached documents through the embedded converters: the
// temporary document folder, naming, logging, the error dialog and the
// placement of the results.

#include "platform/archives/archives.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/foundation/temp_files.h"
#include "snippetry/foundation/text_log.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/tasks/embedded_converters.h"
#include "snippetry/tasks/mail_context_manager.h"
#include "snippetry/tasks/mail_task.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Failed attachments up to this size are kept for the crash report.
constexpr qint64 MaxKeptAttachSize = 10 * 1024 * 1024;

bool IsZipFile(const QString& FileName)
{
    QFile File(FileName);
    // Judged by the leading bytes and not by the extension. A file that cannot be opened or is
    // shorter than four bytes gives false.
    return File.open(QIODevice::ReadOnly) && File.read(4) == QByteArrayLiteral("PK\x03\x04");
}

bool HasContent(IMailAttach& Attach)
{
    const QIODevice* Content = Attach.Content();
    return Content && Content->size() > 0;
}

}  // namespace

TMailConvertType TMailTask::ConvertTypeToOutputFormat(TMailConvertType ConvertType) const
{
    const TAttachOptions Attach = FMailProperties->Attach();
    switch (ConvertType) {
    case mctDOC:
        // RTF replaces DOC only when documents are converted and not kept as separate files.
        return Attach.testFlag(aotConvertDocuments) && !Attach.testFlag(aotSeparateDocuments) ? mctRTF : mctDOC;
    case mctHTML:
    case mctPDF:
    case mctTXT:
    case mctRTF:
    case mctXLS:
    case mctTIFF:
    case mctJPEG:
    // The embedded converters make EMF pictures too (a PDF's first page).
    case mctEMF: return ConvertType;
    case mctXPS: return mctPDF;
    default: throw Exception(QStringLiteral("Assertion failure"));
    }
}

void TMailTask::CreateAttachDocumentFolder()
{
    // The folder is created once and then shared by the attachments that follow.
    if (!FAttachedDocumentFolder.isEmpty())
        return;
    const QString Base = GetTempStoreFolder() + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                         + QStringLiteral("$$");
    // Takes the first free number, so the name ends in "$$1" unless that path exists, then "$$2"
    // and so on.
    int N = 1;
    while (PathExists(Base + QString::number(N)))
        ++N;
    const QString Folder = Base + QString::number(N);
    if (!ForceFolder(Folder))
        throw EInOutError(QStringLiteral("Cannot create the folder ") + Folder);
    // The trailing slash matters: paths are built by plain concatenation, and
    // PlaceConvertedDocument cuts off exactly this many characters.
    FAttachedDocumentFolder = Folder + u'/';
    FOwnDocumentFolder = true;
}

void TMailTask::RemoveAttachedDocumentFolder()
{
    if (FAttachedDocumentFolder.isEmpty())
        return;
    // Only a folder made by CreateAttachDocumentFolder is deleted; any other path is just
    // forgotten.
    if (FOwnDocumentFolder)
        DeleteFolder(FAttachedDocumentFolder, true, true);
    FAttachedDocumentFolder.clear();
    FOwnDocumentFolder = false;
}

void TMailTask::MoveAttachedDocuments()
{
    if (FAttachedDocumentFolder.isEmpty())
        return;
    ForceFolder(FAttachFolder);
    const QDir Folder(FAttachedDocumentFolder);
    for (const QFileInfo& Item : Folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString Target = FAttachFolder + Item.fileName();
        // QFile::rename does not overwrite, so an older file of the same name has to go first.
        if (Item.isFile() && QFileInfo(Target).isFile())
            QFile::remove(Target);
        // Another file system refuses a rename: files are copied then.
        if (!QFile::rename(Item.filePath(), Target) && Item.isFile() && QFile::copy(Item.filePath(), Target))
            QFile::remove(Item.filePath());
    }
}

TTaskResult TMailTask::ConvertAttachedDocuments(const IDynamicAttachListPtr& List, const QString& Dest)
{
    if (!List || List->Count() == 0)
        return trDone;
    CreateAttachDocumentFolder();
    // Only a cancel ends the loop. A failed attachment otherwise reports trDone, and the next one
    // is tried.
    for (int Index = 0; Index < List->Count(); ++Index)
        if (ConvertAttachedDocument(List->GetAttach(Index), Index, Dest) == trCancel)
            return trCancel;
    return trDone;
}

TTaskResult TMailTask::ConvertAttachedDocument(const IMailAttachPtr& Attach, int AttachIndex, const QString& Dest)
{
    TMailProperties* Options = Properties();
    const QString DefaultExt = Options->AttachDefaultExt();
    QString File = MakeUniqueName(
        FAttachedDocumentFolder + AttachTemplateName(Dest, FileIndex(), Attach, AttachIndex, nullptr), true);
    // The default extension is appended below, so it is removed here if already present. With
    // "pdf", "a.pdf" stays "a.pdf" while "a.doc" becomes "a.doc.pdf".
    if (ExtractFileExt(File).compare(u'.' + DefaultExt, Qt::CaseInsensitive) == 0)
        File = ExtractFileBaseName(File, true);
    // Adding the extension makes a new name that MakeUniqueName has not checked. If "a.pdf"
    // exists, "a (1).pdf" is tried next.
    if (PathExists(File + u'.' + DefaultExt)) {
        int K = 1;
        while (PathExists(File + QStringLiteral(" (%1).").arg(K) + DefaultExt))
            ++K;
        File += QStringLiteral(" (%1)").arg(K);
    }
    File = AddLongPathPrefix(File + u'.' + DefaultExt);

    FLastConvertedAttach.clear();
    QString ErrorText;
    bool Ok = false;
    // The template name may contain folders of its own, which must exist before the file is
    // opened.
    ForceFolder(ExtractFolderPart(File));
    {
        // The block closes the output before the code below unpacks, measures or removes it.
        QFile Out(File);
        if (!Out.open(QIODevice::ReadWrite | QIODevice::Truncate))
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(File, Out.errorString()));
        try {
            QBuffer NoContent;
            QIODevice* In = Attach->Content() ? Attach->Content() : &NoContent;
            // The content may have been read before, so conversion starts from the beginning.
            In->seek(0);
            Ok = TEmbeddedConverters::Convert(PrepareFileName(Attach->FileName(), Options->PrepareFileNameOptions(), 0),
                                              *In, ErrorText, ConvertTypeToOutputFormat(Options->AttachConvertType()),
                                              Options, Out);
            if (Ok)
                FAttachUniqueNames.Put(AttachIdentity(Attach), File);
            LogDocumentResult(Attach, Ok, ErrorText);
        } catch (...) {
            // The attachment is saved for the crash report before the exception travels on.
            KeepLastConvertedAttach(Attach);
            throw;
        }
    }
    if (Ok) {
        PlaceConvertedDocument(Attach, AttachIndex, File);
        return trDone;
    }
    // A failed attachment gets an empty URL, and its partial output is removed so that
    // MoveAttachedDocuments does not carry it along.
    FAttachURLs.Put(Attach.get(), QString());
    QFile::remove(File);
    KeepLastConvertedAttach(Attach);
    // An empty attachment is only worth a warning, so the user is not asked about it.
    if (!HasContent(*Attach)) {
        Options->AddLog(liWarning, Attach->FileName(),
                        QStringLiteral("The file can't be processed, its original file size is 0kb."));
        return trDone;
    }
    Options->AddLog(liError, Attach->FileName(),
                    ErrorText.isEmpty() ? QStringLiteral("Can not convert attach") : ErrorText);
    return AskOnAttachError(Attach) == trCancel ? trCancel : trDone;
}

void TMailTask::PlaceConvertedDocument(const IMailAttachPtr& Attach, int AttachIndex, const QString& FileName)
{
    TMailProperties* Options = Properties();
    // The path inside the temporary folder is reused under FAttachFolder, because
    // MoveAttachedDocuments moves the content there later. URLs therefore name the final place,
    // not the present one.
    const QString Relative = FileName.mid(FAttachedDocumentFolder.size());
    const IAttachmentConvertHelperPtr Helper = CreateAttachConvertHelper(Attach, AttachIndex + 1, Relative);
    // A JPEG conversion may deliver an archive under the ordinary output name, so the content
    // decides.
    if (Options->AttachConvertType() == mctJPEG && IsZipFile(FileName))
        UnzipConvertedAttach(FileName, ExtractFolderPart(FileName), ExtractFolderPart(FAttachFolder + Relative),
                             *Helper);
    else
        Helper->NewFile(FAttachFolder + Relative);
    FAttachURLs.Put(Attach.get(), Helper->URL());

    const TAttachOptions AttachOptions = Options->Attach();
    // Results are collected unless they are kept as separate documents; TIFF output with one
    // attachment per mail collects them even then.
    const bool Collects = !AttachOptions.testFlag(aotSeparateDocuments)
                          || (AttachOptions.testFlag(aotOneAttachPerMail) && Options->ConvertType() == mctTIFF);
    if (!Collects || GetFileSize64(FileName) <= 0)
        return;
    // For PDF output the document can be embedded as an attachment instead of being combined into
    // the pages.
    if (Options->ConvertType() == mctPDF && AttachOptions.testFlag(aotAttachPDF))
        MailContextManager().Attaches().Add(FileName, QString());
    else
        AddToCombineList(FileName, Attach->FileName());
}

void TMailTask::UnzipConvertedAttach(const QString& FileName, const QString& Folder, const QString& URLFolder,
                                     IAttachmentConvertHelper& Helper)
{
    // The archive layer keeps every entry inside Folder.
    const QStringList Files = UnpackArchive(FileName, Folder);
    // Entries are absolute paths, so the root is cut off: with "/t/a/", the entry "/t/a/p1.jpg"
    // becomes "p1.jpg" below URLFolder.
    const QString Root = QDir(Folder).absolutePath() + u'/';
    for (const QString& Entry : Files)
        Helper.NewFile(URLFolder + Entry.mid(Root.size()));
    // Removed so that the archive is not moved along with its unpacked files.
    QFile::remove(FileName);
}

void TMailTask::LogDocumentResult(const IMailAttachPtr& Attach, bool Ok, const QString& ErrorText)
{
    if (!FXMLLogNode)
        return;
    TxmlNode* Node =
        FXMLLogNode->FindNodeByAttr(QByteArrayLiteral("attachment"), QByteArrayLiteral("name"), Attach->FileName());
    // Results are written only to an attachment node that already exists; none is created here.
    if (!Node)
        return;
    Node->SetValues(QByteArrayLiteral("result"), Ok ? QStringLiteral("success") : QStringLiteral("skip"));
    if (!Ok && !ErrorText.isEmpty())
        Node->SetValues(QByteArrayLiteral("reason"), ErrorText);
}

void TMailTask::KeepLastConvertedAttach(const IMailAttachPtr& Attach)
{
    QIODevice* Content = Attach->Content();
    // Exactly 10485760 bytes is still kept. For a larger attachment FLastConvertedAttach stays
    // empty, as the conversion cleared it at its start.
    if (Content && Content->size() > MaxKeptAttachSize)
        return;
    const QString Name =
        PrepareFileName(ExtractNamePart(Attach->FileName()), Properties()->PrepareFileNameOptions(), 0);
    // Cleaning may leave nothing of the name, and then a generated temporary name is used.
    FLastConvertedAttach =
        Name.isEmpty() ? GetTempFileNameIn(GetTempStoreFolder(), QStringLiteral("bin")) : GetTempStoreFolder() + Name;
    try {
        WriteAttachContent(*Attach, FLastConvertedAttach);
    } catch (const EStreamError& E) {
        Properties()->AddLog(liError, FLastConvertedAttach, E.Message());
        // Cleared so that the path does not point to a file that was not fully written. Only
        // stream errors are handled here.
        FLastConvertedAttach.clear();
    }
}

TTaskResult TMailTask::AskOnAttachError(const IMailAttachPtr& Attach)
{
    // Without a controller there is no one to ask, so the run goes on with the next attachment.
    if (!Controller())
        return trDone;
    const QString Text =
        TranslateText(QStringLiteral("Can not convert \"%s\"")).replace(QLatin1String("%s"), Attach->FileName());
    return ShowMessage(QByteArrayLiteral("attach_error"), Text, mtWarning);
}
