#pragma once
// An Outlook item as a MAPI property tree: the base of the MSG and TNEF
// readers. It answers property values as text (compressed RTF decompressed
// through the OnDecompressRTF event, else by itself), the attachment list
// with names, and the standard message values (subject, sender, date,
// bodies).

#include "platform/mapi/mapi_property.h"

#include <QIODevice>

#include <functional>

// Well-known tags of the readers.
namespace MapiTags {
inline constexpr quint32 MessageClass = 0x001A001E;
inline constexpr quint32 Subject = 0x0037001E;
inline constexpr quint32 ClientSubmitTime = 0x00390040;
inline constexpr quint32 SentRepresentingName = 0x0042001E;
inline constexpr quint32 SenderName = 0x0C1A001E;
inline constexpr quint32 SenderAddressType = 0x0C1E001E;
inline constexpr quint32 SenderEmailAddress = 0x0C1F001E;
inline constexpr quint32 MessageDeliveryTime = 0x0E060040;
inline constexpr quint32 Body = 0x1000001E;
inline constexpr quint32 RtfCompressed = 0x10090102;
inline constexpr quint32 Html = 0x10130102;
inline constexpr quint32 DisplayName = 0x3001001E;
inline constexpr quint32 AddressType = 0x3002001E;
inline constexpr quint32 EmailAddress = 0x3003001E;
inline constexpr quint32 SmtpAddress = 0x39FE001E;
inline constexpr quint32 CreationTime = 0x30070040;
inline constexpr quint32 AttachDataBin = 0x37010102;
inline constexpr quint32 AttachDataObject = 0x3701000D;
inline constexpr quint32 AttachFilename = 0x3704001E;
inline constexpr quint32 AttachLongFilename = 0x3707001E;
inline constexpr quint32 AttachMethod = 0x37050003;
inline constexpr quint32 AttachContentId = 0x3712001F;
inline constexpr quint32 TransportMessageHeaders = 0x007D001E;
inline constexpr quint32 InternetCodepage = 0x3FDE0003;
inline constexpr quint32 MessageCodepage = 0x3FFD0003;
}  // namespace MapiTags

class TMapiMessage
{
public:
    // Key: the compressed-RTF property; Stream: its compressed bytes, at
    // position 0, Count of them. The handler sets RTF and Count (the
    // uncompressed size, 0 on failure).
    using TDecompressRTFEvent =
        std::function<void(const TMapiProperty* Key, QIODevice& Stream, QString& RTF, qint64& Count)>;
    // Key: the compressed-RTF property being written; the handler fills
    // Stream with its compressed bytes (left empty: the bytes read are kept).
    using TCompressRTFEvent = std::function<void(const TMapiProperty* Key, QIODevice& Stream)>;

    virtual ~TMapiMessage() = default;

    // Reads the item from the stream's current position; raises EMapiError
    // (or ECompoundFileError) on input it cannot read.
    virtual void LoadFromStream(QIODevice& Stream) = 0;
    void LoadFromFile(const QString& FileName);
    void Clear() { FProperties.clear(); }

    TMapiPropertyList& Properties() { return FProperties; }
    const TMapiPropertyList& Properties() const { return FProperties; }
    TMapiProperty* FindProperty(quint32 Tag, TMapiFindFlags Flags) const;
    // Text of a property (see TMapiProperty::AsString), 8-bit strings in the
    // item's code page; the compressed RTF tag gives the RTF source.
    QString PropertyText(const TMapiProperty& Prop) const;
    // Text of the first property with Tag; empty when there is none.
    QString GetStringValue(quint32 Tag, TMapiFindFlags Flags) const;
    // The code page of 8-bit strings: the message or internet code page,
    // else 1252.
    unsigned CodePage() const;

    int GetAttachmentCount() const;
    // The attachment property Idx (category mpcAttachment); EMapiError when
    // out of range.
    TMapiProperty* GetAttachment(int Idx) const;
    // Display name, else the file name.
    QString GetAttachmentName(int Idx) const;
    // Long file name, else short file name, else "Attachment " + (Idx + 1).
    QString GetAttachmentFileName(int Idx) const;

    QString Subject() const;
    // Sender name, else sent-representing name.
    QString SenderName() const;
    QString TransportHeaders() const;
    // Client submit time, else delivery time, else creation time; 0 when none.
    TDateTime MessageDate() const;
    // The plain body; the HTML body as its raw bytes.
    QString PlainBody() const;
    QByteArray HtmlBody() const;

    TDecompressRTFEvent OnDecompressRTF;
    TCompressRTFEvent OnCompressRTF;

protected:
    TMapiPropertyList FProperties;

private:
    QString DecompressRTF(const TMapiProperty& Prop) const;
};
