#pragma once
// Outlook message files: the header block (sender, recipients, subject),
// the body (compressed RTF through the RTF reader, else HTML, else plain
// text) with its pictures taken from the attachments, and every attachment
// that is itself a convertible document, converted through the registry.
// Attached messages (message objects stored inside the file, and Internet
// mail texts) are shown with their own header block and body.

#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/office_document.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <utility>
#include <vector>

struct TOutlookMessageAttachment
{
    QString LongFileName;
    QString FileName;
    QString ContentId;
    QString DisplayName;
    QString MimeTag;
    QByteArray Data;
    int RenderingPosition = -1;
    int MessageStorage = -1;  // the storage of an attached message object
};

// Entries of one storage by name, found without regard to case as the
// compound-file directory compares names.
class TStorageEntries
{
public:
    void Add(const QString& Name, int Index);  // a later entry wins
    int Find(const QString& Name) const;       // -1 when absent

private:
    QHash<QString, int> FIndexes;
};

class TOutlookMessage : public THtOfficeBinaryDocument
{
    HT_OFFICE_DOCUMENT_CLASS(TOutlookMessage)

public:
    // Attachments are converted only this many messages deep.
    static constexpr int MaxEmbeddingDepth = 3;
    static constexpr int MaxConvertedAttachments = 64;

    std::vector<int> RenderedAttachments;  // indexes into Attachments
    std::vector<std::pair<QString, QString>> Recipients;
    QString BodyHTML;
    QString Subject;
    QString SenderName;
    QString SenderAddress;
    std::vector<TOutlookMessageAttachment> Attachments;

    void GetHTML(QString& AHTML) override;
    void Parse() override;
    int PartCount() override { return 0; }
    void GetImageBytes(const QString& Name, QByteArray& Bytes) override;
    void GetStyles(QString& CSS) override;

private:
    using TPropSizes = QHash<quint32, quint32>;

    // Children of a storage (-1: the root) by name.
    TStorageEntries ChildrenOf(int Storage) const;
    TPropSizes ReadPropertyArray(int Entry, int HeaderSize, QHash<quint32, quint32>* Values = nullptr);
    QString ReadStringProp(int Entry, quint32 Tag, const TPropSizes& Sizes);
    QString ReadTopLevelString(quint16 Id);
    // Everything Parse reads, from the message rooted at FRoot of FStore.
    void ReadMessage();
    // The header block and body of an attached message object.
    QString AttachedMessageHTML(int Storage);
    void ReadHeaderProps();
    void ReadRecipients();
    void ReadAttachments();
    void ReadBody();
    void ResolveBodyImages();
    QString DecodeBytes(const QByteArray& Bytes) const;

    // The container read: the document's own, or that of the message that
    // holds this one as an attachment (not owned then).
    TCDFContainer* FStore = nullptr;
    int FRoot = -1;  // the message's storage; -1 for the file's root
    TPropSizes FRootSizes;
    int FCodePage = 0;
    int FInternetCodePage = 0;
};

using TOutlookOfficeMessageConverterInt = TOfficeConverterInt<TOutlookMessage>;
