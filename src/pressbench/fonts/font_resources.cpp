/*
 * Reads built-in files whole from Qt resources; the throwing reader wraps the one that reports a
 * missing name as false.
 */
#include "pressbench/fonts/font_resources.h"

#include "pressbench/fonts/otf_tables.h"

#include <QFile>

bool TryReadFontResource(const QString& Name, QByteArray& Data)
{
    QFile File(QStringLiteral(":/rcdata/") + Name);
    if (!File.open(QIODevice::ReadOnly))
        return false;
    // Reached only after a successful open, so a failed lookup leaves the caller's Data unchanged.
    Data = File.readAll();
    return true;
}

QByteArray ReadFontResource(const QString& Name)
{
    QByteArray Data;
    if (!TryReadFontResource(Name, Data))
        throw EHtFontException(QStringLiteral("Resource %1 not found").arg(Name));
    return Data;
}
