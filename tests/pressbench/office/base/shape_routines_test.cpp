#include "pressbench/office/base/shape_routines.h"

#include <gtest/gtest.h>

TEST(ShapeRoutines, BlendColorsRoundsHalvesToEven)
{
    EXPECT_EQ(BlendColors(0xFFFFFFFF, 0xFF000000, 0.5), 0xFF808080u);
    EXPECT_EQ(BlendColors(0x00000000, 0xFF0000FF, 0.25), 0xBF0000BFu);
}

TEST(ShapeRoutines, UnitToPixelsByMapMode)
{
    const std::pair<int, double> Cases[] = {{6, 96},          {4, 1382.4}, {5, 138.24}, {2, 544.2519685},
                                            {3, 54.42519685}, {1, 1440},   {8, 1440}};
    for (const auto& [Mode, Pixels] : Cases) {
        TMetafileColorState S;
        S.MapMode = Mode;
        EXPECT_NEAR(UnitToPixels(S, 1440), Pixels, 1e-6) << Mode;
    }
}

TEST(ShapeRoutines, HatchedBrushAndPenColours)
{
    struct TCase
    {
        qint32 Hatch;
        qint32 Mode;
        quint32 Expected;
    };
    // Text colour blue, background white, brush/pen red.
    const TCase Cases[] = {
        {-1, 1, 0xFFFF0000}, {0, 1, 0x80FF0000},  {3, 2, 0xFFFF8080},  {8, 1, 0xFF0000FF},  {9, 1, 0x800000FF},
        {9, 2, 0xFF8080FF},  {10, 1, 0xFFFFFFFF}, {11, 1, 0x80FFFFFF}, {11, 2, 0xFFFFFFFF},
    };
    for (const TCase& C : Cases) {
        TMetafileColorState S;
        S.TextColor = 0xFF0000;  // a colour reference: blue
        S.BackgroundColor = 0xFFFFFF;
        S.BackgroundMode = C.Mode;
        S.BrushColor = S.PenColor = 0xFFFF0000;
        S.BrushHatch = S.PenHatch = C.Hatch;
        S.PenWidth = 1;
        EXPECT_EQ(ResolveBrushColor(S), C.Expected) << C.Hatch << " " << C.Mode;
        EXPECT_EQ(ResolvePenColor(S), C.Expected) << C.Hatch << " " << C.Mode;
    }
    TMetafileColorState NoPen;
    NoPen.PenHatch = 8;
    EXPECT_EQ(ResolvePenColor(NoPen), 0u);
}
