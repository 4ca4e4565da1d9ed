/*
 * Feeds small hand-made XLSX and XLS workbooks to the sample readers and checks the cells, the
 * sizes and the failures that come back. The XLSX tests build sheet XML as text and pack it in
 * memory; the XLS tests write a file into a temporary directory, because that reader takes a file
 * name. Limits are lowered where a test needs to reach them with little data, and bad input is
 * expected to end in EWorkbookError. The last test runs the same damaged files through both XLS
 * readers and wants the same answer from them.
 */
#include "platform/workbook/sample_workbook.h"

#include "platform/compound_file/compound_file.h"
#include "platform/workbook/sample_workbook_xls.h"

#include "xls_fixture.h"
#include "xlsx_fixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// An empty Dimension leaves the element out, so the reader has to work out the size from the rows.
// Rows goes in unescaped, which lets a test pass any markup.
QByteArray SheetXml(const QByteArray& Dimension, const QByteArray& Rows)
{
    return "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           + (Dimension.isEmpty() ? QByteArray() : "<dimension ref=\"" + Dimension + "\"/>") + "<sheetData>" + Rows
           + "</sheetData></worksheet>";
}

TEST(SampleWorkbook, XlsxFirstRowsThroughSharedStrings)
{
    // The second string consists of two runs, which must be joined to "Rich text".
    const QByteArray Strings = "<sst><si><t>Name</t></si><si><r><t>Rich </t></r><r><t>text</t></r></si></sst>";
    // Row 1 has no B1, so the third column must come from the reference C1 and not from the order
    // of the cells. For t="s" the value is an index into the shared strings, so 0 means "Name".
    const QByteArray Rows = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c></row>"
                            "<row r=\"2\"><c r=\"A2\"><v>12.5</v></c><c r=\"B2\" t=\"b\"><v>1</v></c>"
                            "<c r=\"C2\" t=\"inlineStr\"><is><t>inline</t></is></c></row>";
    const TSampleSheet Sheet = ReadSampleXLSX(MakeXlsx(SheetXml("A1:C2", Rows), Strings));
    EXPECT_EQ(Sheet.ColumnCount, 3);
    EXPECT_EQ(Sheet.RowCount, 2);
    EXPECT_EQ(Sheet.Cell(0, 0), QStringLiteral("Name"));
    EXPECT_EQ(Sheet.Cell(0, 1), QString());
    EXPECT_EQ(Sheet.Cell(0, 2), QStringLiteral("Rich text"));
    EXPECT_EQ(Sheet.Cell(1, 0), QStringLiteral("12.5"));
    EXPECT_EQ(Sheet.Cell(1, 1), QStringLiteral("TRUE"));
    EXPECT_EQ(Sheet.Cell(1, 2), QStringLiteral("inline"));
    // A cell outside the sheet reads as an empty string instead of failing.
    EXPECT_EQ(Sheet.Cell(5, 5), QString());
}

TEST(SampleWorkbook, ReadsFilesByExtension)
{
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("book.xlsx"));
    QFile File(Name);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    // Neither the row nor its cells carry a reference here, so places follow from their order.
    File.write(MakeXlsx(SheetXml({}, "<row><c><v>1</v></c><c><v>2</v></c></row>")));
    // Closing flushes the data; the reader opens the file by name and could otherwise find it
    // incomplete.
    File.close();
    const TSampleSheet Sheet = ReadSampleWorkbook(Name);
    EXPECT_EQ(Sheet.ColumnCount, 2) << "the widest row without a dimension";
    EXPECT_EQ(Sheet.Cell(0, 1), QStringLiteral("2"));
    EXPECT_THROW(ReadSampleWorkbook(Dir.filePath(QStringLiteral("data.csv"))), EWorkbookError);
    EXPECT_THROW(ReadSampleWorkbook(Dir.filePath(QStringLiteral("missing.xlsx"))), EWorkbookError);
}

TEST(SampleWorkbook, OnlyTheFirstRowsAreRead)
{
    QByteArray Rows;
    for (int Row = 1; Row <= 500; ++Row)
        Rows += "<row r=\"" + QByteArray::number(Row) + "\"><c r=\"A" + QByteArray::number(Row) + "\"><v>"
                + QByteArray::number(Row) + "</v></c></row>";
    const TSampleSheet Sheet = ReadSampleXLSX(MakeXlsx(SheetXml("A1:A500", Rows)));
    // RowCount tells the size of the whole sheet, while Rows holds just the first 100, so the last
    // one kept is index 99 with the text "100".
    EXPECT_EQ(Sheet.RowCount, 500);
    EXPECT_EQ(Sheet.Rows.size(), 100);
    EXPECT_EQ(Sheet.Cell(99, 0), QStringLiteral("100"));
}

TEST(SampleWorkbook, HostileWorkbooksFailWithinLimits)
{
    TSampleLimits Small;
    // 1 << 20 is 1 MiB. The shared strings below take 2 MiB and the padded sheet 4 MiB, so both
    // exceed the limit once unpacked.
    Small.MaxPartSize = 1 << 20;
    const QByteArray HugeStrings = "<sst><si><t>" + QByteArray(2 << 20, 'x') + "</t></si></sst>";
    const struct
    {
        const char* What;
        QByteArray Data;
    } Cases[] = {
        {"no zip", QByteArray("PK\x03\x04 broken")},
        {"empty", QByteArray()},
        {"no sheet", MakeXlsx({}, {}, false)},
        {"broken XML", MakeXlsx("<worksheet><sheetData><row><c><v>1</row>")},
        {"shared strings too large", MakeXlsx(SheetXml("A1", {}), HugeStrings)},
        {"zip bomb", MakeXlsx(SheetXml("A1", "<row>" + QByteArray(4 << 20, ' ') + "</row>"))},
    };
    for (const auto& Case : Cases) {
        // A try block instead of EXPECT_THROW, because the message is checked as well as the type.
        try {
            ReadSampleXLSX(Case.Data, Small);
            ADD_FAILURE() << Case.What;
        } catch (const EWorkbookError& E) {
            EXPECT_FALSE(E.Message().isEmpty()) << Case.What;
        }
    }
}

TEST(SampleWorkbook, DeclaredColumnsAreCapped)
{
    // Read as a column number, ZZZZZ is 12356630, so trusting it would mean a huge row for two
    // cells. The far cell is dropped, and B1 still lands in column 1 although it comes after it.
    const TSampleSheet Sheet = ReadSampleXLSX(
        MakeXlsx(SheetXml("A1:ZZZZZ1", "<row r=\"1\"><c r=\"ZZZZZ1\"><v>far</v></c><c r=\"B1\"><v>b</v></c></row>")));
    EXPECT_EQ(Sheet.ColumnCount, TSampleLimits().MaxColumns);
    EXPECT_EQ(Sheet.Rows.at(0).size(), TSampleLimits().MaxColumns);
    EXPECT_EQ(Sheet.Cell(0, 1), QStringLiteral("b"));
}

TEST(SampleWorkbook, FirstSheetFollowsTheWorkbookRelations)
{
    // The sheet is found in steps: r:id "rId7" leads to the relationship with that Id, and its
    // target, taken relative to xl/, names xl/worksheets/data.xml.
    const QByteArray Workbook = "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                "relationships\"><sheets><sheet name=\"S\" r:id=\"rId7\"/></sheets></workbook>";
    const QByteArray Rels = "<Relationships><Relationship Id=\"rId7\" Target=\"worksheets/data.xml\"/></Relationships>";
    const TSampleSheet Sheet =
        ReadSampleXLSX(MakeXlsxParts({{"xl/workbook.xml", Workbook},
                                      {"xl/_rels/workbook.xml.rels", Rels},
                                      {"xl/worksheets/data.xml", SheetXml("A1", "<row><c><v>7</v></c></row>")}}));
    EXPECT_EQ(Sheet.Cell(0, 0), QStringLiteral("7"));
}

}  // namespace

namespace {

// Builds a well-formed container with a single stream of filler, so a reader gets past the
// container and has to judge the stream's name.
QByteArray MakeCompoundFile(const QString& StreamName)
{
    const auto Writer = TStorageWriter::CreateInMemory();
    Writer->WriteStream(StreamName, QByteArray(600, 'x'));
    // The writer is closed before its bytes are taken, so the container is finished by then.
    Writer->Close();
    return Writer->Bytes();
}

// Each call overwrites book.xls in the directory, so a name returned earlier then refers to the
// new content.
QString WriteXls(const QTemporaryDir& Dir, const QByteArray& Data)
{
    const QString Name = Dir.filePath(QStringLiteral("book.xls"));
    QFile File(Name);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so does not compile in
    // a function that returns one.
    EXPECT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Data);
    return Name;
}

TEST(SampleWorkbook, XlsThroughFreexl)
{
    QTemporaryDir Dir;
    // Numbers come back as the shortest text: 12.5 as "12.5" and 7.0 as "7".
    const QString Name = WriteXls(Dir, MakeXls(3, 3, {{0, 0, QStringLiteral("Name")}, {1, 2, 12.5}, {2, 1, 7.0}}));
    const TSampleSheet Sheet = ReadSampleWorkbook(Name);
    EXPECT_EQ(Sheet.ColumnCount, 3);
    EXPECT_EQ(Sheet.RowCount, 3);
    EXPECT_EQ(Sheet.Cell(0, 0), QStringLiteral("Name"));
    EXPECT_EQ(Sheet.Cell(1, 2), QStringLiteral("12.5"));
    EXPECT_EQ(Sheet.Cell(2, 1), QStringLiteral("7"));
    EXPECT_EQ(Sheet.Cell(0, 1), QString());
}

TEST(SampleWorkbook, XlsLimits)
{
    QTemporaryDir Dir;
    TSampleLimits Small;
    Small.MaxRows = 2;
    Small.MaxColumns = 2;
    const QString Name = WriteXls(Dir, MakeXls(10, 5, {{9, 4, QStringLiteral("far")}}));
    // The only filled cell lies outside the 2 by 2 corner that is kept, so the sizes are what
    // counts here.
    const TSampleSheet Sheet = ReadSampleXLS(Name, Small);
    EXPECT_EQ(Sheet.Rows.size(), 2);
    EXPECT_EQ(Sheet.ColumnCount, 2);
    // The limit applies to the whole sheet, 10 x 5 = 50 cells, and not to the four that would be
    // kept, so 49 is just too small.
    Small.MaxCells = 49;
    EXPECT_THROW(ReadSampleXLS(Name, Small), EWorkbookError) << "a sheet freexl would hold whole";
    // Begins like a compound file, but filler follows, so the first bytes alone must not be enough
    // to accept it.
    EXPECT_THROW(ReadSampleXLS(WriteXls(Dir, QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(600, 'x'))),
                 EWorkbookError);
}

TEST(SampleWorkbook, XlsFilesAreCheckedBeforeFreexlSeesThem)
{
    // A compound file whose directory freexl reads outside its buffers.
    QFile Damaged(QStringLiteral(SAMPLE_WORKBOOK_CORPUS "/xls_freexl_stack_underflow.bin"));
    ASSERT_TRUE(Damaged.open(QIODevice::ReadOnly));
    QTemporaryDir Dir;
    const struct
    {
        const char* What;
        QByteArray Data;
    } Cases[] = {
        {"damaged directory", Damaged.readAll().mid(1)},
        {"no compound file", QByteArray("not a workbook")},
        {"no workbook stream", MakeCompoundFile("Other")},
    };
    for (const auto& Case : Cases) {
        const QString Name = WriteXls(Dir, Case.Data);
        // Both readers are called through function pointers, which carry no default arguments, so
        // the limits have to be passed as {}.
        for (const auto& Read : {ReadSampleXLS, ReadSampleXLSInProcess}) {
            try {
                Read(Name, {});
                ADD_FAILURE() << Case.What;
            } catch (const EWorkbookError& E) {
                // The full text is compared, so all three kinds of damage must be turned down with
                // the same message by both readers.
                EXPECT_EQ(E.Message(), QStringLiteral("The sample workbook cannot be read: not an XLS workbook"))
                    << Case.What;
            }
        }
    }
    // A real workbook reads the same in this process.
    const QString Name = WriteXls(Dir, MakeXls(2, 2, {{1, 1, QStringLiteral("x")}}));
    EXPECT_EQ(ReadSampleXLSInProcess(Name).Cell(1, 1), QStringLiteral("x"));
    EXPECT_EQ(ReadSampleXLS(Name).Cell(1, 1), QStringLiteral("x"));
}

}  // namespace
