/*
 * Checks how much of two adjoining vertical margins a block gives up when they merge. Apart from
 * one test that lays out real HTML, the tests write margins, heights and the current flow line
 * into a small document by hand, then call CollapseTopMargin or CollapseBottomMargin directly. The
 * returned number is the overlap; a margin that passes to the container also shows in the
 * container's own fields. Flow->Line has to be set before the call, because it decides which
 * neighbour the block meets.
 */
#include "laid_out_html.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

namespace {

// Two blocks #a and #b in the container #c; the container's flow has
// placed #a as its first line and is at the line of #b.
struct TSiblings
{
    explicit TSiblings(const QString& CssA, const QString& CssB, const QString& CssC = {})
        : Doc(StyledDocument({}, QStringLiteral("<div style='border:1px solid'><div id='c' style='%3'>"
                                                "<p id='a' style='%1'>x</p><p id='b' style='%2'>y</p></div></div>")
                                     .arg(CssA, CssB, CssC))),
          A(ById(*Doc, QStringLiteral("a"))), B(ById(*Doc, QStringLiteral("b"))), C(ById(*Doc, QStringLiteral("c")))
    {
        // Takes the place of a layout pass: two block lines, each holding the box of its
        // paragraph, are what the collapse calls find in the flow.
        Flow = C.EnsureSelfFlow();
        Flow->FLines.resize(2);
        Flow->FLines[0].IsBlock = true;
        Flow->FLines[0].FirstBox = A.LineBlocks->CreateBlock(&A);
        Flow->FLines[1].FirstBox = B.LineBlocks->CreateBlock(&B);
        Flow->FLines[1].IsBlock = true;
        // A height other than zero keeps #a from counting as empty, a case in which its top margin
        // would take part as well.
        A.FInnerHeight = 18;
        B.FInnerHeight = 18;
    }
    // The references below are looked up in *Doc and members initialise in declaration order, so
    // Doc must stay ahead of them.
    std::unique_ptr<THtDocument> Doc;
    TElement& A;
    TElement& B;
    TElement& C;
    TFlow* Flow = nullptr;
};

}  // namespace

TEST(MarginCollapse, SiblingMarginsOverlapByTheSmaller)
{
    TSiblings S(QStringLiteral("margin:0 0 30px"), QStringLiteral("margin:20px 0 0"));
    S.A.MarginBottom = 30;
    S.B.MarginTop = 20;
    S.Flow->Line = 1;
    // Margins of 30 and 20 add up to 50; less the overlap of 20 they leave 30, the larger one.
    // With 10 and 20 the overlap is 10 and the gap 20.
    EXPECT_EQ(S.B.CollapseTopMargin(S.Flow, 20), 20);
    S.A.MarginBottom = 10;
    EXPECT_EQ(S.B.CollapseTopMargin(S.Flow, 20), 10);
}

TEST(MarginCollapse, NegativeMarginsCollapseByTheSmallerMagnitude)
{
    TSiblings S(QStringLiteral("margin:0 0 30px"), QStringLiteral("margin:-20px 0 0"));
    S.A.MarginBottom = 30;
    S.B.MarginTop = -20;
    S.Flow->Line = 1;
    // The overlap comes back positive: the smaller of 30 and the magnitude of -20.
    EXPECT_EQ(S.B.CollapseTopMargin(S.Flow, -20), 20);
}

TEST(MarginCollapse, EmptySiblingCollapsesThroughItsOwnMargins)
{
    TSiblings S(QStringLiteral("margin:10px 0"), QStringLiteral("margin:15px 0 0"));
    S.A.FInnerHeight = 0;
    S.A.MarginTop = 10;
    S.A.MarginBottom = 10;
    S.B.MarginTop = 15;
    S.Flow->Line = 1;
    // The bottom margin of #a alone would limit the overlap to 10. The result of 15 shows that the
    // top margin of an empty block counts too.
    EXPECT_EQ(S.B.CollapseTopMargin(S.Flow, 15), 15);
}

TEST(MarginCollapse, FirstChildGrowsTheContainersTopMargin)
{
    TSiblings S(QStringLiteral("margin:40px 0 0"), {}, QStringLiteral("margin-top:10px"));
    S.C.MarginTop = 10;
    S.A.MarginTop = 40;
    S.Flow->Line = 0;
    S.C.Parent()->EnsureSelfFlow();
    // The child gives up all of its 40, and the container's margin rises from 10 to the larger
    // value, 40, instead of to the sum of 50.
    EXPECT_EQ(S.A.CollapseTopMargin(S.Flow, 40), 40);
    EXPECT_FLOAT_EQ(S.C.MarginTop, 40);
    EXPECT_TRUE(S.C.Style()->GeneralProps.Has(cgMargin));
}

TEST(MarginCollapse, FirstChildMarginJoinsTheContainersCollapseWithItsSibling)
{
    // A 30 px sibling, then a container whose first child has a top margin:
    // the sibling's bottom margin, the container's top margin and the
    // child's make one gap, the largest of the three, also when the
    // container has no margin of its own.
    struct TCase
    {
        int Sibling;
        int Container;
        int Child;
        // Expected top of the container: the sibling's height of 30 plus the largest margin, so
        // 20, 15 and 25 give 30 + 25 = 55.
        float Top;
    };
    for (const TCase& C : {TCase{20, 15, 25, 55}, TCase{20, 0, 25, 55}, TCase{16, 0, 56, 86}, TCase{40, 0, 25, 70},
                           TCase{0, 0, 25, 55}}) {
        auto Doc = LaidOutHtml(QStringLiteral("<div style=\"height: 30px; margin-bottom: %1px\"></div>"
                                              "<div id=c style=\"margin-top: %2px\"><div id=a style=\"margin-top: "
                                              "%3px; height: 10px\"></div></div>")
                                   .arg(C.Sibling)
                                   .arg(C.Container)
                                   .arg(C.Child));
        EXPECT_FLOAT_EQ(ById(*Doc, QStringLiteral("c")).BorderRect().Top, C.Top) << C.Sibling << " " << C.Child;
        // The child sits at the container's top edge, since its margin has moved outside.
        EXPECT_FLOAT_EQ(ById(*Doc, QStringLiteral("a")).BorderRect().Top, 0);
    }
}

TEST(MarginCollapse, HugeNegativeContainerMarginSaturates)
{
    TSiblings S(QStringLiteral("margin:140px 0 0"), {}, QStringLiteral("margin-top:-1e30px"));
    S.C.MarginTop = -1e30f;
    S.A.MarginTop = 140;
    S.Flow->Line = 0;
    S.C.Parent()->EnsureSelfFlow();
    // -1e30 is far outside the range of int, where a plain cast from float is undefined. Just the
    // sign of the resulting margin is checked, not the limit it stops at.
    EXPECT_EQ(S.A.CollapseTopMargin(S.Flow, 140), 140);
    EXPECT_LT(S.C.MarginTop, 0);
}

TEST(MarginCollapse, BorderedContainerKeepsItsMargin)
{
    TSiblings S(QStringLiteral("margin:40px 0 0"), {}, QStringLiteral("margin-top:10px;border-top:1px solid"));
    S.C.MarginTop = 10;
    S.Flow->Line = 0;
    // The top border separates the two margins, so the child keeps its 40 and the container its
    // 10.
    EXPECT_EQ(S.A.CollapseTopMargin(S.Flow, 40), 0);
    EXPECT_FLOAT_EQ(S.C.MarginTop, 10);
}

TEST(MarginCollapse, LastChildHandsItsBottomMarginToTheContainer)
{
    TSiblings S({}, QStringLiteral("margin:0 0 30px"), QStringLiteral("margin-bottom:10px"));
    S.B.MarginBottom = 30;
    S.C.MarginBottom = 10;
    S.C.OuterRect = {0, 0, 100, 100};
    S.Flow->Line = 1;
    // The container already has 10 of the 30, so it grows by the difference of 20: its margin
    // becomes 30 and its outer rectangle ends at 100 + 20 = 120.
    EXPECT_EQ(S.B.CollapseBottomMargin(S.Flow), 20);
    EXPECT_FLOAT_EQ(S.C.MarginBottom, 30);
    EXPECT_FLOAT_EQ(S.C.OuterRect.Bottom, 120);
    // Not the last line: nothing collapses into the container.
    S.Flow->Line = 0;
    EXPECT_EQ(S.A.CollapseBottomMargin(S.Flow), 0);
}

TEST(MarginCollapse, TrialLayoutsUndoMarginChanges)
{
    TSiblings S({}, QStringLiteral("margin:0 0 30px"), QStringLiteral("margin-bottom:10px"));
    S.B.MarginBottom = 30;
    S.C.MarginBottom = 10;
    S.C.OuterRect = {0, 0, 100, 100};
    S.Flow->Line = 1;
    // A trial depth above zero makes the collapse log what it changes, so that the layout can be
    // rolled back.
    S.Doc->FootnoteTrialDepth = 1;
    S.B.CollapseBottomMargin(S.Flow);
    // One entry covers both the margin and the outer rectangle, as both return to their old values
    // below.
    ASSERT_EQ(S.Doc->MarginUndoLog.size(), 1u);
    S.Doc->UndoMargins(0);
    EXPECT_TRUE(S.Doc->MarginUndoLog.empty());
    EXPECT_FLOAT_EQ(S.C.MarginBottom, 10);
    EXPECT_FLOAT_EQ(S.C.OuterRect.Bottom, 100);
}

TEST(MarginCollapse, FloatsAndPositionedBoxesNeverCollapse)
{
    for (const char* Css :
         {"float:left;margin-top:20px", "position:absolute;margin-top:20px", "display:inline-block;margin-top:20px"}) {
        // The same 30 and 20 overlap by 20 between plain blocks. The fixture marks the line of #b
        // as a block whatever its style, so the zero has to come from the style.
        TSiblings S(QStringLiteral("margin:0 0 30px"), QString::fromUtf8(Css));
        S.A.MarginBottom = 30;
        S.B.MarginTop = 20;
        S.Flow->Line = 1;
        EXPECT_EQ(S.B.CollapseTopMargin(S.Flow, 20), 0) << Css;
        EXPECT_EQ(S.B.CollapseBottomMargin(S.Flow), 0) << Css;
    }
}
