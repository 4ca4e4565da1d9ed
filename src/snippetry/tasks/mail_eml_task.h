#pragma once
// The mail task for EML output (convert type 9): every message is written
// back as a MIME message file.

#include "snippetry/tasks/mail_info.h"
#include "snippetry/tasks/mail_task.h"

#include <memory>
#include <vector>

class TCustomProperties;

// The EML task's context: the built messages in order.
class TMailInfoList : public TMailContext
{
public:
    std::vector<std::unique_ptr<TMailInfo>> Items;
};

class TMailEMLTask : public TMailTask
{
public:
    explicit TMailEMLTask(TMailProperties* Properties) : TMailTask(Properties) {}
    // The converter manager's form; Properties must be mail options.
    explicit TMailEMLTask(TCustomProperties* Properties);

    // Adds the current message to the context.
    TTaskResult ConvertMail(TMailContext* Context) override;
    // Writes the first message of the context to Dest (combined runs write
    // only that one).
    TTaskResult Commit(TMailContext* Context, const QString& Dest) override;
    TMailContextPtr CreateContext() override;
    std::unique_ptr<TMailTask> NewTask(TMailProperties* Properties) const override;

    virtual std::unique_ptr<TMailInfo> CreateMailInfo();
};

// Start-up registration: convert type 9 with the converter manager, and the
// class behind EMLTaskClass.
void RegisterMailEMLTask();
