/*
 * Pins down the exact results of the rectangle tests, MulDiv, the colour conversions and the
 * Gaussian row blur. The table-driven tests walk literal inputs and results; where rounding may
 * differ by a step, the comparison carries a tolerance instead. For the blur, BuildGaussKernel
 * first fills a kernel, BlurRowARGB then applies it to a row in place with the help of a scratch
 * row, and Channel picks the resulting pixels apart.
 */
#include "pressbench/dom/ht_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace {

// Counts bytes from the lowest, so in an ARGB pixel 0 is blue and 3 is alpha: Channel(0x80FF4020,
// 3) gives 0x80, or 128.
int Channel(quint32 Pixel, int C)
{
    return int((Pixel >> (8 * C)) & 0xFF);
}

}  // namespace

TEST(HtGeometry, RectangleTestsAreStrict)
{
    struct Case
    {
        TRect A, B;
        bool Overlap, AInsideB;
    };
    const std::vector<Case> Cases = {
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false, false},  // sharing an edge
        {{0, 0, 10, 10}, {0, 10, 10, 20}, false, false},
        {{0, 0, 10, 10}, {9, 9, 20, 20}, true, false},
        {{2, 2, 5, 5}, {0, 0, 10, 10}, true, true},
        {{0, 0, 10, 10}, {0, 0, 10, 10}, true, true},  // a rectangle contains itself
        {{0, 0, 10, 10}, {20, 20, 30, 30}, false, false},
    };
    for (const Case& C : Cases) {
        // The same pair goes through the integer, float and mixed forms, which must agree, above
        // all where two rectangles only share an edge.
        const TRectF AF = RectToRectF(C.A), BF = RectToRectF(C.B);
        EXPECT_EQ(RectsOverlap(C.A, C.B), C.Overlap);
        EXPECT_EQ(RectsOverlapF(AF, BF), C.Overlap);
        EXPECT_EQ(RectFOverlapsRect(AF, C.B), C.Overlap);
        EXPECT_EQ(RectContainsRect(C.A, C.B), C.AInsideB);
    }
    // Left and top take the larger value, right and bottom the smaller: max(0, 5), max(0, -5),
    // min(10, 20) and min(10, 8) give 5, 0, 10, 8.
    EXPECT_EQ(IntersectRects({0, 0, 10, 10}, {5, -5, 20, 8}), (TRect{5, 0, 10, 8}));
    EXPECT_EQ(IntersectRects({0, 0, 1, 1}, {5, 5, 6, 6}), (TRect{5, 5, 1, 1}));  // inverted, unchecked
    EXPECT_EQ(IntersectRectsF({0, 0, 1.5f, 1}, {0.5f, 0, 3, 3}), (TRectF{0.5f, 0, 1.5f, 1}));
    EXPECT_TRUE(RectsEqual({1, 2, 3, 4}, {1, 2, 3, 4}));
    EXPECT_FALSE(RectsEqual({1, 2, 3, 4}, {1, 2, 3, 5}));
}

TEST(HtGeometry, PointsAndRounding)
{
    const TRectF R{0, 0, 10, 10};
    EXPECT_TRUE(PtInRectF(R, 0, 5));    // left edge inside
    EXPECT_FALSE(PtInRectF(R, 10, 5));  // right edge outside
    EXPECT_FALSE(PtInRectF(R, 5, 10));
    EXPECT_TRUE(PtFInRectF(R, {9.99f, 0}));
    EXPECT_FALSE(PtFInRectF(R, {-0.01f, 5}));
    EXPECT_EQ(RectFToRect({0.5f, 1.5f, 2.5f, 3.5f}), (TRect{0, 2, 2, 4}));  // ties to even
    EXPECT_EQ(RectFToRect({-0.5f, -1.5f, 0.6f, 1.4f}), (TRect{0, -2, 1, 1}));
}

TEST(HtGeometry, MulDivRoundsHalfAwayFromZero)
{
    struct Case
    {
        int A, B, C, Result;
    };
    // The quotient is rounded, not cut: 255 * 50 / 100 is 127.5 and gives 128, while 10 * 10 / 3
    // is 33.33 and gives 33. Failure is reported as -1. In the last row only the product exceeds
    // 32 bits, and the quotient fits again, so the call has to succeed.
    const std::vector<Case> Cases = {
        {255, 50, 100, 128},
        {-255, 50, 100, -128},
        {5, 1, 2, 3},
        {-5, 1, 2, -3},
        {5, 1, -2, -3},
        {10, 10, 3, 33},
        {2, 1, 3, 1},
        {1, 1, 3, 0},
        {1, 1, 0, -1},                                                             // division by zero
        {std::numeric_limits<int>::max(), 2, 1, -1},                               // does not fit
        {std::numeric_limits<int>::max(), 2, 2, std::numeric_limits<int>::max()},  // 64-bit product
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::to_string(C.A) + "*" + std::to_string(C.B) + "/" + std::to_string(C.C));
        EXPECT_EQ(MulDiv(C.A, C.B, C.C), C.Result);
    }
}

TEST(HtGeometry, ColourAdjustments)
{
    // The red argument 257 is cut to its low byte, 1, so it can't spill into the bits above red.
    EXPECT_EQ(PackRGB(256 + 1, 2, 3), 0x010203u);
    // Black moves half the way to 255, which is 127.5 and rounds to 128, or 0x80.
    EXPECT_EQ(LightenColor(0xFF000000, 50), 0xFF808080u);
    EXPECT_EQ(LightenColor(0x40FFFFFF, 50), 0x40FFFFFFu);
    EXPECT_EQ(DarkenColor(0xFFFFFFFF, 100), 0xFF000000u);
    EXPECT_EQ(DarkenColor(0x80C86432, 50), 0x80643219u);  // alpha kept
    EXPECT_EQ(ScaleColorAlpha(0x12345678, 1), 0x12345678u);
    EXPECT_EQ(ScaleColorAlpha(0xFF000000, 0.5), 0x80000000u);  // 127.5 to even
    EXPECT_EQ(ScaleColorAlpha(0xC8000000, 2), 0xFF000000u);    // capped
    // Alpha is dropped here, while the lighten and darken calls above keep it.
    EXPECT_EQ(SwapRedBlue(0xAA112233), 0x00332211u);
    // A platform colour holds red in its lowest byte, so the conversion swaps red and blue and
    // also sets alpha to 0xFF.
    EXPECT_EQ(ColorToARGB(0x0000FF), 0xFFFF0000u);  // red as a platform colour
    EXPECT_EQ(SysColorToRGB(0x123456), 0x123456);
    // The high byte 0xFF marks an index instead of a colour, and the low byte 0x0F is that index.
    // The grey it stands for has three equal bytes, so it looks the same in either byte order.
    const TColor BtnFace = TColor(0xFF00000F);  // system colour 15
    EXPECT_EQ(SysColorToRGB(BtnFace), 0xF0F0F0);
    EXPECT_EQ(ColorToARGB(BtnFace), 0xFFF0F0F0u);
    EXPECT_EQ(HtSysColor(5), 0xFFFFFF);  // window background
    EXPECT_EQ(HtSysColor(99), 0);
}

TEST(HtGeometry, HsvConversions)
{
    struct Case
    {
        quint32 ARGB;
        double H, S, V;
    };
    // Hue is in degrees, saturation and value in percent. Grey and black have no hue of their own,
    // yet the tests fix it at 300, so a change in how that case is handled shows up here.
    const std::vector<Case> Cases = {
        {0xFF0000, 0, 100, 100},   {0x00FF00, 120, 100, 100},
        {0x0000FF, 240, 100, 100}, {0x808080, 300, 0, 128 * 100.0 / 255},  // grey: hue -60 + 360
        {0x000000, 300, 0, 0},     {0xFF00FF, 300, 100, 100},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.ARGB);
        const THSV HSV = ColorToHSV(C.ARGB);
        EXPECT_NEAR(HSV.H, C.H, 1e-9);
        EXPECT_NEAR(HSV.S, C.S, 1e-9);
        EXPECT_NEAR(HSV.V, C.V, 1e-9);
    }
    EXPECT_EQ(HSVToColor({120, 100, 100}), 0x00FF00u);
    EXPECT_EQ(HSVToColor({0, 100, 100}), 0xFF0000u);
    EXPECT_EQ(HSVToColor({240, 100, 100}), 0x0000FFu);
    // With zero saturation only the value counts: 50 percent of 255 is 127.5, which becomes 0x80
    // in all three channels.
    EXPECT_EQ(HSVToColor({0, 0, 50}), 0x808080u);
    // Going to HSV and back may cost one step per channel. Alpha is left out, as the HSV form
    // doesn't carry it.
    for (const quint32 Colour : {0xFF8000u, 0x3366CCu, 0x12AB34u, 0xFFFFFFu}) {
        SCOPED_TRACE(Colour);
        const quint32 Back = HSVToColor(ColorToHSV(Colour));
        for (int C = 0; C < 3; ++C)
            EXPECT_NEAR(Channel(Back, C), Channel(Colour, C), 1);
    }
}

TEST(HtGeometry, GaussianKernels)
{
    struct Case
    {
        double Sigma;
        int Radius;
    };
    // The radius grows with sigma but levels off: 10 gives 28, and 999 gives only 29.
    const std::vector<Case> Cases = {{0.5, 1}, {1, 2}, {2, 5}, {5, 14}, {10, 28}, {999, 29}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Sigma);
        TGaussKernel K;
        BuildGaussKernel(K, 1, 255, C.Sigma);
        EXPECT_EQ(K.Radius, C.Radius);
        double Sum = 0;
        long long IntSum = 0;
        for (int O = -K.Radius; O <= K.Radius; ++O) {
            Sum += K.Weight(O);
            IntSum += K.IntWeight(O);
            EXPECT_EQ(K.IntWeight(O), K.IntWeight(-O));
        }
        EXPECT_NEAR(Sum, 1.0, 1e-5);
        // Each of the 2 * Radius + 1 weights can be off by a half after rounding. For radius 5
        // that is 11 halves, or 5.5, which stays below the tolerance of 6.
        EXPECT_NEAR(double(IntSum), 16777215.0, K.Radius + 1.0);  // within rounding
        // Below the maximum radius, the weight just past the edge must be zero. At the maximum,
        // the edge weight itself is looked up instead and must not be zero.
        EXPECT_EQ(K.IntWeight(K.Radius + (K.Radius < GaussMaxRadius ? 1 : 0)) == 0, K.Radius < GaussMaxRadius);
    }
    // NaN needs a row of its own because each ordered comparison with it is false, so a plain
    // check for too small or too large would let it through.
    for (const double Sigma : {0.1, 0.05, 1000.0, -1.0, std::nan("")}) {
        SCOPED_TRACE(Sigma);
        TGaussKernel K;
        EXPECT_THROW(BuildGaussKernel(K, 1, 255, Sigma), EHtBlurError);
    }
}

// The scratch row may be shorter than the row (the last index and the cell
// count are one apart); it is grown, and ends up holding the blurred range.
TEST(HtGeometry, BlurRowGrowsShortScratch)
{
    TGaussKernel K;
    BuildGaussKernel(K, 1, 255, 2);
    std::vector<quint32> Row(41, 0);
    Row[20] = 0xFF102030u;
    std::vector<quint32> Expected = Row;
    std::vector<quint32> Roomy(64, 0);
    // Both index pairs are passed with the higher bound first: -1, 0 is an empty skip range, and
    // 40, 0 blurs cells 0 to 40.
    BlurRowARGB(Expected.data(), 40, K, -1, 0, 40, 0, Roomy);
    ASSERT_EQ(Roomy.size(), 64u);
    // 40 is the near miss, equal to the last index but one short of the 41 cells; 41 fits exactly.
    for (const std::size_t ScratchSize : {0u, 1u, 40u, 41u}) {
        SCOPED_TRACE(ScratchSize);
        std::vector<quint32> Blurred = Row;
        std::vector<quint32> Temp(ScratchSize, 0);
        BlurRowARGB(Blurred.data(), 40, K, -1, 0, 40, 0, Temp);
        EXPECT_EQ(Blurred, Expected);
        ASSERT_EQ(Temp.size(), 41u);
        EXPECT_TRUE(std::equal(Blurred.begin(), Blurred.end(), Temp.begin()));
    }
    // An empty range touches neither the row nor the scratch.
    std::vector<quint32> Untouched = Row, Temp;
    BlurRowARGB(Untouched.data(), 40, K, -1, 0, 5, 10, Temp);
    EXPECT_EQ(Untouched, Row);
    EXPECT_TRUE(Temp.empty());
}

TEST(HtGeometry, BlurRows)
{
    TGaussKernel K;
    BuildGaussKernel(K, 1, 255, 2);
    // A uniform row stays as it is, within rounding.
    std::vector<quint32> Row(40, 0x80FF4020u), Temp(40);
    // The end cells are checked too. Part of the kernel hangs over the row there, and they would
    // come out darker if the missing weights simply counted as zero.
    BlurRowARGB(Row.data(), 39, K, -1, 0, 39, 0, Temp);
    for (const quint32 P : Row)
        for (int C = 0; C < 4; ++C)
            EXPECT_NEAR(Channel(P, C), Channel(0x80FF4020u, C), 1);

    // An impulse spreads symmetrically and keeps its energy.
    std::vector<quint32> Impulse(41, 0);
    Impulse[20] = 0xFF000000u;
    std::vector<quint32> Spread = Impulse;
    // Temp still has the 40 cells of the uniform row, so this call with 41 cells also relies on
    // the scratch being grown.
    BlurRowARGB(Spread.data(), 40, K, -1, 0, 40, 0, Temp);
    int Total = 0;
    for (int I = 0; I <= 40; ++I) {
        EXPECT_EQ(Spread[size_t(I)], Spread[size_t(40 - I)]);
        Total += Channel(Spread[size_t(I)], 3);
    }
    EXPECT_LT(Channel(Spread[20], 3), 255);
    // Radius 5 spreads the impulse over 11 cells, 15 to 25, and the tolerance allows each of them
    // one step of rounding.
    EXPECT_NEAR(Total, 255, 2 * K.Radius + 1);
    EXPECT_EQ(Spread[20 - K.Radius - 1], 0u);

    // Interior positions between SkipFrom and SkipTo keep their value.
    std::vector<quint32> Kept = Impulse;
    BlurRowARGB(Kept.data(), 40, K, 22, 18, 40, 0, Temp);
    for (int I = 18; I <= 22; ++I)
        EXPECT_EQ(Kept[size_t(I)], Impulse[size_t(I)]);
    // The impulse at 20 lies inside the skipped range. Cell 17 can only match the full blur if
    // skipped cells are still read as input.
    EXPECT_EQ(Kept[17], Spread[17]);

    // Pixels outside the range are neither read nor written.
    std::vector<quint32> Part(10, 0xFFFFFFFFu);
    Part[0] = 0;
    Part[9] = 0;
    BlurRowARGB(Part.data(), 9, K, -1, 0, 8, 1, Temp);
    EXPECT_EQ(Part[0], 0u);
    EXPECT_EQ(Part[9], 0u);
    // Cells 0 and 9 are 5 and 4 away from here, within the radius of 5, so reading either zero
    // would pull this value well below 255.
    EXPECT_NEAR(Channel(Part[5], 1), 255, 1);

    const quint32 Cells[3] = {7, 7, 8};
    // Only the first two cells are compared with 7, so the 8 behind them isn't seen until the
    // count is 3. A count of 0 compares nothing and finds no variation.
    EXPECT_FALSE(RowHasVariation(Cells, 7, 2));
    EXPECT_TRUE(RowHasVariation(Cells, 7, 3));
    EXPECT_FALSE(RowHasVariation(Cells, 9, 0));
}
