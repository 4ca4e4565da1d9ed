#pragma once
// TNEF streams ("winmail.dat"): attributes with checksums, their MAPI
// property blocks, the recipient table and attachments, read into the same
// property tree as MSG files. Level-1 attributes that have a MAPI
// equivalent (subject, sender, dates, body, message class) become those
// properties unless a property block sets them.

#include "platform/mapi/mapi_message.h"

// The TNEF signature, a little-endian dword at the start of the stream.
inline constexpr quint32 TnefSignature = 0x223E9F78;
// Streams larger than this are refused.
inline constexpr qint64 MaxTnefSize = qint64(256) << 20;
// Properties (attachments and recipient rows included) read from one
// stream; the rest of a stream that holds more is left out.
inline constexpr int MaxTnefProperties = 200000;

class TTnefFile : public TMapiMessage
{
public:
    // Reads the stream from its position (which holds the signature).
    void LoadFromStream(QIODevice& Stream) override;
    void LoadFromBytes(const QByteArray& Bytes);

    // What the last load left out of a damaged or oversized stream, with
    // where it stopped; empty when the whole stream was read.
    const QString& ReadNote() const { return FReadNote; }

private:
    QString FReadNote;
};
