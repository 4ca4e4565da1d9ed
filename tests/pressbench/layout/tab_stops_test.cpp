/*
 * Checks where tabs place the text that follows them, from the parsing of decimal numbers to
 * finished paragraphs. Most cases on custom stops pair a TTabFlow, which supplies the stops of a
 * styled paragraph, with a separate TPieces chain whose widths are set by hand, so the arithmetic
 * needs no font. TMeasuredFlow uses real text widths where the decimal separator has to land on a
 * stop, and the last case reads positions after a full layout.
 */
#include "laid_out_html.h"
#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/tab_stops.h"
#include "pressbench/layout/text_element.h"
#include "style_test_document.h"
#include "text_block_chain.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {

// Pieces of Text; those starting with a tab are tab blocks.
struct TPieces : TTextPieces
{
    // Each pair is a start, counted from 1, and a length. Only the first character is looked at,
    // so a piece of several tabs, such as {1, 3}, is one tab block.
    TPieces(const QString& Text, std::initializer_list<std::pair<int, int>> Pieces) : TTextPieces(Text, Pieces)
    {
        for (int i = 0; i < Node->LineBlocks->Count(); ++i)
            if (Text.mid(Block(i)->Start - 1, 1) == u"\t")
                Block(i)->Flags.Include(trfTab);
    }
};

// A flow of the paragraph #p styled by Style, tab stops read.
struct TTabFlow
{
    explicit TTabFlow(const QString& Style)
        : Doc(StyledDocument({}, QStringLiteral("<p id=p style=\"%1\">x</p>").arg(Style))),
          Flow(&ById(*Doc, QStringLiteral("p")))
    {
        // No layout runs on this flow, so its stops are taken from the owner's style here, before
        // a test asks for a position.
        Flow.FTabStops = Flow.Owner->Style()->TabStops();
    }
    // Must stay ahead of Flow: members are initialised in this order, and Flow's initialiser looks
    // up #p in Doc.
    std::unique_ptr<THtDocument> Doc;
    TFlow Flow;
};

}  // namespace

TEST(TabStops, DecimalAnchors)
{
    // Count is the number of characters before the anchor. A comma followed by exactly three
    // digits groups thousands, so 1,234 has no separator and anchors at its end, 5, while 1,2345
    // splits after 1. Without a separator the anchor is the end of the number, 4 in "x 42 y", or
    // of the text less trailing blanks.
    const struct
    {
        const char16_t* Text;
        qsizetype Count;
        bool Separator;
    } Cases[] = {
        {u"12.5", 2, true},  {u"1,5", 1, true},     {u"1,234", 5, false}, {u"1,2345", 1, true},
        {u"$3,50", 2, true}, {u"x 42 y", 4, false}, {u".5", 0, true},     {u"abc \u00A0 ", 3, false},
        {u"", 0, false},     {u"7,000,5", 5, true},
    };
    for (const auto& C : Cases) {
        const THtDecimalAnchor A = DecimalAnchor(QString::fromUtf16(C.Text));
        EXPECT_EQ(A.Count, C.Count) << QString::fromUtf16(C.Text).toStdString();
        EXPECT_EQ(A.Separator, C.Separator) << QString::fromUtf16(C.Text).toStdString();
    }
    // The length runs from the separator to the end: in 1.234,5 the first point counts, which
    // leaves 6 of 7 characters. No separator gives 0.
    EXPECT_EQ(DecimalShiftLength(u"1.234,5"), 6);
    EXPECT_EQ(DecimalShiftLength(u"3.5"), 2);
    EXPECT_EQ(DecimalShiftLength(u"12"), 0);
}

TEST(TabStops, IntervalStops)
{
    // The result is the next multiple of the interval. A tab already standing on one stays there
    // unless it is in a jump, when it moves on; 47.995 counts as standing on 48. Position 0 is not
    // a stop, and intervals of 1 or less give 0, meaning none.
    const struct
    {
        float X, Interval;
        bool InJump;
        float Want;
    } Cases[] = {
        {10, 48, false, 48}, {48, 48, false, 48},     {49, 48, false, 96}, {0, 48, false, 48},
        {48, 48, true, 96},  {47.995f, 48, true, 96}, {10, 1, false, 0},   {10, 0.5f, true, 0},
    };
    for (const auto& C : Cases)
        EXPECT_FLOAT_EQ(IntervalTabStop(C.X, C.Interval, qint32(C.Interval), C.InJump), C.Want) << C.X;
}

TEST(TabStops, IntervalFromTheOwnersStyle)
{
    TTabFlow F(QStringLiteral("tab-interval: 48px"));
    TPieces P(QStringLiteral("\ta"), {{1, 1}, {2, 1}});
    EXPECT_FLOAT_EQ(F.Flow.CustomTabStop(P[0], P[1], 10), 48);
    EXPECT_FLOAT_EQ(F.Flow.CustomTabStop(P[0], P[1], 50), 96);
    TTabFlow Tiny(QStringLiteral("tab-interval: 1px"));
    EXPECT_FLOAT_EQ(Tiny.Flow.CustomTabStop(P[0], P[1], 30), 30);
}

TEST(TabStops, RightAndCenterStopsAlignTheFollowingSegment)
{
    // A right stop puts the segment's end on the stop, 100 - 30 = 70, a center stop its middle,
    // 100 - 15 = 85. The 5px stop lies before the tab at 10 and is passed over.
    const struct
    {
        const char* Style;
        float Width, Want;
    } Cases[] = {
        {"tab-stops: right 100px", 30, 70},     {"tab-stops: right 100px", 120, 10},  // too wide: starts at the tab
        {"tab-stops: center 100px", 30, 85},    {"tab-stops: 100px", 30, 100},
        {"tab-stops: 5px right 100px", 30, 70},
    };
    for (const auto& C : Cases) {
        TTabFlow F(QString::fromLatin1(C.Style));
        TPieces P(QStringLiteral("\tabc\td"), {{1, 1}, {2, 3}, {5, 1}, {6, 1}});
        P[1]->LogicalWidth = C.Width;
        P[3]->LogicalWidth = 500;  // after the next tab: not counted
        EXPECT_FLOAT_EQ(F.Flow.CustomTabStop(P[0], P[3], 10), C.Want) << C.Style;
    }
}

TEST(TabStops, JumpAppliesTheSegmentRuleOnlyAtItsLastStop)
{
    // Three tabs from 0 use up the stops 50, 80 and 150. Only the last is adjusted for the 20 wide
    // segment, 150 - 20 = 130; the first right stop counts as plain 50. The jump flag must be down
    // again afterwards.
    TTabFlow F(QStringLiteral("tab-stops: right 50px 80px right 150px"));
    TPieces P(QStringLiteral("\t\t\tab"), {{1, 3}, {4, 2}});
    P[1]->LogicalWidth = 20;
    EXPECT_FLOAT_EQ(F.Flow.TabJump(P[0], P[1], 3, 0), 130);
    EXPECT_FLOAT_EQ(F.Flow.FTabSegmentEnd, 150);
    EXPECT_FALSE(F.Flow.FInTabJump);
    EXPECT_FALSE(F.Flow.FTabMorePending);
}

TEST(TabStops, DecimalStopMarksThePendingShift)
{
    TTabFlow F(QStringLiteral("tab-stops: decimal 200px"));
    TPieces P(QStringLiteral("\t12"), {{1, 1}, {2, 2}});
    P[1]->LogicalWidth = 16;
    // No font: the separator-free number aligns at its measured end.
    EXPECT_FLOAT_EQ(F.Flow.CustomTabStop(P[0], P[1], 10), 200 - 16);
    EXPECT_TRUE(F.Flow.FDecimalTabPending);
}

TEST(TabStops, LineBreakerOperations)
{
    TPieces P(QStringLiteral("a\t\t  "), {{1, 1}, {2, 1}, {3, 1}, {4, 2}});
    EXPECT_EQ(NextTabBlock(P[0]), P[1]);
    EXPECT_EQ(NextTabBlock(P[2]), nullptr);
    EXPECT_FALSE(EndsBeforeTabContinuation(P[0]));
    P[1]->TabSkip = 2;
    EXPECT_TRUE(EndsBeforeTabContinuation(P[0]));
    ClearNextTabSkip(P[0]);
    EXPECT_EQ(P[1]->TabSkip, 0);
    EXPECT_TRUE(IsTrailingBlanksAfterTab(P[3]));
    EXPECT_FALSE(IsTrailingBlanksAfterTab(P[0]));
    EXPECT_FALSE(IsTrailingBlanksAfterTab(P[2]));  // a tab itself
}

TEST(TabStops, SplitTabBlocksShareTheirWidthAndMergeBack)
{
    TPieces P(QStringLiteral("\t\t\t\tx"), {{1, 4}, {5, 1}});
    P[0]->LogicalWidth = 40;
    P[0]->Bidi = bdRTL;
    // Keeps one tab in P[0] and moves three into the twin, the width going by count: 40 becomes 10
    // and 30. Merging undoes this and takes the twin out of the node's list, so Twin is not used
    // after that.
    THtLineBlock* Twin = SplitTabBlock(P[0], 1);
    ASSERT_NE(Twin, nullptr);
    EXPECT_TRUE(Twin->TabTwin);
    EXPECT_EQ(Twin->Bidi, bdRTL);
    EXPECT_FLOAT_EQ(Twin->LogicalWidth, 30);
    EXPECT_FLOAT_EQ(P[0]->LogicalWidth, 10);
    EXPECT_TRUE(EndsBeforeTabContinuation(P[0]));
    EXPECT_EQ(SplitTabBlock(P[0], 1), nullptr);  // nothing left to split off
    MergeTabTwin(P[0]);
    EXPECT_EQ(P[0]->Count, 4);
    EXPECT_FLOAT_EQ(P[0]->LogicalWidth, 40);
    EXPECT_EQ(P.Node->LineBlocks->Count(), 2);
    EXPECT_EQ(P[0]->NextBlock(), P[1]);
}

TEST(TabStops, LineHasTabNeedsStops)
{
    TPieces P(QStringLiteral("a\tb"), {{1, 1}, {2, 1}, {3, 1}});
    TTabFlow None(QString{});
    EXPECT_FALSE(LineHasTab(None.Flow, P[0], P[2]));
    TTabFlow Interval(QStringLiteral("tab-interval: 20px"));
    EXPECT_TRUE(LineHasTab(Interval.Flow, P[0], P[2]));
    EXPECT_FALSE(LineHasTab(Interval.Flow, P[2], P[2]));
}

namespace {

// The text blocks of #p measured with DejaVu Sans 16px, its tab stops read.
struct TMeasuredFlow
{
    explicit TMeasuredFlow(const QString& Style)
    {
        StartStyleUnits();
        Doc = std::make_unique<THtDocument>(THtCanvasGP::StaticClass());
        Doc->DefaultFontName = QStringLiteral("DejaVu Sans");
        Doc->ParseStyles(QStringLiteral("p { font-size: 16px; margin: 0 }"));
        Doc->Parse(QStringLiteral("<p id=p style=\"%1\">%2</p>").arg(Style, Text()));
        TElement& P = ById(*Doc, QStringLiteral("p"));
        // Gets measured blocks without a layout pass: the flow is reset, then the paragraph's
        // single text node adds its blocks to it.
        Flow = P.EnsureSelfFlow();
        Flow->Reset();
        Node = dynamic_cast<TTextElement*>(AsElement(P.GetNode(0)));
        Node->CalcBoxes(Flow);
        Flow->FTabStops = P.Style()->TabStops();
    }
    // Positions count from 1: the first number's point is at 4, the tab at 7, and the second
    // number starts at 8. So Width(1, 3) measures "ab3" and Width(8, 2) measures "12".
    static QString Text() { return QStringLiteral("ab3.25\t12.5"); }
    float Width(int First, int Count) const { return Node->TextWidth(Node->Text(), First, Count); }

    std::unique_ptr<THtDocument> Doc;
    TFlow* Flow = nullptr;
    TTextElement* Node = nullptr;
};

}  // namespace

TEST(TabStops, DecimalStopPutsTheSeparatorOnTheStop)
{
    TMeasuredFlow M(QStringLiteral("tab-stops: decimal 200px"));
    THtLineBlock* Tab = M.Flow->FirstBlock;
    while (Tab && !Tab->Flags.Has(trfTab))
        Tab = Tab->NextBlock();
    ASSERT_NE(Tab, nullptr);
    // With a zero width the check below would expect a bare 200 and prove nothing about the
    // separator, so real measurements are required first.
    ASSERT_GT(M.Width(8, 2), 0);
    EXPECT_NEAR(M.Flow->CustomTabStop(Tab, M.Flow->LastBlock, 60), 200 - M.Width(8, 2), 0.01);
}

TEST(TabStops, CellDecimalShiftsTheFirstLine)
{
    TMeasuredFlow M(QStringLiteral("tab-stops: 50px cell decimal"));
    // The line moves so that its first point falls on 50: the width of "ab3" comes off the stop.
    // The shift needs the cell keyword, a single length and left-to-right text; in the other flows
    // below it is 0.
    const float Shift = M.Flow->CellDecimalShift(M.Flow->FirstBlock, M.Flow->LastBlock);
    EXPECT_NEAR(Shift, 50 - M.Width(1, 3), 0.01);
    TMeasuredFlow NoCell(QStringLiteral("tab-stops: decimal 50px"));
    EXPECT_EQ(NoCell.Flow->CellDecimalShift(NoCell.Flow->FirstBlock, NoCell.Flow->LastBlock), 0);
    TMeasuredFlow TwoLengths(QStringLiteral("tab-stops: 50px 60px cell decimal"));
    EXPECT_EQ(TwoLengths.Flow->CellDecimalShift(TwoLengths.Flow->FirstBlock, TwoLengths.Flow->LastBlock), 0);
    TMeasuredFlow Rtl(QStringLiteral("tab-stops: 50px cell decimal; direction: rtl"));
    EXPECT_EQ(Rtl.Flow->CellDecimalShift(Rtl.Flow->FirstBlock, Rtl.Flow->LastBlock), 0);
}

TEST(TabStops, DefaultTabAdvance)
{
    // An advance shorter than Min goes on to the next stop: from 62, 64 is only 2 away, so the tab
    // reaches 128, 66 further. Two tabs from 10 also end at 128, giving 118. A negative start
    // counts as 0, and an interval of 0 or a product too large for a float gives 0.
    const struct
    {
        float X;
        int Count;
        float Interval, Min, Width;
    } Cases[] = {
        {0, 1, 64, 4, 64},   {10, 1, 64, 4, 54}, {62, 1, 64, 4, 66}, {64, 1, 64, 4, 64},
        {10, 2, 64, 4, 118}, {10, 1, 0, 4, 0},   {-5, 1, 64, 4, 64}, {10, 1000, 1e38f, 4, 0},
    };
    for (const auto& C : Cases)
        EXPECT_FLOAT_EQ(DefaultTabAdvance(C.X, C.Count, C.Interval, C.Min), C.Width) << C.X << ' ' << C.Count;
}

TEST(TabStops, KeptTabsReachTheDefaultStops)
{
    const struct
    {
        const char* Style;
        float Spaces;  // where "b" starts, in spaces; < 0: right after one space
    } Cases[] = {
        {"white-space: pre", 8},
        {"white-space: pre-wrap", 8},
        {"white-space: normal", -1},
    };
    for (const auto& C : Cases) {
        auto Doc = LaidOutHtml(QStringLiteral("<p id=p style=\"margin: 0; font: 10px DejaVu Sans Mono; %1\">a\tb</p>")
                                   .arg(QLatin1String(C.Style)));
        TFlow* F = ById(*Doc, QStringLiteral("p")).SelfFlow.get();
        ASSERT_TRUE(F) << C.Style;
        const THtLineBlock* B = F->FirstBlock;
        const THtLineBlock* A = B;
        while (B && !(B->IsText() && !B->Flags.Has(trfSpace) && B != A))
            B = B->NextBlock();
        ASSERT_NE(B, nullptr) << C.Style;
        const auto* T = dynamic_cast<const TTextElement*>(B->E);
        ASSERT_TRUE(T && T->Font) << C.Style;
        const float Space = T->Font->SpaceWidth;
        // A kept tab leads to the stop at eight spaces, measured from the line's start and not
        // from the end of "a"; a collapsed one is a single space, so "b" follows right after "a"
        // and that space.
        const float Expected = C.Spaces < 0 ? A->LogicalWidth + Space : C.Spaces * Space;
        EXPECT_NEAR(B->Left, Expected, 0.01) << C.Style;
    }
}
