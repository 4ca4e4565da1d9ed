#pragma once
// The system's font-link value of a face: the faces that draw what the
// face lacks, as "file,family" strings in the multi-string form the
// platform's registry keeps them in. Here the order is fontconfig's
// fallback order for the face.

#include <QString>
#include <QStringList>

// The strings of the value named after Face (none when fontconfig knows no
// fallback for it). Each family is listed once; the face's own family is
// left out.
QStringList FontLinkValue(const QString& Face);
// The size in bytes the strings take as a multi-string (each string and the
// list end with a zero UTF-16 unit).
qint64 MultiStringBytes(const QStringList& Strings);
