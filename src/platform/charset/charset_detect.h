#pragma once
// Detection of the charset of byte text through uchardet.

#include <QByteArray>

// The charset uchardet names for Bytes ("WINDOWS-1251", "UTF-8", ...);
// empty when it finds none (pure ASCII counts as "ASCII").
QByteArray DetectCharsetName(const QByteArray& Bytes);
// The Windows code page of the detected charset; 0 when detection fails or
// the charset has no code page.
unsigned DetectCodePage(const QByteArray& Bytes);
// The Windows code page of a charset name (any case); 0 when unknown.
unsigned CodePageOfCharsetName(const QByteArray& Name);
