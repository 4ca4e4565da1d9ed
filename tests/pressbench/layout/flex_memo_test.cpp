// The flex memo of a flow, its fuse, the layout stamps that invalidate it,
// the driver's memo rounds, and the routing of flex containers in paged
// layout (the paged flex fit and its budgets).

#include "box_dump.h"
#include "laid_out_html.h"
#include "paged_page.h"
#include "paged_test_document.h"
#include "pressbench/canvas/canvas_page.h"
#include "pressbench/canvas/meta_canvas.h"
#include "pressbench/canvas/meta_list.h"
#include "pressbench/canvas/meta_text_records.h"
#include "pressbench/layout/flex_memo.h"
#include "pressbench/layout/flow.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

namespace {

// The item #i holds #g one level deeper, so a test can change something below the items and see
// whether the container #f notices.
const QString NestedFlex = QStringLiteral("<div id=f style='display:flex; width:300px'>"
                                          "<div id=i style='width:100px'><p id=g style='height:20px'>x</p></div>"
                                          "<div style='width:50px; height:30px'></div></div>");

// A memo round as the layout driver opens it.
void OpenRound(THtDocument& Doc)
{
    // A generation of its own keeps results stored in an earlier round from matching. The call
    // count restarts as well, because the fuse is measured in calls, and calls left over from
    // before would use it up early.
    ++Doc.FlexMemoGeneration;
    Doc.FlexMemoCalls = 0;
    Doc.FlexLineRuns = 0;
    Doc.FlexLineRunsSkipped = 0;
    // The memo stays on after this, so the calls a test makes itself can use it. The layout
    // driver, by contrast, leaves it off once its layout is done.
    Doc.FlexMemoEnabled = true;
}

}  // namespace

// The field holds the fuse plus one, so a zeroed field reads as -1, unset, while a fuse of 0
// remains a real setting. Setting 200000 stores 200001 and reads back as 200000; setting -5 stores
// 0 and reads back as -1, not as -5.
TEST(FlexMemo, FuseStoresOneMoreAndNegativesAsUnset)
{
    auto Doc = LaidOutHtml(QString());
    EXPECT_EQ(Doc->FlexMemoFuse(), -1);
    const struct
    {
        qint64 Set;
        qint64 Stored;
        qint64 Read;
    } Cases[] = {{-5, 0, -1}, {0, 1, 0}, {200000, 200001, 200000}, {-1, 0, -1}};
    for (const auto& Case : Cases) {
        Doc->SetFlexMemoFuse(Case.Set);
        EXPECT_EQ(Doc->FFlexMemoFuse, Case.Stored) << Case.Set;
        EXPECT_EQ(Doc->FlexMemoFuse(), Case.Read) << Case.Set;
    }
}

TEST(FlexMemo, LayoutDriverCountsRunsAndSwitchesTheMemoOff)
{
    // The helper returns after a whole layout, so the counters and switches read below are what
    // that layout left behind.
    auto Doc = LaidOutHtml(NestedFlex);
    EXPECT_GE(Doc->FlexLineRuns, 1);
    EXPECT_EQ(Doc->FlexLineRunsSkipped, 0);  // below the fuse every call lays out
    EXPECT_FALSE(Doc->FlexMemoEnabled);
    EXPECT_FALSE(Doc->FlexMemoActive);
    // One CalcSize call is one round, so the generation moves by exactly one and results of the
    // previous layout go stale with it.
    const qint32 Generation = Doc->FlexMemoGeneration;
    Doc->CalcSize(400, 600);
    EXPECT_EQ(Doc->FlexMemoGeneration, Generation + 1);
}

TEST(FlexMemo, UnchangedLayoutsAboveTheFuseComeFromTheMemo)
{
    auto Doc = LaidOutHtml(NestedFlex);
    TFlow& F = *ById(*Doc, QStringLiteral("f")).SelfFlow;
    // The first call of a round has nothing to reuse and must lay out. With a fuse of 0 the other
    // two calls are skipped; with a fuse of 2 only one of the three is; with the fuse unset all
    // three lay out. Runs and skips therefore add up to 3 in each case.
    const struct
    {
        qint64 Fuse;
        qint64 Skipped;  // of three calls
    } Cases[] = {{0, 2}, {2, 1}, {-1, 0}};
    for (const auto& Case : Cases) {
        Doc->SetFlexMemoFuse(Case.Fuse);
        // The cases share one document, so without a new round the second case would find the
        // results and counts of the first.
        OpenRound(*Doc);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(F.CalcFlexLinesMemo());
        // A skipped call returns true just as a real one does, so only the counters tell the two
        // apart.
        EXPECT_EQ(Doc->FlexLineRunsSkipped, Case.Skipped) << Case.Fuse;
        EXPECT_EQ(Doc->FlexLineRuns, 3 - Case.Skipped) << Case.Fuse;
    }
}

TEST(FlexMemo, ChangesInvalidateTheMemo)
{
    // Each change hits a different part of what a stored result is matched on. The first works
    // through the stamp and has to travel from #g up past #i to the container. The width and the
    // item pass are written straight into the fields, so nothing but the key can reveal them. The
    // last raises the generation alone and leaves the counters running.
    const struct
    {
        const char* Name;
        std::function<void(THtDocument&, TFlow&)> Change;
    } Cases[] = {
        {"a grandchild's box metrics give the container a new stamp",
         [](THtDocument& D, TFlow&) { ById(D, QStringLiteral("g")).CacheBoxMetrics(); }},
        {"a new width is a new key", [](THtDocument& D, TFlow&) { ById(D, QStringLiteral("f")).FInnerWidth = 250; }},
        {"a flex item pass is a new key", [](THtDocument&, TFlow& F) { F.FFlexItemPass = !F.FFlexItemPass; }},
        {"a new generation", [](THtDocument& D, TFlow&) { ++D.FlexMemoGeneration; }},
    };
    for (const auto& Case : Cases) {
        // The changes stick to the document, so each case lays out a new one.
        auto Doc = LaidOutHtml(NestedFlex);
        TFlow& F = *ById(*Doc, QStringLiteral("f")).SelfFlow;
        Doc->SetFlexMemoFuse(0);
        OpenRound(*Doc);
        F.CalcFlexLinesMemo();
        ASSERT_TRUE(Doc->FlexMemoActive);  // stamps run while the memo is used
        Case.Change(*Doc, F);
        F.CalcFlexLinesMemo();
        // Both calls have to lay out. A change that went unnoticed would show as one run and one
        // skip.
        EXPECT_EQ(Doc->FlexLineRuns, 2) << Case.Name;
        EXPECT_EQ(Doc->FlexLineRunsSkipped, 0) << Case.Name;
    }
}

// Being a flex item is not enough: #i is laid out by the flex container but has an ordinary flow
// of its own, so its memo is null, as is that of the paragraph inside it. Callers have to expect
// null from FlexMemo().
TEST(FlexMemo, OnlyFlexContainersCarryAMemo)
{
    auto Doc = LaidOutHtml(NestedFlex);
    const struct
    {
        const char* Id;
        bool HasMemo;
    } Cases[] = {{"f", true}, {"i", false}, {"g", false}};
    for (const auto& Case : Cases) {
        const TElement& E = ById(*Doc, QString::fromLatin1(Case.Id));
        ASSERT_TRUE(E.SelfFlow) << Case.Id;
        EXPECT_EQ(E.SelfFlow->FlexMemo() != nullptr, Case.HasMemo) << Case.Id;
    }
}

TEST(FlexMemo, PagedOrDisabledMemoAlwaysLaysOut)
{
    auto Doc = LaidOutHtml(NestedFlex);
    TFlow& F = *ById(*Doc, QStringLiteral("f")).SelfFlow;
    Doc->SetFlexMemoFuse(0);
    OpenRound(*Doc);
    // With the fuse at 0 the second call would be skipped if the memo were on, so the two runs
    // below show that the switch overrides the fuse.
    Doc->FlexMemoEnabled = false;
    F.CalcFlexLinesMemo();
    F.CalcFlexLinesMemo();
    EXPECT_EQ(Doc->FlexLineRuns, 2);
    // While the memo is off, calls are not counted towards the fuse either.
    EXPECT_EQ(Doc->FlexMemoCalls, 0);
}

TEST(FlexMemo, PagedLayoutRoutesFlexContainers)
{
    // Each container ends in exactly one of three counters: kept as a flex fit, flowed as block
    // lines, or routed to flex layout because it is positioned. The expected offsets follow from
    // the 300px width: flex 1 and 2 split it into 100 and 200, so b starts at 100; space-between
    // leaves 300 - 50 - 50 = 200 between the items, so b starts at 50 + 200 = 250. In the second
    // case the container ends at 300 + 600 = 900, far below a page of 400.
    const struct
    {
        const char* Name;
        const char* Html;
        qint32 Kept;
        qint32 BlockFlows;
        qint32 Routed;
        float ItemLeft = -1;  // where b starts in f, when checked
    } Cases[] = {
        {"a small container at the top of the page is a flex fit",
         "<div id=f style='display:flex'><div style='width:50px; height:20px'></div>"
         "<div id=b style='width:50px; height:30px'></div></div>",
         1, 0, 0},
        {"a container reaching half a page below the page bottom is laid out as lines",
         "<div style='height:300px'></div><div id=f style='display:flex'>"
         "<div id=b style='width:50px; height:600px'></div></div>",
         0, 1, 0},
        {"a container that needs the line form is laid out as lines",
         "<div id=f style='display:flex; align-items:baseline'><div id=b style='width:50px'>a</div></div>", 0, 1, 0},
        {"an absolutely positioned centred column is laid out as flex",
         "<div id=f style='display:flex; position:absolute; flex-direction:column; justify-content:center; "
         "height:100px'><div id=b style='height:20px'></div></div>",
         0, 0, 1, 0},
        {"an absolutely positioned row grows its items as flex",
         "<div id=f style='display:flex; position:absolute; width:300px'><div style='flex:1'>a</div>"
         "<div id=b style='flex:2'>b</div></div>",
         0, 0, 1, 100},
        {"a fixed row spaces its items as flex",
         "<div id=f style='display:flex; position:fixed; width:300px; justify-content:space-between'>"
         "<div style='width:50px'>a</div><div id=b style='width:50px'>b</div></div>",
         0, 0, 1, 250},
    };
    for (const auto& Case : Cases) {
        TPagedPage Page(QString::fromLatin1(Case.Html), 400, 400);
        THtDocument& Doc = *Page.Doc;
        Page.LayOut();
        EXPECT_EQ(Doc.FlexFitKept, Case.Kept) << Case.Name;
        EXPECT_EQ(Doc.FlexBlockFlows, Case.BlockFlows) << Case.Name;
        EXPECT_EQ(Doc.FlexRouted, Case.Routed) << Case.Name;
        // The default of -1 skips this check. The offset is taken from the container's own left
        // edge, so it does not depend on where a positioned container ends up on the page.
        if (Case.ItemLeft >= 0) {
            EXPECT_NEAR(ById(Doc, QStringLiteral("b")).GetBoundingClientRect().Left
                            - ById(Doc, QStringLiteral("f")).GetBoundingClientRect().Left,
                        Case.ItemLeft, 0.5)
                << Case.Name;
        }
        // A kept fit comes from a single trial that adds to the work count, and the trial depth
        // must be back at 0 afterwards. The second item starts at 50, right after the first one's
        // width.
        if (Case.Kept > 0) {
            EXPECT_EQ(Doc.FlexFitTried, 1) << Case.Name;
            EXPECT_GT(Doc.FlexFitWork, 0) << Case.Name;
            EXPECT_NEAR(ById(Doc, QStringLiteral("b")).GetBoundingClientRect().Left, 50, 0.5) << Case.Name;
            EXPECT_TRUE(Doc.Paged) << Case.Name;  // the trial switched it back
            EXPECT_EQ(Doc.FlexTrialDepth, 0) << Case.Name;
        }
    }
}

// Printing a document that was never laid out for the screen, as the PDF
// conversion does, keeps small flex rows as flex.
TEST(FlexMemo, PrintingWithoutAScreenLayoutKeepsFlexRows)
{
    auto Doc =
        PrintDocument(QStringLiteral("<div style='display:flex; justify-content:space-between; width:300px'>"
                                     "<b id=a>one</b><span id=b>two</span></div>"
                                     "<div style='display:flex; flex-wrap:wrap; gap:10px; width:300px'>"
                                     "<div id=c style='flex:1 1 80px'>x</div><div id=d style='flex:1 1 80px'>y</div>"
                                     "</div>"));
    Doc->GeneratePagesForPrint();
    // Both containers are counted, the space-between row and the wrapping one.
    EXPECT_EQ(Doc->FlexFitKept, 2);
    EXPECT_EQ(Doc->FlexBlockFlows, 0);
    const TRectF A = ById(*Doc, QStringLiteral("a")).GetBoundingClientRect();
    const TRectF B = ById(*Doc, QStringLiteral("b")).GetBoundingClientRect();
    EXPECT_FLOAT_EQ(A.Top, B.Top);
    EXPECT_NEAR(B.Right - A.Left, 300, 0.5) << "space-between puts the items at both ends";
    const TRectF C = ById(*Doc, QStringLiteral("c")).GetBoundingClientRect();
    const TRectF D = ById(*Doc, QStringLiteral("d")).GetBoundingClientRect();
    EXPECT_FLOAT_EQ(C.Top, D.Top);
    // The two 80px bases and the gap need 170 of the 300px, so the items share one line despite
    // flex-wrap. Growing equally they become (300 - 10) / 2 = 145 wide, which puts the second from
    // 155 to 300.
    EXPECT_NEAR(D.Left - C.Right, 10, 0.5);
    EXPECT_NEAR(D.Right - C.Left, 300, 0.5);
}

// A printed row that a page holds stays a row whatever its items hold:
// laid out as lines it would print as a column of its items.
TEST(FlexMemo, PrintedRowsKeepTablesTextFloatsAndGeneratedBoxesInARow)
{
    const struct
    {
        const char* Name;
        const char* Items;
    } Cases[] = {
        {"a table in an item", "<div id=a>one</div><div id=b><table><tr><td>two</td></tr></table></div>"},
        {"bare text beside an item", "<span id=a>one</span> text<div id=b>two</div>"},
        {"an item with a generated icon", "<div id=a class=icon>one</div><div id=b>two</div>"},
        {"an item with a float", "<div id=a><span style='float:left'>x</span>one</div><div id=b>two</div>"},
    };
    StartDumpUnits();  // real tables
    for (const auto& Case : Cases) {
        // Each case runs a second time with a clearfix, whose ::after box becomes one more item of
        // the flex container.
        for (const char* Row : {"", " clearfix"}) {
            auto Doc = PrintDocument(QStringLiteral("<p>Above</p><div class='row%1'>%2</div>")
                                         .arg(QLatin1String(Row), QString::fromUtf8(Case.Items)),
                                     QStringLiteral(".row { display:flex; justify-content:space-between; width:300px }"
                                                    ".icon::before { content: '*' }"
                                                    ".clearfix::after { content: ''; display: table }"));
            Doc->GeneratePagesForPrint();
            EXPECT_EQ(Doc->FlexBlockFlows, 0) << Case.Name << Row;
            const TRectF A = ById(*Doc, QStringLiteral("a")).GetBoundingClientRect();
            const TRectF B = ById(*Doc, QStringLiteral("b")).GetBoundingClientRect();
            // The tolerance allows for small differences between a table and plain text, yet is
            // less than a line of text, so stacked items would fail.
            EXPECT_NEAR(A.Top, B.Top, 3) << Case.Name << Row;
            // Bare text and the clearfix box are items too and take a share of the space-between
            // gaps, so the second item is not always at the right end. Only a clear gap between
            // the two can be asked for.
            EXPECT_GT(B.Left, A.Right + 50) << Case.Name << Row;
            // This has to stop the test on failure, since page 0 is read next.
            ASSERT_EQ(Doc->Surface->PageCount(), 1) << Case.Name << Row;
            QStringList Printed;
            // The cast is to a reference, so a page that was not recorded as a metafile throws
            // instead of passing with no text.
            const auto& Meta = dynamic_cast<const THtPageMeta&>(*Doc->Surface->Pages(0)).Meta;
            for (qint32 r = 0; r < Meta.Count(); ++r)
                if (const auto* T = dynamic_cast<const THtMetaTextRec*>(Meta.GetRec(r)))
                    Printed << T->Text;
            // The match is on whole records: each word must have been printed as a text record of
            // its own.
            EXPECT_TRUE(Printed.contains(QStringLiteral("one")) && Printed.contains(QStringLiteral("two")))
                << Case.Name << Row << ": " << Printed.join(u'|').toStdString();
        }
    }
}

// A row that does not fit below earlier content but fits a page moves on
// whole: laid out as lines it would print as a column of its items, and an
// inline box of an item cut at the page bottom would lose its text.
TEST(FlexMemo, ARowThatAPageHoldsMovesOnWholeBelowEarlierContent)
{
    // The page leaves 340 - 2 * 20 = 300 for content, so these heights leave 150, 70, 30 and 10
    // below them. Only the first is enough for the row; the others must push it to a second page.
    for (const int Above : {150, 230, 270, 290}) {
        auto Doc = PrintDocument(
            QStringLiteral("<div style='height:%1px'></div><div style='display:flex; width:300px'>"
                           "<div style='flex:1; padding:8px'><span style='display:inline-block; padding:2px'>One</span>"
                           "<p>First</p></div><div style='flex:1; padding:8px'><span style='display:inline-block; "
                           "padding:2px'>Two</span>"
                           "<p>Second</p></div></div>")
                .arg(Above),
            QStringLiteral("@page { size: 400px 340px; margin: 20px }"));
        Doc->GeneratePagesForPrint();
        ASSERT_EQ(Doc->Surface->PageCount(), Above > 200 ? 2 : 1) << Above;
        QMap<QString, TRectF> Seen;
        // The last page is the one that holds the row in either outcome.
        const auto& Meta = dynamic_cast<const THtPageMeta&>(*Doc->Surface->Pages(Doc->Surface->PageCount() - 1)).Meta;
        for (qint32 r = 0; r < Meta.Count(); ++r)
            if (const auto* T = dynamic_cast<const THtMetaTextRec*>(Meta.GetRec(r)))
                Seen.insert(T->Text, T->R);
        // QMap returns its keys sorted, so this is alphabetical order and not the order of
        // printing. Equality also demands that no other text is on the page.
        ASSERT_EQ(Seen.keys(), QStringList({QStringLiteral("First"), QStringLiteral("One"), QStringLiteral("Second"),
                                            QStringLiteral("Two")}))
            << Above;
        EXPECT_NEAR(Seen[QStringLiteral("One")].Top, Seen[QStringLiteral("Two")].Top, 0.5) << Above;
        EXPECT_LT(Seen[QStringLiteral("One")].Right, Seen[QStringLiteral("Two")].Left) << Above;
    }
}

TEST(FlexMemo, ItemsOfAContainerPrintedAsLinesKeepWithinIt)
{
    // Too tall for the paged fit: the row is printed as lines, and its item,
    // whose content is far wider than the row, still keeps to the row.
    auto Doc = PrintDocument(QStringLiteral("<div id=f style='display:flex; width:300px'><div id=i style='flex:1'>"
                                            "<div style='width:900px; height:2000px'></div></div></div>"));
    Doc->GeneratePagesForPrint();
    EXPECT_GE(Doc->FlexBlockFlows, 1);
    // As a flex item it could not shrink below its 900px content, because of the automatic minimum
    // width. Flowed as a block it takes the 300px of its container.
    EXPECT_NEAR(ById(*Doc, QStringLiteral("i")).CalcWidth(), 300, 0.5);
}

TEST(FlexMemo, PagedFitStopsAtTheRunBudget)
{
    TPagedPage Page(QStringLiteral("<div id=f style='display:flex'><div style='width:50px; height:20px'></div></div>"),
                    400, 400);
    // The work count starts one past the budget, so no trial may begin. The same kind of small
    // container is kept as a flex fit when the budget is untouched, so only the budget can send it
    // to lines here.
    Page.Doc->FlexFitWork = PagedFitRunBudget + 1;
    Page.LayOut();
    EXPECT_EQ(Page.Doc->FlexFitTried, 0);
    EXPECT_EQ(Page.Doc->FlexBlockFlows, 1);
}
