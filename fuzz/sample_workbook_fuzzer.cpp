// The sample-workbook reader of the fixed-width column page over hostile
// bytes. The first byte chooses the reader: even bytes hand the rest to the
// XLSX package reader in memory, odd bytes write it to a file that the XLS
// reader opens. Every sample read must stay within the limits.

#include "fuzz_support.h"

#include "platform/workbook/sample_workbook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TSampleLimits FuzzLimits()
{
    TSampleLimits Limits;
    Limits.MaxRows = 20;
    Limits.MaxColumns = 64;
    Limits.MaxPartSize = qint64(4) << 20;
    Limits.MaxSharedStrings = 10000;
    Limits.MaxCells = qint64(1) << 18;
    return Limits;
}

QString XlsFile()
{
    static QTemporaryDir Dir(QDir::tempPath() + QStringLiteral("/axfuzz-workbook-XXXXXX"));
    fuzz::Check(Dir.isValid(), "cannot create a temporary folder");
    return Dir.filePath(QStringLiteral("sample.xls"));
}

void CheckSheet(const TSampleSheet& Sheet, const TSampleLimits& Limits)
{
    fuzz::Check(Sheet.Rows.size() <= Limits.MaxRows, "more rows than the limit");
    fuzz::Check(Sheet.ColumnCount >= 0 && Sheet.ColumnCount <= Limits.MaxColumns, "columns beyond the limit");
    for (const QStringList& Cells : Sheet.Rows)
        fuzz::Check(Cells.size() == Sheet.ColumnCount, "a row of another width");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    if (Size == 0)
        return 0;
    const TSampleLimits Limits = FuzzLimits();
    const QByteArray Body = fuzz::Bytes(Data + 1, Size - 1);
    try {
        if (Data[0] % 2 == 0) {
            CheckSheet(ReadSampleXLSX(Body, Limits), Limits);
        } else {
            const QString Name = XlsFile();
            QFile File(Name);
            fuzz::Check(File.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the sample");
            File.write(Body);
            File.close();
            CheckSheet(ReadSampleXLS(Name, Limits), Limits);
        }
    } catch (const EWorkbookError&) {
    }
    return 0;
}
