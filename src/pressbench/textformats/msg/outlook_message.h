#pragma once
// Outlook message files: the header block (sender, recipients, subject),
// the body (compressed RTF through the RTF reader, else HTML, else plain
// text) with its pictures taken from the attachments, and every attachment
// that is itself a convertible document, converted through the registry.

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
    QHash<QString, int> ChildrenOf(int Storage) const;
    TPropSizes ReadPropertyArray(int Entry, int HeaderSize, QHash<quint32, quint32>* Values = nullptr);
    QString ReadStringProp(int Entry, quint32 Tag, const TPropSizes& Sizes);
    QString ReadTopLevelString(quint16 Id);
    void ReadHeaderProps();
    void ReadRecipients();
    void ReadAttachments();
    void ReadBody();
    void ResolveBodyImages();
    QString DecodeBytes(const QByteArray& Bytes) const;

    TPropSizes FRootSizes;
    int FCodePage = 0;
    int FInternetCodePage = 0;
};

using TOutlookOfficeMessageConverterInt = TOfficeConverterInt<TOutlookMessage>;
