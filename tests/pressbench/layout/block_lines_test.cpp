#include "laid_out_html.h"
#include "pressbench/css/float_map.h"
#include "pressbench/layout/block_line.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The container #c (400 px wide) of Html holding the block #b; its blocks
// made by the box pass. The block line of #b is placed by #c's flow.
struct TBlockLine
{
    explicit TBlockLine(const QString& Html)
        : Doc(StyledDocument({}, Html, [](THtDocument& D) { D.ClientWidth = 400; })),
          C(ById(*Doc, QStringLiteral("c"))), B(ById(*Doc, QStringLiteral("b")))
    {
        Doc->CalcBoxes(nullptr);
        Doc->BeforeCalcLayout();
        C.FInnerWidth = 400;
        Flow = C.EnsureSelfFlow();
    }
    // A div #c styled by Style around Inner.
    TBlockLine(const QString& Style, const QString& Inner)
        : TBlockLine(QStringLiteral("<div id=c style=\"width: 400px; %1\">%2</div>").arg(Style, Inner))
    {}
    // A left (or right) float band of the container.
    void AddFloat(bool LeftSide, float Width, float Top, float Bottom)
    {
        C.FloatMap()->AddExtents(nullptr, false, LeftSide ? 0 : Width, LeftSide ? Width : 0, Bottom, Top);
    }
    bool Place()
    {
        THtLineBlock* Box = B.FirstRun();
        return Flow->CalcCurrentLine(Box, Box, false, true, 0, 400, Size);
    }
    const THtLineInfo& Line() const { return *Flow->GetCurrentLine(); }

    std::unique_ptr<THtDocument> Doc;
    TElement& C;
    TElement& B;
    TFlow* Flow = nullptr;
    THtLineSize Size;
};

}  // namespace

TEST(BlockLines, HorizontalPlacementOfBlockBoxes)
{
    const struct
    {
        const char* Owner;
        const char* Inner;
        float Left;
    } Cases[] = {
        {"", "<div id=b style=\"width: 100px; margin: 0 auto\">x</div>", 150},
        {"", "<div id=b style=\"width: 100px; margin-left: auto\">x</div>", 300},
        {"", "<div id=b style=\"width: 100px\">x</div>", 0},
        // a plain div's text alignment does not move block children
        {"text-align: center", "<div id=b style=\"width: 100px\">x</div>", 0},
        // an rtl container puts a block without auto margins at its right
        {"direction: rtl", "<div id=b style=\"width: 100px\">x</div>", 300},
        {"direction: rtl", "<div id=b style=\"width: 100px; margin-right: auto\">x</div>", 0},
    };
    for (const auto& C : Cases) {
        TBlockLine L(QLatin1String(C.Owner), QLatin1String(C.Inner));
        L.Place();
        EXPECT_TRUE(L.Line().IsBlock) << C.Inner;
        EXPECT_EQ(L.Line().Width, 100) << C.Owner << C.Inner;
        EXPECT_FLOAT_EQ(L.B.OuterRect.Left, C.Left) << C.Owner << " " << C.Inner;
    }
}

TEST(BlockLines, OwnersThatPassTheirAlignmentOn)
{
    const char* Owners[] = {
        "<div id=c style=\"width: 400px; text-align: center\" align=center>%1</div>",
        "<center id=c style=\"width: 400px\">%1</center>",
    };
    for (const char* Owner : Owners) {
        TBlockLine L(QString::fromLatin1(Owner).arg(QStringLiteral("<div id=b style=\"width: 100px\">x</div>")));
        L.Place();
        EXPECT_FLOAT_EQ(L.B.OuterRect.Left, 150) << Owner;
    }
}

TEST(BlockLines, CentredTableByItsAlignAttribute)
{
    const struct
    {
        const char* Inner;
        THAlign Align;
    } Cases[] = {
        {"<div id=b align=center style=\"width: 100px\">x</div>", thLeft},
        {"<div id=b align=center style=\"width: 100px\">x</div>", thCenter},
        {"<div id=b style=\"width: 100px\">x</div>", thLeft},
    };
    bool Table = false;
    for (const auto& C : Cases) {
        TBlockLine L({}, QLatin1String(C.Inner));
        // The box as a table, as the table model lays it out.
        L.B.Style()->FDisplay = Table ? dsTable : dsBlock;
        Table = !Table;
        L.Place();
        EXPECT_EQ(L.Line().Align, C.Align) << C.Inner;
    }
}

TEST(BlockLines, NewFormattingContextBesideALeftFloat)
{
    const struct
    {
        const char* Style;
        float Y, Left, Width;
        qint32 LeftOffset;
    } Cases[] = {
        // narrowed to the room beside the float
        {"overflow: hidden", 0, 100, 300, 100},
        // too wide for the room: moved below the float
        {"overflow: hidden; min-width: 350px", 200, 0, 400, 0},
        // an ordinary block ignores the float
        {"", 0, 0, 400, 0},
    };
    for (const auto& C : Cases) {
        TBlockLine L({}, QStringLiteral("<div id=b style=\"height: 20px; %1\">x</div>").arg(QLatin1String(C.Style)));
        L.AddFloat(true, 100, 0, 200);
        L.Place();
        EXPECT_FLOAT_EQ(L.Line().Y, C.Y) << C.Style;
        EXPECT_EQ(L.Line().LeftOffset, C.LeftOffset) << C.Style;
        EXPECT_FLOAT_EQ(L.B.OuterRect.Left, C.Left) << C.Style;
        EXPECT_FLOAT_EQ(L.B.OuterRect.Top, C.Y) << C.Style;
        EXPECT_EQ(L.Line().Width, qint32(C.Width)) << C.Style;
    }
}

TEST(BlockLines, ClearanceMovesTheBlockBelowTheFloats)
{
    const struct
    {
        const char* Clear;
        float Y;
    } Cases[] = {{"both", 120}, {"left", 120}, {"right", 0}, {"none", 0}};
    for (const auto& C : Cases) {
        TBlockLine L({},
                     QStringLiteral("<div id=b style=\"height: 20px; clear: %1\">x</div>").arg(QLatin1String(C.Clear)));
        L.AddFloat(true, 100, 0, 120);
        L.Place();
        EXPECT_FLOAT_EQ(L.Line().Y, C.Y) << C.Clear;
        EXPECT_FLOAT_EQ(L.B.OuterRect.Top, C.Y) << C.Clear;
        EXPECT_FLOAT_EQ(L.Flow->FCurY, C.Y) << C.Clear;
    }
}

TEST(BlockLines, HeightAndBottomMargins)
{
    const struct
    {
        const char* Margin;
        float Height, BottomMargin;
    } Cases[] = {
        {"margin: 0", 50, 0},
        {"margin: 0 0 10px", 60, 0},
        {"margin: 0 0 -10px", 50, -10},
        // a negative top margin pulls what follows up as well
        {"margin: -10px 0 -5px", 50, -15},
    };
    for (const auto& C : Cases) {
        TBlockLine L({}, QStringLiteral("<div id=b style=\"height: 50px; %1\">x</div>").arg(QLatin1String(C.Margin)));
        L.Place();
        EXPECT_FLOAT_EQ(L.Line().Height, C.Height) << C.Margin;
        EXPECT_FLOAT_EQ(L.Line().BottomMargin, C.BottomMargin) << C.Margin;
        EXPECT_FLOAT_EQ(L.Flow->FContentBottom, C.Height + C.BottomMargin) << C.Margin;
        EXPECT_FLOAT_EQ(L.B.FirstRun()->Top, 0) << C.Margin;
    }
}

TEST(BlockLines, NeededWidthBesideFloats)
{
    const struct
    {
        const char* Style;
        float Need;
    } Cases[] = {
        {"", 0},
        {"width: 120px", 120},
        {"width: 50%", 200},
        {"width: 300px; max-width: 150px", 150},
        {"width: 30px; min-width: 80px", 80},
    };
    for (const auto& C : Cases) {
        TBlockLine L({}, QStringLiteral("<div id=b style=\"%1\">x</div>").arg(QLatin1String(C.Style)));
        EXPECT_FLOAT_EQ(NeededWidthBesideFloats(&L.B, 400), C.Need) << C.Style;
    }
}

TEST(BlockLines, LaidOutThroughTheDocument)
{
    const struct
    {
        const char* Html;
        float Left, Top, Width;
    } Cases[] = {
        {"<div id=b style=\"width: 100px; height: 10px; margin: 0 auto\"></div>", 150, 0, 100},
        {"<div style=\"height: 30px\"></div><div id=b style=\"width: 100px; height: 10px; margin-left: auto\"></div>",
         300, 30, 100},
        // sibling margins collapse to the larger one: the margin box of #b
        // starts 10 px into the 20 px margin, its border box at 50
        {"<div style=\"height: 30px; margin-bottom: 20px\"></div><div id=b style=\"height: 10px; margin-top: 10px\">"
         "</div>",
         0, 40, 400},
        // a new formatting context beside a float is narrowed
        {"<div style=\"float: left; width: 100px; height: 50px\"></div><div id=b style=\"overflow: hidden; height: "
         "20px\"></div>",
         100, 0, 300},
        {"<div style=\"float: left; width: 100px; height: 50px\"></div><div id=b style=\"clear: left; height: "
         "20px\"></div>",
         0, 50, 400},
        // clearance puts the border box below the float, the margin box
        // starts its margin above it
        {"<div style=\"height: 10px\"></div><div style=\"float: left; width: 100px; height: 50px\"></div><div "
         "id=b style=\"clear: left; height: 20px; margin-top: 10px\"></div>",
         0, 50, 400},
        // a margin that already reaches below the float needs no clearance
        {"<div style=\"height: 10px\"></div><div style=\"float: left; width: 100px; height: 50px\"></div><div "
         "id=b style=\"clear: left; height: 20px; margin-top: 80px\"></div>",
         0, 10, 400},
        // after a block with a negative top margin the next one follows
        // its border box
        {"<div style=\"height: 30px\"></div><div style=\"height: 20px; margin-top: -10px\"></div><div id=b "
         "style=\"height: 10px\"></div>",
         0, 40, 400},
    };
    for (const auto& C : Cases) {
        auto Doc = LaidOutHtml(QLatin1String(C.Html));
        const TElement& B = ById(*Doc, QStringLiteral("b"));
        EXPECT_NEAR(B.OuterRect.Left, C.Left, 0.5) << C.Html;
        EXPECT_NEAR(B.OuterRect.Top, C.Top, 0.5) << C.Html;
        EXPECT_NEAR(B.OuterRect.Right - B.OuterRect.Left, C.Width, 0.5) << C.Html;
    }
}

TEST(BlockLines, TextLinesThroughTheDocument)
{
    const struct
    {
        const char* Style;
        bool RightEdgeAt200, LeftEdgeAt0;
    } Cases[] = {
        {"text-align: right", true, false},
        {"text-align: left", false, true},
        {"text-align: justify", true, true},
    };
    for (const auto& C : Cases) {
        auto Doc = LaidOutHtml(QStringLiteral("<p id=p style=\"margin: 0; width: 200px; %1\">%2</p>")
                                   .arg(QLatin1String(C.Style), QStringLiteral("word ").repeated(20)));
        TFlow* F = ById(*Doc, QStringLiteral("p")).SelfFlow.get();
        ASSERT_TRUE(F) << C.Style;
        ASSERT_GE(F->LineCount(), 3) << C.Style;
        // the first line: its first and its last word
        const THtLineInfo* L = F->GetLine(0);
        const THtLineBlock* First = L->FirstBox;
        const THtLineBlock* Last = First;
        for (const THtLineBlock* B = First; B && B->Line == 0; B = B->NextBlock())
            if (!B->Flags.Has(trfSpace))
                Last = B;
        EXPECT_EQ(std::abs(Last->Left + Last->LogicalWidth - 200) < 0.5f, C.RightEdgeAt200) << C.Style;
        EXPECT_EQ(std::abs(First->Left) < 0.5f, C.LeftEdgeAt0) << C.Style;
        EXPECT_FLOAT_EQ(F->GetLine(1)->Y, L->Y + L->Height) << C.Style;
    }
}

TEST(BlockLines, TopMarginsAtAPageBreak)
{
    // In a bordered container the margin does not collapse away; the flow
    // stands at 20 px when the block's line starts, on page 1.
    const struct
    {
        const char* Case;
        qint32 BreakPage, StartPage;
        float Y, Height;
    } Cases[] = {
        {"margin at the break is dropped", 3, -1, 20, 50},
        {"margin elsewhere is kept", 0, -1, 20, 70},
        // a block that started on an earlier page continues without it
        {"continuation", 0, 0, 0, 70},
    };
    for (const auto& C : Cases) {
        TBlockLine L(QStringLiteral("border-top: 1px solid"),
                     QStringLiteral("<div id=b style=\"height: 50px; margin-top: 20px\">x</div>"));
        L.Doc->Paged = true;
        L.Doc->Page = 1;
        L.B.EnsureSelfFlow();
        L.B.EditRare().FMarginBreakPage = C.BreakPage;
        L.B.StartPage = C.StartPage;
        L.Flow->FCurY = 20;
        L.Place();
        EXPECT_FLOAT_EQ(L.Line().Y, C.Y) << C.Case;
        EXPECT_FLOAT_EQ(L.Line().Height, C.Height) << C.Case;
    }
}
