/*
 * Converts w:tbl fragments and checks the table markup: column widths, merged cells, indents,
 * alignment, right-to-left layout and very large spans. Cell builds the w:tc elements, and the
 * tests join them into rows and pass the result to DocxBodyHTML. Expected pixel values follow from
 * twips at 1440 to the inch and 96 pixels to the inch, that is, 15 twips to a pixel.
 */
#include "pressbench/office/docx/docx_test_package.h"

#include <gtest/gtest.h>

namespace {

// Props and Text are inserted as raw XML, so the caller has to escape special characters.
QByteArray Cell(const char* Props, const char* Text)
{
    return QByteArray("<w:tc><w:tcPr>") + Props + "</w:tcPr><w:p><w:r><w:t>" + Text + "</w:t></w:r></w:p></w:tc>";
}

}  // namespace

TEST(DocxTables, GridWidthsStylesAndMerges)
{
    // The merge starts in grid column 2, counted from 0. Row two reaches that column through
    // w:gridBefore, row three through its cells p and q, so the merge spans three rows; the cell r
    // covers all three columns without w:vMerge and ends it.
    const QString H =
        DocxBodyHTML("<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"2500\" w:type=\"pct\"/></w:tblPr>"
                     "<w:tblGrid><w:gridCol w:w=\"1440\"/><w:gridCol/><w:gridCol w:w=\"x\"/></w:tblGrid>"
                     "<w:tr><w:trPr><w:trHeight w:val=\"300\"/></w:trPr>"
                     + Cell("<w:gridSpan w:val=\"2\"/>", "a") + Cell("<w:vMerge w:val=\"restart\"/>", "m")
                     + "</w:tr>"
                       "<w:tr><w:trPr><w:gridBefore w:val=\"2\"/></w:trPr>"
                     + Cell("<w:vMerge/>", "hidden")
                     + "</w:tr>"
                       "<w:tr>"
                     + Cell("", "p") + Cell("", "q") + Cell("<w:vMerge/>", "hidden2")
                     + "</w:tr>"
                       "<w:tr>"
                     + Cell("<w:gridSpan w:val=\"3\"/>", "r") + "</w:tr></w:tbl><w:p/>");
    // A pct width counts fiftieths of a percent, so 2500 is 50%. A column of 1440 twips is 96px,
    // one without a width gets no attribute, and the unreadable "x" becomes 0.
    EXPECT_TRUE(H.contains(QStringLiteral("<table id=\"_t1\" class=\"s_TableGrid\" style=\"border-collapse: collapse;"
                                          "width:50%;\"><col width=\"96\"/><col/><col width=\"0\"/>")))
        << H.toStdString();
    EXPECT_TRUE(H.contains(QStringLiteral("<tr style=\"height:20px\"><td colspan=\"2\">")));
    EXPECT_TRUE(H.contains(QStringLiteral("<td rowspan=\"3\">")));
    // The two skipped grid columns become empty cells, and the continued merge cell is not
    // written, since the rowspan above covers its place.
    EXPECT_TRUE(H.contains(QStringLiteral("<tr><td></td><td></td></tr>")));
    EXPECT_FALSE(H.contains(QStringLiteral("hidden")));
}

TEST(DocxTables, IndentMarginsAndAlignment)
{
    const QByteArray Settings = DocxPart("w:settings", "<w:compat><w:compatSetting w:name=\"compatibilityMode\" "
                                                       "w:val=\"14\"/></w:compat>");
    auto Table = [](const char* Margins) {
        return QByteArray("<w:tbl><w:tblPr><w:tblInd w:w=\"108\" w:type=\"dxa\"/><w:tblCellMar>") + Margins
               + "</w:tblCellMar></w:tblPr><w:tr>" + Cell("", "x") + "</w:tr></w:tbl><w:p/>";
    };
    // The text area is 12240 - 1440 - 1440 = 9360 twips wide.
    const QByteArray Section = "<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/><w:pgMar w:left=\"1440\" "
                               "w:right=\"1440\"/></w:sectPr>";
    const QString Shifted =
        DocxBodyHTML(Table("<w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" w:type=\"dxa\"/>"
                           "<w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/>")
                         + Section,
                     {{"word/settings.xml", Settings}});
    EXPECT_TRUE(Shifted.contains(QStringLiteral("style=\"border-collapse: collapse;\">")));
    // This differs from the table above in w:right alone. With left and right cell margins both
    // 108 the indent of 108 disappears; with a right margin of 0 it stays, as 108 / 15 = 7.2px.
    const QString Kept = DocxBodyHTML(Table("<w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" w:type=\"dxa\"/>"
                                            "<w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"0\" w:type=\"dxa\"/>")
                                          + Section,
                                      {{"word/settings.xml", Settings}});
    EXPECT_TRUE(Kept.contains(QStringLiteral("margin-left:7.2px;"))) << Kept.toStdString();
    const QString Centred = DocxBodyHTML("<w:tbl><w:tblPr><w:tblW w:w=\"9360\" w:type=\"dxa\"/><w:jc w:val=\"center\"/>"
                                         "</w:tblPr><w:tr>"
                                         + Cell("", "x") + "</w:tr></w:tbl><w:p/>" + Section);
    EXPECT_TRUE(Centred.contains(QStringLiteral("width:468pt;margin-left:auto;margin-right:auto;")));
    // The table is 10860 - 9360 = 1500 twips wider than the text area. Auto margins wouldn't
    // centre it, so half the excess, 750 twips or 50px, goes into a negative left margin.
    const QString Wide = DocxBodyHTML("<w:tbl><w:tblPr><w:tblW w:w=\"10860\" w:type=\"dxa\"/><w:jc w:val=\"center\"/>"
                                      "</w:tblPr><w:tr>"
                                      + Cell("", "x") + "</w:tr></w:tbl><w:p/>" + Section);
    EXPECT_TRUE(Wide.contains(QStringLiteral("margin-left:-50px;"))) << Wide.toStdString();
}

TEST(DocxTables, RightToLeftAndBookmarkBeforeACell)
{
    const QString H = DocxBodyHTML(
        "<w:tbl><w:tblPr><w:bidiVisual/><w:tblBorders><w:left w:val=\"single\" w:sz=\"8\"/></w:tblBorders></w:tblPr>"
        "<w:tr><w:bookmarkStart w:id=\"1\" w:name=\"a&quot;b\"/>"
        + Cell("", "x") + "</w:tr></w:tbl><w:p/>");
    EXPECT_TRUE(H.contains(QStringLiteral("direction:rtl;")));
    // In a right-to-left table the left border is drawn on the right, while the cell's text goes
    // back to ltr. A w:sz of 8 eighths is 1pt, and a missing colour gives black. The bookmark
    // stands between cells, where HTML allows no anchor, so it moves into the next cell.
    EXPECT_TRUE(H.contains(QStringLiteral("<td style=\"border-right:solid #000000 1pt;direction:ltr;\">"
                                          "<a class=\"bookmark\" id=\"a&quot;b\" data-toc-id=\"a&quot;b\"></a>")))
        << H.toStdString();
}

TEST(DocxTables, HostileSizesConvert)
{
    QByteArray Rows = "<w:tbl><w:tr>" + Cell("<w:vMerge w:val=\"restart\"/>", "top") + "</w:tr>";
    // One starting row and 100000 continuing ones give a rowspan of 100001. Searching the rows
    // below anew for every cell would take thousands of millions of steps.
    for (int i = 0; i < 100000; ++i)
        Rows += "<w:tr><w:tc><w:tcPr><w:vMerge/></w:tcPr><w:p/></w:tc></w:tr>";
    Rows += "</w:tbl><w:p/>";
    EXPECT_TRUE(DocxBodyHTML(Rows).contains(QStringLiteral("<td rowspan=\"100001\">")));
    QByteArray Wide = "<w:tbl><w:tr>";
    // The span is the largest signed 32-bit value, so adding two of them already overflows an int.
    // Writing one empty cell per column skipped by w:gridBefore would likewise never finish in
    // reasonable time.
    for (int i = 0; i < 20000; ++i)
        Wide += "<w:tc><w:tcPr><w:gridSpan w:val=\"2147483647\"/></w:tcPr><w:p/></w:tc>";
    Wide += "</w:tr><w:tr><w:trPr><w:gridBefore w:val=\"2147483647\"/></w:trPr></w:tr></w:tbl><w:p/>";
    EXPECT_EQ(DocxBodyHTML(Wide).count(QStringLiteral("<td colspan")), 20000);
}
