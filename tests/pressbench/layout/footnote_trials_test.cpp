/*
 * Checks how multi-column blocks and table rows are laid out again when the footnotes they place
 * push their content below the page bottom. A first pass runs without a reserve; if it overshoots,
 * the height of its footnotes is reserved and the pass is repeated, with the document put back in
 * between. The column tests replace the global line pass with a scripted one that records the
 * reserve and trial depth it was called with, so the expected vectors read as the sequence of
 * passes. The table test hands its own pass to the row directly.
 */
#include "pressbench/elements/tables/table_registration.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/layout_pass.h"
#include "pressbench/layout/line_block.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// One scripted pass: the footnote height the pass places and the overshoot
// below the page bottom it leaves.
struct TScriptedPass
{
    qint32 Growth = 0;
    float Overshoot = 0;
};

// A paged page with the two-column block #m; a fake line pass plays the
// script, placing footnotes the way the document does (the reserve is
// used up first) and leaving the scripted overshoot.
struct TColumnsPage
{
    // The script needs at least one entry, as its last one is repeated for further passes.
    explicit TColumnsPage(std::vector<TScriptedPass> AScript, const QString& Inner = QStringLiteral("<p>x</p>"))
        : Script(std::move(AScript)),
          Doc(StyledDocument({}, QStringLiteral("<div id='m' style='column-count:2'>%1</div>").arg(Inner))),
          M(ById(*Doc, QStringLiteral("m")))
    {
        Doc->Paged = true;
        Doc->Page = 0;
        Doc->PageWidthPixels = 800;
        Doc->PageHeightPixels = 1000;
        M.EnsureSelfFlow();
        M.LineBlocks->CreateBlock(&M);
        M.Flags.Include(efCompletelyDrawn);
        // The hook is global and captures this, so the destructor has to put the previous one back
        // and the page must not be copied.
        Previous = SetLinePass([this](TFlow& Flow, bool) { return Play(Flow); });
    }
    ~TColumnsPage() { SetLinePass(std::move(Previous)); }
    TColumnsPage(const TColumnsPage&) = delete;
    TColumnsPage& operator=(const TColumnsPage&) = delete;

    bool Play(TFlow& Flow)
    {
        // Flows other than the block's own are reported as done and leave no trace in the records.
        if (&Flow != M.SelfFlow.get())
            return true;
        // The throw comes before anything is recorded, so the index counts completed passes: 1
        // fails the second pass. The default of -1 matches none.
        if (ThrowOnPass == int(Reserves.size()))
            throw std::runtime_error("line pass failed");
        const TScriptedPass& P = Script[std::min(Reserves.size(), Script.size() - 1)];
        Reserves.push_back(Doc->FootnoteReserve);
        Depths.push_back(Doc->FootnoteTrialDepth);
        // Footnotes use the reserve before they raise the bottom margin. With 30 reserved and 20
        // placed, the margin stays as it is and 10 remain in the reserve; with nothing reserved
        // the margin grows by the full 20.
        const qint32 Used = std::min(P.Growth, Doc->FootnoteReserve);
        Doc->FootnoteReserve -= Used;
        Doc->PageMargins.Bottom += P.Growth - Used;
        Doc->FootnoteHeight += P.Growth;
        Doc->PageFootnotes.push_back(&M);
        Doc->MarginUndoLog.push_back({&M, 0, 0, 0, false});
        // The page bottom once the trial's unused reserve is gone again.
        const float Bottom = Doc->PageHeightPixels - float(Doc->PageMargins.Bottom - Doc->FootnoteReserve);
        Flow.FirstBlocktoPrint = nullptr;
        // The content bottom is relative to the flow, so the position of the block's inner area is
        // taken off the page bottom before the overshoot is added.
        Flow.FContentBottom = Bottom - (M.GetSurfaceTop() + M.InnerRect().Top) + P.Overshoot;
        return false;
    }

    std::vector<TScriptedPass> Script;
    // The document has to be declared before M, which refers to an element inside it.
    std::unique_ptr<THtDocument> Doc;
    TElement& M;
    std::vector<qint32> Reserves;
    std::vector<qint32> Depths;
    int ThrowOnPass = -1;
    THtLinePass Previous;
};

}  // namespace

TEST(FootnoteTrials, PageMarks)
{
    // A mark is the page index plus 3: page -1 gives 2, and on page 4 the marks 7 and 6 mean this
    // page and the one before. A mark of 0 therefore matches no page from -1 up.
    auto Doc = StyledDocument({}, QStringLiteral("<p>x</p>"));
    Doc->Page = -1;
    EXPECT_EQ(Doc->PageMark(), 2);
    Doc->Page = 4;
    EXPECT_TRUE(Doc->MarkIsThisPage(7));
    EXPECT_TRUE(Doc->MarkIsPreviousPage(6));
    EXPECT_FALSE(Doc->MarkIsThisPage(0));
}

TEST(FootnoteTrials, ColumnsWithoutFootnotesAreLaidOutOnce)
{
    // The content overshoots by 40, but no footnote was placed, so a reserve could not help and
    // there is no second pass. The first pass already runs at depth 1, which keeps blocks nested
    // in it from starting trials of their own.
    TColumnsPage P({{0, 40}});
    ASSERT_TRUE(P.M.FootnoteColumnsApply());
    P.M.CalcLayout();
    EXPECT_EQ(P.Reserves, (std::vector<qint32>{0}));
    EXPECT_EQ(P.Depths, (std::vector<qint32>{1}));
}

TEST(FootnoteTrials, HalfAPixelOvershootStartsNoTrials)
{
    TColumnsPage Fits({{30, 0.5f}});
    Fits.M.CalcLayout();
    EXPECT_EQ(Fits.Reserves.size(), 1u);
    // The second page takes over the hook while the first still exists. They are destroyed in
    // reverse order, so each puts back the one it found.
    TColumnsPage Over({{30, 0.51f}, {30, 0}});
    Over.M.CalcLayout();
    EXPECT_EQ(Over.Reserves, (std::vector<qint32>{0, 30}));
}

TEST(FootnoteTrials, BetterReserveIsKept)
{
    // The second pass reserves the 30 that the first one placed and no longer overshoots, so its
    // layout stands and no third pass is needed.
    TColumnsPage P({{30, 10}, {30, 0}});
    P.M.CalcLayout();
    EXPECT_EQ(P.Reserves, (std::vector<qint32>{0, 30}));
}

TEST(FootnoteTrials, WorseReserveFallsBackToThePlainLayout)
{
    TColumnsPage P({{30, 10}, {30, 50}});
    P.M.CalcLayout();
    // Reserving 30 raised the overshoot from 10 to 50, so a last pass without a reserve brings the
    // plain layout back.
    EXPECT_EQ(P.Reserves, (std::vector<qint32>{0, 30, 0}));
}

TEST(FootnoteTrials, SmallerGrowthIsTriedOnce)
{
    TColumnsPage P({{30, 10}, {20, 5}, {20, 0}});
    P.M.CalcLayout();
    // With 30 reserved only 20 was placed, so the smaller height gets a trial as well.
    EXPECT_EQ(P.Reserves, (std::vector<qint32>{0, 30, 20}));
}

TEST(FootnoteTrials, TrialsRestoreTheDocumentBetweenPasses)
{
    // This takes three passes, each placing 30. If they were not undone in between, the footnote
    // height would end at 90 and three footnotes would be listed.
    TColumnsPage P({{30, 10}, {30, 50}});
    const qint32 Bottom = P.Doc->PageMargins.Bottom;
    P.M.CalcLayout();
    EXPECT_EQ(P.Doc->FootnoteTrialDepth, 0);
    EXPECT_EQ(P.Doc->FootnoteReserve, 0);
    // Only the last pass's footnote stays, and the margin log is cut back.
    EXPECT_EQ(P.Doc->PageFootnotes.size(), 1u);
    EXPECT_EQ(P.Doc->FootnoteHeight, 30);
    EXPECT_EQ(P.Doc->PageMargins.Bottom, Bottom + 30);
    EXPECT_TRUE(P.Doc->MarginUndoLog.empty());
    EXPECT_TRUE(P.M.Flags.Has(efCompletelyDrawn));
}

TEST(FootnoteTrials, FailingPassLeavesNoTrialState)
{
    TColumnsPage P({{30, 10}, {30, 0}});
    P.ThrowOnPass = 1;
    const qint32 Bottom = P.Doc->PageMargins.Bottom;
    EXPECT_THROW(P.M.CalcLayout(), std::runtime_error);
    EXPECT_EQ(P.Doc->FootnoteTrialDepth, 0);
    EXPECT_EQ(P.Doc->FootnoteReserve, 0);
    // The first pass had already raised the margin by 30, so the original value shows that its
    // changes were taken back too, not just those of the failed trial.
    EXPECT_EQ(P.Doc->PageMargins.Bottom, Bottom);
    EXPECT_TRUE(P.Doc->MarginUndoLog.empty());
}

TEST(FootnoteTrials, SpanningFirstBlockIsLaidOutPlainly)
{
    TColumnsPage P({{30, 10}, {30, 0}}, QStringLiteral("<h1 id='h'>t</h1><p>x</p>"));
    TElement& H = ById(*P.Doc, QStringLiteral("h"));
    THtLineBlock* B = H.LineBlocks->CreateBlock(&H);
    B->Flags = {trfBlock};
    // The block of the heading becomes the next one to print, so layout would start with an
    // element that spans the columns.
    P.M.SelfFlow->SetFirstNonPrintedBlock(B);
    H.FSpansColumns = true;
    EXPECT_FALSE(P.M.FootnoteColumnsApply());
    P.M.CalcLayout();
    EXPECT_EQ(P.Reserves.size(), 1u);
    // The script would call for a second pass, with 30 placed and an overshoot of 10. A single
    // pass at depth 0 shows that no trial was opened at all.
    EXPECT_EQ(P.Depths, (std::vector<qint32>{0}));
}

TEST(FootnoteTrials, ColumnsNeedAPlainPagedBlock)
{
    // Each condition is broken alone and then restored, so each refusal has a single cause.
    TColumnsPage P({{30, 10}});
    P.M.Flags.Exclude(efCompletelyDrawn);
    EXPECT_FALSE(P.M.FootnoteColumnsApply());
    P.M.Flags.Include(efCompletelyDrawn);
    P.Doc->FootnoteTrialDepth = 1;
    EXPECT_FALSE(P.M.FootnoteColumnsApply());
    P.Doc->FootnoteTrialDepth = 0;
    P.Doc->Page = -1;
    EXPECT_FALSE(P.M.FootnoteColumnsApply());
}

TEST(FootnoteTrials, TableRowsWithFootnotes)
{
    StartStyleUnits();
    // The table classes are registered before the document is built, so that its table tags become
    // table elements.
    RegisterTableClasses();
    auto Doc = StyledDocument({}, QStringLiteral("<table><tbody><tr id='r'><td id='c'>a<span style='float:footnote'>n"
                                                 "</span></td></tr><tr id='n'><td>b<table><tr><td>c<span "
                                                 "style='float:footnote'>m</span></td></tr></table></td></tr>"
                                                 "<tr id='e'><td>d</td></tr></tbody></table>"));
    Doc->Paged = true;
    Doc->Page = 0;
    Doc->PageHeightPixels = 1000;
    TElement& R = ById(*Doc, QStringLiteral("r"));
    for (const char* Id : {"r", "n", "e"})
        ById(*Doc, QString::fromUtf8(Id)).Flags.Include(efCompletelyDrawn);
    // Rows take part only once the document enables it. After that #r qualifies through the
    // footnote in its own cell, while #n has one only inside a nested table and #e has none.
    EXPECT_FALSE(R.FootnoteCellsApply());
    Doc->FootnoteCellsEnabled = true;
    EXPECT_TRUE(R.FootnoteCellsApply());
    EXPECT_FALSE(ById(*Doc, QStringLiteral("n")).FootnoteCellsApply());
    EXPECT_FALSE(ById(*Doc, QStringLiteral("e")).FootnoteCellsApply());

    // The row's passes: the cell's flow is restored before every retry.
    TElement& C = ById(*Doc, QStringLiteral("c"));
    TFlow* F = C.EnsureSelfFlow();
    std::vector<int> LinesSeen;
    int Pass = 0;
    // The first pass ends at 2000 on a page of 1000 and places 30 of footnotes, which forces a
    // retry; the second ends at 0 and is accepted.
    const bool Result = R.CalcLayoutFootnoteCells([&] {
        LinesSeen.push_back(F->LineCount());
        F->FLines.resize(5);
        F->Line = 4;
        F->FirstBlocktoPrint = nullptr;
        Doc->FootnoteHeight += 30;
        Doc->PageMargins.Bottom += 30;
        F->FContentBottom = Pass++ == 0 ? 2000.0f : 0.0f;
        return false;
    });
    EXPECT_FALSE(Result);
    // The first pass left five lines behind, yet the second sees one again. The callback keeps
    // using the same flow pointer, so the flow must be restored in place.
    EXPECT_EQ(LinesSeen, (std::vector<int>{1, 1}));
}
