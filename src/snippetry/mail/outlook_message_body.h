#pragma once
// The body of an Outlook item: compressed RTF (which may wrap HTML or plain
// text), the plain-text body and the HTML body, decided in that order; the
// HTML body decoded by its charset into ASCII markup. The compressed RTF is
// decompressed through the reader's event, and its bytes are kept for the
// event that writes it back.

#include "platform/mapi/mapi_message.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <unordered_map>

enum TOutlookMessageFormatType
{
    tdfPlainText = 1,
    tdfRTF = 2,
    tdfHTML = 4
};
using TOutlookMessageFormat = int;  // a set of TOutlookMessageFormatType

// The compressed bytes of the compressed-RTF properties read, by property.
using TCompressedRTFCache = std::unordered_map<const TMapiProperty*, QByteArray>;

class TOutlookMessageBody
{
public:
    void Clear();
    // Fills the texts from the item (reading the compressed RTF calls the
    // item's OnDecompressRTF).
    void Parse(const TMapiMessage& AMsg);

    TOutlookMessageFormat Format() const { return FFormat; }
    const QString& HTML() const { return FHTML; }
    // Only RTF that wraps neither HTML nor text.
    const QString& RTF() const { return FRTF; }
    const QString& Text() const { return FText; }

private:
    TOutlookMessageFormat FFormat = 0;
    QString FHTML;
    QString FRTF;
    QString FText;
};

// The OnDecompressRTF handler: keeps the compressed bytes in Cache under
// Key, and gives the RTF (its bytes as Latin-1 text, so that they come back
// unchanged) and its size in Count;
// a bad or oversized body gives "" and Count 0.
void DecompressRTF(TCompressedRTFCache& Cache, const TMapiProperty* Key, QIODevice& Stream, QString& RTF,
                   qint64& Count);
// The OnCompressRTF handler: the bytes kept for Key, if any, rewound.
void CompressRTF(const TCompressedRTFCache& Cache, const TMapiProperty* Key, QIODevice& Stream);

// The HTML body (raw bytes) as ASCII markup: decoded by its META charset,
// else by the item's internet code page, else by a detected charset.
QString DecodeHTMLBody(const TMapiMessage& AMsg, const QByteArray& Html);
// Html decoded by the detected charset of its text; as Windows-1252 when
// detection fails.
QString MLangDecode(const QByteArray& Html);
