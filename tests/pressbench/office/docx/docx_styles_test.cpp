/*
 * Checks the CSS that a loaded document builds from its styles part and section settings. Each
 * test loads a package with a few styles and then looks at CSSText for page, default and
 * conditional rules, or at StyleIndexer for the rules of named styles. The indexer merges a style
 * with its bases, writes the properties in sorted order and keeps one rule for styles that come
 * out the same, which MapName resolves.
 */
#include "pressbench/office/docx/docx_test_package.h"

#include <gtest/gtest.h>

namespace {

// Styles is the inner XML of the styles part. The default body is one empty paragraph and
// therefore has no section.
std::unique_ptr<TDOCXDocument> WithStyles(const QByteArray& Styles, const QByteArray& Body = "<w:p/>")
{
    return LoadDocx(MakeDocx(Body, {{"word/styles.xml", DocxPart("w:styles", Styles)}}));
}

}  // namespace

TEST(DocxStyles, NoSectionGivesTheDefaultPage)
{
    const auto Doc = WithStyles("");
    // This is the same size that 11906 by 16838 gives in the next test: 11906 / 15 = 793.7 is cut
    // to 793.
    EXPECT_EQ(Doc->Width, 793);
    EXPECT_EQ(Doc->Height, 1122);
    EXPECT_TRUE(Doc->CSSText.contains(QStringLiteral("\r\n@page{size:") + PageSizeCSS(793, 1122)
                                      + QStringLiteral(";margin:10mm 3mm;}\r\n")));
    EXPECT_TRUE(Doc->CSSText.startsWith(QStringLiteral(".part {color: black; background: white}\r\n.pageheader")));
    EXPECT_TRUE(Doc->CSSText.contains(QStringLiteral("h1,h2,h3,h4,h5,h6 {font-weight:inherit}")));
}

TEST(DocxStyles, PageMarginsAndHeaderDistance)
{
    const auto Left = WithStyles("", "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:left=\"1440\"/>"
                                     "<w:headerReference w:type=\"default\" r:id=\"rId9\"/></w:sectPr>");
    // Index 0 is the left margin, 1440 / 15 = 96 px. The margins that are not given stay 0 and are
    // left out of the page rule.
    EXPECT_FLOAT_EQ(Left->PageMargins[0], 96);
    EXPECT_FLOAT_EQ(Left->PageMargins[1], 0);
    EXPECT_EQ(Left->Width, 793);
    EXPECT_FLOAT_EQ(Left->HeaderDistance, 48);
    EXPECT_TRUE(Left->CSSText.contains(QStringLiteral(" @page{size:") + PageSizeCSS(793, 1122)
                                       + QStringLiteral(";margin-left:72pt;}")));
    const auto Zero = WithStyles("", "<w:sectPr><w:pgMar w:left=\"1440\" w:header=\"0\"/>"
                                     "<w:headerReference w:type=\"default\" r:id=\"rId9\"/></w:sectPr>");
    // Without a header attribute the distance is 48 px, but an explicit 0 must not be replaced by
    // that default.
    EXPECT_FLOAT_EQ(Zero->HeaderDistance, 0);
}

TEST(DocxStyles, BasedOnCyclesAndUnknownBases)
{
    // A and B are based on each other, so following the bases has to stop at a style already
    // visited. Both end up bold and italic, which makes B an alias of A. An unknown base adds
    // nothing, and C keeps its own formatting.
    const auto Doc =
        WithStyles("<w:style w:styleId=\"A\"><w:basedOn w:val=\"B\"/><w:rPr><w:b/></w:rPr></w:style>"
                   "<w:style w:styleId=\"B\"><w:basedOn w:val=\"A\"/><w:rPr><w:i/></w:rPr></w:style>"
                   "<w:style w:styleId=\"C\"><w:basedOn w:val=\"Nowhere\"/><w:rPr><w:strike/></w:rPr></w:style>");
    const QString Css = Doc->StyleIndexer.AsString();
    EXPECT_TRUE(Css.contains(QStringLiteral(".s_A{font-style:italic;font-weight:bold;}"))) << Css.toStdString();
    EXPECT_EQ(Doc->StyleIndexer.MapName(QStringLiteral("s_B")), QStringLiteral("s_A"));
    EXPECT_TRUE(Css.contains(QStringLiteral(".s_C{text-decoration:line-through;}")));
}

TEST(DocxStyles, FirstRowConditionGivesItsOwnRules)
{
    const auto Doc = WithStyles("<w:style w:type=\"table\" w:styleId=\"Grid\"><w:tblPr/><w:tblStylePr "
                                "w:type=\"firstRow\"><w:rPr><w:b/></w:rPr></w:tblStylePr></w:style>");
    // The style itself has no properties but still gets an empty rule; the first-row formatting
    // goes to the cells of the first row.
    EXPECT_TRUE(Doc->CSSText.contains(
        QStringLiteral("\r\n.s_Grid{}\r\n.s_Grid  tr:first-child > td {font-weight: bold;} \r\n")));
}

TEST(DocxStyles, IdenticalFormattingIsAliased)
{
    const auto Doc = WithStyles("<w:style w:styleId=\"One\"><w:rPr><w:b/></w:rPr></w:style>"
                                "<w:style w:styleId=\"Two\"><w:rPr><w:b/></w:rPr></w:style>");
    EXPECT_EQ(Doc->StyleIndexer.MapName(QStringLiteral("s_Two")), QStringLiteral("s_One"));
    EXPECT_EQ(Doc->StyleIndexer.AsString().count(QStringLiteral("font-weight:bold")), 1);
}

TEST(DocxStyles, HeadingStylesAndClassNames)
{
    const auto Doc = WithStyles("<w:style w:styleId=\"Heading 2\"><w:rPr><w:color w:val=\"FF0000\"/></w:rPr></w:style>"
                                "<w:style w:styleId=\"x&quot;}&lt;y\"><w:rPr><w:i/></w:rPr></w:style>",
                                "<w:p><w:pPr><w:pStyle w:val=\"x&quot;}&lt;y\"/></w:pPr><w:r><w:t>t</w:t></w:r></w:p>");
    const QString Css = Doc->StyleIndexer.AsString();
    // The style sets just a colour. The inherited font size and zero margins are added because it
    // is a heading, whose browser defaults would otherwise show.
    EXPECT_TRUE(
        Css.contains(QStringLiteral(".s_Heading_2{color:#ff0000;font-size:inherit;margin-bottom:0;margin-top:0;}")))
        << Css.toStdString();
    // A space becomes an underscore, and other unsuitable characters become an underscore with
    // their hex code: a quote gives _22. The rule and the paragraph's class attribute need the
    // same mapping, or the style would not apply.
    EXPECT_EQ(DocxStyleClassName(QStringLiteral("x\"}<y")), QStringLiteral("s_x_22_7d_3cy"));
    EXPECT_TRUE(Css.contains(QStringLiteral(".s_x_22_7d_3cy{")));
    EXPECT_TRUE(Doc->HTML.AsString().contains(QStringLiteral("class=\"docpara s_x_22_7d_3cy\"")));
}

TEST(DocxStyles, DefaultsGoIntoDocpara)
{
    const auto Doc = WithStyles("<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"22\"/><w:b/></w:rPr></w:rPrDefault>"
                                "</w:docDefaults><w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
                                "<w:pPr><w:spacing w:after=\"160\"/></w:pPr></w:style>");
    // Run defaults and the default paragraph style are merged into one rule: 22 half points are
    // 11pt, and 160 twentieths are 8pt.
    EXPECT_TRUE(Doc->CSSText.contains(
        QStringLiteral(".docpara {font-size:11pt;font-weight:bold;margin-bottom:8pt;margin-top:0;}")));
    // Headings repeat the default weight explicitly; without a default it is inherit, as in the
    // first test.
    EXPECT_TRUE(Doc->CSSText.contains(QStringLiteral("h1,h2,h3,h4,h5,h6 {font-weight:bold}")));
}
