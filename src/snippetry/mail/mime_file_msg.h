#pragma once
// The reader of MIME and S/MIME files (.mime, .smime, .p7m, and the
// smime.p7m attachment of a wrapper message): the parts of the file shown as
// a message without headers, sender or recipients, named after the file. An
// encrypted file, which cannot be taken apart, says so in its bodies.

#include "platform/core/errors.h"
#include "platform/mime/mime_parts.h"
#include "snippetry/mail/mail_interfaces.h"

#include <QIODevice>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// An index outside a list that answers by index.
DECLARE_EXCEPTION(EArgumentOutOfRangeException, Exception)

using TMimePartList = std::shared_ptr<const std::vector<TMimeDecodedPartPtr>>;

class TMimeAttachment : public IMailAttach
{
public:
    explicit TMimeAttachment(TMimeDecodedPartPtr Info) : FInfo(std::move(Info)) {}

    QString FileName() override { return FInfo->Info.FileName; }
    // The part's decoded bytes, not rewound: reading goes on where the last
    // reader stopped.
    QIODevice* Content() override { return &FInfo->Data; }
    QString ContentID() override { return FInfo->Info.ContentID; }
    QString ContentType() override { return FInfo->Info.ContentType; }
    QString ContentDisposition() override { return FInfo->Info.ContentDisposition; }
    QString ContentLocation() override { return {}; }
    IMailMessagePtr AsMailMessage() override { return nullptr; }

private:
    TMimeDecodedPartPtr FInfo;
};

class TMimeAttachmentList : public TCustomMailAttachList
{
public:
    // Lists the parts whose content disposition is not empty.
    explicit TMimeAttachmentList(TMimePartList Parts);

    // A new attachment on every call; EArgumentOutOfRangeException outside
    // 0 .. Count - 1.
    IMailAttachPtr GetAttach(int Index) override;
    int Count() override { return int(FList.size()); }

private:
    TMimePartList FParts;
    std::vector<int> FList;
};

class TMimeFileMsg : public TAggregatedObject, public IMailMessage
{
public:
    // Decodes all of Stream (from its start) at once; Stream is used only
    // here. Controller owns the message.
    TMimeFileMsg(IInterface& Controller, const QString& FileName, QIODevice* Stream);

    IMailRecipientPtr Sender() override;
    QString SenderIP() override { return {}; }
    // The file name without folder and extension.
    QString Subject() override;
    IMailRecipientListPtr Recipients(TMailRecipientType) override { return nullptr; }
    // The first part of the body's type, in its charset (else Windows-1252).
    QString Body(TMailBodyType bType) override;
    TDateTime Date(TMailDateType) override { return 0; }
    QString Headers() override { return {}; }
    IMailAttachListPtr Attaches() override;

private:
    bool IsEncrypted(const QByteArray& Source, const QStringList& ContainerTypes) const;

    QString FFileName;
    TMimePartList FParts;
    IMailAttachListPtr FAttaches;
    std::optional<QString> FBody[mbtRTF + 1];
};

// The provider for "mime;smime;p7m": a TMimeFileMsg as a part of Controller
// (AttachNeeded is ignored: every part is kept).
TAggregatedPtr CreateMimeFileMsg(IInterface& Controller, const QString& FileName, QIODevice* Stream, bool AttachNeeded);
