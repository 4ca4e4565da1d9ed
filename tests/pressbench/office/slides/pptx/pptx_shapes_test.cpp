/*
 * Builds small presentations in memory, renders them to HTML and searches the text for what a
 * shape should leave behind. A test fills a PptxBuilder with slide, layout or master XML and
 * relationships, appends further package parts to Extra, then calls Render; one test loads the
 * document and converts a single shape itself. The helpers in the unnamed namespace wrap a payload
 * as a graphic frame, a diagram drawing or a diagram data part. Lengths in the XML are EMU at 9525
 * to the pixel, so 952500 comes out as 100px.
 */
#include "common/cfb_builder.h"
#include "pptx_test_support.h"
#include "pressbench/dom/ht_base64.h"
#include "pressbench/office/shapes/diagram_switch.h"

#include <gtest/gtest.h>

using namespace pptxtest;
using namespace Qt::StringLiterals;

namespace {

const QString BodyPh = u"<p:ph type=\"body\" idx=\"1\"/>"_s;
const QString RectGeom = u"<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>"_s;

// The default box lies at 0, 0 and measures 100 by 100 pixels. A caller that needs another place
// passes a complete p:xfrm element, which is inserted as it stands.
QString GraphicFrame(const QString& Data, const QString& Xfrm = u"<p:xfrm><a:off x=\"0\" y=\"0\"/>"
                                                                u"<a:ext cx=\"952500\" cy=\"952500\"/></p:xfrm>"_s)
{
    return u"<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"9\" name=\"F\"/></p:nvGraphicFramePr>"_s + Xfrm
           + u"<a:graphic><a:graphicData>"_s + Data + u"</a:graphicData></a:graphic></p:graphicFrame>"_s;
}

// Extra goes in after the text shape but inside the shape tree, so a drawing can hold a further
// graphic frame; the cycle test depends on that. Text is not escaped and has to be valid XML
// content.
QString Drawing(const QString& Text, const QString& Extra = {})
{
    return u"<dsp:drawing><dsp:spTree><dsp:sp><dsp:txBody><a:p><a:r><a:t>"_s + Text
           + u"</a:t></a:r></a:p></dsp:txBody></dsp:sp>"_s + Extra + u"</dsp:spTree></dsp:drawing>"_s;
}

// The data part names its drawing only by relId. That id belongs to the slide's relationships, as
// the data parts built here have none of their own.
QString DataModel(const QString& DrawingRelId)
{
    return u"<dgm:dataModel><dgm:extLst><a:ext uri=\"x\"><dsp:dataModelExt relId=\""_s + DrawingRelId
           + u"\"/></a:ext></dgm:extLst></dgm:dataModel>"_s;
}

}  // namespace

// The slide's shape has no box, so one must come up the chain. With LayoutBox the layout's 952500,
// 1905000 gives 100 and 200 pixels; without it the layout has nothing to pass on and the master's
// 2857500, 3810000 gives 300 and 400.
TEST(PptxShapes, PlaceholderBoxFromLayoutThenMaster)
{
    struct TCase
    {
        bool LayoutBox;
        QString Expected;
    } Cases[] = {
        {true, u"left:100.000px;top:200.000px;"_s},
        {false, u"left:300.000px;top:400.000px;"_s},
    };
    for (const TCase& C : Cases) {
        PptxBuilder B;
        B.MasterShapes = Sp(u"<p:ph type=\"body\" idx=\"1\"/>"_s, Xfrm(2857500, 3810000, 952500, 952500));
        B.SetLayout(0, Sp(BodyPh, C.LayoutBox ? Xfrm(952500, 1905000, 952500, 952500) : QString()));
        B.AddSlide(Sp(u"<p:ph idx=\"1\"/>"_s, {}, Para(u"Body"_s)));
        const QString Html = Render(B);
        EXPECT_TRUE(Html.contains(C.Expected)) << Html.toStdString();
    }
}

// Slide and layout use the same id, rIdImg, for different files. The blip stands in the layout's
// XML, so the id has to be looked up in the layout's relationships even though the call is handed
// those of the slide.
TEST(PptxShapes, InheritedPictureResolvesAgainstTheLayout)
{
    PptxBuilder B;
    B.SetLayout(0,
                Sp(BodyPh, Xfrm(0, 0, 952500, 952500), {},
                   RectGeom + u"<a:blipFill><a:blip r:embed=\"rIdImg\"/><a:stretch/></a:blipFill>"_s),
                {}, Relationship(u"rIdImg"_s, u"image"_s, u"../media/layout.png"_s));
    B.AddSlide(Sp(u"<p:ph type=\"body\" idx=\"1\"/>"_s, {}, Para(u"x"_s)), {},
               Relationship(u"rIdImg"_s, u"image"_s, u"../media/slide.png"_s));
    const QByteArray Layout = PngBytes(3, 3, qRgb(0, 255, 0));
    const QByteArray Slide = PngBytes(5, 5, qRgb(0, 0, 255));
    B.Extra.append({u"ppt/media/layout.png"_s, Layout});
    B.Extra.append({u"ppt/media/slide.png"_s, Slide});
    auto Doc = Load(B);
    QString Html;
    ShapeOf(*Doc->Slides[0])->ShapeToHTML(true, Doc->Slides[0]->Relationships.get(), Doc->PatternCounter, {}, Html);
    EXPECT_TRUE(Html.contains(Base64EncodeRaw(Layout))) << Html.toStdString();
    EXPECT_FALSE(Html.contains(Base64EncodeRaw(Slide)));
}

// The hidden shape stands once on the slide and once inside a group, because both places have to
// drop it. The visible member shows that the group itself is still drawn.
TEST(PptxShapes, HiddenShapesAreSkipped)
{
    PptxBuilder B;
    const QString Visible = Sp({}, Xfrm(0, 0, 95250, 95250), Para(u"Shown"_s));
    const QString Hidden = Sp({}, Xfrm(0, 0, 95250, 95250), Para(u"Gone"_s), {}, u" hidden=\"1\""_s);
    B.AddSlide(Hidden
               + u"<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"5\" name=\"G\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
                 u"<p:grpSpPr/>"_s
               + Visible + Hidden + u"</p:grpSp>"_s);
    const QString Html = Render(B);
    EXPECT_TRUE(Html.contains(u">Shown<"_s));
    EXPECT_FALSE(Html.contains(u"Gone"_s)) << Html.toStdString();
}

// Numbers count from firstSlideNum while the ids in the HTML count from 0: the third slide is
// slide2 and shows 5 + 2 = 7. The number replaces the text stored in the field, and the type must
// be recognised in capitals.
TEST(PptxShapes, SlideNumberFields)
{
    PptxBuilder B;
    B.PresentationAttrs = u" firstSlideNum=\"5\""_s;
    const QString Field = u"<a:p><a:fld id=\"{1}\" type=\"SLIDENUM\"><a:t>&lt;#&gt;</a:t></a:fld></a:p>"_s;
    for (int i = 0; i < 3; ++i)
        B.AddSlide(Sp({}, Xfrm(0, 0, 95250, 95250), Field));
    const QString Html = Render(B);
    // Searching only from the third slide on keeps a 7 in an earlier slide from satisfying the
    // check.
    const qsizetype Third = Html.indexOf(u"id=\"slide2\""_s);
    ASSERT_GT(Third, 0);
    EXPECT_TRUE(Html.mid(Third).contains(u">7</span>"_s)) << Html.mid(Third).toStdString();
    EXPECT_TRUE(Html.contains(u">5</span>"_s));
}

// The member lies at 95250, 190500, which is 10 and 20 pixels. In the second case a child extent
// of 952500 is mapped to a group extent of 1905000, a factor of 2, so the member lands at 20 and
// 40. Angles are in 60000ths of a degree: 2700000 / 60000 = 45.
TEST(PptxShapes, Groups)
{
    struct TCase
    {
        QString GroupXfrm;
        QStringList Expected;
    } Cases[] = {
        // No child box: the members keep their own coordinates.
        {u"<a:xfrm><a:off x=\"952500\" y=\"952500\"/><a:ext cx=\"1905000\" cy=\"1905000\"/></a:xfrm>"_s,
         {u"left: 100px; top:100px;width:200px;height:200px;\">"_s, u"left:10.000px;top:20.000px;"_s}},
        // Rotated 45 degrees and flipped horizontally.
        {u"<a:xfrm rot=\"2700000\" flipH=\"1\"><a:off x=\"0\" y=\"0\"/><a:ext cx=\"1905000\" cy=\"1905000\"/>"
         u"<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"952500\" cy=\"952500\"/></a:xfrm>"_s,
         {u"transform: rotate(45deg) scale(-1, 1); transform-origin: 50% 50%;\">"_s, u"left:20.000px;top:40.000px;"_s}},
    };
    for (const TCase& C : Cases) {
        PptxBuilder B;
        B.AddSlide(
            u"<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"5\" name=\"G\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
            u"<p:grpSpPr>"_s
            + C.GroupXfrm + u"</p:grpSpPr>"_s + Sp({}, Xfrm(95250, 190500, 95250, 95250), Para(u"Member"_s), RectGeom)
            + GraphicFrame(u"<a:tbl><a:tblGrid><a:gridCol w=\"9525\"/></a:tblGrid></a:tbl>"_s) + u"</p:grpSp>"_s);
        const QString Html = Render(B);
        for (const QString& E : C.Expected)
            EXPECT_TRUE(Html.contains(E)) << E.toStdString() << "\n" << Html.toStdString();
        EXPECT_TRUE(Html.contains(u">Member<"_s));
        // A graphic frame inside a group is not drawn.
        EXPECT_FALSE(Html.contains(u"<table"_s));
    }
}

// Each frame names its data part and that part names a drawing, so First and Second appear once
// each. With the variable set to 1 both frames show the first drawing instead, which gives First
// twice and Second not at all.
TEST(PptxShapes, TwoDiagramsWithAndWithoutTheSwitch)
{
    for (const char* Value : {"", "1"}) {
        qputenv("QM_NO_PPTXDIAGRAMFIX", Value);
        // The switch is reset after each change of the variable, so that a setting still held from
        // the pass before does not decide this render.
        ResetPptxDiagramSwitch();
        PptxBuilder B;
        B.AddSlide(
            GraphicFrame(u"<dgm:relIds r:dm=\"rIdData1\"/>"_s) + GraphicFrame(u"<dgm:relIds r:dm=\"rIdData2\"/>"_s), {},
            Relationship(u"rIdDraw1"_s, u"diagramDrawing"_s, u"../diagrams/drawing1.xml"_s)
                + Relationship(u"rIdDraw2"_s, u"diagramDrawing"_s, u"../diagrams/drawing2.xml"_s)
                + Relationship(u"rIdData1"_s, u"diagramData"_s, u"../diagrams/data1.xml"_s)
                + Relationship(u"rIdData2"_s, u"diagramData"_s, u"../diagrams/data2.xml"_s));
        B.Extra.append({u"ppt/diagrams/data1.xml"_s, DataModel(u"rIdDraw1"_s).toUtf8()});
        B.Extra.append({u"ppt/diagrams/data2.xml"_s, DataModel(u"rIdDraw2"_s).toUtf8()});
        B.Extra.append({u"ppt/diagrams/drawing1.xml"_s, Drawing(u"First"_s).toUtf8()});
        B.Extra.append({u"ppt/diagrams/drawing2.xml"_s, Drawing(u"Second"_s).toUtf8()});
        const QString Html = Render(B);
        const bool Off = Value[0] == '1';
        EXPECT_EQ(Count(Html, u">First<"_s), Off ? 2 : 1) << Html.toStdString();
        EXPECT_EQ(Count(Html, u">Second<"_s), Off ? 0 : 1);
    }
    // The variable belongs to the whole process, so it is removed again for tests that run later.
    // The checks in the loop are EXPECT and not ASSERT, so a failed one does not skip this
    // cleanup.
    qunsetenv("QM_NO_PPTXDIAGRAMFIX");
    ResetPptxDiagramSwitch();
}

// rIdNone matches no relationship, so a frame is left with the diagramDrawing relationship of the
// part it stands in. Following it leads drawing1 to itself, or to drawing2 and back. A part that
// is being drawn must not be entered again, or the recursion would not end; each part's name, used
// as its text, may therefore appear just once.
TEST(PptxShapes, DiagramCyclesStop)
{
    struct TCase
    {
        const char* Name;
        QList<QPair<QString, QString>> Drawings;  // part, its own diagram target
    } Cases[] = {
        {"itself", {{u"drawing1.xml"_s, u"drawing1.xml"_s}}},
        {"two parts", {{u"drawing1.xml"_s, u"drawing2.xml"_s}, {u"drawing2.xml"_s, u"drawing1.xml"_s}}},
    };
    for (const TCase& C : Cases) {
        PptxBuilder B;
        B.AddSlide(GraphicFrame(u"<dgm:relIds r:dm=\"rIdNone\"/>"_s), {},
                   Relationship(u"rIdDraw"_s, u"diagramDrawing"_s, u"../diagrams/drawing1.xml"_s));
        for (const auto& [Part, Next] : C.Drawings) {
            // Inside a drawing part the frame's elements carry the dsp prefix. A plain text
            // replacement is enough because p: occurs in the frame only as that prefix.
            const QString Frame = GraphicFrame(u"<dgm:relIds r:dm=\"rIdNone\"/>"_s).replace(u"p:"_s, u"dsp:"_s);
            B.Extra.append({u"ppt/diagrams/"_s + Part, Drawing(Part, Frame).toUtf8()});
            B.Extra.append(
                {u"ppt/diagrams/_rels/"_s + Part + u".rels"_s,
                 (u"<Relationships>"_s + Relationship(u"rIdD"_s, u"diagramDrawing"_s, u"../diagrams/"_s + Next)
                  + u"</Relationships>"_s)
                     .toUtf8()});
        }
        const QString Html = Render(B);
        for (const auto& [Part, Next] : C.Drawings)
            EXPECT_EQ(Count(Html, u'>' + Part + u'<'), 1) << C.Name << "\n" << Html.toStdString();
    }
}

// The two frames differ only in that rIdC has a relationship and rIdMissing has none, and exactly
// one empty box is expected from the pair. No chart part is in the package, so the box does not
// depend on reading one.
TEST(PptxShapes, ChartsAreEmptyFrames)
{
    PptxBuilder B;
    B.AddSlide(GraphicFrame(u"<c:chart r:id=\"rIdC\"/>"_s) + GraphicFrame(u"<c:chart r:id=\"rIdMissing\"/>"_s), {},
               Relationship(u"rIdC"_s, u"chart"_s, u"../charts/chart1.xml"_s));
    const QString Html = Render(B);
    EXPECT_EQ(Count(Html, u"<div style=\"position: absolute; left: 0px; top: 0px; width: 100px; height: 100px;\">"
                          u"</div>"_s),
              1)
        << Html.toStdString();
}

TEST(PptxShapes, BackgroundFilledShapes)
{
    PptxBuilder B;
    B.AddSlide(u"<p:sp useBgFill=\"1\"><p:nvSpPr><p:cNvPr id=\"2\" name=\"S\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>"
               u"<p:spPr>"_s
               + Xfrm(0, 0, 952500, 952500) + RectGeom + u"</p:spPr></p:sp>"_s);
    // The shape has no fill of its own and must show this background. WithBackground returns the
    // changed XML, which has to be stored back before Render.
    B.Slides[0].Xml = PptxBuilder::WithBackground(
        B.Slides[0].Xml, u"<p:bg><p:bgPr><a:solidFill><a:srgbClr val=\"ABCDEF\"/></a:solidFill></p:bgPr></p:bg>"_s);
    const QString Html = Render(B);
    EXPECT_TRUE(Html.contains(u"class=\"shape\" style=\"position: absolute; width: 100px; height:100px;left:0.000px;"
                              u"top:0.000px;background: #ABCDEF;"_s))
        << Html.toStdString();
}

// A shape filled by its style's reference to a gradient fill style shows the
// gradient; a gradient of its own without stops fills nothing and leaves it
// the reference.
TEST(PptxShapes, StyleGradientFillsBoxShapes)
{
    // Hides the Sp of the other tests within this one. The shapes made here carry a style whose
    // fillRef has index 2 and the colour accent1.
    const auto Sp = [](int Id, const QString& Geom, const QString& Fill) {
        return u"<p:sp><p:nvSpPr><p:cNvPr id=\""_s + QString::number(Id)
               + u"\" name=\"S\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>"_s + Xfrm(0, 0, 952500, 952500)
               + u"<a:prstGeom prst=\""_s + Geom + u"\"><a:avLst/></a:prstGeom>"_s + Fill
               + u"</p:spPr><p:style><a:fillRef idx=\"2\"><a:schemeClr val=\"accent1\"/></a:fillRef></p:style>"
                 u"</p:sp>"_s;
    };
    PptxBuilder B;
    B.AddSlide(
        Sp(2, u"rect"_s, QString())
        + Sp(3, u"ellipse"_s, u"<a:gradFill flip=\"none\"><a:lin ang=\"2700000\"/><a:tileRect/></a:gradFill>"_s));
    const QString Html = Render(B);
    // Two matches cover both shapes: the rectangle without a fill and the ellipse whose gradFill
    // has an angle but no stops. The check after it rules out a gradient written without colours.
    EXPECT_EQ(Html.count(u"background: linear-gradient(180deg,#4F81BD 0%,#FFFFFF 100%);"_s), 2) << Html.toStdString();
    EXPECT_FALSE(Html.contains(u"linear-gradient(90deg)"_s)) << Html.toStdString();
}

// rIdO has no relationship, so the object cannot be read and the picture in mc:Fallback has to
// stand in for it. That picture's spPr gives the yellow background, while place and size come from
// the frame: 95250, 190500 gives 10 and 20 pixels, 952500 by 476250 gives 100 by 50.
TEST(PptxShapes, EmbeddedObjectFallbackPicture)
{
    QFile Wmf(QStringLiteral(METAFILE_FIXTURES_DIR "/lo_shapes.wmf"));
    ASSERT_TRUE(Wmf.open(QIODevice::ReadOnly));
    const QByteArray WmfBytes = Wmf.readAll();
    const QString Ole = u"<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/"
                        u"2006\"><mc:Fallback><p:oleObj r:id=\"rIdO\"><p:embed/><p:pic><p:nvPicPr><p:cNvPr "
                        u"id=\"7\" name=\"O\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill><a:blip "
                        u"r:embed=\"rIdW\"/></p:blipFill><p:spPr><a:solidFill><a:srgbClr val=\"FFFF00\"/>"
                        u"</a:solidFill></p:spPr></p:pic></p:oleObj></mc:Fallback></mc:AlternateContent>"_s;
    const QString Xfrm = u"<p:xfrm><a:off x=\"95250\" y=\"190500\"/><a:ext cx=\"952500\" cy=\"476250\"/></p:xfrm>"_s;
    // The preview, a metafile or a raster picture, stands in a box at the
    // frame's place, on the slide or on every slide from the master.
    struct
    {
        const char* Media;
        QByteArray Bytes;
        // True puts the frame and its image relationship on the master and leaves the slide empty,
        // so rIdW has to be resolved in the master's relationships.
        bool OnMaster;
        const char* Drawn;
    } Cases[] = {
        {"o.wmf", WmfBytes, false, "<svg"},
        {"o.png", PngBytes(2, 2, qRgb(0, 128, 0)), false, "<img"},
        {"o.png", PngBytes(2, 2, qRgb(0, 128, 0)), true, "<img"},
    };
    for (const auto& C : Cases) {
        const QString Target = u"../media/"_s + QLatin1String(C.Media);
        PptxBuilder B;
        if (C.OnMaster) {
            B.MasterShapes = GraphicFrame(Ole, Xfrm);
            B.MasterRels = Relationship(u"rIdW"_s, u"image"_s, Target);
            B.AddSlide(QString());
        } else {
            B.AddSlide(GraphicFrame(Ole, Xfrm)
                           // An object without fallback picture and without its part draws nothing.
                           + GraphicFrame(u"<p:oleObj r:id=\"rIdGone\"/>"_s),
                       {},
                       Relationship(u"rIdW"_s, u"image"_s, Target)
                           + Relationship(u"rIdGone"_s, u"oleObject"_s, u"../embeddings/none.bin"_s));
        }
        B.Extra.append({u"ppt/media/"_s + QLatin1String(C.Media), C.Bytes});
        const QString Html = Render(B);
        const QString Box = u"<div style=\"position:absolute;left:10px;top:20px;width:100px;height:50px;"
                            u"background: #FFFF00;\">"_s
                            + QLatin1String(C.Drawn);
        EXPECT_EQ(Count(Html, QLatin1String(C.Drawn)), 1) << C.Media << Html.toStdString();
        EXPECT_TRUE(Html.contains(Box)) << C.Media << " master " << C.OnMaster << Html.toStdString();
    }
}

// The object brings no picture, so the preview is found in steps. The spid matches the id of a
// v:shape in the slide's VML drawing, that shape's imagedata names rId9, and rId9 is resolved in
// the drawing's own relationships to preview.png.
TEST(PptxShapes, EmbeddedObjectPreviewFromTheLegacyDrawing)
{
    const QByteArray Png = PngBytes(2, 2, qRgb(0, 128, 0));
    // The shape sits inside a v:group, so looking only at the top level would miss it.
    const QString Vml = u"<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:"
                        u"office\"><v:shapetype id=\"_x0000_t75\"/><v:group><v:shape id=\"_x0000_s1026\" "
                        u"type=\"#_x0000_t75\"><v:imagedata o:relid=\"rId9\" o:title=\"\"/></v:shape></v:group>"
                        u"</xml>"_s;
    struct TCase
    {
        QString Object;
        int Pictures;
    } Cases[] = {
        {u"<p:oleObj spid=\"_x0000_s1026\" r:id=\"rIdO\"><p:embed/></p:oleObj>"_s, 1},
        {u"<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
         u"<mc:Choice Requires=\"v\"><p:oleObj spid=\"_x0000_s1026\" r:id=\"rIdO\"><p:embed/></p:oleObj></mc:Choice>"
         u"</mc:AlternateContent>"_s,
         1},
        // A shape id that the drawing does not hold draws nothing.
        {u"<p:oleObj spid=\"_x0000_s2000\" r:id=\"rIdO\"><p:embed/></p:oleObj>"_s, 0},
    };
    for (const TCase& C : Cases) {
        PptxBuilder B;
        B.AddSlide(GraphicFrame(C.Object, u"<p:xfrm><a:off x=\"95250\" y=\"190500\"/><a:ext cx=\"952500\" "
                                          u"cy=\"476250\"/></p:xfrm>"_s),
                   {},
                   Relationship(u"rIdO"_s, u"oleObject"_s, u"../embeddings/oleObject1.bin"_s)
                       + Relationship(u"rIdV"_s, u"vmlDrawing"_s, u"../drawings/vmlDrawing1.vml"_s));
        // An object of a kind that has no reader of its own.
        B.Extra.append(
            {u"ppt/embeddings/oleObject1.bin"_s, TCfbBuilder().Stream(u"Contents"_s, QByteArray(64, 'x')).Build()});
        B.Extra.append({u"ppt/drawings/vmlDrawing1.vml"_s, Vml.toUtf8()});
        B.Extra.append({u"ppt/drawings/_rels/vmlDrawing1.vml.rels"_s,
                        (u"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"_s
                         + Relationship(u"rId9"_s, u"image"_s, u"../media/preview.png"_s) + u"</Relationships>"_s)
                            .toUtf8()});
        B.Extra.append({u"ppt/media/preview.png"_s, Png});
        const QString Html = Render(B);
        EXPECT_EQ(Count(Html, QString::fromLatin1(Png.toBase64())), C.Pictures) << Html.toStdString();
        if (C.Pictures) {
            // This box has no background, unlike that of a fallback picture, because there are no
            // picture properties to take a fill from.
            EXPECT_TRUE(
                Html.contains(u"<div style=\"position:absolute;left:10px;top:20px;width:100px;height:50px;\"><img"_s))
                << Html.toStdString();
        }
    }
}
