#pragma once
// Byte-to-character decoders chosen by Windows code page or charset name,
// and the decoding of byte text through one of them.

#include "platform/charset/char_decoder.h"

#include <QByteArray>
#include <QString>

// The decoder of a Windows code page; null for code pages without one
// (1257 among them).
TCharDecoderPtr GetDecoderByCodePage(quint16 CodePage);
// The decoder of a charset name, compared lower-cased and exactly; null for
// other names ("utf8" among them).
TCharDecoderPtr GetDecoderByCharsetName(const QString& Name);
// Decodes S with Decoder: invalid and truncated sequences are dropped byte
// by byte. Without a decoder, or for empty S, S in the ANSI code page.
QString DecodeAnsiString(const QByteArray& S, TCharDecoder* Decoder);
