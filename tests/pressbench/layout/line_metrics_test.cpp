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

TEST(LinePlacement, ZeroLineHeightLengthClosesTheLine)
{
    // A line-height of 0 as a length is one of its own, not an undeclared
    // one; a unitless 0 is normal, so the text keeps its own 16 px.
    const struct
    {
        const char* LineHeight;
        float Height;
    } Cases[] = {{"0px", 0}, {"0%", 0}, {"0em", 0}, {"1px", 1}, {"0", 16}};
    for (const auto& C : Cases) {
        TLine L(QStringLiteral("<p id=p style=\"line-height: %1\">text</p>").arg(QLatin1String(C.LineHeight)));
        L.Add(QStringLiteral("p"), true, 16, 12);
        ASSERT_TRUE(L.AddAll());
        L.Finish(true, false);
        EXPECT_NEAR(L.Info.Height, C.Height, 0.01) << C.LineHeight;
    }
}

TEST(LinePlacement, ALineHeightBelowTheFontsKeepsTheBaselineAtItsHalfLeading)
{
    // The baseline sits half the line-height above the middle of the
    // glyphs, however small the line-height: glyphs then stand out of the
    // line box rather than the baseline moving to its top.
    float Offset = 0;
    for (const float LineHeight : {24.0f, 6.0f, 1.0f, 0.0f}) {
        TLine L(QStringLiteral("<p id=p style=\"line-height: %1px\">text</p>").arg(double(LineHeight)));
        L.Add(QStringLiteral("p"), true, 16, 12);
        ASSERT_TRUE(L.AddAll());
        L.Finish(true, false);
        EXPECT_NEAR(L.Info.Height, LineHeight, 0.01) << LineHeight;
        if (LineHeight == 24.0f)
            Offset = L.Info.Ascent - LineHeight / 2;
        EXPECT_NEAR(L.Info.Ascent - LineHeight / 2, Offset, 0.01) << LineHeight;
    }
}

TEST(LinePlacement, SupAndSubShiftFollowTheSurroundingFont)
{
    // The surrounding font is 30 px: a sup rises 30 / 3 + 1, a sub drops 30 / 5 + 1.
    const struct
    {
        const char* Id;
        TVAlign VAlign;
        float Raise, Ascent, Descent;
    } Cases[] = {{"p", vaBaseLine, 0, 12, 4},
                 {"up", vaSuper, 11, 12 + 11, 4},
                 {"down", vaSub, -7, 12, 4 + 7},
                 {"p", vaMiddle, 0, 0, 0}};
    for (const auto& C : Cases) {
        TLine L(QStringLiteral("<p id=p style=\"font-size: 30px\">x<sup id=up>2</sup><sub id=down>2</sub></p>"));
        const THtLineBlock* B = L.Add(QLatin1String(C.Id), true, 16, 12, C.VAlign);
        EXPECT_NEAR(BaselineRaise(B), C.Raise, 0.02) << C.Id;
        L.AddAll();
        EXPECT_NEAR(L.Size.Ascent, C.Ascent, 0.02) << C.Id;
        EXPECT_NEAR(L.Size.Descent, C.Descent, 0.02) << C.Id;
    }
}

TEST(LinePlacement, LineSpansTheLineHeightBoxOfEveryBlock)
{
    // Under line-height 20px a 16 px text block (ascent 12) spans 14 above
    // and 6 below its baseline. The second block of #Id: 28 px text (ascent
    // 22: 18 above, 2 below), the same 16 px text as a sup rising 30 / 3 + 1
    // = 11, or a 50 px middle-aligned inline block whose extra 30 px are
    // shared above and below.
    const struct
    {
        const char* Id;
        bool Text;
        float Height, Ascent;
        TVAlign VAlign;
        float LineAscent, LineHeight;
    } Cases[] = {{"big", true, 28, 22, vaBaseLine, 18, 18 + 6},
                 {"up", true, 16, 12, vaSuper, 14 + 11, 14 + 11 + 6},
                 {"ib", false, 50, 50, vaMiddle, 14 + 15, 50}};
    for (const auto& C : Cases) {
        TLine L(QStringLiteral("<p id=p style=\"font-size: 30px; line-height: 20px\">a"
                               "<span id=big style=\"line-height: 20px\">b</span>"
                               "<sup id=up style=\"line-height: 20px\">2</sup>"
                               "<span id=ib style=\"display: inline-block; vertical-align: middle\">c</span></p>"));
        L.Add(QStringLiteral("p"), true, 16, 12);
        L.Add(QLatin1String(C.Id), C.Text, C.Height, C.Ascent, C.VAlign);
        L.AddAll();
        L.Finish(true, !C.Text);
        EXPECT_NEAR(L.Info.Ascent, C.LineAscent, 0.02) << C.Id;
        EXPECT_NEAR(L.Info.Height, C.LineHeight, 0.02) << C.Id;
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
    TLine L(QStringLiteral("<p id=p>a<span id=ib style=\"display: inline-block\">b</span></p>"));
    TElement& Box = ById(*L.Doc, QStringLiteral("ib"));
    Box.MarginTop = 8;
    L.Add(QStringLiteral("p"), true, 16, 12);
    L.Add(QStringLiteral("ib"), false, 10, 10);
    L.AddAll();
    L.Size.Inner = 20;  // 2 px of leading each side
    L.Size.Outer = 40;
    float TopExtra = 0, Natural = 0;
    FinishLineMetrics(L.Flow.Owner, L.Blocks.front().get(), L.Blocks.back().get(), true, true, L.Size, TopExtra,
                      Natural);
    EXPECT_FLOAT_EQ(Natural, 16);
    // 18 - 14 = 4 above, then half of 40 - (20 + 4) = 8.
    EXPECT_FLOAT_EQ(TopExtra, 4 + 8);
}

TEST(LinePlacement, CandidateLineUsesTheLeadingOfThePlacedLine)
{
    // A 28 px span (ascent 22) under line-height 20px spans 18 above the
    // baseline, not 22: the inline block's 10 px top margin then asks
    // 15 + 10 - 18 = 7 px above the line, for the candidate as for the
    // placed line.
    TLine L(QStringLiteral("<p id=p style=\"line-height: 20px\">a<span id=big style=\"line-height: 20px\">b</span>"
                           "<span id=ib style=\"display: inline-block\">c</span></p>"));
    ById(*L.Doc, QStringLiteral("ib")).MarginTop = 10;
    L.Add(QStringLiteral("p"), true, 16, 12);
    L.Add(QStringLiteral("big"), true, 28, 22);
    L.Add(QStringLiteral("ib"), false, 15, 15);
    L.AddAll();
    float TopExtra = 0, Natural = 0;
    FinishLineMetrics(L.Flow.Owner, L.Blocks.front().get(), L.Blocks.back().get(), true, true, L.Size, TopExtra,
                      Natural);
    L.Finish(true, true);
    EXPECT_NEAR(L.Info.TopMargin, 7, 0.02);
    EXPECT_FLOAT_EQ(TopExtra, L.Info.TopMargin);
    EXPECT_FLOAT_EQ(Natural, 22 + 6);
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
