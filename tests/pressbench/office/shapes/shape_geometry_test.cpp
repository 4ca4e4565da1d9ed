/*
 * Tests TOOShape, which turns a preset or custom geometry definition into SVG. The definition's
 * guides are named formulas over the shape's size; path points refer to them, and ToSVG evaluates
 * both for the given rectangle before it writes the paths. Tests that ask for a formula or guide
 * value therefore render first. Fill may be a colour, a picture or ready gradient markup, and the
 * counter passed to ToSVG numbers the picture patterns.
 */
#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/office/base/preset_shapes.h"
#include "pressbench/office/shapes/shape_geometry.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Element names carry the a: prefix here, so shapes built from this text are constructed with
// "a:", while library presets take an empty prefix.
QString Custom(const QString& Paths, const QString& Guides = QString())
{
    return u"<a:custGeom><a:avLst/><a:gdLst>"_s + Guides + u"</a:gdLst><a:rect l=\"l\" t=\"t\" r=\"r\" b=\"b\"/>"_s
           + u"<a:pathLst>"_s + Paths + u"</a:pathLst></a:custGeom>"_s;
}

// The size is in pixels, whereas guides such as w and h count in EMU: a width of 100 makes w
// 952500. The counter starts at 0 with each call.
QString Render(TOOShape& Shape, float W, float H, const QString& Fill = QStringLiteral("#ff0000"),
               const QString& Stroke = QStringLiteral("#000000"), int Dash = 0)
{
    QString Svg;
    int Counter = 0;
    Shape.ToSVG({0, 0, W, H}, Fill, Svg, Dash, QString(), QString(), {}, Counter, QStringLiteral("1px"), Stroke);
    return Svg;
}

// An unknown name gives an empty definition, so a misspelt preset shows up as a failed comparison
// and not as a crash.
QString Preset(const QString& Name)
{
    const THtXMLNode* Def = OOShapeLibrary().FindShape(Name);
    return Def ? Def->Code() : QString();
}

}  // namespace

TEST(DrawingMLGeometry, PresetRect)
{
    TOOShape Shape(Preset(QStringLiteral("rect")), QString());
    // Compared as std::string so that a mismatch is printed as readable text.
    EXPECT_EQ(Render(Shape, 100, 50).toStdString(),
              QStringLiteral("<svg style=\"\" class=\"oo-shape\" shape-type=\"rect\" shape-fill=\"#ff0000\" "
                             "shape-stroke=\"#000000\" width=\"100\" height=\"50\" ><path fill=\"#ff0000\" "
                             "stroke=\"#000000\" stroke-width=\"1px\" d=\"M0 0 100 0 100 50 0 50z \"/>"
                             "<foreignObject x=\"0\" y=\"0\" width=\"100\" height=\"50\"><div style=\"width:100%;"
                             "height:100%;text-align:center;display:table-cell;vertical-align:middle\">&nbsp;</div>"
                             "</foreignObject></svg>")
                  .toStdString());
}

TEST(DrawingMLGeometry, Formulas)
{
    TOOShape Shape(Custom(QString(), QStringLiteral("<a:gd name=\"g1\" fmla=\"*/ 2 1 5\"/>")), QStringLiteral("a:"));
    // Sets the size that w and hd2 stand for in the table below.
    Render(Shape, 100, 50);
    struct Case
    {
        const char* Formula;
        double Value;
    };
    // Division by zero, the root of a negative number, an empty formula and missing operands give
    // 0 or count as 0. The condition g1 is 2 * 1 / 5 = 0.4, and yet the last operand is chosen, so
    // a fraction below one is not true. A literal 0.5 also reads as 0. Runs of spaces separate
    // like one space. Angles are in 1/60000 degree, so 45 degrees is 2700000; hd2 is half of 50 *
    // 9525.
    const Case Cases[] = {
        {"*/ w 1 0", 0},    {"+/ 10 20 0", 0},      {"+/ 10 20 3", 10},       {"+-  5   3 1", 7},   {"?: g1 5 7", 7},
        {"?: 1 5 7", 5},    {"cos 100 30000", 100}, {"sin 100 5400000", 100}, {"at2 1 1", 2700000}, {"val 0.5", 0},
        {"abs -4", 4},      {"max 3 9", 9},         {"min 3 9", 3},           {"mod 3 4 0", 5},     {"pin 0 20 10", 10},
        {"pin 0 -5 10", 0}, {"sqrt -4", 0},         {"sqrt 16", 4},           {"val", 0},           {"", 0},
        {"+- 1", 1},        {"val w", 952500},      {"val hd2", 238125},
    };
    for (const Case& C : Cases)
        EXPECT_NEAR(Shape.EvalFormula(QString::fromLatin1(C.Formula)), C.Value, 1e-6) << C.Formula;
    EXPECT_NEAR(Shape.EvalFormula(QStringLiteral("cos 100 5400000")), 0, 1e-9);
    // The fraction is kept in the guide itself, though the condition above treats it as false.
    EXPECT_NEAR(Shape.GuideValue(QStringLiteral("g1")), 0.4, 1e-12);
    try {
        Shape.EvalFormula(QStringLiteral("pow 2 3"));
        // Reached if nothing was thrown. An unknown operator has to stop the conversion with a
        // named error, unlike the faulty operands above, which give 0.
        FAIL();
    } catch (const EHtOfficeFileCorrupted& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Unknown formula pow"));
    }
}

// A guide that is met again while still being worked out counts as 0, which ends the recursion. gA
// asks gB, gB asks gA and gets 0, so both become 0. gC lies outside the loop and still adds its 5
// to that 0.
TEST(DrawingMLGeometry, CyclicGuidesGiveZero)
{
    TOOShape Shape(Custom(QString(), QStringLiteral("<a:gd name=\"self\" fmla=\"*/ self 2 1\"/>"
                                                    "<a:gd name=\"gA\" fmla=\"*/ gB 2 1\"/>"
                                                    "<a:gd name=\"gB\" fmla=\"*/ gA 3 1\"/>"
                                                    "<a:gd name=\"gC\" fmla=\"+- gA 5 0\"/>")),
                   QStringLiteral("a:"));
    Render(Shape, 10, 10);
    EXPECT_EQ(Shape.GuideValue(QStringLiteral("self")), 0);
    EXPECT_EQ(Shape.GuideValue(QStringLiteral("gA")), 0);
    EXPECT_EQ(Shape.GuideValue(QStringLiteral("gB")), 0);
    EXPECT_EQ(Shape.GuideValue(QStringLiteral("gC")), 5);
}

TEST(DrawingMLGeometry, AdjustValueSurvivesPresetDefault)
{
    TOOShape Shape(Preset(QStringLiteral("roundRect")), QString());
    // Set before rendering, as a document's adjust value would be; the preset's own default for
    // adj must then not replace it.
    Shape.SetGuide(QStringLiteral("adj"), QStringLiteral("val 25000"), 25000);
    Render(Shape, 100, 60);
    EXPECT_EQ(Shape.GuideValue(QStringLiteral("adj")), 25000);
}

TEST(DrawingMLGeometry, FullCircleArcAsTwoHalves)
{
    TOOShape Shape(Custom(QStringLiteral("<a:path w=\"100\" h=\"100\"><a:moveTo><a:pt x=\"100\" y=\"50\"/></a:moveTo>"
                                         "<a:arcTo wR=\"50\" hR=\"50\" stAng=\"0\" swAng=\"21600000\"/><a:close/>"
                                         "</a:path>")),
                   QStringLiteral("a:"));
    const QString Svg = Render(Shape, 100, 100);
    // An SVG arc that ends where it starts is not drawn, so the full turn of 21600000 is split at
    // the opposite point, 0 50.
    EXPECT_TRUE(Svg.contains(QStringLiteral("d=\"M100 50A50 50 0 1 1 0 50 50 50 0 1 1 100 50 z \"")))
        << Svg.toStdString();
}

TEST(DrawingMLGeometry, PicturePatternAndCrop)
{
    TOOShape Shape(Preset(QStringLiteral("ellipse")), QString());
    QString Svg;
    int Counter = 4;
    Shape.ToSVG({0, 0, 80, 40}, QStringLiteral("data:image/png;base64,QUJD"), Svg, 0, QString(), QString(), {}, Counter,
                QStringLiteral("1px"), QString());
    // The counter is raised first and then used, so 4 leads to the id img5. A caller that keeps
    // one counter gets distinct ids on its page.
    EXPECT_EQ(Counter, 5);
    EXPECT_TRUE(Svg.contains(QStringLiteral("shape-fill=\"url(#img5)\"")));
    EXPECT_TRUE(Svg.contains(
        QStringLiteral("<defs><pattern id=\"img5\" patternUnits=\"userSpaceOnUse\" patternContentUnits=\""
                       "objectBoundingBox\" width=\"80\" height=\"40\"><image xlink:href=\"data:image/png;base64,QUJD\""
                       " preserveAspectRatio=\"none\" x=\"0\" width=\"1\" height=\"1\" y=\"0\"/></pattern></defs>")))
        << Svg.toStdString();
    EXPECT_TRUE(Svg.contains(QStringLiteral("fill=\"url(#img5)\" stroke=\"none\"")));

    TOOShape Cropped(Preset(QStringLiteral("ellipse")), QString());
    // A file path works as a picture too; its quote is escaped for the attribute and its backslash
    // kept. The crop is in thousandths of a percent: 10 percent left and right leave 0.8, so the
    // image is 1 / 0.8 = 1.25 wide and starts at -0.1 * 1.25 = -.125. The bottom crop of 20
    // percent makes it 1.25 high with y still 0.
    Cropped.ToSVG({0, 0, 80, 40}, QStringLiteral(".\\a\"b.png"), Svg, 0, QString(), QString(), {10000, 0, 10000, 20000},
                  Counter, QStringLiteral("1px"), QString());
    EXPECT_TRUE(Svg.contains(QStringLiteral(
        "xlink:href=\".\\a&quot;b.png\" preserveAspectRatio=\"none\" x=\"-.125\" width=\"1.25\" height=\"1.25\" "
        "y=\"0\"")))
        << Svg.toStdString();
    TOOShape Inset(Preset(QStringLiteral("ellipse")), QString());
    // These are fractions of the box, not thousandths of a percent like the crop: 0.1 on both
    // sides leaves a width of .8.
    Inset.FillLeft = 0.1f;
    Inset.FillRight = 0.1f;
    Inset.ToSVG({0, 0, 80, 40}, QStringLiteral("data:x"), Svg, 0, QString(), QString(), {}, Counter,
                QStringLiteral("1px"), QString());
    EXPECT_TRUE(Svg.contains(QStringLiteral("x=\".1\" width=\".8\" height=\"1\" y=\"0\""))) << Svg.toStdString();
}

TEST(DrawingMLGeometry, GradientIdReused)
{
    TOOShape Shape(Preset(QStringLiteral("triangle")), QString());
    const QString Svg = Render(Shape, 100, 60,
                               QStringLiteral("<linearGradient id=\"g1\"><stop offset=\"0%\" stop-color=\"#000\"/>"
                                              "</linearGradient>"));
    // The gradient markup is placed inside the svg, and the path points to the id it already has.
    // A picture gets a counted id instead.
    EXPECT_TRUE(Svg.contains(QStringLiteral("shape-fill=\"\"")));
    EXPECT_TRUE(Svg.contains(QStringLiteral(" ><linearGradient id=\"g1\">")));
    EXPECT_TRUE(Svg.contains(QStringLiteral("<path fill=\"url(#g1)\"")));
}

TEST(DrawingMLGeometry, FillModes)
{
    // Darkening takes 0x80 = 128 to 128 * 0.8 = 102, which is 0x66. A fill that is not a plain
    // colour, such as a url reference, has no channels to change and passes through.
    EXPECT_EQ(FillModeColor(QStringLiteral("#808080"), QStringLiteral("darken")), QStringLiteral("#666666"));
    EXPECT_EQ(FillModeColor(QStringLiteral("#808080"), QStringLiteral("lighten")), QStringLiteral("#999999"));
    EXPECT_EQ(FillModeColor(QStringLiteral("#808080"), QStringLiteral("norm")), QStringLiteral("#808080"));
    EXPECT_EQ(FillModeColor(QStringLiteral("url(#img1)"), QStringLiteral("darken")), QStringLiteral("url(#img1)"));
    TOOShape Shape(Custom(QStringLiteral("<a:path fill=\"darken\"><a:moveTo><a:pt x=\"0\" y=\"0\"/></a:moveTo>"
                                         "<a:lnTo><a:pt x=\"w\" y=\"h\"/></a:lnTo></a:path>")),
                   QStringLiteral("a:"));
    EXPECT_TRUE(Render(Shape, 10, 10, QStringLiteral("#808080")).contains(QStringLiteral("<path fill=\"#666666\"")));
}

TEST(DrawingMLGeometry, DashesAndArrowheads)
{
    const QString Line = Custom(QStringLiteral("<a:path fill=\"none\"><a:moveTo><a:pt x=\"0\" y=\"0\"/></a:moveTo>"
                                               "<a:lnTo><a:pt x=\"w\" y=\"0\"/></a:lnTo></a:path>"));
    const char* Dashes[] = {"", "8", "1", "8,1,1,1", "8,1,1,1,1,1"};
    for (int Dash = 0; Dash <= 4; ++Dash) {
        TOOShape Shape(Line, QStringLiteral("a:"));
        // A height of 0 must still give a drawn line. Dash 0 stands for a solid line, which has no
        // dash attribute.
        const QString Svg = Render(Shape, 100, 0, QString(), QStringLiteral("#000000"), Dash);
        EXPECT_EQ(Svg.contains(QStringLiteral("stroke-dasharray=\"%1\"").arg(QLatin1StringView(Dashes[Dash]))),
                  Dash != 0);
    }
    TOOShape Arrow(Line, QStringLiteral("a:"));
    // The fields are kind, width class and length class: a medium triangle. With a width of 1 the
    // path and arrowhead come to the same numbers as the line end tests find for a 100 px line.
    Arrow.TailEnd = {1, 1, 1};
    Arrow.ArrowStrokeWidth = 1;
    const QString Svg = Render(Arrow, 100, 0, QString(), QStringLiteral("#0000ff"));
    EXPECT_TRUE(Svg.contains(QStringLiteral("d=\"M 0 0 L 92.56 0\"/><path fill=\"#0000ff\" stroke=\"none\" "
                                            "d=\"M 100 0 L 92.06 3.97 L 92.06 -3.97 Z\"/>")))
        << Svg.toStdString();
    TOOShape Docx(Line, QStringLiteral("a:"));
    Docx.TailEnd = {1, 1, 1};
    Docx.ArrowStrokeWidth = 1;
    Docx.DocxArrowStyle = true;
    // The Docx style has a least stroke width of 4/3 px, so the line's 1px is raised to 1.33px
    // once an arrowhead is drawn.
    EXPECT_TRUE(
        Render(Docx, 100, 0, QString(), QStringLiteral("#0000ff")).contains(QStringLiteral("stroke-width=\"1.33px\"")));
}

TEST(DrawingMLGeometry, EveryPresetRenders)
{
    const std::unique_ptr<THtXMLNode> Root = THtXMLNode::Create(Preset(QStringLiteral("rect")));
    // The library's own element list.
    const THtXMLNode* Any = OOShapeLibrary().FindShape(QStringLiteral("rect"));
    // The parent of one known preset is the list of them all, which the loop then walks. The nodes
    // belong to the library and are not freed here.
    const THtXMLNode* Library = Any->Parent();
    ASSERT_NE(Library, nullptr);
    int Count = 0;
    for (int i = 0; i < Library->Count(); ++i) {
        const THtXMLNode* Def = Library->Nodes(i);
        TOOShape Shape(Def->Code(), QString());
        const QString Svg = Render(Shape, 100, 60);
        EXPECT_TRUE(Svg.contains(QStringLiteral("<path "))) << Def->Tag().toStdString();
        // Catches a guide that divides by zero or leaves the range of a root or arc at this size.
        EXPECT_FALSE(Svg.contains(QStringLiteral("nan"))) << Def->Tag().toStdString();
        ++Count;
    }
    // Guards against a loop that passes because it visited few or no definitions.
    EXPECT_GT(Count, 180);
}

TEST(DrawingMLGeometry, ShortenedEllipticalArcStaysOnItsEllipse)
{
    // A quarter of an ellipse 50 wide and 20 high about (50, 20), with an
    // arrowhead: the rewritten path must follow the same ellipse.
    TOOShape Shape(Custom(u"<a:path fill=\"none\"><a:moveTo><a:pt x=\"952500\" y=\"190500\"/></a:moveTo>"
                          u"<a:arcTo wR=\"476250\" hR=\"190500\" stAng=\"0\" swAng=\"5400000\"/></a:path>"_s),
                   u"a:"_s);
    Shape.TailEnd = {1, 1, 1};
    Shape.ArrowStrokeWidth = 1;
    const QString Svg = Render(Shape, 100, 40, QString(), u"#000000"_s);
    static const QRegularExpression Data(u"<path fill=\"none\"[^>]* d=\"([^\"]*)\""_s);
    // If the pattern does not match, the path is empty, no point is counted and the check after
    // the loop fails.
    const QString Path = Data.match(Svg).captured(1);
    static const QRegularExpression Point(u"L (-?[\\d.]+) (-?[\\d.]+)"_s);
    int Points = 0;
    for (auto It = Point.globalMatch(Path); It.hasNext(); ++Points) {
        const auto M = It.next();
        // Moved to the centre and divided by the radii, a point of the ellipse satisfies X * X + Y
        // * Y = 1. Using one radius for both axes would miss that by far more than the 0.03
        // allowed for chords and rounding.
        const double X = (M.captured(1).toDouble() - 50) / 50, Y = (M.captured(2).toDouble() - 20) / 20;
        EXPECT_NEAR(X * X + Y * Y, 1, 0.03) << Path.toStdString();
    }
    EXPECT_GT(Points, 20);
}

TEST(DrawingMLGeometry, SharedGuidesEvaluatedOnce)
{
    // Each guide doubles the one before: 2^60 references of g0 unless every
    // guide keeps its value once computed.
    QString Guides = u"<a:gd name=\"g0\" fmla=\"val 1\"/>"_s;
    for (int K = 1; K <= 60; ++K)
        Guides += u"<a:gd name=\"g%1\" fmla=\"+- g%2 g%2 0\"/>"_s.arg(K).arg(K - 1);
    TOOShape Shape(Custom(QString(), Guides), u"a:"_s);
    Render(Shape, 10, 10);
    // A power of two is exact in a double, so plain equality is sound.
    EXPECT_EQ(Shape.GuideValue(u"g60"_s), std::ldexp(1.0, 60));
}
