// The XLS sample through freexl, which holds every cell of the sheet it
// opens: the sheet's size is checked with an information-only open first.
// The file must be a compound file with a workbook stream before freexl
// sees it; freexl itself does not survive every hostile file, so it runs in
// a child process that hands the sample back as bytes.

#include "platform/workbook/sample_workbook_xls.h"
#include "platform/compound_file/compound_file.h"
#include "platform/pdfkit/pdf_kit_isolation.h"
#include "platform/workbook/sample_workbook.h"

#include <freexl.h>

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>

namespace {

[[noreturn]] void Fail(const QString& Reason)
{
    throw EWorkbookError(QStringLiteral("The sample workbook cannot be read: ") + Reason);
}

// Lets THandle close the freexl handle on every way out, including the throws of Fail; unique_ptr
// does not call it for null.
struct TCloser
{
    void operator()(const void* Handle) const { freexl_close(Handle); }
};
using THandle = std::unique_ptr<const void, TCloser>;

THandle Open(const QByteArray& Path, bool InfoOnly)
{
    const void* Handle = nullptr;
    const int Status = InfoOnly ? freexl_open_info(Path.constData(), &Handle) : freexl_open(Path.constData(), &Handle);
    // Ownership is taken before the status check, so a handle set by an open that then reports
    // failure is still closed when Fail throws.
    THandle Owner(Handle);
    if (Status != FREEXL_OK || !Handle)
        Fail(QStringLiteral("not an XLS workbook (code %1)").arg(Status));
    return Owner;
}

// Besides reporting the size, this selects sheet 0 on the handle. freexl_get_cell_value reads the
// active sheet, so the call must come before any cell is read.
void FirstSheetSize(const void* Handle, unsigned& Rows, unsigned short& Columns)
{
    if (freexl_select_active_worksheet(Handle, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(Handle, &Rows, &Columns) != FREEXL_OK)
        Fail(QStringLiteral("the workbook has no worksheet"));
}

QString CellText(const FreeXL_CellValue& Cell)
{
    switch (Cell.type) {
    case FREEXL_CELL_INT: return QString::number(Cell.value.int_value);
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3", not
    // "0.30000000000000004".
    case FREEXL_CELL_DOUBLE: return QString::number(Cell.value.double_value, 'g', 15);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    // freexl hands dates and times over as formatted text, so they share the string branch.
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: return Cell.value.text_value ? QString::fromUtf8(Cell.value.text_value) : QString();
    default: return {};
    }
}

// What is checked in this process before freexl opens the file.
void CheckXlsFile(const QString& FileName, const TSampleLimits& Limits)
{
    const QFileInfo Info(FileName);
    if (!Info.isFile())
        throw EWorkbookError(QStringLiteral("Cannot open file \"%1\".").arg(FileName));
    if (Info.size() > Limits.MaxFileSize)
        Fail(QStringLiteral("the workbook is too large"));
    // BIFF5 and BIFF8 workbooks keep their records in a stream of this name.
    bool HasWorkbook = false;
    // A failure to open or list the compound file leaves HasWorkbook false, so it ends in the same
    // EWorkbookError as a file without the stream.
    try {
        const QList<TStorage::TEntry> Entries = TStorage::OpenFile(FileName)->Entries();
        HasWorkbook = std::any_of(Entries.begin(), Entries.end(), [](const TStorage::TEntry& Entry) {
            // A storage with a matching name does not count; the records must be in a stream.
            return !Entry.IsStorage
                   && (Entry.Name.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) == 0
                       || Entry.Name.compare(QLatin1String("Book"), Qt::CaseInsensitive) == 0);
        });
    } catch (const Exception&) {
        // not a compound file, or one that cannot be read
    }
    if (!HasWorkbook)
        Fail(QStringLiteral("not an XLS workbook"));
}

TSampleSheet ReadWithFreexl(const QByteArray& Path, const TSampleLimits& Limits)
{
    unsigned Rows = 0;
    unsigned short Columns = 0;
    {
        // The inner scope closes the information-only handle before the full open below.
        const THandle Probe = Open(Path, true);
        FirstSheetSize(Probe.get(), Rows, Columns);
    }
    // Widened to 64 bits before multiplying, so a huge row count cannot wrap past the limit. With
    // the default of 4194304 cells, 16384 rows by 256 columns just pass and 65536 by 256 are
    // refused.
    if (qint64(Rows) * Columns > Limits.MaxCells)
        Fail(QStringLiteral("the worksheet is too large"));
    const THandle Handle = Open(Path, false);
    // The sheet selection belongs to a handle, so it has to be repeated on the new one.
    FirstSheetSize(Handle.get(), Rows, Columns);

    TSampleSheet Sheet;
    Sheet.ColumnCount = std::min<int>(Columns, Limits.MaxColumns);
    Sheet.RowCount = int(std::min<unsigned>(Rows, INT_MAX));
    // RowCount keeps what the sheet declares while Rows holds only the sample: 500 declared rows
    // with MaxRows 100 give RowCount 500 and 100 entries in Rows.
    const int Read = std::min(Sheet.RowCount, Limits.MaxRows);
    for (int Row = 0; Row < Read; ++Row) {
        QStringList Cells;
        for (int Column = 0; Column < Sheet.ColumnCount; ++Column) {
            FreeXL_CellValue Cell{};
            const bool Ok =
                freexl_get_cell_value(Handle.get(), unsigned(Row), static_cast<unsigned short>(Column), &Cell)
                == FREEXL_OK;
            // A cell that cannot be read becomes an empty text instead of being left out, which
            // keeps later cells in their columns and the row ColumnCount wide.
            Cells.append(Ok ? CellText(Cell) : QString());
        }
        Sheet.Rows.append(Cells);
    }
    return Sheet;
}

constexpr int ReaderTimeoutMs = 20000;

// The child's answer: a failure message, or the sample.
QByteArray Encode(const std::function<TSampleSheet()>& Read)
{
    // The flag goes first, then either the sheet or the message. Decode reads the same fields with
    // the same types in the same order, so both must change together.
    QByteArray Bytes;
    QDataStream Out(&Bytes, QIODevice::WriteOnly);
    // Exceptions do not cross a process boundary, so an EWorkbookError is turned into bytes here
    // and thrown again by Decode.
    try {
        const TSampleSheet Sheet = Read();
        Out << true << qint32(Sheet.ColumnCount) << qint32(Sheet.RowCount) << Sheet.Rows;
    } catch (const EWorkbookError& E) {
        Out << false << E.Message();
    }
    return Bytes;
}

TSampleSheet Decode(const QByteArray& Bytes)
{
    QDataStream In(Bytes);
    bool Ok = false;
    In >> Ok;
    if (!Ok) {
        QString Message;
        In >> Message;
        throw EWorkbookError(Message);
    }
    TSampleSheet Sheet;
    qint32 Columns = 0;
    qint32 Rows = 0;
    In >> Columns >> Rows >> Sheet.Rows;
    // QDataStream does not throw on a short answer; it records the failure in its status, so one
    // check after the last read covers all three values.
    if (In.status() != QDataStream::Ok)
        Fail(QStringLiteral("the XLS reader answered nothing"));
    Sheet.ColumnCount = Columns;
    Sheet.RowCount = Rows;
    return Sheet;
}

}  // namespace

TSampleSheet ReadSampleXLS(const QString& FileName, const TSampleLimits& Limits)
{
    // Runs in the calling process, so a missing, oversized or foreign file is refused before a
    // child is started.
    CheckXlsFile(FileName, Limits);
    // freexl takes a C path, so the name is converted to the file system's encoding.
    const QByteArray Path = QFile::encodeName(FileName);
    QByteArray Answer;
    // False means that no answer came back from the child. A failure the reader itself noticed
    // arrives as a normal answer and is thrown by Decode.
    if (!RunIsolated([&] { return Encode([&] { return ReadWithFreexl(Path, Limits); }); }, ReaderTimeoutMs, Answer))
        Fail(QStringLiteral("the XLS reader stopped on this damaged file"));
    return Decode(Answer);
}

TSampleSheet ReadSampleXLSInProcess(const QString& FileName, const TSampleLimits& Limits)
{
    CheckXlsFile(FileName, Limits);
    // Keeps the Encode and Decode round trip of the isolated path, so that conversion is exercised
    // and results and errors have the same form.
    return Decode(Encode([&] { return ReadWithFreexl(QFile::encodeName(FileName), Limits); }));
}
