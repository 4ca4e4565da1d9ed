/*
 * Checks the preparation that runs before a layout, and the cleanup around a print layout. The
 * tests leave recognisable old values in elements, flows or the document, run one step, and check
 * which values are replaced and which survive. They also cover when a changed container size
 * counts as a change, how far an element may grow the document's extent, and what a print layout
 * leaves behind when styling throws.
 */
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// An element whose style pass throws while Armed is set.
class TThrowingBox : public TElement
{
    HT_NODE_CLASS(TThrowingBox)

public:
    TThrowingBox() : TElement(QStringLiteral("x-throw")) {}
    bool CalcStyle(TCSSStyleSheet* Styles) override
    {
        // Throws before the base class does any work, so the exception leaves from the middle of
        // the document's style pass.
        if (Armed)
            throw std::runtime_error("style pass failed");
        return TElement::CalcStyle(Styles);
    }
    // Static because the parser creates the element, and the test never holds it. It must be off
    // while the document is built and styled, and switched off again after the failing run, since
    // it outlives the test.
    static inline bool Armed = false;
};

}  // namespace

TEST(LayoutPreparation, MarginsAreReadAndSwappedWhenVertical)
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id='d' style='margin:1px 2px 3px 4px'>x</div>"));
    TElement& D = ById(*Doc, QStringLiteral("d"));
    D.BeforeCalcLayout();
    EXPECT_FLOAT_EQ(D.MarginTop, 1);
    EXPECT_FLOAT_EQ(D.MarginRight, 2);
    EXPECT_FLOAT_EQ(D.MarginBottom, 3);
    EXPECT_FLOAT_EQ(D.MarginLeft, 4);
    // With the flag set the axes trade places, start for start and end for end: top takes the left
    // 4, left the top 1, bottom the right 2 and right the bottom 3.
    D.Flags.Include(efVertical);
    D.BeforeCalcLayout();
    EXPECT_FLOAT_EQ(D.MarginTop, 4);
    EXPECT_FLOAT_EQ(D.MarginLeft, 1);
    EXPECT_FLOAT_EQ(D.MarginBottom, 2);
    EXPECT_FLOAT_EQ(D.MarginRight, 3);
}

TEST(LayoutPreparation, InlineElementsKeepTheirVerticalMargins)
{
    auto Doc = StyledDocument({}, QStringLiteral("<p><span id='s' style='margin:5px 6px'>x</span></p>"));
    TElement& S = ById(*Doc, QStringLiteral("s"));
    // Values that differ from the styled 5 px show that the vertical margins of an inline element
    // are not overwritten, while the horizontal ones are read as 6.
    S.MarginTop = 11;
    S.MarginBottom = 12;
    S.BeforeCalcLayout();
    EXPECT_FLOAT_EQ(S.MarginTop, 11);
    EXPECT_FLOAT_EQ(S.MarginBottom, 12);
    EXPECT_FLOAT_EQ(S.MarginLeft, 6);
    EXPECT_FLOAT_EQ(S.MarginRight, 6);
}

TEST(LayoutPreparation, PagingMarksAreCleared)
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id='d'>x</div>"));
    TElement& D = ById(*Doc, QStringLiteral("d"));
    D.StartPage = 3;
    D.EditRare().FFloatPageMark = 5;
    D.EditRare().FRelDropPage = 5;
    D.EditRare().FPagedHeightUsed = 40;
    D.EditRare().FFloatProgressMark = 77u;
    D.FSpansColumns = true;
    D.Flags.Include(efPBBeforeProcessed);
    // Called on the document rather than on the element, so the clearing has to reach its
    // descendants. StartPage goes back to -1, not 0.
    Doc->BeforeCalcLayout();
    EXPECT_EQ(D.StartPage, -1);
    EXPECT_EQ(D.Rare().FFloatPageMark, 0);
    EXPECT_EQ(D.Rare().FRelDropPage, 0);
    EXPECT_FLOAT_EQ(D.Rare().FPagedHeightUsed, 0);
    EXPECT_FALSE(D.FSpansColumns);
    EXPECT_FALSE(D.Flags.Has(efPBBeforeProcessed));
    // The float's progress mark outlives a layout cycle.
    EXPECT_EQ(D.Rare().FFloatProgressMark, 77u);
}

TEST(LayoutPreparation, OwnFlowStartsAfresh)
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id='d' style='line-height:20px;text-indent:7px'>x</div>"));
    TElement& D = ById(*Doc, QStringLiteral("d"));
    TFlow* F = D.EnsureSelfFlow();
    F->Reset();
    THtLineBlock* Kept = D.LineBlocks->CreateBlock(&D);
    THtLineBlock* Hidden = D.LineBlocks->CreateBlock(&D);
    F->AddBlock(Kept);
    F->AddBlock(Hidden);
    // A hidden block at the end of the chain has to be dropped, which leaves Kept as the last
    // block with nothing after it.
    Hidden->Flags.Include(trfHidden);
    // Stale lines of an earlier layout: four lines with the fourth current must shrink to a single
    // line at index 0.
    F->FLines.resize(4);
    F->Line = 3;
    D.VDelta = 5;
    D.BeforeCalcLayout();
    EXPECT_EQ(F->LastBlock, Kept);
    EXPECT_EQ(Kept->NextBlock(), nullptr);
    EXPECT_EQ(F->FirstNonPrintedBlock(), Kept);
    EXPECT_EQ(F->Line, 0);
    ASSERT_EQ(F->LineCount(), 1);
    EXPECT_FLOAT_EQ(F->FLines[0].Height, 20);
    EXPECT_EQ(F->FLines[0].LeftOffset, 7);
    // The pen starts at the text indent of 7, and the vertical position at the element's VDelta of
    // 5.
    EXPECT_FLOAT_EQ(F->FPenX, 7);
    EXPECT_FLOAT_EQ(F->FCurY, 5);
}

TEST(LayoutPreparation, MarginBaseChangesAboveAHundredth)
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id='c' style='width:200px'><div id='d' style='margin-left:10%'>"
                                                 "x</div></div>"));
    TElement& C = ById(*Doc, QStringLiteral("c"));
    TElement& D = ById(*Doc, QStringLiteral("d"));
    C.FInnerWidth = 200;
    D.BeforeCalcLayout();
    ASSERT_FLOAT_EQ(D.MarginLeft, 20);
    // The step from 200 is just under a hundredth, so the margins are not read again and the 0
    // written below survives. At 300 they are, and 10% gives 30.
    C.FInnerWidth = 200.01f;
    D.MarginLeft = 0;
    D.ReadContainerMargins();
    EXPECT_FLOAT_EQ(D.MarginLeft, 0);
    C.FInnerWidth = 300;
    D.ReadContainerMargins();
    EXPECT_FLOAT_EQ(D.MarginLeft, 30);
}

TEST(LayoutPreparation, ContainerReadsChangeAboveHalfAPixel)
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id='c'><p id='p'>x</p></div>"));
    TElement& C = ById(*Doc, QStringLiteral("c"));
    TElement& P = ById(*Doc, QStringLiteral("p"));
    P.NoteContainerRead(&C, true, 1);
    // The first recorded width stays: this second read does not replace the 1, so the checks below
    // compare against 1.
    P.NoteContainerRead(&C, true, 300);
    EXPECT_TRUE(Doc->FContainerQueryRead);
    EXPECT_FLOAT_EQ(C.CQReadW, 1);
    struct TCase
    {
        float Now;
        bool Changed;
    };
    // A gap of 0.51 in either direction still counts as unchanged and 0.52 as changed, so the
    // tolerance lies slightly above one half. Passing false keeps the recorded read, which lets
    // the loop repeat the check.
    for (const TCase& T :
         {TCase{1.51f, false}, TCase{1.52f, true}, TCase{0.5f, false}, TCase{0.49f, false}, TCase{99, true}}) {
        C.FInnerWidth = T.Now;
        bool Changed = false;
        Doc->CheckContainerReads(false, Changed);
        EXPECT_EQ(Changed, T.Changed) << T.Now;
    }
    bool Changed = false;
    // Passing true forgets the recorded reads. The width is still 99, far from the recorded 1, yet
    // neither this call nor the next one may report a change.
    Doc->CheckContainerReads(true, Changed);
    EXPECT_EQ(C.CQReadMask, 0);
    Doc->CheckContainerReads(false, Changed);
    EXPECT_FALSE(Changed);
}

TEST(LayoutPreparation, HiddenOverflowStopsHorizontalGrowthOnly)
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id='c' style='overflow-x:hidden'><div id='d'>x</div></div>"
                                                 "<div id='v'>y</div>"));
    TElement& D = ById(*Doc, QStringLiteral("d"));
    // Zeroed so that any growth seen below comes from the calls made here.
    Doc->ContentWidth = 0;
    Doc->ContentHeight = 0;
    D.OuterRect = {0, 0, 5000, 700};
    D.ExtendDocumentExtent();
    // The clipping ancestor holds back the 5000 of width, but the 700 of height still counts. The
    // element v, outside that ancestor, extends the width.
    EXPECT_FLOAT_EQ(Doc->ContentWidth, 0);
    EXPECT_GT(Doc->ContentHeight, 600);
    TElement& V = ById(*Doc, QStringLiteral("v"));
    V.OuterRect = {0, 0, 5000, 10};
    V.ExtendDocumentExtent();
    EXPECT_GT(Doc->ContentWidth, 4000);
}

TEST(LayoutPreparation, PrintLayoutClearsTheFootnoteStateEvenWhenItFails)
{
    StartStyleUnits();
    RegisterElementClass(QStringLiteral("x-throw"), TThrowingBox::StaticClass());
    auto Doc = StyledDocument({}, QStringLiteral("<x-throw>x</x-throw>"));
    Doc->PageWidthPixels = 816;
    Doc->PageMargins = {48, 48, 48, 48};
    Doc->ForcedPageMark = 4;
    bool HandlerCalled = false;
    Doc->OnSizeChanged = [&HandlerCalled](THtDocument*) { HandlerCalled = true; };
    // Fills the footnote state anew before each run, because the failing run already clears it and
    // the second run would otherwise prove nothing.
    const auto Arm = [&Doc] {
        Doc->FootnoteHeight = 30;
        Doc->FootnoteReserve = 12;
        Doc->FootnoteWindows.resize(2);
        Doc->PageFootnotes.push_back(Doc.get());
        Doc->Changed = true;
    };
    Arm();
    TThrowingBox::Armed = true;
    // The exception must reach the caller, and the footnote state must be empty all the same.
    // ForcedPageMark is not part of that state and keeps its 4.
    EXPECT_THROW(Doc->CalcSizeForPrint(), std::runtime_error);
    TThrowingBox::Armed = false;
    EXPECT_EQ(Doc->FootnoteHeight, 0);
    EXPECT_EQ(Doc->FootnoteReserve, 0);
    EXPECT_TRUE(Doc->FootnoteWindows.empty());
    EXPECT_TRUE(Doc->PageFootnotes.empty());
    EXPECT_EQ(Doc->ForcedPageMark, 4);
    // The handler has to be in place again after the failure, although neither print layout may
    // call it, as the last check shows.
    ASSERT_TRUE(Doc->OnSizeChanged);
    Arm();
    Doc->CalcSizeForPrint();
    // The page width less both side margins: 816 - 48 - 48 = 720.
    EXPECT_EQ(Doc->ClientWidth, 720);
    EXPECT_EQ(Doc->FootnoteHeight, 0);
    EXPECT_FALSE(HandlerCalled);
}
