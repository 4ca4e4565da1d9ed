/*
 * Checks run spacing first as plain arithmetic and then by the pixels that drawn text leaves. The
 * arithmetic tests hand ApplyRunSpacing a run's position, letter spacing, spacing entries,
 * clusters and advances, which it changes in place while returning the shift of the run's start.
 * The drawing tests make a font through the fixture, draw between Begin and End of a bitmap scene,
 * and then compare ink boxes or count coloured pixels.
 */
#include "dx_text_test_support.h"

#include "pressbench/canvas/direct2d/glyph_spacing_dx.h"
#include "pressbench/canvas/pen.h"

#include <vector>

namespace {

class DxTextRenderer : public TDXTextTest
{};

}  // namespace

TEST_F(DxTextRenderer, LetterSpacingShiftsAndWidensTheRun)
{
    std::vector<float> Advances{5, 6, 7};
    const std::vector<quint16> Clusters{0, 1, 2};
    // The shift is position times letter spacing, 10 * 1.5 = 15, and every advance grows by the
    // same 1.5.
    EXPECT_FLOAT_EQ(ApplyRunSpacing(10, 1.5f, {}, Clusters, Advances), 15.0f);
    EXPECT_EQ(Advances, (std::vector<float>{6.5f, 7.5f, 8.5f}));
}

TEST_F(DxTextRenderer, SpacingEntriesFromTheRunsPosition)
{
    const std::vector<float> Spacing{0, 2, 0, 3};
    std::vector<float> Advances{5, 6, 7};
    const std::vector<quint16> Clusters{0, 1, 2};
    EXPECT_FLOAT_EQ(ApplyRunSpacing(2, 0, Spacing, Clusters, Advances), 2.0f);
    // The glyph at position 2 takes entry 3, so 5 + 3 = 8. The later glyphs are past the last
    // entry and keep their advances, while the earlier entries add up to the returned shift of 2.
    EXPECT_EQ(Advances, (std::vector<float>{8, 6, 7}));
    // Nothing to do without spacing, or without glyphs.
    std::vector<float> Plain{5};
    EXPECT_EQ(ApplyRunSpacing(4, 0, {}, Clusters, Plain), 0.0f);
    EXPECT_EQ(Plain, std::vector<float>{5});
    EXPECT_EQ(ApplyRunSpacing(4, 1, Spacing, Clusters, {}), 0.0f);
    // Positions far beyond the entries only add the letter spacing.
    EXPECT_FLOAT_EQ(ApplyRunSpacing(1000000, 1, Spacing, Clusters, Plain), 1000005.0f);
}

TEST_F(DxTextRenderer, SpacingArrayWidensDrawnText)
{
    THtFontDX& Font = MakeFont(QStringLiteral("DejaVu Sans"), 16);
    THtTextStyle Style;
    Style.Color = 0xFF000000;
    // Entry 1 falls between the two letters, so it moves "b" by 30 and widens the ink.
    const std::vector<float> Spacing{0, 30, 0};
    auto Fill = THtCanvasDX::StaticClass()->BrushClass()->Create();
    Fill->Create(Style.Color);
    const auto Ink = [&](std::span<const float> S) {
        TDXBitmapScene Scene(200, 40);
        Scene.Begin();
        Scene.Canvas.DrawStringEx(QStringLiteral("ab"), {4, 4, 196, 36}, Font, Style, S, Fill.get(), nullptr, 1, -1);
        Scene.End();
        return InkBounds(Scene.Bitmap.Image());
    };
    EXPECT_NEAR(Ink(Spacing).width(), Ink({}).width() + 30, 1);
}

TEST_F(DxTextRenderer, RtlOutlinesWhereTheGlyphsAre)
{
    THtFontDX& Font = MakeFont(QStringLiteral("Noto Sans Hebrew"), 24);
    THtTextStyle Style;
    Style.RTL = true;
    const auto Draw = [&](THtPen* Stroke, quint32 FillColor) {
        TDXBitmapScene Scene(200, 40);
        auto Fill = THtCanvasDX::StaticClass()->BrushClass()->Create();
        Fill->Create(FillColor);
        Scene.Begin();
        Scene.Canvas.DrawStringEx(QStringLiteral("\u05E9\u05DC\u05D5\u05DD"), {4, 4, 196, 36}, Font, Style, {},
                                  Fill.get(), Stroke, 1, -1);
        Scene.End();
        // The copy has to own its pixels, because the scene and its bitmap are destroyed when the
        // lambda returns.
        return Scene.Bitmap.Image().copy();
    };
    auto Pen = THtCanvasDX::StaticClass()->PenClass()->Create();
    Pen->Create(0xFF0000FF, 1);
    const QRect Filled = InkBounds(Draw(nullptr, 0xFF000000));
    // White fill equals the default background of InkBounds, so what remains as ink is the blue
    // stroke.
    const QImage Outlined = Draw(Pen.get(), 0xFFFFFFFF);
    const QRect Stroked = InkBounds(Outlined);
    // Without this check, two empty boxes would agree and the comparisons below would pass on a
    // blank image.
    ASSERT_FALSE(Filled.isEmpty());
    EXPECT_NEAR(Stroked.left(), Filled.left(), 2);
    EXPECT_NEAR(Stroked.right(), Filled.right(), 2);
    EXPECT_GT(BluishPixels(Outlined, Stroked), 20);
}

TEST_F(DxTextRenderer, StrikethroughTakesTheSolidColour)
{
    THtFontDX& Font = MakeFont(QStringLiteral("DejaVu Sans"), 24, {hfsStrikeOut});
    THtTextStyle Style;
    Style.Color = 0xFFFF0000;
    TDXBitmapScene Scene(200, 40);
    Scene.Begin();
    Scene.Canvas.DrawString(QStringLiteral("----"), {4, 4, 196, 36}, Font, Style, 1, -1);
    Scene.End();
    const QImage& Image = Scene.Bitmap.Image();
    const QRect Ink = InkBounds(Image);
    ASSERT_FALSE(Ink.isEmpty());
    EXPECT_GT(ReddishPixels(Image, Ink), 20);
    // Swapped red and blue channels would show up here as bluish pixels.
    EXPECT_EQ(BluishPixels(Image, Ink), 0);
}
