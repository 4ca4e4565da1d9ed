/*
 * Tests the translation of run, paragraph and cell properties into CSS declarations, without
 * building a package. A helper parses one XML element into a style set and returns it as text,
 * which is compared in full. The first test covers single elements, the second covers values
 * already in the set and state kept in the document object.
 */
#include "pressbench/office/docx/docx_test_package.h"

#include <gtest/gtest.h>

namespace {

// Before stands for a declaration the element inherits; it has to be in Set before ParseStyle
// runs, as some results depend on it. Doc may be null and is needed just where a test looks at
// state kept between calls.
QString Css(const char* Xml, bool IsPara = false, TDOCXDocument* Doc = nullptr, const char* Before = nullptr)
{
    InitHtUtilities();
    TCSSStyleSet Set;
    if (Before)
        Set.AddDeclaration(QString::fromUtf8(Before));
    const auto Node = THtXMLNode::Create(QString::fromUtf8(Xml));
    TDOCXNode::ParseStyle(Node.get(), Set, IsPara, Doc);
    return Set.AsString();
}

}  // namespace

TEST(DocxRunParaCss, PropertyTable)
{
    // Indents and cell margins are in twentieths of a point (450 gives 22.5pt), font sizes in half
    // points (21 gives 10.5pt) and pct widths in fiftieths of a percent (2500 gives 50%). Line
    // spacing comes out as line / 240 + 0.2, so 360 gives 1.7. Hanging wins over firstLine: 360
    // gives an indent of -18pt.
    const struct
    {
        const char* Xml;
        // Decides whether run properties nested in w:pPr count: the same XML gives nothing when
        // true, but colour and weight when false.
        bool IsPara;
        // Properties appear in alphabetical order, whatever their order in the XML. An empty
        // string means that the element must add nothing.
        const char* Expected;
    } Cases[] = {
        {"<w:rPr><w:b/></w:rPr>", false, "font-weight:bold;"},
        {"<w:rPr><w:b w:val=\"off\"/><w:i w:val=\"none\"/></w:rPr>", false, "font-style:normal;font-weight:normal;"},
        {"<w:pPr><w:rPr><w:b/><w:color w:val=\"FF0000\"/></w:rPr></w:pPr>", true, ""},
        {"<w:pPr><w:rPr><w:b/><w:color w:val=\"FF0000\"/></w:rPr></w:pPr>", false, "color:#ff0000;font-weight:bold;"},
        {"<w:pPr><w:highlight w:val=\"yellow\"/></w:pPr>", true, ""},
        {"<w:rPr><w:highlight w:val=\"yellow\"/></w:rPr>", false, "background-color:#ffff00;"},
        {"<w:pPr><w:ind w:left=\"-720\"/></w:pPr>", true, "margin-left:-36pt;"},
        {"<w:pPr><w:ind w:right=\"-720\"/></w:pPr>", true, "margin-right:-36pt;padding-right:0pt;"},
        {"<w:pPr><w:ind w:left=\"720\" w:hanging=\"360\" w:firstLine=\"100\"/></w:pPr>", true,
         "margin-left:36pt;text-indent:-18pt;"},
        {"<w:pPr><w:spacing w:line=\"240\" w:lineRule=\"exact\"/></w:pPr>", true, "line-height:1.2;;"},
        {"<w:pPr><w:spacing w:line=\"480\"/></w:pPr>", true, "line-height:2.2;"},
        {"<w:pPr><w:spacing w:line=\"360\" w:before=\"120\"/></w:pPr>", true, "line-height:1.7;margin-top:6pt;"},
        {"<w:rPr><w:spacing w:line=\"360\"/></w:rPr>", false, ""},
        {"<w:pPr><w:jc w:val=\"distribute\"/></w:pPr>", true, "text-align:left;"},
        {"<w:tblPr><w:jc w:val=\"center\"/></w:tblPr>", true, ""},
        {"<w:pPr><w:keepLines w:val=\"0\"/></w:pPr>", true, "page-break-inside:avoid;"},
        {"<w:pPr><w:pBdr><w:top w:val=\"single\" w:sz=\"4\"/><w:left w:val=\"single\" w:sz=\"4\"/><w:bottom "
         "w:val=\"single\" w:sz=\"4\"/><w:right w:val=\"single\" w:sz=\"4\"/></w:pBdr></w:pPr>",
         true, "border:solid #000000 .5pt;"},
        {"<w:rPr><w:shd w:fill=\"FFFFFF\"/></w:rPr>", false, ""},
        // A cell's white covers an outer cell's colour; its margins pad it.
        {"<w:tcPr><w:shd w:fill=\"FFFFFF\"/><w:tcMar><w:top w:w=\"300\" w:type=\"dxa\"/><w:start w:w=\"450\" "
         "w:type=\"dxa\"/></w:tcMar></w:tcPr>",
         false, "background-color:#ffffff;padding-left:22.5pt;padding-top:15pt;"},
        {"<w:rPr><w:rFonts w:eastAsia=\"X\" w:hAnsi=\"Y\"/></w:rPr>", false, ""},
        {"<w:rPr><w:rFonts w:ascii=\"Times New Roman\"/><w:sz w:val=\"21\"/></w:rPr>", false,
         "font-family:'Times New Roman';font-size:10.5pt;"},
        {"<w:rPr><w:u/><w:strike/></w:rPr>", false, "text-decoration:line-through;"},
        {"<w:rPr><w:vertAlign w:val=\"superscript\"/><w:caps/><w:smallCaps w:val=\"0\"/></w:rPr>", false,
         "font-variant:none;text-transform:uppercase;vertical-align:super;"},
        {"<w:tcPr><w:tcW w:w=\"2500\" w:type=\"pct\"/><w:vAlign w:val=\"center\"/><w:textDirection "
         "w:val=\"btLr\"/></w:tcPr>",
         false, "vertical-align:middle;width:50%;writing-mode:sideways-lr;"},
        {"<w:rPr><w:vanish w:val=\"false\"/><w:emboss/></w:rPr>", false, "text-shadow:1px 1px 2px white;"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(Css(Case.Xml, Case.IsPara), QString::fromUtf8(Case.Expected)) << Case.Xml;
}

TEST(DocxRunParaCss, InheritedValues)
{
    // White shading on a run is dropped when nothing lies beneath it, as the table shows, but must
    // be written here to cover the inherited red.
    EXPECT_EQ(Css("<w:rPr><w:shd w:fill=\"FFFFFF\"/></w:rPr>", false, nullptr, "background-color:#ff0000"),
              QStringLiteral("background-color:#ffffff;"));
    // A border set that names just "between" removes the inherited border and puts nothing in its
    // place.
    EXPECT_EQ(
        Css("<w:pPr><w:pBdr><w:between w:val=\"single\"/></w:pBdr></w:pPr>", true, nullptr, "border:solid #000 1pt"),
        QStringLiteral(""));
    TDOCXDocument Doc;
    // The result is ignored; the call is made for the flag it leaves in Doc. The next parse uses
    // the same Doc, so it runs with the flag set and writes the indent of 100 / 20 = 5pt as
    // padding, with a zero margin.
    Css("<w:pPr><w:ind w:right=\"-720\"/></w:pPr>", true, &Doc);
    EXPECT_TRUE(Doc.NegativeRightIndent);
    EXPECT_EQ(Css("<w:pPr><w:ind w:right=\"100\"/></w:pPr>", true, &Doc),
              QStringLiteral("margin-right:0pt;padding-right:5pt;"));
}
