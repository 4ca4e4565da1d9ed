/*
 * Lays out small HTML boxes with an overflow style and checks how their scroll bars and offsets
 * behave. An offset can come from the element itself, from a bar the user drags, from the mouse
 * wheel or from a request to bring a child into view. The tests then read the bar's range and
 * position, the element's offset and the place of the content, which have to agree. The bars are
 * the test's own objects, reached by casting the pointers in the element's overflow data.
 */
#include "interactive_html.h"

#include "pressbench/layout/overflow_scroll.h"

#include <gtest/gtest.h>

namespace {

// A 100 x 100 box at the top left with the given overflow, holding a block
// of ContentW x ContentH.
QString ScrollBox(const char* Overflow, int ContentW, int ContentH)
{
    // Chained arg() calls fill the lowest marker left, so the order of the calls fixes which value
    // lands where. Tests find the box as "s" and its content as "c".
    return QStringLiteral("<div id=s style='width:100px;height:100px;%1'>"
                          "<div id=c style='width:%2px;height:%3px'></div></div>")
        .arg(QString::fromLatin1(Overflow))
        .arg(ContentW)
        .arg(ContentH);
}

// The cast is unchecked: it needs OverflowData to exist and the bar to come from the test host.
TFakeScrollBar& VBar(const TElement& E)
{
    return static_cast<TFakeScrollBar&>(*E.OverflowData->VBar);
}

TFakeScrollBar& HBar(const TElement& E)
{
    return static_cast<TFakeScrollBar&>(*E.OverflowData->HBar);
}

}  // namespace

TEST(OverflowScroll, WithoutAHostThereAreNoBarsAndNoOffsets)
{
    // The false leaves out the host. The content is 300 px high in a 100 px box, so with bars an
    // offset of 40 would be kept; here it has to stay 0.
    TInteractiveHtml H(ScrollBox("overflow:scroll", 50, 300), false);
    TElement& S = H.E("s");
    EXPECT_EQ(S.OverflowData, nullptr);
    S.SetScrollTop(40);
    EXPECT_EQ(S.GetScrollTop(), 0);
    EXPECT_EQ(S.VScrollBarWidth(), 0);
    EXPECT_FALSE(S.Flags.Has(efHasOverflow));
}

TEST(OverflowScroll, VerticalBarsFollowOverflowAndContent)
{
    // Max is the content height, but at least the height of the box: content of 80 px gives 100,
    // content of 300 px gives 300. With Max equal to Page there is nowhere to scroll, and
    // overflow-y:scroll still shows the bar.
    const struct
    {
        const char* Overflow;
        int ContentH;
        bool Visible;
        int Max;
        int Page;
    } Cases[] = {
        {"overflow-y:auto", 80, false, 100, 100},  // fits: no bar
        {"overflow-y:auto", 300, true, 300, 100},
        {"overflow-y:scroll", 80, true, 100, 100},  // fits: the page is the whole range
        {"overflow-y:scroll", 300, true, 300, 100},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string(C.Overflow) + " " + std::to_string(C.ContentH));
        TInteractiveHtml H(ScrollBox(C.Overflow, 50, C.ContentH));
        TElement& S = H.E("s");
        ASSERT_NE(S.OverflowData, nullptr);
        EXPECT_TRUE(S.Flags.Has(efHasOverflow));
        EXPECT_TRUE(H.Doc->Flags.Has(efHasOverflow)) << "ancestors learn of the scrolling box";
        EXPECT_EQ(S.OverflowData->VVisible, C.Visible);
        EXPECT_EQ(VBar(S).Visible(), C.Visible);
        EXPECT_EQ(VBar(S).Max(), C.Max);
        EXPECT_EQ(VBar(S).PageSize(), C.Page);
        // A bar takes up 15 px only while it shows; a hidden one exists but reports no width.
        EXPECT_EQ(S.VScrollBarWidth(), C.Visible ? 15 : 0);
        EXPECT_FALSE(S.OverflowData->HVisible);
    }
}

TEST(OverflowScroll, HorizontalBarOnlyBeyondOnePixel)
{
    // One pixel of excess is tolerated: content of 101 px in the 100 px box gets no bar, 102 px
    // does. overflow-y:hidden keeps a vertical bar from narrowing the box and shifting that limit.
    const struct
    {
        int ContentW;
        bool Visible;
    } Cases[] = {{100, false}, {101, false}, {102, true}, {300, true}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.ContentW);
        TInteractiveHtml H(ScrollBox("overflow-x:auto;overflow-y:hidden", C.ContentW, 50));
        TElement& S = H.E("s");
        ASSERT_NE(S.OverflowData, nullptr);
        EXPECT_EQ(S.OverflowData->HVisible, C.Visible);
        EXPECT_EQ(S.HScrollBarHeight(), C.Visible ? 15 : 0);
        if (C.Visible) {
            EXPECT_EQ(HBar(S).Max(), C.ContentW);
            EXPECT_EQ(HBar(S).PageSize(), 100);
        }
    }
}

TEST(OverflowScroll, BothBarsShrinkTheVerticalPage)
{
    TInteractiveHtml H(ScrollBox("overflow:scroll", 300, 300));
    TElement& S = H.E("s");
    ASSERT_NE(S.OverflowData, nullptr);
    EXPECT_TRUE(S.OverflowData->HVisible);
    EXPECT_TRUE(S.OverflowData->VVisible);
    // The horizontal bar covers 15 px at the bottom, so 85 px of content are visible. The large
    // step follows the page, otherwise paging would jump over 15 px unseen.
    EXPECT_EQ(VBar(S).PageSize(), 100 - 15);
    EXPECT_EQ(VBar(S).LargeChange, 100 - 15);
    EXPECT_EQ(S.InnerWidth(), 100 - 15) << "the vertical bar takes room from the content";
    // Pages show no bars: there they take no room.
    H.Doc->Paged = true;
    // No new layout runs in between: both getters look at Paged when they are called.
    EXPECT_EQ(S.VScrollBarWidth(), 0);
    EXPECT_EQ(S.HScrollBarHeight(), 0);
}

TEST(OverflowScroll, OffsetsStayInRangeAndMoveTheContent)
{
    TInteractiveHtml H(ScrollBox("overflow:auto", 50, 300));
    TElement& S = H.E("s");
    TElement& C = H.E("c");
    // Taken at offset 0, as the reference for the positions below.
    const float Top = C.GetRealTop();
    // The range runs from 0 to 300 - 100 = 200. 1e30 fits no int, so it has to be limited before
    // it becomes a bar position. NAN compares false with everything and could slip through a plain
    // limit; it has to end as 0.
    const struct
    {
        float Asked;
        float Kept;
    } Cases[] = {{30, 30}, {500, 200}, {-20, 0}, {1e30f, 200}, {NAN, 0}};
    for (const auto& K : Cases) {
        SCOPED_TRACE(K.Asked);
        S.SetScrollTop(K.Asked);
        EXPECT_EQ(S.GetScrollTop(), K.Kept);
        EXPECT_EQ(VBar(S).Position(), int(K.Kept));
        EXPECT_EQ(C.GetRealTop(), Top - K.Kept) << "the content moves up by the offset";
    }
    // The user drags the thumb.
    VBar(S).UserMove(70);
    // Here the value travels the other way, from the bar to the element.
    EXPECT_EQ(S.GetScrollTop(), 70);
    EXPECT_TRUE(H.Doc->NeedRepaint);
    // Content that shrinks pulls the offset back into the new range.
    S.SetScrollTop(200);
    // The new style takes effect through the style pass and then the layout. Content of 150 px
    // leaves a range of 150 - 100 = 50, so the offset of 200 drops to 50.
    C.SetSelfStyle(QStringLiteral("width:50px;height:150px"));
    H.Doc->RecalcStyles();
    H.Doc->CalcSize(400, 600);
    EXPECT_EQ(VBar(S).Max(), 150);
    EXPECT_EQ(S.GetScrollTop(), 50);
}

TEST(OverflowScroll, WheelScrollsByATenthOfTheDelta)
{
    // A negative delta scrolls down. A delta of -5 makes less than a whole pixel and moves
    // nothing, 5 would go above the top, and -9999 asks for 999 px but stops at 200.
    const struct
    {
        int Delta;
        int Offset;
    } Cases[] = {{-120, 12}, {-240, 24}, {5, 0}, {-5, 0}, {-9999, 200}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Delta);
        TInteractiveHtml H(ScrollBox("overflow:auto", 50, 300));
        H.Doc->MouseWheel(0, C.Delta, TPoint{20, 20});
        EXPECT_EQ(H.E("s").GetScrollTop(), C.Offset);
    }
    // Outside the box nothing scrolls.
    TInteractiveHtml H(ScrollBox("overflow:auto", 50, 300));
    // x = 300 lies right of the 100 px wide box.
    H.Doc->MouseWheel(0, -120, TPoint{300, 20});
    EXPECT_EQ(H.E("s").GetScrollTop(), 0);
}

TEST(OverflowScroll, NestedScrollablesUnderTheMouseBothScroll)
{
    TInteractiveHtml H(QStringLiteral("<div id=o style='width:200px;height:100px;overflow:auto'>"
                                      "<div id=i style='width:100px;height:80px;overflow:auto'>"
                                      "<div style='height:400px'></div></div>"
                                      "<div style='height:400px'></div></div>"));
    // The point lies in both boxes, and both have room to scroll. One wheel event moves each by 12
    // px; the inner box does not use it up.
    H.Doc->MouseWheel(0, -120, TPoint{20, 20});
    EXPECT_EQ(H.E("o").GetScrollTop(), 12);
    EXPECT_EQ(H.E("i").GetScrollTop(), 12);
}

TEST(OverflowScroll, ScrollIntoViewMovesOnlyWhenOutsideTheBand)
{
    // Items of 40 px in a 100 px box: item k spans [40k, 40k + 40).
    QString Items;
    for (int I = 0; I < 10; ++I)
        Items += QStringLiteral("<div id=i%1 style='height:40px'></div>").arg(I);
    const struct
    {
        int Start;
        const char* Item;
        // Item i4 spans 160 to 200, so its bottom meets the lower edge at 200 - 100 = 100. Seen
        // from offset 200, i2 at 80 to 120 lies above the band, and i6 at 240 to 280 lies inside
        // it.
        int Offset;
    } Cases[] = {
        {0, "i1", 0},     // inside the band: no move
        {0, "i4", 100},   // below: its bottom comes to the bottom edge
        {200, "i2", 80},  // above: its top comes to the top edge
        {200, "i6", 200},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Item);
        TInteractiveHtml H(
            QStringLiteral("<div id=s style='width:100px;height:100px;overflow:auto'>%1</div>").arg(Items));
        TElement& S = H.E("s");
        S.SetScrollTop(float(C.Start));
        S.ScrollIntoView(&H.E(C.Item));
        EXPECT_EQ(S.GetScrollTop(), C.Offset);
    }
}
