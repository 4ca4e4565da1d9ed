#pragma once
// Operations on one attachment of an Outlook item's property tree, shared
// by the MSG and TNEF readers: its file name, whether it is an embedded
// message, and its content.

#include "platform/mapi/mapi_message.h"

#include <QIODevice>
#include <QString>

class TOutlookAttachment
{
public:
    // The data property (0x3701, any type) of an attachment; null when none.
    static TMapiProperty* DataProperty(const TMapiProperty& Attach);
    // Embedded messages: the display name, else the embedded subject, else
    // the reader's attachment name, with ".msg". Others: the reader's file
    // name, an RFC 2047 word or %xx escapes decoded; trimmed.
    static QString FileName(const TMapiMessage& Msg, const TMapiProperty& Attach, int Idx);
    // The data property holds a message (sub-properties with a message class).
    static bool IsMail(const TMapiProperty& Attach);
    // Writes the embedded message as an MSG compound file to Dest; the
    // compressed RTF is written through OnCompressRTF.
    static void GetMail(const TMapiProperty& Attach, QIODevice& Dest,
                        const TMapiMessage::TCompressRTFEvent& OnCompressRTF = {});
    // Writes the content: an embedded message as MSG file, the "CONTENTS"
    // stream of an embedded compound file (except for .doc, .xls, .ppt and
    // .msg names), else the bytes. True once written.
    static bool Save(const TMapiProperty& Attach, const QString& FileName, QIODevice& Stream,
                     const TMapiMessage::TCompressRTFEvent& OnCompressRTF = {});
};

// Text with its RFC 2047 encoded words decoded.
QString DecodeEncodedWords(const QString& Text);
// "%xx" escapes as UTF-8 bytes, "+" as a space; decoding stops at "&".
QString DecodeUrlName(const QString& Text);
