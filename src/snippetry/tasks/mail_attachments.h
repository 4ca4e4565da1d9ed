#pragma once
// Helpers of the attachment handling of the mail tasks: the name generator
// for attachments without a name, the helper that reports converted
// attachment files, and the record of the manual attachment selection.

#include "platform/core/date_time.h"
#include "snippetry/tasks/dynamic_attach.h"

#include <QString>

#include <memory>

// Told about every file a converted attachment produced; answers the link
// the page shows for the attachment.
class IAttachmentConvertHelper : public virtual IInterface
{
public:
    virtual void NewFile(const QString& FileName) = 0;
    virtual QString URL() = 0;
};
using IAttachmentConvertHelperPtr = std::shared_ptr<IAttachmentConvertHelper>;

// "Attach <n>" with the extension of the attachment's content type.
class TAttachNameGenerator final : public IEmptyNameGenerator
{
public:
    QString GenerateAttachName(IMailAttach& Attach) override;
    void Clear() { FCounter = 0; }

private:
    int FCounter = 0;
};

class TDefaultAttachmentConvertHelper final : public IAttachmentConvertHelper
{
public:
    explicit TDefaultAttachmentConvertHelper(const QString& URL) : FURL(URL) {}

    void NewFile(const QString&) override {}
    QString URL() override { return FURL; }

private:
    QString FURL;
};

// One attachment offered to the manual selection (GUI event 15).
struct TMailAttachRec
{
    IMailAttachPtr Attach;
    bool DoProcess = true;
};

// Writes the content of Attach to FileName; a non-zero Date becomes the
// modification time (the only file time that can be set here). Raises
// EFCreateError or EWriteError.
void WriteAttachContent(IMailAttach& Attach, const QString& FileName, TDateTime Date = 0);

// GUI event of the manual attachment selection; its data is a
// std::vector<TMailAttachRec>.
inline constexpr int geSelectAttachments = 15;
