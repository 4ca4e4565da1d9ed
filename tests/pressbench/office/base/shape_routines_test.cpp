/*
 * Pins colour blending, unit conversion, brush and pen colours, anchor flag decoding and shape
 * lookup to fixed expected values. The table tests stream the failing input after the check, so a
 * broken row can be told from the others. The lookup test builds a nested shape tree from a stub
 * whose id is the one thing it really answers.
 */
#include "pressbench/office/base/shape_routines.h"

#include <gtest/gtest.h>

TEST(ShapeRoutines, BlendColorsRoundsHalvesToEven)
{
    // The weight belongs to the first colour. Half of 255 is 127.5, which goes to the even
    // neighbour 128 (0x80).
    EXPECT_EQ(BlendColors(0xFFFFFFFF, 0xFF000000, 0.5), 0xFF808080u);
    // Alpha is blended like the other channels: 0.75 * 255 = 191.25 gives 0xBF in both alpha and
    // blue.
    EXPECT_EQ(BlendColors(0x00000000, 0xFF0000FF, 0.25), 0xBF0000BFu);
}

TEST(ShapeRoutines, UnitToPixelsByMapMode)
{
    // In mode 6, 1440 units make one inch, so 96 pixels. Mode 4 counts hundredths of an inch (14.4
    // * 96 = 1382.4), mode 2 tenths of a millimetre (144 / 25.4 * 96). Modes 1 and 8 pass the
    // value through.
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
    // Brush and pen share one expectation per row. With background mode 1 a hatch gives its colour
    // at half alpha; with mode 2 it gives an opaque mix with the background, so red over white
    // becomes 0xFFFF8080.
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
    // The width stays at its default here, unlike in the loop, and the pen resolves to fully
    // transparent 0.
    TMetafileColorState NoPen;
    NoPen.PenHatch = 8;
    EXPECT_EQ(ResolvePenColor(NoPen), 0u);
}

TEST(ShapeRoutines, AnchorFlagDecoders)
{
    // The decoders renumber the raw bits: type 4 becomes 0, and sides 1 and 2 change places while
    // 0 and 3 stay.
    struct
    {
        quint16 Flags;
        int Type, Side, Below;
    } Cases[] = {{2 << 5, 2, 0, 0}, {4 << 5, 0, 0, 0}, {(1 << 9) | (3 << 5), 3, 2, 0},
                 {2 << 9, 0, 1, 0}, {3 << 9, 0, 3, 0}, {1 << 14, 0, 0, 1}};
    for (const auto& C : Cases) {
        EXPECT_EQ(FSPAWrapType(C.Flags), C.Type) << C.Flags;
        EXPECT_EQ(FSPAWrapSide(C.Flags), C.Side) << C.Flags;
        EXPECT_EQ(FSPABelowText(C.Flags), C.Below) << C.Flags;
    }
    EXPECT_EQ(FSPAHorzRelation(0x0004) & 0xFF, 2);
    EXPECT_EQ(FSPAVertRelation(0x0010) & 0xFF, 2);
    // Bit 15 lands in the upper byte, with a different value for each axis, so the relation has to
    // be masked with 0xFF.
    EXPECT_EQ(FSPAHorzRelation(0x8000) >> 8, 0x40);
    EXPECT_EQ(FSPAVertRelation(0x8000) >> 8, 0x10);
}

namespace {

class TIdShape : public TOfficeArtShapeBase
{
public:
    explicit TIdShape(qint32 Id) : FId(Id) {}
    void Load(QIODevice&, qint64) override {}
    qint32 ShapeId() const override { return FId; }
    bool FindProperty(int, quint32&) const override { return false; }
    QString DrawHtml(const QString&, double, double, double, double) override { return {}; }

private:
    qint32 FId;
};

}  // namespace

// Lookup in the list, then one level into groups; the deep search goes
// through every level.
TEST(ShapeRoutines, LookupThroughGroups)
{
    TOfficeArtShapes List;
    List.push_back(std::make_unique<TIdShape>(1));
    auto Group = std::make_unique<TIdShape>(2);
    Group->Children.push_back(std::make_unique<TIdShape>(3));
    auto Inner = std::make_unique<TIdShape>(4);
    Inner->Children.push_back(std::make_unique<TIdShape>(5));
    Group->Children.push_back(std::move(Inner));
    List.push_back(std::move(Group));
    EXPECT_EQ(FindOfficeArtShape(List, 1)->ShapeId(), 1);
    EXPECT_EQ(FindOfficeArtShape(List, 3)->ShapeId(), 3);
    // Id 5 sits two groups down, one level more than the plain lookup enters.
    EXPECT_EQ(FindOfficeArtShape(List, 5), nullptr);
    EXPECT_EQ(FindOfficeArtShapeDeep(List, 5)->ShapeId(), 5);
    EXPECT_EQ(FindOfficeArtShapeDeep(List, 9), nullptr);
    // The index counts top-level shapes, so 1 is the group with id 2 and 2 is already past the
    // end.
    EXPECT_EQ(OfficeArtShapeAt(List, 1)->ShapeId(), 2);
    EXPECT_THROW(OfficeArtShapeAt(List, 2), std::out_of_range);
}
