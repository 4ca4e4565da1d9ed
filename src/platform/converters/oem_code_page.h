#pragma once
// The OEM code page that file names are handed to text converters in: CP437
// for English and unknown locales, CP850 for the other Western European ones.

#include <QByteArray>
#include <QString>

// "CP437" or "CP850" after the locale of the process.
QByteArray OEMCodePageName();
// Text in that code page; characters it lacks become "?".
QByteArray ToOEMCodePage(const QString& Text);
QString FromOEMCodePage(const QByteArray& Bytes);
