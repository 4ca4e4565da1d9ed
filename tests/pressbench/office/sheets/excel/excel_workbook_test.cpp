/*
 * Checks the Excel workbook reader against small workbooks put together record by record in
 * memory. A test takes a builder that holds the workbook-wide records, appends number formats,
 * strings and cells, closes the parts with end records and loads the resulting bytes. It then
 * compares the texts of single cells, or the flags and counts of the loaded document. Cell formats
 * and shared strings stand before the first sheet, whose cells refer to them by index. The default
 * password, the locale and the conversion report are shared by the whole process, so tests that
 * change them set them back.
 */
#include "excel_test_support.h"

#include "common/tool_run.h"
#include "pressbench/canvas/conversion_report.h"
#include "pressbench/office/base/office_settings.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>

using namespace biff;

namespace {

// A workbook whose cell format 21 uses built-in number format Format.
TBuilder WithFormat(int Format)
{
    // The first Xf added after SheetBook gets index 21 and a second one 22. The EOF ends the
    // workbook-wide records and the BOF opens a worksheet, so callers append cell records straight
    // away and close the sheet themselves.
    TBuilder B = SheetBook();
    B.Xf(0, Format);
    B.Eof().Bof(0x10);
    return B;
}

}  // namespace

TEST(ExcelWorkbook, CellValues)
{
    struct TCase
    {
        const char* Name;
        int Format;
        quint16 Type;
        QByteArray Data;
        QString Expected;
        int Kind;  // numbers, whatever their format, stand at the right
    };
    // The two lowest bits of an RK value are flags: 1 divides by 100, 2 marks an integer. So
    // (12345 << 2) | 3 is 12345 / 100 = 123.45, while 0x3FF80000, with both clear, is the upper
    // half of the double 1.5. BOOLERR holds a value byte, then 1 for an error or 0 for a boolean.
    // A cached formula result ending in FF FF is not a number: its first byte says boolean (1),
    // error (2) or empty string (3). Byte strings with zeros need their length, or they would end
    // at the first zero.
    const TCase Cases[] = {
        {"RK integer 0 as a date", 14, 0x027E, U16(0) + U16(0) + U16(21) + U32(0x00000002),
         QStringLiteral("12/30/1899"), 4},
        {"RK x100 integer", 0, 0x027E, U16(0) + U16(0) + U16(21) + U32((12345u << 2) | 3), QStringLiteral("123.45"), 1},
        {"RK double", 0, 0x027E, U16(0) + U16(0) + U16(21) + U32(0x3FF80000), QStringLiteral("1.5"), 1},
        {"BOOLERR #DIV/0!", 0, 0x0205, U16(0) + U16(0) + U16(21) + QByteArray("\x07\x01", 2), QStringLiteral("#DIV/0!"),
         0},
        {"BOOLERR TRUE", 0, 0x0205, U16(0) + U16(0) + U16(21) + QByteArray("\x01\x00", 2), QStringLiteral("True"), 0},
        {"NUMBER in its format", 2, 0x0203, U16(0) + U16(0) + U16(21) + F64(2.5), QStringLiteral("2.50"), 1},
        {"percent", 10, 0x027E, U16(0) + U16(0) + U16(21) + U32((25u << 2) | 3), QStringLiteral("25.00%"), 1},
        {"time", 21, 0x027E, U16(0) + U16(0) + U16(21) + U32(0x3FE00000), QStringLiteral("12:00:00"), 5},
        {"FORMULA cached #N/A", 0, 0x0006,
         U16(0) + U16(0) + U16(21) + QByteArray("\x02\x00\x2A\x00\x00\x00\xFF\xFF", 8) + QByteArray(6, '\0'),
         QStringLiteral("#N/A"), 0},
        {"FORMULA cached FALSE", 0, 0x0006,
         U16(0) + U16(0) + U16(21) + QByteArray("\x01\x00\x00\x00\x00\x00\xFF\xFF", 8) + QByteArray(6, '\0'),
         QStringLiteral("False"), 0},
        {"FORMULA cached empty string", 0, 0x0006,
         U16(0) + U16(0) + U16(21) + QByteArray("\x03\x00\x00\x00\x00\x00\xFF\xFF", 8) + QByteArray(6, '\0'), QString(),
         0},
        {"NUMBER in General", 0, 0x0203, U16(0) + U16(0) + U16(21) + F64(2.5), QStringLiteral("2.5"), 1},
        {"FORMULA cached number in General", 0, 0x0006, U16(0) + U16(0) + U16(21) + F64(7) + QByteArray(6, '\0'),
         QStringLiteral("7"), 1},
    };
    for (const TCase& C : Cases) {
        TBuilder B = WithFormat(C.Format);
        B.Add(C.Type, C.Data).Eof();
        auto Doc = LoadWorkbook(B.Workbook());
        EXPECT_EQ(CellText(*Doc, 0, 0, 0), C.Expected) << C.Name;
        // Dates are kind 4 and times 5, other numbers 1, and texts, booleans and errors 0. A
        // number in General must still be marked as one, also when a formula gives it.
        EXPECT_EQ(Doc->Sheets[0]->Rows[0].Cells[0].Kind, C.Kind) << C.Name;
    }
}

TEST(ExcelWorkbook, DateAndOwnNumberFormatsFormatTheValue)
{
    struct TCase
    {
        const char* Name;
        int Format;
        QString Code;  // a FORMAT record of the workbook; none when empty
        // Days, with the time as the fraction: 46055.75 is 2 February 2026 at 18:00, and 0.0625 /
        // 6 is 1/96 of a day, or 15 minutes.
        double Value;
        QString Expected;
    };
    // Built-in formats are known by their index alone. A FORMAT record wins over them, as in the
    // case that gives index 14 a code of its own.
    const TCase Cases[] = {
        {"built-in short date", 14, {}, 46055, QStringLiteral("2/2/2026")},
        {"built-in date and time", 22, {}, 46055.75, QStringLiteral("2/2/2026 18:00")},
        {"built-in minutes and seconds", 45, {}, 0.0625 / 6, QStringLiteral("15:00")},
        {"built-in negative section", 38, {}, -1234, QStringLiteral("(1 234)")},
        {"own date", 164, QStringLiteral("yyyy-mm-dd"), 46055, QStringLiteral("2026-02-02")},
        {"own literal", 165, QStringLiteral("0.0\" kg\""), 12.34, QStringLiteral("12.3 kg")},
        {"own format over a built-in index", 14, QStringLiteral("d mmm yyyy"), 46055, QStringLiteral("2 Feb 2026")},
        {"own General", 166, QStringLiteral("General"), 2.5, QStringLiteral("2.5")},
    };
    for (const TCase& C : Cases) {
        TBuilder B = SheetBook();
        if (!C.Code.isEmpty())
            B.Add(0x041E, U16(C.Format) + U16(int(C.Code.size())) + Chars(C.Code, false));
        B.Xf(0, C.Format).Eof().Bof(0x10);
        B.Number(0, 0, 21, C.Value).Eof();
        auto Doc = LoadWorkbook(B.Workbook());
        EXPECT_EQ(CellText(*Doc, 0, 0, 0), C.Expected) << C.Name;
    }
}

// A workbook whose dates count from 1904 (DATEMODE 1) moves dates by 1462
// days; elapsed times stay.
TEST(ExcelWorkbook, DatesOfA1904Workbook)
{
    for (const bool From1904 : {false, true}) {
        TBuilder B = SheetBook();
        if (From1904)
            B.Add(0x0022, U16(1));
        B.Xf(0, 14).Xf(0, 46).Eof().Bof(0x10);
        // Serial 43904 is 14 March 2020 when counted from 1900 and, 1462 days later, 15 March 2024
        // when counted from 1904. The 1.5 days in the second cell are a duration of 36 hours; it
        // has no starting day and must not be moved.
        B.Number(0, 0, 21, 43904).Number(1, 0, 22, 1.5).Eof();
        auto Doc = LoadWorkbook(B.Workbook());
        EXPECT_EQ(CellText(*Doc, 0, 0, 0), From1904 ? QStringLiteral("3/15/2024") : QStringLiteral("3/14/2020"));
        EXPECT_EQ(CellText(*Doc, 0, 1, 0), QStringLiteral("36:00:00"));
    }
}

// A formula with a text result is followed by a STRING record that holds the text. Here a shared
// formula record stands between the two, so the reader has to remember the waiting cell across it.
TEST(ExcelWorkbook, FormulaTakesTheStringAfterSharedFormula)
{
    TBuilder B = WithFormat(0);
    const QByteArray StringResult = QByteArray("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8);
    B.Add(0x0006, U16(1) + U16(2) + U16(21) + StringResult + U16(0) + U32(0) + U16(0));
    B.Add(0x04BC, QByteArray(10, '\0'));
    B.Add(0x0207, U16(5) + Chars(QStringLiteral("hello"), false));
    B.Add(0x0006, U16(2) + U16(2) + U16(21) + F64(7) + U16(0) + U32(0) + U16(0));
    B.Eof();
    auto Doc = LoadWorkbook(B.Workbook());
    EXPECT_EQ(CellText(*Doc, 0, 1, 2), QStringLiteral("hello"));
    EXPECT_EQ(CellText(*Doc, 0, 2, 2), QStringLiteral("7"));
}

TEST(ExcelWorkbook, SharedStringsAcrossContinueAndOversizedCount)
{
    TBuilder B = SheetBook();
    // "abcdef": three one-byte characters, the rest two-byte in a CONTINUE.
    QByteArray Sst = U32(2) + U32(2) + U16(6) + QByteArray(1, '\0') + "abc";
    B.Add(0x00FC, Sst);
    // A CONTINUE that splits a string's characters starts with a new width byte, here 1 for
    // two-byte characters. The next string follows directly after the split one, so a miscount of
    // the bytes would garble "zz" as well.
    B.Add(0x003C, QByteArray(1, '\1') + U16(u'd') + U16(0x00E9) + U16(u'f') + U16(2) + Chars("zz", false));
    B.Eof().Bof(0x10).LabelSst(0, 0, 0).LabelSst(0, 1, 1).Eof();
    auto Doc = LoadWorkbook(B.Workbook());
    EXPECT_EQ(CellText(*Doc, 0, 0, 0), QString::fromUtf8("abcd\u00e9f"));
    EXPECT_EQ(CellText(*Doc, 0, 0, 1), QStringLiteral("zz"));

    TBuilder Over = SheetBook();
    Over.Sst({QStringLiteral("one"), QStringLiteral("two")}, 1000000);
    Over.Eof().Bof(0x10).LabelSst(0, 0, 1).Eof();
    auto Doc2 = LoadWorkbook(Over.Workbook());
    // The table claims a million strings but holds two. Its size must follow the data present, and
    // the second string is still found by its index.
    EXPECT_LE(Doc2->SharedStrings.size(), std::size_t(6));
    EXPECT_EQ(CellText(*Doc2, 0, 0, 0), QStringLiteral("two"));
}

TEST(ExcelWorkbook, CellsBeyondTheColumnLimitAreDropped)
{
    TBuilder B = WithFormat(0);
    B.Label(0, 300, QStringLiteral("far")).Label(1, 255, QStringLiteral("last")).Eof();
    auto Doc = LoadWorkbook(B.Workbook());
    EXPECT_EQ(CellText(*Doc, 0, 0, 300), QStringLiteral("<none>"));
    EXPECT_EQ(CellText(*Doc, 0, 1, 255), QStringLiteral("last"));
    EXPECT_EQ(Doc->Sheets[0]->MaxColumnUsed, 255);
}

// The merged cells a workbook may create are one budget for all its merges:
// a merge that would pass what is left is left out and the load says so.
TEST(ExcelWorkbook, MergesShareTheWorkbookBudget)
{
    // One record with a single range. The bounds are inclusive: rows 0 to 1 and columns 0 to 4 are
    // 2 x 5 = 10 cells.
    const auto Merge = [](int FirstRow, int LastRow, int FirstCol, int LastCol) {
        return U16(1) + U16(FirstRow) + U16(LastRow) + U16(FirstCol) + U16(LastCol);
    };
    TBuilder B = WithFormat(0);
    B.Label(0, 0, QStringLiteral("a")).Label(9, 9, QStringLiteral("z"));
    // The first merge covers 10 cells of the budget of 15. The second covers rows 3 to 6, 4 x 5 =
    // 20 cells, and does not fit.
    B.Add(0x00E5, Merge(0, 1, 0, 4)).Add(0x00E5, Merge(3, 6, 0, 4)).Eof();
    InitHtUtilities();
    TExcelDocument Doc;
    Doc.SetTextOnly(true);
    // Has to be set before loading, which is why the document is made here by hand.
    Doc.MergedCellBudget = 15;
    Doc.LoadfromBytes(B.Workbook());
    ASSERT_EQ(Doc.Sheets.size(), std::size_t(1));
    const TExcelSheet& S = *Doc.Sheets[0];
    // A position outside the loaded rows or cells gives null. The checks on the second merge
    // accept a missing cell as well as one that no merge has touched.
    const auto At = [&S](int Row, int Col) -> const TExcelCell* {
        if (std::size_t(Row) >= S.Rows.size() || std::size_t(Col) >= S.Rows[std::size_t(Row)].Cells.size())
            return nullptr;
        return &S.Rows[std::size_t(Row)].Cells[std::size_t(Col)];
    };
    ASSERT_TRUE(At(0, 0) && At(1, 4));
    EXPECT_EQ(At(0, 0)->ColSpan, 5);
    EXPECT_TRUE(At(1, 4)->Covered);
    EXPECT_FALSE(At(3, 0) && At(3, 0)->ColSpan > 1);
    EXPECT_FALSE(At(4, 0) && At(4, 0)->Covered);
    EXPECT_TRUE(Doc.Truncated);
}

// A chart inside a sheet is a nested block from BOF to EOF. Its cell records are skipped, and its
// EOF closes just the chart, so "after" still belongs to the sheet.
TEST(ExcelWorkbook, ChartRecordsStayOutOfTheSheet)
{
    TBuilder B = WithFormat(0);
    B.Label(0, 0, QStringLiteral("cell"));
    B.Bof(0x20).Label(5, 5, QStringLiteral("chart")).Number(6, 0, 15, 9).Eof();
    B.Label(1, 0, QStringLiteral("after")).Eof();
    auto Doc = LoadWorkbook(B.Workbook());
    ASSERT_EQ(Doc->Sheets.size(), std::size_t(1));
    EXPECT_EQ(CellText(*Doc, 0, 1, 0), QStringLiteral("after"));
    EXPECT_EQ(CellText(*Doc, 0, 5, 5), QStringLiteral("<none>"));
}

TEST(ExcelWorkbook, RowCapCountsVisibleRowsOnly)
{
    TBuilder B = WithFormat(0);
    for (int r = 0; r <= 20; ++r)
        B.Row(r, 1, r >= 3 && r <= 5 ? 0x0120 : 0x0100);
    for (int r = 0; r <= 20; ++r)
        B.Label(r, 0, QStringLiteral("r%1").arg(r));
    B.Eof();
    auto Doc = LoadWorkbook(B.Workbook(), 10);
    EXPECT_TRUE(Doc->Truncated);
    // Bit 0x20 of the row flags hides rows 3 to 5. The cap of 10 is used up by rows 0 to 2 and 6
    // to 12; with the three hidden ones between them 13 rows are kept, and row 12 is the last.
    EXPECT_EQ(Doc->Sheets[0]->RowCount, 13);
    EXPECT_EQ(CellText(*Doc, 0, 12, 0), QStringLiteral("r12"));
    EXPECT_EQ(CellText(*Doc, 0, 13, 0), QStringLiteral("<none>"));
}

TEST(ExcelWorkbook, SheetsTakeTheirBoundSheetNames)
{
    TBuilder B = SheetBook();
    // Both records give 0 as the position of their sheet, so the names can be matched by order
    // alone. The length byte counts characters: it is 6 for "Second" although that name is stored
    // in two-byte characters.
    B.Add(0x0085, U32(0) + U16(0) + QByteArray(1, char(5)) + Chars(QStringLiteral("First"), false));
    B.Add(0x0085, U32(0) + U16(0) + QByteArray(1, char(6)) + Chars(QStringLiteral("Second"), true));
    B.Eof();
    B.Bof(0x10).Label(0, 0, QStringLiteral("a")).Eof();
    B.Bof(0x10).Label(0, 0, QStringLiteral("b")).Eof();
    auto Doc = LoadWorkbook(B.Workbook());
    ASSERT_EQ(Doc->Sheets.size(), std::size_t(2));
    EXPECT_EQ(Doc->Sheets[0]->Name, QStringLiteral("First"));
    EXPECT_EQ(Doc->Sheets[1]->Name, QStringLiteral("Second"));
    QString Text;
    Doc->GetText(Text, nullptr);
    EXPECT_EQ(Text, QStringLiteral("a \r\nb \r\n"));
}

TEST(ExcelWorkbook, BareBiffAndBookStreams)
{
    // A BIFF2 file: BOF 0x0009, a LABEL and a NUMBER.
    QByteArray Biff2 = U16(0x0009) + U16(4) + U16(2) + U16(0x10);
    // Cells of BIFF2 carry three attribute bytes where later formats have an index, and a text
    // length of one byte: 2 + 2 + 3 + 1 = 8 bytes stand before the characters.
    Biff2 += U16(0x0004) + U16(8 + 3) + U16(0) + U16(0) + QByteArray(3, '\0') + QByteArray(1, char(3)) + "abc";
    Biff2 += U16(0x0003) + U16(15) + U16(0) + U16(1) + QByteArray(3, '\0') + F64(42);
    Biff2 += U16(0x000A) + U16(0);
    auto Doc = LoadWorkbook(Biff2);
    EXPECT_FALSE(Doc->IsBiff8);
    EXPECT_EQ(CellText(*Doc, 0, 0, 0), QStringLiteral("abc"));
    EXPECT_EQ(CellText(*Doc, 0, 0, 1), QStringLiteral("42"));

    TBuilder B = WithFormat(0);
    // In a Book stream the text has a two-byte length and no width byte, so one-byte characters
    // follow at once. Read by the BIFF8 layout, the "c" would be taken for the width byte.
    B.Add(0x0204, U16(0) + U16(0) + U16(15) + U16(4) + QByteArray("caf\xe9", 4)).Eof();
    auto Book = LoadWorkbook(B.Workbook(QStringLiteral("Book")));
    EXPECT_FALSE(Book->IsBiff8);
    EXPECT_EQ(CellText(*Book, 0, 0, 0), QString::fromUtf8("caf\u00e9"));
}

// Stream names compare without regard to case: "WORKBOOK" is a BIFF8
// workbook, "BOOK" an older one.
TEST(ExcelWorkbook, StreamNamesInAnyCase)
{
    const std::pair<const char*, bool> Cases[] = {
        {"WORKBOOK", true}, {"workbook", true}, {"BOOK", false}, {"book", false}};
    for (const auto& [Name, Biff8] : Cases) {
        TBuilder B = WithFormat(0);
        // NUMBER has the same layout in both kinds of workbook, so the cell reads as 42 whichever
        // kind the name selects.
        B.Number(0, 0, 21, 42).Eof();
        auto Doc = LoadWorkbook(B.Workbook(QString::fromLatin1(Name)));
        EXPECT_EQ(Doc->IsBiff8, Biff8) << Name;
        EXPECT_EQ(CellText(*Doc, 0, 0, 0), QStringLiteral("42")) << Name;
    }
}

TEST(ExcelWorkbook, BadInput)
{
    EXPECT_THROW(LoadWorkbook(QByteArray("not a workbook at all")), EHtOfficeFileCorrupted);
    try {
        LoadWorkbook(QByteArray(600, 'x'));
        FAIL();
    } catch (const EHtOfficeFileCorrupted& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Excel file is corrupted"));
    }
    // Records cut short: the stream ends inside a record's data.
    TBuilder B = WithFormat(0);
    B.Label(0, 0, QStringLiteral("kept"));
    // The NUMBER record announces 14 bytes but brings just its row, 1. The missing ones read as
    // zero, which makes a cell in column 0 with the value 0.
    QByteArray Cut = B.Stream() + U16(0x0203) + U16(14) + U16(1);
    auto Doc = LoadWorkbook(TCfbBuilder().Stream(QStringLiteral("Workbook"), Cut).Build());
    EXPECT_EQ(CellText(*Doc, 0, 0, 0), QStringLiteral("kept"));
    EXPECT_EQ(CellText(*Doc, 0, 1, 0), QStringLiteral("0"));
}

TEST(ExcelWorkbook, Rc4UnderTheDefaultPassword)
{
    TBuilder B = WithFormat(0);
    // Enough cells that records straddle 1024-byte boundaries.
    for (int r = 0; r < 120; ++r)
        B.Label(r, 0, QStringLiteral("row number %1 with some text").arg(r));
    B.Eof();
    const QString Saved = OfficeDefaultPassword();
    SetOfficeDefaultPassword(QStringLiteral("secret-default"));
    const QByteArray Bytes =
        TCfbBuilder().Stream(QStringLiteral("Workbook"), B.EncryptedStream(QStringLiteral("secret-default"))).Build();
    auto Doc = LoadWorkbook(Bytes);
    EXPECT_TRUE(Doc->Encrypted);
    // The cipher takes a new key for each 1024 bytes of the stream, and record headers count
    // towards the position though they stay in clear. A slip in that count would garble the rows
    // after it.
    for (int r : {0, 33, 34, 35, 77, 119})
        EXPECT_EQ(CellText(*Doc, 0, r, 0), QStringLiteral("row number %1 with some text").arg(r));
    // Makes sure that the test meets its case: some record's data must cross a block boundary.
    // Data starts after the 4-byte header; from 1020 with length 10 it ends at 1029, in block 1
    // instead of 0. Empty records have no last byte and are left out.
    const bool Spans = std::any_of(Doc->Records.begin(), Doc->Records.end(), [](const auto& R) {
        const qint64 Start = R->Offset + 4;
        return R->Length > 0 && Start / 1024 != (Start + R->Length - 1) / 1024;
    });
    EXPECT_TRUE(Spans);
    // The BOF records stay in clear.
    EXPECT_EQ(Doc->Records[0]->RecordType, 0x0809);
    EXPECT_EQ(Doc->Records[0]->U16(0), 0x0600);

    try {
        SetOfficeDefaultPassword(QStringLiteral("another"));
        LoadWorkbook(Bytes);
        FAIL();
    } catch (const EHtOfficeFileEncrypted& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("File is password protected"));
    }
    SetOfficeDefaultPassword(Saved);
}

TEST(ExcelWorkbook, XorAndCryptoApiAreRefused)
{
    struct TCase
    {
        QByteArray FilePass;
        QString Message;
    };
    // The first word chooses the method: 0 is XOR with a key and a check value, 1 is RC4, where
    // version 2.2 means CryptoAPI.
    const TCase Cases[] = {
        {U16(0) + U16(0x1234) + U16(0x5678), QStringLiteral("Unsupported XOR encryption")},
        {U16(1) + U16(2) + U16(2) + QByteArray(48, '\0'), QStringLiteral("Unsupported CryptoAPI encryption")},
    };
    for (const TCase& C : Cases) {
        TBuilder B = SheetBook();
        B.Add(0x002F, C.FilePass).Eof();
        try {
            LoadWorkbook(B.Workbook());
            FAIL() << C.Message.toStdString();
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), C.Message);
        }
    }
}

TEST(ExcelWorkbook, FormattingIgnoresTheLocale)
{
    const QLocale Saved;
    // German writes a decimal comma and dates with dots, so a text made through the locale would
    // differ in both cells.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QByteArray SavedLang = qgetenv("LANG");
    qputenv("LANG", "de_DE.UTF-8");
    TBuilder B = WithFormat(22);
    B.Rk(0, 0, 21, 0x40E5F4E0).Rk(1, 0, 15, (12345u << 2) | 3).Eof();  // 44967.0 (2023-02-10), 123.45
    auto Doc = LoadWorkbook(B.Workbook());
    EXPECT_EQ(CellText(*Doc, 0, 0, 0), QStringLiteral("2/10/2023 0:00"));
    EXPECT_EQ(CellText(*Doc, 0, 1, 0), QStringLiteral("123.45"));
    QLocale::setDefault(Saved);
    qputenv("LANG", SavedLang);
}

TEST(ExcelWorkbook, RichSharedStringsBecomeSpans)
{
    TBuilder B = SheetBook();
    B.Font(240, 700, 0, QStringLiteral("Bold"));  // font index 5
    // "plain bold": a run from character 6 in font 5.
    B.Add(0x00FC, U32(1) + U32(1) + U16(10) + QByteArray(1, char(0x08)) + U16(1) + "plain bold" + U16(6) + U16(5));
    B.Eof().Bof(0x10).LabelSst(0, 0, 0).Label(0, 1, QStringLiteral("x")).Eof();
    auto Doc = LoadWorkbook(B.Workbook());
    ASSERT_EQ(Doc->SharedStrings.size(), std::size_t(1));
    EXPECT_TRUE(Doc->SharedStrings[0].Rich);
    // The text before the first run stays bare; the run reaches from character 6 to the end of the
    // string.
    const QString Html = CellText(*Doc, 0, 0, 0);
    EXPECT_TRUE(Html.startsWith(QStringLiteral("plain <span style=\""))) << Html.toStdString();
    EXPECT_TRUE(Html.contains(QStringLiteral("font-weight:bold;")));
    EXPECT_TRUE(Html.contains(QStringLiteral("font-style:normal;")));
    EXPECT_TRUE(Html.endsWith(QStringLiteral("\">bold</span>")));
    // Rich texts stay out of the plain text.
    QString Text;
    Doc->GetText(Text, nullptr);
    EXPECT_EQ(Text, QStringLiteral("x \r\n"));
}

// Runs of one font share its style across the strings; a font the workbook
// lacks gives a run without style.
TEST(ExcelWorkbook, RichRunsOfOneFontShareItsStyle)
{
    TBuilder B = SheetBook();
    B.Font(240, 700, 0, QStringLiteral("Bold"));  // font index 5
    // Flag 0x08 announces runs: their count stands before the characters, and pairs of start and
    // font follow them. Here "ab" is in font 5 and "cd" in font 99, which the workbook lacks.
    const QByteArray First = U16(4) + QByteArray(1, char(0x08)) + U16(2) + "abcd" + U16(0) + U16(5) + U16(2) + U16(99);
    const QByteArray Second = U16(2) + QByteArray(1, char(0x08)) + U16(1) + "ef" + U16(0) + U16(5);
    B.Add(0x00FC, U32(2) + U32(2) + First + Second);
    B.Eof().Bof(0x10).LabelSst(0, 0, 0).LabelSst(1, 0, 1).Eof();
    auto Doc = LoadWorkbook(B.Workbook());
    ASSERT_EQ(Doc->SharedStrings.size(), std::size_t(2));
    const QString A = CellText(*Doc, 0, 0, 0);
    const QString E = CellText(*Doc, 0, 1, 0);
    const qsizetype Open = A.indexOf(u'>');
    ASSERT_GT(Open, 0) << A.toStdString();
    // Takes the opening tag from the first string instead of spelling out the style. Both strings
    // begin with a run in font 5, so this tag must open the second one too.
    const QString BoldSpan = A.left(Open + 1);
    EXPECT_TRUE(BoldSpan.contains(QStringLiteral("font-weight:bold;"))) << A.toStdString();
    EXPECT_EQ(A, BoldSpan + QStringLiteral("ab</span><span style=\"\">cd</span>"));
    EXPECT_EQ(E, BoldSpan + QStringLiteral("ef</span>"));
}

// The RC4 workbooks the tests write open with msoffcrypto-tool too, and its
// plain copy reads as the same cells as the reader's own decryption.
TEST(ExcelWorkbook, Rc4MatchesMsoffcryptoTool)
{
    if (QStandardPaths::findExecutable(QStringLiteral("msoffcrypto-tool")).isEmpty())
        GTEST_SKIP() << "msoffcrypto-tool is not installed";
    TBuilder B = SheetBook();
    B.Add(0x0085, U32(0) + U16(0) + QByteArray(1, char(5)) + Chars(QStringLiteral("Sheet"), false));
    B.Eof().Bof(0x10);
    for (int r = 0; r < 60; ++r)
        B.Label(r, 0, QStringLiteral("line %1 of the protected sheet").arg(r)).Number(r, 1, 15, r * 1.5);
    B.Eof();
    QTemporaryDir Dir;
    const QString In = Dir.filePath(QStringLiteral("in.xls")), Out = Dir.filePath(QStringLiteral("out.xls"));
    const QByteArray Bytes =
        TCfbBuilder().Stream(QStringLiteral("Workbook"), B.EncryptedStream(PublishedDefaultPassword())).Build();
    QFile F(In);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Bytes);
    F.close();
    QByteArray Log;
    ASSERT_EQ(
        RunTool(QStringLiteral("msoffcrypto-tool"), {QStringLiteral("-p"), PublishedDefaultPassword(), In, Out}, Log),
        0)
        << Log.toStdString();
    QFile Plain(Out);
    ASSERT_TRUE(Plain.open(QIODevice::ReadOnly));
    auto Theirs = LoadWorkbook(Plain.readAll());
    auto Ours = LoadWorkbook(Bytes);
    for (int r = 0; r < 60; ++r) {
        // Compared with the text that was written first; otherwise both readings could be wrong in
        // the same way and still agree.
        EXPECT_EQ(CellText(*Ours, 0, r, 0), QStringLiteral("line %1 of the protected sheet").arg(r));
        EXPECT_EQ(CellText(*Theirs, 0, r, 0), CellText(*Ours, 0, r, 0));
        EXPECT_EQ(CellText(*Theirs, 0, r, 1), CellText(*Ours, 0, r, 1));
    }
}

TEST(ExcelWorkbook, CellTextsStopAtTheCellLimitReportedOnce)
{
    const QString Long(40000, u'a');
    TBuilder B = SheetBook();
    B.Sst({Long, QStringLiteral("short")});
    // The long text comes in through the shared strings and directly in a LABEL, since the limit
    // applies to both.
    B.Eof().Bof(0x10).LabelSst(0, 0, 0).LabelSst(0, 1, 1).Label(0, 2, Long).Eof();
    ResetConversionReport();
    auto Doc = LoadWorkbook(B.Workbook());
    const QString Kept(MaxCellTextCharacters, u'a');
    EXPECT_EQ(CellText(*Doc, 0, 0, 0), Kept);
    EXPECT_EQ(CellText(*Doc, 0, 0, 1), QStringLiteral("short"));
    EXPECT_EQ(CellText(*Doc, 0, 0, 2), Kept);
    // Two cells were cut, yet the report holds one entry.
    EXPECT_EQ(ConversionReport().Cuts,
              QStringList{QStringLiteral("truncated at 32,767 characters of a cell: cell text limit")});
    EXPECT_TRUE(Doc->Truncated);
    ResetConversionReport();
}
