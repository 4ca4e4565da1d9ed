/*
 * Checks the bookkeeping that carries a box from one page to the next, mostly by setting fields by
 * hand and calling one function at a time. PagedDocument supplies a styled document on page 0, and
 * the tests then change Doc->Page themselves to play the turn of a page. What an element has to
 * remember sits in its Rare() part, tied to a page by marks whose age grows with Doc->Page. The
 * pager state test feeds such changes to Doc->PagerState and compares the sums it returns page by
 * page.
 */
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/paged_boxes.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

namespace {

// The page height of 1000 is the bottom edge the slice tests measure against, so their expected
// numbers change with it.
std::unique_ptr<THtDocument> PagedDocument(const QString& Html)
{
    auto Doc = StyledDocument({}, Html);
    Doc->Paged = true;
    Doc->Page = 0;
    Doc->PageWidthPixels = 800;
    Doc->PageHeightPixels = 1000;
    return Doc;
}

}  // namespace

TEST(PagedBoxes, PageMarksAge)
{
    auto Doc = PagedDocument(QStringLiteral("<p>x</p>"));
    Doc->Page = -1;
    // Even page -1 gives 2, which keeps the mark of a page apart from 0, the value that stands for
    // no mark and has age 0.
    EXPECT_EQ(Doc->PageMark(), 2);
    Doc->Page = 4;
    const qint32 Mark = Doc->PageMark();
    EXPECT_EQ(Doc->MarkAge(0), 0);
    // The mark was written on page 4: age 1 is that same page, 2 the page after it, and 3 covers
    // whatever is older, so pages 6 and 9 answer alike.
    const std::pair<int, int> Ages[] = {{4, 1}, {5, 2}, {6, 3}, {9, 3}};
    for (const auto& [Page, Age] : Ages) {
        Doc->Page = Page;
        EXPECT_EQ(Doc->MarkAge(Mark), Age) << Page;
    }
}

TEST(PagedBoxes, DeclaredHeightIsSpreadOverPages)
{
    auto Doc = PagedDocument(QStringLiteral("<div id='d' style='height:1000px'>x</div>"));
    TElement& D = ById(*Doc, QStringLiteral("d"));
    D.EnsureSelfFlow();
    D.SizeFlags.Include(sfDefiniteHeight);
    D.StartPage = 0;
    D.FInnerHeight = 1000;
    // A top of 700 on a 1000 px page leaves room for 300 px of the box, which is the slice
    // recorded below.
    D.OuterRect = {0, 700, 100, 1700};
    D.CalcRects();
    ASSERT_TRUE(D.PagedHeightRestApplies());
    EXPECT_FLOAT_EQ(D.PagedHeightUsed(), 0);
    D.RecordPagedHeightSlice();
    EXPECT_FLOAT_EQ(D.Rare().FPagedHeightSlice, 300);
    // The slice counts as used once the document is on a later page; page 0 itself still answered
    // 0 before it was recorded.
    Doc->Page = 1;
    EXPECT_FLOAT_EQ(D.PagedHeightUsed(), 300);
    // Asking again on the same page adds nothing.
    EXPECT_FLOAT_EQ(D.PagedHeightUsed(), 300);
}

TEST(PagedBoxes, TinySliceIsNotRecorded)
{
    auto Doc = PagedDocument(QStringLiteral("<div id='d' style='height:1000px'>x</div>"));
    TElement& D = ById(*Doc, QStringLiteral("d"));
    D.FInnerHeight = 1000;
    // Only 0.4 px of the box lies above the page bottom at 1000, too little to record, so
    // FPagedSlicePage keeps 0.
    D.OuterRect = {0, 999.6f, 100, 1999.6f};
    D.CalcRects();
    D.RecordPagedHeightSlice();
    EXPECT_EQ(D.Rare().FPagedSlicePage, 0);
    D.OuterRect = {0, 700, 100, 1700};
    D.CalcRects();
    // With the top back at 700 there would be a slice of 300 again, so here the drawn flag is what
    // stops the record: a finished box has no height to carry over.
    D.Flags.Include(efCompletelyDrawn);
    D.RecordPagedHeightSlice();
    EXPECT_EQ(D.Rare().FPagedSlicePage, 0);
}

TEST(PagedBoxes, HeightRestNeedsAPlainBlock)
{
    for (const char* Css : {"height:100px;float:left", "height:100px;position:absolute", "height:100px;column-count:2",
                            "height:100px;overflow:hidden"}) {
        auto Doc = PagedDocument(QStringLiteral("<div id='d' style='%1'>x</div>").arg(QString::fromUtf8(Css)));
        TElement& D = ById(*Doc, QStringLiteral("d"));
        D.EnsureSelfFlow();
        // The height is made definite by hand, so a refusal cannot come from a missing height.
        D.SizeFlags.Include(sfDefiniteHeight);
        D.Flags.Include(efCompletelyDrawn);
        EXPECT_FALSE(D.PagedHeightRestApplies()) << Css;
    }
}

TEST(PagedBoxes, PageSelectorMatches)
{
    struct TCase
    {
        const char* Page;
        int DocPage;
        int PageIndex;
        int ForcedPage;
        bool Drawn;
        bool Match;
    };
    // Doc->Page counts from 0 while the selectors count from 1: "odd" matches pages 0, 2 and 4,
    // "even" matches page 1. "first" compares the page with the index passed in, so 2 and 2 match
    // but 2 and 0 do not. A number is held against ForcedPage: "3" matches at 2 and not at 1, and
    // "3 x" matches from there on, at 2 and at 5.
    const TCase Cases[] = {
        {"auto", 3, 0, 0, false, true},  {"first", 2, 2, 0, false, true}, {"first", 2, 0, 5, false, false},
        {"odd", 0, 0, 0, false, true},   {"odd", 1, 0, 0, false, false},  {"odd", 2, 0, 0, false, true},
        {"odd", 4, 0, 0, false, true},   {"even", 1, 0, 0, false, true},  {"even", 2, 0, 0, false, false},
        {"last", 0, 0, 0, true, true},   {"last", 0, 0, 0, false, false}, {"last-", 0, 0, 0, false, true},
        {"last-", 0, 0, 0, true, false}, {"3", 0, 0, 2, false, true},     {"3", 0, 0, 1, false, false},
        {"3 x", 0, 0, 1, false, false},  {"3 x", 0, 0, 2, false, true},   {"3 x", 0, 0, 5, false, true}};
    for (const TCase& C : Cases) {
        auto Doc = PagedDocument(QStringLiteral("<p id='p' style='page:%1'>x</p>").arg(QString::fromUtf8(C.Page)));
        Doc->Page = C.DocPage;
        Doc->ForcedPage = C.ForcedPage;
        // "last" and "last-" are opposites that read the drawn flag of the document itself, not
        // that of the paragraph.
        Doc->Flags.Set(efCompletelyDrawn, C.Drawn);
        EXPECT_EQ(PageSelectorMatches(&ById(*Doc, QStringLiteral("p")), C.PageIndex), C.Match)
            << C.Page << " page " << C.DocPage << " forced " << C.ForcedPage;
    }
}

TEST(PagedBoxes, OrientationFromAttributes)
{
    auto Doc = PagedDocument(QStringLiteral("<p id='a' orientation='landscape'>x</p><p id='b' "
                                            "data-orientation='portrait'>y</p><p id='c' orientation='up'>z</p>"));
    PageOrientationFromAttributes(&ById(*Doc, QStringLiteral("a")));
    EXPECT_EQ(Doc->NextPageOrientation, coLandscape);
    // The unknown value is tried while landscape is set, which shows that it leaves the earlier
    // choice alone rather than resetting it.
    PageOrientationFromAttributes(&ById(*Doc, QStringLiteral("c")));
    EXPECT_EQ(Doc->NextPageOrientation, coLandscape);
    PageOrientationFromAttributes(&ById(*Doc, QStringLiteral("b")));
    EXPECT_EQ(Doc->NextPageOrientation, coPortrait);
}

TEST(PagedBoxes, PagerStateFollowsProgress)
{
    auto Doc = PagedDocument(QStringLiteral("<div id='d'><p id='p'>x</p></div><p id='q'>y</p>"));
    TElement& D = ById(*Doc, QStringLiteral("d"));
    TElement& Q = ById(*Doc, QStringLiteral("q"));
    TElement& P = ById(*Doc, QStringLiteral("p"));
    TFlow* Flow = D.EnsureSelfFlow();
    THtLineBlock* First = P.LineBlocks->CreateBlock(&P);
    THtLineBlock* Second = P.LineBlocks->CreateBlock(&P);
    Doc->PagerState.Begin();
    // Each step writes on the page Doc->Page and then ends that page.
    const auto EndPage = [&Doc] {
        // The sum is taken before Page moves on, so an EXPECT that calls EndPage also ends a page;
        // adding or removing one shifts the age of the marks in the steps after it.
        const quint32 Sum = Doc->PagerState.Refresh(Doc->Page);
        ++Doc->Page;
        return Sum;
    };
    Flow->SetFirstNonPrintedBlock(First);
    const quint32 Before = EndPage();
    // Nothing changed between the two pages, so the sums agree; an equal sum is how a page without
    // progress shows.
    EXPECT_EQ(EndPage(), Before);
    Flow->SetFirstNonPrintedBlock(Second);
    EXPECT_NE(EndPage(), Before);
    EXPECT_NE(Doc->PagedPendingMark(), 0u);
    Flow->SetFirstNonPrintedBlock(First);
    // Going back to the first block brings the old sum back: it depends on the present state, not
    // on the number of changes.
    EXPECT_EQ(EndPage(), Before);
    P.EditRare().FPagedHeightUsed = 12;
    EXPECT_NE(EndPage(), Before);
    P.EditRare().FPagedHeightUsed = 0;
    EXPECT_EQ(EndPage(), Before);

    // A mark ages on the two pages after the one that wrote it, with no
    // write, and then holds.
    P.EditRare().FFloatPageMark = Doc->PageMark();
    const quint32 ThisPage = EndPage();
    const quint32 PreviousPage = EndPage();
    const quint32 Older = EndPage();
    EXPECT_NE(ThisPage, PreviousPage);
    EXPECT_NE(PreviousPage, Older);
    EXPECT_EQ(EndPage(), Older);

    // A page that does not follow the last one takes every mark again.
    P.EditRare().FFloatPageMark = Doc->PageMark();
    const quint32 Marked = EndPage();
    Doc->Page += 5;
    // EndPage moved one page on and this adds five, so the age goes from 1 to 3 without passing
    // through 2.
    EXPECT_NE(EndPage(), Marked);

    // An element that goes away while noted leaves the sum with its part.
    Flow->SetFirstNonPrintedBlock(nullptr);
    // First belongs to P, so the flow has let go of it before P is removed. The mark of P has
    // reached its highest age by now and no longer alters the sum.
    const quint32 WithP = EndPage();
    P.EditRare().FPagedHeightUsed = 5;
    EXPECT_NE(EndPage(), WithP);
    THtNodeListPtr Gone = THtNodeList::NewQuery();
    Gone->Add(&P);
    Gone->Remove();
    EXPECT_EQ(EndPage(), EndPage());
    Doc->PagerState.End();

    // A new run: Q takes the entry D had in the last one, and D still gets
    // its own.
    Doc->PagerState.Begin();
    Q.EditRare().FPagedHeightUsed = 3;
    const quint32 WithQ = EndPage();
    D.EditRare().FPagedHeightUsed = 4;
    EXPECT_NE(EndPage(), WithQ);
    D.EditRare().FPagedHeightUsed = 0;
    EXPECT_EQ(EndPage(), WithQ);
    Doc->PagerState.End();
}

TEST(PagedBoxes, LineBlocksHaveDistinctIdentities)
{
    THtLineBlock A;
    THtLineBlock B;
    EXPECT_NE(A.Serial, 0u);
    EXPECT_NE(A.Serial, B.Serial);
}

TEST(PagedBoxes, SheetEdgeFixed)
{
    auto Doc = PagedDocument(QStringLiteral("<div id='a' style='position:fixed' data-dud-sheet-fixed='1' "
                                            "data-dud-sheet-edge='1'>x</div><div id='b' style='position:fixed' "
                                            "data-dud-sheet-fixed='1' data-dud-sheet-edge='0'>y</div>"));
    EXPECT_TRUE(ById(*Doc, QStringLiteral("a")).IsSheetEdgeFixed());
    EXPECT_FALSE(ById(*Doc, QStringLiteral("b")).IsSheetEdgeFixed());
    // The attributes are still there; leaving paged mode is enough to turn the answer around.
    Doc->Paged = false;
    EXPECT_FALSE(ById(*Doc, QStringLiteral("a")).IsSheetEdgeFixed());
}

TEST(PagedBoxes, PageFixedNeedsAPageArea)
{
    auto Doc = PagedDocument(QStringLiteral("<div id='f' style='position:fixed'>x</div>"));
    TElement& F = ById(*Doc, QStringLiteral("f"));
    EXPECT_FALSE(F.IsPageFixed());
    // A page area 40 px inside the 800 by 1000 sheet is what makes the fixed box belong to the
    // page.
    Doc->PageAreaRect = {40, 40, 760, 960};
    EXPECT_TRUE(F.IsPageFixed());
    EXPECT_TRUE(F.UsesPageArea());
    EXPECT_FALSE(F.IsSheetEdgeFixed());
}

TEST(PagedBoxes, OffsetGuards)
{
    EXPECT_FLOAT_EQ(PagedRightLimit(40, 40, 800), 660);
    EXPECT_FLOAT_EQ(PagedRightLimit(40, 40, 300), 300);
    // The position is pulled back to 300 when it lies past the limit of 660 and the first argument
    // is above 300: 700 becomes 300 with 301, but stays with exactly 300, and 600 stays because it
    // is within the limit.
    EXPECT_FLOAT_EQ(ClampRunawayX(301, 660, 700), 300);
    EXPECT_FLOAT_EQ(ClampRunawayX(300, 660, 700), 700);
    EXPECT_FLOAT_EQ(ClampRunawayX(400, 660, 600), 600);
    // An absolute box has the 10 taken off its 50, a relative one keeps 50; below, a static left
    // float is treated like the absolute box.
    EXPECT_FLOAT_EQ(PositionedOffset(epAbsolute, 10, 50), 40);
    EXPECT_FLOAT_EQ(PositionedOffset(epRelative, 10, 50), 50);
    EXPECT_FLOAT_EQ(FloatAwareOffset(epStatic, fLeft, 10, 50), 40);
    EXPECT_FLOAT_EQ(FloatAwareOffset(epStatic, fNone, 10, 50), 50);
    EXPECT_FLOAT_EQ(FloatAwareOffset(epRelative, fRight, 0, 50), 50);
}
