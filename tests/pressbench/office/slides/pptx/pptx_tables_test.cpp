/*
 * Renders slides holding a single table and checks the table, col, tr and td elements that come
 * out. Cell, Row and Table nest into a graphic frame, RenderTable puts it on a slide together with
 * the table styles, and CellTags cuts out the opening td tags so that a test can address cells by
 * index, row by row. A cell's look is put together from the style parts that the tblPr flags
 * select and from its own tcPr, and the checks cover which of them wins. EMU lengths divide by
 * 9525 to give pixels.
 */
#include "pptx_test_support.h"
#include "pressbench/office/slides/pptx/drawingml_tables.h"

#include <gtest/gtest.h>

using namespace pptxtest;
using namespace Qt::StringLiterals;

namespace {

// The text box every cell gets without insets or an anchor of its own.
const QString DefaultTextBox = u"padding:4.8px 9.6px 4.8px 9.6px;vertical-align:top;"_s;

QString Fill(const QString& Color)
{
    return u"<a:tcStyle><a:fill><a:solidFill><a:srgbClr val=\""_s + Color
           + u"\"/></a:solidFill></a:fill></a:tcStyle>"_s;
}

// A table style whose parts fill with distinct colours.
const QString StyleParts = u"<a:tblStyle styleId=\"{S}\" styleName=\"S\">"
                           u"<a:wholeTbl>"_s
                           + Fill(u"000001"_s) + u"</a:wholeTbl><a:band1H>"_s + Fill(u"000002"_s)
                           + u"</a:band1H><a:band2H>"_s + Fill(u"000003"_s) + u"</a:band2H><a:firstCol>"_s
                           + Fill(u"000004"_s) + u"</a:firstCol><a:firstRow><a:tcTxStyle b=\"on\"/>"_s
                           + Fill(u"000005"_s)
                                 .replace(u"<a:fill>"_s, u"<a:tcBdr><a:bottom><a:ln w=\"25400\"><a:solidFill>"
                                                         u"<a:srgbClr val=\"0000FF\"/></a:solidFill></a:ln></a:bottom>"
                                                         u"</a:tcBdr><a:fill>"_s)
                           + u"</a:firstRow></a:tblStyle>"_s;

// Attrs follows the tag name directly, so a value that is not empty has to begin with a space.
// TcPr is the content of the a:tcPr element, not its attributes.
QString Cell(const QString& Text, const QString& Attrs = {}, const QString& TcPr = {})
{
    return u"<a:tc"_s + Attrs + u"><a:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:t>"_s + Text
           + u"</a:t></a:r></a:p></a:txBody><a:tcPr>"_s + TcPr + u"</a:tcPr></a:tc>"_s;
}

// The frame stays at 10, 20 with 300 by 100 pixels whatever Columns is; only the grid follows it,
// at 100 pixels a column. TblPr is a complete element, or empty for a table without flags and
// style.
QString Table(const QString& Rows, int Columns, const QString& TblPr = {})
{
    QString Grid;
    for (int i = 0; i < Columns; ++i)
        Grid += u"<a:gridCol w=\"952500\"/>"_s;
    return u"<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"4\" name=\"T\"/></p:nvGraphicFramePr>"
           u"<p:xfrm><a:off x=\"95250\" y=\"190500\"/><a:ext cx=\"2857500\" cy=\"952500\"/></p:xfrm>"
           u"<a:graphic><a:graphicData><a:tbl>"_s
           + TblPr + u"<a:tblGrid>"_s + Grid + u"</a:tblGrid>"_s + Rows
           + u"</a:tbl></a:graphicData></a:graphic></p:graphicFrame>"_s;
}

QString Row(const QString& Cells)
{
    return u"<a:tr h=\"317500\">"_s + Cells + u"</a:tr>"_s;
}

QString RenderTable(const QString& TableXml, const QString& Styles = StyleParts)
{
    PptxBuilder B;
    B.TableStyles = Styles;
    B.AddSlide(TableXml);
    return Render(B);
}

// The td elements of the output in order, each as its opening tag.
QStringList CellTags(const QString& Html)
{
    QStringList Tags;
    // A tag is taken to end at the first closing angle bracket, so no attribute value may contain
    // one. Starting again at At + 1 moves past the match just taken.
    for (qsizetype At = Html.indexOf(u"<td "_s); At >= 0; At = Html.indexOf(u"<td "_s, At + 1))
        Tags << Html.mid(At, Html.indexOf(u'>', At) - At + 1);
    return Tags;
}

}  // namespace

TEST(PptxTables, TableFrameGridAndRows)
{
    // The width of 300 is the frame's, although the two columns add up to 200. The two blanks
    // after td in the expected text enclose the place where a span attribute would stand.
    const QString Html = RenderTable(Table(Row(Cell(u"a"_s) + Cell(u"b"_s)), 2), {});
    EXPECT_TRUE(Html.contains(u"<table style=\"position: absolute; table-layout: fixed; border-collapse: collapse; "
                              u"left: 10; top: 20; width: 300; height:100;\"><col width=\"100\"/><col width=\"100\"/>"
                              u"<tr height=\"33\"><td  style=\""_s
                              + DefaultTextBox + u"\">"_s))
        << Html.toStdString();
    EXPECT_TRUE(Html.contains(u"</td></table>"_s));
}

// Where parts overlap, one has to win. Cell 0 lies in the header row and the first column and
// takes the header's 000005; cell 3 lies in the first band and the first column and takes 000004.
// The whole table's 000001 shows nowhere, since another part covers each cell.
TEST(PptxTables, BandRulesWithFirstRowAndFirstColumn)
{
    QString Rows;
    for (int r = 0; r < 3; ++r)
        Rows += Row(Cell(u"c0"_s) + Cell(u"c1"_s) + Cell(u"c2"_s));
    const QString Html = RenderTable(Table(Rows, 3,
                                           u"<a:tblPr firstRow=\"1\" bandRow=\"1\" firstCol=\"1\">"
                                           u"<a:tableStyleId>{S}</a:tableStyleId></a:tblPr>"_s));
    const QStringList Tags = CellTags(Html);
    ASSERT_EQ(Tags.size(), 9) << Html.toStdString();
    // Row 0 the header part, row 1 band1H, row 2 band2H, column 0 below the
    // header the first column's part.
    const char* Expected[] = {"000005", "000005", "000005", "000004", "000002", "000002", "000004", "000003", "000003"};
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(Tags[i].contains(u"background:#"_s + QString::fromLatin1(Expected[i]))) << Tags[i].toStdString();
    // This border comes from the tcBdr that StyleParts puts in front of the header's fill: 25400 /
    // 9525 = 2.67 pixels.
    EXPECT_TRUE(Tags[0].contains(u"border-bottom:solid #0000FF 2.67px"_s)) << Tags[0].toStdString();
    // The header's text is bold.
    EXPECT_TRUE(Html.contains(u"font-weight:bold;"_s));
    EXPECT_EQ(Count(Html, u"font-weight:bold;"_s), 3);
}

// Six cells go in and five td elements come out, because the hMerge cell is covered by the
// gridSpan before it. The rowSpan of 99 starts in the last of two rows, where only one row is
// left, so it is written as 1.
TEST(PptxTables, MergedCells)
{
    const QString Html = RenderTable(
        Table(Row(Cell(u"wide"_s, u" gridSpan=\"2\""_s) + Cell(u"gone"_s, u" hMerge=\"1\""_s) + Cell(u"last"_s))
                  + Row(Cell(u"tall"_s, u" rowSpan=\"99\""_s) + Cell(u"x"_s) + Cell(u"y"_s)),
              3, u"<a:tblPr bandCol=\"1\"><a:tableStyleId>{S2}</a:tableStyleId></a:tblPr>"_s),
        u"<a:tblStyle styleId=\"{S2}\"><a:band1V>"_s + Fill(u"0000AA"_s) + u"</a:band1V><a:band2V>"_s
            + Fill(u"0000BB"_s) + u"</a:band2V></a:tblStyle>"_s);
    const QStringList Tags = CellTags(Html);
    ASSERT_EQ(Tags.size(), 5) << Html.toStdString();
    EXPECT_TRUE(Tags[0].startsWith(u"<td colspan=\"2\"  style=\"background:#0000BB;padding:"_s))
        << Tags[0].toStdString();
    // The cell after the merge counts as the second column.
    EXPECT_TRUE(Tags[1].contains(u"#0000AA"_s)) << Tags[1].toStdString();
    EXPECT_FALSE(Html.contains(u"gone"_s));
    // Spans are clamped to the grid.
    EXPECT_TRUE(Tags[2].startsWith(u"<td rowspan=\"1\" "_s)) << Tags[2].toStdString();
}

// The style's header part would give a blue bottom border of 2.67 pixels, but the cell's lnB
// replaces it with red at 12700 / 9525 = 1.33. In lnL the width x is no number and counts as 0,
// and noFill leaves the colour empty, hence the two blanks in the expected text.
TEST(PptxTables, CellBordersOverTheStyle)
{
    const QString Html = RenderTable(Table(Row(Cell(u"a"_s, {},
                                                    u"<a:lnB w=\"12700\"><a:solidFill><a:srgbClr val=\"FF0000\"/>"
                                                    u"</a:solidFill></a:lnB><a:lnL w=\"x\"><a:noFill/></a:lnL>"
                                                    u"<a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill>"_s)),
                                           1,
                                           u"<a:tblPr firstRow=\"1\"><a:tableStyleId>{S}</a:tableStyleId>"
                                           u"</a:tblPr>"_s));
    const QStringList Tags = CellTags(Html);
    ASSERT_EQ(Tags.size(), 1);
    EXPECT_TRUE(Tags[0].contains(u"border-bottom:solid #FF0000 1.33px;"_s)) << Tags[0].toStdString();
    EXPECT_TRUE(Tags[0].contains(u"border-left:solid  0px;"_s)) << Tags[0].toStdString();
    // The cell's own fill is written as background-color and a style part's fill as background, so
    // the searches in these tests can tell the two apart.
    EXPECT_TRUE(Tags[0].contains(u"background-color:#00FF00;"_s));
}

// A cell without a txBody still needs its td, or the cells after it in a row would move one column
// to the left.
TEST(PptxTables, CellWithoutTextBody)
{
    const QString Html = RenderTable(Table(Row(u"<a:tc><a:tcPr/></a:tc>"_s), 1), {});
    EXPECT_TRUE(Html.contains(u"<td  style=\""_s + DefaultTextBox + u"\"></td></table>"_s)) << Html.toStdString();
}

// A cell's insets and anchor: PowerPoint's defaults unless the cell gives
// its own; what is no number keeps the default and nothing goes below 0.
TEST(PptxTables, CellTextBoxInsetsAndAnchor)
{
    // The defaults are 91440 EMU at the sides and 45720 above and below, which give 9.6 and 4.8
    // pixels. CSS lists top, right, bottom, left, so in the second case marT 9525 gives 1, marR
    // 190500 gives 20, marB -5 is raised to 0 and marL stays 0.
    const struct
    {
        QString TcPr;
        QString Css;
    } Cases[] = {
        {u"<a:tcPr/>"_s, DefaultTextBox},
        {u"<a:tcPr marL=\"0\" marR=\"190500\" marT=\"9525\" marB=\"-5\" anchor=\"ctr\"/>"_s,
         u"padding:1px 20px 0px 0px;vertical-align:middle;"_s},
        {u"<a:tcPr marL=\"x\" anchor=\"b\"/>"_s, u"padding:4.8px 9.6px 4.8px 9.6px;vertical-align:bottom;"_s},
        {u"<a:tcPr anchor=\"t\"/>"_s, DefaultTextBox},
    };
    for (const auto& Case : Cases) {
        const QStringList Tags =
            CellTags(RenderTable(Table(Row(u"<a:tc><a:txBody><a:p/></a:txBody>"_s + Case.TcPr + u"</a:tc>"_s), 1), {}));
        ASSERT_EQ(Tags.size(), 1) << Case.TcPr.toStdString();
        EXPECT_EQ(Tags[0], u"<td  style=\""_s + Case.Css + u"\">"_s) << Case.TcPr.toStdString();
    }
}

// A value counts only if the whole text is a number above 0: "2 onclick=x" gives an empty result
// and not 2, as do 0 and -4, while 40 is cut to the limit of 3. An empty result means that no span
// attribute is written.
TEST(PptxTables, SpanValuesAreWrittenAsIntegers)
{
    struct TCase
    {
        QString Value;
        int Limit;
        QString Expected;
    } Cases[] = {
        {u"2"_s, 3, u"2"_s},    {u"2 onclick=x"_s, 3, QString()}, {u"\"><script>"_s, 3, QString()},
        {u"0"_s, 3, QString()}, {u"-4"_s, 3, QString()},          {u"40"_s, 3, u"3"_s},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(CellSpanText(C.Value, C.Limit), C.Expected) << C.Value.toStdString();
    const QString Html = RenderTable(Table(Row(Cell(u"a"_s, u" gridSpan=\"2 onclick=x\""_s)), 2), {});
    EXPECT_FALSE(Html.contains(u"onclick"_s)) << Html.toStdString();
    EXPECT_FALSE(Html.contains(u"colspan"_s));
}

TEST(PptxTables, BuiltInStyleWithoutADefinitionInThePackage)
{
    // The presentation's default text is dark; the header's light text wins over it.
    const QString DefaultText = u"<p:defaultTextStyle><a:lvl1pPr><a:defRPr><a:solidFill><a:schemeClr val=\"tx1\"/>"
                                u"</a:solidFill></a:defRPr></a:lvl1pPr></p:defaultTextStyle>"_s;
    // The default style that producers name without writing it out.
    const QString Id = u"<a:tableStyleId>{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}</a:tableStyleId>"_s;
    // Cells 2 and 3 form the second row, 4 and 5 the third. Banding starts below the header if
    // there is one and at the first row otherwise, so in both cases these two rows fall on
    // different bands.
    QString Rows;
    for (int r = 0; r < 3; ++r)
        Rows += Row(Cell(u"c"_s) + Cell(u"d"_s));
    struct TCase
    {
        QString Flags;
        // The checks compare with this flag, so without firstRow the accent fill, the bold and
        // white text and the thick bottom rule must all be absent.
        bool Header;
    } Cases[] = {{u" firstRow=\"1\" bandRow=\"1\""_s, true}, {u" bandRow=\"1\""_s, false}};
    for (const TCase& C : Cases) {
        PptxBuilder B;
        B.DefaultTextStyle = DefaultText;
        B.AddSlide(Table(Rows, 2, u"<a:tblPr"_s + C.Flags + u'>' + Id + u"</a:tblPr>"_s));
        const QString Html = Render(B);
        const QStringList Tags = CellTags(Html);
        ASSERT_EQ(Tags.size(), 6) << Html.toStdString();
        // The header row takes the full accent colour and light bold text.
        EXPECT_EQ(Tags[0].contains(u"background:#4F81BD;"_s), C.Header) << Tags[0].toStdString();
        EXPECT_EQ(Html.contains(u"font-weight:bold;"_s), C.Header);
        EXPECT_EQ(Html.contains(u"color:#FFFFFF;"_s), C.Header) << Html.toStdString();
        EXPECT_EQ(Tags[0].contains(u"border-bottom:solid #FFFFFF 4px;"_s), C.Header) << Tags[0].toStdString();
        // Banded rows alternate between two tints, and every cell keeps the
        // white rules of the whole table.
        const auto Background = [&](int I) {
            // Cuts out the property up to the next semicolon, or gives an empty string if there is
            // none. The isEmpty checks below keep cells without a background from passing as
            // equal.
            const qsizetype At = Tags[I].indexOf(u"background:"_s);
            return At < 0 ? QString() : Tags[I].mid(At, Tags[I].indexOf(u';', At) - At);
        };
        EXPECT_FALSE(Background(2).isEmpty());
        EXPECT_FALSE(Background(4).isEmpty());
        EXPECT_NE(Background(2), Background(4)) << Tags[2].toStdString() << Tags[4].toStdString();
        EXPECT_EQ(Background(2), Background(3));
        for (int i = 2; i < 6; ++i)
            EXPECT_TRUE(Tags[i].contains(u"border-left:solid #FFFFFF 1.33px"_s)) << Tags[i].toStdString();
    }
    // An id the package defines wins over the built-in style of that id.
    const QString Own = u"<a:tblStyle styleId=\"{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}\"><a:wholeTbl>"_s
                        + Fill(u"123456"_s) + u"</a:wholeTbl></a:tblStyle>"_s;
    // No flags are set here, so the colour has to come from the wholeTbl part.
    const QStringList Tags =
        CellTags(RenderTable(Table(Row(Cell(u"c"_s)), 1, u"<a:tblPr>"_s + Id + u"</a:tblPr>"_s), Own));
    ASSERT_EQ(Tags.size(), 1);
    EXPECT_TRUE(Tags[0].contains(u"background:#123456;"_s)) << Tags[0].toStdString();
}
