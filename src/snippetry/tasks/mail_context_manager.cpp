#include "snippetry/tasks/mail_context_manager.h"

#include "snippetry/options/formats/pdf/mail_properties.h"

#include <QFile>

namespace {

std::unique_ptr<TMailContextManager> Instance;

}  // namespace

void TMailAttachFiles::Add(const QString& AttachFileName, const QString& ContentType)
{
    FList.append(TAttachFile{AttachFileName, ContentType});
}

void TMailAttachFiles::Clear()
{
    for (const TAttachFile& File : std::as_const(FList))
        QFile::remove(File.Name);
    FList.clear();
}

void TMailContextLink::CreateLists()
{
    FCombineList = std::make_unique<TMailCombineList>();
}

TMailContextManager::TMailContextManager() = default;

TMailContextManager::~TMailContextManager() = default;

void TMailContextManager::Add(const TMailProperties& Options, TMailContextLinkPtr& TaskLink)
{
    ++FRefCount;
    if (!FFiles)
        FFiles = std::make_unique<TMailAttachFiles>();
    if (!Options.CombineFiles() && Options.Attach().testFlag(aotSeparateMsg)) {
        TaskLink = std::make_unique<TMailContextLink>();
        TaskLink->CreateLists();
    } else if (!FLink.CombineList())
        FLink.CreateLists();
}

void TMailContextManager::Remove(TMailContextLinkPtr& TaskLink)
{
    TaskLink.reset();
    if (--FRefCount <= 0 && Instance.get() == this)
        Instance.reset();
}

TMailCombineList* TMailContextManager::CombineList(const TMailContextLink* TaskLink) const
{
    if (FLink.CombineList())
        return FLink.CombineList();
    return TaskLink ? TaskLink->CombineList() : nullptr;
}

TMailAttachFiles& TMailContextManager::Attaches()
{
    if (!FFiles)
        FFiles = std::make_unique<TMailAttachFiles>();
    return *FFiles;
}

TMailContextManager& MailContextManager()
{
    if (!Instance)
        Instance = std::make_unique<TMailContextManager>();
    return *Instance;
}

bool MailContextManagerExists()
{
    return Instance != nullptr;
}
