/*
 * Checks what CalcBoxes derives from small HTML pages: which line blocks an element gets, how wide
 * they and their boxes are, and what the container's flow learns from them. The usual path is to
 * build a document, call CalcBoxes(nullptr) on an outer element and then read the results off its
 * descendants. The flex test asks about the elements without any such call, and the last test runs
 * a complete layout instead, since it counts broken lines. Expected widths are sums of the pixel
 * values in the HTML, so a changed style needs a changed number.
 */
#include "laid_out_html.h"
#include "picture_box.h"
#include "pressbench/layout/box_computation.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"

#include <gtest/gtest.h>

namespace {

// The tests assert the block count first, so that Index names a block that exists.
THtLineBlock* Block(const TElement& E, int Index)
{
    return E.LineBlocks->GetBlock(Index);
}

int BlockCount(const TElement& E)
{
    return E.LineBlocks->Count();
}

}  // namespace

// The inner div has no display style of its own, so its count of 0 shows that the whole subtree of
// a hidden element is skipped. The hidden div leaves nothing in the flow either: the visible
// sibling's block becomes the first one.
TEST(BoxComputation, HiddenElementsGetNoBlocks)
{
    auto Doc = PictureDocument(QStringLiteral("<div id='c'><div id='n' style='display:none'><div id='i'>x</div></div>"
                                              "<div id='p'>y</div></div>"));
    TElement& C = ById(*Doc, QStringLiteral("c"));
    C.CalcBoxes(nullptr);
    EXPECT_EQ(BlockCount(ById(*Doc, QStringLiteral("n"))), 0);
    EXPECT_EQ(BlockCount(ById(*Doc, QStringLiteral("i"))), 0);
    TElement& P = ById(*Doc, QStringLiteral("p"));
    ASSERT_EQ(BlockCount(P), 1);
    // An assertion, because the next line dereferences SelfFlow and a null one would crash the run
    // instead of failing this test.
    ASSERT_TRUE(C.SelfFlow);
    EXPECT_EQ(C.SelfFlow->FirstBlock, Block(P, 0));
    EXPECT_TRUE(Block(P, 0)->Flags.Has(trfBlock));
}

// An empty span keeps both of its sides: an icon drawn as the background of
// an empty span with a left padding needs that padding.
TEST(BoxComputation, EmptySpanKeepsBothOfItsSides)
{
    auto Doc = PictureDocument(QStringLiteral("<p id='p'>a<span id='s' style='margin:0 3px 0 4px;padding:0 2px;"
                                              "border-right:1px solid'></span></p>"));
    TElement& P = ById(*Doc, QStringLiteral("p"));
    P.CalcBoxes(nullptr);
    TElement& S = ById(*Doc, QStringLiteral("s"));
    ASSERT_EQ(BlockCount(S), 2);
    // Start side: margin-left 4 + padding 2 = 6, with no border on the left.
    EXPECT_FLOAT_EQ(Block(S, 0)->XSize(), 6);
    EXPECT_FLOAT_EQ(Block(S, 0)->YSize(), 0);
    EXPECT_TRUE(Block(S, 0)->Flags.Has(trfInlineStart));
    // No break may fall to the right of the start mark, so a line can't end between it and what
    // follows.
    EXPECT_TRUE(Block(S, 0)->Flags.Has(trfProhibitRightBreak));
    // End side: padding 2 + border-right 1 + margin-right 3 = 6.
    EXPECT_FLOAT_EQ(Block(S, 1)->XSize(), 6);
    EXPECT_TRUE(Block(S, 1)->Flags.Has(trfInlineEnd));
    // Both marks joined the paragraph's flow, start before end.
    EXPECT_EQ(Block(S, 0)->NextBlock(), Block(S, 1));
}

// In right-to-left text a span starts on its right, so the first mark takes padding-right 7 and
// the last one padding-left 4.
TEST(BoxComputation, RtlSpanStartsWithItsRightPadding)
{
    auto Doc = PictureDocument(QStringLiteral("<p id='p' dir='rtl'><span id='s' style='padding-left:4px;"
                                              "padding-right:7px'>x</span></p>"));
    TElement& S = ById(*Doc, QStringLiteral("s"));
    ById(*Doc, QStringLiteral("p")).CalcBoxes(nullptr);
    ASSERT_EQ(BlockCount(S), 2);
    EXPECT_FLOAT_EQ(Block(S, 0)->XSize(), 7);
    EXPECT_FLOAT_EQ(Block(S, 1)->XSize(), 4);
    // False asks for the start mark and true for the end mark; the answers must agree with the
    // blocks made above.
    EXPECT_FLOAT_EQ(S.InlineMarkWidth(false), 7);
    EXPECT_FLOAT_EQ(S.InlineMarkWidth(true), 4);
}

TEST(BoxComputation, FloatRaisesItsContainersMinimumWidth)
{
    // The float widens its formatting context, here the clipping block.
    auto Doc =
        PictureDocument(QStringLiteral("<div id='c' style='overflow:hidden'><div id='f' style='float:left;width:80px;"
                                       "padding:0 5px;margin-left:3px'>x</div></div>"));
    TElement& C = ById(*Doc, QStringLiteral("c"));
    C.CalcBoxes(nullptr);
    ASSERT_TRUE(C.SelfFlow);
    // Width 80 + padding 2 x 5 + left margin 3 = 93.
    EXPECT_FLOAT_EQ(C.SelfFlow->MinWidth, 93);
}

// The span declares no width, so it takes that of its content, the 120 px float, and not the 400
// px its container offers.
TEST(BoxComputation, InlineBlockShrinksToItsContent)
{
    auto Doc = PictureDocument(QStringLiteral("<div id='c' style='width:400px'><span id='b' "
                                              "style='display:inline-block'><div style='float:left;width:120px'>x"
                                              "</div></span></div>"));
    TElement& C = ById(*Doc, QStringLiteral("c"));
    C.CalcBoxes(nullptr);
    TElement& B = ById(*Doc, QStringLiteral("b"));
    EXPECT_FLOAT_EQ(B.InnerWidth(), 120);
    EXPECT_FLOAT_EQ(B.CalcWidth(), 120);
    ASSERT_EQ(BlockCount(B), 1);
    // The box stands in the flow as a single character, with a line break allowed before it.
    EXPECT_EQ(Block(B, 0)->Count, 1);
    EXPECT_TRUE(Block(B, 0)->Flags.Has(trfBreakBefore));
}

// The picture is 200 by 100 and only its width is styled: 50 / 200 is a quarter, so the height
// follows as 100 / 4 = 25.
TEST(BoxComputation, ReplacedInlineKeepsItsRatio)
{
    auto Doc = PictureDocument(QStringLiteral("<p id='p'><x-picture id='i' nw='200' nh='100' ratio "
                                              "style='width:50px'></x-picture></p>"));
    TElement& P = ById(*Doc, QStringLiteral("p"));
    P.CalcBoxes(nullptr);
    TElement& I = ById(*Doc, QStringLiteral("i"));
    EXPECT_FLOAT_EQ(I.InnerWidth(), 50);
    EXPECT_FLOAT_EQ(I.InnerHeight(), 25);
    ASSERT_EQ(BlockCount(I), 1);
    EXPECT_FLOAT_EQ(Block(I, 0)->XSize(), 50);
    // The ascent is the full height, so the picture stands on the baseline with nothing below it.
    EXPECT_FLOAT_EQ(Block(I, 0)->Ascent, 25);
    EXPECT_EQ(Block(I, 0)->Bidi, bdNeutral);
    EXPECT_EQ(P.SelfFlow->FirstBlock, Block(I, 0));
}

// A block in normal flow gets its width from the container, so a fixed container fixes it too. A
// float shrinks to its content and stays unfixed in the same container.
TEST(BoxComputation, FixedWidthContainerFixesItsBlocks)
{
    auto Doc = PictureDocument(QStringLiteral("<div id='c' style='width:300px'><div id='b'>x</div>"
                                              "<div id='f' style='float:left'>y</div></div>"));
    TElement& C = ById(*Doc, QStringLiteral("c"));
    C.CalcBoxes(nullptr);
    EXPECT_TRUE(ById(*Doc, QStringLiteral("b")).SizeFlags.Has(sfFixedWidth));
    EXPECT_FALSE(ById(*Doc, QStringLiteral("f")).SizeFlags.Has(sfFixedWidth));
}

TEST(BoxComputation, SpentBudgetStopsTheChildren)
{
    auto Doc = PictureDocument(QStringLiteral("<div id='c'><div id='a'>x</div><div id='b'>y</div></div>"));
    // Both fields are set by hand, as if the budget had already run out, so the outcome doesn't
    // depend on the speed of the machine.
    Doc->LayoutBudgetMS = 1;
    Doc->LayoutTimedOut = true;
    ById(*Doc, QStringLiteral("c")).CalcBoxes(nullptr);
    EXPECT_EQ(BlockCount(ById(*Doc, QStringLiteral("a"))), 0);
}

// An item is an in-flow child of a flex container. The absolute child is none although its parent
// is flex, and the container is none because its own parent isn't flex.
TEST(BoxComputation, FlexItems)
{
    auto Doc = PictureDocument(QStringLiteral("<div id='f' style='display:flex'><div id='i'>x</div>"
                                              "<div id='a' style='position:absolute'>y</div></div>"));
    EXPECT_TRUE(IsFlexItem(&ById(*Doc, QStringLiteral("i"))));
    EXPECT_FALSE(IsFlexItem(&ById(*Doc, QStringLiteral("a"))));
    EXPECT_FALSE(IsFlexItem(&ById(*Doc, QStringLiteral("f"))));
}

TEST(BoxComputation, ShrinkToFitBoxesTakeTheirMaxContentWidthUpToTheRoomLeft)
{
    struct TCase
    {
        const char* Html;
        // A count of 2 comes from the br in one case and from lack of room in the other.
        int Lines;
        // True where the text is wider than the 300 px container, so that the box stops at the
        // container's width.
        bool FillsContainer;
    };
    const TCase Cases[] = {
        {"<div id='e' style='float:left'>two words here</div>", 1, false},
        {"<div id='e' style='float:right;padding:0 7px;border:2px solid'>two words here</div>", 1, false},
        {"<span id='e' style='display:inline-block'>three more words</span>", 1, false},
        {"<div style='position:relative'><div id='e' style='position:absolute'>absolute words</div></div>", 1, false},
        {"<div id='e' style='float:left'>two<br>words here</div>", 2, false},
        {"<div id='e' style='float:left'>this text is longer than the room its container leaves it</div>", 2, true},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Html);
        auto Doc = LaidOutHtml(QStringLiteral("<div id='c' style='width:300px'>%1</div>").arg(Case.Html));
        TElement& E = ById(*Doc, QStringLiteral("e"));
        ASSERT_TRUE(E.SelfFlow);
        EXPECT_EQ(E.SelfFlow->LineCount(), Case.Lines);
        // The words after the last break opportunity count in both widths.
        EXPECT_GT(E.SelfFlow->MaxContentWidth, E.SelfFlow->MinWidth);
        // InnerWidth leaves out padding and border, so the second case compares its text without
        // the 2 x 7 + 2 x 2 = 18 px around it. The filling case has neither, so its CalcWidth is
        // the container's 300 exactly.
        if (Case.FillsContainer)
            EXPECT_FLOAT_EQ(E.CalcWidth(), 300);
        else
            EXPECT_NEAR(E.InnerWidth(), E.SelfFlow->MaxContentWidth, 0.01);
    }
}
