/*
 * Exercises the setters that build or change a DOCX tree, comparing the XML they produce and
 * reading values back through the getters. Each test loads an almost empty document with one
 * paragraph, takes that paragraph with FirstParagraph and adds runs or tables to it. The last test
 * closes the circle by turning a tree built this way into HTML, without saving it first. The exact
 * XML strings depend on the order of the calls, because new elements are appended as they are set.
 */
#include "docx_tree_test_support.h"

#include "pressbench/office/docx/docx_test_package.h"

#include <gtest/gtest.h>

namespace {

// The style mixes one property that is on with two that amount to nothing, an underline of none
// and an automatic colour, so the getters must tell a property that is present from one that has
// an effect.
const QByteArray Styles =
    DocxPart("w:styles", "<w:style w:styleId=\"Em\"><w:rPr><w:i/><w:u w:val=\"none\"/><w:color w:val=\"auto\"/>"
                         "<w:highlight w:val=\"yellow\"/><w:sz w:val=\"30\"/></w:rPr></w:style>");

std::unique_ptr<TDOCXDocument> EmptyWithStyles()
{
    return LoadDocx(MakeDocx("<w:p/>", {{"word/styles.xml", Styles}}));
}

}  // namespace

TEST(DocxWriterSide, ParagraphOperations)
{
    const auto Doc = EmptyWithStyles();
    TDOCXPNode* P = FirstParagraph(*Doc);
    ASSERT_NE(P, nullptr);
    // The styles part has no Quote; setting a style id doesn't require the style to exist.
    P->SetStyleId(QStringLiteral("Quote"));
    EXPECT_EQ(P->StyleId(), QStringLiteral("Quote"));
    P->SetAlignment(thJustify);
    // Inheriting leaves the earlier w:jc in place, so the XML below still has "both".
    P->SetAlignment(thInherit);
    P->SetShading(0xFF102030);
    P->SetNumId(4);
    P->SetListLevel(1);
    // The order is left, top, right, bottom, in pixels at 15 twips each: 35 gives 525, 12 gives
    // 180, and 6.5 gives 97.5, written as 98. The zero on the right is written out.
    P->SetIndentSpacing({10 + 20 + 5, 12, 0, 6.5});
    // True asks for a column break.
    P->AddLineBreak(true);
    TDOCXRNode* Run = P->AddSpan();
    EXPECT_EQ(Run->Code(), QStringLiteral("<w:r><w:rPr/></w:r>"));
    EXPECT_EQ(P->Code(),
              QStringLiteral("<w:p><w:pPr><w:pStyle w:val=\"Quote\"/><w:jc w:val=\"both\"/><w:shd "
                             "w:fill=\"102030\"/><w:numPr><w:numId w:val=\"4\"/><w:ilvl w:val=\"1\"/>"
                             "</w:numPr><w:ind w:end=\"0\" w:start=\"525\"/><w:spacing w:after=\"98\" "
                             "w:before=\"180\"/></w:pPr><w:br w:type=\"column\"/><w:r><w:rPr/></w:r></w:p>"));
}

TEST(DocxWriterSide, RunQueriesAndSetters)
{
    const auto Doc = EmptyWithStyles();
    TDOCXRNode* Run = FirstParagraph(*Doc)->AddSpan();
    Run->SetStyleId(QStringLiteral("Em"));
    const TDOCXFontStyles Styled{false, true, false, false};
    EXPECT_EQ(Run->RunFontStyles(), Styled);
    // The automatic colour reads as opaque black. The size below is 30 half-points, so 15.
    EXPECT_EQ(Run->RunColor(), 0xFF000000u);
    EXPECT_EQ(Run->RunHighlightColor(), 0xFFFFFF00u);
    EXPECT_DOUBLE_EQ(Run->RunFontSize(), 15);
    Run->SetRunFontStyles({true, true, false, false});
    EXPECT_EQ(Run->Props()->NodebyName(u"w:i"), nullptr);  // already italic: nothing written
    EXPECT_EQ(Run->Props()->NodebyName(u"w:b")->GetAttribute(u"w:val"), QStringLiteral("1"));
    // The highlight is written as the fill of w:shd, since any colour fits there, and from then on
    // it wins over the style's yellow.
    Run->SetRunHighlight(0xFF00FF00);
    EXPECT_EQ(Run->RunHighlightColor(), ParseColor(QStringLiteral("00ff00")));
    // Stored in half-points, 10.5 becomes 21.
    Run->SetRunFontSize(10.5);
    Run->SetRunFont(QStringLiteral("Arial"));
    Run->SetRunColor(0xFFAA0000);
    Run->SetVerticalAlign(vaSuper);
    EXPECT_EQ(Run->RunFontFamily(), QStringLiteral("'Arial'"));
    EXPECT_EQ(
        Run->Props()->Code(),
        QStringLiteral("<w:rPr><w:rStyle w:val=\"Em\"/><w:b w:val=\"1\"/><w:shd w:fill=\"00ff00\"/><w:sz w:val=\"21\"/>"
                       "<w:rFonts w:ascii=\"Arial\"/><w:color w:val=\"aa0000\"/><w:vertAlign w:val=\"superscript\"/>"
                       "</w:rPr>"));
    const auto Plain = LoadDocx(MakeDocx("<w:p><w:r><w:rPr><w:b w:val=\"off\"/></w:rPr></w:r></w:p>"));
    auto* Off = dynamic_cast<TDOCXRNode*>(Plain->MainPart->NodebyName(u"w:body/w:p/w:r"));
    EXPECT_TRUE(Off->RunFontStyles().Bold);
    EXPECT_EQ(LineStyleToDocxBorder(lsGroove), QStringLiteral("threeDEmboss"));
    EXPECT_EQ(LineStyleToDocxBorder(lsHidden | 0x80), QStringLiteral("none"));
}

TEST(DocxWriterSide, RunText)
{
    const auto Doc = EmptyWithStyles();
    TDOCXRNode* Run = FirstParagraph(*Doc)->AddSpan();
    // Each CR LF pair is one break, and the empty line between the two still gets an empty w:t.
    SetDOCXRunText(Run, QStringLiteral("a\r\n\r\nb"));
    EXPECT_EQ(Run->Code(), QStringLiteral("<w:r><w:rPr/><w:t>a</w:t><w:br/><w:t/><w:br/><w:t>b</w:t></w:r>"));
    // Reading stops at the first w:t, so "b" is not returned.
    EXPECT_EQ(DOCXRunText(Run), QStringLiteral("a"));
    SetDOCXRunText(Run, QStringLiteral(" x"));
    // Without xml:space the leading space could be dropped when the XML is read.
    EXPECT_TRUE(Run->Code().contains(QStringLiteral("<w:t xml:space=\"preserve\"> x</w:t>")));
}

TEST(DocxWriterSide, WriterTreeReadsBackAsHtml)
{
    const auto Doc = EmptyWithStyles();
    TDOCXPNode* P = FirstParagraph(*Doc);
    SetDOCXRunText(P->AddSpan(), QStringLiteral("Intro"));
    auto* Body = static_cast<TDOCXNode*>(P->Parent());
    // The cast relies on AddElement choosing the node's class by the element name.
    auto* Table = static_cast<TDOCXTableNode*>(Body->AddElement(QStringLiteral("w:tbl")));
    SetDOCXTableWidth(Table, QStringLiteral("50%"));
    // A width of 0 means no w:w attribute, and 100px becomes 1500 twips.
    Table->AddColumn(0);
    Table->AddColumn(100);
    TDOCXTableRowNode* Row = Table->AddRow();
    TDOCXTableCellNode* Wide = Row->AddCell();
    Wide->SetGridSpan(2);
    Wide->SetShading(0xFFEEEEEE);
    // The order is left, top, right, bottom: 10px is 7.5pt, and 5px is 3.75pt, written as 3.8pt.
    Wide->SetCellMargins(10, 0, 5, 0);
    Wide->SetBorder(QStringLiteral("top"), lsDashed, 0xFF0000FF, 2);
    SetDOCXCellMergeRestart(Wide);
    auto* Text = static_cast<TDOCXPNode*>(Wide->AddElement(QStringLiteral("w:p")));
    SetDOCXRunText(Text->AddSpan(), QStringLiteral("cell"));
    // A w:vMerge without a value continues the merge begun above, so the first cell gets rowspan 2
    // and this row comes out empty.
    Table->AddRow()->AddCell()->Props()->AddElement(QStringLiteral("w:vMerge"));
    EXPECT_EQ(Table->NodebyName(u"w:tblGrid")->Code(),
              QStringLiteral("<w:tblGrid><w:gridCol/><w:gridCol w:w=\"1500\"/></w:tblGrid>"));
    TFastString Html;
    Body->AsHTML(Html);
    const QString H = Html.AsString();
    EXPECT_TRUE(H.contains(QStringLiteral(">Intro</div>"))) << H.toStdString();
    EXPECT_TRUE(H.contains(QStringLiteral("width:50%;")));
    EXPECT_TRUE(H.contains(QStringLiteral("<col/><col width=\"100\"/>")));
    // The cell's own margins read back as its padding.
    EXPECT_TRUE(H.contains(QStringLiteral("<td colspan=\"2\" rowspan=\"2\" style=\"background-color:#eeeeee;"
                                          "border-top:dashed #0000ff 1.5pt;padding-bottom:0pt;padding-left:7.5pt;"
                                          "padding-right:3.8pt;padding-top:0pt;\">")))
        << H.toStdString();
    EXPECT_TRUE(H.contains(QStringLiteral(">cell</div></td></tr><tr></tr></table>")));
}
