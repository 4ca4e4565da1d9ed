// Word-processing shapes: CSS rectangles and ellipses, the line SVG,
// presets and custom geometry through the geometry renderer, fills, text
// padding, transforms, theme references and malformed integers.

#include "drawing_test_support.h"

#include "pressbench/canvas/document_converters.h"
#include "pressbench/office/base/converter_registry.h"
#include "pressbench/svg/image_converter.h"

#include <gtest/gtest.h>

namespace {

// Wraps a word-processing shape. SpPrInner follows the transform inside the shape properties and
// holds geometry, fill and outline; Rest follows the properties and holds style, text box and body
// properties. W and H are pixels and set the shape's own size only.
QByteArray Shape(const QByteArray& SpPrInner, const QByteArray& Rest = QByteArray(), int W = 100, int H = 50,
                 const QByteArray& XfrmAttrs = QByteArray())
{
    return "<a:graphic><a:graphicData><wps:wsp><wps:spPr>" + Xfrm(0, 0, Px(W), Px(H), XfrmAttrs) + SpPrInner
           + "</wps:spPr>" + Rest + "</wps:wsp></a:graphicData></a:graphic>";
}

QString ShapeHTML(const QByteArray& Graphic, const TDrawingPackage& Extra = {})
{
    // Works on a copy, so one package with its theme or pictures can serve several shapes. The
    // drawing around the shape is always 100 x 50 px, whatever size the shape has, and comes
    // before any body the caller gave.
    TDrawingPackage P = Extra;
    P.Body = InParagraph(InlineDrawing("952500", "476250", Graphic)) + P.Body;
    return DrawingHTML(P);
}

// Shared by the tests that only need some visible fill.
const QByteArray RedFill = "<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>";
// The smallest theme that covers references: two fills, a solid one and a gradient, and one line
// of 3175 EMU, a third of a pixel. phClr stands for the colour that the referring shape supplies.
const QByteArray Theme =
    "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:themeElements>"
    "<a:clrScheme><a:accent1><a:srgbClr val=\"112233\"/></a:accent1></a:clrScheme><a:fmtScheme>"
    "<a:fillStyleLst><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
    "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:schemeClr val=\"phClr\"/></a:gs><a:gs pos=\"100000\">"
    "<a:srgbClr val=\"FFFFFF\"/></a:gs></a:gsLst><a:lin ang=\"0\"/></a:gradFill></a:fillStyleLst>"
    "<a:lnStyleLst><a:ln w=\"3175\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:ln></a:lnStyleLst>"
    "</a:fmtScheme></a:themeElements></a:theme>";

}  // namespace

// Rectangles and ellipses are written as plain CSS boxes. The first row therefore forbids an svg
// element as well as asking for background and border.
TEST(DocxWordShapes, CssRectanglesEllipsesAndOutlines)
{
    const struct
    {
        const char* Name;
        QByteArray Graphic;
        // Fragments that must all occur, in any order. An outline of 3175 EMU would be 0.33 px but
        // is expected as 1 px, and so is one without a width.
        std::vector<const char*> Present;
        // Fragments that must not occur. A colour value with further CSS in it is dropped as a
        // whole: not even its F00 may end up as a background.
        std::vector<const char*> Absent;
    } Cases[] = {
        {"red rectangle with a black outline",
         Shape("<a:prstGeom prst=\"rect\"/>" + RedFill
               + "<a:ln w=\"9525\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln>"),
         {"<div class=\"shape\" style=\"position:relative;text-align:left;left:0px;top:0px;width: 100px; height:50px;",
          "background:#FF0000;", "border:solid #000000 1px;"},
         {"<svg"}},
        {"no-fill outline", Shape("<a:prstGeom prst=\"rect\"/><a:ln w=\"9525\"><a:noFill/></a:ln>"), {}, {"border:"}},
        {"third-of-a-pixel outline drawn 1 px",
         Shape("<a:prstGeom prst=\"rect\"/><a:ln w=\"3175\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill>"
               "</a:ln>"),
         {"border:solid #000000 1px;"},
         {}},
        {"dashed outline",
         Shape("<a:prstGeom prst=\"rect\"/><a:ln><a:solidFill><a:srgbClr val=\"00FF00\"/>"
               "</a:solidFill><a:prstDash val=\"dash\"/></a:ln>"),
         {"border:dashed #00FF00 1px;"},
         {}},
        {"ellipse", Shape("<a:prstGeom prst=\"ellipse\"/>" + RedFill), {"border-radius:50%;overflow:hidden;"}, {}},
        {"colour injection dropped",
         Shape("<a:prstGeom prst=\"rect\"/><a:solidFill><a:srgbClr val=\"F00;background:url(x)\"/></a:solidFill>"),
         {},
         {"url(x)", "background:"}},
        {"vertical text",
         Shape("<a:prstGeom prst=\"rect\"/>", "<wps:bodyPr vert=\"vert270\"/>"),
         {"writing-mode:vertical-lr;"},
         {}},
        {"no geometry", Shape(""), {"padding:5px 5px 5px 5px;", "\">\r\n</div>"}, {}},
    };
    for (const auto& Case : Cases) {
        // The whole HTML is searched, paragraph included, so the fragments have to be specific to
        // the shape.
        const QString Html = ShapeHTML(Case.Graphic);
        for (const char* Text : Case.Present)
            EXPECT_TRUE(Html.contains(QString::fromUtf8(Text))) << Case.Name << ": " << Text << "\n"
                                                                << Html.toStdString();
        for (const char* Text : Case.Absent)
            EXPECT_FALSE(Html.contains(QString::fromUtf8(Text))) << Case.Name << ": " << Text;
    }
}

// Text in an ellipse must keep clear of the corners. The largest rectangle inside leaves about
// 14.64 % free on each side: 29.29 px of 200 and 14.64 px of 100. With the usual text padding of
// 10 and 5 px that makes 39.29 and 19.64, written as 39 and 20.
TEST(DocxWordShapes, EllipseTextStaysInsideTheInscribedRectangle)
{
    const QString Html = ShapeHTML(Shape("<a:prstGeom prst=\"ellipse\"/>",
                                         "<wps:txbx><w:txbxContent><w:p><w:r><w:t>Round</w:t></w:r></w:p>"
                                         "</w:txbxContent></wps:txbx><wps:bodyPr/>",
                                         200, 100));
    EXPECT_TRUE(Html.contains(QStringLiteral("padding:20px 39px 20px 39px;"))) << Html.toStdString();
    EXPECT_TRUE(Html.contains(QStringLiteral("Round")));
}

// The paragraphs of a text box in a list item are a story of their own:
// the list goes on around the drawing, its items stay items.
TEST(DocxWordShapes, TextBoxInAListItemKeepsTheListWhole)
{
    // One decimal list with a single level; the items below refer to it as number 1.
    const QByteArray Numbering =
        DocxPart("w:numbering", "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"decimal\"/>"
                                "<w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum><w:num w:numId=\"1\">"
                                "<w:abstractNumId w:val=\"1\"/></w:num>");
    // All three paragraphs are built alike, so they belong to one list and a break in it can only
    // come from the drawing in the second.
    const auto Item = [](const QByteArray& Runs) {
        return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>" + Runs + "</w:p>";
    };
    const QByteArray Box = InlineDrawing("952500", "476250",
                                         Shape("<a:prstGeom prst=\"rect\"/>",
                                               "<wps:txbx><w:txbxContent><w:p><w:r><w:t>Boxed</w:t></w:r></w:p>"
                                               "</w:txbxContent></wps:txbx><wps:bodyPr/>"));
    TDrawingPackage P;
    P.Body = Item("<w:r><w:t>one</w:t></w:r>") + Item("<w:r>" + Box + "</w:r><w:r><w:t>two</w:t></w:r>")
             + Item("<w:r><w:t>three</w:t></w:r>");
    P.Parts = {{"word/numbering.xml", Numbering}};
    const QString Html = DrawingHTML(P);
    // Paragraphs of the text box are no list items. If they ended the list, the third item would
    // open a second one and both counts would be 2.
    EXPECT_EQ(Html.count(QStringLiteral("<ol ")), 1) << Html.toStdString();
    EXPECT_EQ(Html.count(QStringLiteral("</ol>")), 1) << Html.toStdString();
    // The text after the box still belongs to its item, and the next item follows directly within
    // the same list.
    EXPECT_TRUE(Html.contains(QStringLiteral("two</li><li class=\"docpara \">three</li></ol>"))) << Html.toStdString();
}

// The expected strings are in CSS order: top, right, bottom, left. A text box gets 5 px above and
// below and 10 px at the sides by default, a shape without one gets 5 px all round.
TEST(DocxWordShapes, TextBoxPadding)
{
    const struct
    {
        // The second row mixes all sources: tIns 95250 is 10 px, lIns is 0, the malformed rIns
        // counts 0 and not the default 10, and the missing bIns keeps its 5. Together that reads
        // 10, 0, 5, 0.
        QByteArray Rest;
        const char* Padding;
    } Cases[] = {
        {"<wps:txbx><w:txbxContent/></wps:txbx><wps:bodyPr/>", "padding:5px 10px 5px 10px;"},
        {"<wps:txbx><w:txbxContent/></wps:txbx><wps:bodyPr lIns=\"0\" tIns=\"95250\" rIns=\"x\"/>",
         "padding:10px 0px 5px 0px;"},
        {"<wps:bodyPr/>", "padding:5px 5px 5px 5px;"},
    };
    for (const auto& Case : Cases)
        EXPECT_TRUE(
            ShapeHTML(Shape("<a:prstGeom prst=\"rect\"/>", Case.Rest)).contains(QString::fromUtf8(Case.Padding)))
            << Case.Padding;
}

// A line is drawn as an SVG path from corner to corner of the shape, so the 100 x 50 size shows up
// in the path itself. The width of 19050 EMU gives a stroke of 2.
TEST(DocxWordShapes, LinesAndArrowheads)
{
    const QByteArray Blue = "<a:solidFill><a:srgbClr val=\"0000FF\"/></a:solidFill>";
    const QString Plain = ShapeHTML(Shape("<a:prstGeom prst=\"line\"/><a:ln w=\"19050\">" + Blue + "</a:ln>"));
    EXPECT_TRUE(Plain.contains(QStringLiteral("<svg style=\"position:absolute\"><path fill=\"none\" stroke-width=\"2\" "
                                              "stroke=\"#0000FF\" d=\"M0 0 l 100 50\"/>"
                                              "</svg>")))
        << Plain.toStdString();
    const QString Arrow = ShapeHTML(
        Shape("<a:prstGeom prst=\"line\"/><a:ln w=\"19050\">" + Blue + "<a:tailEnd type=\"triangle\"/></a:ln>"));
    // An arrowhead adds at least one path to that of the line. The exact number is left open.
    EXPECT_GE(Arrow.count(QStringLiteral("<path")), 2) << Arrow.toStdString();
    const QString Hidden = ShapeHTML(
        Shape("<a:prstGeom prst=\"line\"/><a:ln w=\"19050\"><a:noFill/><a:tailEnd type=\"triangle\"/></a:ln>"));
    // With no line fill the arrowhead must vanish too, so the single path of the line is all that
    // remains.
    EXPECT_EQ(Hidden.count(QStringLiteral("<path")), 1) << Hidden.toStdString();
    // A zero-height line rotated by 45 degrees turns about its centre.
    const QString Turned =
        ShapeHTML(Shape("<a:prstGeom prst=\"line\"/><a:ln>" + Blue + "</a:ln>", "", 100, 0, "rot=\"2700000\""));
    // 2700000 is 45 degrees in 60000ths. With a height of 0 the turn is written as a matrix about
    // the corner, so the matrix has to carry the shift to the centre.
    EXPECT_TRUE(Turned.contains(QStringLiteral("transform-origin:0px 0px;transform:matrix("))) << Turned.toStdString();
}

// Geometry that CSS cannot draw goes to SVG. Three inputs are tried: a known preset with text, a
// path of its own and a preset name that does not exist.
TEST(DocxWordShapes, PresetsAndCustomGeometryThroughTheGeometryRenderer)
{
    const QString Star = ShapeHTML(Shape("<a:prstGeom prst=\"star5\"><a:avLst/></a:prstGeom>" + RedFill,
                                         "<wps:txbx><w:txbxContent><w:p><w:r><w:t>Starred</w:t></w:r></w:p>"
                                         "</w:txbxContent></wps:txbx><wps:bodyPr/>"));
    EXPECT_TRUE(Star.contains(QStringLiteral("<svg"))) << Star.toStdString();
    EXPECT_EQ(Star.count(QStringLiteral("Starred")), 1);
    // The text must come before the closing svg tag, that is inside the drawing, and the count
    // above makes sure it is not written a second time after it.
    EXPECT_LT(Star.indexOf(QStringLiteral("Starred")), Star.indexOf(QStringLiteral("</svg>")));
    EXPECT_TRUE(Star.contains(QStringLiteral("padding:0px 0px 0px 0px;")));
    const QString Custom = ShapeHTML(
        Shape("<a:custGeom><a:pathLst><a:path w=\"100\" h=\"100\"><a:moveTo><a:pt x=\"0\" y=\"0\"/></a:moveTo>"
              "<a:lnTo><a:pt x=\"100\" y=\"100\"/></a:lnTo></a:path></a:pathLst></a:custGeom>"
              "<a:ln w=\"38100\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln>"));
    // The outline of 38100 EMU is 4 px wide and half of it lies outside the path, so the drawing
    // moves 2 px up and left to keep it whole.
    EXPECT_TRUE(Custom.contains(QStringLiteral("left:-2px;top:-2px;"))) << Custom.toStdString();
    EXPECT_TRUE(Custom.contains(QStringLiteral("<path")));
    const QString Unknown = ShapeHTML(Shape("<a:prstGeom prst=\"noSuchShape\"/>", "<wps:txbx><w:txbxContent><w:p>"
                                                                                  "<w:r><w:t>Kept</w:t></w:r></w:p>"
                                                                                  "</w:txbxContent></wps:txbx>"));
    // An unknown preset draws nothing, yet its text must not be lost.
    EXPECT_FALSE(Unknown.contains(QStringLiteral("<svg")));
    EXPECT_TRUE(Unknown.contains(QStringLiteral("Kept")));
}

// Stops and rectangles are in thousandths of a percent, so 20000 is 20 % and 100000 is 100 %. A
// fill rectangle with only l moves the centre sideways to 20 % and leaves it at 50 % vertically. A
// path without stops still gives a gradient, just with no colours.
TEST(DocxWordShapes, GradientFills)
{
    const struct
    {
        QByteArray Fill;
        // An angle of 0 in DrawingML runs from left to right, which CSS calls 90deg.
        const char* Css;
    } Cases[] = {
        {"<a:gradFill><a:path path=\"circle\"/></a:gradFill>", "background:radial-gradient(circle at center);"},
        {"<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs></a:gsLst><a:path path=\"circle\">"
         "<a:fillToRect l=\"20000\"/></a:path></a:gradFill>",
         "background:radial-gradient(circle at 20% 50%,#FF0000 0%);"},
        {"<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs><a:gs pos=\"100000\">"
         "<a:srgbClr val=\"0000FF\"/></a:gs></a:gsLst><a:lin ang=\"0\"/></a:gradFill>",
         "background:linear-gradient(90deg,#FF0000 0%,#0000FF 100%);"},
    };
    for (const auto& Case : Cases) {
        const QString Html = ShapeHTML(Shape("<a:prstGeom prst=\"rect\"/>" + Case.Fill));
        EXPECT_TRUE(Html.contains(QString::fromUtf8(Case.Css))) << Case.Css << "\n" << Html.toStdString();
    }
}

TEST(DocxWordShapes, ThemeReferences)
{
    TDrawingPackage P;
    P.Theme = Theme;
    const QByteArray Style = "<wps:style><a:lnRef idx=\"1\"><a:srgbClr val=\"00FF00\"/></a:lnRef>"
                             "<a:fillRef idx=\"2\"><a:srgbClr val=\"FF0000\"/></a:fillRef></wps:style>";
    const QString Themed = ShapeHTML(Shape("<a:prstGeom prst=\"rect\"/><a:ln/>", Style), P);
    // A line width taken from the theme keeps its fraction, 3175 / 9525 written as .3, while the
    // same width given on the shape itself comes out as 1 px.
    EXPECT_TRUE(Themed.contains(QStringLiteral("border:solid #00FF00 .3px;"))) << Themed.toStdString();
    EXPECT_TRUE(Themed.contains(QStringLiteral("background:linear-gradient(90deg,#FF0000 0%,#FFFFFF 100%);")))
        << Themed.toStdString();
    // The theme has one line and two fills, so 7 and 9 point past the end. Such a reference must
    // leave the shape without border and gradient, not fall back to another entry.
    const QByteArray OutOfRange = "<wps:style><a:lnRef idx=\"7\"><a:srgbClr val=\"00FF00\"/></a:lnRef>"
                                  "<a:fillRef idx=\"9\"><a:srgbClr val=\"FF0000\"/></a:fillRef></wps:style>";
    const QString None = ShapeHTML(Shape("<a:prstGeom prst=\"rect\"/><a:ln/>", OutOfRange), P);
    EXPECT_FALSE(None.contains(QStringLiteral("border:"))) << None.toStdString();
    EXPECT_FALSE(None.contains(QStringLiteral("gradient")));
}

// Flips alone are written as a scale and a turn as a matrix. Both "1" and "true" switch a flip on,
// "off" does not.
TEST(DocxWordShapes, RotationAndFlips)
{
    const struct
    {
        QByteArray Attrs;
        // Null means that no transform may be written at all, as for a turn of 0 without a flip.
        const char* Transform;
    } Cases[] = {
        {"flipH=\"1\"", "transform: scale(-1,1);"},
        {"flipV=\"true\"", "transform: scale(1,-1);"},
        {"rot=\"5400000\"", "transform:matrix("},
        {"rot=\"0\" flipH=\"off\"", nullptr},
    };
    for (const auto& Case : Cases) {
        const QString Html = ShapeHTML(Shape("<a:prstGeom prst=\"rect\"/>", "", 100, 50, Case.Attrs));
        if (Case.Transform)
            EXPECT_TRUE(Html.contains(QString::fromUtf8(Case.Transform))) << Case.Attrs.constData() << "\n"
                                                                          << Html.toStdString();
        else
            EXPECT_FALSE(Html.contains(QStringLiteral("transform"))) << Case.Attrs.constData();
    }
}

TEST(DocxWordShapes, PictureFills)
{
    StartDrawingTests();
    // The image converter is registered for the whole process, not for this test alone, and the
    // picture checks down to the removal run with it in place.
    THtDocumentConverter::RegisterPictova(std::make_shared<THtImageConverter>());
    TDrawingPackage P;
    // The target is relative to word/, while the part below needs its full name. Both must name
    // the same file for the picture to be found.
    P.Relations = {{"rIdPic", "media/image1.png"}};
    P.Parts = {{"word/media/image1.png", TinyPng()}};
    auto Fill = [](const QByteArray& BlipInner, const QByteArray& FillInner = QByteArray()) {
        return Shape("<a:prstGeom prst=\"rect\"/><a:blipFill><a:blip r:embed=\"rIdPic\">" + BlipInner + "</a:blip>"
                     + FillInner + "</a:blipFill>");
    };
    // Without any change to the picture its bytes must reach the HTML untouched, which is why the
    // data can be compared with the encoded original.
    const QString Plain = ShapeHTML(Fill(""), P);
    const QString Base64 = QString::fromLatin1(TinyPng().toBase64());
    EXPECT_TRUE(Plain.contains(QStringLiteral("<img alt=\"\" style=\"position:absolute;max-width:100%;max-height:100%;"
                                              "width:100px;height:50px;\" src=\"data:image/PNG;base64,")
                               + Base64))
        << Plain.toStdString();
    // The amount is in thousandths of a percent: 50000 is half opaque.
    EXPECT_TRUE(ShapeHTML(Fill("<a:alphaModFix amt=\"50000\"/>"), P).contains(QStringLiteral("opacity:.5;")));
    // Cutting 10 % off each side leaves 80 % to fill 100 px, so the whole picture is 100 / 0.8 =
    // 125 px wide. It moves left by 10 % of that, 12.5 px, and the box around it hides the rest.
    const QString Cropped = ShapeHTML(Fill("", "<a:srcRect l=\"10000\" r=\"10000\"/>"), P);
    EXPECT_TRUE(
        Cropped.contains(QStringLiteral("overflow:hidden;width:100px;height:50px;\"><img alt=\"\" "
                                        "style=\"position:relative;left:-12.5px;top:0px;width:125px;height:50px;")))
        << Cropped.toStdString();
    // Red is replaced by red with alpha 0. The single pixel of the picture is red, so the picture
    // has to be written anew and its data must differ.
    const QString Changed = ShapeHTML(Fill("<a:clrChange><a:clrFrom><a:srgbClr val=\"FF0000\"/></a:clrFrom><a:clrTo>"
                                           "<a:srgbClr val=\"FF0000\"><a:alpha val=\"0\"/></a:srgbClr></a:clrTo>"
                                           "</a:clrChange>"),
                                      P);
    EXPECT_TRUE(Changed.contains(QStringLiteral("src=\"data:image/PNG;base64,")));
    EXPECT_FALSE(Changed.contains(Base64)) << "the red pixel was made transparent";
    // Only EXPECT checks come before this, so a failed one does not skip the removal. The two
    // checks that follow do without the image converter.
    THtDocumentConverter::UnRegisterPictova();
    // A missing relationship writes no picture.
    EXPECT_FALSE(
        ShapeHTML(Shape("<a:prstGeom prst=\"rect\"/><a:blipFill><a:blip r:embed=\"rIdNone\"/></a:blipFill>"), P)
            .contains(QStringLiteral("<img")));
    // An extension that would leave the attribute is escaped.
    TDrawingPackage Odd;
    // The entity is read as a quote, so the extension is really pn"g, as in the part's name below.
    // In the HTML it is put in capitals and must be escaped again, or it would end the src
    // attribute early.
    Odd.Relations = {{"rIdPic", "media/x.pn&quot;g"}};
    Odd.Parts = {{"word/media/x.pn\"g", TinyPng()}};
    const QString Escaped = ShapeHTML(Fill(""), Odd);
    EXPECT_TRUE(Escaped.contains(QStringLiteral("data:image/PN&quot;G;base64,"))) << Escaped.toStdString();
}

// Numbers in transforms, stops, outlines and fill rectangles must be integers, so even 1.5 is
// refused. This is stricter than for anchor offsets and text insets, where a malformed number
// counts 0.
TEST(DocxWordShapes, MalformedIntegerEndsTheConversion)
{
    const struct
    {
        const char* Name;
        QByteArray Graphic;
    } Cases[] = {
        {"offset", "<a:graphic><a:graphicData><wps:wsp><wps:spPr><a:xfrm><a:off x=\"1x\" y=\"0\"/>"
                   "<a:ext cx=\"10\" cy=\"10\"/></a:xfrm><a:prstGeom prst=\"rect\"/></wps:spPr></wps:wsp>"
                   "</a:graphicData></a:graphic>"},
        {"extent", "<a:graphic><a:graphicData><wps:wsp><wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
                   "<a:ext cx=\"\" cy=\"10\"/></a:xfrm><a:prstGeom prst=\"rect\"/></wps:spPr></wps:wsp>"
                   "</a:graphicData></a:graphic>"},
        {"gradient stop", Shape("<a:prstGeom prst=\"rect\"/><a:gradFill><a:gsLst><a:gs pos=\"half\">"
                                "<a:srgbClr val=\"FF0000\"/></a:gs></a:gsLst></a:gradFill>")},
        {"outline width", Shape("<a:prstGeom prst=\"rect\"/><a:ln w=\"thick\"/>")},
        {"fill rectangle", Shape("<a:prstGeom prst=\"rect\"/><a:gradFill><a:path path=\"circle\">"
                                 "<a:fillToRect l=\"1.5\"/></a:path></a:gradFill>")},
    };
    // Called here because LoadDocx() is used directly below, without the helper that does the
    // start-up.
    StartDrawingTests();
    // Makes the format known by name, which the call of StreamtoHTML() further down needs to find
    // its converter.
    RegisterOfficeConverters({{QStringLiteral("DOCX"), [] { return std::make_shared<TDOCXConverterInt>(); }}});
    THtDocumentConverter::RegisterPictova(std::make_shared<THtImageConverter>());
    for (const auto& Case : Cases) {
        const QByteArray Bytes = MakeDrawingDocx({InParagraph(InlineDrawing("95250", "95250", Case.Graphic))});
        // The direct way must let the exception through to the caller.
        EXPECT_THROW(LoadDocx(Bytes), EConvertError) << Case.Name;
        QBuffer Input;
        Input.setData(Bytes);
        // The buffer has to be open for reading before the converter gets it.
        Input.open(QIODevice::ReadOnly);
        QString Html;
        // Both outcomes are accepted here, an exception or a normal return. If one is thrown, its
        // message must name the bad integer.
        try {
            Html = THtDocumentConverter::StreamtoHTML(Input, QStringLiteral("DOCX"));
        } catch (const EConvertError& E) {
            EXPECT_TRUE(QString::fromUtf8(E.what()).contains(QStringLiteral("is not a valid integer value")))
                << Case.Name;
        }
        // Holds for both outcomes: after an exception the string was never assigned, and a normal
        // return must not bring half a document.
        EXPECT_TRUE(Html.isEmpty()) << Case.Name;
    }
    // Takes the process-wide registration back, so that tests run later do not depend on this one.
    THtDocumentConverter::UnRegisterPictova();
}
