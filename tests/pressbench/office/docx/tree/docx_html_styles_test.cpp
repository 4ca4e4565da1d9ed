/*
 * Tests the way from HTML to DOCX: the computed style of an HTML element is applied to a
 * paragraph, run or cell node, the properties written are compared as XML, and the body is then
 * rendered back to HTML. Lengths change unit on the way. One CSS pixel is 0.75pt, which makes 15
 * twips for indents, spacing and padding, 1.5 half-points for font sizes and 6 eighths of a point
 * for borders.
 */
#include "docx_tree_test_support.h"

#include "pressbench/css/css_test_document.h"
#include "pressbench/css/element_style.h"
#include "pressbench/office/docx/docx_test_package.h"

#include <gtest/gtest.h>

namespace {

QString Page(const QString& Body)
{
    return QStringLiteral("<!DOCTYPE html><html><body>%1</body></html>").arg(Body);
}

// The single empty paragraph is what FirstParagraph returns, and its parent is the body to which
// the tests add further nodes.
std::unique_ptr<TDOCXDocument> Empty()
{
    return LoadDocx(MakeDocx("<w:p/>"));
}

// Renders the tree as it is now. The document's own HTML was made while loading and does not
// contain the nodes added since.
QString BodyHtml(TDOCXDocument& Doc)
{
    TFastString Html;
    static_cast<TDOCXNode*>(Doc.MainPart->NodebyName(u"w:body"))->AsHTML(Html);
    return Html.AsString();
}

}  // namespace

TEST(DocxWriterSide, ParagraphFromStyledHtml)
{
    TCssTestDocument Html(Page(QStringLiteral(
        "<div style=\"margin-left:10px\"><div style=\"margin-left:20px;background-color:#ff0000\"><p id=p "
        "style=\"padding-left:5px;margin-top:12px;margin-bottom:6px;text-align:center\">x</p></div></div>"
        "<p id=r dir=rtl style=\"margin:0;padding-left:5px;padding-right:7px\">y</p>"
        "<div style=\"position:relative;margin-left:40px\"><p id=q style=\"margin:0\">z</p></div>")));
    const auto Doc = Empty();
    TDOCXPNode* P = FirstParagraph(*Doc);
    P->ApplyHTMLParaStyle(Html.Style(QStringLiteral("#p")));
    // The indent sums the margins of both containers and the paragraph's padding: 10 + 20 + 5 =
    // 35px, times 15 gives 525. Spacing is 12 * 15 = 180 before and 6 * 15 = 90 after. The fill
    // comes from the surrounding div, as the paragraph has no background of its own.
    EXPECT_EQ(P->NodebyName(u"w:pPr")->Code(),
              QStringLiteral("<w:pPr><w:ind w:end=\"0\" w:start=\"525\"/><w:spacing w:after=\"90\" w:before=\"180\"/>"
                             "<w:shd w:fill=\"ff0000\"/><w:jc w:val=\"center\"/></w:pPr>"));
    SetDOCXRunText(P->AddSpan(), QStringLiteral("x"));

    auto* Body = static_cast<TDOCXNode*>(P->Parent());
    auto* Rtl = static_cast<TDOCXPNode*>(Body->AddElement(QStringLiteral("w:p")));
    Rtl->ApplyHTMLParaStyle(Html.Style(QStringLiteral("#r")));
    // In a right-to-left paragraph start is the right side, so the right padding of 7px gives
    // start 105 and the left padding of 5px gives end 75.
    EXPECT_EQ(Rtl->NodebyName(u"w:pPr/w:ind")->Code(), QStringLiteral("<w:ind w:end=\"75\" w:start=\"105\"/>"));
    // A positioned container does not indent its paragraphs.
    auto* Inside = static_cast<TDOCXPNode*>(Body->AddElement(QStringLiteral("w:p")));
    Inside->ApplyHTMLParaStyle(Html.Style(QStringLiteral("#q")));
    EXPECT_EQ(Inside->NodebyName(u"w:pPr/w:ind")->GetAttribute(u"w:start"), QStringLiteral("0"));
    // Without a background on the paragraph or around it no shading element is written at all.
    EXPECT_EQ(Inside->NodebyName(u"w:pPr/w:shd"), nullptr);

    const QString H = BodyHtml(*Doc);
    // 525 twips are 26.25pt, written with one decimal as 26.2pt. The spacing values divide evenly:
    // 180 / 20 = 9pt and 90 / 20 = 4.5pt.
    EXPECT_TRUE(H.contains(QStringLiteral("margin-left:26.2pt;"))) << H.toStdString();
    EXPECT_TRUE(H.contains(QStringLiteral("margin-top:9pt;")));
    EXPECT_TRUE(H.contains(QStringLiteral("margin-bottom:4.5pt;")));
    EXPECT_TRUE(H.contains(QStringLiteral("text-align:center;")));
    EXPECT_TRUE(H.contains(QStringLiteral("background-color:#ff0000;")));
    EXPECT_TRUE(H.contains(QStringLiteral("text-align:right;")));  // "start" of a right-to-left paragraph
    EXPECT_TRUE(H.contains(QStringLiteral(">x</div>")));
}

TEST(DocxWriterSide, RunFromStyledHtml)
{
    TCssTestDocument Html(Page(QStringLiteral(
        "<p><span id=s style=\"font-family:Arial;font-size:16px;color:#102030;background-color:#ffff00;"
        "font-weight:bold;text-decoration:underline;vertical-align:super\">s</span><span id=plain>t</span></p>")));
    const auto Doc = Empty();
    TDOCXRNode* Run = FirstParagraph(*Doc)->AddSpan();
    Run->ApplyHTMLSpanStyle(Html.Style(QStringLiteral("#s")));
    const QString Written = Run->Code();
    // 16px are 12pt, and w:sz counts half-points, hence 24. Colours lose their "#", and the CSS
    // value super becomes superscript.
    EXPECT_EQ(Written, QStringLiteral("<w:r><w:rPr><w:rFonts w:ascii=\"Arial\"/><w:sz w:val=\"24\"/><w:color "
                                      "w:val=\"102030\"/><w:shd w:fill=\"ffff00\"/><w:b w:val=\"1\"/><w:u "
                                      "w:val=\"single\"/><w:vertAlign w:val=\"superscript\"/></w:rPr></w:r>"));
    // Applied again, nothing differs and nothing is written.
    Run->ApplyHTMLSpanStyle(Html.Style(QStringLiteral("#s")));
    // An unchanged result shows that the second call neither duplicates elements nor rewrites
    // them, so a style can be applied repeatedly to the same run.
    EXPECT_EQ(Run->Code(), Written);
    // The run has no text until now, and the rendering below needs some to carry the style.
    SetDOCXRunText(Run, QStringLiteral("s"));

    const QString H = BodyHtml(*Doc);
    for (const char* Part : {"font-weight:bold;", "text-decoration:underline;", "vertical-align:super"})
        EXPECT_TRUE(H.contains(QLatin1StringView(Part))) << Part << '\n' << H.toStdString();
}

TEST(DocxWriterSide, CellFromStyledHtml)
{
    TCssTestDocument Html(Page(QStringLiteral(
        "<table><tr><td id=c style=\"border:2px dashed #0000ff;background-color:#eeeeee;vertical-align:middle;"
        "padding:4px 6px 2px 3px\">c</td><td id=r dir=rtl style=\"padding:0 6px 0 3px\">r</td></tr></table>")));
    const auto Doc = Empty();
    auto* Body = static_cast<TDOCXNode*>(FirstParagraph(*Doc)->Parent());
    auto* Table = static_cast<TDOCXTableNode*>(Body->AddElement(QStringLiteral("w:tbl")));
    // The two columns are created before the row, one for each cell added below.
    Table->AddColumn(0);
    Table->AddColumn(0);
    TDOCXTableRowNode* Row = Table->AddRow();
    TDOCXTableCellNode* Cell = Row->AddCell();
    Cell->ApplyHTMLCellStyle(Html.Style(QStringLiteral("#c")));
    // A 2px border is 1.5pt, or 12 eighths of a point. The padding 4px 6px 2px 3px is in CSS order
    // (top, right, bottom, left), so start is 3 * 15 = 45, end 90, top 60 and bottom 30. The CSS
    // value middle becomes center.
    EXPECT_EQ(
        Cell->Props()->Code(),
        QStringLiteral("<w:tcPr><w:tcBorders><w:top w:color=\"0000ff\" w:sz=\"12\" w:val=\"dashed\"/><w:end "
                       "w:color=\"0000ff\" w:sz=\"12\" w:val=\"dashed\"/><w:bottom w:color=\"0000ff\" w:sz=\"12\" "
                       "w:val=\"dashed\"/><w:start w:color=\"0000ff\" w:sz=\"12\" w:val=\"dashed\"/>"
                       "</w:tcBorders><w:shd w:fill=\"eeeeee\"/><w:vAlign w:val=\"center\"/><w:tcMar><w:start "
                       "w:type=\"dxa\" w:w=\"45\"/><w:end w:type=\"dxa\" w:w=\"90\"/><w:top w:type=\"dxa\" "
                       "w:w=\"60\"/><w:bottom w:type=\"dxa\" w:w=\"30\"/></w:tcMar></w:tcPr>"));
    // A w:tc has to contain at least one paragraph, so both cells get one; here it also carries
    // the text that is looked for below.
    SetDOCXRunText(static_cast<TDOCXPNode*>(Cell->AddElement(QStringLiteral("w:p")))->AddSpan(), QStringLiteral("c"));
    TDOCXTableCellNode* Rtl = Row->AddCell();
    Rtl->ApplyHTMLCellStyle(Html.Style(QStringLiteral("#r")));
    // The cell runs right to left, so start takes the right padding: 6 * 15 = 90.
    EXPECT_EQ(Rtl->NodebyName(u"w:tcPr/w:tcMar/w:start")->GetAttribute(u"w:w"), QStringLiteral("90"));
    EXPECT_EQ(Rtl->NodebyName(u"w:tcPr/w:tcBorders"), nullptr);
    Rtl->AddElement(QStringLiteral("w:p"));

    // On the way back the four equal borders are joined into one border property, and the left
    // padding of 45 twips (2.25pt) is written as 2.2pt.
    const QString H = BodyHtml(*Doc);
    for (const char* Part :
         {"<td style=\"background-color:#eeeeee;border:dashed #0000ff 1.5pt;padding-bottom:1.5pt;padding-left:2.2pt;"
          "padding-right:4.5pt;padding-top:3pt;vertical-align:middle;\">",
          ">c</div></td>"})
        EXPECT_TRUE(H.contains(QLatin1StringView(Part))) << Part << '\n' << H.toStdString();
}
