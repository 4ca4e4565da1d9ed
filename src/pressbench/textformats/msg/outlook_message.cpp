#include "pressbench/textformats/msg/outlook_message.h"

#include "platform/lzfu/lzfu.h"
#include "platform/mime/mime_message.h"
#include "pressbench/canvas/conversion_report.h"
#include "pressbench/canvas/document_converters.h"
#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/html_encodings.h"
#include "pressbench/office/base/cdf_container.h"
#include "pressbench/textformats/rtf/rtf_document.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>

namespace {

constexpr int RootHeaderSize = 32;
constexpr int EmbeddedMessageHeaderSize = 24;
constexpr int ChildHeaderSize = 8;
constexpr quint32 AttachMethodTag = 0x37050003;
constexpr quint32 AttachEmbeddedMessage = 5;
constexpr int EntrySize = 16;

thread_local int MessageDepth = 0;

struct TDepthGuard
{
    TDepthGuard() { ++MessageDepth; }
    ~TDepthGuard() { --MessageDepth; }
};

QString StreamName(quint32 Tag)
{
    return QStringLiteral("__substg1.0_") + QStringLiteral("%1").arg(Tag, 8, 16, QLatin1Char('0')).toUpper();
}

QString Escaped(const QString& S)
{
    QString R;
    EscapeHTMLEntities(S, -1, R);
    return R;
}

QString NumberedStorage(const char* Prefix, int N)
{
    return QString::fromLatin1(Prefix) + QStringLiteral("%1").arg(N, 8, 16, QLatin1Char('0')).toUpper();
}

// The header block and the body of a message, as the page shows it.
QString MessageHTML(const QString& SenderName, const QString& SenderAddress,
                    const std::vector<std::pair<QString, QString>>& Recipients, const QString& Subject,
                    const QString& Body)
{
    QString H = QStringLiteral("<div class=\"msg_head\"><div class=\"msg_from\">");
    H += Escaped(SenderName + QStringLiteral(" <") + SenderAddress + u'>');
    H += QStringLiteral("</div><div class=\"msg_to\">");
    for (const auto& [Name, Address] : Recipients)
        H += Escaped(Name + QStringLiteral(" <") + Address + QStringLiteral("> "));
    H += QStringLiteral("</div><div class=\"msg_subject\">") + Escaped(Subject) + QStringLiteral("</div></div>");
    H += QStringLiteral("<div class=\"doc_body part\">") + Body + QStringLiteral("</div>");
    return H;
}

// An Internet mail text attached as it was received.
bool IsMailText(const TOutlookMessageAttachment& A, const QString& Format)
{
    return Format == u"EML" || A.MimeTag.trimmed().compare(u"message/rfc822", Qt::CaseInsensitive) == 0;
}

QString MailTextHTML(const QByteArray& Bytes)
{
    TMimeMessage Mail;
    Mail.ParseBytes(Bytes);
    std::vector<std::pair<QString, QString>> Recipients;
    for (const auto& List : {Mail.ToList(), Mail.CCList()})
        for (int i = 0; i < List->Count(); ++i)
            Recipients.emplace_back(List->Item(i).Name, List->Item(i).EMail);
    const QString Body =
        Mail.HasHtml() ? Mail.Html() : QStringLiteral("<pre>") + Escaped(Mail.Text()) + QStringLiteral("</pre>");
    return MessageHTML(Mail.From().Name, Mail.From().EMail, Recipients, Mail.Subject(), Body);
}

// The head line of an attachment: its long file name, else what names it.
QString AttachmentTitle(const TOutlookMessageAttachment& A)
{
    for (const QString* Name : {&A.LongFileName, &A.FileName, &A.DisplayName})
        if (!Name->isEmpty())
            return *Name;
    return {};
}

}  // namespace

void TStorageEntries::Add(const QString& Name, int Index)
{
    FIndexes.insert(CDFFoldedName(Name), Index);
}

int TStorageEntries::Find(const QString& Name) const
{
    return FIndexes.value(CDFFoldedName(Name), -1);
}

TStorageEntries TOutlookMessage::ChildrenOf(int Storage) const
{
    TStorageEntries Map;
    const auto& Entries = FStore->Entries();
    for (int i = 0; i < int(Entries.size()); ++i) {
        const TCDFDirEntry& E = Entries[std::size_t(i)];
        if (E.ObjectType == 0 || E.ObjectType == 5)
            continue;
        const bool Match = Storage < 0 ? E.Parent <= 0 : E.Parent == Storage;
        if (Match)
            Map.Add(E.EntryName(), i);
    }
    return Map;
}

TOutlookMessage::TPropSizes TOutlookMessage::ReadPropertyArray(int Entry, int HeaderSize,
                                                               QHash<quint32, quint32>* Values)
{
    TPropSizes Sizes;
    if (Entry < 0)
        return Sizes;
    const QByteArray Bytes = FStore->GetStream(Entry);
    const uchar* P = reinterpret_cast<const uchar*>(Bytes.constData());
    for (qsizetype At = HeaderSize; At + EntrySize <= Bytes.size(); At += EntrySize) {
        const quint32 Tag = qFromLittleEndian<quint32>(P + At);
        const quint32 Value = qFromLittleEndian<quint32>(P + At + 8);
        Sizes.insert(Tag, Value);
        if (Values)
            Values->insert(Tag, Value);
    }
    return Sizes;
}

QString TOutlookMessage::DecodeBytes(const QByteArray& Bytes) const
{
    const int Page = FCodePage ? FCodePage : FInternetCodePage ? FInternetCodePage : 1252;
    THtCodePage CodePage(Page);
    if (!CodePage.Valid())
        return THtCodePage(1252).Decode(Bytes);
    return CodePage.Decode(Bytes);
}

QString TOutlookMessage::ReadStringProp(int Entry, quint32 Tag, const TPropSizes& Sizes)
{
    QByteArray Bytes = FStore->GetStream(Entry);
    const bool Wide = (Tag & 0xFFFF) == 0x001F;
    if (Sizes.contains(Tag)) {
        const qint64 Size = Sizes.value(Tag);
        const qint64 Length = Size - (Wide ? 2 : 1);
        // The recorded length never reaches past the stream.
        Bytes.truncate(qsizetype(qBound<qint64>(0, Length, Bytes.size())));
    }
    QString Text = Wide ? QStringView(reinterpret_cast<const char16_t*>(Bytes.constData()), Bytes.size() / 2).toString()
                        : DecodeBytes(Bytes);
    const qsizetype Nul = Text.indexOf(QChar(0));
    if (Nul >= 0)
        Text.truncate(Nul);
    return Text;
}

QString TOutlookMessage::ReadTopLevelString(quint16 Id)
{
    const TStorageEntries Root = ChildrenOf(FRoot);
    QString Text;
    int Best = -1;
    quint32 BestTag = 0;
    for (const quint32 Type : {0x001Eu, 0x001Fu}) {
        const quint32 Tag = (quint32(Id) << 16) | Type;
        const int Entry = Root.Find(StreamName(Tag));
        if (Entry > Best) {
            Best = Entry;
            BestTag = Tag;
        }
    }
    if (Best >= 0)
        Text = ReadStringProp(Best, BestTag, FRootSizes);
    return Text;
}

void TOutlookMessage::ReadHeaderProps()
{
    QHash<quint32, quint32> Values;
    FRootSizes = ReadPropertyArray(ChildrenOf(FRoot).Find(QStringLiteral("__properties_version1.0")),
                                   FRoot < 0 ? RootHeaderSize : EmbeddedMessageHeaderSize, &Values);
    // Strings are decoded by their own type (001F UTF-16, 001E the message
    // code page), which holds also where the store mask says otherwise.
    FCodePage = int(Values.value(0x3FFD0003));
    FInternetCodePage = int(Values.value(0x3FDE0003));
    Subject = ReadTopLevelString(0x0037);
    SenderName = ReadTopLevelString(0x0042);
    if (SenderName.isEmpty())
        SenderName = ReadTopLevelString(0x0C1A);
    SenderAddress = ReadTopLevelString(0x5D01);
    if (SenderAddress.isEmpty())
        SenderAddress = ReadTopLevelString(0x0065);
}

void TOutlookMessage::ReadRecipients()
{
    const TStorageEntries Root = ChildrenOf(FRoot);
    for (int N = 0;; ++N) {
        const int Storage = Root.Find(NumberedStorage("__recip_version1.0_#", N));
        if (Storage < 0)
            break;
        const TStorageEntries Children = ChildrenOf(Storage);
        const TPropSizes Sizes =
            ReadPropertyArray(Children.Find(QStringLiteral("__properties_version1.0")), ChildHeaderSize);
        QString Name, Address, Email;
        for (const quint32 Type : {0x001Eu, 0x001Fu}) {
            auto Read = [&](quint32 Id, QString& Target) {
                const quint32 Tag = (Id << 16) | Type;
                const int Entry = Children.Find(StreamName(Tag));
                if (Entry >= 0)
                    Target = ReadStringProp(Entry, Tag, Sizes);
            };
            Read(0x3001, Name);
            Read(0x39FE, Address);
            Read(0x3003, Email);
        }
        Recipients.emplace_back(Name, Address.isEmpty() ? Email : Address);
    }
}

void TOutlookMessage::ReadAttachments()
{
    const TStorageEntries Root = ChildrenOf(FRoot);
    for (int N = 0;; ++N) {
        const int Storage = Root.Find(NumberedStorage("__attach_version1.0_#", N));
        if (Storage < 0)
            break;
        const TStorageEntries Children = ChildrenOf(Storage);
        QHash<quint32, quint32> Values;
        const TPropSizes Sizes =
            ReadPropertyArray(Children.Find(QStringLiteral("__properties_version1.0")), ChildHeaderSize, &Values);
        TOutlookMessageAttachment A;
        A.RenderingPosition = Values.contains(0x370B0003) ? int(Values.value(0x370B0003)) - 1 : -1;
        auto Str = [&](quint32 Tag, QString& Target) {
            const int Entry = Children.Find(StreamName(Tag));
            if (Entry >= 0)
                Target = ReadStringProp(Entry, Tag, Sizes);
        };
        Str(0x3001001F, A.DisplayName);
        Str(0x3704001F, A.FileName);
        Str(0x3707001F, A.LongFileName);
        Str(0x370E001F, A.MimeTag);
        Str(0x3712001E, A.ContentId);
        Str(0x3712001F, A.ContentId);
        const int Data = Children.Find(StreamName(0x37010102));
        if (Data >= 0)
            A.Data = FStore->GetStream(Data);
        const int Object = Children.Find(StreamName(0x3701000D));
        if (Object >= 0) {
            const TStorageEntries ObjectEntries = ChildrenOf(Object);
            const int Contents = ObjectEntries.Find(QStringLiteral("CONTENTS"));
            if (Contents >= 0)
                A.Data = FStore->GetStream(Contents);
            else if (Values.value(AttachMethodTag) == AttachEmbeddedMessage
                     || ObjectEntries.Find(QStringLiteral("__properties_version1.0")) >= 0)
                A.MessageStorage = Object;
        }
        Attachments.push_back(A);
    }
    for (int i = 0; i < int(Attachments.size()); ++i)
        if (Attachments[std::size_t(i)].RenderingPosition >= 0)
            RenderedAttachments.push_back(i);
}

void TOutlookMessage::ReadBody()
{
    const TStorageEntries Root = ChildrenOf(FRoot);
    const int Plain = Root.Find(StreamName(0x1000001F));
    if (Plain >= 0)
        BodyHTML =
            QStringLiteral("<pre>") + Escaped(ReadStringProp(Plain, 0x1000001F, FRootSizes)) + QStringLiteral("</pre>");
    const int Html = Root.Find(StreamName(0x10130102));
    if (Html >= 0) {
        const QByteArray Bytes = FStore->GetStream(Html);
        int Page = FInternetCodePage;
        if (!Page)
            Page = DetectMetaCharset(Bytes.constData(), Bytes.size());
        if (!Page)
            Page = IsValidUTF8(Bytes.constData(), Bytes.size()) ? 65001 : 1252;
        THtCodePage CodePage(Page);
        BodyHTML = CodePage.Valid() ? CodePage.Decode(Bytes) : THtCodePage(1252).Decode(Bytes);
    }
    const int Rtf = Root.Find(StreamName(0x10090102));
    if (Rtf >= 0) {
        QByteArray Bytes;
        LzfuDecompressLenient(FStore->GetStream(Rtf), Bytes);
        Bytes.replace('\0', ' ');
        TRTFDocument Doc;
        Doc.FragmentMode = true;
        Doc.EmbedImages = EmbedImages;
        Doc.ImagesEnabled = ImagesEnabled;
        Doc.ParseBytes(Bytes);
        Doc.GetHTML(BodyHTML);
    }
}

void TOutlookMessage::ResolveBodyImages()
{
    static const QRegularExpression Img(QStringLiteral("<img\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression Src(QStringLiteral("\\ssrc\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>]+)"),
                                        QRegularExpression::CaseInsensitiveOption);
    std::size_t NextRendered = 0;
    QString Out;
    qsizetype Last = 0;
    for (auto It = Img.globalMatch(BodyHTML); It.hasNext();) {
        const QRegularExpressionMatch M = It.next();
        QString Tag = M.captured(0);
        const QRegularExpressionMatch S = Src.match(Tag);
        if (S.hasMatch()) {
            QString Value = S.captured(1);
            if (Value.startsWith(u'"') || Value.startsWith(u'\''))
                Value = Value.mid(1, Value.size() - 2);
            QString NewSrc;
            bool Replace = false;
            if (Value.startsWith(u"cid:")) {
                const QString Id = Value.mid(4);
                for (int i = 0; i < int(Attachments.size()); ++i)
                    if (Attachments[std::size_t(i)].ContentId == Id) {
                        NewSrc = EmbedImages ? QStringLiteral("data:image/bitmap;base64,")
                                                   + Base64EncodeRaw(Attachments[std::size_t(i)].Data)
                                             : ImagePath + QString::number(i);
                        Replace = true;
                        break;
                    }
            } else if (Value == u"_embedded") {
                Replace = true;
                if (NextRendered < RenderedAttachments.size())
                    NewSrc = QStringLiteral("data:image/bitmap;base64,")
                             + Base64EncodeRaw(Attachments[std::size_t(RenderedAttachments[NextRendered++])].Data);
            }
            if (Replace)
                Tag.replace(S.capturedStart(0), S.capturedLength(0),
                            NewSrc.isEmpty() ? QString() : QStringLiteral(" src=\"") + NewSrc + u'"');
        }
        Out += QStringView(BodyHTML).mid(Last, M.capturedStart(0) - Last);
        Out += Tag;
        Last = M.capturedEnd(0);
    }
    if (Last == 0)
        return;
    Out += QStringView(BodyHTML).mid(Last);
    BodyHTML = Out;
}

void TOutlookMessage::Parse()
{
    THtOfficeBinaryDocument::Parse();
    FStore = Container.get();
    FRoot = -1;
    ReadMessage();
}

void TOutlookMessage::ReadMessage()
{
    ReadHeaderProps();
    ReadRecipients();
    ReadAttachments();
    ReadBody();
    ResolveBodyImages();
}

void TOutlookMessage::GetImageBytes(const QString& Name, QByteArray& Bytes)
{
    Bytes.clear();
    bool Ok = false;
    int Index = Name.toInt(&Ok);
    if (!Ok)
        Index = 0;
    if (Index >= 0 && Index < int(Attachments.size()))
        Bytes = Attachments[std::size_t(Index)].Data;
}

void TOutlookMessage::GetStyles(QString& CSS)
{
    CSS = QStringLiteral(".msg_head, .msg_attachment_head {border-bottom: solid #ccc 1px; padding: 10px; font-family: "
                         "Arial; font-size: 11pt; color: gray; page-break-before: always} .msg_to {display: "
                         "inline-block} .msg_subject {font-weight: bold} .MsoNormal {margin: 0 0} ");
}

QString TOutlookMessage::AttachedMessageHTML(int Storage)
{
    TOutlookMessage Inner;
    Inner.FStore = FStore;
    Inner.FRoot = Storage;
    // Its pictures go inline: image names would count this message's
    // attachments.
    Inner.EmbedImages = true;
    Inner.ImagesEnabled = ImagesEnabled;
    Inner.OnPassword = OnPassword;
    Inner.ReadMessage();
    QString Html;
    Inner.GetHTML(Html);
    Truncated = Truncated || Inner.Truncated;
    return Html;
}

void TOutlookMessage::GetHTML(QString& AHTML)
{
    QString H = QStringLiteral("<doc-section margins=\"0.5in 0.5in\"/> ");
    // The file's own message opens a page section; an attached one flows on.
    if (FRoot >= 0)
        H.clear();
    H += MessageHTML(SenderName, SenderAddress, Recipients, Subject, BodyHTML);
    // Messages inside messages are converted only a few levels deep.
    const bool Attached = std::any_of(Attachments.cbegin(), Attachments.cend(), [](const TOutlookMessageAttachment& A) {
        return !A.Data.isEmpty() || A.MessageStorage >= 0;
    });
    if (Attached && MessageDepth >= MaxEmbeddingDepth)
        ReportCut(QStringLiteral("attachments of a message %1 deep left out: nesting limit").arg(MessageDepth + 1));
    if (MessageDepth < MaxEmbeddingDepth) {
        TDepthGuard Guard;
        int Converted = 0;
        for (const TOutlookMessageAttachment& A : Attachments) {
            QBuffer Stream;
            std::shared_ptr<IHtDocumentConverter> Converter;
            bool Mail = false;
            if (A.MessageStorage < 0) {
                if (A.Data.isEmpty())
                    continue;
                Stream.setData(A.Data);
                Stream.open(QIODevice::ReadOnly);
                const QString Format = THtDocumentConverter::GetStreamFormat(Stream);
                Stream.seek(0);
                Converter = Format.isEmpty() ? nullptr : THtDocumentConverter::GetConverter(Format);
                Mail = !Converter && IsMailText(A, Format);
                if (!Converter && !Mail)
                    continue;
            }
            if (Converted >= MaxConvertedAttachments) {
                ReportCut(QStringLiteral("truncated at %1 attachments: attachment limit")
                              .arg(CutCount(MaxConvertedAttachments)));
                break;
            }
            ++Converted;
            H += QStringLiteral("<div class=\"msg_attachment_head\">") + Escaped(AttachmentTitle(A))
                 + QStringLiteral("</div>");
            if (A.MessageStorage >= 0)
                H += AttachedMessageHTML(A.MessageStorage);
            else if (Mail)
                H += MailTextHTML(A.Data);
            else
                H += Converter->StreamtoHTML(Stream, OnPassword);
        }
    }
    AHTML = H;
}
