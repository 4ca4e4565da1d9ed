#pragma once
// The mail task for HTML output (convert type 0): every message is rendered
// to one page, the pages are collected and written to the destination.

#include "snippetry/tasks/mail_task.h"

#include <QByteArray>
#include <QList>

class TCustomProperties;

// The HTML task's context: one rendered page per entry.
class TMailHTMLContext : public TMailContext
{
public:
    QList<QByteArray> Pages;
};

class TMailHTMLTask : public TMailTask
{
public:
    explicit TMailHTMLTask(TMailProperties* Properties) : TMailTask(Properties) {}
    // The converter manager's form; Properties must be mail options.
    explicit TMailHTMLTask(TCustomProperties* Properties);

    // "Message.html" with the last page in the private temporary folder,
    // then the inherited text.
    QString GetCurrentFile() override;
    bool EmbedsImages() const override;
    TTaskResult ConvertMail(TMailContext* Context) override;
    TTaskResult Commit(TMailContext* Context, const QString& Dest) override;
    TMailContextPtr CreateContext() override;
    TTaskResult CombineContact(const QString& Dest, TMailContext* Context) override;
    std::unique_ptr<TMailTask> NewTask(TMailProperties* Properties) const override;

    // Every page followed by CR LF, bytes unchanged.
    virtual TTaskResult SaveContext(const TMailHTMLContext& List, const QString& Dest);
    virtual void RenderMessageHTML(QByteArray& HTML);
    // Msg with all its attachments, unsorted, as the current message.
    void PreparePreview(const IMailMessagePtr& Msg, QByteArray& HTML);

    const QByteArray& LastHTML() const { return FLastHTML; }

private:
    bool IsRTFOnly() const;
    void AppendAttachedDocuments(const QString& Dest);

    QByteArray FLastHTML;
};

// Start-up registration: convert type 0 with the converter manager.
void RegisterMailHTMLTask();
