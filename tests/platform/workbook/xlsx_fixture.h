#pragma once
// Small XLSX packages written with libarchive for the reader's tests.

#include <QByteArray>
#include <QList>
#include <QPair>

// A ZIP of the given parts (deflated).
QByteArray MakeXlsxParts(const QList<QPair<QByteArray, QByteArray>>& Parts);
// A package with the sheet as "xl/worksheets/sheet1.xml" (left out when
// WithSheet is false) and the shared strings when given.
QByteArray MakeXlsx(const QByteArray& Sheet, const QByteArray& SharedStrings = {}, bool WithSheet = true);
