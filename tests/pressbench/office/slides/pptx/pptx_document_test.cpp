/*
 * Builds small presentations in memory, loads them and checks the slide chain, the resolved
 * colours and the HTML. A test fills PptxBuilder's fields, sometimes patches the XML of a slide
 * already added, and then either renders at once or loads the document to look at its slides,
 * layouts and masters. Settings that act on rendering are changed between loading and rendering,
 * while the slide limit must stand before loading. The conversion report and the diagram switch
 * outlive a single document, so the tests that touch them reset them. Lengths in the XML are in
 * EMU, 9525 to a pixel.
 */
#include "pptx_test_support.h"
#include "pressbench/canvas/conversion_report.h"
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/office/shapes/diagram_switch.h"

#include <gtest/gtest.h>

using namespace pptxtest;
using namespace Qt::StringLiterals;

namespace {

const QString TitlePh = u"<p:ph type=\"title\"/>"_s;

// A square of 952500 EMU, which is 100 pixels a side. Tests give each shape its own colour and
// then look for that colour in the HTML to learn whether the shape was drawn.
QString SolidSp(const QString& Color, const QString& Ph = {})
{
    return Sp(Ph, Xfrm(0, 0, 952500, 952500), {},
              u"<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val=\""_s + Color
                  + u"\"/></a:solidFill>"_s);
}

// A background element to be placed by WithBackground, which finds its place by matching the exact
// start of the shape tree.
QString Solid(const QString& Color)
{
    return u"<p:bg><p:bgPr><a:solidFill><a:srgbClr val=\""_s + Color + u"\"/></a:solidFill></p:bgPr></p:bg>"_s;
}

}  // namespace

TEST(PptxDocument, NoMasterListMeansNoSlides)
{
    PptxBuilder B;
    B.AddSlide(SolidSp(u"FF0000"_s));
    // Replacing the inner XML drops the master list but keeps the slide list, and the builder
    // still writes the slide and its relationship. The missing master list alone therefore
    // accounts for the empty document.
    B.PresentationInner = u"<p:sldIdLst><p:sldId id=\"256\" r:id=\"rIdS1\"/></p:sldIdLst>"_s;
    auto Doc = Load(B);
    EXPECT_EQ(Doc->PartCount(), 0);
    EXPECT_TRUE(Body(*Doc).isEmpty());
}

TEST(PptxDocument, SlideFrameSize)
{
    // 9144000 / 9525 = 960 and 6858000 / 9525 = 720. Without a size element the frame is 1024 by
    // 768. The huge values are far beyond an int even after the division, and are held at two
    // thousand million with their sign kept.
    struct TCase
    {
        QString Size;
        QString Frame;
    } Cases[] = {
        {u"<p:sldSz cx=\"9144000\" cy=\"6858000\"/>"_s, u"width: 960px; height: 720px;"_s},
        {QString(), u"width: 1024px; height: 768px;"_s},
        // Sizes no integer holds are cut, not wrapped.
        {u"<p:sldSz cx=\"9000000000000000000\" cy=\"-9000000000000000000\"/>"_s,
         u"width: 2000000000px; height: -2000000000px;"_s},
    };
    for (const TCase& C : Cases) {
        PptxBuilder B;
        B.SlideSize = C.Size;
        B.AddSlide({});
        EXPECT_TRUE(Render(B).contains(C.Frame)) << C.Frame.toStdString();
    }
}

TEST(PptxDocument, SlidesShareTheirLayout)
{
    PptxBuilder B;
    B.SetLayout(0, SolidSp(u"00FF00"_s));
    B.AddSlide({});
    B.AddSlide({});
    auto Doc = Load(B);
    ASSERT_EQ(Doc->Slides.size(), 2u);
    EXPECT_EQ(Doc->Layouts.size(), 1u);
    // The pointers are compared, not the contents: both slides must lead to one layout object,
    // which is loaded once.
    EXPECT_EQ(Doc->Slides[0]->Next, Doc->Slides[1]->Next);
    // The layout's only shape is no placeholder, so a search with empty type and index must not
    // match it by its own empty values.
    EXPECT_EQ(Doc->Layouts[0]->FindPlaceholder(QString(), QString()), nullptr);
    EXPECT_EQ(Doc->Slides[0]->Master(), Doc->Masters[0].get());
}

TEST(PptxDocument, ShowMasterShapesOnSlideAndLayout)
{
    // The attribute on a slide hides the shapes of both its layout and its master, while on a
    // layout it hides only the master's. Both spellings of false, 0 and false, are covered.
    struct TCase
    {
        QString SlideAttrs;
        QString LayoutAttrs;
        bool MasterShape;
        bool LayoutShape;
    } Cases[] = {
        {QString(), QString(), true, true},
        {u" showMasterSp=\"0\""_s, QString(), false, false},
        {QString(), u" showMasterSp=\"false\""_s, false, true},
    };
    for (const TCase& C : Cases) {
        PptxBuilder B;
        B.MasterShapes = SolidSp(u"111111"_s);
        // MasterXml replaces the whole part, so the shape tree and the colour map have to be
        // written out again here. Without the map, scheme names such as tx1 would have no mapping.
        B.MasterXml = PptxBuilder::WithBackground(u"<p:sldMaster"_s + Namespaces() + u'>' + SpTree(B.MasterShapes)
                                                      + DefaultClrMap() + u"</p:sldMaster>"_s,
                                                  Solid(u"AAAAAA"_s));
        B.SetLayout(0, SolidSp(u"222222"_s), C.LayoutAttrs);
        // SetLayout writes the layout's XML anew, so the background can only be added after it.
        B.Layouts[0].Xml = PptxBuilder::WithBackground(B.Layouts[0].Xml, Solid(u"BBBBBB"_s));
        B.AddSlide(SolidSp(u"333333"_s), C.SlideAttrs);
        const QString Html = Render(B);
        EXPECT_EQ(Html.contains(u"#111111"_s), C.MasterShape) << C.SlideAttrs.toStdString();
        EXPECT_EQ(Html.contains(u"#222222"_s), C.LayoutShape) << C.LayoutAttrs.toStdString();
        EXPECT_TRUE(Html.contains(u"#333333"_s));
        // The backgrounds stay, master first.
        EXPECT_LT(Html.indexOf(u"background: #AAAAAA"_s), Html.indexOf(u"background: #BBBBBB"_s));
        // A missing text has index -1, which would pass the order check above, so the master's
        // background must also be shown to exist.
        EXPECT_GE(Html.indexOf(u"background: #AAAAAA"_s), 0);
    }
}

TEST(PptxDocument, CenteredTitleInheritsTheLayoutTitle)
{
    PptxBuilder B;
    // The offset of 952500 and 1905000 EMU is 100 and 200 pixels. The slide's shape has no frame
    // of its own, so these numbers can reach the HTML only through the layout.
    B.SetLayout(0, Sp(TitlePh, Xfrm(952500, 1905000, 952500, 952500)));
    B.AddSlide(Sp(u"<p:ph type=\"ctrTitle\"/>"_s, {}, Para(u"Hello"_s)));
    auto Doc = Load(B);
    TPPTXShape& Title = *ShapeOf(*Doc->Slides[0]);
    ASSERT_NE(Title.Inherited, nullptr);
    // Inherited has a base type, hence the cast. Its slide must be the layout, which shows that
    // ctrTitle was answered by a placeholder of type title.
    EXPECT_EQ(static_cast<TPPTXShape*>(Title.Inherited)->Slide, Doc->Layouts[0].get());
    EXPECT_TRUE(Body(*Doc).contains(u"left:100.000px;top:200.000px;"_s)) << Body(*Doc).toStdString();
    ASSERT_EQ(Doc->TOC.size(), 1u);
    // The entry's number counts from one, but its anchor counts from zero.
    EXPECT_EQ(Doc->TOC[0].Text, u"1. Hello"_s);
    EXPECT_EQ(Doc->TOC[0].Anchor, u"slide0"_s);
}

// A layout numbers its own placeholders: its second content box, index 2,
// takes the master's body, not the master's date of the same index.
TEST(PptxDocument, MasterPlaceholdersAnswerByKind)
{
    PptxBuilder B;
    // The master's date has index 2, the same as the layout's second content box, so a search by
    // index alone would link the wrong pair.
    B.MasterShapes = Sp(TitlePh, Xfrm(0, 0, 952500, 952500)) + Sp(u"<p:ph type=\"body\" idx=\"1\"/>"_s, {})
                     + Sp(u"<p:ph type=\"dt\" idx=\"2\"/>"_s, {});
    B.SetLayout(0, Sp(u"<p:ph idx=\"1\"/>"_s, {}) + Sp(u"<p:ph sz=\"half\" idx=\"2\"/>"_s, {})
                       + Sp(u"<p:ph type=\"dt\" idx=\"10\"/>"_s, {}));
    B.AddSlide(Sp(u"<p:ph idx=\"2\"/>"_s, {}, Para(u"Right"_s)));
    auto Doc = Load(B);
    const TPPTXSlide& Master = *Doc->Masters[0];
    const TPPTXSlide& Layout = *Doc->Layouts[0];
    // Shapes are numbered in the order they were written. The layout's date has index 10 and the
    // master's has 2, so only their type can join them. The slide's box finds its layout box by
    // index 2, and it ends up with the type body although neither element names one.
    const struct
    {
        const TPPTXShape* Shape;
        const TPPTXShape* Inherited;
        const char* Type;
    } Cases[] = {
        {ShapeOf(Layout, 0), ShapeOf(Master, 1), "body"},
        {ShapeOf(Layout, 1), ShapeOf(Master, 1), "body"},
        {ShapeOf(Layout, 2), ShapeOf(Master, 2), "dt"},
        {ShapeOf(*Doc->Slides[0], 0), ShapeOf(Layout, 1), "body"},
    };
    for (std::size_t i = 0; i < std::size(Cases); ++i) {
        ASSERT_NE(Cases[i].Shape, nullptr) << i;
        // Identity is tested, because the two content boxes share one master body and equal
        // contents would prove nothing.
        EXPECT_EQ(Cases[i].Shape->Inherited, Cases[i].Inherited) << i;
        EXPECT_EQ(Cases[i].Shape->PlaceholderType, QLatin1String(Cases[i].Type)) << i;
    }
}

TEST(PptxDocument, TitlesInTheTableOfContentsAreEscaped)
{
    PptxBuilder B;
    // Parsing the XML turns the entities into plain characters, so the title has to be escaped
    // once more on its way into the table of contents.
    B.AddSlide(Sp(TitlePh, {}, Para(u"A &lt;b&gt; &amp; c"_s)));
    B.AddSlide({});
    auto Doc = Load(B);
    ASSERT_EQ(Doc->TOC.size(), 2u);
    EXPECT_EQ(Doc->TOC[0].Text, u"1. A &lt;b&gt; &amp; c"_s);
    // A slide without a title still gets its numbered entry, which keeps the entries in step with
    // the slides.
    EXPECT_EQ(Doc->TOC[1].Text, u"2. "_s);
}

TEST(PptxDocument, ColoursOfTheSlideChain)
{
    PptxBuilder B;
    B.AddSlide({});
    auto Doc = Load(B);
    TPPTXSlide& Slide = *Doc->Slides[0];
    // Scheme names pass through the master's colour map: tx2 becomes dk2 and so 1F497D. The theme
    // has no accent6, and black is the result. Reducing white to 75 percent luminance gives 0.75 *
    // 255 = 191, or bf, and black raised by 40 percent gives 102, or 66. An alpha of 50 percent is
    // appended as 80.
    struct TCase
    {
        QString Xml;
        QString PhColor;
        // Case matters in the comparison: a value taken over keeps its capitals, while a
        // calculated one is written in small letters.
        QString Expected;
    } Cases[] = {
        {u"<a:srgbClr val=\"FF0000\"/>"_s, {}, u"#FF0000"_s},
        {u"<a:schemeClr val=\"tx1\"/>"_s, {}, u"#000000"_s},
        {u"<a:schemeClr val=\"tx2\"/>"_s, {}, u"#1F497D"_s},
        {u"<a:schemeClr val=\"accent6\"/>"_s, {}, u"#000000"_s},
        {u"<a:schemeClr val=\"phClr\"/>"_s, u"#123456"_s, u"#123456"_s},
        {u"<a:srgbClr val=\"FFFFFF\"><a:lumMod val=\"75000\"/></a:srgbClr>"_s, {}, u"#bfbfbf"_s},
        {u"<a:srgbClr val=\"000000\"><a:lumMod val=\"60000\"/><a:lumOff val=\"40000\"/></a:srgbClr>"_s,
         {},
         u"#666666"_s},
        {u"<a:srgbClr val=\"FF0000\"><a:lumOff val=\"40000\"/></a:srgbClr>"_s, {}, u"#FF0000"_s},
        {u"<a:srgbClr val=\"FF0000\"><a:alpha val=\"50000\"/></a:srgbClr>"_s, {}, u"#ff000080"_s},
        {u"<a:prstClr val=\"red\"/>"_s, {}, u"red"_s},
        {u"<a:sysClr val=\"window\" lastClr=\"FFFFFF\"/>"_s, {}, u"#FFFFFF"_s},
        // Values that are no colour text never reach CSS or SVG.
        {u"<a:srgbClr val=\"F00;background:url(x)\"/>"_s, {}, QString()},
        {u"<a:prstClr val=\"red&quot; onload=&quot;x\"/>"_s, {}, QString()},
    };
    for (const TCase& C : Cases) {
        const auto Fill = THtXMLNode::Create(u"<a:solidFill>"_s + C.Xml + u"</a:solidFill>"_s);
        // A new empty string for each case, so a rejected value shows up as empty and not as the
        // previous colour.
        QString Color;
        Slide.ResolveColor(Fill.get(), C.PhColor, Color);
        EXPECT_EQ(Color, C.Expected) << C.Xml.toStdString();
    }
}

TEST(PptxDocument, StyleReferences)
{
    PptxBuilder B;
    B.AddSlide({});
    auto Doc = Load(B);
    TPPTXSlide& Slide = *Doc->Slides[0];
    // A reference selects a theme style and supplies the colour for its phClr. Index 0 and fill
    // index 1000 select nothing, and index 7, past the theme's single line style, still gives the
    // reference's own colour. Fill 2 is the gradient: 5400000 is 90 degrees in steps of 1/60000,
    // and CSS measures from the top and not from the right, so it becomes 180deg.
    struct TCase
    {
        QString Xml;
        bool Svg;
        QString Expected;
    } Cases[] = {
        // The theme's line style fills with phClr; an srgbClr child is not
        // the placeholder colour.
        {u"<a:lnRef idx=\"1\"><a:srgbClr val=\"FF0000\"/></a:lnRef>"_s, false, u"#000000"_s},
        {u"<a:lnRef idx=\"1\"><a:schemeClr val=\"accent1\"/></a:lnRef>"_s, false, u"#4F81BD"_s},
        {u"<a:lnRef idx=\"0\"><a:schemeClr val=\"accent1\"/></a:lnRef>"_s, false, QString()},
        {u"<a:lnRef idx=\"7\"><a:schemeClr val=\"accent2\"/></a:lnRef>"_s, false, u"#C0504D"_s},
        {u"<a:fillRef idx=\"1000\"><a:schemeClr val=\"accent1\"/></a:fillRef>"_s, false, QString()},
        {u"<a:fillRef idx=\"1\"><a:schemeClr val=\"accent1\"/></a:fillRef>"_s, false, u"#4F81BD"_s},
        {u"<a:fillRef idx=\"2\"><a:schemeClr val=\"accent1\"/></a:fillRef>"_s, false,
         u"linear-gradient(180deg,#4F81BD 0%,#FFFFFF 100%)"_s},
    };
    for (const TCase& C : Cases) {
        const auto Ref = THtXMLNode::Create(C.Xml);
        QString Color;
        Slide.ResolveColor(Ref.get(), QString(), Color, C.Svg);
        EXPECT_EQ(Color, C.Expected) << C.Xml.toStdString();
    }
    // With the SVG flag the same reference yields a gradient element with an id instead of a CSS
    // value, and the downward direction is written as an axis from y 0 to y 1.
    const auto Ref = THtXMLNode::Create(u"<a:fillRef idx=\"2\"><a:schemeClr val=\"accent1\"/></a:fillRef>"_s);
    QString Svg;
    Slide.ResolveColor(Ref.get(), QString(), Svg, true);
    EXPECT_TRUE(Svg.startsWith(u"<linearGradient id=\""_s)) << Svg.toStdString();
    EXPECT_TRUE(Svg.contains(u"x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0%\" stop-color=\"#4F81BD\"/>"_s))
        << Svg.toStdString();
}

TEST(PptxDocument, GradientBackgrounds)
{
    // Stop positions are in thousandths of a percent, so 100000 is 100%. A path gradient is
    // centred unless fillToRect says otherwise: a left inset of 20000 moves the centre to 20%, and
    // the missing top inset leaves it at 50%.
    struct TCase
    {
        QString Gradient;
        QString Css;
    } Cases[] = {
        {u"<a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs><a:gs pos=\"100000\"><a:srgbClr "
         u"val=\"0000FF\"/></a:gs></a:gsLst><a:lin ang=\"5400000\"/>"_s,
         u"background: linear-gradient(180deg,#FF0000 0%,#0000FF 100%)"_s},
        {u"<a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs></a:gsLst><a:path path=\"circle\"/>"_s,
         u"background: radial-gradient(circle at center,#FF0000 0%)"_s},
        {u"<a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs></a:gsLst><a:path path=\"circle\">"
         u"<a:fillToRect l=\"20000\"/></a:path>"_s,
         u"background: radial-gradient(circle at 20% 50%,#FF0000 0%)"_s},
    };
    for (const TCase& C : Cases) {
        PptxBuilder B;
        B.AddSlide({});
        // The slide has to be added first, as AddSlide offers no place for a background and the
        // finished XML is patched.
        B.Slides[0].Xml = PptxBuilder::WithBackground(B.Slides[0].Xml, u"<p:bg><p:bgPr><a:gradFill>"_s + C.Gradient
                                                                           + u"</a:gradFill></p:bgPr></p:bg>"_s);
        const QString Html = Render(B);
        EXPECT_TRUE(Html.contains(C.Css)) << Html.toStdString();
    }
    const auto Grad = THtXMLNode::Create(u"<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs>"
                                         u"</a:gsLst><a:lin ang=\"5400000\"/></a:gradFill>"_s);
    PptxBuilder B;
    B.AddSlide({});
    auto Doc = Load(B);
    // Called directly, since the backgrounds above take the CSS path. A single stop is enough for
    // the axis to be written.
    const QString Svg = Doc->Slides[0]->GradientSVG(Grad.get(), QString());
    EXPECT_TRUE(Svg.contains(u"x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\""_s)) << Svg.toStdString();
}

TEST(PptxDocument, BackgroundStyleReferences)
{
    // Background indices start at 1001 for the first background style of the theme. 1002 is its
    // gradient from red to phClr, and here an srgbClr child does count as the placeholder colour,
    // so the last stop is 00FF00. Index 1 gives the reference's own colour.
    struct TCase
    {
        QString Ref;
        QString Expected;
    } Cases[] = {
        {u"<p:bgRef idx=\"1001\"><a:schemeClr val=\"accent2\"/></p:bgRef>"_s, u"background: #C0504D"_s},
        {u"<p:bgRef idx=\"1002\"><a:srgbClr val=\"00FF00\"/></p:bgRef>"_s,
         u"background: radial-gradient(circle at center,#FF0000 0%,#00FF00 100%)"_s},
        {u"<p:bgRef idx=\"1\"><a:srgbClr val=\"00FF00\"/></p:bgRef>"_s, u"background: #00FF00"_s},
    };
    for (const TCase& C : Cases) {
        PptxBuilder B;
        B.AddSlide({});
        B.Slides[0].Xml = PptxBuilder::WithBackground(B.Slides[0].Xml, u"<p:bg>"_s + C.Ref + u"</p:bg>"_s);
        const QString Html = Render(B);
        EXPECT_TRUE(Html.contains(C.Expected)) << Html.toStdString();
    }
    PptxBuilder B;
    B.AddSlide({});
    // This index is past the list and the reference carries no colour to fall back on, so no
    // background may be written at all.
    B.Slides[0].Xml = PptxBuilder::WithBackground(B.Slides[0].Xml, u"<p:bg><p:bgRef idx=\"1050\"/></p:bg>"_s);
    EXPECT_FALSE(Render(B).contains(u"background:"_s));
}

TEST(PptxDocument, CroppedPictures)
{
    // The frame is 100 by 50 pixels. Cutting 25 percent on both sides leaves half of the picture
    // visible, so it is drawn 100 / 0.5 = 200 wide and moved left by a quarter of that, 50. Insets
    // of 60 and 50 percent leave nothing to scale by, so they count as pixels of the frame: left
    // -60 and width 100 + 60 + 50 = 210.
    struct TCase
    {
        QString SrcRect;
        QString Expected;
    } Cases[] = {
        {u"<a:srcRect l=\"25000\" r=\"25000\"/>"_s,
         u"overflow:hidden;width:100px;height:50px;\"><img alt=\"\" style=\"position:relative;left:-50px;top:0px;"
         u"width:200px;height:50px;"_s},
        // Nothing left of the picture: the insets in pixels instead.
        {u"<a:srcRect l=\"60000\" r=\"50000\"/>"_s,
         u"<img alt=\"\" style=\"position:relative;left:-60px;top:0px;width:210px;height:50px;"_s},
    };
    for (const TCase& C : Cases) {
        PptxBuilder B;
        B.AddSlide(Pic(u"rIdP"_s, Xfrm(0, 0, 952500, 476250), C.SrcRect), {},
                   Relationship(u"rIdP"_s, u"image"_s, u"../media/p.png"_s));
        // The picture's own size of 4 by 2 does not enter the expected numbers, which follow from
        // the frame and the insets.
        B.Extra.append({u"ppt/media/p.png"_s, PngBytes(4, 2, qRgb(255, 0, 0))});
        const QString Html = Render(B);
        EXPECT_TRUE(Html.contains(C.Expected)) << Html.toStdString();
        EXPECT_TRUE(Html.contains(u"src=\"data:image/PNG;base64,"_s));
    }
}

TEST(PptxDocument, DisabledImagesKeepMetafiles)
{
    PptxBuilder B;
    B.AddSlide(Pic(u"rIdP"_s, Xfrm(0, 0, 952500, 476250)) + Pic(u"rIdE"_s, Xfrm(0, 0, 952500, 476250)), {},
               Relationship(u"rIdP"_s, u"image"_s, u"../media/p.png"_s)
                   + Relationship(u"rIdE"_s, u"image"_s, u"../media/e.wmf"_s));
    B.Extra.append({u"ppt/media/p.png"_s, PngBytes(4, 2, qRgb(255, 0, 0))});
    // A real metafile is needed, because the test relies on its being converted to SVG.
    QFile Wmf(QStringLiteral(METAFILE_FIXTURES_DIR "/lo_shapes.wmf"));
    ASSERT_TRUE(Wmf.open(QIODevice::ReadOnly));
    B.Extra.append({u"ppt/media/e.wmf"_s, Wmf.readAll()});
    for (bool Images : {true, false}) {
        auto Doc = Load(B);
        // Set after loading, so the setting has to act while the HTML is written. The metafile
        // becomes inline SVG and not an img element, which is why it stays in both passes.
        Doc->ImagesEnabled = Images;
        const QString Html = Body(*Doc);
        EXPECT_EQ(Html.contains(u"<img"_s), Images);
        EXPECT_TRUE(Html.contains(u"<svg"_s)) << Html.toStdString();
    }
}

TEST(PptxDocument, LinkedPictureNamesAreEscaped)
{
    PptxBuilder B;
    // The entities in the target are decoded when the relationships are parsed, so the name then
    // holds real quotes. Written as it is, the first quote would end the src attribute. The
    // package holds no such picture, and the name is still written.
    B.AddSlide(Pic(u"rIdP"_s, Xfrm(0, 0, 952500, 476250)), {},
               Relationship(u"rIdP"_s, u"image"_s, u"../media/a&quot; onerror=&quot;x.png"_s));
    auto Doc = Load(B);
    // Without embedding, src holds the bare file name, with the folders of the target removed.
    Doc->EmbedImages = false;
    const QString Html = Body(*Doc);
    EXPECT_TRUE(Html.contains(u"loading=\"lazy\" src=\"a&quot; onerror=&quot;x.png\""_s)) << Html.toStdString();
    EXPECT_FALSE(Html.contains(u"\" onerror"_s));
}

TEST(PptxDocument, MissingRelationsAreReported)
{
    // The second case names rId1, which the builder does provide for the master, so loading gets
    // past the masters and fails at the slide.
    struct TCase
    {
        QString Inner;
        QString Message;
    } Cases[] = {
        {u"<p:sldMasterIdLst><p:sldMasterId r:id=\"rIdNone\"/></p:sldMasterIdLst><p:sldIdLst/>"_s,
         u"Relation for master slide rIdNone not found"_s},
        {u"<p:sldMasterIdLst><p:sldMasterId r:id=\"rId1\"/></p:sldMasterIdLst><p:sldIdLst><p:sldId "
         u"r:id=\"rIdGone\"/></p:sldIdLst>"_s,
         u"Relation for slide rIdGone not found"_s},
    };
    for (const TCase& C : Cases) {
        PptxBuilder B;
        B.PresentationInner = C.Inner;
        try {
            Load(B);
            // ADD_FAILURE records the failure and goes on, so the remaining case still runs,
            // whereas FAIL would leave the test.
            ADD_FAILURE() << "no error for " << C.Message.toStdString();
        } catch (const EHtOfficeFileCorrupted& E) {
            EXPECT_EQ(E.Message(), C.Message);
        }
    }
}

TEST(PptxDocument, MissingPartsReadAsEmpty)
{
    PptxBuilder B;
    B.AddSlide(SolidSp(u"FF0000"_s));
    QByteArray Package = B.Build();
    // A deck whose slide and theme parts are gone: an empty slide frame.
    B.Slides[0].Xml = u"not xml <"_s;
    // The builder still writes both parts, the slide as text that is no XML and the theme with no
    // bytes. Loading must not throw, and the slide still counts as a part with a frame of the
    // presentation's size.
    B.Theme.clear();
    auto Doc = Load(B);
    ASSERT_EQ(Doc->PartCount(), 1);
    const QString Html = Body(*Doc);
    EXPECT_TRUE(Html.startsWith(u"<doc-section margins=\"0 0 0 0\" size=\"960px 720px\"></doc-section>"
                                u"<div class=\"slide part\""_s))
        << Html.left(200).toStdString();
    EXPECT_FALSE(Html.contains(u"class=\"shape\""_s));
}

TEST(PptxDocument, SlidesStopAtTheLimit)
{
    PptxBuilder B;
    for (int i = 0; i < 3; ++i)
        B.AddSlide(Sp(TitlePh, {}, Para(u"S"_s + QString::number(i))));
    // A deck of exactly the limit is not cut: three slides with a limit of three leave the report
    // empty and Truncated unset.
    const struct
    {
        int MaxSlides;
        int Slides;
        QStringList Cuts;
    } Cases[] = {
        {2, 2, {u"truncated at 2 slides: preview cap"_s}},
        {3, 3, {}},
    };
    for (const auto& Case : Cases) {
        // The report gathers cuts across documents, so one case's entry would otherwise show up in
        // the next.
        ResetConversionReport();
        auto Doc = std::make_unique<TPPTXDocument>();
        // The limit takes effect during loading, so the document is created by hand and the limit
        // is set before any bytes are read.
        Doc->MaxSlides = Case.MaxSlides;
        Doc->LoadfromBytes(B.Build());
        EXPECT_EQ(Doc->PartCount(), Case.Slides);
        EXPECT_EQ(Doc->TOC.size(), std::size_t(Case.Slides));
        EXPECT_EQ(ConversionReport().Cuts, Case.Cuts) << Case.MaxSlides;
        EXPECT_EQ(Doc->Truncated, !Case.Cuts.isEmpty()) << Case.MaxSlides;
    }
    // Leaves an empty report for the tests that run after this one.
    ResetConversionReport();
}

TEST(PptxDocument, DiagramSwitchRendersTheDrawingAsASlide)
{
    for (const char* Value : {"0", "1"}) {
        qputenv("QM_NO_PPTXDIAGRAMFIX", Value);
        // The switch is reset after each change of the variable, so that the new value is the one
        // that takes effect.
        ResetPptxDiagramSwitch();
        PptxBuilder B;
        B.AddSlide(u"<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"9\" name=\"D\"/></p:nvGraphicFramePr>"
                   u"<p:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"952500\" cy=\"952500\"/></p:xfrm><a:graphic>"
                   u"<a:graphicData><dgm:relIds r:dm=\"rIdDm\"/></a:graphicData></a:graphic></p:graphicFrame>"_s,
                   {}, Relationship(u"rIdDr"_s, u"diagramDrawing"_s, u"../diagrams/drawing1.xml"_s));
        // Neither this drawing nor the slide declares the dsp and dgm prefixes, so the parser must
        // accept prefixed names as they stand.
        B.Extra.append({u"ppt/diagrams/drawing1.xml"_s,
                        "<dsp:drawing><dsp:spTree><dsp:sp><dsp:txBody><a:p><a:r><a:t>Inside</a:t></a:r></a:p>"
                        "</dsp:txBody></dsp:sp></dsp:spTree></dsp:drawing>"});
        const QString Html = Render(B);
        EXPECT_TRUE(Html.contains(u">Inside<"_s)) << Html.toStdString();
        // The text appears with either value. With 1 the drawing comes out as a slide part of its
        // own next to the slide that holds it, hence two parts.
        EXPECT_EQ(Count(Html, u"class=\"slide part\""_s), Value[0] == '1' ? 2 : 1) << Value;
    }
    // The environment belongs to the whole process, so the variable is removed and the switch
    // reset again for later tests.
    qunsetenv("QM_NO_PPTXDIAGRAMFIX");
    ResetPptxDiagramSwitch();
}

TEST(PptxDocument, ColourMapOfTheMaster)
{
    PptxBuilder B;
    // The two dark colours are exchanged compared with the default map, so a resolver that ignored
    // the master's map would return them the wrong way round.
    B.MasterTail = u"<p:clrMap bg1=\"lt1\" tx1=\"dk2\" bg2=\"lt2\" tx2=\"dk1\"/>"_s;
    B.AddSlide(SolidSp(u"000000"_s));
    auto Doc = Load(B);
    for (const auto& [Name, Expected] : {std::pair{u"tx1", u"#1F497D"}, std::pair{u"tx2", u"#000000"}}) {
        const auto Fill = THtXMLNode::Create(u"<a:solidFill><a:schemeClr val=\""_s + QString::fromUtf16(Name)
                                             + u"\"/></a:solidFill>"_s);
        QString Color;
        Doc->Slides[0]->ResolveColor(Fill.get(), QString(), Color);
        EXPECT_EQ(Color, QString::fromUtf16(Expected)) << QString::fromUtf16(Name).toStdString();
    }
}

TEST(PptxDocument, MasterThemeOfBackgrounds)
{
    PptxBuilder B;
    // This changes only the master's relationship. The presentation still points to theme1.xml, so
    // the two themes can be told apart by their accent1.
    B.MasterTheme = u"theme2.xml"_s;
    B.MasterXml = PptxBuilder::WithBackground(
        u"<p:sldMaster"_s + Namespaces() + u'>' + SpTree({}) + DefaultClrMap() + u"</p:sldMaster>"_s,
        u"<p:bg><p:bgPr><a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill></p:bgPr></p:bg>"_s);
    // The colour occurs once in the default theme, as accent1, so the second theme differs in that
    // entry alone.
    B.Extra.append({u"ppt/theme/theme2.xml"_s, DefaultTheme().replace(u"4F81BD"_s, u"ABCDEF"_s).toUtf8()});
    B.AddSlide(SolidSp(u"000000"_s));
    auto Doc = Load(B);
    const QString Html = Body(*Doc);
    EXPECT_TRUE(Html.contains(u"background: #ABCDEF"_s)) << Html.toStdString();
    // Everything else keeps the presentation's theme.
    const auto Fill = THtXMLNode::Create(u"<a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill>"_s);
    QString Color;
    // The same scheme name gives two colours in one document: ABCDEF for the master's background
    // and 4F81BD for the slide.
    Doc->Slides[0]->ResolveColor(Fill.get(), QString(), Color);
    EXPECT_EQ(Color, u"#4F81BD"_s);
}

TEST(PptxDocument, DuotoneBackgroundAndColourChange)
{
    // A duotone from black to white turns red into its grey level.
    PptxBuilder B;
    // The picture fill is put in front of the other background styles and so becomes the first
    // one, which index 1001 selects.
    B.Theme = DefaultTheme().replace(
        u"<a:bgFillStyleLst>"_s,
        u"<a:bgFillStyleLst><a:blipFill><a:blip r:embed=\"rIdBg\"><a:duotone><a:srgbClr val=\"000000\"/>"
        u"<a:srgbClr val=\"FFFFFF\"/></a:duotone></a:blip></a:blipFill>"_s);
    // The theme names its picture through its own relationships, and the builder writes none for
    // it, so they are added by hand.
    B.Extra.append(
        {u"ppt/theme/_rels/theme1.xml.rels"_s,
         (u"<Relationships>"_s + Relationship(u"rIdBg"_s, u"image"_s, u"../media/bg.png"_s) + u"</Relationships>"_s)
             .toUtf8()});
    B.Extra.append({u"ppt/media/bg.png"_s, PngBytes(2, 2, qRgb(255, 0, 0))});
    B.Extra.append({u"ppt/media/p.png"_s, PngBytes(2, 2, qRgb(255, 255, 255))});
    // The replacement depends on the exact blip text that Pic writes. If that text changes,
    // nothing is replaced and the picture keeps its white, which the alpha check at the end would
    // show.
    B.AddSlide(Pic(u"rIdP"_s, Xfrm(0, 0, 95250, 95250), {})
                   .replace(u"<a:blip r:embed=\"rIdP\"/>"_s,
                            u"<a:blip r:embed=\"rIdP\"><a:clrChange><a:clrFrom><a:srgbClr val=\"FFFFFF\"/>"
                            u"</a:clrFrom><a:clrTo><a:srgbClr val=\"FFFFFF\"><a:alpha val=\"0\"/></a:srgbClr>"
                            u"</a:clrTo></a:clrChange></a:blip>"_s),
               {}, Relationship(u"rIdP"_s, u"image"_s, u"../media/p.png"_s));
    B.Slides[0].Xml = PptxBuilder::WithBackground(
        B.Slides[0].Xml, u"<p:bg><p:bgRef idx=\"1001\"><a:srgbClr val=\"000000\"/></p:bgRef></p:bg>"_s);
    const QString Html = Render(B);
    // The text before the first picture is dropped, and each remaining piece starts with picture
    // data that runs up to the closing quote. The background is written before the shapes, so it
    // comes first.
    const QStringList Images = Html.split(u"base64,"_s).mid(1);
    ASSERT_EQ(Images.size(), 2) << Html.toStdString();
    const QImage Duotone = QImage::fromData(QByteArray::fromBase64(Images[0].section(u'"', 0, 0).toLatin1()));
    ASSERT_FALSE(Duotone.isNull());
    // Equal red and green values show that the red picture was turned into a grey between the two
    // colours of the duotone.
    EXPECT_EQ(qRed(Duotone.pixel(0, 0)), 75);
    EXPECT_EQ(qGreen(Duotone.pixel(0, 0)), 75);
    EXPECT_TRUE(Html.contains(u"max-width:100%;max-height:100%; width:960px;height:720px;\" src=\"data:image/PNG"_s));
    const QImage Changed = QImage::fromData(QByteArray::fromBase64(Images[1].section(u'"', 0, 0).toLatin1()));
    ASSERT_FALSE(Changed.isNull());
    // The change maps white to white with an alpha of zero, so the pixel's transparency is what
    // tells whether it was applied.
    EXPECT_EQ(qAlpha(Changed.pixel(0, 0)), 0);
}

// A slide the author hid neither shows nor prints; a deck of hidden slides
// only still shows them all.
TEST(PptxDocument, HiddenSlidesAreLeftOut)
{
    PptxBuilder B;
    B.AddSlide(Sp({}, Xfrm(0, 0, 100, 100), Para(u"shown"_s)));
    B.AddSlide(Sp({}, Xfrm(0, 0, 100, 100), Para(u"unshown"_s)), u" show=\"0\""_s);
    const auto Doc = Load(B);
    const QString Html = Body(*Doc);
    EXPECT_EQ(Html.count(u"class=\"slide part\""_s), 1) << Html.toStdString();
    EXPECT_TRUE(Html.contains(u"shown"_s));
    // The word shown is also part of unshown, so the check above would pass for either slide. This
    // one proves that the hidden slide is gone.
    EXPECT_FALSE(Html.contains(u"unshown"_s));
    // Hidden slides are missing from the table of contents as well, so no entry leads to a slide
    // that was not written.
    EXPECT_EQ(Doc->TOC.size(), 1u);
    // Both spellings of false are used, so each must be recognised as hidden, and the deck then
    // falls back to showing both slides.
    PptxBuilder All;
    All.AddSlide(Sp({}, Xfrm(0, 0, 100, 100), Para(u"one"_s)), u" show=\"false\""_s);
    All.AddSlide(Sp({}, Xfrm(0, 0, 100, 100), Para(u"two"_s)), u" show=\"0\""_s);
    EXPECT_EQ(Render(All).count(u"class=\"slide part\""_s), 2);
}
