#include "snippetry/mail/mime_file_msg.h"

#include "snippetry/foundation/file_names.h"

namespace {

const QString EncryptedText = QStringLiteral("This message is encrypted");

// The DER form of the object identifier of PKCS #7 enveloped data
// (1.2.840.113549.1.7.3).
const QByteArray EnvelopedDataOid("\x06\x09\x2A\x86\x48\x86\xF7\x0D\x01\x07\x03", 11);
// Where a DER structure names its content type.
constexpr qsizetype DerHeadBytes = 32;

bool IsEncryptedType(const QString& ContentType)
{
    return ContentType == u"application/pkcs7-mime" || ContentType == u"application/x-pkcs7-mime"
           || ContentType == u"multipart/encrypted";
}

}  // namespace

TMimeAttachmentList::TMimeAttachmentList(TMimePartList Parts) : FParts(std::move(Parts))
{
    for (size_t i = 0; i < FParts->size(); ++i)
        if (!(*FParts)[i]->Info.ContentDisposition.isEmpty())
            FList.push_back(int(i));
}

IMailAttachPtr TMimeAttachmentList::GetAttach(int Index)
{
    if (Index < 0 || Index >= Count())
        throw EArgumentOutOfRangeException(QStringLiteral("Argument out of range"));
    return std::make_shared<TMimeAttachment>((*FParts)[size_t(FList[size_t(Index)])]);
}

TMimeFileMsg::TMimeFileMsg(IInterface& Controller, const QString& FileName, QIODevice* Stream)
    : TAggregatedObject(Controller), FFileName(FileName)
{
    QByteArray Source;
    if (Stream) {
        Stream->seek(0);
        Source = Stream->readAll();
    }
    TMimeDecodedFile File = DecodeMimeFile(Source);
    FParts = std::make_shared<const std::vector<TMimeDecodedPartPtr>>(std::move(File.Parts));
    FBody[mbtRTF] = QString();
    if (IsEncrypted(Source, File.ContainerTypes)) {
        FBody[mbtText] = EncryptedText;
        FBody[mbtHTML] = QStringLiteral("<h1 style=\"color:red\">") + EncryptedText + QStringLiteral("</h1>");
    }
}

bool TMimeFileMsg::IsEncrypted(const QByteArray& Source, const QStringList& ContainerTypes) const
{
    if (Source.startsWith('\x30') && Source.left(DerHeadBytes).contains(EnvelopedDataOid))
        return true;
    for (const QString& Type : ContainerTypes)
        if (IsEncryptedType(Type))
            return true;
    for (const TMimeDecodedPartPtr& Part : *FParts)
        if (Part->Data.size() > 0 && IsEncryptedType(Part->Info.ContentType)
            && !Part->Info.FieldValue(QStringLiteral("Content-Type"))
                    .contains(QStringLiteral("signed-data"), Qt::CaseInsensitive))
            return true;
    return false;
}

IMailRecipientPtr TMimeFileMsg::Sender()
{
    return std::make_shared<TEmptySender>();
}

QString TMimeFileMsg::Subject()
{
    return ExtractFileBaseName(FFileName, false);
}

QString TMimeFileMsg::Body(TMailBodyType bType)
{
    std::optional<QString>& Body = FBody[bType];
    if (!Body) {
        const QString Wanted = bType == mbtHTML ? QStringLiteral("text/html") : QStringLiteral("text/plain");
        Body = QString();
        for (const TMimeDecodedPartPtr& Part : *FParts) {
            if (Part->Info.ContentType.compare(Wanted, Qt::CaseInsensitive) == 0) {
                Body = MimeTextToUnicode(Part->Data.data(), Part->Info.Charset);
                break;
            }
        }
    }
    return *Body;
}

IMailAttachListPtr TMimeFileMsg::Attaches()
{
    if (!FAttaches)
        FAttaches = std::make_shared<TMimeAttachmentList>(FParts);
    return FAttaches;
}

TAggregatedPtr CreateMimeFileMsg(IInterface& Controller, const QString& FileName, QIODevice* Stream, bool)
{
    return std::make_unique<TMimeFileMsg>(Controller, FileName, Stream);
}
