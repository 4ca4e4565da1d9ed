// The attachment handling of the mail task: sorting the attachments of a
// message into its lists, unpacking archives, web-ready pictures, unique
// file names and links, and writing attachments as files.

#include "platform/archives/archives.h"
#include "platform/image/picture_kinds.h"
#include "platform/image/tiff_pages.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/foundation/small_utilities.h"
#include "snippetry/foundation/text_log.h"
#include "snippetry/options/gui_events.h"
#include "snippetry/tasks/attach_file_names.h"
#include "snippetry/tasks/attach_unpack_helper.h"
#include "snippetry/tasks/content_type_table.h"
#include "snippetry/tasks/embedded_converters.h"
#include "snippetry/tasks/mail_context_manager.h"
#include "snippetry/tasks/mail_html_image.h"
#include "snippetry/tasks/mail_task.h"

#include <QBuffer>
#include <QFile>

namespace {

// Longest chain of wrappers followed to find an attachment's source.
constexpr int MaxWrapperDepth = 16;
constexpr int PNGCompressionLevel = 1;

std::unique_ptr<QIODevice> NewBuffer(const QByteArray& Data)
{
    auto Buffer = std::make_unique<QBuffer>();
    Buffer->setData(Data);
    Buffer->open(QIODevice::ReadOnly);
    return Buffer;
}

QByteArray ReadContent(IMailAttach& Attach)
{
    QIODevice* Content = Attach.Content();
    if (!Content)
        return {};
    Content->seek(0);
    const QByteArray Data = Content->readAll();
    Content->seek(0);
    return Data;
}

}  // namespace

void WriteAttachContent(IMailAttach& Attach, const QString& FileName, TDateTime Date)
{
    QFile File(FileName);
    if (!File.open(QIODevice::WriteOnly))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, File.errorString()));
    if (QIODevice* Content = Attach.Content()) {
        Content->seek(0);
        QByteArray Buffer(64 * 1024, Qt::Uninitialized);
        for (qint64 Got; (Got = Content->read(Buffer.data(), Buffer.size())) > 0;)
            if (File.write(Buffer.constData(), Got) != Got)
                throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(FileName, File.errorString()));
        Content->seek(0);
    }
    // Flushed first: a later write would move the time again.
    if (Date != 0 && File.flush())
        File.setFileTime(DateTimeToQDateTime(Date), QFileDevice::FileModificationTime);
}

QString TAttachNameGenerator::GenerateAttachName(IMailAttach& Attach)
{
    return QStringLiteral("Attach ") + QString::number(++FCounter) + ContentTypeToExt(Attach.ContentType());
}

const void* TMailTask::AttachIdentity(const IMailAttachPtr& Attach)
{
    IMailAttachPtr Current = Attach;
    for (int Depth = 0; Depth < MaxWrapperDepth; ++Depth) {
        const IDynamicAttachPtr Dynamic = queryInterface<IDynamicAttach>(Current);
        if (!Dynamic)
            break;
        IMailAttachPtr Source = Dynamic->Source();
        if (Source == Current)
            break;
        Current = std::move(Source);
    }
    return Current.get();
}

IDynamicAttachListPtr TMailTask::NewAttachList() const
{
    return NewDynamicAttachList(FAttachNameGenerator);
}

void TMailTask::PrepareAttachments()
{
    const TAttachOptions Attach = FMailProperties->Attach();
    FAttaches = NewAttachList();
    FHTMLImages = NewAttachList();
    if (Attach.testFlag(aotEmbedImages))
        FAttachImages = NewAttachList();
    if (Attach.testFlag(aotConvertMsg))
        FAttachMsg = NewAttachList();
    if (Attach.testFlag(aotConvertDocuments))
        FAttachDocuments = NewAttachList();

    const IMailAttachListPtr List = FMsg->Attaches();
    const int Count = List ? List->Count() : 0;
    std::vector<TMailAttachRec> Selection;
    bool Selected = false;
    if (Count > 0 && Attach.testFlag(aotConvertDocuments) && Attach.testFlag(aotManualSelect)) {
        for (int I = 0; I < Count; ++I)
            Selection.push_back({List->GetAttach(I), true});
        Selected = SelectAttachments(Selection);
    }
    for (int I = 0; I < Count; ++I) {
        if (Selected && !Selection[size_t(I)].DoProcess)
            continue;
        const IMailAttachPtr Item = List->GetAttach(I);
        TAttachUnpackHelper Helper;
        if (!CanUnpackAttachments() || !UnpackAttachment(Item, Helper)) {
            ClassifyAttach(Item);
            continue;
        }
        for (int Entry = 0; Entry < Helper.Count(); ++Entry)
            ClassifyAttach(TDynamicAttach::Create(FAttachNameGenerator, nullptr, Helper.TakeData(Entry),
                                                  Helper.GetFileName(Entry)));
    }
    for (const IDynamicAttachListPtr& Target : {FAttaches, FAttachImages, FAttachDocuments, FAttachMsg})
        if (Target)
            Target->UniqueFileNames();
}

bool TMailTask::SelectAttachments(std::vector<TMailAttachRec>& Selection)
{
    // Any answer but 0 (also "no GUI registered") means all attachments.
    return GUIObjectManager().ExecuteEvent(this, geSelectAttachments, &Selection) == 0;
}

void TMailTask::ClassifyAttach(const IMailAttachPtr& Attach)
{
    const TAttachOptions Options = FMailProperties->Attach();
    const bool Listed = Options.testFlag(aotSave) || Options.testFlag(aotInfo);
    if (IsHTMLNeedImage(Attach)) {
        if (const IMailAttachPtr Image = PrepareImageAttach(Attach, FHTMLImages)) {
            FHTMLImages->Add(Image);
            return;
        }
        if (Attach->ContentType().startsWith(QLatin1String("image/"), Qt::CaseInsensitive)) {
            FHTMLImages->Add(Attach);
            return;
        }
    }
    if (Options.testFlag(aotEmbedImages))
        if (const IMailAttachPtr Image = PrepareImageAttach(Attach, FAttachImages)) {
            FAttachImages->Add(Image);
            return;
        }
    if (Options.testFlag(aotConvertMsg) && Attach->AsMailMessage()) {
        FAttachMsg->Add(Attach);
        return;
    }
    if (Options.testFlag(aotConvertDocuments)) {
        const TAttachOptions Unsupported = FMailProperties->UnsupportedAttach()->Options();
        if (CanConvertAttachDocument(Attach))
            FAttachDocuments->Add(Attach);
        else if (Unsupported.testFlag(aotSave) || Unsupported.testFlag(aotAttachPDF))
            FAttaches->Add(Attach);
        else if (Listed)
            FAttachURLs.Put(FAttaches->Add(Attach).get(), QString());
        return;
    }
    if (Listed)
        FAttaches->Add(Attach);
}

bool TMailTask::IsHTMLNeedImage(const IMailAttachPtr& Attach)
{
    return FMailProperties->ConvertType() != mctTXT && FHTMLImage->IsHTMLNeedImage(FMsg, Attach);
}

bool TMailTask::IsConvertedAttach(const IMailAttachPtr& Attach)
{
    if (FMailProperties->Attach().testFlag(aotConvertMsg) && Attach->AsMailMessage())
        return true;
    if (!FAttachDocuments)
        return false;
    const void* Identity = AttachIdentity(Attach);
    for (int I = 0; I < FAttachDocuments->Count(); ++I)
        if (AttachIdentity(FAttachDocuments->GetAttach(I)) == Identity)
            return true;
    return false;
}

bool TMailTask::CanConvertAttachDocument(const IMailAttachPtr& Attach)
{
    const TMailConvertType Type = FMailProperties->ConvertType();
    if ((Type >= mctEMF && Type != mctXPS) || Attach->AsMailMessage())
        return false;
    return FMailProperties->CanConvertAttach(Attach)
           && TEmbeddedConverters::CanConvert(Attach->FileName(),
                                              ConvertTypeToOutputFormat(FMailProperties->AttachConvertType()));
}

IMailAttachPtr TMailTask::PrepareImageAttach(const IMailAttachPtr& Attach, const IDynamicAttachListPtr& Target)
{
    QIODevice* Content = Attach->Content();
    if (!Content)
        return nullptr;
    switch (DetectPictureKind(*Content)) {
    case pkUnknown:
    case pkAVI:
    case pkPS:
    case pkPDF:
    case pkRAW:
    case pkWMV:
    case pkMPEG: return nullptr;
    case pkJPEG:
    case pkBMP:
    case pkPNG: return Attach;
    default: return ConvertImageAttachToPNG(Attach, Target);
    }
}

IMailAttachPtr TMailTask::ConvertImageAttachToPNG(const IMailAttachPtr& Attach, const IDynamicAttachListPtr& Target)
{
    QString Name = Attach->FileName();
    try {
        const QByteArray Data = ReadContent(*Attach);
        QList<QImage> Pages;
        if (DetectPictureKind(Data) == pkTIFF)
            Pages = LoadPicturePages(Data);
        else
            Pages.append(LoadPicture(Data));
        if (Pages.size() > 1) {
            const QString Base = ExtractFileBaseName(Name, true) + QStringLiteral(" page ");
            const QString Ext = ExtractFileExt(Name);
            for (qsizetype Page = 0; Page + 1 < Pages.size(); ++Page)
                Target->Add(Base + QString::number(Page + 1) + Ext,
                            NewBuffer(SavePicturePNG(Pages[Page], PNGCompressionLevel)));
            Name = Base + QString::number(Pages.size()) + Ext;
        }
        return TDynamicAttach::Create(FAttachNameGenerator, Attach,
                                      NewBuffer(SavePicturePNG(Pages.last(), PNGCompressionLevel)), Name);
    } catch (const Exception&) {
        return TDynamicAttach::Create(FAttachNameGenerator, Attach, NewBuffer({}), Attach->FileName());
    }
}

bool TMailTask::UnpackAttachment(const IMailAttachPtr& Attach, TAttachUnpackHelper& Helper)
{
    const QString FileName = Attach->FileName();
    if (!IsUnpackExtension(ExtractFileExt(FileName)) || !Attach->Content())
        return false;
    try {
        Helper.Unpack(FileName, ReadContent(*Attach));
        return true;
    } catch (const EArchiveError& E) {
        FMailProperties->AddLog(liWarning, FileName, QStringLiteral("Can not unpack attachment.") + E.Message());
        return false;
    }
}

QString TMailTask::GetAttachExtension(const IMailAttachPtr& Attach) const
{
    if (const QString Ext = ContentTypeToExt(Attach->ContentType()); !Ext.isEmpty())
        return Ext;
    QIODevice* Content = Attach->Content();
    switch (Content ? DetectImageFormat(Content) : 0) {
    case 1: return QStringLiteral(".jpg");
    case 2: return QStringLiteral(".gif");
    case 3: return QStringLiteral(".png");
    case 4: return QStringLiteral(".bmp");
    case 5: return QStringLiteral(".tif");
    default: return {};
    }
}

QString TMailTask::AttachTemplateName(const QString& MsgFileName, int Number, const IMailAttachPtr& Attach,
                                      int AttachIndex, const TMailAttachProperties* AttachProps)
{
    // Templates may separate folders with "\", as option files do.
    return Properties()
        ->GetAttachNameByTemplate(MsgFileName, FMsg, Number, Attach, AttachIndex, AttachProps)
        .replace(u'\\', u'/');
}

QString TMailTask::GetAttachFileName(const IMailAttachPtr& Attach, int AttachIndex,
                                     const TMailAttachProperties* AttachProps)
{
    TMailProperties* Options = Properties();
    const TAttachOptions AttachOptions = AttachProps ? AttachProps->Options() : Options->Attach();
    const QString Template = AttachProps ? AttachProps->FileNameTemplate() : Options->AttachNameTemplate();
    const int Number = FileIndex() + FCounter;
    if (AttachOptions.testFlag(aotSave) && AttachOptions.testFlag(aotConvertDocuments) && Template.isEmpty())
        return FAttachFolder + AttachTemplateName(QString(), Number, Attach, AttachIndex, AttachProps);
    const void* Identity = AttachIdentity(Attach);
    if (QString Known; FAttachUniqueNames.Get(Identity, Known))
        return Known;

    QString Name = AttachTemplateName(Options->CombineFiles() ? Options->Destination() : Destination(), Number, Attach,
                                      AttachIndex, AttachProps);
    const bool HTML = Options->ConvertType() == mctHTML;
    if (!HTML && (AttachOptions & (TAttachOptions(aotConvertDocuments) | aotConvertMsg))) {
        const bool ConvertedMsg = Options->Attach().testFlag(aotConvertMsg) && Attach->AsMailMessage();
        if (!IsConvertedAttach(Attach) && !Options->Attach().testFlag(aotSave) && !ConvertedMsg)
            return {};
        const QString Expected =
            ConvertedMsg ? QStringLiteral(".") + Options->AttachDefaultExt() : ExtractFileExt(Name);
        Name = PrepareFileName(Name, Options->PrepareFileNameOptions(), int(Expected.size()));
        if (ExtractFileExt(Name).compare(Expected, Qt::CaseInsensitive) != 0)
            Name += Expected;
    } else if (!HTML && !(AttachOptions & (TAttachOptions(aotSave) | aotAttachPDF))) {
        return {};
    }
    if (ExtractFileExt(Name).isEmpty())
        Name += GetAttachExtension(Attach);
    const QString Result = FAttachFileNames->GetUnique(FAttachFolder + Name);
    FAttachUniqueNames.Put(Identity, Result);
    return Result;
}

QString TMailTask::GetAttachURL(const IMailAttachPtr& Attach, int AttachIndex)
{
    if (QString Link; FAttachURLs.Get(Attach.get(), Link))
        return Link;
    const QString Name = GetAttachFileName(Attach, AttachIndex, nullptr);
    if (FMailProperties->ConvertType() == mctPDF && FMailProperties->Attach().testFlag(aotAttachPDF))
        return Name;
    if (!FAttachedDocumentFolder.isEmpty() && Name.startsWith(FAttachedDocumentFolder, Qt::CaseInsensitive))
        return Name.mid(FAttachedDocumentFolder.size());
    return Name.mid(FAttachFolder.size());
}

IAttachmentConvertHelperPtr TMailTask::CreateAttachConvertHelper(const IMailAttachPtr& Attach, int AttachIndex,
                                                                 const QString&)
{
    return std::make_shared<TDefaultAttachmentConvertHelper>(GetAttachURL(Attach, AttachIndex));
}

void TMailTask::SaveAttachments(const IDynamicAttachListPtr& List, const QString& Folder,
                                const TMailAttachProperties* AttachProps)
{
    const TAttachOptions Options = AttachProps ? AttachProps->Options() : FMailProperties->Attach();
    if (!List || List->Count() == 0 || !(Options & (TAttachOptions(aotSave) | aotAttachPDF)))
        return;
    ForceFolder(Folder);
    TDateTime Date = FMsg->Date(mdDelivery);
    if (Date == 0)
        Date = FMsg->Date(mdClientSubmit);
    for (int N = 1; N <= List->Count(); ++N) {
        const IMailAttachPtr Attach = List->GetAttach(N - 1);
        const QIODevice* Content = Attach->Content();
        const bool Empty = !Content || Content->size() == 0;
        if ((Empty || Attach->FileName().endsWith(QLatin1String(".msg"), Qt::CaseInsensitive)) && EMLTaskClass
            && Attach->AsMailMessage()) {
            SaveMessageAttachAsEML(Attach, N);
            continue;
        }
        const QString File = AddLongPathPrefix(GetAttachFileName(Attach, N, AttachProps));
        if (File.isEmpty())
            continue;
        Destinations().append(File);
        ForceFolder(ExtractFolderPart(File));
        WriteAttachContent(*Attach, File, Date);
        if (AttachProps && AttachProps->Options().testFlag(aotAttachPDF))
            MailContextManager().Attaches().Add(File, Attach->FileName());
    }
}

void TMailTask::SaveMessageAttachAsEML(const IMailAttachPtr& Attach, int AttachIndex)
{
    TMailProperties Options;
    Options.Assign(FMailProperties);
    Options.SetConvertType(mctEML);
    const std::unique_ptr<TMailTask> Task = EMLTaskClass(&Options);
    Task->SetController(Controller());
    Task->SetOnProgress(OnProgress());
    Task->SetConverter(Converter());
    Task->FEmbedded = true;
    Task->FDepth = FDepth + 1;
    const TMailContextPtr Context = Task->CreateContext();
    if (const IDynamicAttachPtr Dynamic = queryInterface<IDynamicAttach>(Attach))
        Dynamic->SetFileName(ExtractFileBaseName(Attach->FileName(), true) + QStringLiteral(".eml"));
    const QString File = AddLongPathPrefix(GetAttachFileName(Attach, AttachIndex, nullptr));
    if (File.isEmpty())
        return;
    if (Task->ProcessMessage(Context.get(), Attach->AsMailMessage(), File) == trDone) {
        ForceFolder(ExtractFolderPart(File));
        Task->Commit(Context.get(), File);
        Destinations().append(File);
    }
}

void TMailTask::AppendAttachList(const IDynamicAttachListPtr& List, const IDynamicAttachListPtr& Source)
{
    if (!List || !Source)
        return;
    for (int I = 0; I < Source->Count(); ++I)
        List->Add(Source->GetAttach(I));
    List->UniqueFileNames();
}
