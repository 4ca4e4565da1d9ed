#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/line_metrics.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Free blocks of a line, linked in order; the flow belongs to #p.
struct TLine
{
    explicit TLine(const QString& Html) : Doc(StyledDocument({}, Html)), Flow(&ById(*Doc, QStringLiteral("p"))) {}

    // A block of the element #Id (its first child for Text) with the given
    // height and ascent.
    THtLineBlock* Add(const QString& Id, bool Text, float Height, float Ascent, TVAlign VAlign = vaBaseLine)
    {
        TElement* E = &ById(*Doc, Id);
        if (Text)
            E = AsElement(E->GetNode(0));
        auto B = std::make_unique<THtLineBlock>();
        B->E = E;
        B->LogicalHeight = Height;
        B->Ascent = Ascent;
        B->VAlign = VAlign;
        if (Text)
            B->Flags = {trfText};
        if (!Blocks.empty())
            Blocks.back()->SetNextBlock(B.get());
        Blocks.push_back(std::move(B));
        return Blocks.back().get();
    }
    bool AddAll()
    {
        bool Content = false;
        for (auto& B : Blocks)
            Content = Flow.AddBlockToLineSize(&Info, B.get(), Size) || Content;
        return Content;
    }
    void Finish(bool HasText, bool HasAtomic)
    {
        Flow.FinishLineSize(&Info, Size, Blocks.front().get(), Blocks.back().get(), HasText, HasAtomic);
    }

    std::unique_ptr<THtDocument> Doc;
    TFlow Flow;
    THtLineInfo Info;
    THtLineSize Size;
    std::vector<std::unique_ptr<THtLineBlock>> Blocks;
};

}  // namespace

TEST(LinePlacement, LineHeightLeadingIsSplitInHalves)
{
    TLine L(QStringLiteral("<p id=p style=\"line-height: 24px\">text</p>"));
    L.Add(QStringLiteral("p"), true, 16, 12);
    ASSERT_TRUE(L.AddAll());
    EXPECT_FLOAT_EQ(L.Size.Inner, 24);
    L.Finish(true, false);
    EXPECT_FLOAT_EQ(L.Info.Height, 24);
    EXPECT_FLOAT_EQ(L.Info.Ascent, 12 + 4);
    EXPECT_FLOAT_EQ(L.Size.Descent, 4 + 4);
}

TEST(LinePlacement, SupAndSubMoveByAQuarterOfTheirHeight)
{
    const struct
    {
        TVAlign VAlign;
        float Ascent, Descent;
    } Cases[] = {{vaBaseLine, 12, 4}, {vaSuper, 16, 4}, {vaSub, 12, 8}, {vaMiddle, 0, 0}};
    for (const auto& C : Cases) {
        TLine L(QStringLiteral("<p id=p>text</p>"));
        L.Add(QStringLiteral("p"), true, 16, 12, C.VAlign);
        L.AddAll();
        EXPECT_FLOAT_EQ(L.Size.Ascent, C.Ascent) << C.VAlign;
        EXPECT_FLOAT_EQ(L.Size.Descent, C.Descent) << C.VAlign;
        EXPECT_FLOAT_EQ(L.Size.Inner, 16) << C.VAlign;
    }
}

TEST(LinePlacement, InlineBlockTopMarginRaisesTheLinesTopMargin)
{
    TLine L(QStringLiteral("<p id=p>a<span id=ib style=\"display: inline-block\">b</span></p>"));
    TElement& Box = ById(*L.Doc, QStringLiteral("ib"));
    Box.MarginTop = 10;
    L.Add(QStringLiteral("p"), true, 16, 12);
    L.Add(QStringLiteral("ib"), false, 30, 30);
    L.AddAll();
    EXPECT_FLOAT_EQ(L.Size.MarginAscent, 40);
    L.Finish(true, true);
    EXPECT_FLOAT_EQ(L.Info.Ascent, 30);
    EXPECT_FLOAT_EQ(L.Info.Height, 34);
    EXPECT_FLOAT_EQ(L.Info.TopMargin, 10);
    EXPECT_FLOAT_EQ(L.Info.BottomMargin, 0);
}

TEST(LinePlacement, MarksAndCollapsibleBlanksAddNothing)
{
    const struct
    {
        const char* WhiteSpace;
        THtTextRunFlag Flag;
        bool Counts;
    } Cases[] = {{"normal", trfInlineStart, false},
                 {"normal", trfInlineEnd, false},
                 {"normal", trfBlank, false},
                 {"pre-wrap", trfBlank, true},
                 {"normal", trfLineBreak, true}};
    for (const auto& C : Cases) {
        TLine L(QStringLiteral("<p id=p style=\"white-space: %1\">text</p>").arg(QLatin1String(C.WhiteSpace)));
        THtLineBlock* B = L.Add(QStringLiteral("p"), true, 16, 12);
        B->Flags.Include(C.Flag);
        EXPECT_EQ(L.AddAll(), C.Counts) << C.WhiteSpace << " " << C.Flag;
        EXPECT_FLOAT_EQ(L.Size.Inner, C.Counts ? 16 : 0);
        EXPECT_EQ(L.Size.HasContent, C.Counts);
    }
}

TEST(LinePlacement, CandidateLineExtras)
{
    THtLineSize S;
    S.Ascent = 12;
    S.Descent = 4;
    S.Inner = 20;  // 2 px of leading each side
    S.MarginAscent = 20;
    S.Outer = 40;
    float TopExtra = 0, Natural = 0;
    FinishLineMetrics(S, TopExtra, Natural);
    EXPECT_FLOAT_EQ(Natural, 16);
    // 20 - 14 = 6 above, then half of 40 - (20 + 6) = 7.
    EXPECT_FLOAT_EQ(TopExtra, 6 + 7);
}

TEST(LinePlacement, PlainTextAscentSkipsRaisedAndHiddenBlocks)
{
    TLine L(QStringLiteral("<p id=p>text</p>"));
    L.Add(QStringLiteral("p"), true, 16, 12);
    L.Add(QStringLiteral("p"), true, 40, 30, vaSuper);
    L.Add(QStringLiteral("p"), true, 50, 45)->Flags.Include(trfHidden);
    L.Add(QStringLiteral("p"), true, 20, 10);
    float Ascent = 0, Descent = 0;
    PlainTextAscentDescent(L.Blocks.front().get(), L.Blocks.back().get(), Ascent, Descent);
    EXPECT_FLOAT_EQ(Ascent, 12);
    EXPECT_FLOAT_EQ(Descent, 10);
}
