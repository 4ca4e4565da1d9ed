/*
 * Pins down how brushes and pens behave on their own, with no canvas involved. A gradient brush is
 * set up in two steps: CreateGradient fixes the geometry and angle, then SetGradientColors
 * supplies the stops, and the colour lookup draws on both. The clone tests derive a class from the
 * brush and from the pen, set distinctive values and compare the copy with the source. The dash
 * tests move between lengths relative to the pen width and absolute ones. Tests share constants
 * and a table of stops but no changing state.
 */
#include "colour_test_support.h"

#include "pressbench/canvas/brush.h"
#include "pressbench/canvas/pen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr quint32 Green = 0xFF00FF00;

// Box serves as both the gradient rectangle and the fill rectangle, so a test varies little but
// the angle. The brush comes back without stops, and a colour lookup before SetGradientColors
// gives the brush's own colour.
std::unique_ptr<THtBrush> Gradient(float Angle, const TRectF& Box)
{
    auto Brush = std::make_unique<THtBrush>();
    Brush->CreateGradient(Box, 0, 0, Angle, Box);
    return Brush;
}

struct TStopCase
{
    std::vector<float> Positions;
    std::vector<quint32> Colors;
    std::vector<float> ExpectedPositions;
    std::vector<quint32> ExpectedColors;
};

// The stops are padded to cover 0 to 1 by repeating the edge colours, unless an end is already
// within a small tolerance, as 0.00001 is. Three positions with two colours keep 0 and 0.5, then
// gain a new stop at 1 in Blue. With no pair left, nothing is padded and both lists stay empty.
const TStopCase StopCases[] = {TStopCase{{0.2f, 0.8f}, {Red, Blue}, {0, 0.2f, 0.8f, 1}, {Red, Red, Blue, Blue}},
                               TStopCase{{0, 1}, {Red, Blue}, {0, 1}, {Red, Blue}},
                               TStopCase{{0.5f}, {Green}, {0, 0.5f, 1}, {Green, Green, Green}},
                               TStopCase{{0.00001f, 0.99999f}, {Red, Blue}, {0.00001f, 0.99999f}, {Red, Blue}},
                               // Unpaired entries are dropped.
                               TStopCase{{0, 0.5f, 1}, {Red, Blue}, {0, 0.5f, 1}, {Red, Blue, Blue}},
                               TStopCase{{}, {Red}, {}, {}}};

TEST(CanvasBrushPen, StopNormalisation)
{
    for (const TStopCase& Case : StopCases) {
        THtBrush Brush;
        Brush.SetGradientColors(Case.Positions, Case.Colors);
        EXPECT_EQ(Brush.GradientPositions, Case.ExpectedPositions);
        EXPECT_EQ(Brush.GradientColors, Case.ExpectedColors);
    }
}

TEST(CanvasBrushPen, GradientAngleNormalised)
{
    const TRectF Box{0, 0, 10, 10};
    // The result lies in 0 to 360 with both ends possible: 720 comes down to 360 and not to 0,
    // while -360 comes up to 0. -1080.5 plus four turns gives 359.5.
    const std::pair<float, float> Cases[] = {{-90, 270}, {720, 360}, {360, 360},
                                             {-360, 0},  {45, 45},   {-1080.5f, 359.5f}};
    for (const auto& [Angle, Expected] : Cases)
        EXPECT_NEAR(Gradient(Angle, Box)->Angle, Expected, 1e-3) << Angle;
    // NaN fails every ordered comparison, so range checks alone would let it through into the
    // geometry; it has to become 0.
    EXPECT_EQ(Gradient(NAN, Box)->Angle, 0);
}

TEST(CanvasBrushPen, CalcGradientRect)
{
    const TRectF Box{0, 0, 100, 50};
    // 90 points right, so the line runs along the middle of the box, at half of the height 50.
    const TRectF Across = Gradient(90, Box)->CalcGradientRect();
    EXPECT_NEAR(Across.Left, 0, 1e-3);
    EXPECT_NEAR(Across.Top, 25, 1e-3);
    EXPECT_NEAR(Across.Right, 100, 1e-3);
    EXPECT_NEAR(Across.Bottom, 25, 1e-3);
    // 0 points up: from the bottom middle to the top middle.
    const TRectF Up = Gradient(0, Box)->CalcGradientRect();
    EXPECT_NEAR(Up.Left, 50, 1e-3);
    EXPECT_NEAR(Up.Top, 50, 1e-3);
    EXPECT_NEAR(Up.Right, 50, 1e-3);
    EXPECT_NEAR(Up.Bottom, 0, 1e-3);
    // The CSS gradient line: half length (|w sin a| + |h cos a|) / 2.
    const TRectF Diagonal = Gradient(135, Box)->CalcGradientRect();
    // With w = 100, h = 50 and both factors about 0.7071, Half is about 53.03 and the whole line
    // about 106.07. The cosine of 135 degrees is negative, hence fabs.
    const double Half = (100 * std::sin(M_PI * 3 / 4) + 50 * std::fabs(std::cos(M_PI * 3 / 4))) / 2;
    EXPECT_NEAR(std::hypot(Diagonal.Right - Diagonal.Left, Diagonal.Bottom - Diagonal.Top), 2 * Half, 1e-3);
    // Y grows downwards, so 135 degrees heads right and down.
    EXPECT_GT(Diagonal.Right, Diagonal.Left);
    EXPECT_GT(Diagonal.Bottom, Diagonal.Top);

    auto Exact = Gradient(90, Box);
    // With ExactGeometry set, the angle of 90 no longer counts and GradientRect is returned as it
    // stands.
    Exact->ExactGeometry = true;
    Exact->GradientRect = {1, 2, 3, 4};
    EXPECT_EQ(Exact->CalcGradientRect(), (TRectF{1, 2, 3, 4}));
}

TEST(CanvasBrushPen, CalcGradientColor)
{
    auto Brush = Gradient(90, {0, 0, 100, 50});
    EXPECT_EQ(Brush->CalcGradientColor(50, 25), Brush->Color());  // no stops yet
    Brush->SetGradientColors({0, 1}, {Red, Blue});
    // The channel-wise rounded mean (127.5 to 128, -127.5 to -128).
    EXPECT_EQ(Brush->CalcGradientColor(50, 25), 0xFF7F0080u);
    EXPECT_EQ(Brush->CalcGradientColor(0, 25), Red);
    EXPECT_EQ(Brush->CalcGradientColor(100, 25), Blue);
    // A point beyond the end of the line takes the last stop's colour instead of extrapolating.
    EXPECT_EQ(Brush->CalcGradientColor(150, 25), Blue);

    // The two stops at 0.5 make a hard edge. The last one is Blue with zero alpha, so x = 75 lies
    // halfway between alpha 255 and 0, which rounds to 0x7F while the blue channel stays at 0xFF.
    Brush->SetGradientColors({0, 0.5f, 0.5f, 1}, {Red, Green, Blue, 0x000000FF});
    EXPECT_EQ(Brush->CalcGradientColor(25, 10), 0xFF7F8000u);
    EXPECT_EQ(Brush->CalcGradientColor(50, 10), Blue);         // a repeated position: the later stop
    EXPECT_EQ(Brush->CalcGradientColor(75, 10), 0x7F0000FFu);  // alpha interpolated too

    auto Down = Gradient(180, {0, 0, 100, 100});
    Down->SetGradientColors({0, 1}, {Red, Blue});
    EXPECT_EQ(Down->CalcGradientColor(30, 0), Red);
    EXPECT_EQ(Down->CalcGradientColor(30, 100), Blue);

    auto Single = Gradient(0, {0, 0, 10, 10});
    Single->SetGradientColors({0}, {Green});
    EXPECT_EQ(Single->CalcGradientColor(5, 5), Green);
    // Colours without positions cannot come from SetGradientColors, but the fields are public. The
    // lookup then falls back to the first colour.
    Single->GradientColors = {Red, Blue};  // written around SetGradientColors
    Single->GradientPositions.clear();
    EXPECT_EQ(Single->CalcGradientColor(5, 5), Red);
}

// A back-end's brush and pen: Clone keeps the class.
class TNativeBrush : public THtBrush
{
public:
    THtClassRef<THtBrush> ClassType() const override { return HtClassOf<THtBrush, TNativeBrush>(); }
};

class TNativePen : public THtPen
{
public:
    THtClassRef<THtPen> ClassType() const override { return HtClassOf<THtPen, TNativePen>(); }
};

TEST(CanvasBrushPen, BrushClone)
{
    TNativeBrush Brush;
    // The gradient and fill rectangles differ on purpose, so a copy that mixed them up would fail
    // below.
    Brush.CreateGradient({0, 0, 1, 1}, 0, 0, 30, {0, 0, 10, 20});
    Brush.SetGradientColors({0.25f}, {Red});
    Brush.ExactGeometry = true;
    const auto Copy = Brush.Clone();
    ASSERT_NE(dynamic_cast<TNativeBrush*>(Copy.get()), nullptr);
    EXPECT_EQ(Copy->Kind, hbGradient);
    EXPECT_EQ(Copy->Angle, 30);
    EXPECT_EQ(Copy->GradientRect, (TRectF{0, 0, 1, 1}));
    EXPECT_EQ(Copy->FillRect, (TRectF{0, 0, 10, 20}));
    EXPECT_TRUE(Copy->ExactGeometry);
    EXPECT_EQ(Copy->GradientPositions, Brush.GradientPositions);
    EXPECT_EQ(Copy->GradientColors, Brush.GradientColors);

    THtMatrixData M;
    M.Init(2, 0, 0, 2, 5, 6);
    THtBrush Radial;
    Radial.CreateRadialGradient(1, 2, 3, 4, 5, 6, 7, M);
    const auto RadialCopy = Radial.Clone();
    EXPECT_EQ(RadialCopy->Kind, hbRadial);
    EXPECT_EQ(RadialCopy->FY, 6);
    EXPECT_EQ(RadialCopy->Radius, 7);
    EXPECT_EQ(RadialCopy->Matrix().Dx(), 5);
    EXPECT_EQ(RadialCopy->Matrix().Flags, M.Flags);

    THtBrush Pattern;
    Pattern.Create(Red);
    // Kind is set after Create, because Create makes the brush solid.
    Pattern.Kind = hbImage;
    Pattern.Image = reinterpret_cast<THtImage*>(&Pattern);  // never dereferenced
    const auto PatternCopy = Pattern.Clone();
    EXPECT_EQ(PatternCopy->Kind, hbImage);
    // The image pointer is not carried over although the kind is, so code that handles clones can
    // meet an hbImage brush with a null Image.
    EXPECT_EQ(PatternCopy->Image, nullptr);
    EXPECT_EQ(PatternCopy->Color(), Red);
}

TEST(CanvasBrushPen, RelativeDashes)
{
    THtPen Pen;
    Pen.Create(Red, 2);
    Pen.SetDashes({4, 2});
    // Dashes are stored as multiples of the pen width: 4 / 2 and 2 / 2. A later width of 3
    // therefore stretches the absolute pattern to 6 and 3.
    EXPECT_EQ(Pen.Dashes, (std::vector<float>{2, 1}));
    Pen.SetWidth(3);
    EXPECT_EQ(Pen.AbsoluteDashes(), (std::vector<float>{6, 3}));
    Pen.SetDashes({});
    EXPECT_TRUE(Pen.Dashes.empty());

    THtPen Thin;
    Thin.Create(Red, 0);
    Thin.SetDashes({4, 2});
    EXPECT_TRUE(Thin.Dashes.empty());
    // Width 0 leaves nothing to divide by, so SetDashes stored no pattern. AssignDashes takes
    // values that are already relative and keeps them unchanged, yet the absolute pattern is still
    // empty.
    Thin.AssignDashes({1, 2});
    EXPECT_EQ(Thin.Dashes, (std::vector<float>{1, 2}));
    EXPECT_TRUE(Thin.AbsoluteDashes().empty());
}

TEST(CanvasBrushPen, PenCloneAndAssign)
{
    TNativePen Pen;
    Pen.Create(Blue, 2);
    Pen.SetDashes({4, 2});
    // Setting the style after the dashes must not clear them; the copy is expected to have both.
    Pen.SetStyle(hpsDashDot);
    Pen.SetLineJoin(ljRound);
    Pen.SetLineCap(lcSquare);
    Pen.SetDashOffset(1.5f);
    Pen.SetMode(ldmXOR);
    Pen.SetSvgStroke(true);
    const auto Copy = Pen.Clone();
    ASSERT_NE(dynamic_cast<TNativePen*>(Copy.get()), nullptr);
    EXPECT_EQ(Copy->Color(), Blue);
    EXPECT_EQ(Copy->Width(), 2);
    EXPECT_EQ(Copy->AbsoluteDashes(), (std::vector<float>{4, 2}));
    EXPECT_EQ(Copy->Style(), hpsDashDot);
    EXPECT_EQ(Copy->LineJoin(), ljRound);
    EXPECT_EQ(Copy->LineCap(), lcSquare);
    EXPECT_EQ(Copy->DashOffset(), 1.5f);
    EXPECT_EQ(Copy->Mode(), ldmXOR);
    EXPECT_TRUE(Copy->SvgStroke());
    EXPECT_FALSE(Copy->AlignInset());

    // A source without a pattern leaves none behind.
    THtPen Solid;
    Solid.Create(Red, 1);
    // Assign also copies values the source left at their defaults, so the XOR mode and the
    // dash-dot style are overwritten.
    Copy->Assign(Solid);
    EXPECT_TRUE(Copy->Dashes.empty());
    EXPECT_EQ(Copy->Style(), hpsSolid);
    EXPECT_EQ(Copy->Mode(), ldmCopy);
}

TEST(CanvasBrushPen, Defaults)
{
    THtPen Pen;
    Pen.Create(Red, 1);
    EXPECT_EQ(Pen.LineJoin(), ljMiter);
    EXPECT_EQ(Pen.LineCap(), lcFlat);
    EXPECT_EQ(Pen.Style(), hpsSolid);
    EXPECT_EQ(Pen.Mode(), ldmCopy);
    EXPECT_FALSE(Pen.SvgStroke());
    Pen.SetAlignInset(true);
    // The base pen does not take up the inset request: the getter still answers false after the
    // setter was given true.
    EXPECT_FALSE(Pen.AlignInset());

    THtBrush Brush;
    Brush.Create(Green);
    EXPECT_EQ(Brush.Kind, hbSolid);
    EXPECT_EQ(Brush.Color(), Green);
    EXPECT_EQ(Brush.Matrix().Flags, mfIdentity);
}

}  // namespace
