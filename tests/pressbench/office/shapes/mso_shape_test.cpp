/*
 * Renders DrawingML shapes to HTML and checks the produced text for position, outline, fill,
 * pictures, text and arrowheads. A test writes the shape's XML with the helpers below, wraps it in
 * a TTestShape tied to the fixture's document, and renders it; theme styles and the pattern
 * counter come from that document. Simple boxes and ellipses become styled div elements, while
 * other geometry goes through SVG. Groups and inherited shapes are linked up before rendering,
 * because they decide the final box and outline.
 */
#include "pressbench/css/css_style_set.h"
#include "pressbench/office/shapes/line_ends.h"
#include "shapes_test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString Red = QStringLiteral("<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>");

// The adjust list is left empty, so the preset's own defaults apply.
QString Prst(const QString& Name)
{
    return QStringLiteral("<a:prstGeom prst=\"%1\"><a:avLst/></a:prstGeom>").arg(Name);
}

// Attrs is glued straight to the tag name, so a non-empty value must begin with a space, as in "
// w=\"9525\"". The rotation text handed to TestSp has the same form.
QString Ln(const QString& Attrs, const QString& Inner)
{
    return u"<a:ln"_s + Attrs + u'>' + Inner + u"</a:ln>"_s;
}

// Googletest builds a new fixture for each test, so Doc and its pattern counter start fresh.
// Shapes keep the address of Doc and are locals of the test body, which end before it does.
class DrawingMLShape : public ::testing::Test
{
protected:
    QString Render(TTestShape& Shape, bool WithText = true)
    {
        // Pattern numbers restart with each call, which keeps expected texts independent of
        // earlier renderings. A test of running numbers must pass the document's counter itself.
        int Patterns = 0;
        return Shape.Render(Patterns, WithText);
    }
    TTestDocument Doc;
};

}  // namespace

TEST_F(DrawingMLShape, QuarterTurnInStretchedGroup)
{
    TTestShape Group(QStringLiteral("<xdr:grpSp/>"), &Doc);
    // The child space of 1000000 x 1000000 is stretched to double width, so the scales are 2
    // across and 1 down.
    Group.ChildRect = {0, 0, 1000000, 1000000};
    Group.GroupRect = {0, 0, 2000000, 1000000};
    auto Child = std::make_unique<TTestShape>(
        TestSp(Prst(QStringLiteral("rect")) + Red, 0, 0, 400000, 200000, {}, QStringLiteral(" rot=\"5400000\"")), &Doc);
    // The group takes ownership with AddChild; this plain pointer stays usable as long as Group
    // lives.
    TTestShape* Member = Child.get();
    Group.AddChild(std::move(Child));
    EXPECT_EQ(Group.ChildCount(), 1);
    // Unturned, the child would map to 800000 x 200000. Turned by 90 degrees its width lies along
    // the vertical axis, so it becomes 400000 x 1 wide and 200000 x 2 high. ShapeRect answers in
    // pixels, hence the factor 9525 below, and 400000 / 9525 is the 41.99 px in the HTML.
    const TRectF Box = Member->ShapeRect(Member->OwnProperty(QStringLiteral("xdr:spPr/a:xfrm")));
    // Width from the vertical scale, height from the horizontal one, centred
    // where the mapped box was (400000, 100000).
    EXPECT_NEAR(Box.Left * 9525, 200000, 1);
    EXPECT_NEAR(Box.Right * 9525, 600000, 1);
    EXPECT_NEAR(Box.Top * 9525, -100000, 1);
    EXPECT_NEAR(Box.Bottom * 9525, 300000, 1);
    const QString Html = Render(*Member);
    EXPECT_TRUE(Html.contains(QStringLiteral("width: 41.99px; height:41.99px;"))) << Html.toStdString();
    EXPECT_TRUE(Html.contains(QStringLiteral("transform:matrix("))) << Html.toStdString();
    EXPECT_FALSE(Html.contains(QStringLiteral("transform-origin")));
}

TEST_F(DrawingMLShape, ZeroWidthRotatedLineIsCentred)
{
    TTestShape Line(
        TestSp(Prst(QStringLiteral("line")) + Ln({}, Red), 0, 0, 0, 952500, {}, QStringLiteral(" rot=\"5400000\"")),
        &Doc);
    const QString Html = Render(Line);
    // A box without width needs the turn fixed at its corner by an explicit origin. The square
    // further down, turned by 600000 / 60000 = 10 degrees, has a real box and must do without one.
    EXPECT_TRUE(Html.contains(QStringLiteral("transform-origin:0 0;"))) << Html.toStdString();
    EXPECT_TRUE(Html.contains(QStringLiteral(
        "<svg style=\"position:absolute;height:100;width:0\"><path stroke=\"#FF0000\" stroke-width=\"1\"")))
        << Html.toStdString();
    TTestShape Plain(TestSp(Prst(QStringLiteral("rect")), 0, 0, 952500, 952500, {}, QStringLiteral(" rot=\"600000\"")),
                     &Doc);
    const QString Rotated = Render(Plain);
    EXPECT_TRUE(Rotated.contains(QStringLiteral("left:0px;top:0px;transform:matrix(")));
    EXPECT_FALSE(Rotated.contains(QStringLiteral("transform-origin")));
}

// The shape's own outline wins in both directions: its noFill hides the red line of the layout,
// and its green line shows although the inherited shape has noFill. Presence of the element
// decides, so noFill must not be taken for a missing outline.
TEST_F(DrawingMLShape, NoFillOutlineInheritance)
{
    TTestShape Layout(TestSp(Ln(QStringLiteral(" w=\"12700\""), Red)), &Doc);
    TTestShape Own(TestSp(Prst(QStringLiteral("rect")) + Ln({}, QStringLiteral("<a:noFill/>"))), &Doc);
    // The inherited shape is linked by address and has to outlive the one that refers to it, so it
    // is declared first.
    Own.Inherited = &Layout;
    EXPECT_FALSE(Render(Own).contains(QStringLiteral("border:")));

    TTestShape NoLine(TestSp(Ln({}, QStringLiteral("<a:noFill/>"))), &Doc);
    TTestShape Drawn(TestSp(Prst(QStringLiteral("rect"))
                            + Ln({}, QStringLiteral("<a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill>"))),
                     &Doc);
    Drawn.Inherited = &NoLine;
    EXPECT_TRUE(Render(Drawn).contains(QStringLiteral("border: solid #00FF00 1px;")));
}

TEST_F(DrawingMLShape, StrokeShiftAndDashes)
{
    struct Case
    {
        QString LnAttrs, Dash, Border, Position;
    };
    // The shape sits at 95250, 190500 EMU, which is 10, 20 px. An outline of 19050 EMU is 2 px
    // wide and moves the box out by half of that, to 9, 19, while a 1 px outline leaves it in
    // place. Of the two dash styles, sysDash still comes out solid.
    const Case Cases[] = {
        {"", "", "border: solid #FF0000 1px;", "left:10.000px;top:20.000px;"},
        {" w=\"19050\"", "", "border: solid #FF0000 2px;", "left:9.000px;top:19.000px;"},
        {"", "<a:prstDash val=\"sysDash\"/>", "border: solid #FF0000 1px;", "left:10.000px;"},
        {"", "<a:prstDash val=\"dash\"/>", "border: dashed #FF0000 1px;", "left:10.000px;"},
    };
    for (const Case& C : Cases) {
        TTestShape Shape(TestSp(Prst(QStringLiteral("rect")) + Ln(C.LnAttrs, Red + C.Dash), 95250, 190500), &Doc);
        const QString Html = Render(Shape);
        EXPECT_TRUE(Html.contains(C.Border)) << Html.toStdString();
        EXPECT_TRUE(Html.contains(C.Position)) << Html.toStdString();
    }
}

TEST_F(DrawingMLShape, OuterShadowAndFill)
{
    TTestShape Shape(
        TestSp(Prst(QStringLiteral("ellipse")) + Red
               + QStringLiteral("<a:effectLst><a:outerShdw dir=\"5400000\" dist=\"38100\" blurRad=\"50800\">"
                                "<a:srgbClr val=\"000000\"/></a:outerShdw></a:effectLst>")),
        &Doc);
    const QString Html = Render(Shape);
    // The blur radius of 50800 EMU is 5.33 px, and half of it, 2.67 px, goes into the CSS.
    EXPECT_TRUE(Html.contains(QStringLiteral("box-shadow: 2px 2px 2.67px #000000;"))) << Html.toStdString();
    EXPECT_TRUE(Html.contains(QStringLiteral("background: #FF0000;border-radius: 50%; overflow: hidden;\">")));
    // The ellipse's text box is its inscribed rectangle.
    EXPECT_TRUE(Html.contains(QStringLiteral("flex-direction:column;left:15px;top:7px;width:51px;height:35px;")))
        << Html.toStdString();
}

TEST_F(DrawingMLShape, FillRectangleSummingToOneIgnored)
{
    // Insets of 50 percent from both sides would leave the picture no width, so the rectangle is
    // dropped and the image takes the full 100 x 50. The embed id turns up as the base64 payload,
    // which is why it is spelled as one.
    TTestShape Pic(QStringLiteral("<xdr:pic><xdr:blipFill><a:blip r:embed=\"QUJD\"/><a:stretch>"
                                  "<a:fillRect l=\"50000\" r=\"50000\"/></a:stretch></xdr:blipFill><xdr:spPr><a:xfrm>"
                                  "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"952500\" cy=\"476250\"/></a:xfrm>")
                       + Prst(QStringLiteral("rect")) + QStringLiteral("</xdr:spPr></xdr:pic>"),
                   &Doc);
    const QString Html = Render(Pic);
    EXPECT_FALSE(Html.contains(QStringLiteral("overflow:hidden;")));
    EXPECT_TRUE(Html.contains(QStringLiteral("<img src=\"data:image/png;base64,QUJD\" width=\"100\" height=\"50\"/>")))
        << Html.toStdString();

    TTestShape Inset(QStringLiteral("<xdr:pic><xdr:blipFill><a:blip r:embed=\"QUJD\"/><a:stretch>"
                                    "<a:fillRect l=\"10000\" r=\"10000\"/></a:stretch></xdr:blipFill><xdr:spPr><a:xfrm>"
                                    "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"952500\" cy=\"476250\"/></a:xfrm>")
                         + Prst(QStringLiteral("rect")) + QStringLiteral("</xdr:spPr></xdr:pic>"),
                     &Doc);
    const QString Clipped = Render(Inset);
    // With 10 percent off both sides, the image starts at 10 px and is 80 px wide. The outer div
    // keeps the shape's box and clips.
    EXPECT_TRUE(Clipped.contains(QStringLiteral("<div style=\"position:absolute;left:0px;top:0px;width:100px;"
                                                "height:50px;overflow:hidden;\"><div style=\"position:absolute;"
                                                "left:10px;top:0px;width:80px;height:50px;\"><img src=\"data:image/"
                                                "png;base64,QUJD\" width=\"80\" height=\"50\"/></div></div>")))
        << Clipped.toStdString();
}

TEST_F(DrawingMLShape, CustomGeometryPictures)
{
    // The path's own 100 x 100 grid is spread over a shape of 952500 EMU, which is 100 px a side.
    auto Shape = [&](const QString& Path) {
        return TestSp(u"<a:custGeom><a:pathLst><a:path w=\"100\" h=\"100\">"_s + Path
                          + u"</a:path></a:pathLst></a:custGeom>"_s,
                      0, 0, 952500, 952500, QStringLiteral("<xdr:blipFill><a:blip r:embed=\"UE5H\"/></xdr:blipFill>"));
    };
    TTestShape Rect(Shape(QStringLiteral("<a:moveTo><a:pt x=\"0\" y=\"0\"/></a:moveTo><a:lnTo><a:pt x=\"100\" y=\"0\"/>"
                                         "</a:lnTo><a:lnTo><a:pt x=\"100\" y=\"100\"/></a:lnTo><a:lnTo><a:pt x=\"0\" "
                                         "y=\"100\"/></a:lnTo><a:lnTo><a:pt x=\"0\" y=\"0\"/></a:lnTo><a:close/>")),
                    &Doc);
    const QString Img = Render(Rect);
    // An outline that is just the box can show its picture as a plain image in a clipping div. It
    // has to precede the svg element, so that the outline is painted over the picture.
    EXPECT_FALSE(Img.contains(QStringLiteral("<pattern")));
    EXPECT_TRUE(Img.contains(QStringLiteral("overflow:hidden;\"><img src=\"data:image/png;base64,UE5H\"")))
        << Img.toStdString();
    EXPECT_LT(Img.indexOf(QStringLiteral("<img")), Img.indexOf(QStringLiteral("<svg")));
    // Half a circle, from 180 degrees through another 180. A plain image cannot follow this edge,
    // so the picture becomes a pattern fill.
    TTestShape Arc(Shape(QStringLiteral("<a:moveTo><a:pt x=\"0\" y=\"50\"/></a:moveTo><a:arcTo wR=\"50\" hR=\"50\" "
                                        "stAng=\"10800000\" swAng=\"10800000\"/><a:close/>")),
                   &Doc);
    // The document numbers the patterns of all its shapes.
    QString Pattern;
    Arc.ShapeToHTML(true, nullptr, Doc.PatternCounter, {}, Pattern);
    // The second rendering of the same shape must get a new number, because two patterns sharing
    // an id on one page would clash.
    Arc.ShapeToHTML(true, nullptr, Doc.PatternCounter, {}, Pattern);
    EXPECT_EQ(Doc.PatternCounter, 2);
    EXPECT_TRUE(Pattern.contains(u"<pattern id=\"img2\""_s));
    EXPECT_TRUE(Pattern.contains(QStringLiteral("<image xlink:href=\"data:image/png;base64,UE5H\"")))
        << Pattern.toStdString();
    EXPECT_FALSE(Pattern.contains(QStringLiteral("<img")));
}

TEST_F(DrawingMLShape, PlaceholderTextAndUserDrawn)
{
    const QString Body = QStringLiteral("<xdr:txBody><a:bodyPr/><a:p><a:r><a:t>Hello</a:t></a:r></a:p></xdr:txBody>");
    TTestShape Placeholder(TestSp(Prst(QStringLiteral("rect")) + Red, 0, 0, 952500, 476250, Body), &Doc);
    // Without text the shape's background is still drawn; the placeholder's words alone are left
    // out.
    const QString Hidden = Render(Placeholder, false);
    EXPECT_FALSE(Hidden.contains(QStringLiteral("Hello")));
    EXPECT_TRUE(Hidden.contains(QStringLiteral("background: #FF0000;")));
    EXPECT_TRUE(Render(Placeholder, true).contains(QStringLiteral(">Hello</span>")));
    TTestShape UserDrawn(QStringLiteral("<xdr:sp><xdr:nvSpPr><xdr:nvPr userDrawn=\"1\"/></xdr:nvSpPr><xdr:spPr>")
                             + Prst(QStringLiteral("rect")) + QStringLiteral("</xdr:spPr>") + Body
                             + QStringLiteral("</xdr:sp>"),
                         &Doc);
    // A userDrawn mark makes the text part of the drawing, so it shows even when text is switched
    // off.
    EXPECT_TRUE(Render(UserDrawn, false).contains(QStringLiteral(">Hello</span>")));
}

TEST_F(DrawingMLShape, ShapesThatFitThemselvesToTheirTextGrowDown)
{
    // The stored height of a self-fitting shape is stale (here 0): its text
    // must start at the top inset, not spill above a centred zero-height box.
    const struct
    {
        QString Fit;
        QString Height;
    } Cases[] = {
        {u"<a:spAutoFit/>"_s, u"min-height:"_s},
        {u"<a:normAutofit/>"_s, u";height:"_s},
        {QString(), u";height:"_s},
    };
    for (const auto& C : Cases) {
        const QString Body = u"<xdr:txBody><a:bodyPr anchor=\"ctr\">"_s + C.Fit
                             + u"</a:bodyPr><a:p><a:r><a:t>Grows</a:t></a:r></a:p></xdr:txBody>"_s;
        TTestShape Shape(TestSp(Prst(u"rect"_s), 0, 0, 952500, 0, Body), &Doc);
        const QString Html = Render(Shape);
        const qsizetype Flex = Html.indexOf(u"display:flex"_s);
        ASSERT_GE(Flex, 0) << Html.toStdString();
        // The search covers 160 characters from the flex box on, so that a height elsewhere in the
        // HTML does not satisfy it.
        EXPECT_TRUE(Html.mid(Flex, 160).contains(C.Height)) << C.Fit.toStdString() << Html.toStdString();
        EXPECT_TRUE(Html.contains(u">Grows</span>"_s));
    }
}

TEST_F(DrawingMLShape, PresetGeometryWithLineEnds)
{
    TTestShape Arrow(
        TestSp(Prst(QStringLiteral("straightConnector1"))
               + Ln(QStringLiteral(" w=\"9525\""), Red + QStringLiteral("<a:tailEnd type=\"triangle\"/>"))),
        &Doc);
    const QString Html = Render(Arrow);
    EXPECT_TRUE(Html.contains(QStringLiteral("class=\"oo-shape\" shape-type=\"straightConnector1\"")))
        << Html.toStdString();
    EXPECT_TRUE(Html.contains(QStringLiteral("<path fill=\"#FF0000\" stroke=\"none\" d=\"M 100 50 ")))
        << Html.toStdString();
    // The theme's second line style carries a triangle tail.
    TTestShape Styled(TestSp(Prst(QStringLiteral("line"))), &Doc);
    TOOLineEnd Head, Tail;
    // No style reference means no line end, although the theme has one to offer.
    ReadShapeLineEnds(Styled, Head, Tail);
    EXPECT_EQ(Tail.Kind, 0);
    TTestShape Ref(TestSp(Prst(QStringLiteral("line")), 0, 0, 952500, 0,
                          QStringLiteral("<xdr:style><a:lnRef idx=\"2\">"
                                         "<a:srgbClr val=\"0000FF\"/>"
                                         "</a:lnRef></xdr:style>")),
                   &Doc);
    // Head and Tail are used again, so this call has to overwrite the 0 just read. The rendering
    // below then takes its colour from the reference and its width from the theme, as the shape
    // itself states neither.
    ReadShapeLineEnds(Ref, Head, Tail);
    EXPECT_EQ(Tail.Kind, 1);
    const QString Line = Render(Ref);
    EXPECT_TRUE(Line.contains(QStringLiteral("stroke=\"#0000FF\" stroke-width=\"2.67\""))) << Line.toStdString();
    EXPECT_TRUE(Line.contains(QStringLiteral("<path fill=\"#0000FF\" stroke=\"none\""))) << Line.toStdString();
}

TEST_F(DrawingMLShape, HostileColourSanitised)
{
    // Colour values are copied into attributes and style text, where a quote or semicolon would
    // end the value and start new markup. A triangle is used because its colours go into SVG
    // attributes as well as CSS. The second value contains a double quote, hence the single quotes
    // in its XML.
    TTestShape Shape(TestSp(Prst(QStringLiteral("triangle"))
                            + QStringLiteral("<a:solidFill><a:srgbClr val=\"red;background:url(x)\"/></a:solidFill>")
                            + Ln({}, QStringLiteral("<a:solidFill><a:srgbClr val='0\"onload=\"x'/></a:solidFill>"))),
                     &Doc);
    const QString Html = Render(Shape);
    EXPECT_FALSE(Html.contains(QStringLiteral("url(x)"))) << Html.toStdString();
    EXPECT_FALSE(Html.contains(QStringLiteral("onload"))) << Html.toStdString();
    // The bad colour is dropped, not escaped.
    EXPECT_TRUE(Html.contains(QStringLiteral("shape-fill=\"\"")));
}

TEST_F(DrawingMLShape, GradientFills)
{
    TTestShape Shape(TestSp(QStringLiteral("<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"000000\"/></a:gs>"
                                           "<a:gs pos=\"100000\"><a:srgbClr val=\"FFFFFF\"/></a:gs></a:gsLst>"
                                           "<a:lin ang=\"0\"/></a:gradFill>")
                            + Prst(QStringLiteral("rect"))),
                     &Doc);
    // The rectangle takes its gradient as a CSS background. The triangle below cannot, so it gets
    // a linearGradient element that its path refers to by id.
    EXPECT_TRUE(Render(Shape).contains(QStringLiteral("background: linear-gradient(90deg,#000000 0%,#FFFFFF 100%);")));
    TTestShape Svg(TestSp(QStringLiteral("<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"000000\"/></a:gs>"
                                         "</a:gsLst><a:lin ang=\"0\"/></a:gradFill>")
                          + Prst(QStringLiteral("triangle"))),
                   &Doc);
    const QString Html = Render(Svg);
    EXPECT_TRUE(Html.contains(QStringLiteral("x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"><stop offset=\"0%\" "
                                             "stop-color=\"#000000\"/></linearGradient>")))
        << Html.toStdString();
    EXPECT_TRUE(Html.contains(QStringLiteral("<path fill=\"url(#"))) << Html.toStdString();
}

TEST(DrawingMLShapeRoutines, EllipseTextInsetAndRectanglePaths)
{
    // About 14.6 percent of the length, rounded: 10 gives 1.46 and so 1, 3 gives 0.44 and so 0.
    EXPECT_EQ(EllipseTextInset(10, 0), 1);
    EXPECT_EQ(EllipseTextInset(3, 0), 0);
    EXPECT_EQ(EllipseTextInset(100, 0), 15);
    EXPECT_EQ(EllipseTextInset(100, 50), 0);
    EXPECT_EQ(EllipseTextInset(0, 0), 0);
    EXPECT_TRUE(IsQuarterTurn(5400000));
    // Plus a full turn of 21600000 this is 5397000, which is 3000 units or 0.05 degree short of 90
    // and still accepted. The next value is 4000 off and is not.
    EXPECT_TRUE(IsQuarterTurn(-16203000));
    EXPECT_FALSE(IsQuarterTurn(5404000));
    EXPECT_FALSE(IsQuarterTurn(0));
}
