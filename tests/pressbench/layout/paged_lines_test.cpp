// Page decisions of the line pass, page by page over small documents.

#include "paged_page.h"
#include "paged_test_document.h"
#include "style_test_document.h"

#include "pressbench/layout/document.h"
#include "pressbench/layout/flow.h"

#include <gtest/gtest.h>

namespace {

// The bottom of the last line E's flow shows on this page, on the surface.
float PrintedBottom(const TElement& E)
{
    // E must already have a flow of its own, since the pointer is used unchecked.
    const TFlow* F = E.SelfFlow.get();
    float Bottom = 0;
    for (const THtLineBlock* B = F->FirstBlocktoPrint; B && B != F->LastBlocktoPrint; B = B->NextBlock()) {
        // A block whose Line is outside the flow's lines has no entry in FLines to read, so it is
        // passed over.
        if (B->Line >= 0 && B->Line < F->LineCount()) {
            const THtLineInfo& L = F->FLines[std::size_t(B->Line)];
            Bottom = std::max(Bottom, L.Y + L.Height);
        }
        // LastBlocktoPrint is the block after the last printed one; this stop ends the walk at the
        // flow's own last block, once that block has been counted.
        if (B == F->LastBlock)
            break;
    }
    // Line positions count from the inner top of E, so both offsets are needed to compare with the
    // page bottom. With no line printed the result is that inner top.
    return E.GetSurfaceTop() + E.InnerRect().Top + Bottom;
}

}  // namespace

TEST(PagedLines, LongTextRunsOverPagesAndEveryWordPrintsOnce)
{
    TPagedPage P(QStringLiteral("<p id='p' style='margin:0'>%1</p>").arg(NumberedWords(120)), 200, 120);
    TElement& Para = ById(*P.Doc, QStringLiteral("p"));
    QStringList All;
    int Pages = 0;
    // LayOut answers true on the page that finishes the document, and Print follows each layout
    // before the next one. The limit of 40 ends the loop if a page makes no progress.
    for (bool Done = false; !Done && Pages < 40; ++Pages) {
        Done = P.LayOut();
        const QStringList Shown = TPagedPage::PrintedWords(Para);
        EXPECT_FALSE(Shown.isEmpty()) << "page " << Pages;
        // Half a pixel is allowed for rounding of the line positions.
        EXPECT_LE(PrintedBottom(Para), P.Doc->PageBottom() + 0.5f) << "page " << Pages;
        All << Shown;
        P.Print();
    }
    // Three pages guarantee a middle one that both starts and ends inside the paragraph.
    EXPECT_GE(Pages, 3);
    // Comparing the joined words with the source catches a word lost at a break, one printed on
    // both pages, and a wrong order.
    EXPECT_EQ(All.join(u' '), NumberedWords(120));
}

// A page starts with every box drawn, ::before and ::after boxes too: an
// inline-block one that missed it ended its line.
TEST(PagedLines, GeneratedInlineBlocksShareTheirLine)
{
    auto Doc = PrintDocument(QStringLiteral("<div id=g>text</div><div id=s><span style='display:inline-block'>box"
                                            "</span> text</div>"),
                             QStringLiteral("#g:before { content: 'box'; display: inline-block }"));
    Doc->GeneratePagesForPrint();
    // The div with a real inline-block span gives the height to expect. If the generated box ended
    // its line, the other div would be a line taller.
    const float Single =
        ById(*Doc, QStringLiteral("s")).BorderRect().Bottom - ById(*Doc, QStringLiteral("s")).BorderRect().Top;
    const TRectF G = ById(*Doc, QStringLiteral("g")).BorderRect();
    EXPECT_FLOAT_EQ(G.Bottom - G.Top, Single);
}

TEST(PagedLines, ForcedBreakBeforeStartsANewPage)
{
    // Two short lines fit easily on 400 px, so the page can end after the first one only because
    // of the style.
    TPagedPage P(QStringLiteral("<p id='a' style='margin:0'>first</p>"
                                "<p id='b' style='margin:0;page-break-before:always'>second</p>"),
                 300, 400);
    EXPECT_FALSE(P.LayOut());
    EXPECT_EQ(TPagedPage::PrintedWords(ById(*P.Doc, QStringLiteral("a"))), QStringList{QStringLiteral("first")});
    EXPECT_EQ(P.Doc->ForcedPageMark, 1);
    P.Print();
    EXPECT_TRUE(P.LayOut());
    EXPECT_EQ(TPagedPage::PrintedWords(ById(*P.Doc, QStringLiteral("b"))), QStringList{QStringLiteral("second")});
}

TEST(PagedLines, AvoidInsideMovesTheParagraphWholeElseItSplits)
{
    for (const bool Avoid : {true, false}) {
        // The first paragraph takes 80 of the 120 px. The 40 px left hold some of the sixteen
        // words but not all of them, so the second paragraph has to split or move.
        TPagedPage P(QStringLiteral("<p id='a' style='margin:0;height:80px'>top</p>"
                                    "<p id='b' style='margin:0;%1'>%2</p>")
                         .arg(Avoid ? QStringLiteral("page-break-inside:avoid") : QString(), NumberedWords(16)),
                     200, 120);
        TElement& B = ById(*P.Doc, QStringLiteral("b"));
        EXPECT_FALSE(P.LayOut());
        const QStringList First = TPagedPage::PrintedWords(B);
        // With avoid, nothing of the paragraph may show on the first page; without it, some words
        // must.
        EXPECT_EQ(First.isEmpty(), Avoid);
        P.Print();
        EXPECT_TRUE(P.LayOut());
        // Both ways the two pages together print each word once; only the place of the break
        // differs.
        EXPECT_EQ((First + TPagedPage::PrintedWords(B)).join(u' '), NumberedWords(16)) << Avoid;
    }
}

TEST(PagedLines, ALineThatFitsNoPageStaysOnAnEmptyPage)
{
    // A 40 px font on a 20 px page fits nowhere. Moving the line on would meet the same page again
    // without end, so it is printed here and the document is finished in one page.
    TPagedPage P(QStringLiteral("<p id='p' style='margin:0;font-size:40px'>big</p>"), 300, 20);
    EXPECT_TRUE(P.LayOut());
    EXPECT_EQ(TPagedPage::PrintedWords(ById(*P.Doc, QStringLiteral("p"))), QStringList{QStringLiteral("big")});
}

TEST(PagedLines, ReplacedBlockMovesToTheNextPageWithItsReason)
{
    // The paragraph leaves 70 of 120 px. The image of 100 px does not fit there but does fit an
    // empty page, so it moves on whole.
    TPagedPage P(QStringLiteral("<p style='margin:0;height:50px'>x</p>"
                                "<img id='i' width='40' height='100' style='display:block'>"),
                 300, 120);
    EXPECT_FALSE(P.LayOut());
    EXPECT_EQ(P.Doc->ReplacedPageBreakCount, 1);
    EXPECT_EQ(P.Doc->ReplacedPageBreakInfo, QStringLiteral("<img> 100 px tall did not fit the 70 px left on the page"));
    P.Print();
    EXPECT_TRUE(P.LayOut());
    // The second page places the image without counting another break.
    EXPECT_EQ(P.Doc->ReplacedPageBreakCount, 1);
}

TEST(PagedLines, TopMarginsDropAtTheBreak)
{
    // The margin of 90 px leaves 10 px of the page, too little for the line, so the break falls
    // between the margin and the text.
    TPagedPage P(QStringLiteral("<p id='p' style='margin:90px 0 0'>line</p>"), 300, 100);
    TElement& Para = ById(*P.Doc, QStringLiteral("p"));
    EXPECT_FALSE(P.LayOut());
    EXPECT_TRUE(TPagedPage::PrintedWords(Para).isEmpty());
    // The mark of this page is kept on the paragraph, which ties the dropped margin to the break
    // that caused it.
    EXPECT_EQ(Para.Rare().FMarginBreakPage, P.Doc->PageMark());
    P.Print();
    EXPECT_TRUE(P.LayOut());
    EXPECT_EQ(TPagedPage::PrintedWords(Para), QStringList{QStringLiteral("line")});
    // The text starts at the very top of the second page; had the margin been applied again it
    // would start at 90.
    EXPECT_NEAR(Para.GetSurfaceTop() + Para.InnerRect().Top, 0, 0.5f);
}

TEST(PagedLines, ShortFloatCrossingThePageBottomWaits)
{
    // The float would reach from 90 to 140 on a page of 120 px, yet its 50 px fit on a page of
    // their own, so it waits for the next one.
    TPagedPage P(QStringLiteral("<div id='d' style='margin:0'><p style='margin:0;height:90px'>x</p>"
                                "<div id='f' style='float:left;width:40px;height:50px'></div>after</div>"),
                 300, 120);
    TElement& Float = ById(*P.Doc, QStringLiteral("f"));
    EXPECT_FALSE(P.LayOut());
    // The deferral is noted with the mark of the page that put the float off.
    EXPECT_EQ(Float.Rare().FFloatDeferPage, P.Doc->PageMark());
    P.Print();
    EXPECT_TRUE(P.LayOut());
    EXPECT_NEAR(Float.GetSurfaceTop() + Float.OuterRect.Top, 0, 0.5f);
}

TEST(PagedLines, ForcedBreakAfterEndsThePageAfterTheBlock)
{
    TPagedPage P(QStringLiteral("<p id='a' style='margin:0;page-break-after:always'>first</p>"
                                "<p id='b' style='margin:0'>second</p>"),
                 300, 400);
    TElement& B = ById(*P.Doc, QStringLiteral("b"));
    // Both paragraphs would fit on 400 px, so an unfinished document here comes from the break
    // alone.
    EXPECT_FALSE(P.LayOut());
    // The body stops before the second paragraph.
    EXPECT_EQ(P.Doc->BodyElement->SelfFlow->LastBlocktoPrint, B.FirstRun());
    EXPECT_EQ(P.Doc->ForcedPageMark, 1);
    P.Print();
    EXPECT_TRUE(P.LayOut());
    EXPECT_EQ(TPagedPage::PrintedWords(B), QStringList{QStringLiteral("second")});
}

TEST(PagedLines, FloatWithoutProgressIsDrawnWhereItIs)
{
    TPagedPage P(QStringLiteral("<div id='d' style='margin:0'><p style='margin:0;height:90px'>x</p>"
                                "<div id='f' style='float:left;width:40px;height:50px'></div>after</div>"),
                 300, 120);
    TElement& Float = ById(*P.Doc, QStringLiteral("f"));
    // Marked on the page before with the same pending content.
    Float.EditRare().FFloatPageMark = 2;
    // Mark 2 belongs to page -1, the one before the first layout. An equal pending mark says the
    // float got no further since then, so putting it off again could go on forever.
    Float.EditRare().FFloatProgressMark = Float.PagedPendingMark();
    P.LayOut();
    EXPECT_EQ(Float.Rare().FFloatDeferPage, 0);
    EXPECT_TRUE(Float.Flags.Has(efCompletelyDrawn));
    // The float stays at 90 and runs past the page bottom at 120, which is the price of not
    // waiting once more.
    EXPECT_NEAR(Float.GetSurfaceTop() + Float.OuterRect.Top, 90, 0.5f);
}

TEST(PagedLines, InlineBoxCutByThePageEndsItsLine)
{
    // The box starts with 30 px left on the page and its thirty words, at 100 px wide, need more
    // lines than that.
    TPagedPage P(QStringLiteral("<p style='margin:0;height:90px'>x</p><div id='d'>"
                                "<span id='ib' style='display:inline-block;width:100px'>%1</span> tail</div>")
                     .arg(NumberedWords(30)),
                 300, 120);
    EXPECT_FALSE(P.LayOut());
    EXPECT_FALSE(ById(*P.Doc, QStringLiteral("ib")).Flags.Has(efCompletelyDrawn));
    // The tail stands after the box on the same line, so it may not print while part of the box is
    // still to come.
    EXPECT_FALSE(TPagedPage::PrintedWords(ById(*P.Doc, QStringLiteral("d"))).contains(QStringLiteral("tail")));
}

// An inline box that a page holds moves on with its line: one after text
// that does not fit below it, and one whose first line the page would cut
// (only its top edge would stay on the page).
TEST(PagedLines, InlineBoxesMoveOnWithTheirLines)
{
    // In the first case 30 px are left and the box alone needs 60. In the second 10 px are left,
    // and the padding of 4 leaves 6, less than a line of text.
    const char* const Cases[] = {
        "<p style='margin:0;height:90px'>x</p><div id='d'>before "
        "<span id='ib' style='display:inline-block;width:100px;height:60px'>%1</span> tail</div>",
        "<p style='margin:0;height:110px'>x</p><div id='d'>"
        "<span id='ib' style='display:inline-block;padding-top:4px'>%1</span> tail</div>",
    };
    for (const char* Html : Cases) {
        TPagedPage P(QString::fromLatin1(Html).arg(NumberedWords(3)), 300, 120);
        EXPECT_FALSE(P.LayOut()) << Html;
        TElement& D = ById(*P.Doc, QStringLiteral("d"));
        // The end of the printed range is exclusive, so equal ends mean an empty range.
        EXPECT_EQ(D.SelfFlow->FirstBlocktoPrint, D.SelfFlow->LastBlocktoPrint) << "nothing on the first page: " << Html;
        P.Print();
        EXPECT_TRUE(P.LayOut()) << Html;
        TElement& IB = ById(*P.Doc, QStringLiteral("ib"));
        EXPECT_TRUE(IB.Flags.Has(efCompletelyDrawn)) << Html;
        EXPECT_EQ(TPagedPage::PrintedWords(IB),
                  QStringList({QStringLiteral("w1"), QStringLiteral("w2"), QStringLiteral("w3")}))
            << Html;
        EXPECT_TRUE(TPagedPage::PrintedWords(D).contains(QStringLiteral("tail"))) << Html;
        EXPECT_NEAR(IB.GetSurfaceTop(), 0, 1) << Html;
    }
}

// With nothing before it on the page, the line of an inline box stays
// there: the box's own text is no content before the line, and moving the
// line on would give every page the same start.
TEST(PagedLines, InlineBoxBelowAPaddingThatFillsThePageStaysOnIt)
{
    // The padding takes 110 of the 120 px. It pushes the box down but is no content, so the line
    // has nothing before it that would justify moving on.
    TPagedPage P(QStringLiteral("<div id='d' style='padding-top:110px'>"
                                "<span id='ib' style='display:inline-block;padding:2px'>w1</span></div>"),
                 300, 120);
    EXPECT_TRUE(P.LayOut());
    EXPECT_EQ(TPagedPage::PrintedWords(ById(*P.Doc, QStringLiteral("ib"))), QStringList{QStringLiteral("w1")});
}

TEST(PagedLines, TallFloatSplitsAtThePageBottom)
{
    // Unlike the short float that waits, this one has text that can be divided, so it starts in
    // the 60 px left and goes on over the following pages.
    TPagedPage P(QStringLiteral("<div style='margin:0'><p style='margin:0;height:60px'>x</p>"
                                "<div id='f' style='float:left;width:120px'>%1</div>after</div>")
                     .arg(NumberedWords(30)),
                 300, 120);
    TElement& Float = ById(*P.Doc, QStringLiteral("f"));
    EXPECT_FALSE(P.LayOut());
    EXPECT_FALSE(Float.Flags.Has(efCompletelyDrawn));
    EXPECT_EQ(Float.Rare().FFloatSplitPage, P.Doc->PageMark());
    QStringList Shown = TPagedPage::PrintedWords(Float);
    EXPECT_FALSE(Shown.isEmpty());
    // The bound of six pages ends the loop if the float never gets finished; the comparison after
    // it then fails on the missing words.
    for (int Page = 1; Page < 6 && !Float.Flags.Has(efCompletelyDrawn); ++Page) {
        P.Print();
        P.LayOut();
        Shown << TPagedPage::PrintedWords(Float);
    }
    EXPECT_EQ(Shown.join(u' '), NumberedWords(30));
}

// The spaces hung at the line ends of a page count with their width again
// on the pages after it, and laying a page out twice gives the same lines.
TEST(PagedLines, HungSpacesOfEarlierPagesGetTheirWidthBack)
{
    for (const QString& Align : {QStringLiteral("left"), QStringLiteral("justify")}) {
        TPagedPage P(QStringLiteral("<p id='p' style='margin:0;text-align:%1'>%2</p>").arg(Align, NumberedWords(150)),
                     160, 90);
        TElement& Para = ById(*P.Doc, QStringLiteral("p"));
        // The flow is taken before the first layout and used on each page, so it must exist by now
        // and stay the same object.
        const TFlow* F = Para.SelfFlow.get();
        QStringList All;
        int Pages = 0;
        for (bool Done = false; !Done && Pages < 60; ++Pages) {
            Done = P.LayOut();
            const QStringList Shown = TPagedPage::PrintedWords(Para);
            std::vector<float> Lefts;
            for (const THtLineBlock* B = F->FirstBlocktoPrint; B && B != F->LastBlocktoPrint; B = B->NextBlock())
                Lefts.push_back(B->Left);
            // These are the blocks that earlier pages printed. A hanging mark or a negative width
            // left on one of them would carry over into the lines laid out later.
            for (const THtLineBlock* B = F->FirstBlock; B && B != F->FirstBlocktoPrint; B = B->NextBlock()) {
                EXPECT_FALSE(B->HangMark) << Align.toStdString() << " page " << Pages;
                if (B->Flags.Has(trfSpace)) {
                    EXPECT_GE(B->LogicalWidth, 0) << Align.toStdString() << " page " << Pages;
                }
            }
            // Stepping Page back makes LayOut take the same page again. This comes before Print,
            // so the page is printed once, from the second layout.
            --P.Doc->Page;
            EXPECT_EQ(P.LayOut(), Done);
            EXPECT_EQ(TPagedPage::PrintedWords(Para), Shown) << Align.toStdString() << " page " << Pages;
            std::vector<float> Again;
            for (const THtLineBlock* B = F->FirstBlocktoPrint; B && B != F->LastBlocktoPrint; B = B->NextBlock())
                Again.push_back(B->Left);
            // The positions are compared exactly: the same input must give the same floats, and a
            // small drift would be a leftover of the first pass.
            EXPECT_EQ(Again, Lefts) << Align.toStdString() << " page " << Pages;
            All << Shown;
            P.Print();
        }
        EXPECT_GE(Pages, 4);
        EXPECT_EQ(All.join(u' '), NumberedWords(150));
    }
}

namespace {

// Words of changing lengths, so that justified lines stretch differently.
QString UnevenWords(int N)
{
    QStringList W;
    // Each word gets i % 7 letters added, so w6 has six, w7 none and w8 one.
    for (int i = 1; i <= N; ++i)
        W << QStringLiteral("w%1").arg(i) + QString(i % 7, u'x');
    return W.join(u' ');
}

struct TPrintedBlock
{
    QString Text;
    float Left = 0;
    float Top = 0;
    float Width = 0;
    // Floats are compared exactly on purpose, since both layouts are expected to reach the same
    // values.
    bool operator==(const TPrintedBlock&) const = default;
};

std::vector<TPrintedBlock> PrintedBlocks(const TFlow& F)
{
    // The values are copied because the second layout works on the same blocks and would change
    // what a pointer shows.
    std::vector<TPrintedBlock> Blocks;
    for (const THtLineBlock* B = F.FirstBlocktoPrint; B && B != F.LastBlocktoPrint; B = B->NextBlock()) {
        Blocks.push_back({B->IsText() ? B->Text() : QString(), B->Left, B->Top, B->LogicalWidth});
        if (B == F.LastBlock)
            break;
    }
    return Blocks;
}

}  // namespace

// The walks that give justified spaces their widths back and take hanging
// marks back stop where the pass before ended: each page gives the same
// blocks at the same places as when the walks cover the whole chain.
TEST(PagedLines, JustifiedPagesMatchFullWalksOfTheChain)
{
    // The cases are one plain run of text, a run cut by a bold part with extra word spacing, and
    // 900 letters without a space that break anywhere, followed by a forced line end and normal
    // words.
    const QString Cases[] = {
        QStringLiteral("<p id='p' style='margin:0;text-align:justify'>%1</p>").arg(UnevenWords(700)),
        QStringLiteral("<p id='p' style='margin:0;text-align:justify;word-spacing:3px'>%1 <b>%2</b> %3</p>")
            .arg(UnevenWords(300), UnevenWords(80), UnevenWords(300)),
        QStringLiteral("<p id='p' style='margin:0;text-align:justify;word-break:break-all'>%1<br>%2</p>")
            .arg(QString(900, u'q'), UnevenWords(500)),
    };
    for (const QString& Html : Cases) {
        TPagedPage P(Html, 170, 110);
        TElement& Para = ById(*P.Doc, QStringLiteral("p"));
        TFlow* F = Para.SelfFlow.get();
        int Pages = 0;
        for (bool Done = false; !Done && Pages < 200; ++Pages) {
            Done = P.LayOut();
            const std::vector<TPrintedBlock> Shown = PrintedBlocks(*F);
            for (const THtLineBlock* B = F->FirstBlock; B && B != F->FirstBlocktoPrint; B = B->NextBlock())
                EXPECT_FALSE(B->HangMark) << "page " << Pages;
            // The same page again, with every walk over the whole chain.
            --P.Doc->Page;
            // Without the logs the next layout cannot stop early, which makes it the reference. If
            // the short walk had missed a stretched space, its width would shift the blocks after
            // it and the lists would differ.
            F->MarkLogs.reset();
            EXPECT_EQ(P.LayOut(), Done);
            EXPECT_TRUE(PrintedBlocks(*F) == Shown) << "page " << Pages;
            P.Print();
        }
        // Ten pages give the short walks enough earlier passes to build on; reaching 200 would
        // mean the loop was stopped by its limit.
        EXPECT_GE(Pages, 10);
        EXPECT_LT(Pages, 200);
    }
}
