#include "snippetry/tasks/mail_task.h"

#include "snippetry/foundation/custom_info.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/foundation/message_bus.h"
#include "snippetry/foundation/template.h"
#include "snippetry/foundation/text_log.h"
#include "snippetry/foundation/xml_log.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/project_data.h"
#include "snippetry/tasks/attach_file_names.h"
#include "snippetry/tasks/mail_context_manager.h"
#include "snippetry/tasks/mail_html_image.h"
#include "snippetry/tasks/msg_filter.h"

#include <QDateTime>
#include <QScopeGuard>

#include <exception>

TMailTaskClass EMLTaskClass;
TContactConverterClass ContactConverterClass;

namespace {

const QString MailInfoName = QStringLiteral("mail");
const QString RequestMailSubject = QStringLiteral("request.mail");

}  // namespace

bool IsUnpackExtension(const QString& Ext)
{
    static const QStringList Exts{
        QStringLiteral(".zip"),  QStringLiteral(".bz2"),  QStringLiteral(".bzip2"),  QStringLiteral(".tbz2"),
        QStringLiteral(".tbz"),  QStringLiteral(".rar"),  QStringLiteral(".r00"),    QStringLiteral(".arj"),
        QStringLiteral(".z"),    QStringLiteral(".taz"),  QStringLiteral(".lzh"),    QStringLiteral(".lha"),
        QStringLiteral(".7z"),   QStringLiteral(".lzma"), QStringLiteral(".lzma86"), QStringLiteral(".001"),
        QStringLiteral(".cpio"), QStringLiteral(".tar"),  QStringLiteral(".gz"),     QStringLiteral(".gzip"),
        QStringLiteral(".tgz"),  QStringLiteral(".tpz"),  QStringLiteral(".xz"),     QStringLiteral(".txz"),
        QStringLiteral(".pmd")};
    return Exts.contains(Ext, Qt::CaseSensitive);
}

TMailTask::TMailTask(TMailProperties* Properties)
    : TCustomTask(Properties), FMailProperties(Properties),
      FAttachNameGenerator(std::make_shared<TAttachNameGenerator>()), FHTMLImage(std::make_unique<TMailHTMLImage>()),
      FFilter(std::make_unique<TMsgFilter>(*Properties->Filter()))
{
    Properties->SetAttach(Properties->Attach() & ~TAttachOptions(aotConvertDocuments));
    FNameHash.Add(QStringLiteral("Message"), 0);
    FCounter = Properties->cmdLastCounter() ? Properties->LastProcessedNumber() : Properties->Counter();
    Properties->Title()->Numeration()->SetStartFileIndex(FCounter);
    FAttachFileNames =
        GetAttachFileNames(Properties->FileNameOptions().testFlag(fnoSharepointCompatible) ? u'-' : u'~');
    MailContextManager().Add(*Properties, FLink);
    FOnGetMacro = Properties->Title()->OnGetMacro();
    Properties->Title()->SetOnGetMacro(
        [this](TCommentProperties* Sender, TMacro& Macro, int PageCount, int CurrentPage, const QString& FileName) {
            OnTitleMacro(Sender, Macro, PageCount, CurrentPage, FileName);
        });
}

TMailTask::~TMailTask()
{
    TMailProperties* Options = Properties();
    if (!FEmbedded && Controller() && !Options->LogFileName().isEmpty() && Options->Log()
        && Options->Log()->Errors() > 0) {
        TGUIMailError Data{Options->LogFileName()};
        TTaskResult Result = trDone;
        Controller()->RunGUIEvent(*this, geMailError, Result, &Data);
    }
    if (!FEmbedded)
        Options->SetLastProcessedNumber(FCounter + FileIndex());
    if (FOwnDocumentFolder)
        RemoveAttachedDocumentFolder();
    MailContextManager().Remove(FLink);
    Options->Title()->SetOnGetMacro(FOnGetMacro);
}

bool TMailTask::IsAttachCombineFormat() const
{
    const TMailConvertType Type = FMailProperties->ConvertType();
    return Type == mctPDF || Type == mctTIFF || Type == mctXPS;
}

bool TMailTask::CanConvertAttachedMessages() const
{
    return FMailProperties->Attach().testFlag(aotConvertMsg);
}

bool TMailTask::CanUnpackAttachments() const
{
    const TAttachOptions Attach = FMailProperties->Attach();
    return Attach.testFlag(aotUnpack) && (Attach.testFlag(aotSave) || Attach.testFlag(aotConvertDocuments));
}

TTaskResult TMailTask::CombineContact(const QString&, TMailContext*)
{
    return trDone;
}

TTaskResult TMailTask::ConvertRTFMessage(const QString&)
{
    return trSkip;
}

QString TMailTask::GetCurrentFile()
{
    QString Result = TCustomTask::GetCurrentFile();
    if (!FLastConvertedAttach.isEmpty())
        Result += QStringLiteral("\r\n") + FLastConvertedAttach;
    return Result;
}

TTaskResult TMailTask::Convert(const QString& Source, const QString& Dest, void* CustomInfo)
{
    return DoConvert(Source, Dest, CustomInfo);
}

TFileListInfo* TMailTask::NewSourceMailInfo(void* CustomInfo)
{
    // Only the entry of a source of our own list, which then owns it.
    TFileList& List = FMailProperties->List();
    const int Index = FileIndex();
    if (Index < 0 || Index >= List.Count() || List.CustomInfo(Index) != CustomInfo)
        return nullptr;
    auto* Info = new TFileListInfo;
    List.SetInfo(Index, MailInfoName, Info);
    return Info;
}

TTaskResult TMailTask::RequestMessage()
{
    FMsg = FMailInfo->Msg;
    if (!FMsg && GlobalMessageBus) {
        // Published without handing the record over, so its answer can be read.
        const std::unique_ptr<TMailMessage> Request = NewMailMessageRequest(&FMailProperties->List(), FileIndex());
        try {
            GlobalMessageBus->Publish(RequestMailSubject, Request.get(), false);
        } catch (const Exception& E) {
            return ShowMessage(E.Message(), mtError);
        }
        FMsg = Request->Msg;
        FMailInfo->Msg = FMsg;
    }
    return trDone;
}

void TMailTask::EndMessage(bool Failed)
{
    ReleaseAttachLists();
    FAttachUniqueNames.Clear();
    FAttachURLs.Clear();
    // After a failure the message stays for GetExceptionSource.
    if (!Failed) {
        FMsg.reset();
        FMailInfo->Msg.reset();
    }
}

TTaskResult TMailTask::DoConvert(const QString& Source, const QString& Dest, void* CustomInfo)
{
    FMailInfo = CustomInfo
                    ? static_cast<TFileListInfo*>(FindCustomInfo(static_cast<PCustomInfo>(CustomInfo), MailInfoName))
                    : nullptr;
    if (!FMailInfo && CustomInfo)
        FMailInfo = NewSourceMailInfo(CustomInfo);
    if (!FMailInfo)
        return ShowWrongProduct(Source);
    std::static_pointer_cast<TAttachNameGenerator>(FAttachNameGenerator)->Clear();
    const int Exceptions = std::uncaught_exceptions();
    const auto MessageEnd = qScopeGuard([this, Exceptions] { EndMessage(std::uncaught_exceptions() > Exceptions); });
    if (const TTaskResult Result = RequestMessage(); Result != trDone)
        return Result;
    if (!FMsg)
        return ShowWrongProduct(Source);
    if (!FFilter->Allow(FMsg))
        return trSkip;

    QString Destination = AddLongPathPrefix(GetMailDestination(Dest));
    if (FMailProperties->ConvertType() != mctPST)
        if (const TTaskResult Result = CheckDestinationFile(Destination, false); Result != trDone)
            return Result;
    ForceFolder(ExtractFolderPart(Destination));
    SetDestination(Destination);
    FMailProperties->AddLog(liMessage, QStringLiteral("Start convert: "), Source);
    // A damaged source read in part is converted, and the log says what it lost.
    if (const IMailReadNotePtr Note = queryInterface<IMailReadNote>(FMsg))
        if (const QString Text = Note->ReadNote(); !Text.isEmpty())
            FMailProperties->AddLog(liWarning, Source, Text);

    const bool OwnContext = !FMailProperties->CombineFiles() || IsAttachCombineFormat();
    if (OwnContext)
        FContext = CreateContext();
    if (FMailProperties->CombineFiles())
        AddCombineFile(Destination, Source);
    const auto ContextEnd = qScopeGuard([this, &Destination, OwnContext] {
        ClearCombineList(Destination);
        if (OwnContext)
            FContext.reset();
    });
    TTaskResult Result = ProcessMessage(FContext.get(), FMsg, Destination);
    if (Result == trDone && OwnContext) {
        ForceFolder(ExtractFolderPart(Destination));
        Result = CommitOutput(FContext.get(), Destination);
        if (Result == trDone)
            Destinations().append(Destination);
        RemoveAttachedDocumentFolder();
    }
    return Result;
}

TTaskResult TMailTask::ProcessMessage(TMailContext* Context, const IMailMessagePtr& Msg, const QString& Dest)
{
    FMsg = Msg;
    try {
        LogMessage();
    } catch (const Exception& E) {
        return ShowMessage(E.Message(), mtError);
    }
    ReleaseAttachLists();
    TMailProperties* Options = Properties();
    FAttachFolder = ExtractFolderPart(Options->CombineFiles() ? Options->Destination() : Dest) + FRelativeAttachFolder;
    const bool AttachesFirst = Options->Attach().testFlag(aotAttachesFirst);
    if (IsAttachCombineFormat() && !AttachesFirst && !Options->OnlyAttachments())
        AddToCombineList(Dest, Options->GetFileNameByTemplate(Msg, FileIndex() + FCounter));

    TTaskResult Result = trDone;
    if (const IContactPtr Contact = queryInterface<IContact>(Msg)) {
        try {
            Result = ConvertContact(Contact, Dest);
            if (Result == trDone && Options->CombineFiles())
                Result = CombineContact(Dest, Context);
        } catch (const Exception& E) {
            Result = ShowMessage(E.Message(), mtError);
        }
    } else {
        if (!Options->IsMailFormat())
            ProcessMail(Dest);
        if (CanConvertAttachedMessages() && !Options->IsMailFormat())
            ConvertAttachedMessages(Context);
        Result = ConvertMail(Context);
    }
    if (IsAttachCombineFormat() && AttachesFirst)
        AddToCombineList(Dest, Dest);
    AfterProcessMessage();
    return Result;
}

void TMailTask::ProcessMail(const QString& Dest)
{
    TMailProperties* Options = Properties();
    const TAttachOptions Attach = Options->Attach();
    const bool PDFAttach = Attach.testFlag(aotAttachPDF) && Options->ConvertType() == mctPDF;
    if (Attach & (TAttachOptions(aotSave) | aotInfo | aotEmbedImages | aotConvertMsg | aotConvertDocuments))
        PrepareAttachments();
    if (Attach.testFlag(aotSave) || PDFAttach)
        SaveAttachments(FAttaches, FAttachFolder);
    const TMailAttachProperties* Unsupported = Options->UnsupportedAttach();
    if ((Attach & (TAttachOptions(aotConvertMsg) | aotConvertDocuments))
        && (Unsupported->Options().testFlag(aotSave)
            || (Unsupported->Options().testFlag(aotAttachPDF) && Options->ConvertType() == mctPDF)))
        SaveAttachments(FAttaches, FAttachFolder, Unsupported);
    if (!EmbedsImages() && !Attach.testFlag(aotConvertDocuments)) {
        SaveAttachments(FAttachImages, FAttachFolder);
        SaveAttachments(FHTMLImages, FAttachFolder);
    }
    // A cancel here stops only the document loop: the message itself is
    // still rendered.
    ConvertAttachedDocuments(FAttachDocuments, Dest);
}

void TMailTask::ReleaseAttachLists()
{
    FAttaches.reset();
    FAttachImages.reset();
    FHTMLImages.reset();
    FAttachMsg.reset();
    FAttachDocuments.reset();
}

TTaskResult TMailTask::ConvertContact(const IContactPtr& Contact, const QString& Dest)
{
    if (!ContactConverterClass)
        return trSkip;
    // One converter for the life of the process.
    static const IInterfacePtr Converter = ContactConverterClass();
    const auto Helper = queryInterface<IContactConvertHelper>(Converter);
    if (!Helper)
        throw Exception(QStringLiteral("Contact converter does not support IContactConvertHelper"));
    return Helper->ConvertContact(*this, Contact, Dest);
}

void TMailTask::ConvertAttachedMessages(TMailContext* Context)
{
    // Messages nested deeper than the cap stay attachments.
    if (!FAttachMsg || FAttachMsg->Count() == 0 || FDepth >= MaxMailNestingDepth)
        return;
    const TAttachOptions Attach = FMailProperties->Attach();
    const bool Separate = Attach.testFlag(aotSeparateMsg) || IsAttachCombineFormat();
    std::unique_ptr<TMailTask> Nested = NewTask(FMailProperties);
    Nested->SetController(Controller());
    Nested->SetConverter(Converter());
    Nested->SetOnProgress(OnProgress());
    Nested->FEmbedded = true;
    Nested->FOwnerTask = FEmbedded ? FOwnerTask : this;
    Nested->FDepth = FDepth + 1;
    const int Before = FAttaches ? FAttaches->Count() : 0;
    for (int N = 1; N <= FAttachMsg->Count(); ++N) {
        const IMailAttachPtr Item = FAttachMsg->GetAttach(N - 1);
        const IMailMessagePtr Msg = Item->AsMailMessage();
        if (!Msg)
            continue;
        const QString NestedDest = AddLongPathPrefix(GetAttachFileName(Item, Before + N));
        Nested->SetDestination(NestedDest);
        TMailContextPtr OwnContext;
        TMailContext* Target = Context;
        if (Separate) {
            OwnContext = Nested->CreateContext();
            Target = OwnContext.get();
        } else if (Attach.testFlag(aotConvertDocuments)) {
            CreateAttachDocumentFolder();
            Nested->FAttachedDocumentFolder = FAttachedDocumentFolder;
        }
        if (Nested->ProcessMessage(Target, Msg, NestedDest) != trDone)
            continue;
        if (Separate) {
            Nested->CommitOutput(Target, NestedDest);
            FAttachURLs.Put(Item.get(), NestedDest.mid(FAttachFolder.size()));
            Destinations().append(NestedDest);
            if (!IsAttachCombineFormat() || Attach.testFlag(aotSeparateMsg))
                Nested->RemoveAttachedDocumentFolder();
        }
        if (IsAttachCombineFormat() || !Separate) {
            AppendAttachList(FAttachImages, Nested->FAttachImages);
            AppendAttachList(FHTMLImages, Nested->FHTMLImages);
        }
    }
}

void TMailTask::StartCombine(const QString& Dest)
{
    TCustomTask::StartCombine(Dest);
    if (!IsAttachCombineFormat())
        FContext = CreateContext();
}

TTaskResult TMailTask::EndCombine(const QString& Dest)
{
    if (IsAttachCombineFormat())
        return trDone;
    const TTaskResult Result = CommitOutput(FContext.get(), Dest);
    RemoveAttachedDocumentFolder();
    FContext.reset();
    return Result;
}

TTaskResult TMailTask::CommitOutput(TMailContext* Context, const QString& Dest)
{
    QString Name = Dest;
    if (FMailProperties->UseFileNameTemplate()
        && FMailProperties->FileNameTemplate().contains(QLatin1String("[last page"), Qt::CaseInsensitive)) {
        TTemplate Template(Dest, {}, QStringLiteral("[]:"));
        const int Pages = FMailProperties->Title()->Numeration()->TotalPages();
        for (TMacro& Macro : Template)
            Macro.Value = Macro.IsName(QStringLiteral("last page")) ? Macro.Get(Pages) : Macro.Source();
        Name = Template.Value();
    }
    return Commit(Context, Name);
}

void TMailTask::AddToCombineList(const QString& FileName, const QString& MapName)
{
    if (TMailCombineList* List = MailContextManager().CombineList(FLink.get()))
        List->Add(FileName, MapName);
}

void TMailTask::ClearCombineList(const QString& Keep)
{
    if (TMailCombineList* List = MailContextManager().CombineList(FLink.get()))
        List->Clear(Keep);
}

void TMailTask::LogMessage()
{
    TxmlNode* Node = nullptr;
    if (FEmbedded) {
        if (FOwnerTask && FOwnerTask->FXMLLogNode)
            Node = FOwnerTask->FXMLLogNode->Add(QByteArrayLiteral("file"));
    } else if (TXMLLog* Log = FMailProperties->XMLLog()) {
        Node = Log->CurrentSource();
    }
    const IMailAttachListPtr Attaches = FMsg->Attaches();
    const int AttachCount = Attaches ? Attaches->Count() : 0;
    if (Node) {
        Node->SetValues(QByteArrayLiteral("subject"), FMsg->Subject());
        for (int I = 0; I < AttachCount; ++I)
            Node->Add(QByteArrayLiteral("attachment"))
                ->SetValues(QByteArrayLiteral("name"), Attaches->GetAttach(I)->FileName());
    }
    FXMLLogNode = Node;

    if (FMailProperties->LogFileName().isEmpty() || FMailProperties->LogVerbosity() != TLogOptionNames::lvDetail)
        return;
    const QString NewLine = QStringLiteral("\r\n\t");
    QString Text = QStringLiteral("Convert ") + (FEmbedded ? QStringLiteral("attached ") : QString())
                   + QStringLiteral("message #") + QString::number(FileIndex()) + QStringLiteral(" to ")
                   + FMailProperties->GetConvertTypeCmd() + QStringLiteral(": ") + NewLine;
    if (queryInterface<IContact>(FMsg))
        Text += QStringLiteral("contact\t") + FMsg->Subject();
    else
        Text += QStringLiteral("Subject: ") + FMsg->Subject() + NewLine + QStringLiteral("Sender: ")
                + FMsg->Sender()->Caption() + NewLine + QStringLiteral("Date: ")
                + FormatMailDate(FMsg->Date(mdClientSubmit));
    Text += NewLine;
    if (AttachCount > 0) {
        Text += QStringLiteral("Attachments: ");
        for (int I = 0; I < AttachCount; ++I)
            Text += QStringLiteral("\r\n\t\t") + Attaches->GetAttach(I)->FileName();
    }
    FMailProperties->AddLog(liMessage, QString(), Text);
}

void TMailTask::OnTitleMacro(TCommentProperties* Sender, TMacro& Macro, int PageCount, int CurrentPage,
                             const QString& FileName)
{
    if (!Macro.IsName(QStringLiteral("received"))) {
        for (const TCommentMacroEvent& Event : FMacroEvents)
            if (Event)
                Event(Sender, Macro, PageCount, CurrentPage, FileName);
        return;
    }
    TDateTime Date = FMsg ? FMsg->Date(mdDelivery) : 0;
    if (Date == 0 && FMsg)
        Date = FMsg->Date(mdClientSubmit);
    if (Date == 0)
        Macro.Value.clear();
    else
        Macro.Value = FormatDateTime(Macro.Format.isEmpty() ? QStringLiteral("c") : Macro.Format, Date);
}

QString TMailTask::FormatMailDate(TDateTime Date) const
{
    if (Date == 0)
        return {};
    const bool UTC = FMailProperties->Fields().testFlag(mitDateUTC);
    if (UTC)
        Date -= DateTimeToQDateTime(Date).offsetFromUtc() / 86400.0;
    return FormatDateTime(QStringLiteral("c"), Date) + (UTC ? QStringLiteral(" UTC") : QString());
}
