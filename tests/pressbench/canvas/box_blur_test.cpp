/*
 * Checks BoxBlur32 in two ways: against a slow reference on random pixels, and against small
 * images whose result is known by hand. Blur and NaiveBlur each work in place on their own copy of
 * one buffer, and whole buffers are then compared, so a stray write outside the rectangle fails
 * too. The comparison is exact, so the reference's radius limit, pass order and rounding are all
 * part of what is tested.
 */
#include "pressbench/canvas/gdiplus/box_blur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// Rows lie back to back without padding. At does no range check, so Pixels must hold Width *
// Height entries.
struct TBuffer
{
    int Width = 0;
    int Height = 0;
    std::vector<quint32> Pixels;

    quint32& At(int x, int y) { return Pixels[std::size_t(y) * Width + x]; }
};

TBuffer RandomBuffer(int Width, int Height, unsigned Seed)
{
    TBuffer B{Width, Height, std::vector<quint32>(std::size_t(Width) * Height)};
    std::mt19937 Random(Seed);
    std::generate(B.Pixels.begin(), B.Pixels.end(), [&Random] { return quint32(Random()); });
    return B;
}

quint8 Channel(quint32 P, int C)
{
    return quint8(P >> (8 * C));
}

// One box pass along Count positions of Get/Set, each output summing its
// whole window afresh, with edge clamping.
template <class TGet, class TSet>
void NaivePass(int Count, int r, TGet Get, TSet Set)
{
    // Set overwrites the pixels Get reads, so the input is copied first; otherwise later windows
    // would mix in finished outputs.
    std::vector<quint32> In(static_cast<std::size_t>(Count));
    for (int i = 0; i < Count; ++i)
        In[std::size_t(i)] = Get(i);
    const float q = 1.0f / float(2 * r + 1);
    for (int i = 0; i < Count; ++i) {
        quint32 Out = 0;
        for (int C = 0; C < 4; ++C) {
            int Sum = 0;
            // Clamping repeats the edge pixel, so each window has 2r + 1 samples and one factor q
            // fits all. At i = 0 with r = 2, positions -2, -1 and 0 all read pixel 0.
            for (int k = i - r; k <= i + r; ++k)
                Sum += Channel(In[std::size_t(std::clamp(k, 0, Count - 1))], C);
            Out |= quint32(std::clamp(std::lrint(float(Sum) * q), 0L, 255L)) << (8 * C);
        }
        Set(i, Out);
    }
}

// The reference: clip, limit the radius, then (rows, columns) twice.
void NaiveBlur(TBuffer& B, int Radius, TRect R)
{
    R = TRect{std::max(R.Left, 0), std::max(R.Top, 0), std::min(R.Right, B.Width), std::min(R.Bottom, B.Height)};
    const int w = R.Right - R.Left;
    const int h = R.Bottom - R.Top;
    // An empty or outside area ends up with r below zero: {15, 15, 5, 5} has w = -10, so r = -6.
    // Three columns give 3 / 2 - 1 = 0. Both leave the buffer as it was.
    const int r = std::min({Radius, w / 2 - 1, h / 2 - 1});
    if (r <= 0)
        return;
    // Each pass rounds to whole bytes, so swapping rows and columns can change the result.
    for (int Round = 0; Round < 2; ++Round) {
        for (int y = R.Top; y < R.Bottom; ++y)
            NaivePass(
                w, r, [&](int i) { return B.At(R.Left + i, y); }, [&](int i, quint32 V) { B.At(R.Left + i, y) = V; });
        for (int x = R.Left; x < R.Right; ++x)
            NaivePass(
                h, r, [&](int i) { return B.At(x, R.Top + i); }, [&](int i, quint32 V) { B.At(x, R.Top + i) = V; });
    }
}

void Blur(TBuffer& B, int Radius, const TRect& R)
{
    // The last argument is the row length in bytes, four per pixel.
    BoxBlur32(B.Pixels.data(), B.Width, B.Height, Radius, R, B.Width * 4);
}

struct TBlurCase
{
    const char* Name;
    int Width;
    int Height;
    int Radius;
    TRect R;
    bool Changes;  // whether the area's pixels change at all
};

// The TEST_F tests share this fixture but have no parameter, so they must not call GetParam.
class BoxBlur : public ::testing::TestWithParam<TBlurCase>
{};

TEST_P(BoxBlur, MatchesTheNaiveReferenceAndLeavesTheRestAlone)
{
    const TBlurCase& Case = GetParam();
    const TBuffer Original = RandomBuffer(Case.Width, Case.Height, 7);
    TBuffer Actual = Original;
    TBuffer Expected = Original;
    Blur(Actual, Case.Radius, Case.R);
    NaiveBlur(Expected, Case.Radius, Case.R);
    EXPECT_EQ(Actual.Pixels, Expected.Pixels);
    // Without this check, two blurs that both did nothing would pass.
    EXPECT_EQ(Actual.Pixels != Original.Pixels, Case.Changes);
}

// WideStrip asks for radius 64, but its height of 20 limits it to 20 / 2 - 1 = 9.
INSTANTIATE_TEST_SUITE_P(Cases, BoxBlur,
                         ::testing::Values(TBlurCase{"RadiusZero", 20, 20, 0, {0, 0, 20, 20}, false},
                                           TBlurCase{"ThreeColumns", 20, 120, 5, {4, 10, 7, 110}, false},
                                           // r = min(10, 9 div 2 - 1, ...) = 3
                                           TBlurCase{"NarrowAreaLimitsRadius", 30, 120, 10, {5, 10, 14, 110}, true},
                                           TBlurCase{"Interior", 64, 48, 4, {10, 7, 50, 40}, true},
                                           TBlurCase{"WholeBuffer", 37, 29, 2, {0, 0, 37, 29}, true},
                                           TBlurCase{"ReachesBeyondTheBuffer", 40, 30, 3, {25, -8, 60, 12}, true},
                                           TBlurCase{"WideStrip", 300, 20, 64, {0, 0, 300, 20}, true},
                                           TBlurCase{"EmptyArea", 20, 20, 3, {15, 15, 5, 5}, false},
                                           TBlurCase{"OutsideTheBuffer", 20, 20, 3, {30, 0, 60, 20}, false}),
                         [](const ::testing::TestParamInfo<TBlurCase>& Info) { return Info.param.Name; });

TEST_F(BoxBlur, SpikeSpreadsToItsNeighbours)
{
    // Equal rows leave the vertical passes nothing to do. With r = 1 the
    // first horizontal pass turns 0 255 0 into 85 85 85; the second gives
    // 28 57 85 57 28 (85 / 3, 170 / 3, 255 / 3).
    TBuffer B{11, 4, std::vector<quint32>(44, 0)};
    for (int y = 0; y < 4; ++y)
        B.At(5, y) = 0xFFFFFFFFu;
    // Four rows are the fewest for which the reference's limit allows radius 1: 4 / 2 - 1 = 1.
    Blur(B, 1, TRect{0, 0, 11, 4});
    const quint8 Expected[11] = {0, 0, 0, 28, 57, 85, 57, 28, 0, 0, 0};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 11; ++x)
            EXPECT_EQ(B.At(x, y), 0x01010101u * Expected[x]) << x << "," << y;
}

TEST_F(BoxBlur, UniformAreaStaysAndBordersAreNotDarkened)
{
    // A white area inside black: its border pixels average only with
    // copies of themselves, so nothing changes; the black around is not
    // touched either.
    TBuffer B{40, 40, std::vector<quint32>(1600, 0)};
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            B.At(x, y) = 0xFFFFFFFFu;
    const TBuffer Before = B;
    // Radius 6 is within the limit of 20 / 2 - 1 = 9, so the blur is not skipped here.
    Blur(B, 6, TRect{10, 10, 30, 30});
    EXPECT_EQ(B.Pixels, Before.Pixels);
}

TEST_F(BoxBlur, ChannelsAreIndependent)
{
    TBuffer B{8, 8, std::vector<quint32>(64, 0x00FF0000u)};
    B.At(3, 3) = 0xFF000000u;
    Blur(B, 1, TRect{0, 0, 8, 8});
    for (quint32 P : B.Pixels) {
        EXPECT_EQ(Channel(P, 0), 0);
        EXPECT_EQ(Channel(P, 1), 0);
        // Window sums S and 765 - S become S / 3 and 255 - S / 3. A third is never halfway between
        // integers, so the rounded values still add up to 255.
        EXPECT_EQ(quint32(Channel(P, 2)) + Channel(P, 3), 255u) << std::hex << P;
    }
}

}  // namespace
