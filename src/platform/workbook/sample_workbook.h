#pragma once
// The first rows of the first sheet of a workbook, read as a sample for the
// fixed-width column page: XLSX (a ZIP package of XML parts) and XLS (BIFF,
// through freexl). Workbooks come from outside: the file, each package part,
// the rows, the columns and the cells are bounded, and anything malformed
// ends in EWorkbookError.

#include "platform/core/errors.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

DECLARE_EXCEPTION(EWorkbookError, Exception)

struct TSampleLimits
{
    int MaxRows = 100;                       // rows read from the top
    int MaxColumns = 1024;                   // columns kept of what the sheet declares
    qint64 MaxFileSize = qint64(256) << 20;  // bytes of the workbook file
    qint64 MaxPartSize = qint64(32) << 20;   // unpacked bytes of one package part
    int MaxSharedStrings = 1 << 20;          // entries of the shared-string table
    qint64 MaxCells = qint64(4) << 20;       // cells of an XLS sheet (freexl holds them all)
};

struct TSampleSheet
{
    // Columns the sheet declares (within the column limit), rows it declares.
    int ColumnCount = 0;
    int RowCount = 0;
    // The rows read, each ColumnCount texts wide.
    QList<QStringList> Rows;

    // 0-based; empty outside what was read.
    QString Cell(int Row, int Column) const;
};

// By extension: "xlsx" (and the macro and template forms) as a package,
// "xls" through freexl. Raises EWorkbookError for other files.
TSampleSheet ReadSampleWorkbook(const QString& FileName, const TSampleLimits& Limits = {});
// The package bytes of an XLSX workbook.
TSampleSheet ReadSampleXLSX(const QByteArray& Data, const TSampleLimits& Limits = {});
// An XLS workbook file.
TSampleSheet ReadSampleXLS(const QString& FileName, const TSampleLimits& Limits = {});
