#pragma once
// Builds Outlook MSG files for tests: message properties, recipients,
// attachments, embedded messages and named properties, written as a
// compound file by the MSG writer (over GsfOutfileMSOle).
//
// Values are given as QVariant and stored by the tag's type: QString for
// 0x001E (Windows-1252) and 0x001F (UTF-16LE), QByteArray for 0x0102,
// int for 0x0003, bool for 0x000B, QDateTime for 0x0040.

#include "platform/mapi/mapi_property.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QtEndian>

#include <utility>
#include <vector>

using TMsgProps = std::vector<std::pair<quint32, QVariant>>;

// The bytes of Value in little-endian order, as MSG and TNEF store numbers.
template <class T>
inline QByteArray LittleEndian(T Value)
{
    QByteArray Bytes(sizeof(T), '\0');
    qToLittleEndian<T>(Value, Bytes.data());
    return Bytes;
}

class TMsgBuilder
{
public:
    TMsgBuilder();
    TMsgBuilder(const TMsgBuilder& Other);
    TMsgBuilder& operator=(const TMsgBuilder&) = delete;

    TMsgBuilder& Set(quint32 Tag, const QVariant& Value);
    TMsgBuilder& Set(const TMsgProps& Props);
    // The body as compressed RTF (0x10090102).
    TMsgBuilder& SetRtf(const QByteArray& Rtf);
    // A named property with the numeric name NumericName: a new entry of the
    // named map, stored under the tag (0x8000 + entry) << 16 | Type.
    TMsgBuilder& SetNamed(quint32 NumericName, quint16 Type, const QVariant& Value);
    TMsgBuilder& AddRecipient(const TMsgProps& Props);
    // An attachment with the data 0x37010102 and the given properties.
    TMsgBuilder& AddAttachment(const QByteArray& Data, const TMsgProps& Props);
    // An attachment holding Inner as embedded message (0x3701000D).
    TMsgBuilder& AddEmbedded(const TMsgBuilder& Inner, const TMsgProps& Props);

    const TMapiPropertyList& Properties() const { return FProps; }
    QByteArray Bytes() const;
    void SaveToFile(const QString& FileName) const;

    // One property made from a value as described above.
    static std::unique_ptr<TMapiProperty> MakeProperty(quint32 Tag, const QVariant& Value);

private:
    TMapiProperty& NamedMap();

    TMapiPropertyList FProps;
    QByteArray FEntries;
};
