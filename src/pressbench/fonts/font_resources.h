#pragma once
// The font unit's built-in data files (Qt resources under ":/rcdata/",
// named as the unit's readers name them).

#include <QByteArray>
#include <QString>

// The whole resource; raises EHtFontException when it is missing.
QByteArray ReadFontResource(const QString& Name);
// The whole resource, or false when the program has none of that name.
bool TryReadFontResource(const QString& Name, QByteArray& Data);
