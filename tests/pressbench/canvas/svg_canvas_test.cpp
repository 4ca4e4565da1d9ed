// The SVG canvas: markup of scenes, shapes, clips, text, links, images and
// page documents.

#include "meta_test_support.h"

#include "pressbench/canvas/svg_canvas.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The reference class is the test canvas while no back-end is started.
class SvgCanvas : public TMetaTest
{
protected:
    // A scene at the origin, scale 1: no groups of its own.
    static THtCanvasScene PlainScene()
    {
        THtCanvasScene Scene;
        Scene.Init(TRect{0, 0, 800, 600}, nullptr);
        return Scene;
    }

    // The markup written between BeginScene and EndScene by Draw.
    template <class TDraw>
    QString SceneMarkup(TDraw Draw)
    {
        // Each BeginScene starts the markup afresh, so the result holds this scene alone. Id
        // counters and style classes live on in the canvas from one scene to the next.
        Canvas.BeginScene(PlainScene());
        Draw(Canvas);
        Canvas.EndScene();
        return Canvas.Writer()->AsString();
    }

    // The fixture is built anew for each test, which is why the expected ids and classes start at
    // 0.
    THtSVGCanvas Canvas;
};

// An image whose encoded data is a byte stream.
class TStreamImage : public THtImage
{
public:
    explicit TStreamImage(const QByteArray& Data) : FBytes(Data)
    {
        FStream.setBuffer(&FBytes);
        FStream.open(QIODevice::ReadOnly);
    }
    QIODevice* GetStream() const override { return &FStream; }

private:
    // QBuffer keeps only a pointer to these bytes. They are declared before FStream so that they
    // are destroyed after it.
    QByteArray FBytes;
    mutable QBuffer FStream;
};

std::unique_ptr<THtBrush> LinearBrush()
{
    auto Brush = std::make_unique<THtBrush>();
    Brush->CreateGradient(TRectF{0, 0, 10, 0}, 0, 0, 90, TRectF{0, 0, 10, 10});
    // Colours are ARGB: the alpha 0x80 of the second stop is 128 / 255 = 0.502 and comes out as
    // stop-opacity .5.
    Brush->SetGradientColors({0, 1}, {0xFFFF0000, 0x800000FF});
    return Brush;
}

}  // namespace

TEST_F(SvgCanvas, SceneScaleAndViewPortOpenNestedGroups)
{
    THtCanvasScene Scene;
    Scene.Init(TRect{10, 20, 810, 620}, nullptr);
    Scene.Scale = 2;
    Canvas.BeginScene(Scene);
    // The scale group is the outer one, so the view port offset is scaled with the content: 10,20
    // lands at 20,40.
    EXPECT_EQ(Canvas.Writer()->AsString(),
              QStringLiteral("<g transform=\" scale(2,2)\"><g transform=\"translate(10,20)\">"));
    Canvas.EndScene();
    EXPECT_TRUE(Canvas.Writer()->AsString().endsWith(QStringLiteral("\"></g></g>")));

    // The same canvas again with a plain scene: no groups are written, and nothing of the first
    // scene is left over.
    EXPECT_EQ(SceneMarkup([](THtSVGCanvas&) {}), QString());
}

TEST_F(SvgCanvas, MatrixTransformsOpenGroupsUntilRestore)
{
    const QString Markup = SceneMarkup([](THtSVGCanvas& C) {
        C.MatrixTransform(THtMatrixData(), true);  // identity: nothing
        C.RestoreState();                          // no saved level: nothing
        C.SaveState();
        C.TranslateTransform(3, 4);
        C.RestoreState();
    });
    EXPECT_EQ(Markup, QStringLiteral("<g transform=\"translate(3,4)\"></g>"));
}

TEST_F(SvgCanvas, SolidFillsWriteColourAndOpacity)
{
    THtBrush Red;
    Red.Create(0x80FF0000);
    THtPen Pen;
    Pen.Create(0xFF0000FF, 2);
    const QString Markup = SceneMarkup([&](THtSVGCanvas& C) {
        C.FillRectangle(Red, 1, 2, 3, 4);
        C.FillEllipse(Red, 0, 0, 10, 20);
        // This call takes edges while FillRectangle takes a size: 11 - 1 and 12 - 2 give a width
        // and height of 10.
        C.FillRoundRect(Red, TRectF{1, 2, 11, 12}, 0, 0);
        C.DrawLine(Pen, 0, 0, 5, 5);
        C.DrawRectangle(Pen, 0, 0, 2, 2);
    });
    // The strings are compared whole, so the double space after rect and the order of attributes
    // count too. The ellipse is given by its box and written by centre and radii: a 10 x 20 box
    // gives cx 5, cy 10, rx 5, ry 10.
    EXPECT_EQ(Markup,
              QStringLiteral("<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"#ff0000\" fill-opacity=\".5\"/>"
                             "<ellipse cx=\"5\" cy=\"10\" rx=\"5\" ry=\"10\" fill=\"#ff0000\" fill-opacity=\".5\"/>"
                             "<rect  x=\"1\" y=\"2\" width=\"10\" height=\"10\" rx=\"0\" ry=\"0\" fill=\"#ff0000\" "
                             "fill-opacity=\".5\" stroke=\"none\"/>"
                             "<line x1=\"0\" y1=\"0\" x2=\"5\" y2=\"5\" stroke=\"#0000ff\" stroke-width=\"2\"/>"
                             "<rect fill=\"none\" x=\"0\" y=\"0\" width=\"2\" height=\"2\" stroke=\"#0000ff\" "
                             "stroke-width=\"2\"/>"));
}

TEST_F(SvgCanvas, GradientDefinitionsPrecedeTheirElementsWithRunningIds)
{
    auto Linear = LinearBrush();
    THtBrush Radial;
    Radial.CreateRadialGradient(0, 0, 5, 6, 5, 6, 7, THtMatrixData());
    Radial.SetGradientColors({0, 1}, {0xFF000000, 0xFFFFFFFF});
    THtBrush NoStops;
    // An SVG gradient without stops paints nothing, so the brush has to fall back to its plain
    // colour.
    NoStops.CreateGradient(TRectF{0, 0, 1, 1}, 0, 0, 0, TRectF{});
    NoStops.SetColor(0xFF00FF00);

    const QString Markup = SceneMarkup([&](THtSVGCanvas& C) {
        C.FillRectangle(*Linear, 0, 0, 10, 10);
        // The same brush gets a second definition, lg1. Linear and radial gradients share the
        // running number, so the next one is rg2.
        C.FillEllipse(*Linear, 0, 0, 4, 4);
        C.FillRoundRect(Radial, TRectF{0, 0, 4, 4}, 1, 1);
        C.FillRectangle(NoStops, 0, 0, 1, 1);  // no stops: the solid colour
    });
    const QString Expected = QStringLiteral(
        "<linearGradient id=\"lg0\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\">"
        "<stop offset=\"0\" stop-color=\"#ff0000\" stop-opacity=\"1\"/> "
        "<stop offset=\"1\" stop-color=\"#0000ff\" stop-opacity=\".5\"/></linearGradient>"
        "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" style=\"fill:url(#lg0)\"/>"
        "<linearGradient id=\"lg1\"");
    EXPECT_TRUE(Markup.startsWith(Expected)) << Markup.toStdString();
    EXPECT_TRUE(
        Markup.contains(QStringLiteral("<ellipse cx=\"2\" cy=\"2\" rx=\"2\" ry=\"2\" style=\"fill:url(#lg1)\"/>")));
    EXPECT_TRUE(Markup.contains(QStringLiteral("<radialGradient id=\"rg2\" gradientUnits=\"userSpaceOnUse\" cx=\"5\" "
                                               "cy=\"6\" r=\"7\" fx=\"5\" fy=\"6\">")));
    EXPECT_TRUE(
        Markup.contains(QStringLiteral("</radialGradient><rect style=\"fill:url(#rg2)\" stroke=\"none\" x=\"0\" "
                                       "y=\"0\" width=\"4\" height=\"4\" rx=\"1\" ry=\"1\"/>")));
    EXPECT_TRUE(Markup.endsWith(QStringLiteral("fill=\"#00ff00\" fill-opacity=\"1\"/>")));
}

TEST_F(SvgCanvas, GradientFillOfAPathUsesTheStyle)
{
    auto Linear = LinearBrush();
    THtCustomPath Path;
    Path.MoveTo(0, 0);
    Path.LineTo(5, 0);
    Path.LineTo(0, 5);
    const QString Markup = SceneMarkup([&](THtSVGCanvas& C) { C.FillPath(*Linear, Path); });
    // A style property wins over the attribute of the same name, so the path is filled with the
    // gradient despite the fill of none.
    EXPECT_TRUE(Markup.contains(QStringLiteral("fill=\"none\" style=\"fill:url(#lg0)\"")));
    EXPECT_TRUE(Markup.endsWith(QStringLiteral("d=\"") + Path.AsString() + QStringLiteral("\"/>")));
}

TEST_F(SvgCanvas, ClipIdsShareOneCounter)
{
    THtCustomPath RectPath;
    RectPath.AddRectangle(1, 2, 3, 4);
    RectPath.CloseFigure();
    THtCustomPath Triangle;
    Triangle.MoveTo(0, 0);
    Triangle.LineTo(5, 0);
    Triangle.LineTo(0, 5);
    Triangle.CloseFigure();

    const QString Markup = SceneMarkup([&](THtSVGCanvas& C) {
        C.SaveState();
        // 10.125 is exact in a float. The expected 10.12 shows that clip sizes keep two decimals
        // and that this tie does not round up.
        C.IntersectClip(TRectF{0, 0, 10.125f, 20});
        C.IntersectClip(Triangle);
        C.IntersectClip(RectPath);  // a rectangle: written as one
        // One restore closes all three clip groups. They are nested, and nested clips intersect in
        // SVG.
        C.RestoreState();
    });
    // Path clips carry a c before the number and rectangles do not, yet both take it from one
    // counter: 0, c1, 2.
    EXPECT_EQ(Markup, QStringLiteral("<defs><clipPath id=\"0\"><rect x=\"0\" y=\"0\" width=\"10.12\" height=\"20\"/>"
                                     "</clipPath></defs><g clip-path=\"url(#0)\">"
                                     "<defs><clipPath id=\"c1\"><path d=\"")
                          + Triangle.AsString()
                          + QStringLiteral("\"/></clipPath></defs><g clip-path=\"url(#c1)\">"
                                           "<defs><clipPath id=\"2\"><rect x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>"
                                           "</clipPath></defs><g clip-path=\"url(#2)\"></g></g></g>"));
    // Ids stay unique over scenes.
    EXPECT_TRUE(SceneMarkup([](THtSVGCanvas& C) { C.IntersectClip(TRectF{}); }).contains(QStringLiteral("id=\"3\"")));
}

TEST_F(SvgCanvas, TextIsEscapedAndStyledThroughClasses)
{
    THtFont Font(nullptr, QStringLiteral("Arial"), 16, {hfsBold, hfsUnderline});
    // Text is placed by its baseline: top 10 plus ascent 12 gives the expected y of 22.
    Font.Ascent = 12;
    THtTextStyle Style;
    Style.Color = 0xFF102030;
    Style.WritingMode = wmVerticalRL;
    const QString Markup = SceneMarkup([&](THtSVGCanvas& C) {
        // Positions count from 1, so 3 skips the two x, and a length of -1 takes the rest. The
        // no-break space comes out as a plain space, and the control character, which XML 1.0 does
        // not allow, is dropped.
        C.DrawString(QStringLiteral("xxA\u00A0&\u2014<\x01"), TRectF{5, 10, 50, 30}, Font, Style, 3, -1);
    });
    EXPECT_EQ(
        Markup,
        QStringLiteral("<text x=\"5\" y=\"22\" class=\"f0\" "
                       "style=\"text-decoration:underline;writing-mode:vertical-rl;\">A &amp;\u2014&lt;</text>\r\n"));
    EXPECT_TRUE(Canvas.Style().startsWith(QStringLiteral(".f0{font-family: ")));
    EXPECT_TRUE(Canvas.Style().contains(QStringLiteral("font-size:16px;fill:#102030;font-weight:bold;")));

    // The same look reuses the class; a part of the text by position.
    Font.SetStyle({hfsBold});
    // The class holds family, size, colour and weight, whereas underline and writing mode go into
    // the element's own style. So the text still matches f0 without them. Position 2 and length 3
    // pick bcd.
    const QString Second = SceneMarkup([&](THtSVGCanvas& C) {
        Style.WritingMode = wmHorizontalTB;
        C.DrawString(QStringLiteral("abcdef"), TRectF{}, Font, Style, 2, 3);
    });
    EXPECT_EQ(Second, QStringLiteral("<text x=\"0\" y=\"12\" class=\"f0\">bcd</text>\r\n"));
}

TEST_F(SvgCanvas, HostileFontFamilyCannotEndTheStyleRule)
{
    THtFont Font(nullptr, QStringLiteral("Evil}</style><script>x</script>"), 10, {});
    SceneMarkup([&](THtSVGCanvas& C) { C.DrawString(QStringLiteral("t"), TRectF{}, Font, THtTextStyle(), 1, 1); });
    const QString Css = Canvas.Style();
    // The sheet is meant to stand inside a style element, where HTML accepts an end tag in any
    // letter case, so a family name must not be able to form one.
    EXPECT_FALSE(Css.contains(QStringLiteral("</style"), Qt::CaseInsensitive)) << Css.toStdString();
    EXPECT_FALSE(Css.contains(u'<'));
    // One rule: the only "}" outside the family string closes it.
    EXPECT_TRUE(Css.endsWith(QStringLiteral(";}\r\n")));
    EXPECT_EQ(Css.count(QStringLiteral("\r\n")), 1);
}

TEST_F(SvgCanvas, AnchorsAndLinks)
{
    THtFont Font(nullptr, QStringLiteral("Arial"), 10, {});
    const QString Markup = SceneMarkup([&](THtSVGCanvas& C) {
        C.DrawLink(TRectF{}, QStringLiteral("ignored"), false);
        // An anchor waits for the next text, which takes it as its id. When a second one arrives
        // first, the waiting one is written as an empty element, so neither target is lost.
        C.DrawLink(TRectF{}, QStringLiteral("first\""), true);
        C.DrawLink(TRectF{}, QStringLiteral("second"), true);
        C.BeginLink(QStringLiteral("a.html?x=1&y=\"2\""), QStringLiteral("<T>"));
        C.DrawString(QStringLiteral("t"), TRectF{}, Font, THtTextStyle(), 1, 1);
        C.EndLink();
        C.DrawString(QStringLiteral("u"), TRectF{}, Font, THtTextStyle(), 1, 1);
    });
    EXPECT_EQ(Markup, QStringLiteral("<a id=\"first&quot;\"></a>"
                                     "<a href=\"a.html?x=1&amp;y=&quot;2&quot;\" title=\"&lt;T&gt;\">"
                                     "<text x=\"0\" y=\"0\" id=\"second\" class=\"f0\">t</text>\r\n</a>"
                                     "<text x=\"0\" y=\"0\" class=\"f0\">u</text>\r\n"));
}

TEST_F(SvgCanvas, CustomAttributesGoOnTheNextTextOnly)
{
    THtFont Font(nullptr, QStringLiteral("Arial"), 10, {});
    // The first entry has a usable name and only its value needs escaping. The other two, a name
    // with a blank and quotes and an empty name, would break the tag and are left out.
    Canvas.CustomAttributes() = {{QStringLiteral("data-x"), QStringLiteral("1<\"")},
                                 {QStringLiteral("bad name=\"x\""), QStringLiteral("v")},
                                 {QString(), QStringLiteral("w")}};
    const QString Markup = SceneMarkup([&](THtSVGCanvas& C) {
        C.DrawString(QStringLiteral("t"), TRectF{}, Font, THtTextStyle(), 1, 1);
        C.DrawString(QStringLiteral("u"), TRectF{}, Font, THtTextStyle(), 1, 1);
    });
    EXPECT_EQ(Markup, QStringLiteral("<text x=\"0\" y=\"0\" data-x=\"1&lt;&quot;\" class=\"f0\">t</text>\r\n"
                                     "<text x=\"0\" y=\"0\" class=\"f0\">u</text>\r\n"));
    // The first text used up the list, including the entries it skipped, so a caller has to fill
    // it again for another text.
    EXPECT_TRUE(Canvas.CustomAttributes().empty());
}

TEST_F(SvgCanvas, ShadowsWriteNothing)
{
    THtCustomPath Shape;
    Shape.AddRectangle(0, 0, 10, 10);
    THtShadowProps Props;
    Props.R = TRectF{0, 0, 10, 10};
    // Blur, colour and full opacity describe a shadow that would be visible, so the empty result
    // does not come from empty props.
    Props.Blur = 4;
    Props.Color = 0xFF000000;
    Props.Opacity = 255;
    EXPECT_EQ(SceneMarkup([&](THtSVGCanvas& C) {
                  C.DrawShadow(&Shape, Props);
                  C.DrawShadow(nullptr, Props);
              }),
              QString());
}

TEST_F(SvgCanvas, ImagesByAddressOrData)
{
    THtImage Nothing;
    THtImage ByUrl;
    ByUrl.SourceUrl = QStringLiteral("img.png?a=1&b=2");
    TStreamImage WithData(QByteArrayLiteral("GIF89a"));
    WithData.SourceUrl.clear();
    THtBrush Pattern;
    Pattern.Create(0);
    Pattern.Kind = hbImage;
    // The brush points at a local image, which therefore has to live until the fill below is done.
    Pattern.Image = &ByUrl;

    const QString Markup = SceneMarkup([&](THtSVGCanvas& C) {
        C.DrawImage(Nothing, TRectF{0, 0, 5, 5}, 1);
        // Left and right are equal: the width of 0 is left out, while the height, 7 - 2 = 5, is
        // written.
        C.DrawImage(ByUrl, TRectF{1, 2, 1, 7}, 1);
        C.DrawImage(WithData, TRectF{0, 0, 3, 3}, 0.5f);
        C.FillRectangle(Pattern, 0, 0, 2, 2);
    });
    // Data is embedded without being decoded: the six bytes GIF89a are only a signature and still
    // come out as R0lGODlh. The pattern's address stands in single quotes, as the style attribute
    // around it uses double ones.
    EXPECT_EQ(Markup, QStringLiteral("<image x=\"1\" y=\"2\" height=\"5\" xlink:href=\"img.png?a=1&amp;b=2\"/>"
                                     "<image x=\"0\" y=\"0\" width=\"3\" height=\"3\" "
                                     "xlink:href=\"data:image/bitmap;base64,R0lGODlh\"/>"
                                     "<rect x=\"0\" y=\"0\" width=\"2\" height=\"2\" "
                                     "style=\"fill:url('img.png?a=1&amp;b=2')\"/>"));
}

TEST_F(SvgCanvas, PagesGetDocumentsWithThePageCount)
{
    THtFont Font(nullptr, QStringLiteral("Arial"), 10, {});
    // The page is 210 x 297 mm at 96 dpi: 210 / 25.4 * 96 = 793.7 and 297 / 25.4 * 96 = 1122.5,
    // written as 794 and 1123.
    Canvas.BeginPaging(210, 297, 96, coPortrait);
    for (int i = 0; i < 3; ++i) {
        // BeginPaging already provides the first page, so NewPage is called for the later ones
        // only; otherwise there would be four pages.
        if (i > 0)
            Canvas.NewPage(coPortrait);
        Canvas.BeginScene(PlainScene());
        // The page count is not known while the first pages are drawn, so the placeholder has to
        // be replaced afterwards; $$|$# ends up as 3 on each page.
        Canvas.DrawString(QStringLiteral("page of $$|$#"), TRectF{}, Font, THtTextStyle(), 1, -1);
        Canvas.EndScene();
    }
    Canvas.EndPaging();
    ASSERT_EQ(Canvas.PageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto* Page = dynamic_cast<THtPageSVG*>(Canvas.Pages(i));
        ASSERT_NE(Page, nullptr);
        EXPECT_TRUE(Page->SVG.startsWith(
            QStringLiteral("<svg version=\"1.0\" xmlns=\"http://www.w3.org/2000/svg\" "
                           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"794\" height=\"1123\"><text ")));
        EXPECT_TRUE(Page->SVG.endsWith(QStringLiteral(">page of 3</text>\r\n</svg>")));
    }
}

TEST_F(SvgCanvas, ClassOperationsComeFromTheReferenceClass)
{
    const THtCanvasClass Class = THtSVGCanvas::StaticClass();
    EXPECT_EQ(Class->PageClass(), THtPageSVG::StaticClass());
    const THtCanvasFlags Flags = Class->GetFlags();
    EXPECT_TRUE(Flags.Has(hcfSupportsImageRef));
    EXPECT_FALSE(Flags.Has(hcfSupportsTextLayouts));
    // Compared with the reference class instead of a fixed value, so the test holds whichever way
    // that class answers.
    EXPECT_EQ(Flags.Has(hcfNeedBuffer), TTestCanvas::StaticClass()->GetFlags().Has(hcfNeedBuffer));
    const THtFont Font(nullptr, QStringLiteral("Arial"), 10, {});
    // Three characters at size 10 give 30.
    EXPECT_FLOAT_EQ(Class->MeasureString(QStringLiteral("abc"), Font, THtTextStyle(), 1, 1, 3), 30);
    EXPECT_EQ(Class->Create()->ClassType(), Class);
}

// The whole output, wrapped as a caller does, is read by an SVG renderer.
TEST_F(SvgCanvas, OutputIsWellFormedForLibrsvg)
{
    const QString Converter = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    if (Converter.isEmpty())
        GTEST_SKIP() << "rsvg-convert is not installed";

    THtFont Font(nullptr, QStringLiteral("Fam}</style>\"'<x>"), 12, {hfsItalic});
    auto Linear = LinearBrush();
    THtPen Pen;
    Pen.Create(0xFF000000, 1);
    Pen.SetStyle(hpsDash);
    THtCustomPath Triangle;
    Triangle.MoveTo(0, 0);
    Triangle.LineTo(50, 0);
    Triangle.LineTo(0, 50);
    Triangle.CloseFigure();
    THtImage ByUrl;
    ByUrl.SourceUrl = QStringLiteral("missing.png?a=1&b=<2>");
    // The drawing comes first because the text adds its class to Canvas.Style(), which is read
    // only afterwards.
    const QString Body = SceneMarkup([&](THtSVGCanvas& C) {
        C.SaveState();
        C.IntersectClip(Triangle);
        C.FillRectangle(*Linear, 0, 0, 40, 40);
        C.DrawEllipse(Pen, 5, 5, 10, 10);
        C.DrawPath(Pen, Triangle);
        C.RestoreState();
        C.DrawLink(TRectF{}, QStringLiteral("an\"chor"), true);
        C.BeginLink(QStringLiteral("http://x/?a=1&b=2"), QStringLiteral("\"quoted\" <title>"));
        C.DrawString(QStringLiteral("A & B < C \u00A0\u2014 \x02"), TRectF{0, 60, 100, 80}, Font, Style(), 1, -1);
        C.EndLink();
        C.DrawImage(ByUrl, TRectF{0, 0, 4, 4}, 1);
    });
    // The canvas yields a fragment here. The root element, the style element and the xlink
    // namespace are added around it; without that namespace the image reference would make the
    // document unreadable.
    const QString Document = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"100\" height=\"100\">"
                                            "<style>")
                             + Canvas.Style() + QStringLiteral("</style>") + Body + QStringLiteral("</svg>");

    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    QFile File(Dir.filePath(QStringLiteral("out.svg")));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Document.toUtf8());
    // Closed before the start of the converter, so that the buffered text is on disk when the
    // other process opens the file.
    File.close();
    QProcess Render;
    Render.start(Converter, {QStringLiteral("-o"), Dir.filePath(QStringLiteral("out.png")), File.fileName()});
    // The exit code means something only after the process has ended. The limit of 30 s keeps a
    // hanging renderer from blocking the run.
    ASSERT_TRUE(Render.waitForFinished(30000));
    EXPECT_EQ(Render.exitCode(), 0) << Render.readAllStandardError().toStdString() << Document.toStdString();
}
