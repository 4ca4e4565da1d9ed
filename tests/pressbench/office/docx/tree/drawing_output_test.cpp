// Drawing output: inline wrappers, floats, page-fixed drawings, hoisting
// ahead of the paragraph, story placement in headers and footers, framed
// story paragraphs, and the drawings of LibreOffice and pandoc files.

#include "docx_tree_test_support.h"
#include "drawing_test_support.h"

#include "pressbench/canvas/document_converters.h"
#include "pressbench/office/base/converter_registry.h"
#include "pressbench/svg/image_converter.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Axis is "H" or "V" and completes both the opening and the closing tag name. Inner is either an
// offset from Off() or a wp:align element.
QByteArray Pos(const char* Axis, const char* Rel, const QByteArray& Inner)
{
    return QByteArray("<wp:position") + Axis + " relativeFrom=\"" + Rel + "\">" + Inner + "</wp:position" + Axis + ">";
}

// Whole pixels in, EMU out; a negative value places the drawing above or to the left of its
// reference.
QByteArray Off(int Px)
{
    return "<wp:posOffset>" + QByteArray::number(Px * 9525) + "</wp:posOffset>";
}

QByteArray Ext(int W, int H)
{
    return "<wp:extent cx=\"" + QByteArray::number(W * 9525) + "\" cy=\"" + QByteArray::number(H * 9525) + "\"/>";
}

// A floating drawing whose content is the marker text.
QByteArray Floating(const QByteArray& Attrs, const QByteArray& Children, const char* Marker = "MARK")
{
    // The marker is plain text in the output, so the tests can find where a drawing was written
    // and count how often.
    return AnchorDrawing(Attrs, Children, QByteArray("<w:t>") + Marker + "</w:t>");
}

// Parses the paragraphs below a story root that is tied to Doc but is not one of its package
// parts. The root tag decides whether they are treated as header or footer content. Doc supplies
// the page measures and must outlive the call; the tree itself is gone once the text is returned.
QString RenderStory(TDOCXDocument* Doc, const QByteArray& Paragraphs, const char* Root = "w:hdr")
{
    const QByteArray Xml = QByteArray("<") + Root + " " DRAWING_NS ">" + Paragraphs + "</" + Root + ">";
    const auto Tree = THtXMLNode::CreateWithTag<TDOCXNode>(QString::fromUtf8(Xml), Doc);
    TFastString Out;
    Tree->AsHTML(Out);
    return Out.AsString();
}

}  // namespace

TEST(DocxDrawingOutput, InlineWrapperAndDistances)
{
    // 952500 / 9525 = 100 px and 476250 / 9525 = 50 px. The full tag is compared, so a drawing
    // without distances must not get a margin.
    const QString Html = DrawingHTML({InParagraph(InlineDrawing("952500", "476250", "<w:t>IN</w:t>"))});
    EXPECT_TRUE(Html.contains(
        QStringLiteral("<div style=\"position:relative;display:inline-block;width:100px;height:50px;\">IN</div>")))
        << Html.toStdString();
    // 19050 EMU are 2 px and 9525 are 1 px. The margin follows the CSS order top, right, bottom,
    // left, and the distances not given count as 0.
    const QString Spaced = DrawingHTML({InParagraph("<w:drawing><wp:inline distT=\"19050\" distL=\"9525\">"
                                                    + Ext(100, 50) + "</wp:inline></w:drawing>")});
    EXPECT_TRUE(Spaced.contains(QStringLiteral("width:100px;height:50px;margin:2px 0px 0px 1px;\">")));
}

TEST(DocxDrawingOutput, FloatsAndPageFixedDrawings)
{
    // Positions relative to the page are rewritten relative to the text area, whose margins are 96
    // px here: 200 becomes left:104px, 100 becomes left:4px. Wrapping text on one side floats the
    // drawing to the other. Drawings aligned to the bottom get the bottomanchor class and sheet
    // attributes instead of a top value. In the flow, a distance of 2 px and an offset of 3 px
    // make margin-top:5px, which has to follow the margin shorthand or the shorthand would reset
    // it. A negative offset stays a top value.
    const struct
    {
        const char* Name;
        QByteArray Drawing;
        const char* Expected;
    } Cases[] = {
        {"text on the left: floats right",
         Floating("", Pos("H", "column", Off(10)) + Pos("V", "paragraph", Off(20)) + Ext(100, 50)
                          + "<wp:wrapSquare wrapText=\"left\"/>"),
         "<div style=\"float:right;position:relative;margin-left:10px;margin-top:20px;width:100px;height:50px;\">"},
        {"text on the right: floats left",
         Floating("", Pos("H", "column", Off(0)) + Pos("V", "paragraph", Off(0)) + Ext(100, 50)
                          + "<wp:wrapSquare wrapText=\"right\"/>"),
         "<div style=\"float:left;position:relative;left:0px;top:0px;width:100px;height:50px;\">"},
        {"both sides at the right margin",
         Floating("", Pos("H", "rightMargin", "<wp:align>left</wp:align>") + Pos("V", "paragraph", Off(5)) + Ext(10, 10)
                          + "<wp:wrapSquare wrapText=\"bothSides\"/>"),
         "<div style=\"float:right;position:relative;right:-96px;top:5px;"},
        {"both sides, page bottom: sheet edge",
         Floating("", Pos("H", "page", Off(200)) + Pos("V", "page", "<wp:align>bottom</wp:align>") + Ext(10, 10)
                          + "<wp:wrapSquare wrapText=\"bothSides\"/>"),
         "<div class=\"bottomanchor\" data-dud-sheet-fixed=\"1\" data-dud-sheet-edge=\"1\" "
         "style=\"position:absolute;left:104px;width:10px;height:10px;\">"},
        {"no wrap, margin bottom: sheet fixed only",
         Floating("", Pos("H", "margin", Off(0)) + Pos("V", "margin", "<wp:align>bottom</wp:align>") + Ext(10, 10)
                          + "<wp:wrapNone/>"),
         "<div class=\"bottomanchor\" data-dud-sheet-fixed=\"1\" style=\"left:-96px;width:10px;height:10px;\">"},
        {"top and bottom, page both ways",
         Floating("", Pos("H", "page", Off(100)) + Pos("V", "page", Off(200)) + Ext(10, 10) + "<wp:wrapTopAndBottom/>"),
         "<div style=\"position:absolute;left:4px;top:104px;width:10px;height:10px;\">"},
        // The text below a drawing placed down from its paragraph follows
        // the drawing: the offset is a margin, the distance added to it.
        {"top and bottom in the flow",
         Floating("",
                  Pos("H", "column", Off(0)) + Pos("V", "paragraph", Off(3)) + Ext(10, 10) + "<wp:wrapTopAndBottom/>"),
         "<div style=\"position:relative;left:0px;width:10px;height:10px;margin-top:3px;\">"},
        {"top and bottom in the flow, with a distance",
         Floating("distT=\"19050\"",
                  Pos("H", "column", Off(0)) + Pos("V", "paragraph", Off(3)) + Ext(10, 10) + "<wp:wrapTopAndBottom/>"),
         "<div style=\"position:relative;left:0px;width:10px;height:10px;margin:2px 0px 0px 0px;margin-top:5px;\">"},
        {"top and bottom, above its paragraph",
         Floating("",
                  Pos("H", "column", Off(0)) + Pos("V", "paragraph", Off(-4)) + Ext(10, 10) + "<wp:wrapTopAndBottom/>"),
         "<div style=\"position:relative;left:0px;top:-4px;width:10px;height:10px;\">"},
        {"both sides, aligned right in the column: floats right",
         Floating("", Pos("H", "column", "<wp:align>right</wp:align>") + Pos("V", "paragraph", Off(5)) + Ext(10, 10)
                          + "<wp:wrapSquare wrapText=\"bothSides\"/>"),
         "<div style=\"float:right;position:relative;right:0px;top:5px;width:10px;height:10px;\">"},
        {"both sides, aligned right between the margins: floats right",
         Floating("", Pos("H", "margin", "<wp:align>right</wp:align>") + Pos("V", "paragraph", Off(5)) + Ext(10, 10)
                          + "<wp:wrapSquare wrapText=\"bothSides\"/>"),
         "<div style=\"float:right;position:relative;right:0px;top:5px;width:10px;height:10px;\">"},
    };
    for (const auto& Case : Cases) {
        const QString Html = DrawingHTML({InParagraph(Case.Drawing)});
        EXPECT_TRUE(Html.contains(QString::fromUtf8(Case.Expected))) << Case.Name << "\n" << Html.toStdString();
        // A drawing can be written in its run or moved elsewhere; a count of one shows that it is
        // neither lost nor written in both places.
        EXPECT_EQ(Html.count(QStringLiteral("MARK")), 1) << Case.Name;
    }
}

TEST(DocxDrawingOutput, WrapNoneDrawingsAreHoistedOnce)
{
    // wp:wrapNone takes the drawing out of the text flow, which is what makes it a candidate for
    // hoisting. behindDoc gives it the negative z-index of the wrapper.
    const QByteArray Drawing = Floating("behindDoc=\"1\"", Pos("H", "column", Off(10)) + Pos("V", "paragraph", Off(20))
                                                               + Ext(100, 50) + "<wp:wrapNone/>");
    const QString Html =
        DrawingHTML({"<w:p><w:r><w:t>before</w:t></w:r><w:r>" + Drawing + "</w:r><w:r><w:t>after</w:t></w:r></w:p>"});
    // The count has to go with the order check below: indexOf gives -1 for a missing marker, and
    // -1 would pass as being before the text.
    EXPECT_EQ(Html.count(QStringLiteral("MARK")), 1);
    // The wrapper is the first thing inside the paragraph's div and spans its full width; the
    // drawing's own offset of 10 px is on the inner div. The doubled semicolon is part of the
    // exact output.
    EXPECT_TRUE(Html.contains(QStringLiteral("<div class=\"docpara \"><div style=\"position:absolute;width:100%;"
                                             "z-index:-10;;left:0px;\"><div style=\"position:absolute;left:10px;")))
        << Html.toStdString();
    EXPECT_LT(Html.indexOf(QStringLiteral("MARK")), Html.indexOf(QStringLiteral("before")));
    // Behind a page break, and in a hidden run, the drawing stays where it is.
    const QString Broken =
        DrawingHTML({"<w:p><w:r><w:t>before</w:t><w:br w:type=\"page\"/></w:r><w:r>" + Drawing + "</w:r></w:p>"});
    EXPECT_EQ(Broken.count(QStringLiteral("MARK")), 1);
    EXPECT_GT(Broken.indexOf(QStringLiteral("MARK")), Broken.indexOf(QStringLiteral("before")));
    // The greater-than check also fails when the marker is missing, so a drawing in a hidden run
    // has to be written, only not ahead of the text.
    const QString Hidden =
        DrawingHTML({"<w:p><w:r><w:t>before</w:t></w:r><w:r><w:rPr><w:vanish/></w:rPr>" + Drawing + "</w:r></w:p>"});
    EXPECT_GT(Hidden.indexOf(QStringLiteral("MARK")), Hidden.indexOf(QStringLiteral("before")));
    // The hoisting walk makes the alternate content's choice.
    const QString Alternate =
        DrawingHTML({"<w:p><w:r><w:t>before</w:t></w:r><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\">" + Drawing
                     + "</mc:Choice><mc:Fallback><w:t>LEGACY</w:t></mc:Fallback></mc:AlternateContent></w:r></w:p>"});
    EXPECT_EQ(Alternate.count(QStringLiteral("MARK")), 1);
    EXPECT_FALSE(Alternate.contains(QStringLiteral("LEGACY")));
    EXPECT_LT(Alternate.indexOf(QStringLiteral("MARK")), Alternate.indexOf(QStringLiteral("before")));
    // A square-wrapped body drawing has no wrapper and no stacking.
    const QString Square = DrawingHTML(
        {InParagraph(Floating("behindDoc=\"1\"", Pos("H", "column", Off(0)) + Pos("V", "paragraph", Off(0))
                                                     + Ext(10, 10) + "<wp:wrapSquare wrapText=\"bothSides\"/>"))});
    EXPECT_FALSE(Square.contains(QStringLiteral("z-index")));
    EXPECT_FALSE(Square.contains(QStringLiteral("width:100%")));
}

TEST(DocxDrawingOutput, QuarterTurnedPictureSwapsTheDrawingBox)
{
    // Rotation is given in 60000ths of a degree, so 5400000 is 90 degrees. The turned picture
    // needs a box of 100 x 200, and the drawing reserves that instead of its declared 200 x 100.
    const QString Html = DrawingHTML(
        {InParagraph(InlineDrawing(QByteArray::number(Px(200)), QByteArray::number(Px(100)),
                                   PictureGraphic("rIdX", Xfrm(0, 0, Px(200), Px(100), "rot=\"5400000\""))))});
    EXPECT_TRUE(Html.contains(QStringLiteral("display:inline-block;height:200px;width:100px;"))) << Html.toStdString();
}

TEST(DocxDrawingOutput, StoryPlacementInHeadersAndFooters)
{
    // The document is only a carrier for the default page setup; the stories are rendered against
    // it one after another.
    const auto Doc = LoadDrawingDocx({"<w:p/>"});
    const QByteArray PageFixed = Floating("", Pos("H", "page", Off(200)) + Pos("V", "page", Off(900)) + Ext(100, 50)
                                                  + "<wp:wrapSquare wrapText=\"bothSides\"/>");
    // Footers are measured from below: the drawing ends at 900 + 50 = 950 px, 106 px above the end
    // of a letter sheet of 1056 px. Taking off the 48 px between the sheet edge and the footer
    // leaves bottom:58px. The left value is 200 - 96 = 104 as in the body.
    const QString Footer = RenderStory(Doc.get(), "<w:p>" + ("<w:r>" + PageFixed + "</w:r>") + "</w:p>", "w:ftr");
    EXPECT_TRUE(Footer.contains(QStringLiteral("<div style=\"position:absolute;left:104px;bottom:58px;width:100px;"
                                               "height:50px;\">MARK</div>")))
        << Footer.toStdString();
    const QByteArray Top = Floating("", Pos("H", "page", Off(200)) + Pos("V", "page", Off(100)) + Ext(100, 50)
                                            + "<wp:wrapSquare wrapText=\"bothSides\"/>");
    // Headers are measured from above: 100 px from the page edge less the 48 px at which the
    // header starts gives top:52px.
    const QString Header = RenderStory(Doc.get(), "<w:p><w:r>" + Top + "</w:r></w:p>");
    EXPECT_TRUE(Header.contains(QStringLiteral("<div style=\"position:absolute;left:104px;top:52px;")))
        << Header.toStdString();
    EXPECT_EQ(Header.count(QStringLiteral("MARK")), 1);
    // Paragraph-anchored square-wrapped story drawings: the wrapper with
    // behindDoc stacking, and one height holder per side.
    const QByteArray Beside = Pos("H", "margin", Off(0)) + Pos("V", "paragraph", Off(0)) + Ext(50, 20)
                              + "<wp:wrapSquare wrapText=\"bothSides\"/>";
    const QString Floats = RenderStory(Doc.get(), "<w:p><w:pPr/><w:r><w:t>text</w:t></w:r><w:r>"
                                                      + Floating("behindDoc=\"1\"", Beside, "ONE") + "</w:r><w:r>"
                                                      + Floating("behindDoc=\"1\"", Beside, "TWO") + "</w:r></w:p>");
    // Both drawings get a wrapper of their own, at -100 rather than the -10 used for the body
    // drawing above.
    EXPECT_EQ(Floats.count(QStringLiteral("z-index:-100;")), 2) << Floats.toStdString();
    // The wrappers are absolute and take up no room, so an element of zero width and the drawing's
    // height of 20 px keeps the space. Both drawings lie on the same side and share one.
    EXPECT_EQ(Floats.count(QStringLiteral("width:0px;height:20px;")), 1);
    // The wrapper covers the whole page width of 816 px and starts 96 px left of the text, at the
    // edge of the sheet.
    EXPECT_TRUE(
        Floats.contains(QStringLiteral("<div style=\"position:absolute;width:816px;z-index:-100;;left:-96px\">")));
    EXPECT_EQ(Floats.count(QStringLiteral("ONE")), 1);
    // The second drawing follows the text in the source, so being found before it shows that it
    // was moved ahead.
    EXPECT_LT(Floats.indexOf(QStringLiteral("TWO")), Floats.indexOf(QStringLiteral("text")));
}

TEST(DocxDrawingOutput, FramedParagraphsInHeaders)
{
    const auto Doc = LoadDrawingDocx({"<w:p/>"});
    // Builds a story whose first paragraph has the given frame, with After placed behind it as its
    // next sibling. The style is returned and the alignment comes back through Align. P points
    // into Tree and must not leave the lambda.
    auto Frame = [&Doc](const QByteArray& FrameAttrs, const QByteArray& After, QString& Align, const char* Root) {
        const QByteArray Xml = QByteArray("<") + Root + " " DRAWING_NS "><w:p><w:pPr><w:framePr " + FrameAttrs
                               + "/></w:pPr></w:p>" + After + "</" + Root + ">";
        const auto Tree = THtXMLNode::CreateWithTag<TDOCXNode>(QString::fromUtf8(Xml), Doc.get());
        auto* P = NthNode<TDOCXPNode>(Tree.get(), u"w:p");
        QString Style;
        HeaderFooterFrameStyle(P, P->FrameProps(), Align, Style);
        return Style;
    };
    QString Align;
    // The width is that of the text area, 816 - 2 * 96 = 624 px. The alignment is not part of the
    // style but handed back separately, for the paragraph to apply.
    EXPECT_EQ(Frame("w:y=\"100\" w:xAlign=\"right\" w:hAnchor=\"margin\"", "", Align, "w:hdr"),
              QStringLiteral("position:absolute;left:0px;width:624px;"));
    EXPECT_EQ(Align, QStringLiteral("right"));
    // x and w are twips written as pixels, 15 to the pixel: 1500 / 15 - 96 = 4 and 3000 / 15 =
    // 200. y and h are written as points, 20 twips each: 1440 / 20 = 72, less the 36 pt to the
    // edge of the page, gives 36, and 600 / 20 = 30.
    EXPECT_EQ(Frame("w:y=\"1440\" w:x=\"1500\" w:hAnchor=\"page\" w:vAnchor=\"page\" w:w=\"3000\" w:h=\"600\"", "",
                    Align, "w:ftr"),
              QStringLiteral("position:absolute;left:4px;top:36pt;width:200px;height:30pt;"));
    // Align still held "right" from the call before, so the function has to clear it when the
    // frame has no alignment.
    EXPECT_TRUE(Align.isEmpty());
    // The next paragraph carries the same frame attributes, so both belong to one frame and no
    // alignment is reported for the first alone.
    EXPECT_EQ(Frame("w:y=\"100\" w:xAlign=\"center\"",
                    "<w:p><w:pPr><w:framePr w:y=\"100\" w:xAlign=\"center\"/>"
                    "</w:pPr></w:p>",
                    Align, "w:hdr"),
              QStringLiteral("position:absolute;left:0px;width:624px;"));
    EXPECT_TRUE(Align.isEmpty()) << "a frame shared with the next paragraph keeps its alignment";
    // An empty style means that the paragraph is not placed as a frame. This holds without w:y,
    // for drop caps, and outside headers and footers.
    EXPECT_TRUE(Frame("w:xAlign=\"right\"", "", Align, "w:hdr").isEmpty()) << "no w:y";
    EXPECT_TRUE(Frame("w:y=\"1\" w:dropCap=\"drop\"", "", Align, "w:hdr").isEmpty());
    EXPECT_TRUE(Frame("w:y=\"1\"", "", Align, "w:body").isEmpty());
    // Through the paragraph: the header frame places the paragraph.
    const QString Html = RenderStory(
        Doc.get(), "<w:p><w:pPr><w:framePr w:y=\"100\" w:xAlign=\"right\" w:hAnchor=\"margin\"/></w:pPr><w:r>"
                   "<w:t>framed</w:t></w:r></w:p>");
    EXPECT_TRUE(Html.contains(QStringLiteral("<div style=\"position:absolute;left:0px;width:624px;\">")))
        << Html.toStdString();
    EXPECT_TRUE(Html.contains(QStringLiteral("text-align:right;")));
}

TEST(DocxDrawingOutput, LibreOfficeDrawingsLandAtTheirPagePositions)
{
    // The .fodt of make_drawing_fixtures.sh puts the picture at 3 cm x 4 cm
    // and the rectangle at 10 cm x 4 cm from the page's corner.
    StartDrawingTests();
    // Loaded by hand instead of through DrawingHTML because the margins of the document are needed
    // below to turn CSS positions back into page positions.
    TDOCXDocument Doc;
    Doc.LoadfromBytes(Fixture("lo_drawings.docx"));
    const QString Html = Doc.HTML.AsString();
    const QRegularExpression Placed(
        QStringLiteral("<div style=\"position:absolute;left:([-0-9.]+)px;top:([-0-9.]+)px;"));
    // The search starts at the first section, so drawings written before it, such as those of the
    // header, do not shift the expected sequence.
    auto It = Placed.globalMatch(Html, Html.indexOf(QStringLiteral("<doc-section")));
    // Pixels per centimetre at 96 dpi, about 37.8; 3 cm is then 113.4 px.
    const double Cm = 96 / 2.54;
    const struct
    {
        double X, Y;
    } Expected[] = {{3 * Cm, 4 * Cm}, {10 * Cm, 4 * Cm}, {3 * Cm, 9 * Cm}, {10 * Cm, 9 * Cm}, {3 * Cm, 14 * Cm}};
    for (const auto& E : Expected) {
        // The matches are compared in document order. The fatal check stops the test before next()
        // is called on an iterator that has run out.
        ASSERT_TRUE(It.hasNext()) << Html.toStdString();
        const auto M = It.next();
        // Written positions count from the text area, so the margin is added to get back to the
        // page corner. The tolerance of one pixel covers rounding in the file and in the output.
        EXPECT_NEAR(M.captured(1).toDouble() + Doc.MarginLeft, E.X, 1);
        EXPECT_NEAR(M.captured(2).toDouble() + Doc.MarginTop, E.Y, 1);
    }
    for (const char* Text : {"<img alt=\"\" style=\"position: relative;left: 0px; top: 0px; width: 151px;",
                             "background:#ff0000;", "Boxed words", "Text box words", "border-radius:50%",
                             "<svg style=\"position:absolute\"><path fill=\"none\"", "Drawings of the first page."})
        EXPECT_TRUE(Html.contains(QString::fromUtf8(Text))) << Text;
    EXPECT_FALSE(Html.contains(QStringLiteral("v:shape"))) << "the legacy fallbacks are not written";
    // The header's shape, 12 cm right of the column, is written ahead of the
    // header text in a frame over the whole page width.
    const QRegularExpression Story(
        QStringLiteral("<div style=\"position:absolute;width:793px;z-index:-10;;left:([-0-9.]+)"
                       "px\"><div style=\"position:absolute;left:([0-9.]+)px;"));
    const auto M = Story.match(Html);
    ASSERT_TRUE(M.hasMatch()) << Html.toStdString();
    // Outer offset, left margin and inner offset add up to the distance from the page edge: 14 cm,
    // that is 12 cm from a column starting at 2 cm.
    EXPECT_NEAR(M.captured(1).toDouble() + Doc.PageMargins[0] + M.captured(2).toDouble(), 14 * Cm, 1);
    EXPECT_LT(M.capturedStart(), Html.indexOf(QStringLiteral("Header shape")));
    // Together with the check above this gives the order wrapper, shape text, header text.
    EXPECT_LT(Html.indexOf(QStringLiteral("Header shape")), Html.indexOf(QStringLiteral("Running header")));
}

TEST(DocxDrawingOutput, RealFilesThroughTheRegistry)
{
    StartDrawingTests();
    // Unlike the tests above, this one goes through the public conversion entry point, so the
    // format and the picture converter have to be registered first.
    RegisterOfficeConverters({{QStringLiteral("DOCX"), [] { return std::make_shared<TDOCXConverterInt>(); }}});
    THtDocumentConverter::RegisterPictova(std::make_shared<THtImageConverter>());
    // The buffer gets its data before it is opened, because QBuffer ignores setData while open. It
    // only has to live for the call, since the result is returned as a string.
    auto Convert = [](const QByteArray& Bytes) {
        QBuffer Input;
        Input.setData(Bytes);
        Input.open(QIODevice::ReadOnly);
        return THtDocumentConverter::StreamtoHTML(Input, QStringLiteral("DOCX"));
    };
    const QString Pandoc = Convert(Fixture("pandoc_picture.docx"));
    EXPECT_TRUE(Pandoc.contains(QStringLiteral("<div style=\"position:relative;display:inline-block;width:151.2px;"
                                               "height:75.6px;\"><img alt=\"\"")))
        << Pandoc.toStdString();
    EXPECT_TRUE(Pandoc.contains(QStringLiteral("src=\"data:image/bitmap;base64,iVBOR")));
    EXPECT_TRUE(Pandoc.contains(QStringLiteral("Closing paragraph after the picture.")));
    const QString Office = Convert(Fixture("lo_drawings.docx"));
    // The body: from its section to the next running header.
    const qsizetype Start = Office.indexOf(QStringLiteral("<doc-section"));
    // Counting in this slice keeps whatever the running headers draw out of the five.
    const QString Body = Office.mid(Start, Office.indexOf(QStringLiteral("pageheader"), Start) - Start);
    EXPECT_EQ(Body.count(QStringLiteral("class=\"shape\"")), 5);
    EXPECT_TRUE(Office.contains(QStringLiteral("Header shape")));
    EXPECT_TRUE(Office.contains(QStringLiteral("Boxed words")));
    // The picture converter is taken out again for the tests that follow. The checks above are all
    // non-fatal, so a failure does not leave the test before this line.
    THtDocumentConverter::UnRegisterPictova();
}
