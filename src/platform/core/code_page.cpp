#include "platform/core/code_page.h"

unsigned SystemAnsiCodePage()
{
    return CP_UTF8;
}

QByteArray UnicodeToAnsi(const QString& S)
{
    return S.toUtf8();
}

QString AnsiToUnicode(const QByteArray& S)
{
    return QString::fromUtf8(S);
}
