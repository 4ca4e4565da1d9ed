/*
 * Checks how CSS gradient declarations become stop lists and how those lists become colours, tiles
 * and painted pixels. Styled documents go through BuildGradStops for positions, radii and colours,
 * while hand-built stop lists reach the colour, mean and raster functions without any CSS. The
 * last tests paint on a small surface and read pixels back. Colours are written as 0xAARRGGBB
 * throughout, and box sizes are passed explicitly instead of being taken from layout.
 */
#include "paint_test_support.h"

#include "pressbench/layout/paint/gradient_raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The stops of #a's background-image Gradient in a W x H box.
THtGradStops StopsFor(const QString& Gradient, float W, float H, const QString& Extra = {})
{
    // The document is destroyed on return, so the stops handed back must stand on their own. Extra
    // lands after the gradient's semicolon and can therefore hold further declarations.
    auto Doc = StyledDocument(QStringLiteral("#a{background-image:%1;%2}").arg(Gradient, Extra),
                              QStringLiteral("<div id=a>x</div>"));
    THtGradStops Stops;
    BuildGradStops(ById(*Doc, QStringLiteral("a")), Stops, W, H);
    return Stops;
}

// Builds stops without a document. The angle of 180 runs top to bottom, which the row checks in
// RasterisedTiles depend on.
THtGradStops TwoStops(quint32 C0, quint32 C1, float P0 = 0, float P1 = 1)
{
    THtGradStops S;
    S.Colors = {C0, C1};
    S.Pos = {P0, P1};
    S.Angle = 180;
    return S;
}

}  // namespace

TEST(GradientRaster, RadialEndingShapes)
{
    struct TCase
    {
        const char* Gradient;
        float W, H;
        float CX, CY, RX, RY;
    };
    // Expected radii follow from distances to the box edges. With the centre at 10,20 in 200 x
    // 100, the farthest sides lie 200 - 10 = 190 and 100 - 20 = 80 away: the ellipse keeps both,
    // the circle takes the larger. A closest-corner ellipse scales the side distances by the
    // square root of 2, so 100 and 50 become 141.42 and 70.71.
    const TCase Cases[] = {
        {"radial-gradient(circle closest-side at 25% 50%, red, blue)", 200, 100, 50, 50, 50, 50},
        {"radial-gradient(closest-corner, red, blue)", 200, 100, 100, 50, 141.42136f, 70.71068f},
        {"radial-gradient(closest-corner, red, blue)", 100, 100, 50, 50, 70.71068f, 70.71068f},
        {"radial-gradient(40px, red, blue)", 200, 100, 100, 50, 40, 40},
        {"radial-gradient(ellipse 40px, red, blue)", 200, 100, 100, 50, 40, 40},
        {"radial-gradient(ellipse 40px 20px, red, blue)", 200, 100, 100, 50, 40, 20},
        {"radial-gradient(circle farthest-side at 10px 20px, red, blue)", 200, 100, 10, 20, 190, 190},
        {"radial-gradient(farthest-side at 10px 20px, red, blue)", 200, 100, 10, 20, 190, 80},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Gradient);
        const THtGradStops S = StopsFor(QString::fromLatin1(C.Gradient), C.W, C.H);
        EXPECT_TRUE(S.Radial);
        EXPECT_NEAR(S.CX, C.CX, 1e-3);
        EXPECT_NEAR(S.CY, C.CY, 1e-3);
        EXPECT_NEAR(S.Radius, C.RX, 1e-3);
        EXPECT_NEAR(S.RadiusY, C.RY, 1e-3);
    }
    // A single length gives equal radii even with the ellipse keyword, so the result counts as a
    // circle. Unequal radii make it elliptic.
    EXPECT_FALSE(IsEllipticGradient(StopsFor(QStringLiteral("radial-gradient(ellipse 40px, red, blue)"), 200, 100)));
    EXPECT_TRUE(IsEllipticGradient(StopsFor(QStringLiteral("radial-gradient(closest-corner, red, blue)"), 200, 100)));
}

TEST(GradientRaster, FarthestStopBeyondTheShapeStretchesTheRadii)
{
    // Positions end up within 0 to 1, so a last stop at 150% moves into the radii: 40 and 20 grow
    // by 1.5 to 60 and 30, and the stop at 75% becomes 0.75 / 1.5 = 0.5. The picture stays the
    // same.
    const THtGradStops S =
        StopsFor(QStringLiteral("radial-gradient(ellipse 40px 20px, red 0%, lime 75%, blue 150%)"), 200, 100);
    ASSERT_EQ(S.Pos.size(), 3u);
    EXPECT_NEAR(S.Pos[0], 0, 1e-6);
    EXPECT_NEAR(S.Pos[1], 0.5, 1e-6);
    EXPECT_NEAR(S.Pos[2], 1, 1e-6);
    EXPECT_NEAR(S.Radius, 60, 1e-4);
    EXPECT_NEAR(S.RadiusY, 30, 1e-4);
}

TEST(GradientRaster, DegenerateShapePaintsTheLastColour)
{
    // A box of zero height leaves the ellipse no vertical radius. The stops collapse to the last
    // colour alone, and both radii become 1, so dividing by them stays defined.
    const THtGradStops S = StopsFor(QStringLiteral("radial-gradient(farthest-side, red, blue)"), 100, 0);
    EXPECT_EQ(S.Colors, std::vector<quint32>{0xFF0000FFu});
    EXPECT_EQ(S.Pos, std::vector<float>{0});
    EXPECT_EQ(S.Radius, 1);
    EXPECT_EQ(S.RadiusY, 1);
    EXPECT_EQ(GradientColorAt(S, 0.7f), 0xFF0000FFu);
}

TEST(GradientRaster, LinearStopPositions)
{
    struct TCase
    {
        const char* Gradient;
        float W, H;
        std::vector<float> Pos;
    };
    // A stop placed before its predecessor is raised to it, so blue 0 after red 50% gives 0.5
    // twice. Lengths are divided by the gradient line: 20px of 80 is 0.25, 30px of 60 is 0.5. On a
    // line of only 0.4 pixels both stops fall to 0.
    const TCase Cases[] = {
        {"linear-gradient(red 50%, blue 0)", 100, 80, {0.5f, 0.5f}},
        {"linear-gradient(90deg, red, blue)", 0.4f, 100, {0, 0}},
        {"linear-gradient(red, blue)", 30, 80, {0, 1}},
        {"linear-gradient(red 20px, blue 100%)", 30, 80, {0.25f, 1}},
        {"linear-gradient(90deg, red 0, blue 30px)", 60, 80, {0, 0.5f}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Gradient);
        const THtGradStops S = StopsFor(QString::fromLatin1(C.Gradient), C.W, C.H);
        // This has to be an assertion that stops the test, because the loop below indexes S.Pos by
        // the expected size.
        ASSERT_EQ(S.Pos.size(), C.Pos.size());
        for (std::size_t i = 0; i < C.Pos.size(); ++i)
            EXPECT_NEAR(S.Pos[i], C.Pos[i], 1e-5) << i;
    }
}

TEST(GradientRaster, StopColoursCarryTheElementOpacity)
{
    const THtGradStops S =
        StopsFor(QStringLiteral("linear-gradient(red, blue)"), 10, 10, QStringLiteral("opacity:0.5"));
    // Opacity scales alpha only: 255 * 0.5 = 127.5 rounds to 0x80, while the red and blue channels
    // stay at full value.
    EXPECT_EQ(S.Colors, (std::vector<quint32>{0x80FF0000u, 0x800000FFu}));
}

TEST(GradientRaster, ColorAtStopsAndBetween)
{
    // The ramp covers only 0.25 to 0.75, so positions outside it must clamp to the end colours
    // instead of extrapolating.
    const THtGradStops S = TwoStops(0xFF000000u, 0xFFFFFFFFu, 0.25f, 0.75f);
    EXPECT_EQ(GradientColorAt(S, -1), 0xFF000000u);
    EXPECT_EQ(GradientColorAt(S, 0.25f), 0xFF000000u);
    EXPECT_EQ(GradientColorAt(S, 0.5f), 0xFF808080u);  // 0 + Round(127.5) = 128
    EXPECT_EQ(GradientColorAt(S, 0.75f), 0xFFFFFFFFu);
    EXPECT_EQ(GradientColorAt(S, 5), 0xFFFFFFFFu);

    // Two stops share 0.5 to form a hard edge. Exactly on the edge the later stop wins, and the
    // zero-width span must not cause a division by zero.
    THtGradStops Hard;
    Hard.Colors = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    Hard.Pos = {0, 0.5f, 0.5f};
    EXPECT_EQ(GradientColorAt(Hard, 0.5f), 0xFF0000FFu);
    // A quarter of the way: red 255 + Round(-127.5) = 127, green 128.
    EXPECT_EQ(GradientColorAt(Hard, 0.25f), 0xFF7F8000u);
    // An empty stop list yields transparent black.
    EXPECT_EQ(GradientColorAt(THtGradStops(), 0.5f), 0u);
}

TEST(GradientRaster, MeanColourWeightsByAlpha)
{
    // Every interpolated colour of the first is red: only alpha averages.
    const quint32 KeepsRed = GradientMeanColor(TwoStops(0x00FF0000u, 0xFFFF0000u), 10, 10);
    EXPECT_EQ(KeepsRed & 0xFFFFFFu, 0xFF0000u);
    EXPECT_NEAR(int(KeepsRed >> 24), 128, 1);
    // From transparent black the interpolated reds are darker.
    const quint32 Darker = GradientMeanColor(TwoStops(0x00000000u, 0xFFFF0000u), 10, 10);
    // Red and alpha both rise from 0 to 255, so weighting red by alpha gives about 255 * 2/3 =
    // 170. An unweighted mean would be near 128, which the lower bound rules out.
    EXPECT_LT((Darker >> 16) & 0xFF, 0xFFu);
    EXPECT_GT((Darker >> 16) & 0xFF, 0x80u);
    EXPECT_EQ(Darker & 0xFFFFu, 0u);
    // With no alpha anywhere the weights sum to zero, and the answer must still be 0.
    EXPECT_EQ(GradientMeanColor(TwoStops(0, 0), 10, 10), 0u);
}

TEST(GradientRaster, RasterisedTiles)
{
    // The non-zero filler proves that a fully transparent tile is still written: the call returns
    // false, yet all eight pixels must be cleared.
    std::vector<quint32> Pixels(4 * 2, 0xDEADBEEFu);
    EXPECT_FALSE(RasterizeGradientTile(TwoStops(0, 0x00FFFFFFu), 4, 2, 4, 2, 2, Pixels.data()));
    EXPECT_EQ(Pixels, std::vector<quint32>(8, 0u));

    // Top to bottom, black to white over two rows sampled at 1/4 and 3/4.
    const THtGradStops S = TwoStops(0xFF000000u, 0xFFFFFFFFu);
    // Four columns by two rows stand for an 8 x 4 box. The row centres give 255 * 0.25 = 63.75,
    // rounded to 0x40, and 255 * 0.75 = 191.25, rounded to 0xBF. Pixels are stored row by row.
    ASSERT_TRUE(RasterizeGradientTile(S, 4, 2, 8, 4, 1, Pixels.data()));
    for (int Column = 0; Column < 4; ++Column) {
        EXPECT_EQ(Pixels[std::size_t(Column)], 0xFF404040u);
        EXPECT_EQ(Pixels[std::size_t(4 + Column)], 0xFFBFBFBFu);
    }
    // Four samples per pixel average the same band to its middle.
    ASSERT_TRUE(RasterizeGradientTile(S, 1, 1, 8, 4, 4, Pixels.data()));
    EXPECT_NEAR(int(Pixels[0] & 0xFF), 128, 1);
}

TEST(GradientRaster, NeedsRadialShapePainter)
{
    struct TCase
    {
        const char* Gradient;
        float W, H;
        bool Needs;
    };
    // False is expected where the ending shape is a circle through the farthest corner and the
    // stops carry no lengths; in a square box the default ellipse is such a circle. An ellipse in
    // an oblong box, stops in pixels or another size keyword each turn the answer to true.
    const TCase Cases[] = {
        {"radial-gradient(red, blue)", 100, 100, false},
        {"radial-gradient(circle, red, blue)", 200, 100, false},
        {"radial-gradient(red, blue)", 200, 100, true},
        {"radial-gradient(circle, red 0px, blue 50px)", 100, 100, true},
        {"radial-gradient(circle closest-side, red, blue)", 100, 100, true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Gradient);
        auto Doc = StyledDocument(QStringLiteral("#a{background-image:%1}").arg(QString::fromLatin1(C.Gradient)),
                                  QStringLiteral("<div id=a>x</div>"));
        EXPECT_EQ(NeedsRadialShapePainter(ById(*Doc, QStringLiteral("a")), C.W, C.H), C.Needs);
    }
}

TEST(GradientRaster, MeasureBasesComeBack)
{
    auto Doc = StyledDocument(QStringLiteral("#a{background-image:radial-gradient(50% 20%, red 10%, blue)}"),
                              QStringLiteral("<div id=a>x</div>"));
    TElement& E = ById(*Doc, QStringLiteral("a"));
    TGradient& G = E.Style()->Background()->Gradient;
    // Percentages are resolved through these base pointers, which live in the element's shared
    // style. BuildGradStops must leave them as it found them, or later measurements would use the
    // wrong box.
    const float* CX = G.CenterX.Parent;
    const float* RX = G.RadiusX.Parent;
    IMeasureStyle* RXStyle = G.RadiusX.Style;
    const float* Stop = G.Stops[0].Position.Parent;
    THtGradStops S;
    BuildGradStops(E, S, 100, 100);
    EXPECT_EQ(G.CenterX.Parent, CX);
    EXPECT_EQ(G.RadiusX.Parent, RX);
    EXPECT_EQ(G.RadiusX.Style, RXStyle);
    EXPECT_EQ(G.Stops[0].Position.Parent, Stop);
    EXPECT_EQ(G.Stops[0].Position.Style, E.Style());
}

TEST(GradientRaster, EllipticFillCoversTheBoxExactly)
{
    // Both stops are red, so a gap shows up as a different pixel whatever the gradient position.
    TPaintedDocument P(QStringLiteral("#a{background-image:radial-gradient(closest-side, red, red)}"),
                       QStringLiteral("<div id=a>x</div>"), 60, 40);
    TElement& E = P.Element(QStringLiteral("a"));
    THtGradStops S;
    // The size matches the 40 x 20 rectangle painted below, giving radii of 20 and 10. The corner
    // pixels probed lie outside that ellipse and must get the last colour.
    BuildGradStops(E, S, 40, 20);
    ASSERT_TRUE(IsEllipticGradient(S));
    PaintEllipticGradient(E, TRectF{10, 10, 50, 30}, S);
    // A depth of zero means each surface state saved while painting was restored.
    EXPECT_EQ(P.Doc->Surface->StateDepth(), 0);
    EXPECT_EQ(P.Pixel(11, 11), 0xFFFF0000u);
    EXPECT_EQ(P.Pixel(48, 28), 0xFFFF0000u);
    EXPECT_EQ(P.Pixel(9, 20) >> 24, 0u);
    EXPECT_EQ(P.Pixel(51, 20) >> 24, 0u);
    EXPECT_EQ(P.Pixel(30, 9) >> 24, 0u);
    EXPECT_EQ(P.Pixel(30, 31) >> 24, 0u);
}

TEST(GradientRaster, RadialPainterFollowsTheEllipse)
{
    // The radii are 50 and 25. Pixel 74 lies 24.5 / 50 = 0.49 from the centre horizontally, pixel
    // 12 lies 12.5 / 25 = 0.5 vertically, hence the wider tolerance when the axes are compared.
    TPaintedDocument P(QStringLiteral("#a{background-image:radial-gradient(closest-side, black, white)}"),
                       QStringLiteral("<div id=a>x</div>"), 100, 50);
    TElement& E = P.Element(QStringLiteral("a"));
    PaintRadialGradient(E, TRectF{0, 0, 100, 50}, nullptr);
    EXPECT_EQ(P.Doc->Surface->StateDepth(), 0);
    // Points at the same gradient position on both axes share one colour,
    // which differs from the colour at the centre.
    const int Horizontal = int(P.Pixel(74, 25) & 0xFF);
    const int Vertical = int(P.Pixel(50, 12) & 0xFF);
    EXPECT_NEAR(int(P.Pixel(25, 25) & 0xFF), Horizontal, 2);
    EXPECT_NEAR(int(P.Pixel(50, 37) & 0xFF), Vertical, 2);
    EXPECT_NEAR(Vertical, Horizontal, 8);
    EXPECT_GT(std::abs(int(P.Pixel(50, 25) & 0xFF) - Horizontal), 100);
}
