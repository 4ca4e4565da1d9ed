// Float bands beside a block: placing, merging, and finding room.

#include "pressbench/css/float_map.h"

#include "css_test_document.h"
#include "pressbench/css/styled_node.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The comparable part of a TBlockSideRec, without its element. Equality is exact on the floats, so
// expected tables need values that the arithmetic hits exactly.
struct TBand
{
    float Top;
    float Bottom;
    float Width;
    friend bool operator==(const TBand&, const TBand&) = default;
};

std::ostream& operator<<(std::ostream& Out, const TBand& B)
{
    // Printed as a half-open range with its width, for example [0,50)=100, so that a failed
    // comparison shows readable bands.
    return Out << "[" << B.Top << "," << B.Bottom << ")=" << B.Width;
}

std::vector<TBand> Bands(const TBlockSide& Side)
{
    std::vector<TBand> Result;
    for (const TBlockSideRec& R : Side.Records)
        Result.push_back({R.Top, R.Bottom, R.Width});
    return Result;
}

// Builds the side through InsertFloat itself. A list comes out as written only if its bands are in
// order and do not overlap; otherwise they are split or joined on the way in.
TBlockSide SideOf(const std::vector<TBand>& Bands)
{
    TBlockSide Side;
    for (const TBand& B : Bands)
        Side.InsertFloat(nullptr, B.Top, B.Bottom, B.Width);
    return Side;
}

// A block whose content box is Width pixels wide.
struct TBlock
{
    explicit TBlock(float Width) : Node(QStringLiteral("div"))
    {
        Node.FInnerWidth = Width;
        // The node is its own container, so the block needs no tree around it. The pointer refers
        // to a member of this object, so a TBlock has to stay where it was built.
        Node.Container = &Node;
    }
    TBlockFloats& Map() { return *Node.FloatMap(); }

    TStyledHTMLNode Node;
};

struct TPlaceCase
{
    // Becomes part of the test name, so it must be unique in the table and made of letters and
    // digits.
    const char* Name;
    bool Merge;
    std::vector<TBand> Before;
    TBand New;
    std::vector<TBand> After;
};

class CssFloatMap : public testing::TestWithParam<TPlaceCase>
{};

TEST_P(CssFloatMap, Places)
{
    const TPlaceCase& C = GetParam();
    // The bands of Before are always inserted, also for the merge cases; just the new band goes
    // through the method under test.
    TBlockSide Side = SideOf(C.Before);
    if (C.Merge)
        Side.MergeFloat(nullptr, C.New.Top, C.New.Bottom, C.New.Width);
    else
        Side.InsertFloat(nullptr, C.New.Top, C.New.Bottom, C.New.Width);
    EXPECT_EQ(Bands(Side), C.After);
}

// Names for the Merge column, so that a table row says which method it runs.
constexpr bool Insert = false;
constexpr bool Merge = true;

// A new band replaces what it covers and cuts what it touches in part: 20 to 40 inside 0 to 100
// leaves three bands, and 0 to 25 over three bands of ten leaves 25 to 30 of the last. Ranges that
// differ by a tiny fraction, such as 50 and 50.00005, count as the same and keep the greater
// width. A merge keeps the wider band wherever two overlap. A negative top is raised to 0 first,
// which turns -30 to -10 into an inverted range that is dropped like an empty one.
INSTANTIATE_TEST_SUITE_P(
    Band, CssFloatMap,
    testing::Values(
        TPlaceCase{"IntoEmpty", Insert, {}, {0, 50, 100}, {{0, 50, 100}}},
        TPlaceCase{"SameRangeKeepsWider", Insert, {{0, 50, 100}}, {0, 50.00005f, 80}, {{0, 50, 100}}},
        TPlaceCase{"SameRangeTakesWider", Insert, {{0, 50, 80}}, {0, 50, 100}, {{0, 50, 100}}},
        TPlaceCase{"InFront", Insert, {{50, 80, 10}}, {0, 40, 20}, {{0, 40, 20}, {50, 80, 10}}},
        TPlaceCase{"Appended", Insert, {{0, 40, 20}}, {40, 60, 10}, {{0, 40, 20}, {40, 60, 10}}},
        TPlaceCase{"InGap", Insert, {{0, 10, 5}, {50, 60, 5}}, {20, 30, 7}, {{0, 10, 5}, {20, 30, 7}, {50, 60, 5}}},
        TPlaceCase{"SplitsInside", Insert, {{0, 100, 50}}, {20, 40, 80}, {{0, 20, 50}, {20, 40, 80}, {40, 100, 50}}},
        TPlaceCase{"CoversTwoAndHalfOfThird",
                   Insert,
                   {{0, 10, 5}, {10, 20, 6}, {20, 30, 7}},
                   {0, 25, 9},
                   {{0, 25, 9}, {25, 30, 7}}},
        TPlaceCase{"NegativeTopRaised", Insert, {}, {-20, 10, 5}, {{0, 10, 5}}},
        TPlaceCase{"InvertedIgnored", Insert, {{0, 10, 5}}, {40, 20, 9}, {{0, 10, 5}}},
        TPlaceCase{"EmptyIgnored", Insert, {{0, 10, 5}}, {20, 20, 9}, {{0, 10, 5}}},
        TPlaceCase{"AboveZeroInvertedIgnored", Insert, {}, {-30, -10, 9}, {}},
        TPlaceCase{"NoWidthIgnored", Insert, {}, {0, 10, 0}, {}},
        TPlaceCase{"MergeIntoEmpty", Merge, {}, {10, 20, 5}, {{10, 20, 5}}},
        TPlaceCase{
            "MergeNarrowerIntoWider", Merge, {{10, 30, 100}}, {0, 50, 40}, {{0, 10, 40}, {10, 30, 100}, {30, 50, 40}}},
        TPlaceCase{"MergeWiderInsideNarrower",
                   Merge,
                   {{0, 50, 40}},
                   {10, 30, 100},
                   {{0, 10, 40}, {10, 30, 100}, {30, 50, 40}}},
        TPlaceCase{
            "MergeBetween", Merge, {{0, 10, 5}, {40, 50, 5}}, {20, 30, 9}, {{0, 10, 5}, {20, 30, 9}, {40, 50, 5}}},
        TPlaceCase{"MergeInvertedIgnored", Merge, {{0, 10, 5}}, {30, 20, 9}, {{0, 10, 5}}}),
    [](const testing::TestParamInfo<TPlaceCase>& Info) { return Info.param.Name; });

TEST(CssFloatMap, MaxWidthBetweenHasOnePixelTolerance)
{
    struct TCase
    {
        TBand Band;
        // The bottom of the range comes before its top, in the same order as the parameters of
        // MaxWidthBetween.
        float BottomY, TopY, Expected;
    };
    const TCase Cases[] = {
        {{0, 51, 30}, 60, 50, 0},   // reaches one pixel into the range
        {{0, 52, 30}, 60, 50, 30},  // reaches two
        {{59, 80, 30}, 60, 50, 0},  // starts in the last pixel
        {{58, 80, 30}, 60, 50, 30}, {{70, 80, 30}, 60, 50, 0},
    };
    for (const TCase& C : Cases) {
        const TBlockSide Side = SideOf({C.Band});
        EXPECT_EQ(Side.MaxWidthBetween(C.BottomY, C.TopY), C.Expected) << C.Band;
    }
}

TEST(CssFloatMap, WidestFloatTakesTheLaterOnTies)
{
    // The -1 shows that both results are written even for an empty side, where they become 0.
    float Width = -1, Bottom = -1;
    SideOf({}).WidestFloat(Width, Bottom);
    EXPECT_EQ(Width, 0);
    EXPECT_EQ(Bottom, 0);
    // Two bands are 50 wide, ending at 20 and at 40; the later one decides, so the bottom is 40.
    SideOf({{0, 10, 30}, {10, 20, 50}, {20, 40, 50}, {40, 50, 10}}).WidestFloat(Width, Bottom);
    EXPECT_EQ(Width, 50);
    EXPECT_EQ(Bottom, 40);
}

TEST(CssFloatMap, CopyShiftedMovesIntoNestedCoordinates)
{
    const TBlockSide Source = SideOf({{0, 10, 5}, {10, 40, 50}, {40, 60, 30}});
    TBlockSide Side = SideOf({{0, 100, 99}});
    // The second argument is taken off top and bottom, the third off the width, and the old
    // content of Side is replaced. The band 10 to 40 of width 50 becomes -10 to 20 of width 40,
    // and its top is then raised to 0.
    Side.CopyShifted(Source, 20, 10);
    // The first band ends above the nested box and is too narrow; the second
    // starts above it.
    EXPECT_EQ(Bands(Side), (std::vector<TBand>{{0, 20, 40}, {20, 40, 20}}));
}

TEST(CssFloatMap, FreeSpaceBesideLeftFloat)
{
    TBlock Block(300);
    // The numbers are the right width, the left width, the bottom and the top, in that order. This
    // is a left float 100 wide from 0 down to 50.
    Block.Map().AddExtents(nullptr, false, 0, 100, 50, 0);
    float L = -1, R = -1;
    // The last two arguments are the height and the y to test. At y = 10 the float leaves 300 -
    // 100 = 200; at 60 it has ended and all 300 are free.
    EXPECT_EQ(Block.Map().GetFreeSpace(L, R, 20, 10), 200);
    EXPECT_EQ(L, 100);
    EXPECT_EQ(R, 0);
    EXPECT_EQ(Block.Map().GetFreeSpace(L, R, 20, 60), 300);
    EXPECT_EQ(L, 0);
}

TEST(CssFloatMap, FitBesideFindsFirstRoom)
{
    TStyledHTMLNode Own(QStringLiteral("div"));
    TBlockSide Side;
    // The middle band belongs to Own and the other two to no element, which lets the checks tell a
    // band of the asking node from a foreign one.
    Side.InsertFloat(nullptr, 0, 50, 100);
    Side.InsertFloat(&Own, 50, 90, 250);
    Side.InsertFloat(nullptr, 90, 120, 250);
    float Used = -1;
    // Fits beside the first band.
    EXPECT_EQ(Side.FitBeside(nullptr, Used, 300, 20, 0, 150), 0);
    EXPECT_EQ(Used, 100);
    // Too wide beside every band: below the last.
    EXPECT_EQ(Side.FitBeside(nullptr, Used, 300, 20, 0, 220), 120);
    EXPECT_EQ(Used, 0);
    // A box as wide as the block goes below all floats.
    EXPECT_EQ(Side.FitBeside(nullptr, Used, 300, 20, 10, 300), 120);
    // The float's own node is never pushed below its own band.
    EXPECT_EQ(Side.FitBeside(&Own, Used, 300, 20, 0, 220), 50);
    // Nothing ends below y.
    EXPECT_EQ(Side.FitBeside(nullptr, Used, 300, 20, 130, 280), 130);
}

TEST(CssFloatMap, FreeSpaceForClearsAndFits)
{
    TBlock Block(300);
    TBlockFloats& Map = Block.Map();
    Map.AddExtents(nullptr, false, 0, 100, 50, 0);
    Map.AddExtents(nullptr, false, 120, 0, 80, 0);
    float L = -1, R = -1;
    // 300 - 100 - 120 leaves 80 between the floats, enough for a width of 50 at the starting y.
    EXPECT_EQ(Map.GetFreeSpaceFor(nullptr, L, false, false, R, 10, 0, 50), 0);
    EXPECT_EQ(L, 100);
    EXPECT_EQ(R, 120);
    // Too wide between both: one pixel at a time until the left band ends.
    EXPECT_EQ(Map.GetFreeSpaceFor(nullptr, L, false, false, R, 10, 0, 150), 49);
    // Clearing the left side starts below it.
    EXPECT_EQ(Map.GetFreeSpaceFor(nullptr, L, false, true, R, 10, 0, 50), 50);
    // Clearing both.
    EXPECT_EQ(Map.GetFreeSpaceFor(nullptr, L, true, true, R, 10, 0, 50), 80);
    // Wider than the block: below every float.
    EXPECT_EQ(Map.GetFreeSpaceFor(nullptr, L, false, false, R, 10, 0, 400), 80);
}

TEST(CssFloatMap, FreeSpaceForGivesUpAfter3000Steps)
{
    TBlock Block(300);
    TBlockFloats& Map = Block.Map();
    Map.AddExtents(nullptr, false, 100, 100, 4000, 0);
    float L = -1, R = -1;
    // Between the floats only 100 are free down to 4000, so stepping would need about 4000 rounds.
    // The search stops before that and returns 3001, a position where the box still does not fit.
    EXPECT_EQ(Map.GetFreeSpaceFor(nullptr, L, false, false, R, 10, 0, 150), 3001);
    // Far down the page single pixels vanish in float precision; the count
    // still ends the search.
    Map.AddExtents(nullptr, false, 100, 100, 1e9f, 3e7f);
    // Near 1e8 neighbouring floats are 8 apart, so adding 1 gives the same number again. A loop
    // that waited for y to pass the band would not end.
    EXPECT_GT(Map.GetFreeSpaceFor(nullptr, L, false, false, R, 10, 1e8f, 150), 1e8f - 1);
}

TEST(CssFloatMap, ClearRoundsInnerWidthToEven)
{
    TBlock Block(300.5f);
    Block.Map().AddExtents(nullptr, true, 10, 10, 20, 0);
    EXPECT_TRUE(Block.Map().HasMergedFloats);
    // Clear reads the inner width anew besides emptying the sides. 300.5 lies halfway and goes to
    // the even 300, where rounding up would give 301.
    Block.Map().Clear();
    EXPECT_EQ(Block.Map().Available, 300);
    EXPECT_FALSE(Block.Map().HasMergedFloats);
    EXPECT_TRUE(Block.Map().Left.Records.empty());
    EXPECT_EQ(Block.Map().Left.MaxTop, 0);
}

TEST(CssFloatMap, ExtentsTravelToContainerContext)
{
    TStyledHTMLNode Root(QStringLiteral("html"));
    Root.FInnerWidth = 300;
    Root.Container = &Root;
    auto* Child = static_cast<TStyledHTMLNode*>(Root.AddChild(TStyledHTMLNode::StaticClass()));
    Child->SetTag(QStringLiteral("div"));
    Child->CreateStyle();
    Child->Container = &Root;
    Child->OuterRect = {10, 20, 210, 120};
    Child->FInnerWidth = 200;
    // Both conditions are needed for the bands to travel: the child must not start a context of
    // its own, and the root must.
    ASSERT_FALSE(StartsFloatContext(Child));
    ASSERT_TRUE(StartsFloatContext(&Root));

    // The bands are shifted by the child's place in the root: top 0 + 20, bottom 30 + 20 = 50. The
    // left width grows by the child's left edge, 50 + 10 = 60, and the right width by the room
    // beside it, 40 + (300 - 210) = 130.
    Child->FloatMap()->AddExtents(nullptr, false, 40, 50, 30, 0);
    TBlockFloats& Outer = *Root.FloatMap();
    EXPECT_EQ(Bands(Outer.Left), (std::vector<TBand>{{20, 50, 60}}));
    EXPECT_EQ(Bands(Outer.Right), (std::vector<TBand>{{20, 50, 130}}));

    // A sibling block in the same context sees them in its own coordinates.
    auto* Next = static_cast<TStyledHTMLNode*>(Root.AddChild(TStyledHTMLNode::StaticClass()));
    Next->SetTag(QStringLiteral("p"));
    Next->CreateStyle();
    Next->Container = &Root;
    Next->OuterRect = {0, 30, 300, 80};
    // The block starts at y = 30, so the bands from 20 to 50 become -10 to 20 and are raised to 0.
    // It spans the full width of the root, so the widths stay 60 and 130.
    Next->FloatMap()->InheritFromContainer();
    EXPECT_EQ(Bands(Next->FloatMap()->Left), (std::vector<TBand>{{0, 20, 60}}));
    EXPECT_EQ(Bands(Next->FloatMap()->Right), (std::vector<TBand>{{0, 20, 130}}));
}

TEST(CssFloatMap, InvertedExtentsAreIgnored)
{
    TBlock Block(300);
    // Bottom 10 lies above top 40. Both the inserting and the merging route must drop such a
    // range, leaving the full 300 free.
    Block.Map().AddExtents(nullptr, false, 50, 50, 10, 40);
    Block.Map().AddExtents(nullptr, true, 50, 50, 10, 40);
    EXPECT_TRUE(Block.Map().Left.Records.empty());
    EXPECT_TRUE(Block.Map().Right.Records.empty());
    float L, R;
    EXPECT_EQ(Block.Map().GetFreeSpace(L, R, 10, 20), 300);
}

TEST(CssFloatMap, AddRegistersFloatsByTheirOuterRectangle)
{
    TCssTestDocument Doc(QStringLiteral("<!DOCTYPE html><html><body>"
                                        "<div id=l style='float:left; position:relative; left:10px; top:5px'></div>"
                                        "<div id=r style='float: right'></div><div id=n></div></body></html>"));
    TStyledHTMLNode& Body = *Doc.Find(QStringLiteral("body"));
    Body.FInnerWidth = 300;
    TBlockFloats& Map = *Body.FloatMap();
    TStyledHTMLNode& L = *Doc.Find(QStringLiteral("#l"));
    TStyledHTMLNode& R = *Doc.Find(QStringLiteral("#r"));
    TStyledHTMLNode& N = *Doc.Find(QStringLiteral("#n"));
    // Left, top, right and bottom, set by hand because no layout has run. #r spans 200 to 300 in a
    // body 300 wide, so it takes 100 from the right side.
    L.OuterRect = {0, 0, 100, 50};
    R.OuterRect = {200, 0, 300, 40};
    N.OuterRect = {0, 0, 300, 20};

    Map.Add(&L, false, false);
    Map.Add(&R, false, false);
    // #n does not float, so this call must leave both sides as they were.
    Map.Add(&N, false, false);
    EXPECT_EQ(Bands(Map.Left), (std::vector<TBand>{{0, 50, 100}}));
    EXPECT_EQ(Bands(Map.Right), (std::vector<TBand>{{0, 40, 100}}));
    EXPECT_EQ(Map.Left.Records[0].Element, &L);

    // With the offset the relative position moves the rectangle.
    Map.Clear();
    // The relative position adds left 10 and top 5: the band moves to 5 to 55 and its width grows
    // from 100 to 110.
    Map.Add(&L, true, true);
    EXPECT_EQ(Bands(Map.Left), (std::vector<TBand>{{5, 55, 110}}));
    EXPECT_TRUE(Map.HasMergedFloats);

    // An empty rectangle is ignored.
    Map.Clear();
    L.OuterRect = {0, 10, 100, 10};
    Map.Add(&L, false, false);
    EXPECT_TRUE(Map.Left.Records.empty());
}

}  // namespace
