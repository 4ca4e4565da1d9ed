#pragma once
// Builds TNEF streams for tests: the signature and key, attributes with
// their checksums, MAPI property blocks (attMAPIProps, attAttachment,
// attRecipTable) and attachments. Property values follow TMsgBuilder's
// QVariant rules.

#include "msg_builder.h"

#include <QByteArray>
#include <QString>

// Attribute IDs (type in the upper word).
namespace TnefAttr {
inline constexpr quint32 From = 0x00008000;
inline constexpr quint32 Subject = 0x00018004;
inline constexpr quint32 DateSent = 0x00038005;
inline constexpr quint32 MessageClass = 0x00078008;
inline constexpr quint32 Body = 0x0002800C;
inline constexpr quint32 AttachData = 0x0006800F;
inline constexpr quint32 AttachTitle = 0x00018010;
inline constexpr quint32 AttachRendData = 0x00069002;
inline constexpr quint32 MapiProps = 0x00069003;
inline constexpr quint32 RecipTable = 0x00069004;
inline constexpr quint32 Attachment = 0x00069005;
inline constexpr quint32 TnefVersion = 0x00089006;
inline constexpr quint32 OemCodepage = 0x00069007;
}  // namespace TnefAttr

class TTnefBuilder
{
public:
    // Starts with the signature, a key and the version and code-page
    // attributes.
    TTnefBuilder();

    // Level 1: message, 2: attachment. The checksum is computed.
    TTnefBuilder& AddAttribute(quint8 Level, quint32 Id, const QByteArray& Data);
    TTnefBuilder& AddMessageProps(const TMsgProps& Props);
    TTnefBuilder& AddRecipients(const std::vector<TMsgProps>& Rows);
    // An attachment: render data, title, data and its property block.
    TTnefBuilder& AddAttachment(const QString& Title, const QByteArray& Data, const TMsgProps& Props = {});
    // An attachment holding Inner as embedded message.
    TTnefBuilder& AddEmbedded(const TTnefBuilder& Inner, const TMsgProps& Props = {});

    const QByteArray& Bytes() const { return FBytes; }

    // An encoded MAPI property block (count, then the properties).
    static QByteArray EncodeProps(const TMsgProps& Props);

private:
    QByteArray FBytes;
};
