#pragma once
// Base64 of the HTML engine: the engine's own line-less encoder and the MIME
// form (CR LF after every 76 output characters) for embedded image data.

#include "pressbench/dom/ht_text.h"

// Standard alphabet, "=" padding, no line breaks.
QString Base64EncodeRaw(QByteArrayView Raw);
// MIME form: lines of 76 characters separated by CR LF.
QString BytesToBase64(const THtBytes& Bytes);
QString Base64EncodeStr(const QString& S);  // the UTF-8 bytes of S, MIME form
// Characters outside the alphabet (line breaks, blanks) are skipped; the
// data ends at the first "=".
THtBytes Base64DecodeToBytes(QStringView S);
