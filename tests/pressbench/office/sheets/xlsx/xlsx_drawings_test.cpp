// Worksheet drawings: pictures filling their anchor cell or positioned,
// shapes, groups, hidden objects and rows, cropped pictures.

#include "xlsx_test_package.h"

#include "pressbench/office/sheets/xlsx/xlsx_drawings.h"

#include <gtest/gtest.h>

using namespace xlsxtest;

namespace {

// Pastes drawing XML from small fragments into an in-memory workbook and checks the HTML that ends
// up in the anchor cells. Anchor wraps an object made by Picture, Shape or Group, WithDrawing
// packs the result with its relationships and loads it, and Markup reads one cell's drawing markup
// back. The fragments use the prefixes xdr, a and r without declaring them, so the drawing's root
// element has to carry these declarations.
const QByteArray DrawingNs = "xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
                             "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                             "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// Cells are counted from 0 and both ends belong to the anchor: 1, 1 to 3, 5 covers 3 columns and 5
// rows.
QByteArray Anchor(int FromCol, int FromRow, int ToCol, int ToRow, const QByteArray& Object)
{
    const auto End = [](const char* Tag, int Col, int Row) {
        return QByteArray("<xdr:") + Tag + "><xdr:col>" + QByteArray::number(Col)
               + "</xdr:col><xdr:colOff>95250</xdr:colOff>"
                 "<xdr:row>"
               + QByteArray::number(Row) + "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:" + Tag + ">";
    };
    return "<xdr:twoCellAnchor>" + End("from", FromCol, FromRow) + End("to", ToCol, ToRow) + Object
           + "<xdr:clientData/></xdr:twoCellAnchor>";
}

// At 9525 units per pixel the default size is 100 by 50 pixels. Extra lands between the blip and
// the stretch, the place of a crop rectangle.
QByteArray Picture(const QByteArray& Extra = {}, const QByteArray& Ext = "<a:ext cx=\"952500\" cy=\"476250\"/>")
{
    return "<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"1\" name=\"p\"/><xdr:cNvPicPr/></xdr:nvPicPr><xdr:blipFill>"
           "<a:blip r:embed=\"rId1\"/>"
           + Extra + "<a:stretch/></xdr:blipFill><xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>" + Ext
           + "</a:xfrm><a:prstGeom prst=\"rect\"/></xdr:spPr></xdr:pic>";
}

// Hidden is pasted as a raw attribute and needs its leading space; Extension becomes a child of
// the same cNvPr element.
QByteArray Shape(const QByteArray& Text, const QByteArray& Hidden = {}, const QByteArray& Extension = {})
{
    return "<xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"2\" name=\"s\"" + Hidden + ">" + Extension
           + "</xdr:cNvPr><xdr:cNvSpPr/>"
             "</xdr:nvSpPr><xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"952500\" cy=\"476250\"/></a:xfrm>"
             "<a:prstGeom prst=\"rect\"/><a:solidFill><a:srgbClr val=\"729fcf\"/></a:solidFill></xdr:spPr>"
             "<xdr:txBody><a:bodyPr/><a:p><a:r><a:t>"
           + Text + "</a:t></a:r></a:p></xdr:txBody></xdr:sp>";
}

// Members are measured in the space of ChExt and drawn in that of Ext, so Ext / ChExt is their
// scale on each axis.
QByteArray Group(const QByteArray& Ext, const QByteArray& ChExt, const QByteArray& Members)
{
    return "<xdr:grpSp><xdr:nvGrpSpPr><xdr:cNvPr id=\"3\" name=\"g\"/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr><xdr:grpSpPr>"
           "<a:xfrm><a:off x=\"0\" y=\"0\"/>"
           + Ext + "<a:chOff x=\"0\" y=\"0\"/>" + ChExt + "</a:xfrm></xdr:grpSpPr>" + Members + "</xdr:grpSp>";
}

// One sheet with rows 1 to 8 (row 3 hidden when asked) and the drawing.
std::unique_ptr<TXLSXDocument> WithDrawing(const QByteArray& Anchors, bool HiddenRow = false, bool Embed = true,
                                           const QString& ImagePath = {}, int Drawings = 1)
{
    QByteArray Rows;
    for (int r = 1; r <= 8; ++r)
        Rows += "<row r=\"" + QByteArray::number(r) + "\"" + (HiddenRow && r == 3 ? " hidden=\"1\"" : "") + "><c r=\"A"
                + QByteArray::number(r) + "\"><v>1</v></c></row>";
    // The new variable is already in scope inside its own initializer and hides the helper of the
    // same name, so the call needs its namespace.
    const QByteArray Sheet = "<worksheet " + MainNs + ">" + xlsxtest::Sheet(Rows)
                             + QByteArray("<drawing r:id=\"rId1\"/>").repeated(Drawings) + "</worksheet>";
    // The quote in the picture's name is an entity in the relationship but a plain character in
    // the archive, so the target must be decoded before the part can be found.
    const QByteArray Package = MakeZipArchive(
        {{QStringLiteral("xl/workbook.xml"),
          "<workbook " + MainNs + "><sheets><sheet name=\"A\" r:id=\"rId1\"/></sheets></workbook>"},
         {QStringLiteral("xl/_rels/workbook.xml.rels"), Rels(1)},
         {QStringLiteral("xl/worksheets/sheet1.xml"), Sheet},
         {QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels"),
          "<Relationships><Relationship Id=\"rId1\" Type=\"d\" Target=\"../drawings/drawing1.xml\"/></Relationships>"},
         {QStringLiteral("xl/drawings/drawing1.xml"), "<xdr:wsDr " + DrawingNs + ">" + Anchors + "</xdr:wsDr>"},
         {QStringLiteral("xl/drawings/_rels/drawing1.xml.rels"),
          "<Relationships><Relationship Id=\"rId1\" Type=\"i\" Target=\"../media/a&quot;b.png\"/></Relationships>"},
         {QStringLiteral("xl/media/a\"b.png"), "PNGDATA"}});
    return Load(Package, false, [Embed, ImagePath](TXLSXDocument& D) {
        D.EmbedImages = Embed;
        D.ImagePath = ImagePath;
    });
}

// An absent cell and a cell without drawings both give an empty string, so the isEmpty checks
// accept either.
QString Markup(const TXLSXDocument& Doc, int Row, int Column)
{
    const TExcelCell* Cell = CellAt(Doc, 0, Row, Column);
    return Cell ? Cell->AnchorHtml : QString();
}

}  // namespace

TEST(XlsxDrawings, PictureFillsItsAnchorCell)
{
    const auto Doc = WithDrawing(Anchor(1, 1, 3, 5, Picture()));
    // Data is written in column A only, so B2 exists just to hold the anchor's markup.
    const TExcelCell* B2 = CellAt(*Doc, 0, 1, 1);
    ASSERT_NE(B2, nullptr);
    EXPECT_EQ(B2->AnchorHtml, QStringLiteral("<img alt=\"\" style=\"width:100%; max-height:100%\" src=\"data:image/"
                                             "bitmap;base64,")
                                  + QString::fromLatin1(QByteArray("PNGDATA").toBase64()) + QStringLiteral("\">"));
    EXPECT_EQ(B2->AnchorColumns, 3);
    EXPECT_EQ(B2->AnchorRows, 5);
    // The anchor ends at row index 5, so the drawing needs 6 rows.
    EXPECT_EQ(Doc->Sheet(0).DrawingRows, 6);
}

// A picture right of the cells keeps the columns it covers and its rows
// their shown height: its box is as large as the cells under it, and the
// sheet (so its page) reaches as far.
TEST(XlsxDrawings, PictureBeyondTheCellsKeepsItsColumnsAndRows)
{
    auto Doc = WithDrawing(Anchor(4, 1, 7, 5, Picture()));
    TExcelSheet& S = Doc->Sheet(0);
    QString Html;
    S.GetHTML(Html);
    // The expected box takes rows as at least 16 pixels high. It spans columns 4 to 7 and rows 1
    // to 5, so 4 widths by 5 heights.
    const int Row = std::max(S.DefaultRowHeight, 16);
    EXPECT_TRUE(
        Html.contains(QStringLiteral("<div style=\"position:absolute;width:%1px;height:%2px;left:0px;top:0px;\">")
                          .arg(4 * S.DefaultColumnWidth)
                          .arg(5 * Row)))
        << Html.toStdString();
    EXPECT_EQ(Html.count(QStringLiteral("<col ")), 8);
}

// Positioned cells are placed again on every page: only the cell whose
// drawings are placed from it is one.
TEST(XlsxDrawings, OnlyTheCellHoldingADrawingIsPositioned)
{
    const auto Doc = WithDrawing(Anchor(1, 1, 3, 5, Picture()));
    QString Html, Css;
    Doc->GetHTML(Html);
    Doc->GetStyles(Css);
    EXPECT_EQ(Html.count(u"position:relative"), 1) << Html.toStdString();
    EXPECT_LT(Html.indexOf(u"position:relative"), Html.indexOf(u"<img"));
    // Finds the second table row and its first cell; the positioned cell must come after that
    // point, so it is not in the first row.
    EXPECT_GT(Html.indexOf(u"position:relative"), Html.indexOf(u"<td", Html.indexOf(u"<tr", Html.indexOf(u"<tr") + 1)));
    // A style sheet rule could position other cells too, so the property has to stay inline.
    EXPECT_FALSE(Css.contains(u"position:relative")) << Css.toStdString();
}

TEST(XlsxDrawings, ShapeAfterAPictureMakesThePicturePositioned)
{
    // Both objects start in B2, so the picture loses its fill-the-cell form and gets its own 100
    // by 50 box.
    const auto Doc = WithDrawing(Anchor(1, 1, 3, 5, Picture()) + Anchor(1, 1, 2, 2, Shape("over")));
    const QString Html = Markup(*Doc, 1, 1);
    EXPECT_FALSE(Html.startsWith(QStringLiteral("<img alt=\"\" style=\"width:100%")));
    EXPECT_TRUE(Html.contains(QStringLiteral("<img alt=\"\" style=\"position:absolute;left:0px;top:0px;width:100px;"
                                             "height:50px;\"")))
        << Html.toStdString();
    EXPECT_TRUE(Html.contains(QStringLiteral(">over</span>")));
    // Where positioned objects overlap, the later one in the markup is painted on top, so the
    // drawing's order must survive.
    EXPECT_LT(Html.indexOf(QStringLiteral("<img")), Html.indexOf(QStringLiteral("over")));
}

TEST(XlsxDrawings, HiddenRowsAndHiddenObjects)
{
    // From a hidden row to the next visible one; dropped when all are hidden.
    const auto Moved = WithDrawing(Anchor(1, 2, 2, 4, Shape("moved")) + Anchor(4, 2, 5, 2, Shape("dropped")), true);
    // The hidden row 3 has index 2. The first anchor covers 2 to 4 and moves to 3; the second
    // covers only 2 and has no row to move to.
    EXPECT_TRUE(Markup(*Moved, 3, 1).contains(QStringLiteral("moved")));
    EXPECT_TRUE(Markup(*Moved, 2, 4).isEmpty());
    EXPECT_TRUE(Markup(*Moved, 3, 4).isEmpty());
    // A compatExt entry keeps a shape despite its hidden attribute; the hidden shape without one
    // is dropped.
    const QByteArray Legacy =
        "<a:extLst><a:ext uri=\"x\"><a14:compatExt xmlns:a14=\"y\" spid=\"1\"/></a:ext></a:extLst>";
    const auto Hidden = WithDrawing(Anchor(1, 1, 2, 2, Shape("", " hidden=\"1\""))
                                    + Anchor(4, 1, 5, 2, Shape("legacy", " hidden=\"1\"", Legacy)));
    EXPECT_TRUE(Markup(*Hidden, 1, 1).isEmpty());
    EXPECT_TRUE(Markup(*Hidden, 1, 4).contains(QStringLiteral("legacy")));
}

TEST(XlsxDrawings, Groups)
{
    const QByteArray Member = Shape("member");
    // chExt cx 0: scale 1 on that axis; ext cx 0: the group is dropped.
    const auto Doc = WithDrawing(
        Anchor(1, 1, 2, 2, Group("<a:ext cx=\"952500\" cy=\"952500\"/>", "<a:chExt cx=\"0\" cy=\"476250\"/>", Member))
        + Anchor(4, 1, 5, 2, Group("<a:ext cx=\"0\" cy=\"952500\"/>", "<a:chExt cx=\"952500\" cy=\"952500\"/>", Member))
        + Anchor(
            1, 5, 2, 6,
            Group("<a:ext cx=\"952500\" cy=\"952500\"/>", "<a:chExt cx=\"952500\" cy=\"952500\"/>",
                  Group("<a:ext cx=\"952500\" cy=\"952500\"/>", "<a:chExt cx=\"952500\" cy=\"952500\"/>", Member))));
    // Vertically the scale is 952500 / 476250 = 2, so the 100 by 50 member becomes 100 by 100.
    // Horizontally the child extent of 0 cannot be a divisor, and the width stays as it is.
    const QString Scaled = Markup(*Doc, 1, 1);
    EXPECT_TRUE(Scaled.contains(QStringLiteral("member")));
    EXPECT_TRUE(Scaled.contains(QStringLiteral("width: 100px; height:100px;"))) << Scaled.toStdString();
    EXPECT_TRUE(Markup(*Doc, 1, 4).isEmpty());
    EXPECT_TRUE(Markup(*Doc, 5, 1).contains(QStringLiteral("member")));
}

TEST(XlsxDrawings, ChartsAddNothing)
{
    const auto Doc = WithDrawing(Anchor(1, 1, 3, 7,
                                        "<xdr:graphicFrame><a:graphic><a:graphicData><c:chart "
                                        "xmlns:c=\"c\" r:id=\"rId2\"/></a:graphicData></a:graphic>"
                                        "</xdr:graphicFrame>"));
    EXPECT_TRUE(Markup(*Doc, 1, 1).isEmpty());
    // The anchor reaches row index 7, but an object that yields no markup must not lengthen the
    // sheet.
    EXPECT_EQ(Doc->Sheet(0).DrawingRows, 0);
}

TEST(XlsxDrawings, CroppedPicture)
{
    const auto Doc =
        WithDrawing(Anchor(1, 1, 3, 5, Shape("first"))
                    + Anchor(1, 1, 3, 5, Picture("<a:srcRect l=\"10000\" t=\"10000\" r=\"10000\" b=\"10000\"/>")));
    // The shape ahead of the picture puts it into positioned form. Cropping 10 percent (10000)
    // from each side leaves 80 percent for the 100 by 50 box, so the full picture is 100 / 0.8 =
    // 125 by 62.5, shifted by a tenth of that: 12.5 and 6.25.
    const QString Html = Markup(*Doc, 1, 1);
    EXPECT_TRUE(Html.contains(QStringLiteral("<div style=\"position:absolute;left:0px;top:0px;width:100px;height:50px;"
                                             "overflow:hidden;\"><img alt=\"\" style=\"position:absolute;left:-12.5px;"
                                             "top:-6.25px;width:125px;height:62.5px;\"")))
        << Html.toStdString();
}

TEST(XlsxDrawings, LinkedPictureNamesAreEscaped)
{
    // With embedding off, the source is ImagePath plus the bare file name. A raw quote in it would
    // end the src attribute early.
    const auto Doc = WithDrawing(Anchor(1, 1, 3, 5, Picture()), false, false, QStringLiteral("img/"));
    EXPECT_EQ(Markup(*Doc, 1, 1), QStringLiteral("<img alt=\"\" style=\"width:100%; max-height:100%\" loading=\"lazy\" "
                                                 "src=\"img/a&quot;b.png\">"));
}

TEST(XlsxDrawings, EmuRoutines)
{
    EXPECT_FLOAT_EQ(EMUToPixels(9525), 1.0f);
    const auto Node = THtXMLNode::Create(QStringLiteral("<a:ext cx=\"12700000000\" cy=\"x\"/>"));
    // This value does not fit in 32 bits, so it must be read as a 64-bit integer. Text that is no
    // number and an absent attribute both give 0.
    EXPECT_EQ(GetEMUAttr(Node.get(), QStringLiteral("cx")), 12700000000LL);
    EXPECT_EQ(GetEMUAttr(Node.get(), QStringLiteral("cy")), 0);
    EXPECT_EQ(GetEMUAttr(Node.get(), QStringLiteral("none")), 0);
}

TEST(XlsxDrawings, OneDrawingPartPerSheet)
{
    // A second drawing element is not read again.
    const auto Doc = WithDrawing(Anchor(1, 1, 2, 2, Shape("once")), false, true, {}, 3);
    // The three elements name the same relationship; reading each would put the shape into the
    // cell three times.
    EXPECT_EQ(Markup(*Doc, 1, 1).count(QStringLiteral("once")), 1);
}
