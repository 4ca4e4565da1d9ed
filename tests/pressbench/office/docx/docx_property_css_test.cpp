/*
 * Checks how DOCX properties, widths, highlight colours, borders and cell margins become CSS text.
 * The tests parse small XML snippets and compare the result as a whole string, so the order of
 * declarations and even leading spaces matter. No package is loaded: the property test uses an
 * empty document, and the rest call free or static functions.
 */
#include "pressbench/office/docx/docx_measures.h"

#include "pressbench/office/docx/docx_test_package.h"

#include <gtest/gtest.h>

TEST(DocxPropertyCss, PropertiesToCss)
{
    InitHtUtilities();
    TDOCXDocument Doc;
    // Indents and spacing are in twentieths of a point, so 720 gives 36pt, while font sizes are in
    // half points, so 21 gives 10.5pt. Both line values without a rule fit line / 240 + 0.2: 240
    // gives 1.2 and 276 gives 1.35. An exact 300 is a length, 15pt.
    const struct
    {
        const char* Xml;
        const char* Css;
    } Cases[] = {
        {"<w:rPr><w:b w:val=\"0\"/><w:i/></w:rPr>", "font-style: italic;"},
        {"<w:rPr><w:u w:val=\"none\"/></w:rPr>", ""},
        {"<w:rPr><w:u w:val=\"single\"/></w:rPr>", "text-decoration: underline;"},
        {"<w:pPr><w:jc w:val=\"left\"/></w:pPr>", ""},
        {"<w:pPr><w:jc w:val=\"both\"/></w:pPr>", "text-align: justify;"},
        {"<w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr>", " margin-left: 36pt; text-indent: -18pt;"},
        {"<w:pPr><w:spacing w:line=\"240\"/></w:pPr>", "line-height: 1.2;"},
        {"<w:pPr><w:spacing w:line=\"276\"/></w:pPr>", " line-height: 1.35;"},
        {"<w:pPr><w:spacing w:before=\"120\" w:line=\"300\" w:lineRule=\"exact\"/></w:pPr>",
         " margin-top: 6pt; line-height: 15pt;"},
        {"<w:rPr><w:vanish w:val=\"false\"/></w:rPr>", "display: none;"},
        {"<w:rPr><w:vanish w:val=\"0\"/></w:rPr>", ""},
        {"<w:rPr><w:sz w:val=\"21\"/></w:rPr>", "font-size: 10.5pt;"},
        {"<w:rPr><w:highlight w:val=\"darkGray\"/><w:color w:val=\"auto\"/></w:rPr>",
         "background-color: #808080;color:black;"},
        {"<w:tcPr><w:tcW w:w=\"2500\" w:type=\"pct\"/><w:keepLines/></w:tcPr>", "width:50%; page-break-inside: avoid;"},
        {"<w:rPr><w:rFonts w:ascii=\"A;B\"/></w:rPr>", " font-family: 'A\\3b B';"},
    };
    for (const auto& Case : Cases) {
        const auto Node = THtXMLNode::Create(QString::fromUtf8(Case.Xml));
        EXPECT_EQ(Doc.PropertiesToCSS(Node.get()), QString::fromUtf8(Case.Css)) << Case.Xml;
    }
}

TEST(DocxPropertyCss, WidthsAndHighlights)
{
    InitHtUtilities();
    // The type decides how a bare number is read: 2500 is 50% in fiftieths of a percent, but 125pt
    // in twentieths of a point. A unit written in the value itself wins over the type, as with
    // 72pt marked pct.
    const struct
    {
        const char* Xml;
        const char* Css;
    } Cases[] = {
        {"<w:tblW w:w=\"2500\" w:type=\"pct\"/>", "50%"},    {"<w:tblW w:w=\"2500\" w:type=\"dxa\"/>", "125pt"},
        {"<w:tblW w:w=\"2500\" w:type=\"auto\"/>", ""},      {"<w:tblW w:w=\"72pt\" w:type=\"pct\"/>", "72pt"},
        {"<w:tblW w:w=\"12.5%\" w:type=\"dxa\"/>", "12.5%"}, {"<w:tblW w:w=\".5%\" w:type=\"pct\"/>", "0%"},
        {"<w:tblW w:w=\"0\" w:type=\"nil\"/>", "0"},
    };
    for (const auto& Case : Cases) {
        const auto Node = THtXMLNode::Create(QString::fromUtf8(Case.Xml));
        EXPECT_EQ(DocxWidthToCss(Node.get()), QString::fromUtf8(Case.Css)) << Case.Xml;
    }
    EXPECT_EQ(DocxHighlightColor(QStringLiteral("darkGray")), 0xFF808080u);
    // Highlight names are case-sensitive. Another spelling falls through to ParseColor, whose CSS
    // dark gray differs from the document's 808080.
    EXPECT_EQ(DocxHighlightColor(QStringLiteral("DarkGray")), ParseColor(QStringLiteral("DarkGray")));
    EXPECT_NE(DocxHighlightColor(QStringLiteral("DarkGray")), 0xFF808080u);
}

TEST(DocxPropertyCss, BordersAndCellMargins)
{
    InitHtUtilities();
    const auto Borders = THtXMLNode::Create(QStringLiteral(
        "<w:tcBorders><w:start w:val=\"single\" w:color=\"FF0000\" w:sz=\"8\"/><w:insideH w:val=\"single\"/>"
        "<w:bottom w:val=\"nil\"/></w:tcBorders>"));
    // Start maps to the left side, size 8 in eighths of a point is 1pt, and insideH yields nothing
    // because a single cell has no such side.
    EXPECT_EQ(TDOCXDocument::BordersToCss(Borders.get()),
              QStringLiteral("border-left: solid #ff0000 1pt;border-bottom: none;"));
    const auto Margins = THtXMLNode::Create(
        QStringLiteral("<w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/><w:end w:w=\"108\" w:type=\"dxa\"/>"
                       "<w:left w:w=\"-20\"/></w:tblCellMar>"));
    // The end margin maps to the right, with 108 / 20 = 5.4pt. The negative left margin becomes 0,
    // since CSS padding cannot be negative.
    EXPECT_EQ(TDOCXDocument::CellMarginsToCss(Margins.get()),
              QStringLiteral("padding-top:0pt;padding-right:5.4pt;padding-left:0pt;"));
}
