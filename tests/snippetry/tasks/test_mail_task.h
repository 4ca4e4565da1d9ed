#pragma once
// A mail task for the tests: it renders the subjects of the messages into
// its context and commits them, one a line, to the destination file.

#include "fake_message.h"

#include "snippetry/foundation/custom_info.h"
#include "snippetry/options/formats/pdf/mail_properties.h"
#include "snippetry/tasks/mail_task.h"

#include <QStringList>
#include <QTemporaryDir>

struct TTestContext : TMailContext
{
    QStringList Subjects;
};

class TTestMailTask : public TMailTask
{
public:
    using TMailTask::TMailTask;

    TTaskResult ConvertMail(TMailContext* Context) override;
    TTaskResult Commit(TMailContext* Context, const QString& Dest) override;
    TMailContextPtr CreateContext() override { return std::make_unique<TTestContext>(); }
    std::unique_ptr<TMailTask> NewTask(TMailProperties* Properties) const override
    {
        return std::make_unique<TTestMailTask>(Properties);
    }

    int Rendered = 0;
    QStringList Commits;
    // Commits of every test task, nested ones included.
    static inline int AllCommits = 0;
};

// Mail options whose own attachment conversion a test switches.
class TDocumentMailProperties : public TMailProperties
{
public:
    bool CanConvertAttach(const IMailAttachPtr&) const override { return ConvertsAttach; }

    bool ConvertsAttach = false;
};

// The "mail" entry of a source, holding Msg (may be null).
class TMailSourceInfo
{
public:
    explicit TMailSourceInfo(const IMailMessagePtr& Msg);
    void* Chain() { return &FHead; }
    const IMailMessagePtr& Msg() const { return FInfo.Msg; }

private:
    TFileListInfo FInfo;
    TCustomInfo FHead;
};

// A message with a subject, a sender and a client-submit date.
TFakeMessagePtr NewTestMessage(const QString& Subject);
