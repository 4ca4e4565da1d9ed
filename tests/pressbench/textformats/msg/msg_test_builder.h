/*
 * Builds the bytes of a message from chained calls. Strings and binaries are written to the
 * compound file at once, while the 16-byte entry describing each property is gathered per storage
 * in Arrays. Bytes turns those arrays into streams and builds the file, so it has to come after
 * the last property.
 */
#pragma once
// Outlook messages laid out as compound files for the reader tests:
// property streams, property arrays, recipient and attachment storages.

#include "common/cfb_builder.h"

#include <QString>
#include <QtEndian>

#include <map>

class TMsgFile
{
public:
    // A string property in UTF-16 (type 001F) or 8-bit (001E) form.
    TMsgFile& String(quint32 Tag, const QString& Value, const QString& Storage = QString())
    {
        QByteArray Bytes;
        // The low 16 bits of the tag are the type. The terminator counts towards the size: "ab"
        // takes 6 bytes as 001F and 3 as 001E.
        if ((Tag & 0xFFFF) == 0x001F)
            Bytes = QByteArray(reinterpret_cast<const char*>(Value.utf16()), Value.size() * 2) + QByteArray(2, '\0');
        else
            Bytes = Value.toLatin1() + QByteArray(1, '\0');
        return Binary(Tag, Bytes, Storage);
    }
    TMsgFile& Binary(quint32 Tag, const QByteArray& Bytes, const QString& Storage = QString())
    {
        Cfb.Stream(Path(Storage, StreamName(Tag)), Bytes);
        // The entry holds the length here, whereas Int stores the value itself and writes no
        // stream.
        Entry(Storage, Tag, quint32(Bytes.size()));
        return *this;
    }
    TMsgFile& Int(quint32 Tag, quint32 Value, const QString& Storage = QString())
    {
        Entry(Storage, Tag, Value);
        return *this;
    }
    static QString Recipient(int N) { return QStringLiteral("__recip_version1.0_#%1").arg(N, 8, 10, QLatin1Char('0')); }
    static QString Attachment(int N)
    {
        return QStringLiteral("__attach_version1.0_#%1").arg(N, 8, 10, QLatin1Char('0'));
    }
    // The message object of an attachment that is itself a message.
    static QString AttachedMessage(const QString& AttachmentStorage)
    {
        return AttachmentStorage + QStringLiteral("/__substg1.0_3701000D");
    }

    QByteArray Bytes()
    {
        for (auto& [Storage, Entries] : Arrays) {
            const bool Message = Storage.endsWith(QStringLiteral("3701000D"));
            // The header before the entries is 32 bytes at the top level, 24 in an attached
            // message and 8 for recipients and attachments.
            const QByteArray Header(Storage.isEmpty() ? 32 : Message ? 24 : 8, '\0');
            Cfb.Stream(Path(Storage, QStringLiteral("__properties_version1.0")), Header + Entries);
        }
        return Cfb.Build();
    }

private:
    static QString StreamName(quint32 Tag)
    {
        return QStringLiteral("__substg1.0_") + QStringLiteral("%1").arg(Tag, 8, 16, QLatin1Char('0')).toUpper();
    }
    static QString Path(const QString& Storage, const QString& Name)
    {
        return Storage.isEmpty() ? Name : Storage + u'/' + Name;
    }
    void Entry(const QString& Storage, quint32 Tag, quint32 Value)
    {
        // Tag, 6 and value take four little-endian bytes each; the last four stay zero.
        QByteArray E(16, '\0');
        qToLittleEndian<quint32>(Tag, E.data());
        qToLittleEndian<quint32>(6, E.data() + 4);
        qToLittleEndian<quint32>(Value, E.data() + 8);
        Arrays[Storage] += E;
    }

    TCfbBuilder Cfb;
    // Keyed by storage path, with the empty path for the message itself.
    std::map<QString, QByteArray> Arrays;
};
