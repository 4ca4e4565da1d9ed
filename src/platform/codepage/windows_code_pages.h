#pragma once
// Windows code pages (125x, 874, 932 to 950, 10000) to and from UTF-16.
// Characters without a code in the target page become "?".

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

constexpr unsigned CP_WINANSI = 1252;

// The ANSI code page of a Windows font character set: ANSI (0) 1252, the
// Japanese, Korean, Johab and Chinese sets, Greek, Turkish, Vietnamese,
// Hebrew, Arabic, Baltic, Cyrillic, Thai and Central European; 0 for any
// other set.
unsigned CharsetAnsiCodePage(int Charset);

// True for the code pages this layer converts.
bool IsWindowsCodePage(unsigned CodePage);

// Decodes 8-bit text of CodePage; an unknown code page decodes as 1252.
QString CodePageToUnicode(unsigned CodePage, QByteArrayView Text);

// Encodes UTF-16 text into CodePage. Lossless (when given) tells whether every
// character had a code.
QByteArray UnicodeToCodePage(unsigned CodePage, QStringView Text, bool* Lossless = nullptr);
