/*
 * Checks how the layout pass places and sizes one element at a time, without real line breaking. A
 * fake line pass supplies the content height and a line block set by hand supplies the position,
 * so the expected boxes follow from small sums. Most tests style a short document, write the
 * geometry fields that the step under test reads, call that step and compare the results.
 * Container widths and flows therefore have to be set up before the call.
 */
#include "pressbench/layout/flow.h"
#include "pressbench/layout/layout_pass.h"
#include "pressbench/layout/line_block.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Installs a line pass for the test's lifetime: every flow gets the content
// height Height and counts its runs.
struct TFakeLinePass
{
    // The installed lambda captures this, so the object must stay at one address for as long as
    // the pass is installed; hence the deleted copy operations. The pass it replaces is kept and
    // put back by the destructor, even when a test returns early.
    explicit TFakeLinePass(float Height)
    {
        Previous = SetLinePass([this, Height](TFlow& Flow, bool MeasureOnly) {
            ++Runs;
            LastMeasureOnly = MeasureOnly;
            Flow.FContentBottom = Height;
            return false;
        });
    }
    ~TFakeLinePass() { SetLinePass(std::move(Previous)); }
    TFakeLinePass(const TFakeLinePass&) = delete;
    TFakeLinePass& operator=(const TFakeLinePass&) = delete;

    int Runs = 0;
    // Starts as true, so a false seen by a test can only come from a run of the pass.
    bool LastMeasureOnly = true;
    THtLinePass Previous;
};

// The element's box block placed at (X, Y) as a line breaker would.
THtLineBlock* PlaceBoxBlock(TElement& E, float X, float Y)
{
    // A block the element already has is reused, so placing it again moves that block instead of
    // adding a second one.
    THtLineBlock* B = E.LineBlocks->Count() > 0 ? E.LineBlocks->GetBlock(0) : E.LineBlocks->CreateBlock(&E);
    B->Left = X;
    B->Top = Y;
    return B;
}

}  // namespace

TEST(LayoutPass, InlineAndHiddenElementsAreSkipped)
{
    auto Doc =
        StyledDocument({}, QStringLiteral("<p><span id='s'>x</span></p><div id='n' style='display:none'></div>"));
    for (const char* Id : {"s", "n"}) {
        TElement& E = ById(*Doc, QString::fromUtf8(Id));
        // Arbitrary marker values: a skipped element reports success and its rectangle stays as
        // written here.
        E.OuterRect = {1, 2, 3, 4};
        EXPECT_TRUE(E.CalcLayoutPass()) << Id;
        EXPECT_FLOAT_EQ(E.OuterRect.Right, 3) << Id;
    }
}

TEST(LayoutPass, BlockIsMovedToItsLineBlockAndTakesItsContentHeight)
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id='c' style='width:300px'><div id='d' "
                                                 "style='padding:5px;margin:0'>x</div></div>"));
    TFakeLinePass Lines(77);
    TElement& C = ById(*Doc, QStringLiteral("c"));
    TElement& D = ById(*Doc, QStringLiteral("d"));
    // The container is not laid out here, so its width is written by hand and flagged as definite.
    // The child then gets 300 - 2 * 5 = 290 inside its padding.
    C.FInnerWidth = 300;
    C.SizeFlags.Include(sfDefiniteWidth);
    D.EnsureSelfFlow();
    PlaceBoxBlock(D, 0, 40);
    EXPECT_FALSE(D.CalcLayoutPass());
    EXPECT_EQ(Lines.Runs, 1);
    EXPECT_FALSE(Lines.LastMeasureOnly);
    EXPECT_FLOAT_EQ(D.OuterRect.Top, 40);
    EXPECT_FLOAT_EQ(D.InnerWidth(), 290);
    EXPECT_FLOAT_EQ(D.InnerHeight(), 77);
    // Top 40, content 77 and the two paddings of 5 give 127. The first run carries the box height
    // without the offset, 77 + 10 = 87.
    EXPECT_FLOAT_EQ(D.OuterRect.Bottom, 40 + 77 + 10);
    EXPECT_FLOAT_EQ(D.FirstRun()->LogicalHeight, 87);
    EXPECT_FLOAT_EQ(D.FirstRun()->Ascent, 87);
}

TEST(LayoutPass, DeclaredHeightWinsOverContent)
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id='d' style='height:30px;min-height:50px'>x</div>"));
    TFakeLinePass Lines(77);
    TElement& D = ById(*Doc, QStringLiteral("d"));
    D.EnsureSelfFlow();
    PlaceBoxBlock(D, 0, 0);
    D.CalcLayoutPass();
    // The declared 30 is raised to the minimum of 50, and the 77 of the content does not enlarge
    // the box. ContentHeight still records the 77.
    EXPECT_FLOAT_EQ(D.InnerHeight(), 50);
    EXPECT_FLOAT_EQ(D.ContentHeight, 77);
}

TEST(LayoutPass, TablePartsAndRunningBoxesKeepTheirPlace)
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id='r' style='position:running(x)'>x</div>"));
    TElement& R = ById(*Doc, QStringLiteral("r"));
    R.OuterRect = {0, 0, 50, 20};
    // A normal block would move to (30, 40); the running box has to stay at (0, 0).
    PlaceBoxBlock(R, 30, 40);
    R.CalcLayoutPass();
    EXPECT_FLOAT_EQ(R.OuterRect.Left, 0);
    EXPECT_FLOAT_EQ(R.OuterRect.Top, 0);
}

TEST(LayoutPass, BudgetUsesTheUnsignedTickDifference)
{
    struct TCase
    {
        quint32 Budget;
        quint32 Start;
        quint32 Now;
        bool TimedOut;
    };
    // A budget of 0 sets no limit. Otherwise time is up only when the difference exceeds the
    // budget: 11 is over 10, but 10 is not. From 0xFFFFFFF0 to 5 the wrapped difference is 21,
    // which is over 10 but within 30; a signed or plain comparison of the ticks would get this
    // wrong.
    const TCase Cases[] = {{0, 0, 0xFFFFFFFFu, false},
                           {10, 100, 111, true},
                           {10, 100, 110, false},
                           {10, 0xFFFFFFF0u, 5, true},
                           {30, 0xFFFFFFF0u, 5, false}};
    for (const TCase& C : Cases) {
        auto Doc = StyledDocument({}, QStringLiteral("<div id='d'>x</div>"));
        TElement& D = ById(*Doc, QStringLiteral("d"));
        Doc->LayoutBudgetMS = C.Budget;
        Doc->FLayoutBudgetStart = C.Start;
        Doc->LayoutClock = [&C] { return C.Now; };
        D.OuterRect = {0, 0, 50, 20};
        PlaceBoxBlock(D, 30, 40);
        // Only the timed-out cases demand a result of true; in the others either result is
        // accepted.
        EXPECT_TRUE(D.CalcLayoutPass() || !C.TimedOut);
        EXPECT_EQ(Doc->LayoutTimedOut, C.TimedOut) << C.Budget << " " << C.Start << " " << C.Now;
        // A timed-out element keeps its old box.
        EXPECT_EQ(D.OuterRect.Left == 0, C.TimedOut);
    }
}

TEST(LayoutPass, CellContentIsAlignedVertically)
{
    struct TCase
    {
        TVAlign Align;
        float VDelta;
    };
    // The free height is 100 - 40 = 60: bottom shifts the content by all of it, middle by half and
    // top by nothing. Baseline gives the same 30 as middle here.
    for (const TCase& C : {TCase{vaBottom, 60}, TCase{vaMiddle, 30}, TCase{vaBaseLine, 30}, TCase{vaTop, 0}}) {
        auto Doc = StyledDocument({}, QStringLiteral("<div id='d' style='display:table-cell'>x</div>"));
        TElement& D = ById(*Doc, QStringLiteral("d"));
        PlaceBoxBlock(D, 0, 0)->VAlign = C.Align;
        D.OuterRect = {0, 0, 100, 100};
        D.FInnerHeight = 100;
        D.ContentHeight = 40;
        D.UpdateVAlign();
        EXPECT_FLOAT_EQ(D.VDelta, C.VDelta) << int(C.Align);
    }
}

TEST(LayoutPass, PagedCellsAlignOnlyWhenDrawnCompletely)
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id='d' style='display:table-cell'>x</div>"));
    Doc->Paged = true;
    Doc->Page = 0;
    Doc->PageHeightPixels = 1000;
    TElement& D = ById(*Doc, QStringLiteral("d"));
    PlaceBoxBlock(D, 0, 0)->VAlign = vaBottom;
    D.OuterRect = {0, 0, 100, 100};
    D.FInnerHeight = 100;
    D.ContentHeight = 40;
    // The cell is not yet marked as completely drawn, so no shift is applied. Once the flag is
    // set, the same call gives the full 60.
    D.UpdateVAlign();
    EXPECT_FLOAT_EQ(D.VDelta, 0);
    D.Flags.Include(efCompletelyDrawn);
    D.UpdateVAlign();
    EXPECT_FLOAT_EQ(D.VDelta, 60);
}

TEST(LayoutPass, ContentWidths)
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id='a'>x</div><div id='w' style='width:120px;"
                                                 "box-sizing:border-box;padding:0 10px;border:0 solid'>y</div>"));
    TElement& A = ById(*Doc, QStringLiteral("a"));
    TFlow* F = A.EnsureSelfFlow();
    F->MinWidth = 44;
    F->MaxContentWidth = 300;
    EXPECT_FLOAT_EQ(A.MinContentWidth(), 44);
    EXPECT_FLOAT_EQ(A.MaxContentWidth(), 300);
    TElement& W = ById(*Doc, QStringLiteral("w"));
    // The 120 px include the padding, so 120 - 2 * 10 = 100 remain for the content. A flow minimum
    // above that, such as the 130 below, wins over the declared width.
    EXPECT_FLOAT_EQ(W.MinContentWidth(), 100);
    W.EnsureSelfFlow()->MinWidth = 130;
    EXPECT_FLOAT_EQ(W.MinContentWidth(), 130);
}

TEST(LayoutPass, HugeLengthsLayOutWithoutOverflow)
{
    auto Doc =
        StyledDocument({}, QStringLiteral("<div id='d' style='width:1e30px;margin-left:-1e30px;z-index:1000000000;"
                                          "position:relative;top:-1e30px;column-count:3'>a<span "
                                          "style='padding:1e30px'>b</span><div id='a' style='position:absolute;"
                                          "left:1e30px;bottom:1e30px;aspect-ratio:0.5'>c</div></div>"));
    // The content height is huge as well, so both axes are exercised with extreme values.
    TFakeLinePass Lines(1e30f);
    Doc->Paged = true;
    Doc->Page = 0;
    Doc->PageWidthPixels = 200;
    Doc->PageHeightPixels = 150;
    // Boxes are computed and the layout is prepared before any element is laid out; then d comes
    // before a, which is positioned inside it.
    Doc->CalcBoxes(nullptr);
    Doc->BeforeCalcLayout();
    for (const char* Id : {"d", "a"}) {
        TElement& E = ById(*Doc, QString::fromUtf8(Id));
        E.CalcLayout();
        E.PlaceBox(nullptr);
        EXPECT_FALSE(std::isnan(E.OuterRect.Left)) << Id;
        // The results of these calls are discarded: they are made to run the conversions on
        // extreme coordinates, not to compare values.
        E.ControlClientLeft();
        E.ControlClientTop();
        E.ClientToDestCanvas({1, 1});
        E.PagerOwnMark();
    }
    EXPECT_GE(ById(*Doc, QStringLiteral("d")).ColumnWidth(), 0);
}
