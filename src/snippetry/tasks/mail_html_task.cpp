#include "snippetry/tasks/mail_html_task.h"

#include "snippetry/foundation/file_routines.h"
#include "snippetry/foundation/temp_files.h"
#include "snippetry/tasks/mail_msg_html.h"
#include "snippetry/tasks/task_output.h"

#include <QDir>
#include <QFile>

namespace {

constexpr int HTMLConvertType = 0;
const QByteArray PageSeparator = QByteArrayLiteral("\r\n\r\n<div style=\"page-break-after:always;\">\r\n\r\n");

QByteArray ReadFileBytes(const QString& FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, File.errorString()));
    return File.readAll();
}

void WriteFileBytes(const QString& FileName, const QByteArray& Bytes)
{
    QFile File(FileName);
    CreateOutputFile(File);
    if (File.write(Bytes) != Bytes.size())
        throw EWriteError(QStringLiteral("Stream write error"));
}

}  // namespace

TMailHTMLTask::TMailHTMLTask(TCustomProperties* Properties) : TMailTask(AsMailProperties(Properties))
{}

QString TMailHTMLTask::GetCurrentFile()
{
    const QString FileName = GetTempStoreFolder() + QStringLiteral("Message.html");
    WriteFileBytes(FileName, FLastHTML);
    return FileName + QStringLiteral("\r\n") + TMailTask::GetCurrentFile();
}

bool TMailHTMLTask::EmbedsImages() const
{
    return Properties()->FormatOptions().testFlag(fotHTMLEmbedImages);
}

bool TMailHTMLTask::IsRTFOnly() const
{
    // A combined run commits after its last message was released.
    return Msg() && Msg()->Body(mbtHTML).isEmpty() && Msg()->Body(mbtText).isEmpty() && !Msg()->Body(mbtRTF).isEmpty();
}

TTaskResult TMailHTMLTask::ConvertMail(TMailContext* Context)
{
    if (IsRTFOnly())
        return trDone;
    QByteArray HTML;
    RenderMessageHTML(HTML);
    if (!HTML.isEmpty())
        static_cast<TMailHTMLContext&>(*Context).Pages.append(HTML);
    return trDone;
}

void TMailHTMLTask::AppendAttachedDocuments(const QString& Dest)
{
    const QDir Folder(AttachedDocumentFolder());
    const QStringList Files = Folder.entryList(QDir::Files, QDir::Name);
    if (Files.isEmpty())
        return;
    QByteArray Page = ReadFileBytes(Dest);
    for (const QString& Name : Files) {
        const QString FileName = Folder.filePath(Name);
        if (QFileInfo(FileName).size() > 0)
            Page += PageSeparator + ReadFileBytes(FileName);
    }
    WriteFileBytes(Dest, Page);
}

TTaskResult TMailHTMLTask::Commit(TMailContext* Context, const QString& Dest)
{
    if (queryInterface<IContact>(Msg()))
        return trDone;
    if (IsRTFOnly())
        return ConvertRTFMessage(Dest);
    const TTaskResult Result = SaveContext(static_cast<TMailHTMLContext&>(*Context), Dest);
    if (!AttachedDocumentFolder().isEmpty()) {
        if (Properties()->Attach().testFlag(aotSeparateDocuments))
            MoveAttachedDocuments();
        else
            AppendAttachedDocuments(Dest);
    }
    return Result;
}

TMailContextPtr TMailHTMLTask::CreateContext()
{
    return std::make_unique<TMailHTMLContext>();
}

TTaskResult TMailHTMLTask::CombineContact(const QString& Dest, TMailContext* Context)
{
    if (Properties()->ConvertType() == mctPDF || Properties()->ConvertType() == mctXPS)
        return trDone;
    static_cast<TMailHTMLContext&>(*Context).Pages.append(ReadFileBytes(Dest));
    QFile::remove(Dest);
    return trDone;
}

std::unique_ptr<TMailTask> TMailHTMLTask::NewTask(TMailProperties* Properties) const
{
    return std::make_unique<TMailHTMLTask>(Properties);
}

TTaskResult TMailHTMLTask::SaveContext(const TMailHTMLContext& List, const QString& Dest)
{
    QFile File(Dest);
    CreateOutputFile(File);
    for (const QByteArray& Page : List.Pages)
        if (File.write(Page + "\r\n") != Page.size() + 2)
            throw EWriteError(QStringLiteral("Stream write error"));
    return trDone;
}

void TMailHTMLTask::RenderMessageHTML(QByteArray& HTML)
{
    TMailMsgHTML Renderer(Msg(), *this, *Properties());
    Renderer.Start();
    Renderer.CreateHeader();
    Renderer.CreateBody();
    Renderer.EmbedImages();
    HTML = Renderer.Finish();
    FLastHTML = HTML;
}

void TMailHTMLTask::PreparePreview(const IMailMessagePtr& Msg, QByteArray& HTML)
{
    SetMessage(Msg);
    const IDynamicAttachListPtr List = NewDynamicAttachList(AttachNameGenerator());
    if (const IMailAttachListPtr Source = Msg->Attaches())
        for (int I = 0, N = Source->Count(); I < N; ++I)
            List->Add(Source->GetAttach(I));
    SetAttaches(List);
    RenderMessageHTML(HTML);
}

void RegisterMailHTMLTask()
{
    RegisterMailTaskClass(HTMLConvertType, TaskClassOf<TMailHTMLTask>());
}
