/*
 * Builds workbooks in memory and reads cells back, so the tests need no sample files. Workbook and
 * BinaryWorkbook wrap the caller's snippets or records in named parts, tie sheets to their parts
 * through Rels, and zip the result. Load passes those bytes to a new TXLSXDocument, and CellAt and
 * TextAt look into what it read. Binary content is composed from the inside out: Le16, Le32 and
 * Wide make fields, and Record puts type and length before them.
 */
#pragma once
// Spreadsheet packages written by the tests: XML workbooks from worksheet,
// shared-string and styles snippets, binary workbooks from records, and the
// reader loaded over them.

#include "pressbench/office/base/office_test_support.h"

#include "platform/zip/zip_writer.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/sheets/xlsx/xlsx_document.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

namespace xlsxtest {

using TParts = QList<QPair<QString, QByteArray>>;

inline const QByteArray MainNs = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                                 "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// The ids run from rId1 and must match the r:id values in the workbook part; Extension lets the
// XML and binary packages share this.
inline QByteArray Rels(int Sheets, const QByteArray& Extension = "xml")
{
    QByteArray Items;
    for (int i = 1; i <= Sheets; ++i)
        Items += "<Relationship Id=\"rId" + QByteArray::number(i) + "\" Type=\"ws\" Target=\"worksheets/sheet"
                 + QByteArray::number(i) + "." + Extension + "\"/>";
    return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + Items
           + "</Relationships>";
}

// One worksheet per SheetData text (the inside of <worksheet>); the shared
// strings and styles are the inside of <sst> and <styleSheet>; Properties
// is a <workbookPr> element or nothing.
inline QByteArray Workbook(const QList<QByteArray>& Sheets, const QByteArray& Strings = {},
                           const QByteArray& Styles = {}, const QByteArray& Properties = {})
{
    QByteArray List;
    for (int i = 1; i <= Sheets.size(); ++i)
        List += "<sheet name=\"S" + QByteArray::number(i) + "\" sheetId=\"" + QByteArray::number(i) + "\" r:id=\"rId"
                + QByteArray::number(i) + "\"/>";
    TParts Parts = {{QStringLiteral("xl/workbook.xml"),
                     "<workbook " + MainNs + ">" + Properties + "<sheets>" + List + "</sheets></workbook>"},
                    {QStringLiteral("xl/_rels/workbook.xml.rels"), Rels(int(Sheets.size()))},
                    {QStringLiteral("xl/styles.xml"), "<styleSheet " + MainNs + ">" + Styles + "</styleSheet>"}};
    // Null and empty differ: the default argument leaves the part out of the package, while a
    // non-null empty array still writes an empty <sst>.
    if (!Strings.isNull())
        Parts.append({QStringLiteral("xl/sharedStrings.xml"), "<sst " + MainNs + ">" + Strings + "</sst>"});
    for (int i = 0; i < Sheets.size(); ++i)
        Parts.append({QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1),
                      "<worksheet " + MainNs + ">" + Sheets[i] + "</worksheet>"});
    return MakeZipArchive(Parts);
}

inline QByteArray Sheet(const QByteArray& Data)
{
    return "<sheetData>" + Data + "</sheetData>";
}

// Registers a mock only when no converter is present, so repeated calls keep the first one and a
// test may install its own beforehand.
inline void EnsureImageConverter()
{
    InitHtUtilities();
    if (!THtDocumentConverter::Pictova())
        THtDocumentConverter::RegisterPictova(std::make_shared<testing::NiceMock<TMockImageConverter>>());
}

inline std::unique_ptr<TXLSXDocument> Load(const QByteArray& Package, bool TextOnly = false,
                                           const std::function<void(TXLSXDocument&)>& Setup = nullptr)
{
    EnsureImageConverter();
    auto Doc = std::make_unique<TXLSXDocument>();
    Doc->SetTextOnly(TextOnly);
    // Setup runs after SetTextOnly and before loading, so it can override that setting and
    // whatever it changes is in place while the package is read.
    if (Setup)
        Setup(*Doc);
    Doc->LoadfromBytes(Package);
    return Doc;
}

// The pointer refers into Doc and is good only while Doc lives. Sheet is passed on without a range
// check here.
inline const TExcelCell* CellAt(const TXLSXDocument& Doc, int Sheet, int Row, int Column)
{
    const TExcelSheet& S = Doc.Sheet(Sheet);
    // A negative Column needs no test of its own: cast to std::size_t it becomes huge and fails
    // the size comparison.
    if (Row < 0 || std::size_t(Row) >= S.Rows.size() || std::size_t(Column) >= S.Rows[std::size_t(Row)].Cells.size())
        return nullptr;
    return &S.Rows[std::size_t(Row)].Cells[std::size_t(Column)];
}

inline QString TextAt(const TXLSXDocument& Doc, int Row, int Column, int Sheet = 0)
{
    const TExcelCell* Cell = CellAt(Doc, Sheet, Row, Column);
    // The marker lets a test tell an absent cell from one whose text is empty.
    return Cell ? Cell->Text : QStringLiteral("<none>");
}

// --- binary records

inline QByteArray Le16(int V)
{
    return QByteArray(1, char(V & 0xFF)) + char((V >> 8) & 0xFF);
}

// Low half first: 0x12345678 becomes 78 56 34 12. The qint64 parameter also takes unsigned values
// above the int range.
inline QByteArray Le32(qint64 V)
{
    return Le16(int(V & 0xFFFF)) + Le16(int((V >> 16) & 0xFFFF));
}

// The prefix counts UTF-16 units, not bytes or characters: "rId1" gives 4 and then eight bytes,
// and a surrogate pair counts as two.
inline QByteArray Wide(const QString& Text)
{
    QByteArray B = Le32(Text.size());
    for (QChar C : Text)
        B += Le16(C.unicode());
    return B;
}

inline QByteArray Record(int Type, const QByteArray& Data)
{
    QByteArray Out;
    // Types from 0x80 take two bytes, low seven bits first with the top bit set: 156 is written 9C
    // 01.
    if (Type >= 0x80)
        Out += char((Type & 0x7F) | 0x80), Out += char(Type >> 7);
    else
        Out += char(Type);
    qint64 Size = Data.size();
    // The length goes out in groups of seven bits, lowest first, the top bit meaning more follow:
    // 300 becomes AC 02. Testing at the end makes empty data still write one zero byte.
    do {
        const int Byte = int(Size & 0x7F);
        Size >>= 7;
        Out += char(Byte | (Size ? 0x80 : 0));
    } while (Size);
    return Out + Data;
}

inline QByteArray CellHeader(int Column, int Xf = 0)
{
    return Le32(Column) + Le32(Xf);
}

// A row header: row, format index, height in twips, flags of byte 11.
inline QByteArray RowHeader(int Row, int Flags = 0, int Twips = 300)
{
    // Four, four and two bytes plus one zero put Flags at offset 11; the whole body is 17 bytes.
    return Record(0, Le32(Row) + Le32(0) + Le16(Twips) + QByteArray(1, '\0') + char(Flags) + QByteArray(5, '\0'));
}

// A font record: height, flags, weight, then the colour and the name.
inline QByteArray FontRecord(int Twentieths, int Weight, int Flags = 0, const QByteArray& Color = QByteArray(8, '\0'),
                             const QString& Name = QStringLiteral("Arial"))
{
    // Color has to be eight bytes long, or the name no longer starts at offset 21.
    return Record(43, Le16(Twentieths) + Le16(Flags) + Le16(Weight) + Le16(0) + QByteArray(4, '\0') + Color + '\0'
                          + Wide(Name));
}

// The package holds one sheet, named B. All three arguments are records already framed by Record,
// since they are stored as they come.
inline QByteArray BinaryWorkbook(const QByteArray& SheetRecords, const QByteArray& Strings = {},
                                 const QByteArray& Styles = {})
{
    TParts Parts = {{QStringLiteral("xl/workbook.bin"), Record(156, Le32(0) + Le32(1) + Wide("rId1") + Wide("B"))},
                    {QStringLiteral("xl/_rels/workbook.bin.rels"), Rels(1, "bin")},
                    {QStringLiteral("xl/worksheets/sheet1.bin"), SheetRecords}};
    if (!Styles.isNull())
        Parts.append({QStringLiteral("xl/styles.bin"), Styles});
    if (!Strings.isNull())
        Parts.append({QStringLiteral("xl/sharedStrings.bin"), Strings});
    return MakeZipArchive(Parts);
}

}  // namespace xlsxtest
