#include "laid_out_html.h"
#include "pressbench/canvas/line_box_metrics.h"
#include "pressbench/css/float_map.h"
#include "pressbench/layout/bidi_resolve.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/line_placement.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

enum TPiece
{
    pWord,
    pSpace,
    pTab,
    pBreak
};

// One line of the paragraph #p: free blocks of its text (or of other
// elements), measured by hand, placed by the flow of #p.
struct TPlacedLine
{
    explicit TPlacedLine(const QString& Html, float ALineSpace = 200)
        : Doc(StyledDocument({}, Html)), Owner(&ById(*Doc, QStringLiteral("p"))), Flow(Owner), LineSpace(ALineSpace)
    {}

    // A block of Count characters from Start of #p's text (or of #Id's).
    THtLineBlock* Add(TPiece Kind, float Width, int Start = 1, int Count = 1, const QString& Id = QStringLiteral("p"))
    {
        auto B = std::make_unique<THtLineBlock>();
        B->E = AsElement(ById(*Doc, Id).GetNode(0));
        B->Start = Start;
        B->Count = Count;
        B->LogicalWidth = Width;
        B->LogicalHeight = 16;
        B->Ascent = 12;
        // The class text shaping gives the block: its first character's.
        const QString Text = B->Text();
        B->Bidi = Kind == pWord && !Text.isEmpty() ? StrongBidiClass(Text.at(0)) : bdNeutral;
        switch (Kind) {
        case pWord: B->Flags = {trfText}; break;
        case pSpace: B->Flags = {trfText, trfSpace, trfBlank, trfCollapsible}; break;
        case pTab: B->Flags = {trfText, trfSpace, trfTab}; break;
        case pBreak: B->Flags = {trfText, trfLineBreak}; break;
        }
        return Link(std::move(B));
    }
    // The block of a non-text element #Id.
    THtLineBlock* AddBox(const QString& Id, float Width, float Height, THtTextRunFlags Flags = {})
    {
        auto B = std::make_unique<THtLineBlock>();
        B->E = &ById(*Doc, Id);
        B->LogicalWidth = Width;
        B->LogicalHeight = Height;
        B->Ascent = Height;
        B->Flags = Flags;
        return Link(std::move(B));
    }
    THtLineBlock* Link(std::unique_ptr<THtLineBlock> B)
    {
        if (!Blocks.empty())
            Blocks.back()->SetNextBlock(B.get());
        Blocks.push_back(std::move(B));
        return Blocks.back().get();
    }
    // Collects the line's metrics as the line breaker does and places it.
    bool Place(bool IsLastLine = false, bool HasRTL = false)
    {
        for (auto& B : Blocks)
            Flow.AddBlockToLineSize(Flow.GetCurrentLine(), B.get(), Size);
        return Flow.CalcCurrentLine(Blocks.front().get(), Blocks.back().get(), HasRTL, IsLastLine, 0, LineSpace, Size);
    }
    const THtLineInfo& Line() { return *Flow.GetCurrentLine(); }
    float Left(int i) const { return Blocks[std::size_t(i)]->Left; }
    float Width(int i) const { return Blocks[std::size_t(i)]->LogicalWidth; }
    // A float band on the left (or right) of the owner.
    void AddFloat(bool LeftSide, float Width, float Top, float Bottom)
    {
        Owner->FloatMap()->AddExtents(nullptr, false, LeftSide ? 0 : Width, LeftSide ? Width : 0, Bottom, Top);
    }

    std::unique_ptr<THtDocument> Doc;
    TElement* Owner;
    TFlow Flow;
    float LineSpace;
    THtLineSize Size;
    std::vector<std::unique_ptr<THtLineBlock>> Blocks;
};

// "one two three" as five blocks, 101 px wide with 5 px spaces.
void AddThreeWords(TPlacedLine& L, float Space1 = 5, float Space2 = 5)
{
    L.Add(pWord, 30, 1, 3);
    L.Add(pSpace, Space1, 4, 1);
    L.Add(pWord, 30, 5, 3);
    L.Add(pSpace, Space2, 8, 1);
    L.Add(pWord, 31, 9, 5);
}

}  // namespace

TEST(LinePlacement, AlignmentOffsets)
{
    const struct
    {
        const char* Style;
        float Scale;
        float FirstLeft;
    } Cases[] = {
        {"", 1, 0},
        {"text-align: right", 1, 200 - 101},
        {"text-align: center", 1, 50},  // (200 - 101) / 2 = 49.5, whole pixels at scale 1
        {"text-align: center", 2, 49.5f},
    };
    for (const auto& C : Cases) {
        TPlacedLine L(QStringLiteral("<p id=p style=\"%1\">one two three</p>").arg(QLatin1String(C.Style)));
        L.Doc->Scene.Scale = C.Scale;
        AddThreeWords(L);
        EXPECT_TRUE(L.Place());
        EXPECT_EQ(L.Line().Width, 101) << C.Style;
        EXPECT_FLOAT_EQ(L.Left(0), C.FirstLeft) << C.Style << " scale " << C.Scale;
        EXPECT_FLOAT_EQ(L.Left(4), C.FirstLeft + 70) << C.Style;
    }
}

TEST(LinePlacement, TrailingSpacesDoNotCountInTheWidth)
{
    TPlacedLine L(QStringLiteral("<p id=p style=\"text-align: right\">one two </p>"));
    L.Add(pWord, 30, 1, 3);
    L.Add(pSpace, 5, 4, 1);
    L.Add(pWord, 30, 5, 3);
    L.Add(pSpace, 5, 8, 1);
    L.Place();
    EXPECT_EQ(L.Line().Width, 65);
    EXPECT_FLOAT_EQ(L.Left(2), 200 - 30);
}

TEST(LinePlacement, JustifiedLinesFillTheLineSpace)
{
    const struct
    {
        const char* Html;
        float Space1, Space2;
        bool LastLine;
        float Want1, Want2;  // the spaces' widths after placement
    } Cases[] = {
        // equal spaces scale by one factor: (10 + 99) / 10
        {"one two three", 5, 5, false, 54.5f, 54.5f},
        // the last line keeps its spaces
        {"one two three", 5, 5, true, 5, 5},
        // spaces of two fonts share the room by characters
        {"one two three", 5, 8, false, 5 + 48, 8 + 48},
        // an overfull line is not shrunk
        {"one two three", 80, 80, false, 80, 80},
    };
    for (const auto& C : Cases) {
        TPlacedLine L(QStringLiteral("<p id=p style=\"text-align: justify\">%1</p>").arg(QLatin1String(C.Html)));
        AddThreeWords(L, C.Space1, C.Space2);
        L.Place(C.LastLine);
        EXPECT_FLOAT_EQ(L.Width(1), C.Want1) << C.Space1 << " " << C.Space2 << " last " << C.LastLine;
        EXPECT_FLOAT_EQ(L.Width(3), C.Want2) << C.Space1 << " " << C.Space2 << " last " << C.LastLine;
        EXPECT_EQ(L.Line().Align, C.LastLine ? thLeft : thJustify);
    }
}

TEST(LinePlacement, JustifiedSpacesShareByCharacterCount)
{
    // "a  b c": a two-character space and a one-character one of another
    // width per character.
    TPlacedLine L(QStringLiteral("<p id=p style=\"text-align: justify\">a  b c</p>"));
    L.Add(pWord, 10, 1, 1);
    L.Add(pSpace, 10, 2, 2);
    L.Add(pWord, 10, 4, 1);
    L.Add(pSpace, 6, 5, 1);
    L.Add(pWord, 10, 6, 1);
    L.Place();
    const float Extra = 200 - 46;
    EXPECT_FLOAT_EQ(L.Width(1), 10 + Extra * 2 / 3);
    EXPECT_FLOAT_EQ(L.Width(3), 6 + Extra / 3);
    EXPECT_FLOAT_EQ(L.Left(4) + L.Width(4), 200);
}

TEST(LinePlacement, JustifiedLineStopsAtTheFloats)
{
    TPlacedLine L(QStringLiteral("<p id=p style=\"text-align: justify\">one two three</p>"));
    L.AddFloat(true, 40, 0, 100);
    AddThreeWords(L);
    L.Place();
    EXPECT_EQ(L.Line().LeftOffset, 40);
    EXPECT_FLOAT_EQ(L.Left(0), 40);
    EXPECT_FLOAT_EQ(L.Left(4) + L.Width(4), 200);
}

TEST(LinePlacement, RtlParagraphLinesStartAtTheRightEdge)
{
    // Hebrew, then an English run that keeps its own reading order.
    TPlacedLine L(QStringLiteral(u"<p id=p style=\"direction: rtl\">\u05D0\u05D1\u05D2 abc def</p>"));
    L.Add(pWord, 30, 1, 3);
    L.Add(pSpace, 5, 4, 1);
    L.Add(pWord, 20, 5, 3);
    L.Add(pSpace, 5, 8, 1);
    L.Add(pWord, 20, 9, 3);
    L.Place(true, true);
    EXPECT_FLOAT_EQ(L.Left(0), 170);  // the Hebrew word at the right end
    EXPECT_FLOAT_EQ(L.Left(2), 120);  // "abc" left of "def"
    EXPECT_FLOAT_EQ(L.Left(4), 145);
}

TEST(LinePlacement, OverlongRtlLineKeepsItsRightEdge)
{
    TPlacedLine L(QStringLiteral(u"<p id=p style=\"direction: rtl\">\u05D0\u05D1\u05D2 \u05D3\u05D4</p>"));
    L.Add(pWord, 150, 1, 3);
    L.Add(pSpace, 5, 4, 1);
    L.Add(pWord, 100, 5, 2);
    L.Place(true, true);
    EXPECT_EQ(L.Line().Width, 255);
    EXPECT_FLOAT_EQ(L.Left(0) + L.Width(0), 200);
    EXPECT_FLOAT_EQ(L.Left(2), 200 - 255);
}

TEST(LinePlacement, FirstStrongRtlTextMakesAnRtlLineUnlessLtrIsDeclared)
{
    const struct
    {
        const char* Style;
        float Hebrew, English;
    } Cases[] = {
        {"", 25, 0},                // an rtl line: the Hebrew word first from the right
        {"direction: ltr", 5, 35},  // the space joins the rtl run before it
    };
    for (const auto& C : Cases) {
        TPlacedLine L(QStringLiteral(u"<p id=p style=\"%1\">\u05D0\u05D1\u05D2 abc</p>").arg(QLatin1String(C.Style)));
        L.Add(pWord, 30, 1, 3);
        L.Add(pSpace, 5, 4, 1);
        L.Add(pWord, 20, 5, 3);
        L.Place(true, false);
        EXPECT_FLOAT_EQ(L.Left(0), C.Hebrew) << C.Style;
        EXPECT_FLOAT_EQ(L.Left(2), C.English) << C.Style;
    }
}

// A left-to-right paragraph with a bidi override keeps its Hebrew words
// and their letters in the order they stand; without it they reorder.
TEST(LinePlacement, OverriddenParagraphKeepsItsOrder)
{
    const struct
    {
        const char* Style;
        float First, Second;
        THtTextRunBidi Bidi;
    } Cases[] = {
        {"unicode-bidi: bidi-override", 0, 35, bdLTR},
        {"", 25, 0, bdRTL},
    };
    for (const auto& C : Cases) {
        TPlacedLine L(
            QStringLiteral(u"<p id=p style=\"%1\">\u05D0\u05D1\u05D2 \u05D3\u05D4</p>").arg(QLatin1String(C.Style)));
        L.Add(pWord, 30, 1, 3);
        L.Add(pSpace, 5, 4, 1);
        L.Add(pWord, 20, 5, 2);
        L.Place(true, true);
        EXPECT_FLOAT_EQ(L.Left(0), C.First) << C.Style;
        EXPECT_FLOAT_EQ(L.Left(2), C.Second) << C.Style;
        EXPECT_EQ(L.Blocks[0]->Bidi, C.Bidi) << C.Style;
    }
}

TEST(LinePlacement, LineMovesBelowALeftFloatOnlyWhenItDoesNotFit)
{
    const struct
    {
        float Width;
        float Y;
        qint32 LeftOffset;
    } Cases[] = {{80, 0, 100}, {150, 50, 0}};
    for (const auto& C : Cases) {
        TPlacedLine L(QStringLiteral("<p id=p>text</p>"));
        L.AddFloat(true, 100, 0, 50);
        L.Add(pWord, C.Width, 1, 4);
        L.Place(true);
        EXPECT_FLOAT_EQ(L.Line().Y, C.Y) << C.Width;
        EXPECT_EQ(L.Line().LeftOffset, C.LeftOffset) << C.Width;
        EXPECT_FLOAT_EQ(L.Left(0), float(C.LeftOffset)) << C.Width;
        EXPECT_FLOAT_EQ(L.Flow.FCurY, C.Y) << C.Width;
    }
}

TEST(LinePlacement, VerticalAlignmentOfBlocks)
{
    // The line: a 16 px text block with ascent 12, and one block of height
    // 10 and ascent 8 aligned as listed; the owner's font size is 14 px, the
    // size around it (which sub and super shifts follow) 8 px.
    const float Sub = SuperSubBaselineShift(false, 8);
    const float Super = SuperSubBaselineShift(true, 8);
    const struct
    {
        TVAlign VAlign;
        float Top;
    } Cases[] = {
        {vaBaseLine, 12 - 8},  {vaTop, 0},
        {vaBottom, 16 - 10},   {vaMiddle, 12 - 4 - 5},
        {vaSub, 12 - 8 + Sub}, {vaSuper, 12 - 8 - Super},
        {vaTextTop, 12 - 10},  {vaTextBottom, 12 + 4 - 10},
    };
    for (const auto& C : Cases) {
        TPlacedLine L(QStringLiteral("<body style=\"font-size: 8px\"><p id=p style=\"font-size: 14px\">ab</p></body>"));
        L.Add(pWord, 10, 1, 1);
        THtLineBlock* B = L.Add(pWord, 10, 2, 1);
        B->LogicalHeight = 10;
        B->Ascent = 8;
        B->VAlign = C.VAlign;
        L.Place(true);
        EXPECT_NEAR(B->Top, C.Top, 0.001) << int(C.VAlign);
        EXPECT_FLOAT_EQ(L.Blocks[0]->Top, 0) << int(C.VAlign);
    }
}

TEST(LinePlacement, MiddleAlignedBlockNeverEndsBelowTheLine)
{
    // Line: ascent 12 + 4 of leading, height 20; 14 - 7 / 3.5 - 10 = 2
    // would end 2 px below the line.
    TPlacedLine L(QStringLiteral("<p id=p style=\"font-size: 7px\">ab</p>"));
    L.Add(pWord, 10, 1, 1);
    THtLineBlock* B = L.Add(pWord, 10, 2, 1);
    B->LogicalHeight = 20;
    B->Ascent = 0;
    B->VAlign = vaMiddle;
    L.Place(true);
    EXPECT_FLOAT_EQ(L.Line().Height, 20);
    EXPECT_FLOAT_EQ(L.Line().Ascent, 14);
    EXPECT_FLOAT_EQ(B->Top, 0);
}

// A block box does not move aside for floats: neither does the static
// position of one taken out of the flow.
TEST(LinePlacement, AbsoluteBlockGetsTheStaticPositionAtTheContainersLeft)
{
    TPlacedLine L(QStringLiteral("<div id=p>ab<div id=abs style=\"position: absolute\">x</div></div>"));
    L.AddFloat(true, 40, 0, 100);
    L.Add(pWord, 10, 1, 1);
    L.AddBox(QStringLiteral("abs"), 50, 20, {trfOutofFlow, trfProcessed});
    L.Add(pWord, 10, 2, 1);
    EXPECT_TRUE(L.Place(true));
    EXPECT_FLOAT_EQ(L.Blocks[1]->Left, 0);
    EXPECT_FLOAT_EQ(L.Blocks[1]->Top, 0);
    EXPECT_FLOAT_EQ(L.Left(2), 50);  // the pen did not move
}

TEST(LinePlacement, LineOfOnlyOutOfFlowBlocksAndBlanksAddsNoContent)
{
    TPlacedLine L(QStringLiteral("<div id=p> <div id=abs style=\"position: absolute\">x</div></div>"));
    L.Flow.FCurY = 30;
    L.Flow.GetCurrentLine()->Y = 30;
    L.AddBox(QStringLiteral("abs"), 50, 20, {trfOutofFlow, trfProcessed});
    L.Add(pSpace, 5, 1, 1);
    L.Place(true);
    EXPECT_FLOAT_EQ(L.Flow.FContentBottom, 0);
}

TEST(LinePlacement, ContentBottomAndRectGrowWithTheLine)
{
    TPlacedLine L(QStringLiteral("<p id=p style=\"text-align: right\">one two three</p>"));
    L.Flow.ContentRect = TRectF{400000, 400000, -400000, -400000};
    L.Flow.FCurY = 10;
    AddThreeWords(L);
    L.Place(true);
    EXPECT_FLOAT_EQ(L.Line().Y, 10);
    EXPECT_FLOAT_EQ(L.Flow.FContentBottom, 26);
    EXPECT_FLOAT_EQ(L.Flow.ContentRect.Left, 99);
    EXPECT_FLOAT_EQ(L.Flow.ContentRect.Right, 200);
    EXPECT_FLOAT_EQ(L.Flow.ContentRect.Top, 10);
    EXPECT_EQ(L.Flow.ContentWidth, 101);
}

TEST(LinePlacement, TabsJumpToIntervalStops)
{
    const struct
    {
        float Before;
        float After;  // where the text after the tab starts
    } Cases[] = {
        {10, 48},
        {48, 48},  // a stop on the pen is reached at once
        {50, 96},
    };
    for (const auto& C : Cases) {
        TPlacedLine L(QStringLiteral("<p id=p style=\"tab-interval: 48px\">a\tb</p>"));
        L.Add(pWord, C.Before, 1, 1);
        L.Add(pTab, 0, 2, 1);
        L.Add(pWord, 10, 3, 1);
        L.Place(true);
        EXPECT_FLOAT_EQ(L.Left(2), C.After) << C.Before;
        EXPECT_FLOAT_EQ(L.Width(1), C.After - C.Before) << C.Before;
    }
}

TEST(LinePlacement, TwoTabsInARowReachTwoStops)
{
    TPlacedLine L(QStringLiteral("<p id=p style=\"tab-interval: 48px\">a\t\tb</p>"));
    L.Add(pWord, 10, 1, 1);
    L.Add(pTab, 0, 2, 1);
    L.Add(pTab, 0, 3, 1);
    L.Add(pWord, 10, 4, 1);
    L.Place(true);
    EXPECT_FLOAT_EQ(L.Left(2), 48);
    EXPECT_FLOAT_EQ(L.Left(3), 96);
}

TEST(LinePlacement, HangingSpacesFitBeforeAForcedBreak)
{
    const struct
    {
        float Avail;
        bool BreakFollows;
        bool Want;
    } Cases[] = {
        {100, true, true},    // 110 used, 10 of it hanging spaces
        {99, true, false},    // still too wide
        {100, false, false},  // no forced break after the spaces
    };
    for (const auto& C : Cases) {
        TPlacedLine L(QStringLiteral("<p id=p>word  x</p>"));
        L.Add(pWord, 100, 1, 4);
        THtLineBlock* Space = L.Add(pSpace, 10, 5, 2);
        if (C.BreakFollows)
            L.Add(pBreak, 0, 7, 1);
        else
            L.Add(pWord, 10, 7, 1);
        EXPECT_EQ(TFlow::FitsWithHangingSpaces(Space, C.Avail, 110), C.Want) << C.Avail << " " << C.BreakFollows;
    }
}

TEST(LinePlacement, TrailingWhiteSpaceTests)
{
    TPlacedLine L(QStringLiteral("<p id=p>a <span id=s>b</span> </p>"));
    THtLineBlock* Word = L.Add(pWord, 10, 1, 1);
    THtLineBlock* Space = L.Add(pSpace, 5, 2, 1);
    THtLineBlock* Mark = L.AddBox(QStringLiteral("s"), 0, 16, {trfInlineEnd});
    EXPECT_TRUE(IsBlankBlock(Space));
    EXPECT_TRUE(IsCollapsibleBlank(Space));
    EXPECT_TRUE(IsEmptyLineBlock(Mark));
    EXPECT_TRUE(IsSkippableBlock(Mark));
    EXPECT_FALSE(IsSkippableBlock(Word));
    EXPECT_TRUE(CollapsibleSpaceContinuesAt(Mark, Word));
    EXPECT_FALSE(CollapsibleSpaceContinuesAt(Mark, Mark));
    EXPECT_FLOAT_EQ(CollapsibleBlankWidthBefore(Mark), 5);
}

namespace {

// The first block of the element #Id's text (its first child).
const THtLineBlock* TextBlockOf(const THtDocument& Doc, const QString& Id)
{
    return AsElement(ById(Doc, Id).GetNode(0))->FirstRun();
}

}  // namespace

TEST(LinePlacement, RtlParagraphThroughTheDocument)
{
    auto Doc = LaidOutHtml(QStringLiteral(u"<p id=p style=\"margin: 0; width: 200px; direction: rtl\">"
                                          u"\u05D0\u05D1\u05D2 \u05D3\u05D4\u05D5</p>"));
    const THtLineBlock* B = TextBlockOf(*Doc, QStringLiteral("p"));
    ASSERT_TRUE(B);
    // at the right edge, less the rounding up of the line's width
    EXPECT_NEAR(B->Left + B->LogicalWidth, 200, 1);
    EXPECT_GT(B->LogicalWidth, 0);
}

TEST(LinePlacement, SupAndMiddleThroughTheDocument)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p id=p style=\"margin: 0\">x<sup id=s>2</sup><span id=m "
                                          "style=\"vertical-align: middle; font-size: 8px\">m</span></p>"));
    const THtLineBlock* Base = TextBlockOf(*Doc, QStringLiteral("p"));
    const THtLineBlock* Sup = TextBlockOf(*Doc, QStringLiteral("s"));
    const THtLineBlock* Middle = TextBlockOf(*Doc, QStringLiteral("m"));
    ASSERT_TRUE(Base && Sup && Middle);
    const THtLineInfo* L = ById(*Doc, QStringLiteral("p")).SelfFlow->GetLine(0);
    // the sup's baseline is raised by a third of the surrounding 16 px font and 1 px
    EXPECT_NEAR(Sup->Top + Sup->Ascent, Base->Top + Base->Ascent - (16.0f / 3 + 1), 0.01);
    EXPECT_GE(Middle->Top, L->Y);
    EXPECT_LE(Middle->Top + Middle->LogicalHeight, L->Y + L->Height + 0.01);
}

TEST(LinePlacement, AbsoluteBlockStaticPositionThroughTheDocument)
{
    auto Doc = LaidOutHtml(QStringLiteral("<div style=\"width: 300px\"><div style=\"float: left; width: 50px; "
                                          "height: 50px\"></div>text <div id=a style=\"position: absolute\">x</div>"
                                          "</div>"));
    // a block-level box: below the line of "text", at the container's left
    // over the float
    const TElement& A = ById(*Doc, QStringLiteral("a"));
    const THtLineInfo* L = A.Parent()->SelfFlow->GetLine(0);
    EXPECT_NEAR(A.OuterRect.Left, 0, 0.5);
    EXPECT_NEAR(A.OuterRect.Top, L->Y + L->Height, 0.5);
}

TEST(LinePlacement, InlineAbsoluteBoxKeepsItsPlaceOnTheLine)
{
    // Boxes that were inline-level stay where their inline box would be, at
    // the top of their line, after the float and the word before them;
    // a declared offset still wins on its own axis.
    for (const QString& Box : {QStringLiteral("<span id=a style=\"position: absolute\">x</span>"),
                               QStringLiteral("<b id=a style=\"position: absolute; display: inline-block\">x</b>"),
                               QStringLiteral("<span id=a style=\"position: absolute; top: 100px\">x</span>")}) {
        auto Doc = LaidOutHtml(QStringLiteral("<div style=\"width: 300px\"><div style=\"float: left; width: 50px; "
                                              "height: 50px\"></div>text %1 more</div>")
                                   .arg(Box));
        const TElement& A = ById(*Doc, QStringLiteral("a"));
        const THtLineBlock* Word = A.Parent()->SelfFlow->FirstBlock;
        while (Word && !Word->IsText())
            Word = Word->NextBlock();
        ASSERT_TRUE(Word);
        const THtLineInfo* L = A.Parent()->SelfFlow->GetLine(Word->Line);
        const float WordEnd = Word->Left + Word->LogicalWidth;
        EXPECT_GT(A.OuterRect.Left, WordEnd) << Box.toStdString();
        EXPECT_LT(A.OuterRect.Left, WordEnd + 10) << Box.toStdString();
        EXPECT_NEAR(A.OuterRect.Top, Box.contains(u"top:") ? 100 : L->Y, 0.5) << Box.toStdString();
    }
}

TEST(LinePlacement, InlineBlockSitsOnTheBaselineWithItsTopMargin)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p id=p style=\"margin: 0\">a<span id=i style=\"display: inline-block; "
                                          "width: 20px; height: 20px; margin-top: 10px\">x</span></p>"));
    const TElement& I = ById(*Doc, QStringLiteral("i"));
    const THtLineBlock* Text = TextBlockOf(*Doc, QStringLiteral("p"));
    const THtLineInfo* L = ById(*Doc, QStringLiteral("p")).SelfFlow->GetLine(0);
    // the margin raises the line's top margin; the margin box starts at the
    // line box's top and the inline block's baseline is the line's
    EXPECT_FLOAT_EQ(L->TopMargin, 10);
    EXPECT_FLOAT_EQ(I.OuterRect.Top, L->Y - L->TopMargin);
    EXPECT_FLOAT_EQ(I.OuterRect.Top + I.MarginTop + I.FirstRun()->Ascent, Text->Top + Text->Ascent);
    EXPECT_FLOAT_EQ(I.FirstRun()->Top, I.OuterRect.Top);
}

TEST(LinePlacement, InlineBlockWithoutFlowContentSitsOnItsBottomEdge)
{
    // Empty, or holding only an absolutely placed box: the bottom edge is the
    // baseline, so the box stands above the text's baseline.
    for (const QString& Inner : {QString(), QStringLiteral("<b style=\"position: absolute; top: 0\">x</b>")}) {
        auto Doc = LaidOutHtml(QStringLiteral("<p id=p style=\"margin: 0\">a<span id=i style=\"display: inline-block; "
                                              "width: 20px; height: 40px\">%1</span></p>")
                                   .arg(Inner));
        const TElement& I = ById(*Doc, QStringLiteral("i"));
        const THtLineBlock* Text = TextBlockOf(*Doc, QStringLiteral("p"));
        EXPECT_FLOAT_EQ(I.FirstRun()->Ascent, 40) << Inner.toStdString();
        EXPECT_FLOAT_EQ(I.OuterRect.Top + 40, Text->Top + Text->Ascent) << Inner.toStdString();
    }
}

TEST(LinePlacement, PreWrapSpacesOnTheLastLine)
{
    const struct
    {
        bool EndMark, LastLine;
        qint32 Width;
    } Cases[] = {
        {true, true, 40},   // kept before the end of an inline element
        {true, false, 30},  // not on the last line
        {false, true, 30},  // a blank that ends the line is dropped
    };
    for (const auto& C : Cases) {
        TPlacedLine L(QStringLiteral("<p id=p style=\"white-space: pre-wrap\">a<span id=s>bc  </span></p>"));
        L.Add(pWord, 30, 1, 2, QStringLiteral("s"));
        L.Add(pSpace, 10, 3, 2, QStringLiteral("s"));
        if (C.EndMark)
            L.AddBox(QStringLiteral("s"), 0, 16, {trfInlineEnd});
        L.Place(C.LastLine);
        EXPECT_EQ(L.Line().Width, C.Width) << C.EndMark << " " << C.LastLine;
    }
}
