#include "snippetry/tasks/mail_eml_task.h"

#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/tasks/task_output.h"

#include <QFile>

namespace {

constexpr int EMLConvertType = 9;

}  // namespace

TMailEMLTask::TMailEMLTask(TCustomProperties* Properties) : TMailTask(AsMailProperties(Properties))
{}

std::unique_ptr<TMailInfo> TMailEMLTask::CreateMailInfo()
{
    return std::make_unique<TMailInfo>(this, Msg());
}

TTaskResult TMailEMLTask::ConvertMail(TMailContext* Context)
{
    static_cast<TMailInfoList&>(*Context).Items.push_back(CreateMailInfo());
    return trDone;
}

TTaskResult TMailEMLTask::Commit(TMailContext* Context, const QString& Dest)
{
    const auto& Items = static_cast<TMailInfoList&>(*Context).Items;
    if (Items.empty())
        return trDone;
    ForceFolder(ExtractFolderPart(Dest));
    QFile File(Dest);
    CreateOutputFile(File);
    Items.front()->SaveToStream(File);
    return trDone;
}

TMailContextPtr TMailEMLTask::CreateContext()
{
    return std::make_unique<TMailInfoList>();
}

std::unique_ptr<TMailTask> TMailEMLTask::NewTask(TMailProperties* Properties) const
{
    return std::make_unique<TMailEMLTask>(Properties);
}

void RegisterMailEMLTask()
{
    RegisterMailTaskClass(EMLConvertType, TaskClassOf<TMailEMLTask>());
    EMLTaskClass = [](TMailProperties* Properties) -> std::unique_ptr<TMailTask> {
        return std::make_unique<TMailEMLTask>(Properties);
    };
}
