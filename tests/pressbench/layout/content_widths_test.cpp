/*
 * Checks the min-content and max-content widths that a TFlow derives from its blocks, using
 * hand-picked widths instead of measured text. TWidths builds a document, opens the flow of the
 * element with id p and makes blocks that point to elements by id. A test feeds the blocks in
 * document order and compares MinWidth and MaxContentWidth, either after UpdateMinMax or, where
 * adding a block should already settle them, straight after AddBlock.
 */
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The flow of #p fed with free blocks of the document's elements.
struct TWidths
{
    explicit TWidths(const QString& Html, const QString& Css = {})
        : Doc(StyledDocument(Css, Html)), Flow(&ById(*Doc, QStringLiteral("p")))
    {
        Flow.Reset();
    }
    // Makes a block without adding it, so a test can keep the pointer and look at its flags after
    // AddBlock.
    THtLineBlock* Block(const QString& Id, THtTextRunFlags Flags, float Width)
    {
        auto B = std::make_unique<THtLineBlock>();
        B->E = &ById(*Doc, Id);
        B->Flags = Flags;
        B->LogicalWidth = Width;
        Blocks.push_back(std::move(B));
        return Blocks.back().get();
    }
    // Passes on the result of AddBlock, which is false for a block the flow refuses, such as a
    // leading collapsible space.
    bool Add(const QString& Id, THtTextRunFlags Flags, float Width) { return Flow.AddBlock(Block(Id, Flags, Width)); }
    // The max-content (and min-content) width the element reports.
    void SetContent(const QString& Id, float Max, float Min = 0)
    {
        TElement& E = ById(*Doc, Id);
        // An element with a flow of its own takes both widths there; without one only ContentWidth
        // is set and Min is dropped.
        if (E.SelfFlow) {
            E.SelfFlow->MaxContentWidth = Max;
            E.SelfFlow->MinWidth = Min;
        } else
            E.ContentWidth = Max;
    }

    // Doc precedes Flow because Flow is built from an element of Doc, and members are constructed
    // in order of declaration.
    std::unique_ptr<THtDocument> Doc;
    TFlow Flow;
    // Owns the blocks, while the flow links bare pointers to them. Holding each through a
    // unique_ptr keeps its address fixed when the vector grows.
    std::vector<std::unique_ptr<THtLineBlock>> Blocks;
};

const THtTextRunFlags WordRun{trfText};
const THtTextRunFlags CollapsibleSpace{trfText, trfBlank, trfCollapsible, trfBreakAfter};

}  // namespace

TEST(BlockLines, EmptyFlowKeepsTheTextIndent)
{
    TWidths W(QStringLiteral("<p id=p style=\"text-indent: 10px\"></p>"));
    // With no blocks at all, the indent alone makes up both widths.
    W.Flow.UpdateMinMax();
    EXPECT_FLOAT_EQ(W.Flow.MinWidth, 10);
    EXPECT_FLOAT_EQ(W.Flow.MaxContentWidth, 10);
}

TEST(BlockLines, LeadingAndTrailingCollapsibleSpacesDoNotCount)
{
    TWidths W(QStringLiteral("<p id=p>x</p>"));
    THtLineBlock* Lead = W.Block(QStringLiteral("p"), CollapsibleSpace, 5);
    // A leading space is refused: it is hidden and never linked, so FirstBlock stays null.
    EXPECT_FALSE(W.Flow.AddBlock(Lead));
    EXPECT_TRUE(Lead->Flags.Has(trfHidden));
    EXPECT_EQ(W.Flow.FirstBlock, nullptr);
    EXPECT_TRUE(W.Add(QStringLiteral("p"), WordRun, 30));
    THtLineBlock* Trail = W.Block(QStringLiteral("p"), CollapsibleSpace, 5);
    // The trailing space is accepted, since a word could still follow it. Once UpdateMinMax has
    // run it is hidden and adds nothing, giving 30 and not 35, yet it remains LastBlock.
    EXPECT_TRUE(W.Flow.AddBlock(Trail));
    W.Flow.UpdateMinMax();
    EXPECT_FLOAT_EQ(W.Flow.MinWidth, 30);
    EXPECT_FLOAT_EQ(W.Flow.MaxContentWidth, 30);
    EXPECT_TRUE(Trail->Flags.Has(trfHidden));
    // Index 1 is the word, as the refused space still occupies index 0 of Blocks.
    EXPECT_EQ(W.Flow.FirstBlock, W.Blocks[1].get());
    EXPECT_EQ(W.Flow.LastBlock, Trail);
}

TEST(BlockLines, BreakOpportunitiesEndTheMinRun)
{
    TWidths W(QStringLiteral("<p id=p>x</p>"));
    W.Add(QStringLiteral("p"), WordRun, 40);
    W.Add(QStringLiteral("p"), CollapsibleSpace, 5);
    W.Add(QStringLiteral("p"), {trfText, trfBreakBefore}, 25);
    W.Flow.UpdateMinMax();
    // The space counts with the word before it, so the runs are 40 + 5 = 45 and 25, and the wider
    // one wins. Unbroken, the line is 40 + 5 + 25 = 70.
    EXPECT_FLOAT_EQ(W.Flow.MinWidth, 45);
    EXPECT_FLOAT_EQ(W.Flow.MaxContentWidth, 70);
    TWidths NoWrap(QStringLiteral("<p id=p style=\"white-space: nowrap\">x</p>"));
    NoWrap.Add(QStringLiteral("p"), WordRun, 40);
    NoWrap.Add(QStringLiteral("p"), {trfText, trfBreakBefore}, 25);
    NoWrap.Flow.UpdateMinMax();
    // Under nowrap the break opportunity is ignored, so the minimum is the whole line, 40 + 25.
    EXPECT_FLOAT_EQ(NoWrap.Flow.MinWidth, 65);
}

TEST(BlockLines, ForcedBreakAfter300PxClosesBothRuns)
{
    TWidths W(QStringLiteral("<p id=p>x<br id=b></p>"));
    W.Add(QStringLiteral("p"), WordRun, 300);
    EXPECT_TRUE(W.Add(QStringLiteral("b"), {trfLineBreak}, 0));
    // Read before UpdateMinMax on purpose: adding the line break must itself store the 300 in both
    // widths and restart both runs at 0.
    EXPECT_GE(W.Flow.MaxContentWidth, 300);
    EXPECT_GE(W.Flow.MinWidth, 300);
    EXPECT_FLOAT_EQ(W.Flow.FMinRun, 0);
    EXPECT_FLOAT_EQ(W.Flow.FMaxRun, 0);
    W.Add(QStringLiteral("p"), WordRun, 20);
    W.Flow.UpdateMinMax();
    // The second line is only 20 wide, so the maximum stays at 300 and does not become 320.
    EXPECT_FLOAT_EQ(W.Flow.MaxContentWidth, 300);
}

TEST(BlockLines, FlexRowsAddUpAndColumnsTakeTheWidest)
{
    for (const char* Direction : {"row", "column"}) {
        TWidths W(QStringLiteral("<div id=p style=\"display: flex; flex-direction: %1\"><div id=a></div>"
                                 "<div id=b></div></div>")
                      .arg(QLatin1String(Direction)));
        W.SetContent(QStringLiteral("a"), 100);
        W.SetContent(QStringLiteral("b"), 150);
        W.Add(QStringLiteral("a"), {trfBlock}, 0);
        W.Add(QStringLiteral("b"), {trfBlock}, 0);
        W.Flow.UpdateMinMax();
        // A row adds 100 + 150 = 250; a column takes the larger, 150. The blocks themselves have
        // width 0, so these numbers come from SetContent alone.
        EXPECT_FLOAT_EQ(W.Flow.MaxContentWidth, QLatin1String(Direction) == u"row" ? 250 : 150) << Direction;
    }
}

TEST(BlockLines, AWideFloatWinsOverTheLineNotTheSum)
{
    TWidths W(QStringLiteral("<p id=p>x<span id=f style=\"float: left\">y</span></p>"));
    W.SetContent(QStringLiteral("f"), 120);
    W.Add(QStringLiteral("p"), WordRun, 50);
    W.Add(QStringLiteral("f"), {trfOutofFlow}, 0);
    W.Flow.UpdateMinMax();
    // The result is the larger of 120 and 50; a sum would give 170.
    EXPECT_FLOAT_EQ(W.Flow.MaxContentWidth, 120);
}

TEST(BlockLines, SpacesBeforeABlockBoxAreRemoved)
{
    TWidths W(QStringLiteral("<div id=p>x<div id=d></div></div>"));
    W.Add(QStringLiteral("p"), WordRun, 30);
    THtLineBlock* Sp = W.Block(QStringLiteral("p"), CollapsibleSpace, 5);
    W.Flow.AddBlock(Sp);
    W.Add(QStringLiteral("d"), {trfBlock}, 0);
    // Adding the block box has to reach back to the space: it is hidden and unlinked, so the
    // word's next block is the box, and the width is 30 without a call to UpdateMinMax.
    EXPECT_TRUE(Sp->Flags.Has(trfHidden));
    EXPECT_EQ(W.Blocks[0]->NextBlock(), W.Blocks[2].get());
    EXPECT_FLOAT_EQ(W.Flow.MaxContentWidth, 30);
}

TEST(BlockLines, InlineBlockWithAClippingChildPrefersItsMaxWidth)
{
    // With a clipping child, 300 is cut to the maximum of 100, a minimum of 150 beats that
    // maximum, and 80 stays as it is below the cap. A maximum of 0.5 is not applied, and neither
    // is any maximum when the child's overflow is visible.
    const struct
    {
        const char* Overflow;
        float E, MaxW, MinW, Want;
    } Cases[] = {
        {"hidden", 300, 100, 50, 100}, {"hidden", 300, 100, 150, 150}, {"hidden", 80, 100, 50, 80},
        {"hidden", 300, 0.5f, 0, 300}, {"visible", 300, 100, 50, 300},
    };
    for (const auto& C : Cases) {
        TWidths W(
            QStringLiteral("<div id=p style=\"display: inline-block\">x<div id=c style=\"overflow: %1\"></div></div>")
                .arg(QLatin1String(C.Overflow)));
        W.Add(QStringLiteral("p"), WordRun, 20);
        W.Add(QStringLiteral("c"), {trfBlock}, 0);
        EXPECT_FLOAT_EQ(W.Flow.InlineBlockMinContent(C.E, C.MaxW, C.MinW), C.Want) << C.Overflow << " " << C.E;
    }
}

TEST(BlockLines, CellContentIsCappedByItsFixedMaxWidth)
{
    for (const char* MaxWidth : {"100px", "50%"}) {
        TWidths W(QStringLiteral("<table><tr><td id=p><div id=x style=\"max-width: %1; min-width: 20px\"></div>"
                                 "</td></tr></table>")
                      .arg(QLatin1String(MaxWidth)));
        // Without the table element classes the cell keeps another display.
        ById(*W.Doc, QStringLiteral("p")).Style()->FDisplay = dsTableCell;
        TFlow* Inner = ById(*W.Doc, QStringLiteral("x")).EnsureSelfFlow();
        Inner->MinWidth = 300;
        Inner->MaxContentWidth = 400;
        W.Add(QStringLiteral("x"), {trfBlock}, 0);
        W.Flow.UpdateMinMax();
        // A pixel maximum cuts both 300 and 400 to 100, while a percentage leaves them alone. The
        // min-width of 20px lies below each result and so changes none.
        const bool Fixed = QLatin1String(MaxWidth) == u"100px";
        EXPECT_FLOAT_EQ(W.Flow.MinWidth, Fixed ? 100 : 300) << MaxWidth;
        EXPECT_FLOAT_EQ(W.Flow.MaxContentWidth, Fixed ? 100 : 400) << MaxWidth;
    }
}

TEST(BlockLines, ClippedBoxesInContentSizedBoxesGiveTheirContentRoom)
{
    // Want is 300 where the content of the clipped box x counts towards p, and 0 where it adds
    // nothing. The zeros come from a fixed table layout, an image with a percentage max-width, and
    // an inline-block that has a set width or floats.
    const struct
    {
        const char* Html;
        float Want;
    } Cases[] = {
        // a cell of an auto-layout table sizes to the clipped content
        {"<table id=t><tr><td id=d><div id=p><div id=x style='overflow: hidden'><img id=i></div></div>", 300},
        {"<table id=t style='table-layout: fixed'><tr><td id=d><div id=p><div id=x style='overflow: hidden'>"
         "<img id=i></div></div>",
         0},
        // a fluid image would grow with the box without end
        {"<table id=t><tr><td id=d><div id=p><div id=x style='overflow: hidden'>"
         "<img id=i style='max-width: 50%'></div></div>",
         0},
        {"<table id=t><tr><td id=d><div id=p><div id=x style='overflow: hidden'>"
         "<img id=i style='max-width: 40px'></div></div>",
         300},
        // an auto-width inline-block, through fluid blocks
        {"<span id=d style='display: inline-block'><div id=p><div id=x style='overflow: hidden'><img id=i></div></div>"
         "</span><table id=t></table>",
         300},
        {"<span id=d style='display: inline-block; width: 100px'><div id=p><div id=x style='overflow: hidden'>"
         "<img id=i></div></div></span><table id=t></table>",
         0},
        {"<span id=d style='display: inline-block; float: left'><div id=p><div id=x style='overflow: hidden'>"
         "<img id=i></div></div></span><table id=t></table>",
         0},
    };
    for (const auto& C : Cases) {
        TWidths W(QLatin1String(C.Html));
        W.Doc->FInnerWidth = 800;
        // In the inline-block cases t is just an empty table beside d, so its display is left
        // alone.
        if (ById(*W.Doc, QStringLiteral("d")).Tag() == u"td") {
            // Without the table element classes the table keeps another display.
            ById(*W.Doc, QStringLiteral("d")).Style()->FDisplay = dsTableCell;
            ById(*W.Doc, QStringLiteral("t")).Style()->FDisplay = dsTable;
        }
        TElement& X = ById(*W.Doc, QStringLiteral("x"));
        TFlow* Inner = X.EnsureSelfFlow();
        Inner->MinWidth = 300;
        Inner->MaxContentWidth = 300;
        // The image block is not added to p's flow but linked by hand as the sole content of x,
        // whose widths are also set by hand.
        THtLineBlock* Image = W.Block(QStringLiteral("i"), {}, 20);
        Inner->FirstBlock = Inner->LastBlock = Image;
        W.Add(QStringLiteral("x"), {trfBlock}, 0);
        EXPECT_FLOAT_EQ(W.Flow.MinWidth, C.Want) << C.Html;
        // The image block dies with W.Blocks, which goes before Doc, so the links in x's flow are
        // cleared first. EXPECT instead of ASSERT above lets this run after a failed check too.
        Inner->FirstBlock = Inner->LastBlock = nullptr;
    }
}
