/*
 * Checks how boxes get their inner width and height: auto, declared, percentage and aspect-ratio
 * sizes, box-sizing, absolute offsets, columns and pictures' natural sizes. Many tests set the
 * container's FInnerWidth or FInnerHeight by hand, add the sfDefinite flags where the rule depends
 * on them, and then call a single sizing method on the child. The others run a layout through
 * LaidOutHtml and measure the resulting rectangle. CalcInnerWidth and CalcInnerHeight store their
 * result in the element and answer whether the size was definite, so tests check the answer and
 * the stored size separately.
 */
#include "laid_out_html.h"
#include "picture_box.h"
#include "pressbench/layout/inner_size.h"

#include <gtest/gtest.h>

// The values fit max(second, min(first, 60)): the reduced width is used unless it falls under 60,
// or under the whole available width when that is smaller still. So (100, 59) gives 60 and (30,
// 10) gives 30.
TEST(InnerSize, AutoWidthFloor)
{
    EXPECT_FLOAT_EQ(AutoWidthFloor(50, 10), 50);
    EXPECT_FLOAT_EQ(AutoWidthFloor(200, 160), 160);
    EXPECT_FLOAT_EQ(AutoWidthFloor(30, 10), 30);
    EXPECT_FLOAT_EQ(AutoWidthFloor(100, 59), 60);
    EXPECT_FLOAT_EQ(AutoWidthFloor(100, 61), 61);
}

// The first argument is taken off the second, but never more than half of it: 100 - 80 would be
// 20, so 50 is kept. Zero or a negative reduction changes nothing.
TEST(InnerSize, ReduceKeepingHalf)
{
    EXPECT_FLOAT_EQ(ReduceKeepingHalf(10, 100), 90);
    EXPECT_FLOAT_EQ(ReduceKeepingHalf(80, 100), 50);
    EXPECT_FLOAT_EQ(ReduceKeepingHalf(0, 100), 100);
    EXPECT_FLOAT_EQ(ReduceKeepingHalf(-5, 100), 100);
}

TEST(InnerSize, AutoWidthFillsTheColumnLessItsDeltas)
{
    auto Doc = PictureDocument(QStringLiteral("<div id='c'><div id='e' style='padding:0 20px'>x</div></div>"));
    TElement& C = ById(*Doc, QStringLiteral("c"));
    TElement& E = ById(*Doc, QStringLiteral("e"));
    // 200 less the 40 of padding is 160. 50 less 40 would leave 10, so the floor from
    // AutoWidthFloor gives back the full 50.
    for (const auto& [Available, Expected] : {std::pair{200.0f, 160.0f}, std::pair{50.0f, 50.0f}}) {
        C.FInnerWidth = Available;
        EXPECT_FALSE(E.CalcInnerWidth(CSSNoMaxSize, 0, 40));
        EXPECT_FLOAT_EQ(E.InnerWidth(), Expected) << Available;
    }
    // min-width and max-width limit the result.
    C.FInnerWidth = 200;
    // The first argument caps the width: 160 would fit, 100 is allowed.
    E.CalcInnerWidth(100, 0, 40);
    EXPECT_FLOAT_EQ(E.InnerWidth(), 100);
}

TEST(InnerSize, BorderBoxSubtractsBordersAndPaddings)
{
    auto Doc = PictureDocument(
        QStringLiteral("<div id='e' style='box-sizing:border-box;width:200px;padding:10px;border:5px solid'>x</div>"));
    TElement& E = ById(*Doc, QStringLiteral("e"));
    // A declared width answers true, unlike the auto width in the test before. 200 less 2 x 10 of
    // padding and 2 x 5 of border is 170.
    EXPECT_TRUE(E.CalcInnerWidth(CSSNoMaxSize, 0, E.InnerDeltaX() + E.OuterDeltaX()));
    EXPECT_FLOAT_EQ(E.InnerWidth(), 170);
}

TEST(InnerSize, SizingBoxSmallerThanItsSidesLeavesAnEmptyContentBox)
{
    for (const char* Sizing : {"border-box", "padding-box"}) {
        auto Doc = PictureDocument(
            QStringLiteral("<div id='e' style='box-sizing:%1;width:10px;height:10px;padding:20px'>x</div>")
                .arg(QLatin1String(Sizing)));
        TElement& E = ById(*Doc, QStringLiteral("e"));
        E.CalcInnerWidth(CSSNoMaxSize, 0, E.InnerDeltaX() + E.OuterDeltaX());
        E.CalcInnerHeight();
        // 10 less 2 x 20 of padding is negative, so the content box stops at 0. The box with its
        // padding is then 40 wide, larger than the declared 10.
        EXPECT_FLOAT_EQ(E.InnerWidth(), 0) << Sizing;
        EXPECT_FLOAT_EQ(E.InnerHeight(), 0) << Sizing;
        EXPECT_FLOAT_EQ(E.InnerWidth() + E.InnerDeltaX(), 40) << Sizing;
    }
}

// An auto height is the content's whatever the box-sizing: an absolute box
// keeps its padding and border around it, and a min-height counts in the
// box-sizing's terms.
TEST(InnerSize, AbsoluteBoxOfAutoHeightKeepsItsPaddingInEverySizing)
{
    // The content is 20 high, with 2 x 4 of padding and 2 x 1 of border around it: 30. A
    // min-height of 40 is the whole box under border-box, but under content-box it is the content
    // alone, giving 40 + 10 = 50.
    const struct
    {
        const char* Style;
        float Height;
    } Cases[] = {
        {"box-sizing:content-box", 30},
        {"box-sizing:border-box", 30},
        {"box-sizing:padding-box", 30},
        {"box-sizing:border-box;min-height:40px", 40},
        {"box-sizing:content-box;min-height:40px", 50},
    };
    for (const auto& Case : Cases) {
        auto Doc = LaidOutHtml(QStringLiteral("<div style='position:relative'><span id=e style='position:absolute;"
                                              "padding:4px;border:1px solid;%1'><span style='display:inline-block;"
                                              "width:10px;height:20px;vertical-align:top'></span></span></div>")
                                   .arg(QLatin1String(Case.Style)),
                               800);
        const TRectF R = ById(*Doc, QStringLiteral("e")).GetBoundingClientRect();
        EXPECT_NEAR(R.Bottom - R.Top, Case.Height, 0.5) << Case.Style;
    }
}

TEST(InnerSize, AbsoluteBoxBetweenLeftAndRight)
{
    auto Doc =
        PictureDocument(QStringLiteral("<div id='c' style='position:relative;width:300px'>"
                                       "<div id='e' style='position:absolute;left:10px;right:10px'>x</div></div>"));
    TElement& C = ById(*Doc, QStringLiteral("c"));
    TElement& E = ById(*Doc, QStringLiteral("e"));
    // The offsets are taken from Container, so the sizes set on the outer box below matter only if
    // it is that container.
    ASSERT_EQ(E.Container, &C);
    C.OuterRect = {0, 0, 300, 100};
    C.FInnerWidth = 300;
    // Marks the hand-set width as one that the child's offsets may be resolved against.
    C.SizeFlags.Include(sfDefiniteWidth);
    // 300 - 10 - 10 = 280. The width is still auto, so the answer is false even though both
    // offsets fix it.
    EXPECT_FALSE(E.CalcInnerWidth(CSSNoMaxSize, 0, 0));
    EXPECT_FLOAT_EQ(E.InnerWidth(), 280);
}

TEST(InnerSize, AbsoluteBoxOfAutoWidthShrinksIntoTheRoomItsOffsetsLeave)
{
    struct TCase
    {
        const char* Offsets;
        float Width;
    };
    // The content is wider than any room left: the box takes the room.
    const TCase Cases[] = {
        {"left:200px", 100},
        {"right:150px", 150},
        {"left:200px;width:250px", 250},
        {"left:10px;right:20px", 270},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Offsets);
        auto Doc = LaidOutHtml(QStringLiteral("<div style='position:relative;width:300px;height:100px'>"
                                              "<div id='e' style='position:absolute;%1'>words that run past the "
                                              "right edge of their box</div></div>")
                                   .arg(QLatin1String(Case.Offsets)));
        EXPECT_FLOAT_EQ(ById(*Doc, QStringLiteral("e")).InnerWidth(), Case.Width);
    }
}

// Offsets on both sides and percentages size an absolute or fixed box in
// its containing block: the padding box of the nearest positioned
// ancestor, else the viewport, not the block that holds it. A picture keeps
// its own height, and its auto margins share the room.
TEST(InnerSize, AbsoluteBoxesAreSizedInTheirContainingBlock)
{
    // Has to come before the documents are built, so that their x-picture tags become picture
    // boxes with a natural size.
    RegisterElementClass(QStringLiteral("x-picture"), TPictureBox::StaticClass());
    const QString Stretched = QStringLiteral("position:absolute;top:10px;bottom:10px;left:10px;right:10px");
    // The viewport is 800 by 600. In the third case the padding box runs from 50 to 370 across and
    // 50 to 270 down, and offsets of 10 make it 60 to 360 and 60 to 260. The pictures have 45 - 15
    // = 30 to spare: two auto margins take 15 each, a lone auto top margin takes the whole 30.
    const struct
    {
        QString Html;
        TRectF Box;
    } Cases[] = {
        {QStringLiteral("<div style='margin:50px'><div id=e style='%1'>x</div></div>").arg(Stretched),
         {10, 10, 790, 590}},
        {QStringLiteral("<div style='margin:50px'><div id=e style='position:fixed;top:0;right:0;width:100%;"
                        "height:50%'>x</div></div>"),
         {0, 0, 800, 300}},
        {QStringLiteral("<div style='margin:50px;position:relative;width:300px;height:200px;padding:10px'>"
                        "<p style='margin:0;width:100px'><span><b id=e style='%1'>x</b></span></p></div>")
             .arg(Stretched),
         {60, 60, 360, 260}},
        {QStringLiteral("<div style='position:relative;width:45px;height:45px'><x-picture id=e nw=15 nh=15 "
                        "style='position:absolute;top:0;bottom:0;left:0;margin:auto'></x-picture></div>"),
         {0, 15, 15, 30}},
        {QStringLiteral("<div style='position:relative;width:45px;height:45px'><x-picture id=e nw=15 nh=15 "
                        "style='position:absolute;top:0;bottom:0;left:0;margin-top:auto'></x-picture></div>"),
         {0, 30, 15, 45}},
    };
    for (const auto& Case : Cases) {
        auto Doc = LaidOutHtml(Case.Html, 800);
        const TRectF R = ById(*Doc, QStringLiteral("e")).GetBoundingClientRect();
        EXPECT_NEAR(R.Left, Case.Box.Left, 0.5) << Case.Html.toStdString();
        EXPECT_NEAR(R.Top, Case.Box.Top, 0.5) << Case.Html.toStdString();
        EXPECT_NEAR(R.Right, Case.Box.Right, 0.5) << Case.Html.toStdString();
        EXPECT_NEAR(R.Bottom, Case.Box.Bottom, 0.5) << Case.Html.toStdString();
    }
}

// An inline-block of auto width grows to a word wider than its max-width,
// unless what it holds clips (a block with hidden overflow): then it keeps
// its max-width and the block clips the word.
TEST(InnerSize, InlineBlockUnderAMaxWidthGrowsOnlyForContentThatDoesNotClip)
{
    // One unbreakable word, far wider than the max-width of 100 used below.
    const QString Word = QStringLiteral("<span style='font:20px monospace'>WWWWWWWWWWWWWWWWWWWW</span>");
    const struct
    {
        QString Inner;
        bool Grows;
    } Cases[] = {
        {Word, true},
        {QStringLiteral("<div style='overflow:hidden'>%1</div>").arg(Word), false},
        {QStringLiteral("<div>%1</div>").arg(Word), true},
    };
    for (const auto& Case : Cases) {
        auto Doc =
            LaidOutHtml(QStringLiteral("<div><div id=e style='display:inline-block;max-width:100px'>%1</div></div>")
                            .arg(Case.Inner),
                        800);
        const TRectF R = ById(*Doc, QStringLiteral("e")).GetBoundingClientRect();
        const float Width = R.Right - R.Left;
        if (Case.Grows) {
            // The bound is loose because the exact width depends on the font; it just has to be
            // clearly past 100.
            EXPECT_GT(Width, 150) << Case.Inner.toStdString();
        } else {
            EXPECT_NEAR(Width, 100, 0.5) << Case.Inner.toStdString();
        }
    }
}

TEST(InnerSize, PercentageHeightNeedsADefiniteContainer)
{
    auto Doc = PictureDocument(QStringLiteral("<div id='c'><div id='e' style='height:50%'>x</div></div>"));
    TElement& C = ById(*Doc, QStringLiteral("c"));
    TElement& E = ById(*Doc, QStringLiteral("e"));
    // The container has a height but no definite flag yet, so the percentage counts as auto and
    // the content height of 37 is used.
    C.FInnerHeight = 200;
    E.ContentHeight = 37;
    EXPECT_FALSE(E.CalcInnerHeight());
    EXPECT_FLOAT_EQ(E.InnerHeight(), 37);
    // Nothing but the flag changes, and 50% now resolves to half of 200.
    C.SizeFlags.Include(sfDefiniteHeight);
    EXPECT_TRUE(E.CalcInnerHeight());
    EXPECT_FLOAT_EQ(E.InnerHeight(), 100);
}

TEST(InnerSize, ColumnWidthSharesTheContainerLessGaps)
{
    auto Doc = PictureDocument(
        QStringLiteral("<div id='c' style='column-count:3;column-gap:10px'><p id='e'>x</p><p id='s'>y</p></div>"));
    TElement& C = ById(*Doc, QStringLiteral("c"));
    TElement& E = ById(*Doc, QStringLiteral("e"));
    C.FInnerWidth = 620;
    // Three columns have two gaps: (620 - 2 x 10) / 3 = 200.
    EXPECT_FLOAT_EQ(E.ColumnWidth(), 200);
    // An element that spans the columns gets the container's whole width.
    E.FSpansColumns = true;
    EXPECT_FLOAT_EQ(E.ColumnWidth(), 620);
    C.FInnerWidth = 10;
    // The gaps alone need 20 of the 10 available, so the width stops at 0 instead of going
    // negative. The sibling is asked because the first paragraph now spans.
    EXPECT_FLOAT_EQ(ById(*Doc, QStringLiteral("s")).ColumnWidth(), 0);
}

TEST(InnerSize, NaturalSizeKeepsTheRatio)
{
    struct TCase
    {
        const char* Html;
        float MaxW;
        float Width;
        float Height;
    };
    // With the ratio kept, one side gives the other: 50 wide makes 25 high, 50 high makes 100
    // wide, and a cap of 200 on 400 by 300 makes 150. Without it the cap cuts the width and the
    // height stays 300.
    const TCase Cases[] = {
        {"<x-picture id='e' nw='200' nh='100' ratio style='width:50px'></x-picture>", CSSNoMaxSize, 50, 25},
        {"<x-picture id='e' nw='400' nh='300' ratio></x-picture>", 200, 200, 150},
        {"<x-picture id='e' nw='400' nh='300'></x-picture>", 200, 200, 300},
        {"<x-picture id='e' nw='200' nh='100' ratio style='height:50px'></x-picture>", CSSNoMaxSize, 100, 50}};
    for (const TCase& C : Cases) {
        auto Doc = PictureDocument(QString::fromUtf8(C.Html));
        TElement& E = ById(*Doc, QStringLiteral("e"));
        E.ApplyNaturalSize(C.MaxW, 0, 0, 0);
        EXPECT_FLOAT_EQ(E.InnerWidth(), C.Width) << C.Html;
        EXPECT_FLOAT_EQ(E.InnerHeight(), C.Height) << C.Html;
        EXPECT_FLOAT_EQ(E.CalcWidth(), C.Width) << C.Html;
        // A natural size counts as definite, so percentage heights inside could be resolved
        // against it.
        EXPECT_TRUE(E.SizeFlags.Has(sfDefiniteHeight));
    }
}

TEST(InnerSize, AspectRatioGivesTheHeight)
{
    auto Doc = PictureDocument(QStringLiteral("<div id='e' style='aspect-ratio:2'>x</div>"
                                              "<div id='h' style='aspect-ratio:2;overflow:hidden'>y</div>"));
    TElement& E = ById(*Doc, QStringLiteral("e"));
    E.FInnerWidth = 300;
    // A ratio of 2 turns a width of 300 into a height of 150.
    EXPECT_FLOAT_EQ(E.AspectRatioHeight(), 150);
    EXPECT_TRUE(Doc->AspectApplied);
    // Content of 200 is taller than the 150 of the ratio and pushes the box open, since its
    // overflow is visible. The box below hides its overflow and keeps the 150.
    EXPECT_FLOAT_EQ(E.ApplyAspectHeight(200), 200);
    TElement& H = ById(*Doc, QStringLiteral("h"));
    H.FInnerWidth = 300;
    EXPECT_FLOAT_EQ(H.ApplyAspectHeight(200), 150);
    // Switched on last, because from here the ratio height is 0; AspectSeen still records that a
    // ratio was met.
    Doc->IgnoreAspectRatio = true;
    EXPECT_FLOAT_EQ(E.AspectRatioHeight(), 0);
    EXPECT_TRUE(Doc->AspectSeen);
}

TEST(InnerSize, AspectRatioGivesAnAutoWidthFromTheHeight)
{
    struct TCase
    {
        const char* Style;
        float Width;
    };
    // Width is height times ratio: 70 x 1, 50 x 2. Under border-box the ratio applies to the whole
    // box, so 100 less 2 x 5 of padding leaves 90. Without a declared height the last case fills
    // the container's 300.
    const TCase Cases[] = {
        {"float:left;aspect-ratio:1;height:70px", 70},
        {"aspect-ratio:2;height:50px", 100},
        {"float:left;aspect-ratio:2;height:50px;box-sizing:border-box;padding:5px", 90},
        // A declared width, or no ratio, keeps the usual width.
        {"float:left;aspect-ratio:2;height:50px;width:30px", 30},
        {"aspect-ratio:2", 300},
    };
    for (const TCase& C : Cases) {
        auto Doc = PictureDocument(
            QStringLiteral("<div id='c'><div id='e' style='%1'></div></div>").arg(QLatin1String(C.Style)));
        TElement& Outer = ById(*Doc, QStringLiteral("c"));
        Outer.FInnerWidth = 300;
        Outer.SizeFlags.Include(sfDefiniteWidth);
        TElement& E = ById(*Doc, QStringLiteral("e"));
        E.CalcInnerWidth(CSSNoMaxSize, 0, E.InnerDeltaX() + E.OuterDeltaX());
        EXPECT_FLOAT_EQ(E.InnerWidth(), C.Width) << C.Style;
    }
}

TEST(InnerSize, HugeDeclaredSizesStayFinite)
{
    auto Doc = PictureDocument(QStringLiteral("<div id='e' style='width:1e30px;height:1e30px'>x</div>"));
    TElement& E = ById(*Doc, QStringLiteral("e"));
    // 1e30 parses as a valid size, so both axes must be limited before further sums on them could
    // overflow.
    E.ApplyNaturalSize(CSSNoMaxSize, 0, 0, 0);
    EXPECT_TRUE(std::isfinite(E.InnerWidth()));
    EXPECT_TRUE(std::isfinite(E.CalcHeight()));
}

TEST(InnerSize, StaticOffsetAddsTheParentsDeltas)
{
    auto Doc = PictureDocument(QStringLiteral("<div style='padding:5px'><div id='p' style='position:absolute;"
                                              "padding:10px'><p id='e' style='padding:1px'>x</p></div></div>"
                                              "<div id='a' style='position:absolute'>y</div>"));
    float DX = 0;
    float DY = 0;
    EXPECT_TRUE(ById(*Doc, QStringLiteral("e")).GetStaticFlowOffset(DX, DY));
    // Its own 2 and the positioned parent's 20; the walk ends there.
    EXPECT_FLOAT_EQ(DX, 22);
    // An element that is itself absolute has no static offset: the answer is false and DX, still
    // 22 from the call before, is reset to 0.
    EXPECT_FALSE(ById(*Doc, QStringLiteral("a")).GetStaticFlowOffset(DX, DY));
    EXPECT_FLOAT_EQ(DX, 0);
}
