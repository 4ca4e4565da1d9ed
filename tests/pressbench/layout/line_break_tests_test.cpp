/*
 * Checks the questions asked when a line or page is broken: which trailing spaces hang past the
 * line end, whether a flex subtree is simple enough, and which alignments need measuring. The
 * hanging cases use hand-made runs in a pre-wrap paragraph, with flags and widths chosen so that
 * the sums are easy to follow. The other cases parse small pieces of markup and pass in a budget
 * that limits how much of the tree is visited.
 */
#include "fake_table_queries.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/line_break_tests.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A pre-wrap paragraph whose text element owns one chained block per
// (flags, width) pair.
struct TPreWrapLine
{
    // The runs are independent of the characters in the paragraph: just their flags, widths and
    // order matter. All belong to one text element, so they share its white-space style, and each
    // is linked to the one before it.
    explicit TPreWrapLine(std::initializer_list<std::pair<THtTextRunFlags, float>> Runs)
        : Doc(StyledDocument({}, QStringLiteral("<p id='p' style='white-space:pre-wrap'>abc   </p>")))
    {
        TElement* Text = ById(*Doc, QStringLiteral("p")).ChildElement(0);
        THtLineBlock* Prev = nullptr;
        for (const auto& [Flags, Width] : Runs) {
            THtLineBlock* B = Text->LineBlocks->CreateBlock(Text);
            B->Flags = Flags;
            B->LogicalWidth = Width;
            if (Prev)
                Prev->SetNextBlock(B);
            Blocks.push_back(B);
            Prev = B;
        }
    }
    std::unique_ptr<THtDocument> Doc;
    // These pointers are borrowed. The text element owns the blocks, so they are valid only as
    // long as Doc lives.
    std::vector<THtLineBlock*> Blocks;
};

const THtTextRunFlags Word{trfText};
const THtTextRunFlags Space{trfText, trfSpace, trfBlank};
// A tab carries the same blank flags as a space, so only trfTab tells the two apart.
const THtTextRunFlags Tab{trfText, trfSpace, trfBlank, trfTab};
const THtTextRunFlags Break{trfText, trfLineBreak};

}  // namespace

TEST(LineBreakTests, TrailingPreWrapSpacesHang)
{
    TPreWrapLine L({{Word, 30}, {Space, 5}, {Space, 5}, {Space, 5}, {Break, 0}});
    EXPECT_TRUE(CanHang(L.Blocks[1], nullptr));
    // The three spaces take 15 in total. With false the result is 40 - 15 = 25, with true it is
    // 30, the width of the word alone.
    EXPECT_FLOAT_EQ(WidthWithoutHangingSpaces(L.Blocks[3], L.Blocks[0], nullptr, false, 40), 25);
    EXPECT_FLOAT_EQ(WidthWithoutHangingSpaces(L.Blocks[3], L.Blocks[0], nullptr, true, 40), 30);
    EXPECT_FALSE(CanHang(L.Blocks[0], nullptr));
}

TEST(LineBreakTests, TabBeforeTheBreakKeepsTheSpaces)
{
    TPreWrapLine L({{Word, 30}, {Space, 5}, {Space, 5}, {Tab, 20}, {Break, 0}});
    EXPECT_FALSE(CanHang(L.Blocks[1], nullptr));
    EXPECT_FALSE(CanHang(L.Blocks[3], nullptr));
    // Nothing hangs, so every run counts: 30 + 5 + 5 + 20 = 60.
    EXPECT_FLOAT_EQ(WidthWithoutHangingSpaces(L.Blocks[3], L.Blocks[0], nullptr, false, 40), 60);
}

TEST(LineBreakTests, SpaceAtAWrapHangsUnlessATabFollows)
{
    TPreWrapLine L({{Word, 30}, {Space, 5}, {Word, 30}});
    // The answer is the same whether the following block is passed in or left null.
    EXPECT_TRUE(HangsAtLineEnd(L.Blocks[1], nullptr));
    EXPECT_TRUE(HangsAtLineEnd(L.Blocks[1], L.Blocks[2]));
    TPreWrapLine T({{Word, 30}, {Space, 5}, {Tab, 20}, {Word, 30}});
    EXPECT_FALSE(HangsAtLineEnd(T.Blocks[1], nullptr));
    // Text runs only: a blank run that is no text does not hang.
    T.Blocks[1]->Flags.Exclude(trfText);
    EXPECT_FALSE(CanHang(T.Blocks[1], nullptr));
}

TEST(LineBreakTests, EmptyMarksAskTheRunBeforeThem)
{
    TPreWrapLine L({{Word, 30}, {Space, 5}, {{trfInlineEnd}, 0}, {Break, 0}});
    EXPECT_TRUE(IsEmptyInlineMark(L.Blocks[2]));
    // The closing mark has no width, so the question passes to the space before it, which hangs.
    // With a width of 2 it is no longer an empty mark.
    EXPECT_TRUE(CanHang(L.Blocks[2], nullptr));
    L.Blocks[2]->LogicalWidth = 2;
    EXPECT_FALSE(IsEmptyInlineMark(L.Blocks[2]));
}

TEST(LineBreakTests, OnlyPreWrapSpacesHang)
{
    TPreWrapLine L({{Word, 30}, {Space, 5}, {Break, 0}});
    // The runs stay the same and only the style changes, so the answer must come from the
    // white-space value and not from the flags alone.
    ById(*L.Doc, QStringLiteral("p")).Style()->WhiteSpace = wsPre;
    EXPECT_FALSE(CanHang(L.Blocks[1], nullptr));
}

struct TSubtreeCase
{
    const char* Html;
    bool Simple;
};

class SimpleFlowCases : public ::testing::TestWithParam<TSubtreeCase>
{};

TEST_P(SimpleFlowCases, FlexSubtrees)
{
    const TFakeTableQueries Tables;
    auto Doc = StyledDocument({}, QString::fromUtf8(GetParam().Html));
    bool HasContent = false;
    // Far more than any of these subtrees needs, so a false result comes from the styles and not
    // from the limit.
    int Budget = 1000;
    int MaxDepth = 0;
    EXPECT_EQ(IsSimpleFlowSubtree(&ById(*Doc, QStringLiteral("f")), 0, HasContent, Budget, MaxDepth),
              GetParam().Simple);
}

// The refused cases are a fixed child, a child with columns, baseline alignment and a forced page
// break. Each differs from a simple container in one property.
INSTANTIATE_TEST_SUITE_P(
    LineBreakTests, SimpleFlowCases,
    ::testing::Values(
        TSubtreeCase{"<div id='f' style='display:flex'><div>a</div><div>b</div></div>", true},
        // Tables, bare text, floats and generated boxes lay out on a page as
        // they do unpaged.
        TSubtreeCase{"<div id='f' style='display:flex'><div><table><tr><td>a</td></tr></table></div></div>", true},
        TSubtreeCase{"<div id='f' style='display:flex'>bare text</div>", true},
        TSubtreeCase{"<div id='f' style='display:flex'><div style='float:left'>a</div></div>", true},
        TSubtreeCase{"<div id='f' style='display:flex'><div style='position:fixed'>a</div></div>", false},
        TSubtreeCase{"<div id='f' style='display:flex'><div style='column-count:2'>a</div></div>", false},
        TSubtreeCase{"<div id='f' style='display:flex;align-items:baseline'><div>a</div></div>", false},
        TSubtreeCase{"<div id='f' style='display:flex'><div style='page-break-before:always'>a</div></div>", false}));

TEST(LineBreakTests, SimpleSubtreeReportsContentAndDepth)
{
    auto Doc = StyledDocument(
        {}, QStringLiteral("<div id='f' style='display:flex'><div style='display:flex'><p>a</p></div></div>"));
    bool HasContent = false;
    int Budget = 1000;
    int MaxDepth = 0;
    EXPECT_TRUE(IsSimpleFlowSubtree(&ById(*Doc, QStringLiteral("f")), 0, HasContent, Budget, MaxDepth));
    EXPECT_TRUE(HasContent);
    // Depth starts at the 0 passed in for #f; the inner flex box is at 1 and the paragraph at 2.
    // The text inside adds no level.
    EXPECT_EQ(MaxDepth, 2);
}

TEST(LineBreakTests, BudgetEndsLargeSubtrees)
{
    QString Html = QStringLiteral("<div id='f' style='display:flex'>");
    // The 600 children exceed a budget of 500 but fit into 1000.
    for (int i = 0; i < 600; ++i)
        Html += QStringLiteral("<div></div>");
    Html += QStringLiteral("</div>");
    auto Doc = StyledDocument({}, Html);
    TElement& F = ById(*Doc, QStringLiteral("f"));
    bool HasContent = false;
    int Budget = 500;
    int MaxDepth = 0;
    EXPECT_FALSE(IsSimpleFlowSubtree(&F, 0, HasContent, Budget, MaxDepth));
    // The budget is set anew before each call, so that no call depends on what an earlier one left
    // of it.
    Budget = 500;
    // The largest float stands for a bottom that could not be determined within the budget. A
    // finished walk gives something smaller.
    EXPECT_EQ(ContentBottom(&F, Budget), 3.4028235e38f);
    Budget = 1000;
    EXPECT_LT(ContentBottom(&F, Budget), 3.4028235e38f);
}

TEST(LineBreakTests, MeasuringAlignments)
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id='r' style='display:flex'></div>"
                                                 "<div id='c' style='display:flex;flex-direction:column'></div>"
                                                 "<div id='a' style='position:absolute;display:flex;"
                                                 "flex-direction:column;justify-content:center'></div>"
                                                 "<div id='f' style='position:fixed;display:flex'></div>"));
    const TElement* Row = &ById(*Doc, QStringLiteral("r"));
    const TElement* Column = &ById(*Doc, QStringLiteral("c"));
    // In a row only baseline needs measuring out of the two tried. In a column centre and end do,
    // since the items' position along the cross axis depends on their widths, while stretch does
    // not.
    EXPECT_TRUE(AlignNeedsMeasure(Row, aiBaseLine));
    EXPECT_FALSE(AlignNeedsMeasure(Row, aiCenter));
    EXPECT_TRUE(AlignNeedsMeasure(Column, aiCenter));
    EXPECT_TRUE(AlignNeedsMeasure(Column, aiFlexEnd));
    EXPECT_FALSE(AlignNeedsMeasure(Column, aiStretch));
    EXPECT_TRUE(IsUnsplitFlex(&ById(*Doc, QStringLiteral("a"))));
    EXPECT_TRUE(IsUnsplitFlex(&ById(*Doc, QStringLiteral("f"))));
    // The column in normal flow may be split, unlike the absolute and the fixed box above.
    EXPECT_FALSE(IsUnsplitFlex(Column));
}
