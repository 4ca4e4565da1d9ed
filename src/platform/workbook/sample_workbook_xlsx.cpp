// The XLSX sample: the package is read from memory with libarchive, the
// parts with QXmlStreamReader.

#include "platform/workbook/sample_workbook.h"

#include <archive.h>
#include <archive_entry.h>

#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>

namespace {

const QString WorkbookPart = QStringLiteral("xl/workbook.xml");
const QString RelsPart = QStringLiteral("xl/_rels/workbook.xml.rels");
const QString SharedStringsPart = QStringLiteral("xl/sharedStrings.xml");
const QString FirstSheetPart = QStringLiteral("xl/worksheets/sheet1.xml");
// Counts all entries of the package, wanted or not, so it bounds the walk through the archive.
constexpr int MaxPackageEntries = 10000;
constexpr int Letters = 26;

[[noreturn]] void Fail(const QString& Reason)
{
    throw EWorkbookError(QStringLiteral("The sample workbook cannot be read: ") + Reason);
}

using TParts = QHash<QString, QByteArray>;
using TArchivePtr = std::unique_ptr<archive, int (*)(archive*)>;

// The entries Wanted names, each unpacked within the part limit.
TParts ReadParts(const QByteArray& Data, const std::function<bool(const QString&)>& Wanted, const TSampleLimits& Limits)
{
    // The deleter frees the reader on each way out, including the throws below.
    TArchivePtr Archive(archive_read_new(), archive_read_free);
    if (!Archive)
        Fail(QStringLiteral("out of memory"));
    // Only ZIP is enabled, so the other archive formats libarchive knows are not accepted as a
    // workbook.
    archive_read_support_format_zip(Archive.get());
    // libarchive reads straight from this buffer, so Data must stay alive and unchanged until the
    // archive is freed.
    if (archive_read_open_memory(Archive.get(), Data.constData(), size_t(Data.size())) != ARCHIVE_OK)
        Fail(QStringLiteral("not a ZIP package"));
    TParts Parts;
    archive_entry* Entry = nullptr;
    for (int Count = 0;; ++Count) {
        const int Status = archive_read_next_header(Archive.get(), &Entry);
        if (Status == ARCHIVE_EOF)
            break;
        // A warning still leaves a usable entry, so only harder failures end the read.
        if (Status != ARCHIVE_OK && Status != ARCHIVE_WARN)
            Fail(QString::fromUtf8(archive_error_string(Archive.get())));
        if (Count >= MaxPackageEntries)
            Fail(QStringLiteral("too many package entries"));
        const char* RawName = archive_entry_pathname(Entry);
        const QString Name = RawName ? QString::fromUtf8(RawName) : QString();
        // The first entry of a name wins. The data of a passed-over entry needs no reading; the
        // next header call moves beyond it.
        if (!Wanted(Name) || Parts.contains(Name))
            continue;
        QByteArray Bytes;
        char Buffer[65536];
        for (;;) {
            const la_ssize_t Read = archive_read_data(Archive.get(), Buffer, sizeof(Buffer));
            if (Read < 0)
                Fail(QString::fromUtf8(archive_error_string(Archive.get())));
            if (Read == 0)
                break;
            // Measured on the bytes really unpacked, not on a size the package claims, and tested
            // before the append, so Bytes never exceeds MaxPartSize.
            if (Bytes.size() + Read > Limits.MaxPartSize)
                Fail(QStringLiteral("the part %1 is too large").arg(Name));
            Bytes.append(Buffer, Read);
        }
        Parts.insert(Name, Bytes);
    }
    return Parts;
}

// QXmlStreamReader ends its loops on an error just as at the end of the document. Callers must
// therefore check here after a loop, or a broken part would pass for a short one.
void CheckXml(const QXmlStreamReader& Reader, const QString& Part)
{
    if (Reader.hasError())
        Fail(QStringLiteral("%1: %2").arg(Part, Reader.errorString()));
}

// The part of the first sheet: workbook.xml's first sheet through the
// relationships, else the usual name.
QString FirstSheetName(const TParts& Parts)
{
    // The sheet's id means something only together with the relationships, so both parts are
    // needed to follow it.
    if (!Parts.contains(WorkbookPart) || !Parts.contains(RelsPart))
        return FirstSheetPart;
    QString Id;
    QXmlStreamReader Workbook(Parts.value(WorkbookPart));
    while (Id.isEmpty() && !Workbook.atEnd()) {
        Workbook.readNext();
        if (Workbook.isStartElement() && Workbook.name() == QLatin1String("sheet"))
            for (const QXmlStreamAttribute& Attribute : Workbook.attributes())
                if (Attribute.name() == QLatin1String("id"))
                    Id = Attribute.value().toString();
    }
    // No id was found, either because the part has none or because parsing broke off. Only the
    // first case may fall back to the usual name.
    if (Id.isEmpty()) {
        CheckXml(Workbook, WorkbookPart);
        return FirstSheetPart;
    }
    QXmlStreamReader Rels(Parts.value(RelsPart));
    while (!Rels.atEnd()) {
        Rels.readNext();
        if (!Rels.isStartElement() || Rels.name() != QLatin1String("Relationship")
            || Rels.attributes().value(QLatin1String("Id")) != Id)
            continue;
        // Targets starting with a slash count from the package root, others from xl/. Both
        // "/xl/worksheets/sheet2.xml" and "worksheets/sheet2.xml" give "xl/worksheets/sheet2.xml",
        // the form of the ZIP entry names.
        QString Target = Rels.attributes().value(QLatin1String("Target")).toString();
        if (Target.startsWith(u'/'))
            return Target.mid(1);
        return QStringLiteral("xl/") + Target;
    }
    CheckXml(Rels, RelsPart);
    return FirstSheetPart;
}

// Cells refer to these strings by position, so each si element must add exactly one entry, an
// empty one too; leaving one out would shift all later texts.
QStringList SharedStrings(const QByteArray& Data, const TSampleLimits& Limits)
{
    QStringList Result;
    // The table is optional: a package without it arrives here as empty bytes, which the XML
    // reader would report as an error.
    if (Data.isEmpty())
        return Result;
    QXmlStreamReader Reader(Data);
    QString Current;
    bool InItem = false;
    while (!Reader.atEnd()) {
        Reader.readNext();
        if (Reader.isStartElement() && Reader.name() == QLatin1String("si")) {
            InItem = true;
            Current.clear();
        } else if (Reader.isStartElement() && Reader.name() == QLatin1String("t") && InItem) {
            // An item may split its text into several formatted runs, each with its own t element,
            // so the pieces are joined until the item ends.
            Current += Reader.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (Reader.isEndElement() && Reader.name() == QLatin1String("si")) {
            if (Result.size() >= Limits.MaxSharedStrings)
                Fail(QStringLiteral("too many shared strings"));
            Result.append(Current);
            InItem = false;
        }
    }
    CheckXml(Reader, SharedStringsPart);
    return Result;
}

// "AB12" gives column 27 (0-based); -1 without letters or beyond Limit.
int ReferenceColumn(QStringView Reference, int Limit)
{
    qint64 Column = 0;
    for (const QChar Ch : Reference) {
        const char16_t Upper = Ch.toUpper().unicode();
        if (Upper < u'A' || Upper > u'Z')
            break;
        // Letters are digits 1 to 26 in base 26, with no zero. For "AB", A gives 1 and B gives 1 *
        // 26 + 2 = 28, so the 0-based column is 27.
        Column = Column * Letters + (Upper - u'A' + 1);
        // Tested after each letter, so a long run of letters stops early and the value stays far
        // within 64 bits.
        if (Column > Limit)
            return -1;
    }
    return int(Column) - 1;
}

// "A1:AD30": the declared columns and rows.
void ReadDimension(QStringView Ref, TSampleSheet& Sheet, const TSampleLimits& Limits)
{
    const qsizetype Colon = Ref.indexOf(u':');
    // Only the last corner matters. "A1:AD30" leaves "AD30", which splits into column 30 and row
    // 30; a single reference such as "A1" is its own last corner.
    const QStringView Last = Colon < 0 ? Ref : Ref.mid(Colon + 1);
    qsizetype Digits = 0;
    while (Digits < Last.size() && !Last.at(Digits).isDigit())
        ++Digits;
    // The limit here is far above MaxColumns on purpose. With MaxColumns a wider sheet would give
    // -1 and so a width of 0, where the clamp below should cut it to MaxColumns.
    const int Column = ReferenceColumn(Last.left(Digits), INT_MAX / Letters - Letters);
    Sheet.ColumnCount = std::clamp(Column + 1, 0, Limits.MaxColumns);
    bool Ok = false;
    const int Rows = Last.mid(Digits).toInt(&Ok);
    // Zero stands for unknown; Square later raises it to the number of rows read.
    Sheet.RowCount = Ok ? std::max(Rows, 0) : 0;
}

struct TCellText
{
    int Column = -1;
    QString Text;
};

// Expects the reader on the start of a c element and leaves it on that element's end, which lets
// ReadRows go on to the next sibling.
TCellText ReadCell(QXmlStreamReader& Reader, int NextColumn, const QStringList& Strings, const TSampleLimits& Limits)
{
    TCellText Cell;
    // Reference and Type are views into this copy, and Type is still used after the reader has
    // moved on, so the copy must outlive the loop.
    const QXmlStreamAttributes Attributes = Reader.attributes();
    const QStringView Reference = Attributes.value(QLatin1String("r"));
    // The reference is optional; without one the cell follows its predecessor. A column beyond
    // MaxColumns gives -1, which ReadRows drops.
    Cell.Column = Reference.isEmpty() ? NextColumn : ReferenceColumn(Reference, Limits.MaxColumns);
    const QStringView Type = Attributes.value(QLatin1String("t"));
    while (Reader.readNextStartElement()) {
        if (Reader.name() == QLatin1String("v")) {
            const QString Value = Reader.readElementText();
            if (Type == QLatin1String("s")) {
                bool Ok = false;
                const int Index = Value.toInt(&Ok);
                // With type "s" the value is an index into the shared strings: 3 takes the fourth
                // entry. A bad or out-of-range index gives an empty text, not an error.
                Cell.Text = Ok && Index >= 0 && Index < Strings.size() ? Strings.at(Index) : QString();
            } else if (Type == QLatin1String("b")) {
                Cell.Text = Value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else {
                Cell.Text = Value;
            }
        } else if (Reader.name() == QLatin1String("is")) {
            Cell.Text = Reader.readElementText(QXmlStreamReader::IncludeChildElements);
        } else {
            // Other children, such as the formula, are skipped whole; the sample shows the stored
            // value.
            Reader.skipCurrentElement();
        }
    }
    return Cell;
}

void ReadRows(QXmlStreamReader& Reader, TSampleSheet& Sheet, const QStringList& Strings, const TSampleLimits& Limits)
{
    int NextRow = 0;
    while (Reader.readNextStartElement()) {
        if (Reader.name() != QLatin1String("row")) {
            Reader.skipCurrentElement();
            continue;
        }
        bool Ok = false;
        const int Number = Reader.attributes().value(QLatin1String("r")).toInt(&Ok);
        // Row numbers are 1-based and optional: r="5" gives index 4, and a row without a valid
        // number takes the place after the previous one.
        const int Row = Ok && Number > 0 ? Number - 1 : NextRow;
        NextRow = Row + 1;
        // Leaves the reader in the middle of sheetData, so the caller must not go on reading
        // siblings from it.
        if (Row >= Limits.MaxRows)
            return;
        // Files may leave out blank rows. If the first row has r="5", four empty rows are put in
        // before it; the check above bounds this growth by MaxRows.
        while (Sheet.Rows.size() <= Row)
            Sheet.Rows.append(QStringList());
        // Taken only after the list has grown, because an append may move the rows and leave the
        // reference dangling.
        QStringList& Cells = Sheet.Rows[Row];
        int NextColumn = 0;
        while (Reader.readNextStartElement()) {
            if (Reader.name() != QLatin1String("c")) {
                Reader.skipCurrentElement();
                continue;
            }
            const TCellText Cell = ReadCell(Reader, NextColumn, Strings, Limits);
            NextColumn = Cell.Column + 1;
            if (Cell.Column < 0 || Cell.Column >= Limits.MaxColumns)
                continue;
            while (Cells.size() <= Cell.Column)
                Cells.append(QString());
            // A repeated reference overwrites the earlier text.
            Cells[Cell.Column] = Cell.Text;
        }
    }
}

// Every row as wide as the sheet: the declared width, else the widest row.
void Square(TSampleSheet& Sheet, const TSampleLimits& Limits)
{
    int Widest = 0;
    for (const QStringList& Cells : Sheet.Rows)
        Widest = std::max(Widest, int(Cells.size()));
    // A declared width wins over the data. With 3 declared columns, a row of 5 cells is cut to 3
    // and a row of 2 gets one empty text.
    if (Sheet.ColumnCount == 0)
        Sheet.ColumnCount = std::min(Widest, Limits.MaxColumns);
    // The declared count may be missing or too small, but RowCount must not be below the rows
    // held.
    Sheet.RowCount = std::max(Sheet.RowCount, int(Sheet.Rows.size()));
    for (QStringList& Cells : Sheet.Rows) {
        Cells = Cells.mid(0, Sheet.ColumnCount);
        while (Cells.size() < Sheet.ColumnCount)
            Cells.append(QString());
    }
}

TSampleSheet ReadSheet(const QByteArray& Data, const QStringList& Strings, const QString& Part,
                       const TSampleLimits& Limits)
{
    TSampleSheet Sheet;
    QXmlStreamReader Reader(Data);
    if (!Reader.readNextStartElement())
        Fail(QStringLiteral("%1: %2").arg(Part, Reader.errorString()));
    while (Reader.readNextStartElement()) {
        if (Reader.name() == QLatin1String("dimension")) {
            ReadDimension(Reader.attributes().value(QLatin1String("ref")), Sheet, Limits);
            Reader.skipCurrentElement();
        } else if (Reader.name() == QLatin1String("sheetData")) {
            ReadRows(Reader, Sheet, Strings, Limits);
            // Stops here because ReadRows may have returned early at the row limit; what follows
            // the sample is not parsed.
            break;
        } else {
            Reader.skipCurrentElement();
        }
    }
    CheckXml(Reader, Part);
    Square(Sheet, Limits);
    return Sheet;
}

}  // namespace

TSampleSheet ReadSampleXLSX(const QByteArray& Data, const TSampleLimits& Limits)
{
    // Checked here as well because callers can pass bytes directly, without ReadSampleWorkbook.
    if (Data.size() > Limits.MaxFileSize)
        Fail(QStringLiteral("the workbook is too large"));
    // The package is walked twice: the sheet's part name is known only once the workbook and
    // relationship parts are read. This way only the sheet needed is unpacked.
    const TParts Parts = ReadParts(
        Data, [](const QString& Name) { return Name == WorkbookPart || Name == RelsPart || Name == SharedStringsPart; },
        Limits);
    const QString Sheet = FirstSheetName(Parts);
    const TParts SheetParts = ReadParts(
        Data, [&](const QString& Name) { return Name == Sheet; }, Limits);
    if (!SheetParts.contains(Sheet))
        Fail(QStringLiteral("the package holds no worksheet"));
    return ReadSheet(SheetParts.value(Sheet), SharedStrings(Parts.value(SharedStringsPart), Limits), Sheet, Limits);
}
