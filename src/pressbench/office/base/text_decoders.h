#pragma once
// Small text decoders the readers share.

#include <QByteArray>
#include <QString>

class QIODevice;

// Reads Count bytes (fewer at the end of the stream) and decodes them in a
// Windows code page; 0, and code pages the system cannot convert, mean
// Windows-1252.
QString ReadCodePageString(QIODevice& Stream, int Count, unsigned CodePage);
// Count bytes from Start (-1: to the end) decoded in a Windows code page;
// 0, and code pages the system cannot convert, mean the ANSI code page.
QString BytesToUnicode(const QByteArray& Bytes, unsigned CodePage, qsizetype Start = 0, qsizetype Count = -1);
// Whether BytesToUnicode decodes that code page itself rather than falling
// back to the ANSI code page.
bool CanDecodeCodePage(unsigned CodePage);
// Bytes above 127 become "?".
QString AsciiBytesToString(const QByteArray& Bytes, qsizetype Index, qsizetype Count);
// The letter a presentation form of U+FB50..U+FEFF stands for (isolated,
// final, initial or medial form of one character); -1 for anything else,
// ligatures of two letters included.
int ArabicPresentationToBase(int CodePoint);
