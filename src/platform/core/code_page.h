#pragma once
// The system's "ANSI code page": on this platform every program file is UTF-8,
// so 8-bit text converts to and from UTF-16 losslessly.

#include <QByteArray>
#include <QString>

constexpr unsigned CP_UTF8 = 65001;

// Number of the default ANSI code page (always UTF-8 here).
unsigned SystemAnsiCodePage();

QByteArray UnicodeToAnsi(const QString& S);
QString AnsiToUnicode(const QByteArray& S);
