/*
 * Chooses the reader for a sample workbook by the file's extension and gives bounds-checked access
 * to the cells read. XLS files go to ReadSampleXLS by name, while the XLSX family is loaded here
 * and passed on as bytes.
 */
#include "platform/workbook/sample_workbook.h"

#include <QFile>
#include <QFileInfo>

QString TSampleSheet::Cell(int Row, int Column) const
{
    if (Row < 0 || Row >= Rows.size())
        return {};
    const QStringList& Cells = Rows.at(Row);
    return Column >= 0 && Column < Cells.size() ? Cells.at(Column) : QString();
}

TSampleSheet ReadSampleWorkbook(const QString& FileName, const TSampleLimits& Limits)
{
    const QString Ext = QFileInfo(FileName).suffix().toLower();
    if (Ext == QLatin1String("xls"))
        return ReadSampleXLS(FileName, Limits);
    if (Ext != QLatin1String("xlsx") && Ext != QLatin1String("xlsm") && Ext != QLatin1String("xltx")
        && Ext != QLatin1String("xltm"))
        throw EWorkbookError(QStringLiteral("Unsupported workbook format: %1").arg(FileName));
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EWorkbookError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, File.errorString()));
    // Checked before readAll, so an oversized file is refused without being loaded into memory.
    if (File.size() > Limits.MaxFileSize)
        throw EWorkbookError(QStringLiteral("The workbook is too large: %1").arg(FileName));
    return ReadSampleXLSX(File.readAll(), Limits);
}
