#pragma once
// A minimal XLS workbook (BIFF8 in a compound file) for the reader's tests:
// one sheet with the declared size and the given cells.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

struct TXlsCell
{
    int Row;
    int Column;
    QVariant Value;  // a text or a number
};

QByteArray MakeXls(int Rows, int Columns, const QList<TXlsCell>& Cells);
