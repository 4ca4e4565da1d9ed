#include "platform/mapi/mapi_message.h"

#include "platform/lzfu/lzfu.h"

#include <QBuffer>
#include <QFile>

void TMapiMessage::LoadFromFile(const QString& FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, File.errorString()));
    LoadFromStream(File);
}

TMapiProperty* TMapiMessage::FindProperty(quint32 Tag, TMapiFindFlags Flags) const
{
    return FindMapiProperty(FProperties, Tag, Flags);
}

QString TMapiMessage::DecompressRTF(const TMapiProperty& Prop) const
{
    if (OnDecompressRTF) {
        QByteArray Bytes = Prop.Value();
        QBuffer Stream(&Bytes);
        Stream.open(QIODevice::ReadOnly);
        QString RTF;
        qint64 Count = Bytes.size();
        OnDecompressRTF(&Prop, Stream, RTF, Count);
        return Count > 0 ? RTF : QString();
    }
    QByteArray Rtf;
    // RTF is 8-bit text; its own \ansicpg and \'xx escapes carry the
    // charset. The declared size is capped by the decompressor.
    return LzfuDecompress(Prop.Value(), Rtf) ? QString::fromLatin1(Rtf) : QString();
}

QString TMapiMessage::PropertyText(const TMapiProperty& Prop) const
{
    if (Prop.Id() == quint16(MapiTags::RtfCompressed >> 16) && Prop.Type() == ptBinary)
        return DecompressRTF(Prop);
    return Prop.AsString(CodePage());
}

QString TMapiMessage::GetStringValue(quint32 Tag, TMapiFindFlags Flags) const
{
    const TMapiProperty* Prop = FindProperty(Tag, Flags);
    return Prop ? PropertyText(*Prop) : QString();
}

unsigned TMapiMessage::CodePage() const
{
    for (const quint32 Tag : {MapiTags::MessageCodepage, MapiTags::InternetCodepage})
        if (const TMapiProperty* Prop = FindProperty(Tag, mffExact))
            if (const qint64 Value = Prop->AsInteger() & 0xFFFF; Value > 0)
                return unsigned(Value);
    return 1252;
}

int TMapiMessage::GetAttachmentCount() const
{
    int Count = 0;
    for (const auto& Prop : FProperties)
        Count += Prop->Category() == mpcAttachment;
    return Count;
}

TMapiProperty* TMapiMessage::GetAttachment(int Idx) const
{
    int i = 0;
    for (const auto& Prop : FProperties)
        if (Prop->Category() == mpcAttachment && i++ == Idx)
            return Prop.get();
    throw EMapiError(QStringLiteral("Attachment index out of bounds (%1)").arg(Idx));
}

namespace {

QString AttachText(const TMapiMessage& Msg, const TMapiProperty& Attach, quint32 Tag)
{
    const TMapiProperty* Prop = Attach.Find(Tag, mffWithoutType);
    return Prop ? Msg.PropertyText(*Prop).trimmed() : QString();
}

}  // namespace

QString TMapiMessage::GetAttachmentName(int Idx) const
{
    const QString Name = AttachText(*this, *GetAttachment(Idx), MapiTags::DisplayName);
    return Name.isEmpty() ? GetAttachmentFileName(Idx) : Name;
}

QString TMapiMessage::GetAttachmentFileName(int Idx) const
{
    const TMapiProperty& Attach = *GetAttachment(Idx);
    for (const quint32 Tag : {MapiTags::AttachLongFilename, MapiTags::AttachFilename})
        if (QString Name = AttachText(*this, Attach, Tag); !Name.isEmpty())
            return Name;
    return QStringLiteral("Attachment %1").arg(Idx + 1);
}

QString TMapiMessage::Subject() const
{
    return GetStringValue(MapiTags::Subject, mffWithoutType);
}

QString TMapiMessage::SenderName() const
{
    QString Name = GetStringValue(MapiTags::SenderName, mffWithoutType);
    if (Name.isEmpty())
        Name = GetStringValue(MapiTags::SentRepresentingName, mffWithoutType);
    return Name;
}

QString TMapiMessage::TransportHeaders() const
{
    return GetStringValue(MapiTags::TransportMessageHeaders, mffWithoutType);
}

TDateTime TMapiMessage::MessageDate() const
{
    for (const quint32 Tag : {MapiTags::ClientSubmitTime, MapiTags::MessageDeliveryTime, MapiTags::CreationTime})
        if (const TMapiProperty* Prop = FindProperty(Tag, mffExact); Prop && Prop->AsDateTime() != 0)
            return Prop->AsDateTime();
    return 0;
}

QString TMapiMessage::PlainBody() const
{
    return GetStringValue(MapiTags::Body, mffWithoutType);
}

QByteArray TMapiMessage::HtmlBody() const
{
    const TMapiProperty* Prop = FindProperty(MapiTags::Html, mffWithoutType);
    if (!Prop)
        return {};
    // A Unicode HTML body comes back as UTF-8 bytes.
    return Prop->Type() == ptUnicode ? Prop->AsString().toUtf8() : Prop->Value();
}
