/*
 * Checks how SVG paint servers turn gradient markup into brushes. Most tests build a one-shape
 * document with Case, which assigns the shape a box of 200 by 100 by hand, and then ask FillBrush
 * for the brush, so expected coordinates follow directly from that box. The later tests leave that
 * route and call the caching lookup, the legacy transform parser and the stroke painter directly.
 * Results are read from the brush's fields or from recorded canvas calls, not from pixels.
 */
#include "svg_test_support.h"

#include "pressbench/canvas/brush.h"
#include "pressbench/svg/svg_gradients.h"
#include "pressbench/svg/svg_root.h"
#include "pressbench/svg/svg_shapes.h"
#include "pressbench/svg/svg_style.h"
#include "pressbench/svg/svg_transform.h"

#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

// Keeps the document together with a pointer into it. Doc owns the tree, so Shape is valid only
// while the case is alive; tests therefore hold the whole case and not just the shape.
struct TGradientCase
{
    std::unique_ptr<THtDocument> Doc;
    // Borrowed from Doc. It stays null when the lookup by id fails, which is why several tests
    // assert it first.
    TSVGBaseElement* Shape = nullptr;
};

// Defs and one shape with id "s" whose box is (0, 0, 200, 100).
TGradientCase Case(const QString& Defs, const QString& ShapeAttrs = QStringLiteral("fill='url(#g)'"))
{
    TGradientCase C;
    // The viewBox matches the width and height, so one user unit is one pixel. Percentages in user
    // space resolve against 400 by 300: a cx of 50% gives 200.
    C.Doc =
        ParseSvgDocument(QStringLiteral("<html><body><svg id=root width=400 height=300 viewBox='0 0 400 300'><defs>")
                         + Defs + QStringLiteral("</defs><rect id=s width=200 height=100 ") + ShapeAttrs
                         + QStringLiteral(" /></svg></body></html>"));
    C.Shape = SvgById<TSVGBaseElement>(*C.Doc, QStringLiteral("s"));
    // Nothing here lays the document out, so the box that bounding-box gradients scale by has to
    // be written by hand. Tests may overwrite it afterwards, before asking for the brush.
    if (C.Shape)
        C.Shape->OuterRect = TRectF{0, 0, 200, 100};
    // Moving the case out moves only the owning pointer. The nodes keep their addresses, so Shape
    // stays valid in the caller.
    return C;
}

// Runs the fill path for the shape's current box. C.Shape must not be null, since the box is read
// through it. The canvas lives only for this call; the caller owns the brush, and a null result
// means there is nothing to paint.
std::unique_ptr<THtBrush> FillBrush(TGradientCase& C)
{
    TSvgRecordingCanvas Canvas;
    return SvgFillPaintServer(Canvas, C.Shape, C.Shape->OuterRect);
}

}  // namespace

TEST(SvgPaintServers, LinearDirectionsGiveCssAnglesAndExactEnds)
{
    // Line is not a normalised rectangle: Left and Top hold the start of the gradient line, Right
    // and Bottom its end. A line from x1=1 to x2=0 on the 200 wide box therefore has Left 200 and
    // Right 0.
    struct TRow
    {
        const char* Attrs;
        float Angle;
        TRectF Line;
    };
    // Angles are CSS ones, with 0 pointing up and 90 to the right. Attributes a row leaves out
    // take their defaults: the first row has no y1 or y2, both become 0, and the line runs along
    // the top edge from (0, 0) to (200, 0).
    const TRow Rows[] = {
        {"x1='0' x2='1'", 90, {0, 0, 200, 0}},
        {"x1='0' y1='0' x2='0' y2='1'", 180, {0, 0, 0, 100}},
        {"x1='1' x2='0'", 270, {200, 0, 0, 0}},
        {"x1='0' y1='1' x2='0' y2='0'", 0, {0, 100, 0, 0}},
    };
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(Row.Attrs);
        auto C = Case(QStringLiteral("<linearGradient id=g %1><stop offset=0 stop-color=red />"
                                     "<stop offset=1 stop-color=blue /></linearGradient>")
                          .arg(QString::fromLatin1(Row.Attrs)));
        ASSERT_NE(C.Shape, nullptr);
        auto Brush = FillBrush(C);
        ASSERT_NE(Brush, nullptr);
        EXPECT_EQ(Brush->Kind, hbGradient);
        EXPECT_NEAR(Brush->Angle, Row.Angle, 0.01);
        EXPECT_NEAR(Brush->GradientRect.Left, Row.Line.Left, 0.01);
        EXPECT_NEAR(Brush->GradientRect.Top, Row.Line.Top, 0.01);
        EXPECT_NEAR(Brush->GradientRect.Right, Row.Line.Right, 0.01);
        EXPECT_NEAR(Brush->GradientRect.Bottom, Row.Line.Bottom, 0.01);
        // Colours are packed as alpha, red, green, blue from the high byte down, so opaque red is
        // 0xFFFF0000.
        EXPECT_EQ(Brush->GradientColors, (std::vector<quint32>{0xFFFF0000u, 0xFF0000FFu}));
    }
}

TEST(SvgPaintServers, StopPositionsNeverDecreaseAndColoursDefaultToBlack)
{
    struct TRow
    {
        const char* Stops;
        std::vector<float> Positions;
        std::vector<quint32> Colors;
    };
    // Offsets are clamped to 0..1, then raised to the largest one before them, and the ends are
    // padded with copies of the outer stops. In the first row 0.8, 0.5 and a missing offset become
    // 0.8 three times, and the added 0 and 1 make five entries. In the second, 150% becomes 1, so
    // only the start is padded.
    const TRow Rows[] = {
        {"<stop offset=0.8 stop-color=red /><stop offset=0.5 stop-color=red /><stop stop-color=red />",
         {0, 0.8f, 0.8f, 0.8f, 1},
         {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u}},
        {"<stop offset=20% stop-color=lime /><stop offset=150% stop-color=lime />",
         {0, 0.2f, 1.0f},
         {0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u}},
        {"<stop offset=0.4 stop-color=red /><stop offset=-1 stop-color=red />",
         {0, 0.4f, 0.4f, 1},
         {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u}},
        {"<stop offset=0 /><stop offset=1 stop-opacity=0.5 />", {0, 1}, {0xFF000000u, 0x80000000u}},
    };
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(Row.Stops);
        auto C = Case(QStringLiteral("<linearGradient id=g>%1</linearGradient>").arg(QString::fromLatin1(Row.Stops)));
        auto Brush = FillBrush(C);
        ASSERT_NE(Brush, nullptr);
        // The sizes must agree before the loop, which indexes the brush's list by the length of
        // the expected one.
        ASSERT_EQ(Brush->GradientPositions.size(), Row.Positions.size());
        for (std::size_t I = 0; I < Row.Positions.size(); ++I)
            EXPECT_NEAR(Brush->GradientPositions[I], Row.Positions[I], 1e-5) << I;
        ASSERT_EQ(Brush->GradientColors.size(), Row.Colors.size());
        // Shifting by 24 leaves the alpha byte. The tolerance of 1 allows for rounding: an opacity
        // of 0.5 is 127.5 of 255 and may end up as 127 or 128.
        for (std::size_t I = 0; I < Row.Colors.size(); ++I)
            EXPECT_NEAR(double(Brush->GradientColors[I] >> 24), double(Row.Colors[I] >> 24), 1) << I;
    }
}

TEST(SvgPaintServers, StopAndFillOpacityMultiply)
{
    auto C = Case(QStringLiteral("<linearGradient id=g><stop offset=0 stop-color=red stop-opacity=0.5 />"
                                 "</linearGradient>"),
                  QStringLiteral("fill='url(#g)' fill-opacity=0.5"));
    auto Brush = FillBrush(C);
    ASSERT_NE(Brush, nullptr);
    ASSERT_FALSE(Brush->GradientColors.empty());
    // Both opacities scale the same alpha: 255 * 0.5 * 0.5 = 63.75, hence 64 give or take 1. If
    // either were dropped, the result would be near 128.
    EXPECT_NEAR(double(Brush->GradientColors[0] >> 24), 64, 1);
}

TEST(SvgPaintServers, HrefChainsLendStopsAndSameKindGeometry)
{
    // The stops come from the referenced gradient; x2 only from one of the
    // same kind.
    auto Linear = Case(QStringLiteral("<linearGradient id=base x2=0.5><stop offset=0 stop-color=lime />"
                                      "<stop offset=1 stop-color=blue /></linearGradient>"
                                      "<linearGradient id=g href='#base' />"));
    auto Brush = FillBrush(Linear);
    ASSERT_NE(Brush, nullptr);
    EXPECT_EQ(Brush->GradientColors.front(), 0xFF00FF00u);
    // The borrowed x2 of 0.5 is a fraction of the box: 0.5 * 200 = 100. Without inheritance the
    // default of 100% would give 200, the value expected for the mixed pair below.
    EXPECT_NEAR(Brush->GradientRect.Right, 100, 0.01);

    auto Mixed = Case(QStringLiteral("<radialGradient id=base x2=0.5><stop offset=0 stop-color=lime />"
                                     "<stop offset=1 stop-color=blue /></radialGradient>"
                                     "<linearGradient id=g xlink:href='#base' />"));
    Brush = FillBrush(Mixed);
    ASSERT_NE(Brush, nullptr);
    EXPECT_EQ(Brush->GradientColors.front(), 0xFF00FF00u);
    EXPECT_NEAR(Brush->GradientRect.Right, 200, 0.01) << "x2 of a radial gradient is not inherited";

    // Two gradients that name each other. The chain must hold each of them once and then stop, or
    // the walk would never end. Only h has a stop, so g still has to reach it to get a brush.
    auto Loop = Case(QStringLiteral("<linearGradient id=g href='#h' /><linearGradient id=h href='#g'>"
                                    "<stop offset=0 stop-color=red /></linearGradient>"));
    ASSERT_NE(Loop.Shape, nullptr);
    THtNode* G = Loop.Doc->FindNodebyAttr(u"", u"id", u"g");
    EXPECT_EQ(CollectSvgGradientChain(Loop.Shape, G).size(), 2u);
    Brush = FillBrush(Loop);
    ASSERT_NE(Brush, nullptr);
    // The single stop sits at 0 and is repeated at 1, which gives two equal colours.
    EXPECT_EQ(Brush->GradientColors, (std::vector<quint32>{0xFFFF0000u, 0xFFFF0000u})) << "padded to 1";

    // The reference does resolve, but to a rect. An element that is no gradient ends the chain,
    // which leaves g alone in it.
    auto Dangling = Case(QStringLiteral("<linearGradient id=g href='#nothing'><stop offset=0 stop-color=red />"
                                        "</linearGradient><rect id=nothing />"));
    G = Dangling.Doc->FindNodebyAttr(u"", u"id", u"g");
    EXPECT_EQ(CollectSvgGradientChain(Dangling.Shape, G).size(), 1u);
}

TEST(SvgPaintServers, DegenerateGeometryPaintsTheLastStopOrNothing)
{
    const char* Stops = "<stop offset=0 stop-color=red /><stop offset=1 stop-color=blue />";
    // Both shapes collapse to a point: the line starts and ends at x 0.5 with equal y values, and
    // the circle has radius 0. The brush is then a solid one in the last stop's colour, here blue,
    // and not a gradient without extent.
    for (const char* Gradient :
         {"<linearGradient id=g x1=0.5 x2=0.5>%1</linearGradient>", "<radialGradient id=g r=0>%1</radialGradient>"}) {
        SCOPED_TRACE(Gradient);
        auto C = Case(QString::fromLatin1(Gradient).arg(QString::fromLatin1(Stops)));
        auto Brush = FillBrush(C);
        ASSERT_NE(Brush, nullptr);
        EXPECT_EQ(Brush->Kind, hbSolid);
        EXPECT_EQ(Brush->Color(), 0xFF0000FFu);
    }
    auto Flat = Case(QStringLiteral("<linearGradient id=g>%1</linearGradient>").arg(QString::fromLatin1(Stops)));
    Flat.Shape->OuterRect = TRectF{0, 50, 200, 50};
    EXPECT_EQ(FillBrush(Flat), nullptr) << "a bounding-box gradient on a box without height";
    // With no stops in the gradient and none to inherit there is no colour to fall back on, so no
    // brush is made at all.
    auto NoStops = Case(QStringLiteral("<linearGradient id=g />"));
    EXPECT_EQ(FillBrush(NoStops), nullptr);
    // A scale of 0 cannot be inverted. This case gives no brush, unlike the collapsed line and
    // circle above, which still paint a solid colour.
    auto Singular = Case(QStringLiteral("<linearGradient id=g gradientTransform='scale(0)'>%1</linearGradient>")
                             .arg(QString::fromLatin1(Stops)));
    EXPECT_EQ(FillBrush(Singular), nullptr);
}

TEST(SvgPaintServers, RadialUsesGradientSpaceAndTheBoxMapping)
{
    auto C = Case(QStringLiteral("<radialGradient id=g cx=0.25 fy=0.75><stop offset=0 stop-color=red />"
                                 "<stop offset=1 stop-color=blue /></radialGradient>"));
    auto Brush = FillBrush(C);
    ASSERT_NE(Brush, nullptr);
    EXPECT_EQ(Brush->Kind, hbRadial);
    EXPECT_TRUE(Brush->ExactGeometry);
    // Radial coordinates stay fractions of the box and the matrix carries the scale of 200 by 100,
    // whereas linear ends are already multiplied out. Left-out values default to 0.5, which covers
    // cy and the radius; fx follows cx, so it is 0.25, while fy keeps its own 0.75.
    EXPECT_FLOAT_EQ(Brush->CX, 0.25f);
    EXPECT_FLOAT_EQ(Brush->CY, 0.5f);
    EXPECT_FLOAT_EQ(Brush->FX, 0.25f);
    EXPECT_FLOAT_EQ(Brush->FY, 0.75f);
    EXPECT_FLOAT_EQ(Brush->Radius, 0.5f);
    EXPECT_FLOAT_EQ(Brush->Matrix().M11(), 200);
    EXPECT_FLOAT_EQ(Brush->Matrix().M22(), 100);

    auto User = Case(QStringLiteral("<radialGradient id=g gradientUnits=userSpaceOnUse cx=50% r=10px>"
                                    "<stop offset=0 stop-color=red /></radialGradient>"));
    Brush = FillBrush(User);
    ASSERT_NE(Brush, nullptr);
    EXPECT_FLOAT_EQ(Brush->CX, 200) << "half the viewport width";
    // The left-out cy is 50% of the viewport height: 300 / 2 = 150. The shape's box plays no part
    // in user space.
    EXPECT_FLOAT_EQ(Brush->CY, 150);
    EXPECT_FLOAT_EQ(Brush->Radius, 10);
}

// The switch is read once per process; a second CTest entry runs this case
// with QM_NO_EMPTYGRAD set to "1".
TEST(SvgPaintServers, NonGradientTargetsPaintNothingUnlessAskedFor)
{
    // Ties the switch to the environment of this process, so whichever of the two runs is active
    // checks the branch that belongs to it.
    ASSERT_EQ(SvgEmptyGradientsAllowed(), qgetenv("QM_NO_EMPTYGRAD") == "1");
    // The reference finds an element, but a pattern is not a gradient. By default that gives no
    // brush; with the switch on it gives a gradient brush without colours, so code that reads the
    // colours has to cope with an empty list.
    auto C = Case(QStringLiteral("<pattern id=g width=10 height=10><rect width=5 height=5 /></pattern>"));
    ASSERT_NE(C.Shape, nullptr);
    auto Brush = FillBrush(C);
    if (!SvgEmptyGradientsAllowed()) {
        EXPECT_EQ(Brush, nullptr);
        return;
    }
    ASSERT_NE(Brush, nullptr);
    EXPECT_EQ(Brush->Kind, hbGradient);
    EXPECT_TRUE(Brush->GradientColors.empty());
}

TEST(SvgPaintServers, LegacyGradientsOfImportedDocuments)
{
    auto C = Case(QStringLiteral("<linearGradient id=g data-dud-css-line=1 x1=0 y1=0 x2=0 y2=1>"
                                 "<stop offset=10px stop-color=red /><stop offset=1 stop-color=blue />"
                                 "</linearGradient>"));
    auto Brush = FillBrush(C);
    ASSERT_NE(Brush, nullptr);
    EXPECT_NEAR(Brush->Angle, 180, 0.01);
    EXPECT_NEAR(Brush->GradientRect.Bottom, 100, 0.01) << "fractions of the box";
    ASSERT_EQ(Brush->GradientPositions.size(), 2u);
    // A length counts from the far end: the first such stop sets the last
    // position (1 - 10/1).
    EXPECT_NEAR(Brush->GradientPositions[1], 1.0f, 1e-5);

    // Applied last to first: the translation, then matrix() replacing it.
    const THtMatrixData M =
        ParseLegacyGradientTransform(C.Shape, QStringLiteral("matrix(2,0,0,2,0,0) translate(5px, 0)"));
    // The 5px shift is gone because matrix() replaces what was gathered before it. Multiplying the
    // two in the usual SVG way would give a Dx of 2 * 5 = 10.
    EXPECT_FLOAT_EQ(M.M11(), 2);
    EXPECT_FLOAT_EQ(M.Dx(), 0);
}

TEST(SvgPaintServers, TheElementKeepsOneBrushPerReferenceAndOpacity)
{
    auto C = Case(QStringLiteral("<linearGradient id=g><stop offset=0 stop-color=red /></linearGradient>"));
    TSvgRecordingCanvas Canvas;
    // The pointer is borrowed and not deleted here. The next call passes another rectangle and an
    // opacity that is off by 0.00001 and still gets the same brush: the rectangle does not take
    // part in the match, and opacities are compared with a tolerance.
    THtBrush* A = SvgPaintServerBrush(Canvas, C.Shape, C.Shape->OuterRect, 1);
    ASSERT_NE(A, nullptr);
    EXPECT_EQ(SvgPaintServerBrush(Canvas, C.Shape, TRectF{0, 0, 5, 5}, 1.00001f), A);
    THtBrush* B = SvgPaintServerBrush(Canvas, C.Shape, C.Shape->OuterRect, 0.5f);
    EXPECT_NE(B, A);
    EXPECT_EQ(SvgPaintServerBrush(Canvas, C.Shape, C.Shape->OuterRect, 0.5f), B);
}

TEST(SvgPaintServers, AGradientStrokeOutlinesTheShape)
{
    auto C = Case(QStringLiteral("<linearGradient id=g><stop offset=0 stop-color=red /><stop offset=1 "
                                 "stop-color=blue /></linearGradient>"),
                  QStringLiteral("fill=none stroke='url(#g)' stroke-width=4"));
    ASSERT_NE(C.Shape, nullptr);
    // No render pass runs in this test, so the stroke values are cached by hand before the stroke
    // is painted.
    C.Shape->SvgStyle()->CacheStrokeValues();
    TSvgRecordingCanvas Canvas;
    StrokeSvgWithGradient(Canvas, C.Shape, C.Shape->OuterRect, nullptr);
    // Exactly one call is expected: the stroke is a single path, and fill=none adds nothing. The
    // assertion also guards the indexing below.
    ASSERT_EQ(Canvas.Calls.size(), 1u);
    EXPECT_EQ(Canvas.Calls[0].Name, QStringLiteral("StrokePath"));
    EXPECT_EQ(Canvas.Calls[0].Color, 0xFFFF0000u) << "the pen takes the first stop";
    EXPECT_FLOAT_EQ(Canvas.Calls[0].Width, 4);
}
