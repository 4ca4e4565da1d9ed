// Footnotes of a page: placing, splitting between lines, carrying to the
// next page and the band painting's bookkeeping.

#include "call_log_canvas.h"
#include "paged_page.h"
#include "style_test_document.h"

#include "pressbench/layout/document.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/footnotes.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Records the rectangles painting clips to.
class TClipLogCanvas : public TCallLogCanvas
{
public:
    using TCallLogCanvas::IntersectClip;
    using TCallLogCanvas::TCallLogCanvas;
    // Notes the rectangle and passes it on, so clipping works as in the base class. Overriding one
    // overload hides the others of that name, hence the using declaration above.
    void IntersectClip(const TRectF& R) override
    {
        Clips.push_back(R);
        TCallLogCanvas::IntersectClip(R);
    }
    std::vector<TRectF> Clips;
};

// A footnote of N lines of 100 px each.
QString Note(const char* Id, int N, const QString& Style = {})
{
    // Builds lines such as f1l1, f1l2 and f1l3. With no margin or padding the note is exactly N x
    // 100 px high, which the numbers in the tests rest on. Style comes last in the attribute, so
    // it can override what stands before it.
    QStringList Lines;
    for (int i = 1; i <= N; ++i)
        Lines << QStringLiteral("%1l%2").arg(QLatin1String(Id)).arg(i);
    return QStringLiteral(
               "<div id='%1' style='float:footnote;margin:0;padding:0;font-size:10px;line-height:100px;%3'>%2</div>")
        .arg(QLatin1String(Id), Lines.join(QStringLiteral("<br>")), Style);
}

// A document at its first page with the footnote band started, but without a full layout of the
// text. Tests add the notes themselves, and so decide what the band holds and in which order.
struct TNotesPage
{
    TNotesPage(int ClientHeight, const QString& Notes)
        : P(QStringLiteral("<p style='margin:0'>text</p>") + Notes, 400, float(ClientHeight))
    {
        P.Doc->Page = 0;
        P.Doc->StartPageFootNotes();
    }
    TElement& Laid(const char* Id)
    {
        TElement& E = ById(*P.Doc, QLatin1String(Id));
        // A note needs its lines and its height before it can be added to the band, so tests fetch
        // notes through here.
        P.Doc->RelayoutFootNote(&E);
        return E;
    }
    TPagedPage P;
};

}  // namespace

TEST(PageFootnotes, CapacityIsSeventyPercentOfTheClientHeight)
{
    // Halves round up: 70% of 15 is 10.5 and gives 11. A negative height gives no capacity instead
    // of a negative one.
    for (const auto& [Client, Capacity] : {std::pair{1000, 700}, {0, 0}, {-50, 0}, {15, 11}})
        EXPECT_EQ(FootNoteCapacityFor(Client), Capacity) << Client;
}

TEST(PageFootnotes, WholeFootnoteMovesThePageBottomUp)
{
    TNotesPage T(1000, Note("f1", 3));
    THtDocument& Doc = *T.P.Doc;
    TElement& F1 = T.Laid("f1");
    EXPECT_EQ(Doc.FootNoteCapacity, 700);
    // Read before the note is added, to compare with afterwards.
    const float Bottom = Doc.PageBottom();
    Doc.AddFootNote(&F1);
    EXPECT_EQ(Doc.FootnoteHeight, 300);
    EXPECT_FLOAT_EQ(Doc.PageBottom(), Bottom - 300);
    ASSERT_EQ(Doc.FootnoteWindows.size(), 1u);
    EXPECT_FALSE(Doc.FootnoteWindows[0].Rest);
    // Adding the same note again has no effect: the height stays at 300 and the page lists it
    // once.
    Doc.AddFootNote(&F1);
    EXPECT_EQ(Doc.FootnoteHeight, 300);
    EXPECT_EQ(Doc.PageFootnotes.size(), 1u);
}

// A page bottom margin at the end of the 32-bit range (a huge @page
// margin) takes a footnote without wrapping round to a negative margin.
TEST(PageFootnotes, HugeBottomMarginStaysAtTheEndOfTheRange)
{
    TNotesPage T(1000, Note("f1", 3) + Note("f2", 2));
    THtDocument& Doc = *T.P.Doc;
    // Only 10 below the largest value, so adding the note's 300 px would overflow. The sum has to
    // stop at the maximum.
    Doc.PageMargins.Bottom = std::numeric_limits<qint32>::max() - 10;
    Doc.AddFootNote(&T.Laid("f1"));
    EXPECT_EQ(Doc.PageMargins.Bottom, std::numeric_limits<qint32>::max());
    // A null start carries the note from its beginning. Placing it widens the margin a second
    // time, which is already at its limit.
    Doc.CarryFootNote(&T.Laid("f2"), nullptr);
    Doc.PlaceCarriedFootNotes();
    EXPECT_EQ(Doc.PageMargins.Bottom, std::numeric_limits<qint32>::max());
    EXPECT_GE(Doc.FootnoteHeight, 300);
}

TEST(PageFootnotes, TrialReserveIsUsedFirst)
{
    TNotesPage T(1000, Note("f1", 3));
    THtDocument& Doc = *T.P.Doc;
    TElement& F1 = T.Laid("f1");
    // Of the note's 300 px, 120 are covered by the reserve, so the margin grows by 180 only and
    // the reserve is used up.
    Doc.FootnoteReserve = 120;
    const qint32 Margin = Doc.PageMargins.Bottom;
    Doc.AddFootNote(&F1);
    EXPECT_EQ(Doc.FootnoteReserve, 0);
    EXPECT_EQ(Doc.PageMargins.Bottom, Margin + 180);
}

TEST(PageFootnotes, SecondFootnoteSplitsAndTheRestIsCarried)
{
    TNotesPage T(1000, Note("f1", 3) + Note("f2", 5));
    THtDocument& Doc = *T.P.Doc;
    TElement& F1 = T.Laid("f1");
    TElement& F2 = T.Laid("f2");
    Doc.AddFootNote(&F1);
    // Only asks, without adding. The first note leaves 700 - 300 = 400 px of the capacity, room
    // for four of the five lines.
    EXPECT_EQ(Doc.FootNoteGrowth(&F2, false), 400);
    Doc.AddFootNote(&F2);
    ASSERT_EQ(Doc.FootnoteWindows.size(), 2u);
    // A copy, because drawing clears the page's footnotes and the stop block is needed after that.
    const THtFootNoteWindow W = Doc.FootnoteWindows[1];
    EXPECT_EQ(W.Height, 400);
    EXPECT_TRUE(W.Rest);
    ASSERT_NE(W.Stop, nullptr);
    EXPECT_EQ(W.Stop->Line, 4);
    EXPECT_EQ(Doc.FootnoteHeight, 700);

    Doc.NotePrintedFootNote(&F1);
    Doc.NotePrintedFootNote(&F2);
    // Repeated on purpose: a note counts as printed once, however often it is reported.
    Doc.NotePrintedFootNote(&F2);
    EXPECT_EQ(Doc.PrintedFootNotes.size(), 2u);
    Doc.LayoutFootNotesForPaint();
    EXPECT_FLOAT_EQ(Doc.FootnoteAreaHeight, 700);
    // Drawing closes the page. It empties the lists and hands the unfinished note to the carry,
    // along with the block where it has to go on.
    Doc.DrawFootNotes();
    EXPECT_TRUE(Doc.PageFootnotes.empty());
    EXPECT_TRUE(Doc.PrintedFootNotes.empty());
    ASSERT_EQ(Doc.FootNoteCarry.size(), 1u);
    EXPECT_EQ(Doc.FootNoteCarry[0].E, &F2);
    EXPECT_EQ(Doc.FootNoteCarry[0].Start, W.Stop);

    // The next page starts its band with the rest.
    Doc.Page = 1;
    // Reset by hand, so that the margin afterwards shows the carried rest alone: one line of 100
    // px.
    Doc.PageMargins.Bottom = 0;
    EXPECT_TRUE(Doc.StartPageFootNotes());
    ASSERT_EQ(Doc.PageFootnotes.size(), 1u);
    EXPECT_EQ(Doc.FootnoteWindows[0].Height, 100);
    EXPECT_EQ(Doc.PageMargins.Bottom, 100);
    // The call of a carried note stood on an earlier page, so the note counts as printed at once;
    // otherwise it would not be drawn here.
    EXPECT_EQ(Doc.PrintedFootNotes, std::vector<TElement*>{&F2});
    EXPECT_TRUE(Doc.FootNoteCarry.empty());
}

TEST(PageFootnotes, TooTallFirstLineIsCarriedWholeThenForced)
{
    TNotesPage T(100, Note("f1", 3));
    THtDocument& Doc = *T.P.Doc;
    TElement& F1 = T.Laid("f1");
    // 70 px cannot hold even one line of 100 px. The note gets an empty window, takes no height
    // and is carried from its start.
    EXPECT_EQ(Doc.FootNoteCapacity, 70);
    Doc.AddFootNote(&F1);
    ASSERT_EQ(Doc.FootnoteWindows.size(), 1u);
    EXPECT_TRUE(Doc.FootnoteWindows[0].Empty);
    EXPECT_EQ(Doc.FootnoteHeight, 0);
    Doc.NotePrintedFootNote(&F1);
    Doc.DrawFootNotes();
    ASSERT_EQ(Doc.FootNoteCarry.size(), 1u);
    EXPECT_EQ(Doc.FootNoteCarry[0].Start, nullptr);

    Doc.Page = 1;
    Doc.StartPageFootNotes();
    ASSERT_EQ(Doc.FootnoteWindows.size(), 1u);
    EXPECT_FALSE(Doc.FootnoteWindows[0].Empty);
    // A carried note gets at least one line, though 100 px exceed the capacity of 70. Without that
    // it would move from page to page without end. Two more lines are still left over.
    EXPECT_EQ(Doc.FootnoteWindows[0].Height, 100);
    EXPECT_TRUE(Doc.FootnoteWindows[0].Rest);
}

TEST(PageFootnotes, FootnoteWhoseCallWasNotPrintedIsNotDrawn)
{
    TNotesPage T(1000, Note("f1", 1) + Note("f2", 1));
    THtDocument& Doc = *T.P.Doc;
    TElement& F1 = T.Laid("f1");
    TElement& F2 = T.Laid("f2");
    Doc.AddFootNote(&F1);
    Doc.AddFootNote(&F2);
    Doc.NotePrintedFootNote(&F2);
    // A mark that only drawing would overwrite. The second note is drawn and lands at the top of
    // the band, at 0; the first keeps 555 and is not carried over either.
    F1.OuterRect.Top = 555;
    Doc.DrawFootNotes();
    EXPECT_FLOAT_EQ(F1.OuterRect.Top, 555);
    EXPECT_FLOAT_EQ(F2.OuterRect.Top, 0);
    EXPECT_TRUE(Doc.FootNoteCarry.empty());
}

TEST(PageFootnotes, StaleCarryIsDropped)
{
    TNotesPage T(1000, Note("f1", 2) + Note("f2", 2));
    THtDocument& Doc = *T.P.Doc;
    TElement& F1 = T.Laid("f1");
    TElement& F2 = T.Laid("f2");
    // The start block belongs to the other note's flow, so the place to continue does not exist in
    // this note. It has to be dropped, not continued from a foreign line.
    Doc.CarryFootNote(&F1, F2.SelfFlow->FirstBlock);
    Doc.StartPageFootNotes();
    EXPECT_TRUE(Doc.PageFootnotes.empty());
}

TEST(PageFootnotes, CallInTheTextReservesTheBand)
{
    TPagedPage P(QStringLiteral("<p id='p' style='margin:0'>call<span id='n' style='float:footnote;"
                                "line-height:40px'>note</span> after</p>"),
                 400, 300);
    // The only test here that runs the full layout: the note enters the band because its call is
    // met in the text.
    P.LayOut();
    THtDocument& Doc = *P.Doc;
    ASSERT_EQ(Doc.PageFootnotes.size(), 1u);
    EXPECT_EQ(Doc.PageFootnotes[0], &ById(Doc, QStringLiteral("n")));
    EXPECT_GE(Doc.FootnoteHeight, 40);
    // The page has no bottom margin of its own, so the margin equals the band.
    EXPECT_EQ(Doc.PageMargins.Bottom, Doc.FootnoteHeight);
}

TEST(PageFootnotes, PartialFootnoteWithABackgroundIsClippedToItsSlice)
{
    for (const bool Background : {true, false}) {
        // Eight lines make 800 px against a capacity of 700, so the note is cut in either case.
        // Only the background differs.
        TNotesPage T(1000, Note("f1", 8, Background ? QStringLiteral("background:yellow") : QString()));
        THtDocument& Doc = *T.P.Doc;
        TElement& F1 = T.Laid("f1");
        Doc.AddFootNote(&F1);
        ASSERT_TRUE(Doc.FootnoteWindows[0].Rest);
        Doc.NotePrintedFootNote(&F1);
        auto Log = std::make_unique<TClipLogCanvas>(400, 1000);
        // The document's surface takes ownership below; this pointer stays usable as long as that
        // surface is in place.
        TClipLogCanvas* Canvas = Log.get();
        Doc.Surface = std::move(Log);
        Doc.DrawFootNotes();
        EXPECT_EQ(Canvas->Clips.size(), Background ? 1u : 0u);
        if (Background && !Canvas->Clips.empty()) {
            const TRectF C = Canvas->Clips.front();
            EXPECT_FLOAT_EQ(C.Left, 0);
            // The slice fills the lowest 700 px of the 1000 px page. Without the clip the
            // background would cover the full height of the note and reach beyond its slice.
            EXPECT_FLOAT_EQ(C.Top, 300);
            EXPECT_FLOAT_EQ(C.Right, 400);
            EXPECT_FLOAT_EQ(C.Bottom, 1000);
        }
    }
}
