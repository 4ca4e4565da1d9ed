/*
 * Runs the paging driver on small documents and checks the pages it leaves on the document's
 * surface. PrintDocument parses the HTML with a recording canvas, a test then sets limits or an
 * OnNewPage handler, and GeneratePagesForPrint fills the pages, whose text records are read back
 * with their order and rectangles. Handlers that move the body's flow back produce documents that
 * never finish, which exercises the stop rules. The exporters, the conversion report and the
 * default canvas class are shared by the whole process, so the tests that use them reset or
 * restore them.
 */
#include "paged_test_document.h"

#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/conversion_report.h"
#include "pressbench/canvas/meta_canvas.h"
#include "pressbench/canvas/meta_list.h"
#include "pressbench/canvas/meta_text_records.h"
#include "pressbench/canvas/paged_exporter.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/paging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The pointer is dereferenced unchecked, so Index has to be below PageCount().
const THtPage& PageOf(const THtDocument& Doc, int Index)
{
    return *Doc.Surface->Pages(Index);
}

// Returns -1 for a page that is not a recording one, which keeps it apart from a recorded page
// that is empty and gives 0.
int RecordCount(const THtDocument& Doc, int Index)
{
    const auto* Page = dynamic_cast<const THtPageMeta*>(Doc.Surface->Pages(Index));
    return Page ? Page->Meta.Count() : -1;
}

// One line per br-separated word: Count lines in all, numbered from First.
QString Lines(int Count, int First = 1)
{
    // First lets two calls continue one numbering: Lines(40) followed by Lines(40, 41) runs from
    // L1 to L80 without a repeated label.
    QString Text;
    for (int i = First; i < First + Count; ++i)
        Text += QStringLiteral("L%1<br>").arg(i);
    return Text;
}

// An exporter that notes the first text of every page it is handed.
class TNoteExporter : public THtPagedExporter
{
public:
    static QString FileFormat() { return QStringLiteral("PDF"); }
    void BeginDocument() override { ++Begun; }
    void EndDocument() override { ++Ended; }
    bool RenderPage(THtMetaList& AMeta, qint32 W, qint32 H) override
    {
        // The base class goes first and may refuse the page; a refused page is not noted.
        if (!THtPagedExporter::RenderPage(AMeta, W, H))
            return false;
        QString First;
        // Stops at the first text that is not empty. A page without text still adds an empty
        // entry, so the list keeps one entry for each page accepted.
        for (qint32 i = 0; i < AMeta.Count() && First.isEmpty(); ++i)
            if (const auto* T = dynamic_cast<const THtMetaTextRec*>(AMeta.GetRec(i)))
                First = T->Text;
        Pages << First;
        return true;
    }
    // The output is the noted texts joined by commas, so the bytes a caller gets back show both
    // which pages were rendered and in which order.
    void SavetoStream(QIODevice& AStream) override { AStream.write(Pages.join(u',').toUtf8()); }

    // Static because HTMLtoPDF creates the exporter from the registered class and the test never
    // holds the object. The values outlive a run, so a test clears Pages before each export it
    // checks.
    static inline QStringList Pages;
    static inline int Begun = 0;
    static inline int Ended = 0;
};

}  // namespace

// Arguments are millimetres and 0 means not given. Given arguments win over a named size but are
// still turned by landscape. A size from the rule goes through whole pixels: 100mm is 377.95 px,
// becomes 378 and comes back as 100.01 mm.
TEST(PagingDriver, PageSizeDecisions)
{
    const struct
    {
        const char* Css;
        float Width;
        float Height;
        float ExpectedWidth;
        float ExpectedHeight;
    } Cases[] = {
        {"", 0, 0, 210, 297},                                    // A4 by default
        {"@page { size: landscape }", 0, 0, 297, 210},           // landscape A4
        {"@page { size: landscape }", 210, 297, 297, 210},       // the arguments turned
        {"@page { size: A5 }", 100, 150, 100, 150},              // the arguments win
        {"@page { size: A5 }", 0, 0, 148, 210},                  // the rule decides
        {"@page { size: 100mm 50mm }", 0, 0, 100.01f, 50.006f},  // through whole pixels
        {"@page { size: 0mm 0mm }", 0, 0, 210, 297},             // zero falls back to A4
    };
    for (const auto& Case : Cases) {
        auto Doc = PrintDocument(QStringLiteral("x"), QString::fromLatin1(Case.Css));
        Doc->GeneratePagesForPrint(Case.Width, Case.Height);
        ASSERT_EQ(Doc->Surface->PageCount(), 1) << Case.Css;
        EXPECT_NEAR(PageOf(*Doc, 0).WidthMM, Case.ExpectedWidth, 0.02) << Case.Css;
        EXPECT_NEAR(PageOf(*Doc, 0).HeightMM, Case.ExpectedHeight, 0.02) << Case.Css;
        // Paged and the print medium outlast the run, while the page's own media values are
        // switched off at its end.
        EXPECT_TRUE(Doc->Paged);
        EXPECT_EQ(Doc->Media, cmPrint);
        EXPECT_FALSE(Doc->PageMediaActive);
    }
}

// The only page is also the last one and has no content, yet dropping it would leave nothing to
// print, so the option must not touch it.
TEST(PagingDriver, EmptyDocumentGivesOnePageEvenWhenTrailingPagesAreDropped)
{
    for (const bool Drop : {false, true}) {
        auto Doc = PrintDocument(QString());
        Doc->DropTrailingContentlessPage = Drop;
        Doc->GeneratePagesForPrint();
        EXPECT_EQ(Doc->Surface->PageCount(), 1) << Drop;
        EXPECT_EQ(Doc->Page, 0);
    }
}

// With 9 lines to a page the 30 lines split into 9, 9, 9 and 3. Comparing the complete list of
// labels also catches a line that is lost or printed twice at a page break.
TEST(PagingDriver, LongTextRunsOverSeveralPagesInOrder)
{
    auto Doc = PrintDocument(Lines(30), QStringLiteral("@page { size: 100mm 50mm; margin: 10px }"));
    Doc->GeneratePagesForPrint();
    const int Pages = Doc->Surface->PageCount();
    // 189 px of page minus 20 px of margins holds 9 lines of 18.6 px.
    EXPECT_EQ(Pages, 4);
    QStringList All;
    for (int i = 0; i < Pages; ++i) {
        const auto* Page = dynamic_cast<const THtPageMeta*>(Doc->Surface->Pages(i));
        ASSERT_NE(Page, nullptr);
        for (qint32 r = 0; r < Page->Meta.Count(); ++r)
            if (const auto* T = dynamic_cast<const THtMetaTextRec*>(Page->Meta.GetRec(r)))
                All << T->Text.trimmed();
    }
    // Records holding only blanks are empty after trimming and say nothing about the order of the
    // lines.
    All.removeAll(QString());
    QStringList Expected;
    for (int i = 1; i <= 30; ++i)
        Expected << QStringLiteral("L%1").arg(i);
    EXPECT_EQ(All, Expected);
}

// These margins leave no height for the text, so the 50 lines could never be used up. The run has
// to end after one page instead of adding pages forever, also with margins as extreme as 1e30px.
TEST(PagingDriver, BottomMarginLargerThanThePageEndsTheRun)
{
    for (const char* Css : {"@page { size: 100px 100px; margin: 0 0 200px 0 }",
                            "@page { size: 100px 100px; margin: 1e30px 0 1e30px 0 }"}) {
        auto Doc = PrintDocument(Lines(50), QString::fromLatin1(Css));
        Doc->GeneratePagesForPrint();
        EXPECT_EQ(Doc->Surface->PageCount(), 1) << Css;
    }
}

// The handler gets the zero-based index of the page about to be filled, and false ends the run. By
// then that page is already on the surface, so refusing page 1 leaves two pages, the second
// without records.
TEST(PagingDriver, NewPageHandlerEndsTheRun)
{
    auto Doc = PrintDocument(Lines(100), QStringLiteral("@page { size: 100mm 50mm }"));
    QList<int> Asked;
    Doc->OnNewPage = [&Asked](THtDocument*, qint32 Page) {
        Asked << Page;
        return Page != 1;
    };
    Doc->GeneratePagesForPrint();
    EXPECT_EQ(Asked, (QList<int>{0, 1}));
    ASSERT_EQ(Doc->Surface->PageCount(), 2);
    EXPECT_GT(RecordCount(*Doc, 0), 0);
    EXPECT_EQ(RecordCount(*Doc, 1), 0);
}

// A 40px page holds two lines of 18.6 px, so 240 lines need 120 pages and the count has three
// digits. Zero still takes one digit.
TEST(PagingDriver, PageCountDigitsFollowThePages)
{
    auto Doc = PrintDocument(Lines(240), QStringLiteral("@page { size: 100px 40px; margin: 0 }"));
    Doc->GeneratePagesForPrint();
    EXPECT_EQ(Doc->Surface->PageCount(), 120);
    EXPECT_EQ(Doc->PageCountDigits, 3);
    EXPECT_TRUE(Doc->PagingStopInfo.isEmpty());
    EXPECT_EQ(DecimalDigits(0), 1);
    EXPECT_EQ(DecimalDigits(99), 2);
    EXPECT_EQ(DecimalDigits(100), 3);
}

// Seven pages hold only 14 of the 240 lines, so this stop cuts text off and has to leave a
// message.
TEST(PagingDriver, PageLimitStopsAndSaysSo)
{
    auto Doc = PrintDocument(Lines(240), QStringLiteral("@page { size: 100px 40px; margin: 0 }"));
    Doc->MaxPages = 7;
    Doc->GeneratePagesForPrint();
    EXPECT_EQ(Doc->Surface->PageCount(), 7);
    EXPECT_EQ(Doc->PagingStopInfo, QStringLiteral("paging stopped at the page limit of 7 pages"));
}

TEST(PagingDriver, CutsAreReportedOnceWithTheirLimit)
{
    // Puts the body's flow back to its first block before each page, so the document never gets
    // past its first lines.
    const auto Rewind = [](THtDocument* D, qint32) {
        if (TFlow* F = D->BodyElement ? D->BodyElement->SelfFlow.get() : nullptr)
            F->SetFirstNonPrintedBlock(F->FirstBlock);
        return true;
    };
    const struct
    {
        int Lines;
        int MaxPages;
        bool Stalls;
        QStringList Cuts;
    } Cases[] = {
        {240, 7, false, {QStringLiteral("truncated at 7 pages: page limit")}},
        {14, 7, false, {}},  // exactly the limit: nothing left out
        {20, 10000, true, {QStringLiteral("truncated at page 6: 5 pages without progress")}},
    };
    for (const auto& Case : Cases) {
        auto Doc = PrintDocument(Lines(Case.Lines), QStringLiteral("@page { size: 100px 40px; margin: 0 }"));
        Doc->MaxPages = Case.MaxPages;
        // With a limit of 5 the run makes the first page and five repeats of it, which is why the
        // report names page 6.
        if (Case.Stalls) {
            Doc->OnNewPage = Rewind;
            Doc->MaxPagesWithoutProgress = 5;
        }
        // The report belongs to the process and not to the document, so cuts noted by earlier
        // cases would show up in this one.
        ResetConversionReport();
        // The document is paged twice on purpose: the same cut must still be listed once.
        Doc->GeneratePagesForPrint();
        Doc->GeneratePagesForPrint();
        EXPECT_EQ(ConversionReport().Cuts, Case.Cuts) << Case.Lines << " " << Case.MaxPages;
    }
    ResetConversionReport();
}

TEST(PagingDriver, DocumentWithoutProgressStopsAtTheLimit)
{
    // Every page starts the text afresh: the pager state never changes.
    const auto Rewind = [](THtDocument* D, qint32) {
        if (TFlow* F = D->BodyElement ? D->BodyElement->SelfFlow.get() : nullptr)
            F->SetFirstNonPrintedBlock(F->FirstBlock);
        return true;
    };
    // The first page is no repeat, so a limit of 5 gives 6 pages. Without the witness
    // PagesWithoutProgress stays 0, but the run stops at the same page. A limit of 0 turns this
    // stop off: the repeats are only counted, 9 of them by the time the page limit of 10 ends the
    // run.
    const struct
    {
        bool Witness;
        int Limit;
        int MaxPages;
        int Pages;
        int WithoutProgress;
        bool Stopped;
    } Cases[] = {
        {true, 5, 10000, 6, 5, true},   // 5 repeated pages after the first
        {false, 5, 10000, 6, 0, true},  // the bound holds without the witness
        {true, 0, 10, 10, 9, true},     // counted only; the page limit ends it
        {true, 100, 10000, 101, 100, true},
    };
    for (const auto& Case : Cases) {
        auto Doc = PrintDocument(Lines(20), QStringLiteral("@page { size: 100px 40px; margin: 0 }"));
        Doc->OnNewPage = Rewind;
        Doc->PagerWitness = Case.Witness;
        Doc->MaxPagesWithoutProgress = Case.Limit;
        Doc->MaxPages = Case.MaxPages;
        Doc->GeneratePagesForPrint();
        EXPECT_EQ(Doc->Surface->PageCount(), Case.Pages) << Case.Limit;
        EXPECT_EQ(Doc->PagesWithoutProgress, Case.WithoutProgress) << Case.Limit;
        EXPECT_EQ(!Doc->PagingStopInfo.isEmpty(), Case.Stopped) << Case.Limit;
    }
}

TEST(PagingDriver, DocumentThatStallsAfterProgressingStopsAtTheLimit)
{
    // Pages 0 to 3 progress; from page 4 on every page starts where page 4
    // did, so page 5 is the first repeat, with or without the witness.
    THtLineBlock* Stuck = nullptr;
    // Page 4 stores its start block and the later pages go back to it. Stuck is shared by both
    // rounds of the loop below, but each round writes it on page 4 before reading it, so a block
    // of the previous document is never used.
    const auto RewindFrom4 = [&Stuck](THtDocument* D, qint32 Page) {
        TFlow* F = D->BodyElement ? D->BodyElement->SelfFlow.get() : nullptr;
        if (F && Page == 4)
            Stuck = F->FirstNonPrintedBlock();
        if (F && Page > 4)
            F->SetFirstNonPrintedBlock(Stuck);
        return true;
    };
    for (const bool Witness : {true, false}) {
        auto Doc = PrintDocument(Lines(40), QStringLiteral("@page { size: 100px 40px; margin: 0 }"));
        Doc->OnNewPage = RewindFrom4;
        Doc->PagerWitness = Witness;
        Doc->MaxPagesWithoutProgress = 5;
        Doc->GeneratePagesForPrint();
        // Pages 0 to 4 are new and pages 5 to 9 are the five repeats, 10 in all. The 40 lines
        // would otherwise take 20 pages.
        EXPECT_EQ(Doc->Surface->PageCount(), 10) << Witness;
        EXPECT_EQ(Doc->StalledPages, 5) << Witness;
        EXPECT_FALSE(Doc->PagingStopInfo.isEmpty()) << Witness;
    }
}

// The counterpart of the stall tests: 40 lines at two a page make 20 pages, and a run that moves
// on each time must leave both counters at 0.
TEST(PagingDriver, ProgressingPagesAreNotCountedAsRepeats)
{
    auto Doc = PrintDocument(Lines(40), QStringLiteral("@page { size: 100px 40px; margin: 0 }"));
    Doc->PagerWitness = true;
    Doc->GeneratePagesForPrint();
    EXPECT_EQ(Doc->Surface->PageCount(), 20);
    EXPECT_EQ(Doc->PagesWithoutProgress, 0);
    EXPECT_EQ(Doc->StalledPages, 0);
}

// The 20 lines need about 372 px and the page has about 227, so the fonts must shrink, by a factor
// of 0.95 a step. The bound of 0.5 * 0.95 allows one step begun while the scale is still above a
// half: 13 steps give 0.513 and the 14th gives 0.488.
TEST(PagingDriver, FitInOnePageShrinksTheFontsInSteps)
{
    auto Doc = PrintDocument(Lines(20), QStringLiteral("@page { size: 100mm 60mm; margin: 0 }"));
    Doc->GeneratePagesForPrint(0, 0, true);
    EXPECT_LT(Doc->FontScale, 1.0f);
    EXPECT_GT(Doc->FontScale, 0.5f * 0.95f);
    // The logarithm to base 0.95 recovers the number of steps from the scale; a scale reached in
    // any other way would not come out near a whole number.
    const double Steps = std::log(double(Doc->FontScale)) / std::log(0.95);
    EXPECT_NEAR(Steps, std::round(Steps), 1e-3);
    EXPECT_LE(std::round(Steps), 14);
    EXPECT_EQ(Doc->Surface->PageCount(), 1);

    // Two lines fit as they are, so asking for one page must not change the scale.
    auto Short = PrintDocument(Lines(2), QStringLiteral("@page { size: 100mm 60mm; margin: 0 }"));
    Short->GeneratePagesForPrint(0, 0, true);
    EXPECT_FLOAT_EQ(Short->FontScale, 1.0f);
}

// BeginPaging and EndPaging are called by hand because the page values can only be seen between
// them. Width and height are those of the page area, 400 - 2 * 50 = 300 and 300 - 2 * 50 = 200,
// while the device values are the whole sheet.
TEST(PagingDriver, MediaQueriesSeeThePageWhilePaging)
{
    auto Doc = PrintDocument(QStringLiteral("x"), QStringLiteral("@page { size: 400px 300px; margin: 50px }"));
    Doc->BeginPaging(0, 0, false, 0);
    EXPECT_TRUE(Doc->PageMediaActive);
    EXPECT_EQ(Doc->GetMediaWidth(), 300);
    EXPECT_EQ(Doc->GetMediaHeight(), 200);
    EXPECT_EQ(Doc->GetMediaDeviceWidth(), 400);
    EXPECT_EQ(Doc->GetMediaDeviceHeight(), 300);
    Doc->EndPaging();
    EXPECT_FALSE(Doc->PageMediaActive);
    EXPECT_TRUE(Doc->UsePageViewPort);
    EXPECT_EQ(Doc->GetMediaDeviceHeight(), 0);
}

TEST(PagingDriver, FixedBoxesStandOnEveryPageArea)
{
    // Placed on the first page and on a later one, after a page was
    // painted; every page shows them.
    for (const int Before : {1, 80}) {
        // The boxes follow the text in the source, so with 80 lines they are reached long after
        // the first page has been painted and still have to appear on it.
        auto Doc = PrintDocument(Lines(Before)
                                     + QStringLiteral("<div style='position:fixed; bottom:0; right:0'>Corner</div>"
                                                      "<div style='position:fixed; top:0; left:0'>Head</div>"),
                                 QStringLiteral("@page { size: 400px 300px; margin: 20px 30px 40px 10px }"));
        Doc->GeneratePagesForPrint();
        int Found = 0;
        for (int i = 0; i < Doc->Surface->PageCount(); ++i) {
            const auto& Meta = dynamic_cast<const THtPageMeta&>(PageOf(*Doc, i)).Meta;
            for (qint32 r = 0; r < Meta.Count(); ++r) {
                const auto* T = dynamic_cast<const THtMetaTextRec*>(Meta.GetRec(r));
                // Records count from the page area's corner.
                if (T && T->Text == u"Corner") {
                    ++Found;
                    // The page area is 240 px high (300 less 20 and 40) and 360 px wide (400 less
                    // 30 and 10), so a box at its bottom right corner ends at exactly these
                    // values.
                    EXPECT_NEAR(T->R.Bottom, 300 - 20 - 40, 1) << Before;
                    EXPECT_NEAR(T->R.Right, 400 - 30 - 10, 1) << Before;
                } else if (T && T->Text == u"Head") {
                    ++Found;
                    EXPECT_NEAR(T->R.Top, 0, 1) << Before;
                    EXPECT_NEAR(T->R.Left, 0, 1) << Before;
                }
            }
        }
        // Two boxes for each page: a box missing on one page or painted twice on another changes
        // the total.
        EXPECT_EQ(Found, 2 * Doc->Surface->PageCount()) << Before;
        // With 80 lines this demands more than two pages, so that repeating the boxes is really
        // put to the test; with one line it only asks for a page.
        EXPECT_GT(Doc->Surface->PageCount(), Before / 40) << Before;
        // Their repaint areas are those of one page, not of every page.
        EXPECT_LE(Doc->FixedRects.size(), 2u) << Before;
    }
}

// The pages that show a fixed box, and whether it paints under or over the
// page's lines.
TEST(PagingDriver, FixedBoxesRepeatOnThePagesTheyBelongTo)
{
    enum TShown
    {
        OnEveryPage,
        FromItsPageOn,
        OnItsPageOnly
    };
    enum TOrder
    {
        Over,
        Under,
        Either
    };
    struct TCase
    {
        QString Html;
        TShown Shown;
        TOrder Order;
    };
    // It has a left but no top, so its height on the page, and the page it first belongs to, come
    // from where the flow reaches it.
    const QString Early = QStringLiteral("<div style='position:fixed; left:200px'>Mark</div>");
    const TCase Cases[] = {
        // Placed by its offsets, wherever it stands in the source.
        {Lines(80) + QStringLiteral("<div style='position:fixed; top:0'>Mark</div>"), OnEveryPage, Over},
        // At its static position: the page its flow reaches it on (the one
        // of line 41), and those after it.
        {Early + Lines(80), OnEveryPage, Over},
        {Lines(40) + Early + Lines(40, 41), FromItsPageOn, Over},
        // A negative layer lies under the lines of every page.
        {QStringLiteral("<div style='position:fixed; top:0; z-index:-1'>Mark</div>") + Lines(80), OnEveryPage, Under},
        // A transformed block holds its fixed boxes.
        {QStringLiteral("<div style='transform:translateX(5px)'><div style='position:fixed; top:0'>Mark</div></div>")
             + Lines(80),
         OnItsPageOnly, Either},
    };
    for (const TCase& Case : Cases) {
        const std::string Name = Case.Html.left(70).toStdString();
        auto Doc = PrintDocument(Case.Html, QStringLiteral("@page { size: 400px 300px; margin: 20px }"));
        Doc->GeneratePagesForPrint();
        const int Pages = Doc->Surface->PageCount();
        ASSERT_GT(Pages, 3) << Name;
        int MiddlePage = -1;
        for (int i = 0; i < Pages; ++i) {
            const auto& Meta = dynamic_cast<const THtPageMeta&>(PageOf(*Doc, i)).Meta;
            int Mark = -1;
            int Line = -1;
            for (qint32 r = 0; r < Meta.Count(); ++r) {
                const auto* T = dynamic_cast<const THtMetaTextRec*>(Meta.GetRec(r));
                // Only the first Mark and the first line of the page are kept. Records stand in
                // painting order, so a lower index means painted earlier and therefore underneath.
                if (T && T->Text == u"Mark" && Mark < 0)
                    Mark = r;
                else if (T && T->Text.startsWith(u'L') && Line < 0)
                    Line = r;
                if (T && T->Text == u"L41")
                    MiddlePage = i;
            }
            const bool Expected = Case.Shown == OnEveryPage || (Case.Shown == OnItsPageOnly && i == 0)
                                  || (Case.Shown == FromItsPageOn && MiddlePage >= 0);
            EXPECT_EQ(Mark >= 0, Expected) << Name << " page " << i;
            if (Mark >= 0 && Line >= 0 && Case.Order != Either) {
                EXPECT_EQ(Mark < Line, Case.Order == Under) << Name << " page " << i;
            }
        }
        // If L41 were on the first page, FromItsPageOn could not be told from OnEveryPage.
        EXPECT_GT(MiddlePage, 0) << Name;
    }
}

// Boxes placed absolutely in the containers of later pages stand where
// their container puts them on each page, as the slides of a deck do.
TEST(PagingDriver, AbsoluteBoxesOfLaterPagesStandInTheirContainers)
{
    QString Slides;
    for (int i = 1; i <= 3; ++i)
        Slides += QStringLiteral("<div style='position:relative; height:200px; page-break-before:always'>"
                                 "<div style='position:absolute; left:40px; top:60px'>Title%1</div>"
                                 "<div style='position:absolute; left:40px; top:120px'>Body%1</div></div>")
                      .arg(i);
    auto Doc = PrintDocument(Slides, QStringLiteral("@page { size: 400px 300px; margin: 20px }"));
    Doc->GeneratePagesForPrint();
    // There is a break before each slide, including the first, but that one must not leave a blank
    // page at the front.
    ASSERT_EQ(Doc->Surface->PageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto& Meta = dynamic_cast<const THtPageMeta&>(PageOf(*Doc, i)).Meta;
        QStringList Seen;
        for (qint32 r = 0; r < Meta.Count(); ++r)
            if (const auto* T = dynamic_cast<const THtMetaTextRec*>(Meta.GetRec(r))) {
                Seen << T->Text;
                EXPECT_NEAR(T->R.Left, 40, 1) << i;
                // The expected tops are the boxes' own offsets, because each slide starts at the
                // top of its page area. A position that kept counting through the document would
                // be off from the second page on.
                EXPECT_NEAR(T->R.Top, T->Text.startsWith(u"Title") ? 60 : 120, 2) << qPrintable(T->Text);
            }
        // Also proves that a page shows its own slide alone, with the title painted before the
        // body.
        EXPECT_EQ(Seen, QStringList({QStringLiteral("Title%1").arg(i + 1), QStringLiteral("Body%1").arg(i + 1)}));
    }
}

// Positioned boxes count from the page area: the initial containing block
// of a page is its page area, wherever the root's border and padding put
// the root's content, and a fixed box without offsets prints where the flow
// puts it, below the page margin like the flow itself.
TEST(PagingDriver, PositionedBoxesCountFromThePageArea)
{
    // In the first case the root's border and padding move its content by 40 px, yet the box stays
    // at 40, 50 and does not go to 80, 90. In the second the block above is 50 px high, so the
    // fixed box without offsets prints at 50.
    const struct
    {
        const char* Html;
        const char* Css;
        float Left;
        float Top;
    } Cases[] = {
        {"<div style='position:absolute; left:40px; top:50px'>Box</div>",
         "html { border: 30px solid red; padding: 10px }", 40, 50},
        {"<div style='height:50px'></div><div style='position:fixed'>Box</div>", "body { margin: 0 }", 0, 50},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Html);
        auto Doc =
            PrintDocument(QString::fromLatin1(Case.Html),
                          QStringLiteral("@page { size: 400px 300px; margin: 20px } ") + QLatin1String(Case.Css));
        Doc->GeneratePagesForPrint();
        ASSERT_GE(Doc->Surface->PageCount(), 1);
        const auto& Meta = dynamic_cast<const THtPageMeta&>(PageOf(*Doc, 0)).Meta;
        bool Seen = false;
        for (qint32 r = 0; r < Meta.Count(); ++r)
            if (const auto* T = dynamic_cast<const THtMetaTextRec*>(Meta.GetRec(r)); T && T->Text == u"Box") {
                Seen = true;
                EXPECT_NEAR(T->R.Left, Case.Left, 1);
                EXPECT_NEAR(T->R.Top, Case.Top, 2);
            }
        // Without this a page that lost the box would pass, since the position checks run only
        // when it is found.
        EXPECT_TRUE(Seen);
    }
}

// Looks at the computed style after the run: the rule for print has to be in force although the
// test never selects the medium itself.
TEST(PagingDriver, MediaRulesForPrintApplyToThePages)
{
    auto Doc = PrintDocument(QStringLiteral("<p id=p>x</p>"), QStringLiteral("@media print { #p { display: none } }"));
    Doc->GeneratePagesForPrint();
    const auto* P = AsElement(Doc->FindNodebyAttr(u"", u"id", QStringLiteral("p")));
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(P->Display(), dsNone);
}

TEST(PagingDriver, HtmlToPdfHandsThePagesToThePdfExporterInOrder)
{
    // The registry is emptied first, because an exporter left by another test would keep the error
    // below from being raised, and emptied again on every way out.
    DoneExporters();
    const auto Clean = qScopeGuard([] { DoneExporters(); });
    StartStyleUnits();
    const QString Html = QStringLiteral("<div style='page-break-after: always'>one</div>"
                                        "<div style='page-break-after: always'>two</div><div>three</div>");
    try {
        THtDocument::HTMLtoPDF(Html, QString(), THtCanvasGP::StaticClass());
        // Reached only when the call did not throw. ADD_FAILURE records a failure and goes on, so
        // the handler below doesn't swallow it.
        ADD_FAILURE() << "no exporter, no error";
    } catch (const EHtCanvasError& E) {
        EXPECT_STREQ(E.what(), "PDF exporter not registered (add htpdfwriter unit into project)");
    }
    THtPagedExporter::RegisterExporter(QStringLiteral("PDF"), HtExporterClassOf<TNoteExporter>());
    TNoteExporter::Pages.clear();
    const QByteArray Bytes =
        THtDocument::HTMLtoPDF(Html, QStringLiteral("div { color: red }"), THtCanvasGP::StaticClass());
    EXPECT_EQ(TNoteExporter::Pages, (QStringList{"one", "two", "three"}));
    EXPECT_EQ(Bytes, QByteArray("one,two,three"));

    // The process id in the name keeps test processes running at the same time from writing to one
    // file.
    const QString File =
        QDir::temp().filePath(QStringLiteral("htlayout_paging_%1.pdf").arg(QCoreApplication::applicationPid()));
    // Declared before Saved, so it runs after Saved has been destroyed and closed; some platforms
    // do not delete a file that is still open.
    const auto Remove = qScopeGuard([&] { QFile::remove(File); });
    // The noted pages are static, so without this the second export would write the three texts of
    // the first one in front of its own.
    TNoteExporter::Pages.clear();
    THtDocument::HTMLtoPDFFile(Html, File, THtCanvasGP::StaticClass()->PrintCanvasClass());
    QFile Saved(File);
    ASSERT_TRUE(Saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(Saved.readAll(), QByteArray("one,two,three"));
}

TEST(PagingDriver, HtmlToPdfWithoutAnyCanvasClass)
{
    const THtCanvasClass Kept = DefaultCanvasClass;
    // The default class is global, and leaving it null would break later tests that rely on it.
    const auto Restore = qScopeGuard([Kept] { DefaultCanvasClass = Kept; });
    DefaultCanvasClass = nullptr;
    // The inner handler checks the message and throws the same exception on, so EXPECT_THROW still
    // sees it; a call that doesn't throw fails here.
    EXPECT_THROW(
        {
            try {
                THtDocument::HTMLtoPDF(QStringLiteral("x"), QString(), nullptr);
            } catch (const Exception& E) {
                EXPECT_STREQ(E.what(), "VCL default canvas class is null: add htcanvasgdip to uses list");
                throw;
            }
        },
        Exception);
    EXPECT_THROW(THtDocument::HTMLtoPDFFile(QStringLiteral("x"), QStringLiteral("/nonexistent/x.pdf"), nullptr),
                 Exception);
}

namespace {

// The pager state hashed over the whole tree, as the no-progress check
// would see it without keeping it as it is written.
quint32 TreePagerState(const TElement& E)
{
    // Children are mixed in by order, each step multiplying by 31 and wrapping at 32 bits, so the
    // same marks in another order normally give another value. Children that are not elements are
    // skipped.
    quint32 H = E.PagerOwnMark();
    for (int i = 0; i < E.Count(); ++i)
        if (const TElement* C = E.ChildElement(i))
            H = H * 31u + TreePagerState(*C);
    return H;
}

}  // namespace

// The witness kept from the writes changes exactly on the pages on which
// the whole tree's state changes: blocks nested far below the flow that
// holds them, table rows and floats.
TEST(PagingDriver, WitnessFollowsTheWholeTreeState)
{
    QStringList Pages;
    // The b elements are never closed, so each one nests in the one before and the later lines lie
    // 10 or 200 levels deep.
    for (const int Depth : {10, 200})
        Pages << Lines(30) + QStringLiteral("<b>w ").repeated(Depth) + QStringLiteral("<center>") + Lines(120)
                     + QStringLiteral("</center>");
    QString Rows;
    for (int i = 0; i < 150; ++i)
        Rows += QStringLiteral("<tr><td>row %1</td><td>w w w</td></tr>").arg(i);
    Pages << QStringLiteral("<table><thead><tr><th>h</th></tr></thead>") + Rows + QStringLiteral("</table>");
    Pages << QStringLiteral("<div style='float:left; width:40%'>") + Lines(60) + QStringLiteral("</div>") + Lines(90);
    for (const QString& Html : Pages) {
        SCOPED_TRACE(Html.left(60).toStdString());
        auto Doc = PrintDocument(Html, QStringLiteral("@page { size: 100mm 50mm }"));
        QList<quint32> Tree;
        QList<quint32> Witness;
        // The handler runs at the start of a page, when the page before is finished, so page 0 has
        // nothing to sample. Page is set back by one while the tree is hashed and then restored,
        // since the driver goes on with it.
        Doc->OnNewPage = [&](THtDocument* D, qint32 Page) {
            if (Page > 0) {
                // The state of the page just ended, aged as its check aged it.
                --D->Page;
                Tree << TreePagerState(*D);
                ++D->Page;
                Witness << D->PagerWitnessHash;
            }
            return true;
        };
        Doc->GeneratePagesForPrint();
        // Makes sure there are enough page changes to compare; a document of one or two pages
        // would pass the loop below without showing anything.
        ASSERT_GT(Tree.size(), 8);
        // The two hashes are built in different ways and their values can't be compared. What must
        // agree is whether each one changed from one page to the next.
        for (qsizetype i = 1; i < Tree.size(); ++i)
            EXPECT_EQ(Witness[i] == Witness[i - 1], Tree[i] == Tree[i - 1]) << "page " << i;
    }
}
