#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

namespace {

// A paged document on a surface whose view is the page band 0..1000.
std::unique_ptr<THtDocument> PageDocument(const QString& Html)
{
    StartStyleUnits();
    auto Doc = std::make_unique<THtDocument>(THtCanvasGP::StaticClass());
    Doc->ClientWidth = 800;
    Doc->ClientHeight = 1000;
    Doc->Parse(Html);
    Doc->Paged = true;
    Doc->Page = 1;
    Doc->PageWidthPixels = 800;
    Doc->PageHeightPixels = 1000;
    Doc->Surface->Scene.ClipRect = {0, 0, 800, 1000};
    return Doc;
}

// One printed text line of 18 pixels at Top inside E's own flow.
THtLineBlock* PrintedLine(TElement& E, float Top)
{
    TFlow* F = E.EnsureSelfFlow();
    TElement* Text = E.ChildElement(0);
    THtLineBlock* B = Text->LineBlocks->CreateBlock(Text);
    B->Flags = {trfText};
    B->LogicalWidth = 50;
    B->LogicalHeight = 18;
    B->Top = Top;
    F->FirstBlock = B;
    F->FirstBlocktoPrint = B;
    F->LastBlocktoPrint = nullptr;
    F->ContentRect = {0, 0, 100, Top + 18};
    E.OuterRect = {0, 0, 100, Top + 18};
    return B;
}

THtDrawInfo DrawInfoAt(float CY)
{
    THtDrawInfo DI;
    DI.CY = CY;
    return DI;
}

}  // namespace

TEST(PagedBoxes, LiftedBlockIsDroppedBackOntoItsPage)
{
    auto Doc = PageDocument(QStringLiteral("<div id='r' style='position:relative;top:-20px'>text</div>"));
    TElement& R = ById(*Doc, QStringLiteral("r"));
    PrintedLine(R, 0);
    EXPECT_FLOAT_EQ(R.RelBlockDrop(DrawInfoAt(-30)), 20);
    // Already readable: no correction.
    EXPECT_FLOAT_EQ(R.RelBlockDrop(DrawInfoAt(-10)), 0);
    // Moved by its offset it would still not show.
    EXPECT_FLOAT_EQ(R.RelBlockDrop(DrawInfoAt(-60)), 0);
    Doc->Page = 0;
    EXPECT_FLOAT_EQ(R.RelBlockDrop(DrawInfoAt(-30)), 0);
}

TEST(PagedBoxes, PushedBlockIsRaisedBackOntoItsPage)
{
    auto Doc = PageDocument(QStringLiteral("<div id='r' style='position:relative;top:20px'>text</div>"));
    Doc->Page = 0;
    TElement& R = ById(*Doc, QStringLiteral("r"));
    PrintedLine(R, 1005);
    EXPECT_FLOAT_EQ(R.RelBlockDownDrop(DrawInfoAt(0)), -20);
    EXPECT_FLOAT_EQ(R.RelBlockDrop(DrawInfoAt(0)), 0);
    PrintedLine(R, 960);
    EXPECT_FLOAT_EQ(R.RelBlockDownDrop(DrawInfoAt(0)), 0);
}

TEST(PagedBoxes, CorrectionLargerThanThePageIsNotApplied)
{
    auto Doc = PageDocument(QStringLiteral("<div id='r' style='position:relative;top:-2000px'>text</div>"));
    TElement& R = ById(*Doc, QStringLiteral("r"));
    PrintedLine(R, 0);
    EXPECT_FLOAT_EQ(R.RelBlockDrop(DrawInfoAt(-2010)), 0);
}

TEST(PagedBoxes, OnlyPlainRelativeBlocksAreDropped)
{
    for (const char* Css : {"position:relative;top:-20px;float:left", "position:absolute;top:-20px",
                            "position:relative;top:-20px;transform:scale(2)",
                            "position:relative;top:-20px;"
                            "display:inline-block"}) {
        auto Doc = PageDocument(QStringLiteral("<div id='r' style='%1'>text</div>").arg(QString::fromUtf8(Css)));
        TElement& R = ById(*Doc, QStringLiteral("r"));
        PrintedLine(R, 0);
        EXPECT_FLOAT_EQ(R.RelBlockDrop(DrawInfoAt(-30)), 0) << Css;
    }
}

TEST(PagedBoxes, NestedBlocksAreSearchedForTheFirstLine)
{
    auto Doc = PageDocument(QStringLiteral("<div id='r' style='position:relative;top:-20px'><p id='p' "
                                           "style='margin:0'>text</p></div>"));
    TElement& R = ById(*Doc, QStringLiteral("r"));
    TElement& P = ById(*Doc, QStringLiteral("p"));
    PrintedLine(P, 0);
    THtLineBlock* Box = P.LineBlocks->CreateBlock(&P);
    Box->Flags = {trfBlock};
    TFlow* F = R.EnsureSelfFlow();
    F->FirstBlocktoPrint = Box;
    F->LastBlocktoPrint = nullptr;
    R.OuterRect = {0, 0, 100, 18};
    TRectF Line;
    ASSERT_TRUE(R.RelBlockFirstLine(DrawInfoAt(-30), 0, Line));
    EXPECT_FLOAT_EQ(Line.Top, -30);
    EXPECT_FLOAT_EQ(R.RelBlockDrop(DrawInfoAt(-30)), 20);
    // The search stops at the depth limit.
    EXPECT_FALSE(R.RelBlockFirstLine(DrawInfoAt(-30), 12, Line));
}
