// The graphics state: defaults, alpha, copies, the stack and the sRGB curve.

#include "pressbench/pdfreader/pdf_file_structure.h"
#include "pressbench/pdfreader/pdf_state.h"

#include <gtest/gtest.h>

// Checks the state values that painting starts from and changes, with no page content involved.
// Each state is built on an empty document and read back directly, first as constructed, then
// after an alpha change, an Assign or a Pop. The last test feeds single numbers to the colour
// curve.
TEST(PdfGraphicsState, FreshStatePaintsOpaqueBlackWithoutClip)
{
    TPDFDocument Doc;
    const TPDFState S(&Doc);
    EXPECT_EQ(S.StrokeColor, 0xFF000000u);
    EXPECT_EQ(S.FillColor, 0xFF000000u);
    EXPECT_EQ(S.LineWidth, 1);
    EXPECT_FALSE(S.HasClip());
    EXPECT_EQ(S.CTM.Flags, mfIdentity);
}

TEST(PdfGraphicsState, FillAlphaRoundsHalfToEvenAndCaps)
{
    TPDFDocument Doc;
    TPDFState S(&Doc);
    const struct
    {
        double Alpha;
        quint32 Byte;
    } Cases[] = {{0.5, 128}, {2, 255}, {0, 0}, {1, 255}};
    // The alpha sits in the top byte. 0.5 * 255 = 127.5 goes to the even neighbour 128, and 2 is
    // capped at 255.
    for (const auto& C : Cases) {
        S.FillAlpha = C.Alpha;
        EXPECT_EQ(S.FillColorWithAlpha() >> 24, C.Byte) << C.Alpha;
    }
}

TEST(PdfGraphicsState, AssignKeepsTextStateAndStackGivesDefaultsWhenEmpty)
{
    TPDFDocument Doc;
    TPDFState S(&Doc);
    S.HorizontalScaling = 0.02;
    S.WordSpacing = 5;
    S.DashArray = {3, 1};
    TPDFState Copy(&Doc);
    Copy.Assign(S);
    EXPECT_DOUBLE_EQ(Copy.HorizontalScaling, 0.02);
    EXPECT_EQ(Copy.WordSpacing, 5);
    EXPECT_EQ(Copy.DashArray, S.DashArray);

    TPDFStateStack Stack(&Doc);
    // Nothing was pushed, yet Pop hands over an owned state that can be dereferenced.
    const std::unique_ptr<TPDFState> Popped = Stack.Pop();
    EXPECT_EQ(Popped->FillColor, 0xFF000000u);
    EXPECT_EQ(Popped->FillAlpha, 1);
}

TEST(PdfGraphicsState, LinearToSRGB)
{
    // So dark a value lies on the straight part of the curve: 0.002 * 12.92 = 0.02584.
    EXPECT_NEAR(LinearToSRGB(0.002), 0.02584, 1e-5);
    EXPECT_NEAR(LinearToSRGB(1), 1, 1e-12);
    EXPECT_EQ(LinearToSRGB(-1), 0);
}
