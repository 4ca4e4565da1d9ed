#include "test_mail_task.h"

#include "common/test_files.h"

TTaskResult TTestMailTask::ConvertMail(TMailContext* Context)
{
    ++Rendered;
    if (auto* Test = static_cast<TTestContext*>(Context))
        Test->Subjects.append(Msg()->Subject());
    return trDone;
}

TTaskResult TTestMailTask::Commit(TMailContext* Context, const QString& Dest)
{
    Commits.append(Dest);
    ++AllCommits;
    WriteTestFile(Dest, static_cast<TTestContext*>(Context)->Subjects.join(u'\n').toUtf8());
    return trDone;
}

TMailSourceInfo::TMailSourceInfo(const IMailMessagePtr& Msg)
{
    FInfo.Msg = Msg;
    FHead.FName = CustomInfoId(QStringLiteral("mail"));
    FHead.FData = &FInfo;
}

TFakeMessagePtr NewTestMessage(const QString& Subject)
{
    auto Msg = std::make_shared<TFakeMessage>();
    Msg->SubjectText = Subject;
    Msg->SenderRecipient =
        std::make_shared<TFakeRecipient>(QStringLiteral("Ann <ann@example.org>"), QStringLiteral("ann@example.org"));
    Msg->Dates.insert(mdClientSubmit, 45000.5);
    return Msg;
}
