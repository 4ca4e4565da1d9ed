/*
 * Parses small HTML pages with inline SVG and checks how elements are styled, registered, sized,
 * painted and hit. Many tests only parse and then read element state or call one method directly;
 * others lay out and paint the page, and look at pixels or at the calls noted by a recording
 * canvas. Where a test paints or probes a stroked shape by hand, it calls UpdateSvgStrokeCache
 * first, and CalcBoxes or a hand-set OuterRect stands in for layout. Several tests repeat a sizing
 * or paint pass on purpose, to show that a second run does not change or count anything again.
 */
#include "svg_raster.h"

#include "pressbench/canvas/custom_path.h"
#include "pressbench/css/user_agent_sheet.h"
#include "pressbench/svg/svg_root.h"
#include "pressbench/svg/svg_shapes.h"
#include "pressbench/svg/svg_style.h"

#include <gtest/gtest.h>

namespace {

// Body goes inside the outer svg element, so an svg in Body is a nested one. RootAttrs lands in
// the root's start tag, after its id.
QString Svg(const QString& Body, const QString& RootAttrs = QString())
{
    return QStringLiteral("<html><body><svg id=root ") + RootAttrs + QStringLiteral(">") + Body
           + QStringLiteral("</svg></body></html>");
}

// Gives null when the lookup finds nothing, so an ASSERT_NE before use turns a missing element
// into a reported failure.
TSVGElementStyle* StyleOf(THtDocument& Doc, const QString& Id)
{
    auto* E = SvgById<TSVGBaseElement>(Doc, Id);
    return E ? E->SvgStyle() : nullptr;
}

}  // namespace

TEST(SvgStyle, UrlFillKeepsTheColourWhileUrlStrokeZeroesIt)
{
    auto Doc = ParseSvgDocument(
        Svg(QStringLiteral("<g fill=red stroke=blue><rect id=r fill='url(#p)' stroke='url(#q)' width=5 height=5 /></g>"
                           "<rect id=n fill=none width=5 height=5 />")));
    TSVGElementStyle* S = StyleOf(*Doc, QStringLiteral("r"));
    ASSERT_NE(S, nullptr);
    EXPECT_EQ(S->FillUrl, QStringLiteral("#p"));
    // The inherited red survives next to the url. The stroke gets no such treatment: its inherited
    // blue is replaced by 0 below.
    EXPECT_EQ(S->Fill, 0xFFFF0000u);
    EXPECT_EQ(S->StrokeUrl, QStringLiteral("#q"));
    EXPECT_EQ(S->Stroke, 0u);
    TSVGElementStyle* N = StyleOf(*Doc, QStringLiteral("n"));
    ASSERT_NE(N, nullptr);
    // A fill of none has its own marker value, whereas the stroke with a url above reads as plain
    // 0.
    EXPECT_EQ(N->Fill, CSSNoColor);
    EXPECT_TRUE(N->FillUrl.isEmpty());
}

TEST(SvgStyle, DashArrays)
{
    auto Doc = ParseSvgDocument(Svg(QStringLiteral("<rect id=a stroke-dasharray='5, 3' />"
                                                   "<rect id=b stroke-dasharray='1in' />"
                                                   "<rect id=c stroke-dasharray='5 10%' />"
                                                   "<rect id=d stroke-dasharray='none' />")));
    auto Dashes = [&](const char* Id) {
        TSVGElementStyle* S = StyleOf(*Doc, QString::fromLatin1(Id));
        // A missing array and an empty one both come back as an empty vector, so the checks below
        // do not tell them apart.
        return S && S->StrokeDashArray ? *S->StrokeDashArray : std::vector<float>();
    };
    EXPECT_EQ(Dashes("a"), (std::vector<float>{5, 3}));
    // Lengths are converted to pixels, one inch being 96.
    EXPECT_EQ(Dashes("b"), (std::vector<float>{96}));
    // One percentage discards the whole list: '5 10%' leaves nothing, not a lone 5.
    EXPECT_TRUE(Dashes("c").empty());
    EXPECT_TRUE(Dashes("d").empty());
}

TEST(SvgStyle, StrokeWidthOpacityAndFillOpacity)
{
    auto Doc = ParseSvgDocument(Svg(
        QStringLiteral("<g id=g stroke-width=3><rect id=neg stroke-width=-2 /></g>"
                       "<rect id=zero stroke-opacity=0 fill-opacity=3 />"
                       "<rect id=var style='--z: 0; stroke-opacity: var(--z)' /><rect id=neg2 fill-opacity=-1 />")));
    TMeasure W;
    StyleOf(*Doc, QStringLiteral("neg"))->StrokeWidth(W);
    // A negative width is no valid declaration, so the group's 3 is inherited instead.
    EXPECT_FLOAT_EQ(SvgMeasurePx(W), 3);
    TSVGElementStyle* Zero = StyleOf(*Doc, QStringLiteral("zero"));
    EXPECT_FLOAT_EQ(Zero->StrokeOpacity(), 0);
    // The attribute says 3; the value is limited to 1.
    EXPECT_FLOAT_EQ(Zero->FillOpacity(), 1);
    TSVGElementStyle* Var = StyleOf(*Doc, QStringLiteral("var"));
    // The custom property holds 0, but a stroke opacity given through var() reads as 1, unlike the
    // literal 0 above.
    EXPECT_FLOAT_EQ(Var->StrokeOpacity(), 1);
    // The CSS engine keeps opacities within 0..1 when it compiles them.
    EXPECT_FLOAT_EQ(StyleOf(*Doc, QStringLiteral("neg2"))->FillOpacity(), 0);
}

TEST(SvgStyle, JoinsCapsAnchorsAndPresentationAttributes)
{
    auto Doc = ParseSvgDocument(Svg(
        QStringLiteral("<g text-anchor=middle stroke-linejoin=round><rect id=r stroke-linecap=square text-anchor=start "
                       "font-family=Arial visibility=collapse fill-rule=evenodd /></g>")));
    TSVGElementStyle* S = StyleOf(*Doc, QStringLiteral("r"));
    // The join comes from the group, as the rect sets none. The rect's own text-anchor=start, in
    // contrast, wins over the inherited middle.
    EXPECT_EQ(S->StrokeLineJoin, ljRound);
    EXPECT_EQ(S->StrokeLineCap, lcSquare);
    EXPECT_EQ(S->TextAnchor, taStart);
    EXPECT_EQ(S->FillRule, frEvenOdd);
    // Visibility has no separate collapsed state here: collapse ends up as hidden.
    EXPECT_EQ(S->Visibility, cvHidden);
}

TEST(SvgRegistry, TextInsideSvgMakesNoNodeAndUnlistedTagsGetTheDefault)
{
    auto Doc =
        ParseSvgDocument(Svg(QStringLiteral("loose text<marker id=m /><title id=t>x</title><switch id=s></switch>")));
    auto* Root = SvgById<TSVGElement>(*Doc, QStringLiteral("root"));
    ASSERT_NE(Root, nullptr);
    // Only direct children of the root are walked, so the text within the title element is not
    // looked at.
    for (THtNode* N = Root->Count() > 0 ? Root->GetNode(0) : nullptr; N; N = N->NextSibling())
        EXPECT_FALSE(N->Tag().isEmpty()) << "no text node directly inside svg";
    THtNode* Marker = Doc->FindNodebyAttr(u"", u"id", u"m");
    ASSERT_NE(Marker, nullptr);
    // Comparing the class itself demands a plain TElement; a derived SVG class would fail. The
    // switch element below, in contrast, is found as a group element.
    EXPECT_EQ(Marker->ClassType(), TElement::StaticClass());
    EXPECT_NE(SvgById<TSVGGElement>(*Doc, QStringLiteral("s")), nullptr);
}

// Start-up may run again in a process; the property records stay, so the
// user-agent sheet's declarations still name their properties and SVG text
// keeps its default black fill.
TEST(SvgRegistry, AnotherStartUpKeepsThePropertyRecords)
{
    // The first start-up and the user-agent sheet have to be in place before the snapshot, so that
    // the second registration meets records already in use.
    StartSvgUnits();
    ASSERT_NE(GetUserAgentStyleSheet(), nullptr);
    const std::vector<const TCSSPropRec*> Before = CSSPropertyRecords();
    RegisterSvgUnit();
    // The vectors hold pointers, so equality means the very same record objects in the same order;
    // equal copies at new addresses would fail.
    EXPECT_EQ(CSSPropertyRecords(), Before);
    // std::pair deduces const char16_t* for each literal whatever its length, which gives the
    // entries the one common type a braced list needs.
    for (const auto& [Name, Id] : {std::pair{u"fill", cspFill}, std::pair{u"fill-opacity", cspFillOpacity},
                                   std::pair{u"stroke-opacity", cspStrokeOpacity}}) {
        const TCSSPropRec* Rec = FindCSSProperty(Name);
        ASSERT_NE(Rec, nullptr);
        EXPECT_EQ(Rec->Id, Id);
    }
    auto Doc = ParseSvgDocument(Svg(QStringLiteral("<text id=t x=1 y=9>words</text>")));
    TSVGElementStyle* S = StyleOf(*Doc, QStringLiteral("t"));
    ASSERT_NE(S, nullptr);
    // No fill is declared on the text, so opaque black has to come from the defaults.
    EXPECT_EQ(S->Fill, 0xFF000000u);
}

TEST(SvgRoot, NaturalSizes)
{
    // Without a viewBox a missing side falls back to 300 or 150 by itself, so width=200 keeps a
    // height of 150. With one, the ratio fills the gap: 200 * 50 / 100 = 100. The cap of 60 scales
    // the 100 x 50 box by 0.6 to 60 x 30.
    struct TCase
    {
        const char* Attrs;
        float W;
        float H;
    } Cases[] = {
        {"", 300, 150},
        {"width=200", 200, 150},
        {"viewBox='0 0 100 50'", 100, 50},
        {"viewBox='0 0 100 50' data-qm-svgcap=60", 60, 30},
        {"width=200 viewBox='0 0 100 50'", 200, 100},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Attrs);
        auto Doc = ParseSvgDocument(Svg(QString(), QString::fromLatin1(C.Attrs)));
        auto* Root = SvgById<TSVGElement>(*Doc, QStringLiteral("root"));
        ASSERT_NE(Root, nullptr);
        float W = 0;
        float H = 0;
        bool Keep = true;
        EXPECT_TRUE(Root->GetNaturalSize(W, H, Keep));
        EXPECT_FLOAT_EQ(W, C.W);
        EXPECT_FLOAT_EQ(H, C.H);
    }
}

TEST(SvgRoot, ContentWidthScanStopsAtTheSvgElement)
{
    auto Doc = SvgPage(QStringLiteral("<svg id=s width=120 height=40><rect id=r width=10 height=10 /></svg>"));
    // Rendering comes first, so the widths set by hand below are not overwritten by a layout
    // before they are read.
    RenderDocument(*Doc);
    // Content in user units is no page content, however wide it claims to be.
    SvgById<TSVGBaseElement>(*Doc, QStringLiteral("r"))->ContentWidth = 5000;
    EXPECT_LT(Doc->RealContentWidth(), 5000);
    SvgById<TSVGElement>(*Doc, QStringLiteral("s"))->ContentWidth = 3000;
    // The rect still claims 5000, so a result of exactly 3000 shows both that the svg element
    // itself counts and that the scan goes no deeper.
    EXPECT_EQ(Doc->RealContentWidth(), 3000);
}

TEST(SvgRoot, AuthorCapIsRecordedOnce)
{
    auto Doc = ParseSvgDocument(Svg(QString(), QStringLiteral("viewBox='0 0 100 50' data-qm-svgcap=60")));
    auto* Root = SvgById<TSVGElement>(*Doc, QStringLiteral("root"));
    float W = 0;
    float H = 0;
    bool Keep = true;
    Root->GetNaturalSize(W, H, Keep);
    // The second call stands for another layout of the same element; the count below has to stay
    // at 1.
    Root->GetNaturalSize(W, H, Keep);
    EXPECT_FALSE(Keep);
    // The f suffix matters: the comparison is in double, and 0.6f widens to about 0.60000002,
    // which a double 0.6 would not match.
    EXPECT_DOUBLE_EQ(Root->VXRatio, 0.6f);
    EXPECT_EQ(Doc->SvgPageCapCount, 1);
    EXPECT_EQ(Doc->SvgPageCapInfo, QStringLiteral("100x50 px -> 60x30 px (viewBox without a size, page 60x60)"));
}

TEST(SvgRoot, PageCapShrinksTallContent)
{
    // The first case is 800 wide, so its viewBox makes it 2800 high. Height limits more than width
    // (700 / 2800 = 0.25 against 500 / 800), giving 200 x 700, and 200 pixels over 400 viewBox
    // units give the ratio 0.5. Without a viewBox only the height is cut, the width of 400 stays
    // and nothing is recorded.
    struct TCase
    {
        const char* Attrs;
        float W;
        float H;
        double Ratio;
        const char* Info;  // empty: nothing recorded
    } Cases[] = {
        {"width=800 viewBox='0 0 400 1400'", 200, 700, 0.5, "800x2800 px -> 200x700 px (page 500x700)"},
        {"viewBox='0 0 400 1400'", 200, 700, 0.5, "400x1400 px -> 200x700 px (page 500x700)"},
        {"width=400 height=1400", 400, 700, 1, ""},
        {"width=300 height=600", 300, 600, 1, ""},
    };
    StartSvgUnits();
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Attrs);
        auto Doc = std::make_unique<THtDocument>();
        // The caps are set before Parse so that they already hold while the document is built.
        // ParseSvgDocument returns a parsed document, so this test starts the units and creates
        // the document itself.
        Doc->ImgPageCapWidth = 500;
        Doc->ImgPageCapHeight = 700;
        Doc->Parse(Svg(QString(), QString::fromLatin1(C.Attrs)));
        auto* Root = SvgById<TSVGElement>(*Doc, QStringLiteral("root"));
        ASSERT_NE(Root, nullptr);
        EXPECT_FLOAT_EQ(Root->MaxHeight(), 700) << "the page cap lowers the maximum height";
        float W = 0;
        float H = 0;
        bool Keep = true;
        // The sizes checked below come from the second pass, so a cap applied again to an already
        // shrunken size would show.
        for (int Pass = 0; Pass < 2; ++Pass)
            Root->GetNaturalSize(W, H, Keep);
        EXPECT_FLOAT_EQ(W, C.W);
        EXPECT_FLOAT_EQ(H, C.H);
        EXPECT_DOUBLE_EQ(Root->VXRatio, C.Ratio);
        EXPECT_EQ(Doc->SvgPageCapCount, *C.Info ? 1 : 0) << "counted once over two layouts";
        EXPECT_EQ(Doc->SvgPageCapInfo, QString::fromLatin1(C.Info));
    }
}

TEST(SvgRoot, MaxHeightWithoutAPageCapIsTheCssOne)
{
    for (const char* Style : {"", "max-height: 40px"}) {
        SCOPED_TRACE(Style);
        auto Doc = ParseSvgDocument(Svg(QStringLiteral("<svg id=inner width=10 height=10 />"),
                                        QStringLiteral("style='%1'").arg(QString::fromLatin1(Style))));
        auto* Root = SvgById<TSVGElement>(*Doc, QStringLiteral("root"));
        auto* Inner = SvgById<TSVGElement>(*Doc, QStringLiteral("inner"));
        ASSERT_TRUE(Root && Inner);
        // *Style is the first character: zero for the empty string, which declares no max-height
        // and so expects no limit.
        EXPECT_FLOAT_EQ(Root->MaxHeight(), *Style ? 40 : CSSNoMaxSize);
        // The caps come after the check on the root, which is meant to see only the CSS value.
        Doc->ImgPageCapWidth = 500;
        Doc->ImgPageCapHeight = 20;
        EXPECT_FLOAT_EQ(Inner->MaxHeight(), CSSNoMaxSize) << "a nested element takes no cap";
    }
}

TEST(SvgRoot, AspectRatiosAndNestedPercentages)
{
    // The 100 x 50 viewBox in a 200 x 200 element gives the factors 2 and 4. Meet takes the
    // smaller for both axes, slice the larger, and none keeps each. The keyword is case-sensitive:
    // "None" is not recognised and behaves like meet.
    struct TCase
    {
        const char* Par;
        double RX;
        double RY;
    } Cases[] = {{"xMidYMid meet", 2, 2}, {"xMidYMid slice", 4, 4}, {"none", 2, 4}, {"None", 2, 2}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Par);
        auto Doc = ParseSvgDocument(Svg(QString(), QStringLiteral("width=200 height=200 viewBox='0 0 100 50' "
                                                                  "preserveAspectRatio='%1'")
                                                       .arg(QString::fromLatin1(C.Par))));
        auto* Root = SvgById<TSVGElement>(*Doc, QStringLiteral("root"));
        float W = 0;
        float H = 0;
        bool Keep = true;
        Root->GetNaturalSize(W, H, Keep);
        EXPECT_DOUBLE_EQ(Root->VXRatio, C.RX);
        EXPECT_DOUBLE_EQ(Root->VYRatio, C.RY);
    }
}

TEST(SvgRoot, NestedSizeAttributesOverrideTheCssSizes)
{
    // Mode 0 goes with a plain length the CSS size agrees with, 1 with a length that beats a
    // different CSS size (40 over 60px), and 2 with a percentage, auto, an unreadable value or no
    // attribute. Percentages refer to the outer viewBox, so 50% of 300 is 150 and 25% of 100 is
    // 25; without a usable value the full 300 or 100 is taken.
    struct TCase
    {
        const char* Attrs;
        int WidthMode;
        int HeightMode;
        float W;
        float H;
    } Cases[] = {
        {"width='50%' height=20", 2, 0, 150, 20},
        {"", 2, 2, 300, 100},
        {"width=auto height=' 25% '", 2, 2, 300, 25},
        {"width=bogus height=1in", 2, 0, 300, 96},
        {"width=40 height=30 style='width: 60px; height: 30px'", 1, 0, 40, 30},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Attrs);
        auto Doc = ParseSvgDocument(Svg(QStringLiteral("<svg id=inner %1 />").arg(QString::fromLatin1(C.Attrs)),
                                        QStringLiteral("viewBox='0 0 300 100'")));
        auto* Inner = SvgById<TSVGElement>(*Doc, QStringLiteral("inner"));
        ASSERT_NE(Inner, nullptr);
        EXPECT_EQ(Inner->WidthAttrMode, C.WidthMode);
        EXPECT_EQ(Inner->HeightAttrMode, C.HeightMode);
        const TBaseElementStyle* S = Inner->BaseStyle();
        EXPECT_EQ(S->PropertySet[cspWidth], C.WidthMode == 0) << "an overriding attribute drops the CSS width";
        EXPECT_EQ(S->PropertySet[cspHeight], C.HeightMode == 0);
        float W = 0;
        float H = 0;
        bool Keep = true;
        Inner->GetNaturalSize(W, H, Keep);
        EXPECT_TRUE(Inner->Nested);
        EXPECT_FLOAT_EQ(W, C.W);
        EXPECT_FLOAT_EQ(H, C.H);
    }
    // The same percentage on the outermost element changes nothing: the mode stays 0 and the CSS
    // width remains set.
    auto Doc = ParseSvgDocument(Svg(QString(), QStringLiteral("width='50%'")));
    auto* Root = SvgById<TSVGElement>(*Doc, QStringLiteral("root"));
    EXPECT_EQ(Root->WidthAttrMode, 0) << "the outermost element keeps its CSS sizes";
    EXPECT_TRUE(Root->BaseStyle()->PropertySet[cspWidth]);
}

TEST(SvgShapes, RectRadiusRules)
{
    auto Doc = ParseSvgDocument(Svg(QStringLiteral("<rect id=a width=100 height=40 rx=10 />"
                                                   "<rect id=b width=100 height=40 rx=80 />"
                                                   "<rect id=c width=100 height=40 rx=5 ry=0 />"
                                                   "<rect id=d width=100 height=40 rx=-5 ry=7 />"
                                                   "<rect id=e width=100 height=40 rx=abc />"
                                                   "<rect id=f width=100 height=40 rx='10%' />"),
                                    QStringLiteral("viewBox='0 0 200 100'")));
    // A single given radius serves for both axes, and a negative one counts as not given, so d
    // takes 7 from ry. An explicit ry=0 is kept. Radii stop at half the side: 80 becomes 50 and
    // 20. In f, 10% of the viewBox width is 20, and ry copies that result instead of taking 10% of
    // the height.
    struct TCase
    {
        const char* Id;
        float RX;
        float RY;
    } Cases[] = {{"a", 10, 10}, {"b", 50, 20}, {"c", 5, 0}, {"d", 7, 7}, {"e", 0, 0}, {"f", 20, 20}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Id);
        auto* R = SvgById<TSVGRectElement>(*Doc, QString::fromLatin1(C.Id));
        ASSERT_NE(R, nullptr);
        // No case expects -1, so a radius the call fails to write cannot pass by chance.
        float RX = -1;
        float RY = -1;
        R->ResolveRectRadii(R->Geometry(), RX, RY);
        EXPECT_FLOAT_EQ(RX, C.RX);
        EXPECT_FLOAT_EQ(RY, C.RY);
    }
}

TEST(SvgShapes, RectPaintingAndTheSameColourRule)
{
    auto Doc = ParseSvgDocument(Svg(QStringLiteral(
        "<rect id=same x=10 y=10 width=20 height=20 fill=red stroke=red stroke-width=10 />"
        "<rect id=half x=10 y=10 width=20 height=20 fill=red stroke=red stroke-width=10 stroke-opacity=0.5 />"
        "<rect id=zero x=5 y=5 width=0 height=0 stroke=blue />"
        "<rect id=round width=20 height=20 rx=4 fill=lime />")));
    auto Paint = [&](const char* Id) {
        auto* R = SvgById<TSVGRectElement>(*Doc, QString::fromLatin1(Id));
        UpdateSvgStrokeCache(R);
        TSvgRecordingCanvas C;
        R->Paint(C, 1);
        return C.Calls;
    };
    const auto Same = Paint("same");
    // Opaque fill and stroke of one colour can go out as a single filled rectangle. At half stroke
    // opacity the fill would show through the overlap, so the next case needs two calls.
    ASSERT_EQ(Same.size(), 1u);
    EXPECT_EQ(Same[0].Name, QStringLiteral("FillRectangle"));
    const auto Half = Paint("half");
    ASSERT_EQ(Half.size(), 2u);
    EXPECT_EQ(Half[1].Name, QStringLiteral("DrawRectangle"));
    // These are position and size of the stroke's outer edge: 10 less half the stroke width gives
    // 5, and 20 plus 10 gives 30.
    EXPECT_EQ(Half[1].Args, (std::vector<float>{5, 5, 30, 30}));
    const auto Zero = Paint("zero");
    ASSERT_EQ(Zero.size(), 2u) << "the empty fill still goes out, the stroke is drawn";
    EXPECT_EQ(Zero[1].Name, QStringLiteral("DrawRectangle"));
    const auto Round = Paint("round");
    ASSERT_EQ(Round.size(), 1u);
    EXPECT_EQ(Round[0].Name, QStringLiteral("FillRoundRect"));
}

TEST(SvgShapes, CircleBoxAndDashedStroke)
{
    auto Doc = ParseSvgDocument(Svg(QStringLiteral("<circle id=c cx=50 cy=50 r=20 stroke=black "
                                                   "fill=none stroke-dasharray='2 2' />"
                                                   "<circle id=u cx=50 cy=50 r=20 stroke=black fill=none />")));
    auto* Circle = SvgById<TSVGCircleElement>(*Doc, QStringLiteral("c"));
    ASSERT_NE(Circle, nullptr);
    Circle->CalcBoxes(nullptr);
    // The box is centre plus and minus radius, 50 - 20 and 50 + 20; the stroke does not widen it.
    EXPECT_EQ(Circle->OuterRect, (TRectF{30, 30, 70, 70}));
    EXPECT_FLOAT_EQ(Circle->InnerWidth(), 40);
    UpdateSvgStrokeCache(Circle);
    TSvgRecordingCanvas C;
    Circle->Paint(C, 1);
    ASSERT_EQ(C.Calls.size(), 1u);
    EXPECT_EQ(C.Calls[0].Name, QStringLiteral("DrawArc"));
    // The dashed outline is drawn as an arc that stops just short of a full turn, while the
    // undashed circle below goes out as an ellipse.
    EXPECT_FLOAT_EQ(C.Calls[0].Args[5], 359.9999f);
    auto* Plain = SvgById<TSVGCircleElement>(*Doc, QStringLiteral("u"));
    Plain->CalcBoxes(nullptr);
    UpdateSvgStrokeCache(Plain);
    TSvgRecordingCanvas P;
    Plain->Paint(P, 1);
    ASSERT_EQ(P.Calls.size(), 1u);
    EXPECT_EQ(P.Calls[0].Name, QStringLiteral("DrawEllipse"));
}

TEST(SvgShapes, PolygonClosedPolylineOpenAndRectangularPath)
{
    auto Doc = ParseSvgDocument(Svg(QStringLiteral(
        "<polygon id=pg points='0,0 10,0 10,10' /><polyline id=pl points='0,0 10,0 10,10' />"
        "<path id=p d='M0 0 H10 V10 H0 Z' fill=red /><path id=flat d='M0 0 L10 10' fill=red stroke=red />")));
    auto* Pg = SvgById<TSVGPolyLineElement>(*Doc, QStringLiteral("pg"));
    auto* Pl = SvgById<TSVGPolyLineElement>(*Doc, QStringLiteral("pl"));
    ASSERT_TRUE(Pg && Pl && Pg->BasePath && Pl->BasePath);
    // Both elements share one class and the same points, so the closing Z in the stored path is
    // what sets the polygon apart.
    EXPECT_TRUE(Pg->BasePath->AsString().contains(u'Z', Qt::CaseInsensitive));
    EXPECT_FALSE(Pl->BasePath->AsString().contains(u'Z', Qt::CaseInsensitive));

    auto* P = SvgById<TSVGPathElement>(*Doc, QStringLiteral("p"));
    TSvgRecordingCanvas C;
    P->Paint(C, 1);
    ASSERT_EQ(C.Calls.size(), 1u);
    // The path's four sides are recognised as an upright rectangle and take the simpler fill call.
    EXPECT_EQ(C.Calls[0].Name, QStringLiteral("FillRectangle"));

    auto* Flat = SvgById<TSVGPathElement>(*Doc, QStringLiteral("flat"));
    UpdateSvgStrokeCache(Flat);
    TSvgRecordingCanvas F;
    Flat->Paint(F, 1);
    // The fill call still comes first although the diagonal encloses nothing, so the stroke is the
    // second entry.
    ASSERT_EQ(F.Calls.size(), 2u);
    EXPECT_EQ(F.Calls[1].Name, QStringLiteral("DrawPath")) << "a path without area keeps its stroke";
}

TEST(SvgShapes, HitTests)
{
    auto Doc = ParseSvgDocument(
        Svg(QStringLiteral("<rect id=r x=10 y=10 width=40 height=40 fill=none stroke=black stroke-width=4 />"
                           "<line id=l x1=0 y1=100 x2=100 y2=100 stroke=black />")));
    auto* R = SvgById<TSVGRectElement>(*Doc, QStringLiteral("r"));
    UpdateSvgStrokeCache(R);
    R->OuterRect = R->Geometry();
    // The stroke of width 4 on the edge at x = 10 covers 8..12, so 9 and 11.5 hit. With fill=none
    // the middle at 30 misses, and 60 lies beyond the outer edge at 52.
    EXPECT_TRUE(R->ContainsPoint(false, false, 9, 30));
    EXPECT_TRUE(R->ContainsPoint(false, false, 11.5f, 30));
    EXPECT_FALSE(R->ContainsPoint(false, false, 30, 30));
    EXPECT_FALSE(R->ContainsPoint(false, false, 60, 30));
    EXPECT_FALSE(R->ContainsPoint(false, true, 9, 30)) << "outside a clipping ancestor";
    auto* L = SvgById<TSVGLineElement>(*Doc, QStringLiteral("l"));
    UpdateSvgStrokeCache(L);
    // The default stroke width of 1 ends at y = 100.5, so a hit at 101 shows a small tolerance;
    // 104 is beyond it.
    EXPECT_TRUE(L->ContainsPoint(false, false, 50, 101));
    EXPECT_FALSE(L->ContainsPoint(false, false, 50, 104));
    // HitTest takes Y before X, so this is the very point ContainsPoint accepted above. Only the
    // lack of a paint makes it miss.
    EXPECT_FALSE(L->HitTest(false, false, 101, 50)) << "an element not painted yet is not hit";
}

TEST(SvgShapes, HitTestsAfterPainting)
{
    auto Doc = SvgPage(QStringLiteral("<svg id=root width=100 height=100>"
                                      "<circle id=c cx=20 cy=20 r=10 fill=red transform='translate(50 50)' />"
                                      "<g id=g><rect id=r x=0 y=70 width=20 height=20 fill=blue /></g>"
                                      "<rect id=none x=0 y=0 width=20 height=20 fill=green display=none /></svg>"));
    // Painting comes first because HitTest finds nothing on elements that were never painted.
    RecordDocument(*Doc);
    auto* Root = SvgById<TSVGElement>(*Doc, QStringLiteral("root"));
    auto* Circle = SvgById<TSVGCircleElement>(*Doc, QStringLiteral("c"));
    ASSERT_TRUE(Root && Circle);
    // Points are given (Y, X) in the parent's user units: the circle is hit
    // where its transform paints it.
    EXPECT_TRUE(Circle->HitTest(false, false, 70, 70));
    EXPECT_FALSE(Circle->HitTest(false, false, 20, 20));
    EXPECT_TRUE(SvgById<TSVGBaseElement>(*Doc, QStringLiteral("g"))->HitTest(false, false, 80, 10));
    EXPECT_FALSE(SvgById<TSVGBaseElement>(*Doc, QStringLiteral("none"))->HitTest(false, false, 10, 10));
    const struct
    {
        float X, Y;
        bool Hit;
    } Cases[] = {{70, 70, true}, {20, 20, false}, {10, 80, true}, {50, 30, false}, {150, 150, false}};
    // The root's overload takes X first and works from the page origin, hence the added real
    // offsets. The cases cover the moved circle, its place before the transform, the rect in the
    // group, an empty spot and a point outside the svg.
    for (const auto& C : Cases)
        EXPECT_EQ(Root->HitTest(Root->GetRealLeft() + C.X, Root->GetRealTop() + C.Y), C.Hit) << C.X << ", " << C.Y;
}

TEST(SvgShapes, StatisticsCountPrimitivesPathsAndPoints)
{
    auto Doc =
        ParseSvgDocument(Svg(QStringLiteral("<g><rect /><path d='M0 0 L1 1' /><polygon points='0,0 1,1 2,0' /></g>")));
    auto* Root = SvgById<TSVGElement>(*Doc, QStringLiteral("root"));
    TSVGStats Stats;
    Root->GetStats(Stats);
    EXPECT_EQ(Stats.Primitives, 4);
    EXPECT_EQ(Stats.Paths, 1);
    EXPECT_EQ(Stats.Polygons, 1);
    // Only a lower bound is checked; the path M0 0 L1 1 has two points by itself.
    EXPECT_GE(Stats.Points, 2);
}

TEST(SvgShapes, GeometryAddedToPaths)
{
    auto Doc = ParseSvgDocument(Svg(QStringLiteral("<g id=g><rect x=1 y=2 width=10 height=20 />"
                                                   "<rect id=round width=10 height=20 rx=3 /></g>"
                                                   "<circle id=c cx=5 cy=5 r=0 />")));
    THtCustomPath Plain;
    SvgById<TSVGRectElement>(*Doc, QStringLiteral("round"))->AddToPath(Plain);
    EXPECT_FALSE(Plain.IsRect()) << "rounded corners are arcs";
    THtCustomPath Group;
    SvgById<TSVGGElement>(*Doc, QStringLiteral("g"))->AddToPath(Group);
    TRectF Bounds;
    Group.GetBounds(Bounds, nullptr);
    // The plain rect spans 1..11 by 2..22 and the rounded one 0..10 by 0..20, so the bounds prove
    // that the group added both children.
    EXPECT_EQ(Bounds, (TRectF{0, 0, 11, 22}));
    THtCustomPath Dot;
    SvgById<TSVGCircleElement>(*Doc, QStringLiteral("c"))->AddToPath(Dot);
    EXPECT_FALSE(Dot.Empty()) << "a zero radius adds an empty ellipse at the centre";
}

TEST(SvgRoot, ContentIsPreparedAtItsFirstPaintInView)
{
    auto Doc = SvgPage(QStringLiteral("<svg id=a width=60 height=40 viewBox='0 0 30 20'><rect width=5 height=5 /></svg>"
                                      "<div style='height: 500px'></div>"
                                      "<svg id=b width=50 height=50><rect width=5 height=5 /></svg>"));
    auto* A = SvgById<TSVGElement>(*Doc, QStringLiteral("a"));
    auto* B = SvgById<TSVGElement>(*Doc, QStringLiteral("b"));
    ASSERT_TRUE(A && B);
    // Building the page alone must not prepare the content; the first paint does that.
    EXPECT_FALSE(A->ContentPrepared);
    RenderDocument(*Doc);
    EXPECT_TRUE(A->ContentPrepared);
    EXPECT_FALSE(B->ContentPrepared) << "not painted while out of view";
    // The box is in page pixels, 60 x 40, not in the 30 x 20 units of the viewBox.
    EXPECT_FLOAT_EQ(A->OuterRect.Right - A->OuterRect.Left, 60);
    EXPECT_FLOAT_EQ(A->OuterRect.Bottom - A->OuterRect.Top, 40);
    // A direct call prepares the content without any painting.
    B->PrepareContent(nullptr);
    EXPECT_TRUE(B->ContentPrepared);
}

TEST(SvgRoot, NestedSvgIsPlacedAtItsXAndY)
{
    const QImage I = RenderDocument(
        *SvgPage(QStringLiteral("<svg width=100 height=100><svg x=10 y=20 width=30 height=30 viewBox='0 0 3 3'>"
                                "<rect width=3 height=3 fill=blue /></svg></svg>")));
    // Three units over 30 pixels scale by 10, so the blue square covers 10..40 by 20..50. The
    // probes sit just inside two opposite corners and beyond them.
    EXPECT_EQ(I.pixelColor(15, 25), QColor(Qt::blue));
    EXPECT_EQ(I.pixelColor(38, 48), QColor(Qt::blue));
    EXPECT_EQ(I.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(I.pixelColor(45, 55), QColor(Qt::white));
}

TEST(SvgRoot, SitsInItsLineAfterText)
{
    auto Doc = SvgPage(QStringLiteral("<span style='font: 16px DejaVu Sans'>abc</span>"
                                      "<svg id=s width=20 height=20><rect width=20 height=20 fill=blue /></svg>"));
    const QImage I = RenderDocument(*Doc);
    auto* S = SvgById<TSVGElement>(*Doc, QStringLiteral("s"));
    ASSERT_TRUE(S);
    EXPECT_GT(S->OuterRect.Left, 10) << "placed after the text";
    // OuterRect is relative, so the real offsets are added to reach image pixels; 10 more is the
    // middle of the 20 pixel square.
    const int X = int(S->OuterRect.Left + S->GetRealLeft()) + 10;
    const int Y = int(S->OuterRect.Top + S->GetRealTop()) + 10;
    EXPECT_EQ(I.pixelColor(X, Y), QColor(Qt::blue));
    EXPECT_NE(I.pixelColor(2, Y), QColor(Qt::blue));
}

TEST(SvgStyle, AnElementIsRestyledWithItsRoot)
{
    auto Doc = ParseSvgDocument(Svg(QStringLiteral("<g id=g fill=green><rect id=r width=5 height=5 /></g>")));
    SvgById<TElement>(*Doc, QStringLiteral("g"))->SetAttribute(QStringLiteral("fill"), QStringLiteral("blue"));
    auto* R = SvgById<TSVGBaseElement>(*Doc, QStringLiteral("r"));
    // Only the rect is asked to restyle, yet its fill depends on the changed group, so the
    // ancestors' styles have to be refreshed as well.
    R->RecalcOwnStyle();
    EXPECT_EQ(R->SvgStyle()->Fill, 0xFF0000FFu) << "the inherited fill follows the group";
}

TEST(SvgRender, NestedSvgInheritsThePaint)
{
    const QImage I = Render(Doc100(QStringLiteral("<g fill=blue><svg width=50 height=50><rect width=20 height=20 />"
                                                  "</svg></g>")));
    // The rect names no fill; if the nested svg broke the inheritance, it would be black.
    EXPECT_EQ(I.pixelColor(10, 10), QColor(Qt::blue));
}

TEST(SvgShapes, LayoutLeavesShapeBoxesAlone)
{
    for (const char* Display : {"inline", "block"}) {
        SCOPED_TRACE(Display);
        auto Doc = SvgPage(QStringLiteral("<svg style='display: %1' width=100 height=100>"
                                          "<path id=p d='M10 10 L90 10 L50 90 Z' fill=blue /></svg>")
                               .arg(QString::fromLatin1(Display)));
        // The second paint would reveal a layout that moves or resizes the box of the path after
        // the first one.
        for (int Paint = 0; Paint < 2; ++Paint) {
            EXPECT_EQ(RecordDocument(*Doc).Count(u"FillPath", 0xFF0000FFu), 1) << Paint;
            const TRectF& R = SvgById<TSVGPathElement>(*Doc, QStringLiteral("p"))->OuterRect;
            // These are the bounds of the path's own points, in user units.
            EXPECT_EQ(R, (TRectF{10, 10, 90, 90})) << Paint;
        }
    }
}

TEST(SvgRoot, BeforeBoxPaintsInItsContainersZPass)
{
    // A box without a z-index of its own takes over that of the svg element, 3 in the second case,
    // and is painted. In the last case it keeps its own 5, stays above the 3, and is not painted.
    struct TCase
    {
        const char* SvgStyle;
        const char* BeforeStyle;
        bool RaisedToSvg;  // else kept above the svg element's
        bool Painted;
    } Cases[] = {
        {"", "", true, true},
        {"position: relative; z-index: 3", "", true, true},
        {"position: relative; z-index: 3", "position: relative; z-index: 5", false, false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.BeforeStyle);
        SCOPED_TRACE(C.SvgStyle);
        auto Doc = SvgPage(QStringLiteral("<style>svg::before { content: ''; display: block; width: 10px; "
                                          "height: 10px; background: red; %1 }</style>"
                                          "<svg id=s width=40 height=40 style='%2'></svg>")
                               .arg(QString::fromLatin1(C.BeforeStyle), QString::fromLatin1(C.SvgStyle)));
        auto* S = SvgById<TSVGElement>(*Doc, QStringLiteral("s"));
        ASSERT_NE(S, nullptr);
        TElement* Before = S->Pseudo(psBefore);
        ASSERT_NE(Before, nullptr);
        const QImage I = RenderDocument(*Doc);
        if (C.RaisedToSvg)
            EXPECT_EQ(Before->Style()->ZIndex, S->Style()->ZIndex);
        else
            EXPECT_GT(Before->Style()->ZIndex, S->Style()->ZIndex);
        // The pixel lies within the 10 x 10 box, and the svg has no content of its own, so red can
        // only come from the pseudo-element.
        EXPECT_EQ(I.pixelColor(4, 4) == QColor(Qt::red), C.Painted);
    }
}
