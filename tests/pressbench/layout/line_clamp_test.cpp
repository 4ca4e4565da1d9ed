// Line clamp: the first N lines with visible content show, through nested
// block flows and across pages; the rest of the flow is hidden.

#include "laid_out_html.h"
#include "paged_page.h"
#include "style_test_document.h"

#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/line_clamp.h"

#include <gtest/gtest.h>

namespace {

// Visible text of E's flow, line by line (hidden blocks left out).
QStringList ShownLines(const TElement& E)
{
    // Blocks are gathered by their line index, so several blocks of one line join into one string
    // with a space between them. A hidden or blank block adds nothing, and a line made only of
    // such blocks is dropped at the end. The size of the result is therefore the count of lines
    // with shown text, not the index of the last one.
    const TFlow* F = E.SelfFlow.get();
    QStringList Lines;
    for (const THtLineBlock* B = F->FirstBlock; B; B = B->NextBlock()) {
        if (B->IsText() && !B->Flags.Has(trfHidden) && !B->Text().trimmed().isEmpty()) {
            // Pads the list up to the block's line index, which may skip ahead when the lines
            // between hold no visible text; without it the indexing below would run out of range.
            while (Lines.size() <= B->Line)
                Lines << QString();
            Lines[B->Line] = (Lines[B->Line] + u' ' + B->Text().trimmed()).trimmed();
        }
        // The flow ends at LastBlock, so the walk stops there even if that block has a successor.
        if (B == F->LastBlock)
            break;
    }
    Lines.removeAll(QString());
    return Lines;
}

QList<int> MarkedLines(const TElement& E)
{
    QList<int> Marked;
    const TFlow* F = E.SelfFlow.get();
    // F->Line is the index of the last line, hence the inclusive bound; the second test keeps the
    // index inside the stored lines.
    for (int i = 0; i <= F->Line && i < F->LineCount(); ++i)
        if (F->FLines[std::size_t(i)].ClampMark)
            Marked << i;
    return Marked;
}

}  // namespace

TEST(LineClamp, ParagraphShowsItsFirstLines)
{
    auto Doc = LaidOutHtml(
        QStringLiteral(
            "<p id='p' style='margin:0;display:-webkit-box;-webkit-box-orient:vertical;-webkit-line-clamp:3'>%1</p>")
            .arg(NumberedWords(40)),
        100);
    TElement& P = ById(*Doc, QStringLiteral("p"));
    TFlow* F = P.SelfFlow.get();
    EXPECT_EQ(ShownLines(P).size(), 3);
    EXPECT_EQ(MarkedLines(P), QList<int>{2});
    EXPECT_TRUE(F->ClampState().FClamped);
    ASSERT_NE(F->ClampStopBlock(), nullptr);
    EXPECT_TRUE(F->ClampStopBlock()->Flags.Has(trfHidden));
    const std::size_t Hidden = F->ClampState().FClampHidden.size();
    EXPECT_GT(Hidden, 0u);
    // Restoring must undo the whole clamp: the list of hidden blocks empties and the stop block is
    // gone.
    F->ClampRestore();
    EXPECT_TRUE(F->ClampState().FClampHidden.empty());
    EXPECT_FALSE(F->ClampStopBlock());
    EXPECT_FALSE(F->FirstBlock->Flags.Has(trfHidden));
}

TEST(LineClamp, CountRunsThroughNestedParagraphs)
{
    auto Doc = LaidOutHtml(
        QStringLiteral("<div id='d' style='display:-webkit-box;-webkit-box-orient:vertical;-webkit-line-clamp:3'>"
                       "<p id='a' style='margin:0'>a1<br>a2</p>\n"
                       "<p id='b' style='margin:0'>b1<br>b2</p>\n"
                       "<p id='c' style='margin:0'>c1</p></div>"));
    TElement& A = ById(*Doc, QStringLiteral("a"));
    TElement& B = ById(*Doc, QStringLiteral("b"));
    // The count of 3 belongs to the outer div: a1 and a2 use two, b1 takes the third, and b2 and
    // c1 are hidden. The mark lies in the flow that holds the third line, at that flow's own index
    // 0.
    EXPECT_EQ(ShownLines(A), (QStringList{QStringLiteral("a1"), QStringLiteral("a2")}));
    EXPECT_EQ(ShownLines(B), QStringList{QStringLiteral("b1")});
    EXPECT_TRUE(ById(*Doc, QStringLiteral("c")).FirstRun()->Flags.Has(trfHidden));
    EXPECT_EQ(MarkedLines(B), QList<int>{0});
    EXPECT_TRUE(MarkedLines(A).isEmpty());
}

TEST(LineClamp, LinesWithoutVisibleContentDoNotCount)
{
    // The soft hyphen at the end shows nothing unless a line breaks at it, so it must not count as
    // visible content.
    auto Doc = LaidOutHtml(QStringLiteral("<p id='p' style='margin:0'>word <span> </span>\u00AD</p>"));
    const TFlow* F = ById(*Doc, QStringLiteral("p")).SelfFlow.get();
    const THtLineBlock* Word = F->FirstBlock;
    EXPECT_TRUE(LineHoldsVisibleContent(Word, Word));
    const THtLineBlock* Blank = Word->NextBlock();
    ASSERT_NE(Blank, nullptr);
    EXPECT_FALSE(LineHoldsVisibleContent(Blank, Blank));
    EXPECT_FALSE(LineHoldsVisibleContent(F->LastBlock, F->LastBlock));
}

TEST(LineClamp, DefiniteHeightTurnsTheClampIntoAHeightClamp)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p id='p' "
                                          "style='margin:0;line-height:20px;height:200px;display:-webkit-box;-webkit-"
                                          "box-orient:vertical;-webkit-line-clamp:3'>%1</p>")
                               .arg(NumberedWords(200)),
                           100);
    TElement& P = ById(*Doc, QStringLiteral("p"));
    // The height decides what shows, 200px / 20px = 10 lines, while the mark stays on the third
    // line.
    EXPECT_EQ(ShownLines(P).size(), 10);
    EXPECT_EQ(MarkedLines(P), QList<int>{2});
    EXPECT_TRUE(P.SelfFlow->ClampState().FClamped);
}

TEST(LineClamp, CountCarriesOverAPageBreak)
{
    TPagedPage P(QStringLiteral("<p id='p' "
                                "style='margin:0;line-height:20px;display:-webkit-box;-webkit-box-orient:vertical;-"
                                "webkit-line-clamp:5'>%1</p>")
                     .arg(NumberedWords(60)),
                 100, 40);
    TElement& Para = ById(*P.Doc, QStringLiteral("p"));
    P.LayOut();
    EXPECT_EQ(TPagedPage::PrintedWords(Para).size() > 0, true);
    // A 40px page holds two 20px lines, so the clamp of 5 is used up as 2 + 2 + 1 over three
    // passes.
    EXPECT_EQ(Para.SelfFlow->ClampState().FClampLinesInPass, 2);
    P.Print();
    P.LayOut();
    // Lines printed on the first page are carried into this pass; a count restarted on each page
    // would never reach 5 here.
    EXPECT_EQ(Para.SelfFlow->ClampState().FClampLinesBefore, 2);
    EXPECT_EQ(Para.SelfFlow->ClampState().FClampLinesInPass, 2);
    P.Print();
    EXPECT_TRUE(P.LayOut());
    EXPECT_EQ(Para.SelfFlow->ClampState().FClampLinesInPass, 1);
    EXPECT_TRUE(Para.SelfFlow->ClampState().FClamped);
}
