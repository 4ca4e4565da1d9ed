// Binary workbooks written record by record: the record stream, cell
// records, rich shared strings, converted styles, caps and short records.

#include "xlsx_test_package.h"

#include "pressbench/canvas/conversion_report.h"
#include "pressbench/css/css_style_set.h"
#include "pressbench/office/base/sheet_guards.h"
#include "pressbench/office/sheets/xlsx/xlsb_parts.h"

#include <gtest/gtest.h>

using namespace xlsxtest;

namespace {

// Builds workbook parts in memory by joining records, loads them and compares cell texts, spans,
// styles and flags with fixed expectations; the first two tests call the low-level read routines
// directly. Cell puts a column and style header before the value bytes. It carries no row, so a
// cell belongs to the RowHeader record written before it, and the order of joining matters.
QByteArray Cell(int Type, int Column, const QByteArray& Value, int Xf = 0)
{
    return Record(Type, CellHeader(Column, Xf) + Value);
}

// An RK number keeps two flags in its low bits: bit 1 marks an integer, bit 0 a division by 100.
// With bit 1 clear, the other bits are the top of a double. So 6, binary 110, is the integer 1,
// and 10 is the integer 2.
QByteArray Rk(quint32 Value)
{
    return Le32(qint64(Value));
}

// Copies the bytes in host order, which matches the file's order only on a little-endian host.
QByteArray Real(double Value)
{
    QByteArray B(8, '\0');
    std::memcpy(B.data(), &Value, 8);
    return B;
}

// The first byte says whether runs follow; without them no count is written either. Each run is a
// start position and a font index, and lasts until the next run begins.
QByteArray StringItem(const QString& Text, const QList<QPair<int, int>>& Runs = {})
{
    QByteArray Data = QByteArray(1, Runs.isEmpty() ? '\0' : '\1') + Wide(Text);
    if (!Runs.isEmpty()) {
        Data += Le32(Runs.size());
        for (const auto& [Position, Font] : Runs)
            Data += Le16(Position) + Le16(Font);
    }
    return Record(19, Data);
}

// Fonts 0 to 2: plain, bold 11 pt, italic red.
QByteArray ThreeFonts()
{
    // The colour's kind sits above the lowest bit of byte 0, hence the shift; red is byte 4 and
    // alpha byte 7. Font heights are twentieths of a point, so 220 gives 11 pt.
    QByteArray Red(8, '\0');
    Red[0] = 2 << 1;
    Red[4] = char(0xFF);
    Red[7] = char(0xFF);
    return FontRecord(200, 400) + FontRecord(220, 700) + FontRecord(200, 400, 0x02, Red, QStringLiteral("Courier"));
}

}  // namespace

TEST(XlsbReader, RecordHeaders)
{
    // Type and size hold seven bits per byte, low part first, and a set high bit announces another
    // byte: 94 01 gives 0x14 + (1 << 7) = 148. The first case ends after its type, and the absent
    // size counts as 0.
    struct
    {
        QByteArray Bytes;
        int Type;
        qint64 Size;
    } Cases[] = {
        {QByteArray::fromHex("9401"), 148, 0},     {QByteArray::fromHex("008001"), 0, 128},
        {QByteArray::fromHex("1305"), 19, 5},      {QByteArray::fromHex("ff7fffffff7f"), 0x3FFF, 0xFFFFFFF},
        {QByteArray::fromHex("e00401"), 0x260, 1},
    };
    for (const auto& C : Cases) {
        qsizetype Pos = 0;
        TXlsbRecordHeader Header;
        ASSERT_TRUE(XlsbReadRecordHeader(C.Bytes, Pos, Header)) << C.Bytes.toHex().constData();
        EXPECT_EQ(Header.Type, C.Type) << C.Bytes.toHex().constData();
        EXPECT_EQ(Header.Size, C.Size) << C.Bytes.toHex().constData();
    }
    qsizetype Pos = 0;
    TXlsbRecordHeader Header;
    // The high bit promises a second type byte that never comes, so the read fails.
    EXPECT_FALSE(XlsbReadRecordHeader(QByteArray::fromHex("94"), Pos, Header));
}

TEST(XlsbReader, ShortRecordsReadAsZerosAndStringsStayInside)
{
    const QByteArray Data = QByteArray::fromHex("0102");
    const TXlsbRecord R(Data);
    EXPECT_EQ(R.U16(0), 0x0201);
    EXPECT_EQ(R.U32(1), 0x02u);
    EXPECT_EQ(R.F64(0), 1.0 * 0x0201 * 4.9406564584124654e-324);
    EXPECT_EQ(TXlsbRecord(QByteArray()).U32(0), 0u);
    // A length past the record keeps the units the record holds.
    const QByteArray Long = Le32(1000000) + Le16('a') + Le16('b');
    qsizetype Pos = 0;
    EXPECT_EQ(XlsbReadWideString(TXlsbRecord(Long), Pos), QStringLiteral("ab"));
    const QByteArray Minus = Le32(-1) + Le16('a');
    Pos = 0;
    EXPECT_EQ(XlsbReadWideString(TXlsbRecord(Minus), Pos), QString());
}

TEST(XlsbReader, CellRecords)
{
    // 0xFFFFFFFE is the integer -1, (1234 << 2) | 3 is 1234 / 100 = 12.34, and 0x3FF00000 is the
    // upper half of the double 1.0. Shared string index 7 lies past the two-entry table and must
    // give an empty text.
    const QByteArray Sheet = RowHeader(0) + Cell(2, 0, Rk(0xFFFFFFFE)) + Cell(2, 1, Rk(0x00000003))
                             + Cell(2, 2, Rk((1234 << 2) | 3)) + Cell(2, 3, Rk(0x3FF00000)) + Cell(5, 4, Real(2.5))
                             + Cell(3, 5, QByteArray(1, 42)) + Cell(4, 6, QByteArray(1, 1))
                             + Cell(4, 7, QByteArray(1, 0)) + Cell(6, 8, Wide("text")) + Cell(7, 9, Le32(1))
                             + Cell(7, 10, Le32(7)) + Cell(62, 11, QByteArray(1, '\1') + Wide("rich"))
                             + Cell(11, 12, QByteArray(1, 7)) + Cell(1, 13, {}, 3) + Cell(9, 14, Real(1.0 / 3));
    const auto Doc = Load(BinaryWorkbook(Sheet, StringItem("zero") + StringItem("one")));
    ASSERT_TRUE(Doc->Binary());
    const char* Expected[] = {"-1",   "0",   "12.34", "1",    "2.5",     "#N/A", "TRUE",    "FALSE",
                              "text", "one", "",      "rich", "#DIV/0!", "",     "0.333333"};
    for (int c = 0; c < 15; ++c)
        EXPECT_EQ(TextAt(*Doc, 0, c), QString::fromLatin1(Expected[c])) << c;
    EXPECT_EQ(CellAt(*Doc, 0, 0, 5)->Kind, 3);
    EXPECT_EQ(CellAt(*Doc, 0, 0, 0)->Kind, 1);
    EXPECT_EQ(CellAt(*Doc, 0, 0, 0)->Value, -1);
    EXPECT_EQ(CellAt(*Doc, 0, 0, 13)->Xf, 3);
    EXPECT_EQ(Doc->Sheet(0).Name, QStringLiteral("B"));
}

TEST(XlsbReader, RichSharedStrings)
{
    // Runs {0, 1} and {6, 2} split the text into "Hello " in font 1 and "World" in font 2. In
    // "abcdef" the first run starts at 3, so the text before it gets a span with an empty style.
    const auto Doc = Load(BinaryWorkbook(RowHeader(0) + Cell(7, 0, Le32(0)) + Cell(7, 1, Le32(1)),
                                         StringItem("Hello World", {{0, 1}, {6, 2}}) + StringItem("abcdef", {{3, 0}})
                                             + StringItem("x<y", {{0, 9}, {99, 1}}),
                                         ThreeFonts()));
    const auto& Table = Doc->SharedStrings();
    ASSERT_EQ(Table.size(), 3u);
    EXPECT_EQ(Table[0].Text, QStringLiteral("<span style=\"font-weight:bold;font-size:11pt;font-family:'Arial';"
                                            "color:#000000;font-style:normal;\">Hello </span><span style=\""
                                            "font-style:italic;font-size:10pt;color:#FF0000;font-family:'Courier';"
                                            "font-weight:normal;\">World</span>"));
    EXPECT_TRUE(Table[0].Rich);
    EXPECT_TRUE(Table[1].Text.startsWith(QStringLiteral("<span style=\"\">abc</span><span style=\"font-size:10pt;")));
    EXPECT_TRUE(Table[1].Text.endsWith(QStringLiteral("\">def</span>")));
    // A font past the list gives no style; a run past the text is left out.
    EXPECT_EQ(Table[2].Text, QStringLiteral("<span style=\"\">x&lt;y</span>"));
    EXPECT_TRUE(CellAt(*Doc, 0, 0, 0)->Rich);
    // Text-only mode keeps the plain text.
    const auto Plain = Load(
        BinaryWorkbook(RowHeader(0) + Cell(7, 0, Le32(0)), StringItem("Hello World", {{0, 1}}), ThreeFonts()), true);
    EXPECT_EQ(TextAt(*Plain, 0, 0), QStringLiteral("Hello World"));
}

TEST(XlsbReader, StylesBecomeTheXmlTree)
{
    QByteArray Styles = ThreeFonts();
    // Four bytes of pattern, then two eight-byte colours. The first starts at byte 4, so bytes 8,
    // 9 and 11 are its red, green and alpha; blue stays 0, giving #FFFF00.
    QByteArray Fill = Le32(1) + QByteArray(16, '\0');
    Fill[4] = 2 << 1;
    Fill[8] = char(0xFF);
    Fill[9] = char(0xFF);
    Fill[11] = char(0xFF);
    Styles += Record(45, Fill);
    // One leading byte, then five lines of ten bytes, so the third starts at 1 + 20. An empty
    // border is added before this one, which therefore gets index 1.
    QByteArray Border(51, '\0');
    Border[1 + 20] = 1;  // left: thin, automatic colour
    Styles += Record(46, QByteArray(51, '\0')) + Record(46, Border);
    Styles += Record(44, Le16(164) + Wide("0.0%"));
    Styles += Record(617, Le32(3));
    const auto Xf = [](int NumFmt, int Font, int FillId, int BorderId, int Align) {
        return Record(47, Le16(0) + Le16(NumFmt) + Le16(Font) + Le16(FillId) + Le16(BorderId) + Le16(0) + Le16(Align)
                              + QByteArray(1, '\x1f') + '\0');
    };
    // In the middle format's alignment, 2 centres horizontally, 1 << 3 selects the vertical middle
    // and 0x40 wraps the text. It refers to font 1, fill 0 and border 1.
    Styles += Xf(0, 0, 0, 0, 0) + Xf(164, 1, 0, 1, 2 | (1 << 3) | 0x40) + Xf(4, 0, 0, 0, 0);
    const auto Doc = Load(BinaryWorkbook(RowHeader(0) + Cell(5, 0, Real(0.25), 1), {}, Styles));
    TCSSStyleSet Set;
    int NumFmtId = 0;
    Doc->CellXFStyle(1, NumFmtId, Set);
    EXPECT_EQ(NumFmtId, 164);
    EXPECT_EQ(Set.GetValue(u"font-weight"), QStringLiteral("bold"));
    EXPECT_EQ(Set.GetValue(u"font-size"), QStringLiteral("11pt"));
    EXPECT_EQ(Set.GetValue(u"background-color"), QStringLiteral("#FFFF00"));
    EXPECT_FALSE(Set.GetValue(u"border-left").isEmpty());
    EXPECT_EQ(Set.GetValue(u"text-align"), QStringLiteral("center"));
    EXPECT_EQ(Set.GetValue(u"vertical-align"), QStringLiteral("middle"));
    EXPECT_EQ(Set.GetValue(u"white-space"), QStringLiteral("pre-wrap"));
    EXPECT_EQ(Doc->CellXfCount(), 3);
    // Binary cells get no number format.
    EXPECT_EQ(TextAt(*Doc, 0, 0), QStringLiteral("0.25"));
    const auto Tree = TXLSXDocument::ConvertBinaryStyles(*Doc, FontRecord(220, 700));
    EXPECT_EQ(Tree->NodebyName(u"fonts")->Nodes(0)->Code(),
              QStringLiteral("<font><b/><sz val=\"11\"/><color/><name val=\"Arial\"/><family val=\"0\"/>"
                             "<charset val=\"0\"/></font>"));
}

TEST(XlsbReader, RowsAfterTheCapAndTheirMergesAreDropped)
{
    QByteArray Sheet;
    // Rows 2 and 3 are hidden and do not use up the cap of 10, so rows 0 to 11 are kept.
    for (int r = 0; r < 20; ++r)
        Sheet += RowHeader(r, r == 2 || r == 3 ? 0x10 : 0) + Cell(2, 0, Rk(quint32(((r + 1) << 2) | 2)));
    // The first merge is cut to the kept rows, hence a span of 12. The second starts at row 15,
    // where no row is left.
    Sheet += Record(176, Le32(0) + Le32(30) + Le32(0) + Le32(0)) + Record(176, Le32(15) + Le32(16) + Le32(0) + Le32(0));
    const auto Doc = Load(BinaryWorkbook(Sheet), false, [](TXLSXDocument& D) { D.MaxItems = 10; });
    EXPECT_TRUE(Doc->Truncated);
    EXPECT_EQ(TextAt(*Doc, 11, 0), QStringLiteral("12"));
    EXPECT_EQ(TextAt(*Doc, 12, 0), QStringLiteral("<none>"));
    EXPECT_EQ(CellAt(*Doc, 0, 0, 0)->RowSpan, 12);
    EXPECT_TRUE(Doc->Sheet(0).IsRowHidden(3));
}

TEST(XlsbReader, BadIndexesAndHugeMergesStayInsideTheUsedRange)
{
    // Valid rows end at 1048575 and valid columns at 16383. Cells after a rejected row header must
    // go with it instead of landing in another row.
    const QByteArray Sheet = RowHeader(-1) + Cell(2, 0, Rk(6)) + RowHeader(1048576) + Cell(2, 0, Rk(6)) + RowHeader(0)
                             + Cell(2, 16384, Rk(6)) + Cell(2, -5, Rk(6)) + Cell(2, 1, Rk(10)) + RowHeader(1)
                             + Record(148, Le32(0) + Le32(1048575) + Le32(0) + Le32(16383))
                             + Record(176, Le32(0) + Le32(1000000) + Le32(0) + Le32(16383))
                             + Record(176, Le32(-1) + Le32(2) + Le32(0) + Le32(0));
    const auto Doc = Load(BinaryWorkbook(Sheet));
    const TExcelSheet& S = Doc->Sheet(0);
    EXPECT_EQ(S.RowCount, 2);
    EXPECT_EQ(S.Rows[0].Cells.size(), 2u);
    EXPECT_EQ(CellAt(*Doc, 0, 0, 0)->RowSpan, 2);
    // The 16384 merged columns shrink to the two in use. The last merge, starting at row -1, must
    // not replace this span with one column.
    EXPECT_EQ(CellAt(*Doc, 0, 0, 0)->ColSpan, 2);
    EXPECT_TRUE(CellAt(*Doc, 0, 1, 1)->Covered);
    // The announced dimension sizes nothing past the budget.
    EXPECT_LT(S.Columns.size(), 100u);
}

TEST(XlsbReader, CellBudgetStopsTheRows)
{
    // One cell at column 9 makes the sheet ten columns wide. Later rows count at that width
    // although they hold one cell each, so the budget of 50 ends after 5 rows.
    QByteArray Sheet = RowHeader(0) + Cell(2, 9, Rk(6));
    for (int r = 1; r < 10; ++r)
        Sheet += RowHeader(r) + Cell(2, 0, Rk(6));
    const auto Doc = Load(BinaryWorkbook(Sheet), false, [](TXLSXDocument& D) { D.Limits.CellBudget = 50; });
    EXPECT_TRUE(Doc->Truncated);
    EXPECT_EQ(Doc->Sheet(0).RowCount, 5);
}

TEST(XlsbReader, TruncatedRecordsAndParts)
{
    // A real cell cut after its header reads as 0; a record longer than the
    // part ends with it.
    const QByteArray Sheet = RowHeader(0) + Record(5, CellHeader(0)) + Record(6, CellHeader(1) + Wide("abc")).left(12);
    const auto Doc = Load(BinaryWorkbook(Sheet));
    EXPECT_EQ(TextAt(*Doc, 0, 0), QStringLiteral("0"));
    EXPECT_EQ(TextAt(*Doc, 0, 1), QString());
    // Missing styles and strings read as empty parts.
    EXPECT_EQ(Doc->CellXfCount(), 0);
    EXPECT_TRUE(Doc->SharedStrings().empty());
}

TEST(XlsbReader, CellTextsStopAtTheCellLimit)
{
    const QString Long(40000, u'q');
    // The report outlives a single load, so entries left by other tests would spoil the comparison
    // of Cuts.
    ResetConversionReport();
    const auto Doc = Load(BinaryWorkbook(RowHeader(0) + Cell(7, 0, Le32(0)) + Cell(6, 1, Wide(Long))
                                             + Cell(62, 2, QByteArray(1, '\1') + Wide(Long)),
                                         StringItem(Long, {{0, 1}})));
    const QString Kept(MaxCellTextCharacters, u'q');
    // This text is wrapped in markup, so only its letters are counted. Font 1 does not exist here;
    // the style stays empty and adds no q.
    EXPECT_EQ(TextAt(*Doc, 0, 0).count(u'q'), MaxCellTextCharacters);
    EXPECT_TRUE(CellAt(*Doc, 0, 0, 0)->Rich);
    EXPECT_EQ(TextAt(*Doc, 0, 1), Kept);
    EXPECT_EQ(TextAt(*Doc, 0, 2), Kept);
    // Three cells were cut, but the message is listed once.
    EXPECT_EQ(ConversionReport().Cuts,
              QStringList{QStringLiteral("truncated at 32,767 characters of a cell: cell text limit")});
    ResetConversionReport();
}
