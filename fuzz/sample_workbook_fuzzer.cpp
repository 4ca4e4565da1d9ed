// The sample-workbook reader of the fixed-width column page over hostile
// bytes. The first byte chooses the reader: 0 hands the rest to the XLSX
// package reader in memory; 1 writes it to a file for the XLS reader; 2
// wraps it first as the workbook stream of a compound file. Every sample
// read must stay within the limits.
//
// The XLS reader runs in this process, and freexl is replaced here by a
// stand-in that plays the workbook stream as a script (statuses, the sheet
// size, then one cell per request): the harness tests our checks and
// conversions, not the library, and their coverage counts.

#include "fuzz_support.h"

#include "platform/compound_file/compound_file.h"
#include "platform/workbook/sample_workbook.h"
#include "platform/workbook/sample_workbook_xls.h"

#include <freexl.h>

#include <algorithm>
#include <cstring>
#include <deque>

namespace {

// --- the freexl stand-in

struct TScriptedBook
{
    QByteArray Script;
    qsizetype Cursor = 0;
    unsigned Rows = 0;
    unsigned short Columns = 0;
    int SelectStatus = FREEXL_OK;
    std::deque<QByteArray> Texts;  // cell texts live until the book is closed

    bool Take(void* Into, qsizetype Size)
    {
        if (Cursor + Size > Script.size())
            return false;
        std::memcpy(Into, Script.constData() + Cursor, size_t(Size));
        Cursor += Size;
        return true;
    }
};

// A status byte: mostly success, now and then a failure or a missing handle.
int StatusOf(quint8 Byte)
{
    switch (Byte & 7) {
    case 6: return FREEXL_INVALID_CFBF_HEADER;
    case 7: return FREEXL_INSUFFICIENT_MEMORY;
    default: return FREEXL_OK;
    }
}

int OpenScripted(const char* Path, const void** Handle, bool InfoOnly)
{
    *Handle = nullptr;
    QByteArray Script;
    try {
        const IStoragePtr Storage = TStorage::OpenFile(QFile::decodeName(Path));
        Script = Storage->ReadStream(Storage->HasStream(QStringLiteral("Workbook")) ? QStringLiteral("Workbook")
                                                                                    : QStringLiteral("Book"));
    } catch (const Exception&) {
        return FREEXL_CFBF_READ_ERROR;
    }
    auto* Book = new TScriptedBook;
    Book->Script = Script;
    quint8 Statuses[3] = {};
    Book->Take(Statuses, 3);
    Book->Take(&Book->Rows, sizeof Book->Rows);
    Book->Take(&Book->Columns, sizeof Book->Columns);
    Book->SelectStatus = StatusOf(Statuses[2]);
    const quint8 Own = InfoOnly ? Statuses[0] : Statuses[1];
    if ((Own & 0x38) == 0x38) {  // success without a handle
        delete Book;
        return FREEXL_OK;
    }
    *Handle = Book;
    return StatusOf(Own);
}

TScriptedBook* BookOf(const void* Handle)
{
    fuzz::Check(Handle != nullptr, "freexl called without a handle");
    return static_cast<TScriptedBook*>(const_cast<void*>(Handle));
}

}  // namespace

extern "C" {

int freexl_open(const char* path, const void** xls_handle)
{
    return OpenScripted(path, xls_handle, false);
}

int freexl_open_info(const char* path, const void** xls_handle)
{
    return OpenScripted(path, xls_handle, true);
}

int freexl_close(const void* xls_handle)
{
    delete static_cast<const TScriptedBook*>(xls_handle);
    return FREEXL_OK;
}

int freexl_select_active_worksheet(const void* xls_handle, unsigned short sheet_index)
{
    fuzz::Check(sheet_index == 0, "a sheet other than the first was selected");
    return BookOf(xls_handle)->SelectStatus;
}

int freexl_worksheet_dimensions(const void* xls_handle, unsigned int* rows, unsigned short* columns)
{
    const TScriptedBook* Book = BookOf(xls_handle);
    *rows = Book->Rows;
    *columns = Book->Columns;
    return Book->SelectStatus;
}

int freexl_get_cell_value(const void* xls_handle, unsigned int row, unsigned short column, FreeXL_CellValue* value)
{
    TScriptedBook* Book = BookOf(xls_handle);
    fuzz::Check(row < Book->Rows && column < Book->Columns, "a cell outside the sheet was asked for");
    quint8 Type = 0;
    if (!Book->Take(&Type, 1))
        return FREEXL_ILLEGAL_CELL_ROW_COL;
    static const unsigned char Types[] = {FREEXL_CELL_NULL,     FREEXL_CELL_INT,      FREEXL_CELL_DOUBLE,
                                          FREEXL_CELL_TEXT,     FREEXL_CELL_SST_TEXT, FREEXL_CELL_DATE,
                                          FREEXL_CELL_DATETIME, FREEXL_CELL_TIME,     0};
    if (Type % 10 == 9)
        return FREEXL_ILLEGAL_RK_VALUE;
    value->type = Types[Type % 10];
    switch (value->type) {
    case FREEXL_CELL_INT: return Book->Take(&value->value.int_value, 4) ? FREEXL_OK : FREEXL_ILLEGAL_CELL_ROW_COL;
    case FREEXL_CELL_DOUBLE: return Book->Take(&value->value.double_value, 8) ? FREEXL_OK : FREEXL_ILLEGAL_CELL_ROW_COL;
    case FREEXL_CELL_NULL:
    case 0: return FREEXL_OK;
    default: {
        quint8 Length = 0;
        Book->Take(&Length, 1);
        if (Length == 0) {
            value->value.text_value = nullptr;
            return FREEXL_OK;
        }
        QByteArray Text(Length, '\0');
        Book->Take(Text.data(), std::min<qsizetype>(Length, Book->Script.size() - Book->Cursor));
        Book->Texts.push_back(Text);
        value->value.text_value = Book->Texts.back().constData();
        return FREEXL_OK;
    }
    }
}

}  // extern "C"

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

void CheckSheet(const TSampleSheet& Sheet, const TSampleLimits& Limits)
{
    fuzz::Check(Sheet.Rows.size() <= Limits.MaxRows, "more rows than the limit");
    fuzz::Check(Sheet.ColumnCount >= 0 && Sheet.ColumnCount <= Limits.MaxColumns, "columns beyond the limit");
    for (const QStringList& Cells : Sheet.Rows)
        fuzz::Check(Cells.size() == Sheet.ColumnCount, "a row of another width");
}

QByteArray AsCompoundFile(const QByteArray& Stream)
{
    const auto Writer = TStorageWriter::CreateInMemory();
    Writer->WriteStream(QStringLiteral("Workbook"), Stream);
    Writer->Close();
    return Writer->Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    if (Size == 0)
        return 0;
    const TSampleLimits Limits = FuzzLimits();
    const QByteArray Body = fuzz::Bytes(Data + 1, Size - 1);
    const QString Folder = fuzz::ScratchFolder("workbook");
    try {
        switch (Data[0] % 3) {
        case 0: CheckSheet(ReadSampleXLSX(Body, Limits), Limits); break;
        default: {
            const QString Name = Folder + QStringLiteral("/sample.xls");
            fuzz::WriteFile(Name, Data[0] % 3 == 1 ? Body : AsCompoundFile(Body));
            CheckSheet(ReadSampleXLSInProcess(Name, Limits), Limits);
            break;
        }
        }
    } catch (const EWorkbookError&) {
    }
    fuzz::EmptyFolder(Folder);
    return 0;
}
