// XML workbooks: cell formats as CSS, shared and inline strings, worksheet
// cells, merges, conditional formats, caps, and the limits on hostile input.

#include "xlsx_test_package.h"

#include "pressbench/canvas/conversion_report.h"
#include "pressbench/css/css_style_set.h"
#include "pressbench/office/base/office_colors.h"
#include "pressbench/office/base/sheet_guards.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <climits>

using namespace xlsxtest;

namespace {

// Builds small workbook packages in memory, loads them and compares the cells, the CSS, the HTML
// and the plain text that come out. This shared style sheet is addressed by position: tests name
// its cell formats 0 to 9 and its differential format 2 by index, so a new entry belongs at the
// end of its list. Load can take a flag for text-only reading and a callback that sets limits or
// format settings on the document before they take effect. The conversion report and the format
// settings outlive a single document, so tests that use them reset them.
const QByteArray Styles =
    "<fonts><font/><font><b val=\"0\"/><color indexed=\"64\"/></font><font><strike/><u/><sz val=\"12\"/>"
    "<name val=\"Times New Roman\"/><color rgb=\"FF00FF00\"/></font><font><strike/></font></fonts>"
    "<fills><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>"
    "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFFFF00\"/><bgColor indexed=\"64\"/></patternFill></fill>"
    "</fills><borders><border/><border><left style=\"thin\"><color rgb=\"FFFF0000\"/></left><right style=\"hair\"/>"
    "<diagonal style=\"thick\"/></border></borders>"
    "<cellXfs>"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"                                // 0
    "<xf numFmtId=\"4\" applyNumberFormat=\"1\"/>"                                                 // 1
    "<xf numFmtId=\"14\" applyNumberFormat=\"1\"/>"                                                // 2
    "<xf fontId=\"2\"/>"                                                                           // 3
    "<xf fontId=\"1\" applyFont=\"1\"/>"                                                           // 4
    "<xf fillId=\"2\" borderId=\"1\"/>"                                                            // 5
    "<xf><alignment horizontal=\"center\" vertical=\"center\" wrapText=\"1\" indent=\"2\"/></xf>"  // 6
    "<xf applyAlignment=\"0\"/>"                                                                   // 7
    "<xf numFmtId=\"164\" applyNumberFormat=\"1\"/>"                                               // 8
    "<xf fontId=\"3\"/>"                                                                           // 9
    "</cellXfs><numFmts><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yy\"/></numFmts>"
    "<dxfs><dxf/><dxf/><dxf><font><b/><color rgb=\"FF9C0006\"/></font><fill><patternFill><bgColor rgb=\"FFFFC7CE\"/>"
    "</patternFill></fill></dxf></dxfs>";

// The one cell only makes the workbook valid; callers look at the formats. In Styles the list of
// number formats follows the cell formats, so format 8 names id 164 before its code has been read
// and must still turn out to be a date.
std::unique_ptr<TXLSXDocument> StyledBook()
{
    return Load(Workbook({Sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>")}, {}, Styles));
}

// The set starts empty, so an empty value read from it means that the cell format did not write
// that property. The number format id is dropped here.
TCSSStyleSet XfCss(TXLSXDocument& Doc, int Xf)
{
    TCSSStyleSet Set;
    int NumFmtId = -1;
    Doc.CellXFStyle(Xf, NumFmtId, Set);
    return Set;
}

}  // namespace

TEST(XlsxReader, CellFormatsBecomeCss)
{
    const auto Doc = StyledBook();
    // An empty expected value means the property must be absent. Format 3 has both strike and
    // underline and the later element wins, while format 9 shows the strike alone. Format 4
    // switches bold off with val="0", which is written out as normal. The solid fill of format 5
    // takes its foreground colour, not the background one, and its diagonal border gives no CSS.
    // An indent of 2 becomes 20px, ten for each step.
    struct
    {
        int Xf;
        const char* Property;
        QString Value;
    } Cases[] = {
        {1, "text-align", QStringLiteral("right")},  // a number format
        {2, "text-align", QStringLiteral("")},       // a date format
        {8, "text-align", QStringLiteral("")},       // a custom date format
        {0, "font-weight", QStringLiteral("")},      // font 0 without xfId or applyFont
        {4, "font-weight", QStringLiteral("normal")},
        {4, "color", QStringLiteral("black")},
        {3, "text-decoration", QStringLiteral("underline")},  // strike, then u
        {9, "text-decoration", QStringLiteral("line-through")},
        {3, "font-size", QStringLiteral("12pt")},
        {3, "font-family", QStringLiteral("'Times New Roman'")},
        {3, "color", QStringLiteral("#00FF00")},
        {5, "background-color", QStringLiteral("#FFFF00")},
        {5, "border-left", XlsxBorderToCss("thin", "thin", "#FF0000")},
        {5, "border-right", XlsxBorderToCss("hair", "1px", "black")},
        {5, "border-diagonal", QStringLiteral("")},
        {6, "text-align", QStringLiteral("center")},
        {6, "vertical-align", QStringLiteral("middle")},
        {6, "white-space", QStringLiteral("pre-wrap")},
        {6, "padding-left", QStringLiteral("20px")},
        {7, "vertical-align", QStringLiteral("bottom")},
        {7, "white-space", QStringLiteral("pre")},
        {0, "white-space", QStringLiteral("pre")},  // no alignment: one line, as in the spreadsheet
    };
    for (const auto& C : Cases)
        EXPECT_EQ(XfCss(*Doc, C.Xf).GetValue(QString::fromLatin1(C.Property)), C.Value)
            << "xf " << C.Xf << " " << C.Property;
    // The id is written only when the cell format names a number format. Format 1 gives 4, while
    // format 3 names none and leaves the -1 in place, so a caller has to set its own default
    // first.
    TCSSStyleSet Set;
    int NumFmtId = -1;
    Doc->CellXFStyle(1, NumFmtId, Set);
    EXPECT_EQ(NumFmtId, 4);
    NumFmtId = -1;
    Doc->CellXFStyle(3, NumFmtId, Set);
    EXPECT_EQ(NumFmtId, -1);
}

TEST(XlsxReader, ColourAttributes)
{
    const auto Doc = StyledBook();
    // Read from the document, so that the theme case below expects the tint of whatever colour
    // this workbook really has in slot 1.
    QString Theme1;
    Doc->ThemeColor(1, Theme1);
    // Eight digits are alpha and colour, and the alpha is dropped: FFFF0000 gives #FF0000. A value
    // of three digits, index 64 and the automatic colour all give an empty string, which leaves
    // the choice to the caller.
    struct
    {
        const char* Element;
        QString Expected;
    } Cases[] = {
        {"<color rgb=\"FFFF0000\"/>", QStringLiteral("#FF0000")},
        {"<color rgb=\"F00\"/>", QString()},
        {"<color indexed=\"64\"/>", QString()},
        {"<color indexed=\"2\"/>", IndexedColorCss(2)},
        {"<color auto=\"1\"/>", QString()},
        {"<color theme=\"1\" tint=\"-0.5\"/>", SanitizeCssColor(ApplyColorTint(Theme1, -0.5), QString())},
    };
    for (const auto& C : Cases) {
        const auto Node = THtXMLNode::Create(QString::fromLatin1(C.Element));
        EXPECT_EQ(XlsxColorFromNode(*Doc, Node.get()), C.Expected) << C.Element;
    }
    // A custom palette replaces the default one.
    const auto Palette = Load(Workbook({Sheet({})}, {},
                                       "<colors><indexedColors><rgbColor rgb=\"FF102030\"/><rgbColor/>"
                                       "</indexedColors></colors>"));
    // The custom list has two entries. The first replaces index 0; the second has no rgb value, so
    // index 1 keeps its default, as does index 5 past the end of the list.
    EXPECT_EQ(Palette->IndexedColor(0), QStringLiteral("#102030"));
    EXPECT_EQ(Palette->IndexedColor(1), IndexedColorCss(1));
    EXPECT_EQ(Palette->IndexedColor(5), IndexedColorCss(5));
}

TEST(XlsxReader, StyleSheetHasOneRulePerCellFormat)
{
    const auto Doc = StyledBook();
    QString Css;
    Doc->GetStyles(Css);
    EXPECT_TRUE(Css.startsWith(QStringLiteral(".sheet {font-size:11px;")));
    // Styles holds ten cell formats, and each gets its rule, the plain format 0 included. Cells
    // refer to the rules by number, so a format left out would shift or lose the look of others.
    EXPECT_EQ(Css.count(QRegularExpression(QStringLiteral("\\.sheettable \\.x\\d+\\{"))), 10);
    EXPECT_TRUE(
        Css.contains(QStringLiteral(".sheettable .x1{text-align:right;vertical-align:bottom;white-space:pre;}\r\n")))
        << Css.toStdString();
}

TEST(XlsxReader, CellsWithoutAFontPrintInFontZero)
{
    // Font 0 is the workbook's default: a cell format that names no other
    // font still prints in it.
    const auto Doc = Load(Workbook({Sheet("<row r=\"1\"><c r=\"A1\" s=\"0\"><v>1</v></c></row>")}, {},
                                   "<fonts><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                                   "<cellXfs><xf numFmtId=\"0\" fontId=\"0\"/></cellXfs>"));
    QString Css;
    Doc->GetStyles(Css);
    EXPECT_TRUE(Css.contains(QStringLiteral(".sheettable td{font-family:'Calibri';font-size:11pt;}")))
        << Css.toStdString();
    // The font must come from the td rule and not from format 0 itself. A class selector outranks
    // an element selector, so cell formats with a font of their own still override this default.
    EXPECT_TRUE(XfCss(*Doc, 0).GetValue(QStringLiteral("font-family")).isEmpty());
    // An empty font 0 adds no rule.
    QString Plain;
    StyledBook()->GetStyles(Plain);
    EXPECT_FALSE(Plain.contains(QStringLiteral(".sheettable td{font")));
}

// Columns without a width of their own take the sheet's default, also when
// the dimension made them before it was read.
TEST(XlsxReader, DefaultColumnWidthOfTheSheet)
{
    // A width of 11.6 characters at 7 pixels each is 81.2, shown as 81. With only baseColWidth="8"
    // the columns get 64, the width a column has when the sheet says nothing about it. The
    // dimension names two columns and both must carry the width, hence the count of 2 below.
    const struct
    {
        QByteArray Format;
        const char* Col;
    } Cases[] = {
        {"<sheetFormatPr defaultColWidth=\"11.6\" defaultRowHeight=\"12.8\"/>", "<col width=\"81\"/>"},
        {"<sheetFormatPr baseColWidth=\"8\" defaultRowHeight=\"15\"/>", "<col width=\"64\"/>"},
    };
    for (const auto& C : Cases) {
        QString Html;
        Load(Workbook({"<dimension ref=\"A1:B1\"/>" + C.Format
                       + Sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v></c></row>")}))
            ->GetHTML(Html);
        EXPECT_EQ(Html.count(QString::fromLatin1(C.Col)), 2) << C.Format.constData() << Html.toStdString();
    }
}

// A number wider than its column is never cut: a General one shortens, a
// formatted one fills its cell with number signs; text runs on.
TEST(XlsxReader, NumbersWiderThanTheirColumnShowAsExcelShowsThem)
{
    // A1 is General, so 123456789012.5 may lose digits and shrink to 1.2E+11. A2 has format 4,
    // whose two decimals are fixed, so it can only be replaced by number signs. A3 fits and stays.
    // A4 holds as many digits as text, which is not a number and is never shortened.
    const QByteArray Book =
        Workbook({"<cols><col min=\"1\" max=\"1\" width=\"10\" customWidth=\"1\"/></cols>"
                  + Sheet("<row r=\"1\"><c r=\"A1\"><v>123456789012.5</v></c></row>"
                          "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>123456789</v></c></row>"
                          "<row r=\"3\"><c r=\"A3\"><v>12</v></c></row>"
                          "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>123456789012345</t></is></c></row>")},
                 {},
                 "<fonts><font><sz val=\"11\"/><name val=\"DejaVu Sans\"/></font></fonts>"
                 "<cellXfs><xf numFmtId=\"0\" fontId=\"0\"/><xf numFmtId=\"4\" fontId=\"0\" "
                 "applyNumberFormat=\"1\"/></cellXfs>");
    QString Html;
    Load(Book)->GetHTML(Html);
    EXPECT_TRUE(Html.contains(QStringLiteral(">1.2E+11</td>"))) << Html.toStdString();
    // How many signs fill the cell is a matter of widths, so the pattern asks for one or more and
    // nothing else in the cell.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(">#+</td>")).match(Html).hasMatch()) << Html.toStdString();
    EXPECT_TRUE(Html.contains(QStringLiteral(">12</td>")));
    EXPECT_TRUE(Html.contains(QStringLiteral(">123456789012345</td>")));
    // Plain text keeps the values.
    QString Text;
    Load(Book, true)->GetText(Text, nullptr);
    EXPECT_TRUE(Text.contains(QStringLiteral("123456789012.5"))) << Text.toStdString();
}

TEST(XlsxReader, SharedStrings)
{
    const QByteArray Strings =
        "<si><t>Region A</t></si>"
        "<si><r><rPr><b/></rPr><t>x</t></r></si>"
        "<si><r><rPr><i/></rPr></r></si>"
        "<si><t>Tokyo</t><rPh sb=\"0\" eb=\"1\"><t>to-kyo</t></rPh><phoneticPr fontId=\"1\"/></si>"
        "<si><t>&lt;b&gt;</t><r><t>y</t></r></si>"
        "<si><r><rPr><sz val=\"9\"/><rFont val=\"Arial\"/><color rgb=\"FF0000FF\"/></rPr>"
        "<t>&amp;</t></r></si>";
    QByteArray Cells;
    // All six cells stand inside row 1 but name A1 to A6. The reference of a cell outranks the row
    // around it, so they end up below each other.
    for (int i = 0; i < 6; ++i)
        Cells += "<c r=\"A" + QByteArray::number(i + 1) + "\" t=\"s\"><v>" + QByteArray::number(i) + "</v></c>";
    const auto Doc = Load(Workbook({Sheet("<row r=\"1\">" + Cells + "</row>")}, Strings));
    const auto& Table = Doc->SharedStrings();
    ASSERT_EQ(Table.size(), 6u);
    EXPECT_EQ(Table[0].Text, QStringLiteral("Region A"));
    EXPECT_FALSE(Table[0].Rich);
    // A run with properties spells out weight, style and colour, using normal and black where it
    // names none, so that the font of the cell does not show through. The run of item 4 has no
    // properties and gets an empty style instead.
    EXPECT_EQ(Table[1].Text,
              QStringLiteral("<span style=\"font-weight:bold;color:#000000;font-style:normal;\">x</span>"));
    EXPECT_TRUE(Table[1].Rich);
    EXPECT_EQ(Table[2].Text,
              QStringLiteral("<span style=\"font-style:italic;color:#000000;font-weight:normal;\"></span>"));
    // The phonetic reading is left out; joined in, it would give "Tokyoto-kyo".
    EXPECT_EQ(Table[3].Text, QStringLiteral("Tokyo"));
    // Plain text before the first run is escaped once the item is markup.
    EXPECT_EQ(Table[4].Text, QStringLiteral("&lt;b&gt;<span style=\"\">y</span>"));
    EXPECT_EQ(Table[5].Text, QStringLiteral("<span style=\"font-size:9pt;font-family:'Arial';color:#0000FF;"
                                            "font-weight:normal;font-style:normal;\">&amp;</span>"));
    // Item 1 was referenced by the cell named A2, so it is found at row index 1, column 0, and
    // carries the markup flag over from the table.
    ASSERT_NE(CellAt(*Doc, 0, 1, 0), nullptr);
    EXPECT_TRUE(CellAt(*Doc, 0, 1, 0)->Rich);
}

TEST(XlsxReader, SharedStringTableGrowsWithItsItems)
{
    // The announced count sizes nothing.
    const auto Doc = Load(
        Workbook({Sheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c></row>")}, "<si><t>a</t></si><si><t>b</t></si>"),
        false, nullptr);
    EXPECT_EQ(Doc->SharedStrings().size(), 2u);
    // Put together by hand, to announce two billion strings while holding one. If room were set
    // aside for the announced number, the load would run out of memory; the table must end with
    // the one item it read.
    const QByteArray Package =
        MakeZipArchive({{QStringLiteral("xl/workbook.xml"),
                         "<workbook " + MainNs + "><sheets><sheet name=\"A\" r:id=\"rId1\"/></sheets></workbook>"},
                        {QStringLiteral("xl/_rels/workbook.xml.rels"), Rels(1)},
                        {QStringLiteral("xl/sharedStrings.xml"),
                         "<sst " + MainNs + " uniqueCount=\"2000000000\"><si><t>a</t></si></sst>"},
                        {QStringLiteral("xl/worksheets/sheet1.xml"), "<worksheet " + MainNs + "/>"}});
    EXPECT_EQ(Load(Package)->SharedStrings().size(), 1u);
}

TEST(XlsxReader, WorksheetCells)
{
    const QByteArray Data = "<row r=\"1\"><c r=\"a1\"><v>3.14159265</v></c><c r=\"B1\"><v>007</v></c>"
                            "<c r=\"C1\" t=\"b\"><v>1</v></c><c r=\"D1\" t=\"s\"><v>3</v></c>"
                            "<c r=\"E1\" t=\"s\"><v>x</v></c><c r=\"F1\" t=\"e\"><v>#DIV/0!</v></c>"
                            "<c r=\"G1\" t=\"str\"><f>A1</f><v>text</v></c><c r=\"H1\" t=\"b\"><v>0</v></c></row>"
                            "<row r=\"2\"><c r=\"B4\"><v>5</v></c></row>"
                            "<row r=\"5\"><c r=\"A5\" t=\"inlineStr\"><is><t>inline</t></is></c></row>";
    const auto Doc = Load(Workbook({Sheet(Data)}, "<si><t>a</t></si><si><t>b</t></si>"));
    EXPECT_EQ(TextAt(*Doc, 0, 0), QStringLiteral("3.14159"));
    // A General number that fits keeps the spelling of the file, "007", while the cell still
    // counts as a number of value 7. The long one before it is cut to six significant digits.
    EXPECT_EQ(TextAt(*Doc, 0, 1), QStringLiteral("007"));
    EXPECT_EQ(CellAt(*Doc, 0, 0, 1)->Kind, 1);
    EXPECT_EQ(CellAt(*Doc, 0, 0, 1)->Value, 7);
    // Booleans read as the spreadsheet shows them, not as numbers.
    EXPECT_EQ(TextAt(*Doc, 0, 2), QStringLiteral("TRUE"));
    EXPECT_EQ(TextAt(*Doc, 0, 7), QStringLiteral("FALSE"));
    EXPECT_EQ(CellAt(*Doc, 0, 0, 2)->Kind, 2);
    EXPECT_EQ(TextAt(*Doc, 0, 3), QString());  // index past the table
    EXPECT_EQ(TextAt(*Doc, 0, 4), QString());  // no index
    EXPECT_EQ(TextAt(*Doc, 0, 5), QStringLiteral("#DIV/0!"));
    EXPECT_EQ(TextAt(*Doc, 0, 6), QStringLiteral("text"));
    EXPECT_EQ(TextAt(*Doc, 3, 1), QStringLiteral("5"));  // its own reference names row 4
    EXPECT_EQ(TextAt(*Doc, 1, 1), QStringLiteral("<none>"));
    EXPECT_EQ(TextAt(*Doc, 4, 0), QStringLiteral("inline"));
    // The last row with a cell is row 5; the rows skipped on the way count too.
    EXPECT_EQ(Doc->Sheet(0).RowCount, 5);
}

// A workbook whose dates count from 1904 moves its dates by 1462 days; its
// elapsed times and plain numbers stay.
TEST(XlsxReader, DatesOfA1904Workbook)
{
    // Hides the shared style sheet of the same name, because this test needs a date, an elapsed
    // time and a plain number side by side.
    const QByteArray Styles =
        "<numFmts><numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"[h]:mm\"/></numFmts><cellXfs><xf/>"
        "<xf numFmtId=\"164\" applyNumberFormat=\"1\"/><xf numFmtId=\"165\" applyNumberFormat=\"1\"/>"
        "<xf numFmtId=\"2\" applyNumberFormat=\"1\"/></cellXfs>";
    // A1 and C1 hold the same 43904, once as a date and once as 0.00. Only the date may move:
    // 43904 is 2020-03-14, and 43904 + 1462 = 45366 is 2024-03-15. "1" and "true" both switch the
    // 1904 count on, and "0" leaves it off.
    const QByteArray Data = "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>43904</v></c><c r=\"B1\" s=\"2\"><v>1.5</v></c>"
                            "<c r=\"C1\" s=\"3\"><v>43904</v></c></row>";
    const struct
    {
        QByteArray Properties;
        const char* Date;
    } Cases[] = {{{}, "2020-03-14"},
                 {"<workbookPr date1904=\"1\"/>", "2024-03-15"},
                 {"<workbookPr date1904=\"true\"/>", "2024-03-15"},
                 {"<workbookPr date1904=\"0\"/>", "2020-03-14"}};
    for (const auto& C : Cases) {
        const auto Doc = Load(Workbook({Sheet(Data)}, {}, Styles, C.Properties));
        EXPECT_EQ(TextAt(*Doc, 0, 0), QString::fromLatin1(C.Date)) << C.Properties.constData();
        EXPECT_EQ(TextAt(*Doc, 0, 1), QStringLiteral("36:00")) << C.Properties.constData();
        EXPECT_EQ(TextAt(*Doc, 0, 2), QStringLiteral("43904.00")) << C.Properties.constData();
    }
}

TEST(XlsxReader, CDataSectionsAreText)
{
    // The section in A2 holds just "]]", directly followed by its own "]]>", so a reader that
    // stops at the first bracket pair would lose them. C1 and the second shared string show that
    // reading goes on normally after a section.
    const QByteArray Data = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t><![CDATA[a <b> & \"c\"]]></t></is></c>"
                            "<c r=\"B1\" t=\"s\"><v>0</v></c><c r=\"C1\"><v>2</v></c></row>"
                            "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>x<![CDATA[]]]]>y</t></is></c>"
                            "<c r=\"B2\" t=\"s\"><v>1</v></c></row>";
    const auto Doc = Load(Workbook({Sheet(Data)}, "<si><t><![CDATA[shared]]></t></si><si><t>after</t></si>"));
    EXPECT_EQ(TextAt(*Doc, 0, 0), QStringLiteral("a <b> & \"c\""));
    EXPECT_EQ(TextAt(*Doc, 0, 1), QStringLiteral("shared"));
    EXPECT_EQ(TextAt(*Doc, 0, 2), QStringLiteral("2"));
    EXPECT_EQ(TextAt(*Doc, 1, 0), QStringLiteral("x]]y"));
    EXPECT_EQ(TextAt(*Doc, 1, 1), QStringLiteral("after"));
}

TEST(XlsxReader, StringCellsAreNeverNumbers)
{
    // Each of these texts could be read as a number: 007 would lose its zeros, 1e3 would become
    // 1000. The type of the cell decides, not its content, and Kind must not be 1 for any of them.
    QByteArray Rows = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"str\"><v>1e3</v></c>"
                      "<c r=\"C1\" t=\"inlineStr\"><is><t>42</t></is></c></row>";
    // Many cells, formatted or not, show one long shared string.
    for (int i = 2; i <= 201; ++i)
        Rows += "<row r=\"" + QByteArray::number(i) + "\"><c r=\"A" + QByteArray::number(i) + "\" t=\"s\""
                + (i % 2 ? " s=\"1\"" : "") + "><v>1</v></c></row>";
    const QByteArray Long(100000, '7');
    const auto Doc = Load(Workbook({Sheet(Rows)}, "<si><t>007</t></si><si><t>" + Long + "</t></si>",
                                   "<cellXfs><xf/><xf numFmtId=\"4\"/></cellXfs>"));
    EXPECT_EQ(TextAt(*Doc, 0, 0), QStringLiteral("007"));
    EXPECT_EQ(TextAt(*Doc, 0, 1), QStringLiteral("1e3"));
    EXPECT_EQ(TextAt(*Doc, 0, 2), QStringLiteral("42"));
    for (int Column = 0; Column < 3; ++Column)
        EXPECT_NE(CellAt(*Doc, 0, 0, Column)->Kind, 1) << Column;
    // Compares addresses, not characters. QString shares its data until it is changed, and
    // constData does not detach it, so equal pointers prove that the 200 cells hold one buffer
    // between them. Odd rows of the file carry number format 4, so formatting a text cell must
    // hand the same string back as well.
    const QChar* Shared = Doc->SharedStrings()[1].Text.constData();
    for (int Row = 1; Row <= 200; ++Row) {
        const TExcelCell* Cell = CellAt(*Doc, 0, Row, 0);
        ASSERT_NE(Cell, nullptr) << Row;
        EXPECT_EQ(Cell->Text.constData(), Shared) << Row;
    }
}

TEST(XlsxReader, RowsAndCellsWithoutReferencesFollowThePreviousOnes)
{
    // A cell without a reference follows the one before it: after D2 comes E2, at column index 4.
    // A row without a number does the same: after the empty row 5 comes row 6, at index 5.
    const auto Doc = Load(
        Workbook({Sheet("<row><c><v>1</v></c><c><v>2</v></c></row><row><c><v>3</v></c>"
                        "<c r=\"D2\"><v>4</v></c><c><v>5</v></c></row><row r=\"5\"/><row><c><v>6</v></c></row>")}));
    EXPECT_EQ(TextAt(*Doc, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(TextAt(*Doc, 0, 1), QStringLiteral("2"));
    EXPECT_EQ(TextAt(*Doc, 1, 0), QStringLiteral("3"));
    EXPECT_EQ(TextAt(*Doc, 1, 3), QStringLiteral("4"));
    EXPECT_EQ(TextAt(*Doc, 1, 4), QStringLiteral("5"));
    EXPECT_EQ(TextAt(*Doc, 5, 0), QStringLiteral("6"));
}

TEST(XlsxReader, NumberFormatsOfCells)
{
    // The callback switches the process-wide format settings to the invariant ones before cells
    // are formatted; otherwise the separators and the date order expected below would depend on
    // the machine.
    const auto Doc = Load(Workbook({Sheet("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>1234.5</v></c><c r=\"B1\" s=\"2\">"
                                          "<v>45000</v></c><c r=\"C1\" s=\"3\"><v>0.25</v></c><c r=\"D1\" s=\"4\">"
                                          "<v>2.5</v></c><c r=\"E1\" s=\"3\" t=\"s\"><v>0</v></c></row>")},
                                   "<si><t>0.5</t></si>",
                                   "<numFmts><numFmt numFmtId=\"164\" formatCode=\"[Red]General\"/></numFmts>"
                                   "<cellXfs><xf/><xf numFmtId=\"4\"/><xf numFmtId=\"22\"/><xf numFmtId=\"9\"/>"
                                   "<xf numFmtId=\"164\"/></cellXfs>"),
                          false, [](TXLSXDocument&) { FormatSettings() = TFormatSettings::Invariant(); });
    EXPECT_EQ(TextAt(*Doc, 0, 0), QStringLiteral("1 234.50"));
    EXPECT_EQ(CellAt(*Doc, 0, 0, 0)->Kind, 1);
    EXPECT_EQ(TextAt(*Doc, 0, 1), QStringLiteral("3/15/2023 0:00"));
    // Kind 6 marks a date or time, the same number the format code test uses, and 1 marks a plain
    // number.
    EXPECT_EQ(CellAt(*Doc, 0, 0, 1)->Kind, 6);
    EXPECT_EQ(TextAt(*Doc, 0, 2), QStringLiteral("25%"));
    EXPECT_EQ(TextAt(*Doc, 0, 3), QStringLiteral("2.5"));  // General with a colour
    // A number in a format of the workbook's own is a number: it stands
    // right and conditional formats compare its value.
    EXPECT_EQ(CellAt(*Doc, 0, 0, 3)->Kind, 1);
    // A text cell goes through the text section only: "0%" has none.
    EXPECT_EQ(TextAt(*Doc, 0, 4), QStringLiteral("0.5"));
    // Puts the system's settings back, since the change made for this load would otherwise carry
    // over into tests that run later. EXPECT checks do not leave the test when they fail, so this
    // line is still reached.
    FormatSettings() = TFormatSettings::FromSystemLocale();
}

TEST(XlsxReader, MergedRanges)
{
    const QByteArray Rows = "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"D1\"><v>1</v></c></row>"
                            "<row r=\"2\"><c r=\"B2\"><v>2</v></c></row><row r=\"3\"/><row r=\"4\"/>";
    // D1 makes the sheet four columns wide, and the empty rows 3 and 4 make it four rows high;
    // both bounds clip the merges here. The merge of B2 alone comes after B2:C3 and must not undo
    // it, and A9:B10 lies wholly below the sheet.
    const auto Doc = Load(Workbook({Sheet(Rows)
                                    + "<mergeCells><mergeCell ref=\"B2:C3\"/><mergeCell ref=\"B2\"/>"
                                      "<mergeCell ref=\"A9:B10\"/><mergeCell ref=\"D3:D7\"/>"
                                      "<mergeCell ref=\"A4:XFD4\"/></mergeCells>"}));
    const TExcelCell* B2 = CellAt(*Doc, 0, 1, 1);
    EXPECT_EQ(B2->ColSpan, 2);
    EXPECT_EQ(B2->RowSpan, 2);
    EXPECT_FALSE(B2->Covered);
    for (auto [R, C] : {std::pair(1, 2), std::pair(2, 1), std::pair(2, 2)})
        EXPECT_TRUE(CellAt(*Doc, 0, R, C)->Covered) << R << " " << C;
    // Starting below the last row: left out; reaching below it: clamped.
    EXPECT_EQ(Doc->Sheet(0).RowCount, 4);
    // D3:D7 asks for five rows, but only rows 3 and 4 exist, so two remain.
    EXPECT_EQ(CellAt(*Doc, 0, 2, 3)->RowSpan, 2);
    // A merge over whole rows covers only the used columns.
    EXPECT_EQ(CellAt(*Doc, 0, 3, 0)->ColSpan, 4);
    // Covered cells are created, which is why row 4 has cells at all. Clipping keeps that to 4
    // instead of the 16,384 that the reference names.
    EXPECT_EQ(Doc->Sheet(0).Rows[3].Cells.size(), 4u);
    // Text-only mode reads no merges.
    EXPECT_EQ(
        CellAt(*Load(Workbook({Sheet(Rows) + "<mergeCells><mergeCell ref=\"B2:C3\"/></mergeCells>"}), true), 0, 1, 1)
            ->ColSpan,
        0);
}

TEST(XlsxReader, ConditionalFormats)
{
    const QByteArray Rows =
        "<row r=\"1\"><c r=\"A1\"><v>50</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>x</t></is></c></row>"
        "<row r=\"2\"><c r=\"A2\"><v>150</v></c></row><row r=\"3\"><c r=\"A3\"><v>100</v></c></row>";
    // A2 holds 150 and passes "greater than 100". A3 holds exactly 100, fails it, and must stay
    // unstyled, which also shows that the expression rule and the rule without a formula apply
    // nothing. A1 holds 50 and is matched only by "less than 60" on the whole column.
    const QByteArray Rules =
        "<conditionalFormatting sqref=\"A1:A3 B1\"><cfRule type=\"cellIs\" dxfId=\"2\" operator=\"greaterThan\">"
        "<formula>100</formula></cfRule><cfRule type=\"expression\" dxfId=\"2\"><formula>TRUE</formula></cfRule>"
        "<cfRule type=\"cellIs\" dxfId=\"2\" operator=\"equal\"></cfRule></conditionalFormatting>"
        "<conditionalFormatting sqref=\"A:A 2:2\"><cfRule type=\"cellIs\" dxfId=\"2\" operator=\"lessThan\">"
        "<formula>60</formula></cfRule></conditionalFormatting>";
    const auto Doc = Load(Workbook({Sheet(Rows) + Rules}, {}, Styles));
    TCSSStyleSet Expected;
    // The values of differential format 2 in Styles. Its fill gives only a background colour, and
    // that is the one used, unlike the solid fill of a cell format, which takes the foreground.
    Expected.SetValue(QStringLiteral("background-color"), QStringLiteral("#FFC7CE"));
    Expected.SetValue(QStringLiteral("font-weight"), QStringLiteral("bold"));
    Expected.SetValue(QStringLiteral("color"), QStringLiteral("#9C0006"));
    EXPECT_EQ(CellAt(*Doc, 0, 1, 0)->Style, Expected.AsString());
    EXPECT_EQ(CellAt(*Doc, 0, 2, 0)->Style, QString());
    EXPECT_EQ(CellAt(*Doc, 0, 0, 0)->Style, Expected.AsString());  // the whole-column rule
    // The whole column creates no cells and no rows.
    EXPECT_EQ(Doc->Sheet(0).RowCount, 3);
    EXPECT_EQ(Doc->Sheet(0).Rows.size(), 3u);
    EXPECT_EQ(Doc->Sheet(0).Rows[2].Cells.size(), 1u);
}

TEST(XlsxReader, ConditionalChecksStopAtTheirBudget)
{
    QByteArray Rows;
    for (int r = 1; r <= 10; ++r)
        Rows += "<row r=\"" + QByteArray::number(r) + "\"><c><v>500</v></c></row>";
    // Comparing one cell with one rule uses up one check. A budget of 4 covers rows 1 to 4; row 5
    // also holds 500 and would match, but stays plain. The cells themselves are all read.
    const auto Doc = Load(Workbook({Sheet(Rows)
                                    + "<conditionalFormatting sqref=\"A1:A10\"><cfRule type=\"cellIs\" "
                                      "dxfId=\"2\" operator=\"greaterThan\"><formula>1</formula></cfRule>"
                                      "</conditionalFormatting>"},
                                   {}, Styles),
                          false, [](TXLSXDocument& D) { D.Limits.ConditionalChecks = 4; });
    EXPECT_FALSE(CellAt(*Doc, 0, 3, 0)->Style.isEmpty());
    EXPECT_TRUE(CellAt(*Doc, 0, 4, 0)->Style.isEmpty());
}

TEST(XlsxReader, PreviewCapCountsVisibleRows)
{
    QByteArray Rows;
    for (int r = 1; r <= 20; ++r)
        Rows += "<row r=\"" + QByteArray::number(r) + "\"" + (r == 3 || r == 4 ? " hidden=\"1\"" : "") + "><c r=\"A"
                + QByteArray::number(r) + "\"><v>" + QByteArray::number(r) + "</v></c></row>";
    // The hidden rows 3 and 4 do not use up the cap. Ten visible rows are 1, 2 and 5 to 12, so row
    // 12 is the last one read and row 13 is missing.
    const auto Doc = Load(Workbook({Sheet(Rows)}), false, [](TXLSXDocument& D) { D.MaxItems = 10; });
    EXPECT_TRUE(Doc->Truncated);
    EXPECT_EQ(TextAt(*Doc, 11, 0), QStringLiteral("12"));
    EXPECT_EQ(TextAt(*Doc, 12, 0), QStringLiteral("<none>"));
    // A hidden row is still part of the sheet and only carries a flag.
    EXPECT_TRUE(Doc->Sheet(0).IsRowHidden(2));
}

TEST(XlsxReader, SheetViewAndFormats)
{
    const auto Doc =
        Load(Workbook({"<sheetViews><sheetView showGridLines=\"0\"/></sheetViews>"
                       "<sheetFormatPr defaultRowHeight=\"15\"/><cols><col min=\"2\" max=\"3\" width=\"10\" "
                       "hidden=\"1\"/></cols>"
                       + Sheet("<row r=\"1\" customHeight=\"1\" ht=\"30\"><c r=\"D1\"><v>1</v></c></row>")}));
    EXPECT_FALSE(Doc->ShowGridLines());
    const TExcelSheet& S = Doc->Sheet(0);
    // The two heights use different units: the default of 15 points is kept as 20 pixels, while
    // the 30 points of the row are kept as 600 twentieths of a point.
    EXPECT_EQ(S.DefaultRowHeight, 20);
    EXPECT_EQ(S.Rows[0].Height, 600);
    // The file counts columns from 1 and the sheet from 0, so min="2" is index 1. Its width of 10
    // characters gives 70 pixels; index 3 lies outside the range and has the default of 64.
    EXPECT_TRUE(S.IsColumnHidden(1));
    EXPECT_FLOAT_EQ(S.Columns[1].Width, 70);
    EXPECT_FLOAT_EQ(S.Columns[3].Width, 64);
}

TEST(XlsxReader, OutputJoinsSheetsAndHonoursTheLengthLimit)
{
    const QByteArray Big =
        Sheet("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + QByteArray(400, 'x') + "</t></is></c></row>");
    // Hidden sheets are read like the others.
    const QByteArray Package = Workbook({Big, Big});
    QString Html;
    Load(Package)->GetHTML(Html);
    EXPECT_EQ(Html.count(QStringLiteral("<div class=\"part sheet\">")), 2);
    const auto Limited = Load(Package, false, [](TXLSXDocument& D) { D.MaxHtmlLength = 100; });
    Limited->GetHTML(Html);
    // The first sheet alone is longer than 100 characters and is still written whole. The limit
    // decides whether another sheet follows; it does not cut inside this one.
    EXPECT_EQ(Html.count(QStringLiteral("<div class=\"part sheet\">")), 1);
    EXPECT_TRUE(Limited->Truncated);
    QString Text;
    Load(Package, true)->GetText(Text, nullptr);
    EXPECT_EQ(Text.count(QString(400, u'x')), 2);
}

TEST(XlsxReader, TextOnlyModeKeepsEveryText)
{
    const auto Doc =
        Load(Workbook({Sheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>0</v></c>"
                             "<c r=\"C1\" t=\"s\"><v>1</v></c></row>")},
                      "<si><t>same</t></si><si><r><rPr><b/></rPr><t>&lt;rich&gt;</t></r></si>"),
             true);
    EXPECT_EQ(TextAt(*Doc, 0, 0), QStringLiteral("same"));
    EXPECT_EQ(TextAt(*Doc, 0, 1), QStringLiteral("same"));  // a second reference to the same string
    // Text-only reading turns the run into its bare characters: no span is put around it and the
    // entities are decoded, so the cell must not be flagged as markup.
    EXPECT_EQ(TextAt(*Doc, 0, 2), QStringLiteral("<rich>"));
    EXPECT_FALSE(CellAt(*Doc, 0, 0, 2)->Rich);
}

TEST(XlsxReader, BadPackagesRaiseTheirMessages)
{
    // Gives the text of the exception, or an empty string when the package loads. The last check
    // of this test relies on that: any message at all means the package was refused.
    const auto Message = [](const QByteArray& Package) {
        try {
            Load(Package);
        } catch (const Exception& E) {
            return E.Message();
        }
        return QString();
    };
    EXPECT_EQ(Message(MakeZipArchive({{QStringLiteral("xl/workbook.xml"), "<workbook/>"}})),
              QStringLiteral("Sheets node not not found in XLSX"));
    EXPECT_EQ(Message(MakeZipArchive({{QStringLiteral("xl/workbook.xml"),
                                       "<workbook><sheets><sheet r:id=\"rId9\"/></sheets></workbook>"}})),
              QStringLiteral("Relation for sheet rId9 not found"));
    const auto Doc = Load(Workbook({Sheet({})}));
    EXPECT_THROW(Doc->EnsureCell(-1, 0), EHtOfficeFileCorrupted);
    // Columns run from 0 to 16383, so 16384 is the first one outside the grid. A negative row is
    // refused in the same way.
    EXPECT_THROW(Doc->EnsureCell(0, 16384), EHtOfficeFileCorrupted);
    // A sheet part that inflates a thousandfold is refused by the package reader.
    const QByteArray Bomb = Workbook({Sheet({}) + QByteArray(8 << 20, ' ')});
    EXPECT_FALSE(Message(Bomb).isEmpty());
}

TEST(XlsxReader, ReferencesPastTheGridNameNoCell)
{
    // XFD is the last column, at index 16383, and row 1,048,576 the last row. XFE1, row 1048577
    // and row 0 lie just outside. Their cells are dropped without adding rows, so the sheet ends
    // up with the single row of XFD1.
    const auto Doc =
        Load(Workbook({Sheet("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c><c r=\"XFD1\"><v>2</v></c></row>"
                             "<row r=\"1048577\"><c><v>3</v></c></row><row r=\"0\"><c r=\"A0\"><v>4</v></c></row>")}));
    EXPECT_EQ(TextAt(*Doc, 0, 16383), QStringLiteral("2"));
    EXPECT_EQ(Doc->Sheet(0).RowCount, 1);
    const std::vector<TXlsxCellRange> Whole = ParseSqref(QStringLiteral("A:B 3:3 C5 bad XFE1"));
    // "bad" and XFE1 are skipped and the other three kept in their order. A:B spans row indexes 0
    // to 1048575, and 3:3 spans column indexes 0 to 16383.
    ASSERT_EQ(Whole.size(), 3u);
    EXPECT_EQ(Whole[0].LastRow, 1048575);
    EXPECT_EQ(Whole[0].LastColumn, 1);
    EXPECT_EQ(Whole[1].FirstRow, 2);
    EXPECT_EQ(Whole[1].LastColumn, 16383);
    // Twelve letters count up to about 26 to the power of 12, far more than an int holds. The
    // result must stay outside the grid and not wrap round to some valid column.
    const TXlsxCellRef Ref = ParseCellRef(u"ZZZZZZZZZZZZ1");
    EXPECT_TRUE(Doc->IsBadRef(Ref.Row, Ref.Column));
    EXPECT_EQ(ParseCellRef(u"1A").Row, -1);
}

TEST(XlsxReader, CellBudgetStopsReadingLikeTheCap)
{
    const QByteArray Rows = "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"J1\"><v>2</v></c></row>"
                            "<row r=\"5\"><c r=\"A5\"><v>3</v></c></row><row r=\"20\"><c r=\"A20\"><v>4</v></c></row>";
    // The budget counts the rectangle and not the filled cells. Columns A to J and rows 1 to 5
    // make 50, which fits in 60; row 20 would make 200, so reading stops before it. The 10 left
    // over pay for exactly one row of ten columns on the second sheet.
    const auto Doc =
        Load(Workbook({Sheet(Rows), Sheet(Rows)}), false, [](TXLSXDocument& D) { D.Limits.CellBudget = 60; });
    EXPECT_TRUE(Doc->Truncated);
    EXPECT_EQ(TextAt(*Doc, 4, 0), QStringLiteral("3"));
    EXPECT_EQ(TextAt(*Doc, 19, 0), QStringLiteral("<none>"));
    // The second sheet has what the first left over: row 1 only.
    EXPECT_EQ(Doc->Sheet(1).RowCount, 1);
    // Merges cover cells within their own budget only.
    const auto Small = [](TXLSXDocument& D) {
        D.Limits.CellBudget = 60;
        D.Limits.MergedCells = 60;
    };
    const auto Merged = Load(Workbook({Sheet(Rows)
                                       + "<mergeCells><mergeCell ref=\"A1:J5\"/><mergeCell ref=\"A6:J9\"/>"
                                         "</mergeCells>"}),
                             false, Small);
    EXPECT_EQ(CellAt(*Merged, 0, 0, 0)->ColSpan, 10);
    EXPECT_FALSE(Merged->Truncated && CellAt(*Merged, 0, 0, 0)->ColSpan != 10);
    // The first merge covers 50 cells and the second 4, which makes 54 of 60. C1:J5 would need 40
    // more and is left out, so C1 keeps a span of 0. A1:B2 still fits and replaces the span of 10
    // at A1 with 2.
    const auto Tight = Load(Workbook({Sheet(Rows)
                                      + "<mergeCells><mergeCell ref=\"A1:J5\"/><mergeCell ref=\"A1:B2\"/>"
                                        "<mergeCell ref=\"C1:J5\"/></mergeCells>"}),
                            false, Small);
    EXPECT_EQ(CellAt(*Tight, 0, 0, 0)->ColSpan, 2);
    EXPECT_EQ(CellAt(*Tight, 0, 0, 2)->ColSpan, 0);  // past what merges may still cover
    // A merge reaching left of the cells widens the range the table spans,
    // and the rows read after it count at the wider range.
    const QByteArray Right = "<row r=\"1\"><c r=\"J1\"><v>1</v></c></row><row r=\"2\"><c r=\"J2\"><v>2</v></c></row>";
    const QByteArray Merge = "<mergeCells><mergeCell ref=\"A1:J1\"/></mergeCells>";
    const QByteArray Later = "<sheetData><row r=\"9\"><c r=\"J9\"><v>3</v></c></row></sheetData>";
    // The texts close and reopen the row data to choose what is read first. J1 and J2 alone form
    // one column; the merge from A1 makes it ten, so 2 rows count 20. Row 9 after that would count
    // 90 and is dropped. Read before the merge, row 9 counts only 9 and stays, and then the merge
    // is refused, because it would raise the count to 90.
    const struct
    {
        QByteArray Data;
        int ColSpan;
        int Rows;
        bool Truncated;
    } Widened[] = {{Right + "</sheetData>" + Merge + "<sheetData>", 10, 2, false},
                   {Right + "</sheetData>" + Merge + Later + "<sheetData>", 10, 2, true},
                   {Right + "</sheetData>" + Later + Merge + "<sheetData>", 0, 9, true}};
    for (const auto& Case : Widened) {
        const auto Doc = Load(Workbook({Sheet(Case.Data)}), false, Small);
        EXPECT_EQ(Doc->Truncated, Case.Truncated) << Case.Data.constData();
        EXPECT_EQ(CellAt(*Doc, 0, 0, 0)->ColSpan, Case.ColSpan) << Case.Data.constData();
        EXPECT_EQ(Doc->Sheet(0).RowCount, Case.Rows) << Case.Data.constData();
    }
}

TEST(XlsxReader, CutsAreReportedWithTheirPlaceAndLimit)
{
    QByteArray Twenty;
    for (int r = 1; r <= 20; ++r)
        Twenty += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\"><v>1</v></c></row>";
    // The report names the first place that was lost, counted from 1: with a cap of 10 that is row
    // 11. A cap of 20 for 20 rows leaves nothing out, so neither a cut nor the flag may appear.
    // INT_MAX takes the cap out of play where the limit of the sheet is tested.
    const struct
    {
        QByteArray Rows;
        int MaxItems;
        QString Cut;  // empty: nothing left out
    } Cases[] = {
        {Twenty, 10, QStringLiteral("truncated at row 11 of sheet \"S1\": preview cap of 10 rows")},
        {"<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"XFE1\"><v>2</v></c></row>", INT_MAX,
         QStringLiteral("truncated at cell XFE1 of sheet \"S1\": sheet limit of 1,048,576 rows and 16,384 columns")},
        {"<row r=\"1048577\"><c r=\"A1048577\"><v>1</v></c></row>", INT_MAX,
         QStringLiteral(
             "truncated at row 1,048,577 of sheet \"S1\": sheet limit of 1,048,576 rows and 16,384 columns")},
        // Once a sheet: the first cell past its end says where the loss begins.
        {"<row r=\"1\"><c r=\"XFE1\"><v>1</v></c><c r=\"XFF1\"><v>2</v></c></row>", INT_MAX,
         QStringLiteral("truncated at cell XFE1 of sheet \"S1\": sheet limit of 1,048,576 rows and 16,384 columns")},
        {Twenty, 20, QString()},
    };
    for (const auto& Case : Cases) {
        // The report collects over all loads, so it is emptied before each case. The whole list is
        // compared below, and an entry left by the case before would make it fail.
        ResetConversionReport();
        const auto Doc =
            Load(Workbook({Sheet(Case.Rows)}), false, [&Case](TXLSXDocument& D) { D.MaxItems = Case.MaxItems; });
        EXPECT_EQ(ConversionReport().Cuts, Case.Cut.isEmpty() ? QStringList() : QStringList{Case.Cut})
            << Case.Rows.left(60).constData();
        EXPECT_EQ(Doc->Truncated, !Case.Cut.isEmpty()) << Case.Rows.left(60).constData();
    }
    ResetConversionReport();
}

// One long shared string in many cells: the HTML shows cell text up to the
// document's limit, cuts the sheet at the first cell past it, and leaves the
// later sheets out; the plain text keeps every cell.
TEST(XlsxReader, CellTextOfTheHtmlStopsAtItsLimit)
{
    // The marker "qzv" at the front lets the copies be counted in the output. With 32,767
    // characters allowed in a cell, the text has 32,760 and is not shortened itself, so only the
    // limit of the whole document can act.
    const QString Long = QStringLiteral("qzv%1").arg(QString(MaxCellTextCharacters - 10, u'x'));
    // 16,777,216 / 32,760 gives 512 whole copies. The loop writes Fit / 10 + 2 = 53 rows of ten
    // cells, 530 in all, so the limit falls inside the sheet and not at its end.
    const int Fit = int(MaxSheetHtmlTextCharacters / Long.size());
    QByteArray Rows;
    for (int r = 1; r <= Fit / 10 + 2; ++r) {
        Rows += "<row r=\"" + QByteArray::number(r) + "\">";
        for (int c = 0; c < 10; ++c)
            Rows += "<c t=\"s\"><v>0</v></c>";
        Rows += "</row>";
    }
    const QByteArray Book = Workbook({Sheet(Rows), Sheet("<row r=\"1\"><c t=\"s\"><v>1</v></c></row>")},
                                     "<si><t>" + Long.toLatin1() + "</t></si><si><t>second sheet</t></si>");
    ResetConversionReport();
    QString Html;
    Load(Book)->GetHTML(Html);
    EXPECT_EQ(Html.count(u"qzv"), Fit);
    EXPECT_FALSE(Html.contains(u"second sheet"));
    // The 513th cell is the first that does not fit. Counted from zero it is 512, so row index 51
    // and column index 2, which is cell C52.
    EXPECT_EQ(
        ConversionReport().Cuts,
        QStringList{QStringLiteral("truncated at cell %1 of sheet \"S1\": cell text limit of 16,777,216 characters")
                        .arg(SheetCellName(Fit / 10, Fit % 10))});
    QString Text;
    Load(Book, true)->GetText(Text, nullptr);
    // The plain text is not bound by this limit: all 530 copies are there, and so is the second
    // sheet.
    EXPECT_EQ(Text.count(u"qzv"), (Fit / 10 + 2) * 10);
    EXPECT_TRUE(Text.contains(u"second sheet"));
    ResetConversionReport();
}

TEST(XlsxReader, LongRunsOfBlankRowsAndColumnsAreLeftOutOfTheTable)
{
    // The used range begins at the first cell that holds something: a lone
    // cell at the sheet's last row and column is a table of one cell.
    const struct
    {
        QByteArray Rows;
        int TableRows;
        int TableCells;
    } Cases[] = {
        {"<row r=\"1048576\"><c r=\"XFD1048576\" t=\"inlineStr\"><is><t>far</t></is></c></row>", 1, 1},
        {"<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"XX1\"><v>2</v></c></row>"
         "<row r=\"2000\"><c r=\"A2000\"><v>3</v></c></row>",
         2, 4},
        // Shorter runs stay: they space the sheet as its author laid it out.
        {"<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"C1\"><v>2</v></c></row>"
         "<row r=\"5\"><c r=\"A5\"><v>3</v></c></row>",
         5, 15},
        {"<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"200\"><c r=\"A200\"><v>2</v></c></row>", 200, 200},
        // A formatted blank cell holds something.
        {"<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"1500\"><c r=\"A1500\" s=\"5\"/></row>"
         "<row r=\"3000\"><c r=\"A3000\"><v>2</v></c></row>",
         3, 3},
    };
    // The table is a full rectangle of the rows and columns that remain. A1, XX1 and A2000 leave
    // two rows of two columns, so 4 cells; A1, C1 and A5 give five rows of three, so 15. A gap of
    // 198 blank rows stays, one of about 1,500 goes. Leaving blanks out loses no content, so
    // Truncated must remain false.
    for (const auto& Case : Cases) {
        const auto Doc = Load(Workbook({Sheet(Case.Rows)}, {}, Styles));
        QString Html;
        Doc->GetHTML(Html);
        EXPECT_FALSE(Doc->Truncated) << Case.Rows.toStdString();
        EXPECT_EQ(Html.count(u"<tr"), Case.TableRows) << Case.Rows.toStdString();
        EXPECT_EQ(Html.count(u"<td"), Case.TableCells) << Case.Rows.toStdString();
    }
    QString Far;
    Load(Workbook({Sheet(Cases[0].Rows)}))->GetHTML(Far);
    EXPECT_TRUE(Far.contains(u">far</td>"));
    EXPECT_EQ(Far.count(u"<col"), 2);  // the colgroup and the one column
}

// A merged cell's right border comes from the cell format of the merge's
// last cell, which the sheet renderer reads from the workbook.
TEST(XlsxReader, SheetRendererReachesTheWorkbooksCellFormats)
{
    const QByteArray Book = Workbook({Sheet("<row r=\"1\"><c r=\"A1\" s=\"0\"><v>1</v></c><c r=\"B1\" s=\"5\"/></row>")
                                      + "<mergeCells><mergeCell ref=\"A1:B1\"/></mergeCells>"},
                                     {}, Styles);
    QString Html;
    Load(Book)->GetHTML(Html);
    EXPECT_TRUE(Html.contains(QStringLiteral("border-right:") + XlsxBorderToCss("hair", "1px", "black")))
        << Html.toStdString();
    TCSSStyleSet Set;
    // The function answers false instead of failing when the document is no XML workbook, and also
    // when the index is past the table: Styles has formats 0 to 9, so 10 is the first one missing.
    TExcelDocument Binary;
    EXPECT_FALSE(XlsxCellXFStyle(Binary, 0, Set));
    EXPECT_FALSE(XlsxCellXFStyle(*Load(Book), 10, Set));
}

TEST(XlsxReader, RepeatedMergeListsKeepTheirMerges)
{
    // Three merge lists in one sheet, the middle one empty. Each list adds to the merges found so
    // far; if a new list started over, the span of A1 or C1 would be lost.
    const auto Doc = Load(Workbook({Sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"C1\"><v>1</v></c></row>"
                                          "<row r=\"2\"/>")
                                    + "<mergeCells><mergeCell ref=\"A1:B2\"/></mergeCells><mergeCells/>"
                                      "<mergeCells><mergeCell ref=\"C1:C2\"/></mergeCells>"}));
    EXPECT_EQ(CellAt(*Doc, 0, 0, 0)->ColSpan, 2);
    EXPECT_EQ(CellAt(*Doc, 0, 0, 2)->RowSpan, 2);
}

TEST(XlsxReader, CellTextsStopAtTheCellLimitReportedOnce)
{
    const QByteArray Long(40000, 'a');
    const QByteArray Strings = "<si><t>" + Long + "</t></si><si><r><t>" + QByteArray(30000, 'x') + "</t></r><r><t>"
                               + QByteArray(5000, 'q') + "</t></r></si><si><t>short</t></si>";
    // A cut never splits a surrogate pair.
    const QByteArray Pair = QByteArray(32766, 'p') + "\xF0\x9F\x98\x80";
    const QByteArray Rows = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                            "<c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"D1\" t=\"inlineStr\"><is><t>"
                            + Long + "</t></is></c><c r=\"E1\" t=\"str\"><v>" + Long
                            + "</v></c><c r=\"F1\" t=\"inlineStr\"><is><t>" + Pair + "</t></is></c></row>";
    ResetConversionReport();
    const auto Doc = Load(Workbook({Sheet(Rows)}, Strings));
    const QString Kept(MaxCellTextCharacters, u'a');
    EXPECT_EQ(TextAt(*Doc, 0, 0), Kept);
    EXPECT_EQ(TextAt(*Doc, 0, 1).count(u'x'), 30000);
    // The runs have 30,000 and 5,000 characters. The limit of 32,767 counts text without the
    // markup around it, so 2,767 of the second run remain, and its span must still be closed.
    EXPECT_EQ(TextAt(*Doc, 0, 1).count(u'q'), MaxCellTextCharacters - 30000);
    EXPECT_TRUE(TextAt(*Doc, 0, 1).endsWith(QStringLiteral("</span>")));
    EXPECT_EQ(TextAt(*Doc, 0, 2), QStringLiteral("short"));
    EXPECT_EQ(TextAt(*Doc, 0, 3), Kept);
    EXPECT_EQ(TextAt(*Doc, 0, 4), Kept);
    // The emoji takes two UTF-16 units after 32,766 letters, so the limit of 32,767 falls between
    // them. Both units are dropped, which leaves the text one short of the limit.
    EXPECT_EQ(TextAt(*Doc, 0, 5), QString(32766, u'p'));
    // Five of the six cells are cut, from shared, inline and formula strings alike, but the report
    // gets a single entry. It names the limit and no cell.
    EXPECT_EQ(ConversionReport().Cuts,
              QStringList{QStringLiteral("truncated at 32,767 characters of a cell: cell text limit")});
    EXPECT_TRUE(Doc->Truncated);
    ResetConversionReport();
}
