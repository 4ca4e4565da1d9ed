#pragma once
// The signature check of web-font data: the first four bytes are a font
// signature (00 01 00 00, "OTTO", "true", "ttcf", "wOF2", "wOFF") and the
// data hold at least 16 bytes. QM_NO_HTFONTMAGIC=1 (read at each check)
// switches the check off.

#include <QByteArray>
#include <QString>

bool IsFontData(const QByteArray& Bytes);
bool FontBytesAccepted(const QByteArray& Bytes);
// True for a file that cannot be read (the collection then reports it);
// else IsFontData of its first 16 bytes.
bool FontFileAccepted(const QString& FileName);
