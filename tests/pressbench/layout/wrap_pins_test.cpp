// Wrap pins: which pulled-up tables the measuring layout pins to the lines
// beside them, and when a pin becomes a float band on a page.

#include "fake_table_queries.h"
#include "paged_dump.h"
#include "paged_test_document.h"
#include "pressbench/css/float_map.h"
#include "pressbench/layout/flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

// Without margins, vertical positions are plain multiples of the line height, which the expected
// values below rely on.
const QString NoMargins = QStringLiteral("@page { margin: 0 } p { margin: 0 }");

// Two lines of text in #o, then the table #t pulled up by Top.
QString PinnedTable(const QString& Top, const QString& Attr = QStringLiteral("5,7"), const QString& After = QString())
{
    // %1 is the table's offset, %2 the left and right gap, and %3 is markup that follows the table
    // inside #o. The three-argument arg() replaces them in one pass, so a percent sign in a value
    // is not expanded again.
    return QStringLiteral("<div id=o><p id=a>one</p><p id=b>two</p>"
                          "<table id=t style='position:relative;top:%1' data-dud-wrap-pin='%2'>"
                          "<tr><td>cell</td></tr></table>%3</div>")
        .arg(Top, Attr, After);
}

// The pins the measuring layout of a paging run records; "table" elements
// are tables.
std::vector<THtWrapPin> MeasuredPins(THtDocument& Doc)
{
    // Not referred to again: it works by being alive, so it has to be a named object that lasts
    // until paging has ended.
    const TFakeTableQueries Tables;
    Doc.RecalcStyles();
    Doc.BeginPaging(100, 100, false, 0);
    // Copied before EndPaging, so the result does not depend on what that call does with the list.
    // The pins point at elements of Doc, which must outlive them.
    std::vector<THtWrapPin> Pins = Doc.WrapPins;
    Doc.EndPaging();
    return Pins;
}

}  // namespace

TEST(WrapPins, MeasuringRecordsTablesPulledUpFarEnough)
{
    // The first two cases enclose the limit: 8 px up is enough, 7 px is not. The others are pulled
    // up by 8 or 10 px, so it is the named condition that prevents the pin. A negative margin does
    // not stand in for relative positioning.
    struct Case
    {
        const char* Name;
        QString Html;
        bool Pinned;
    } Cases[] = {
        {"-8px", PinnedTable(QStringLiteral("-8px")), true},
        {"-7px", PinnedTable(QStringLiteral("-7px")), false},
        {"table after table",
         PinnedTable(QStringLiteral("-8px"), QStringLiteral("5,7"),
                     QStringLiteral(" <table><tr><td>x</td></tr></table>")),
         false},
        {"no attribute",
         QStringLiteral("<div><p>one</p><table style='position:relative;top:-10px'><tr><td>c</td></tr></table></div>"),
         false},
        {"not relative",
         QStringLiteral("<div><p>one</p><table style='top:-10px;margin-top:-10px' "
                        "data-dud-wrap-pin='1,1'><tr><td>c</td></tr></table></div>"),
         false},
        {"right to left",
         QStringLiteral("<div style='direction:rtl'><p>one</p><table style='position:relative;top:-10px' "
                        "data-dud-wrap-pin='1,1'><tr><td>c</td></tr></table></div>"),
         false},
        {"line with a page break",
         QStringLiteral("<div><p style='page-break-after:always'>one</p><table style='position:relative;top:-10px' "
                        "data-dud-wrap-pin='1,1'><tr><td>c</td></tr></table></div>"),
         false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto Doc = PrintDocument(C.Html, NoMargins);
        EXPECT_EQ(MeasuredPins(*Doc).size(), C.Pinned ? 1u : 0u);
    }
}

TEST(WrapPins, PinHoldsTheTablePlaceAgainstTheAnchorLine)
{
    auto Doc = PrintDocument(PinnedTable(QStringLiteral("-8px")), NoMargins);
    const std::vector<THtWrapPin> Pins = MeasuredPins(*Doc);
    ASSERT_EQ(Pins.size(), 1u);
    const THtWrapPin& P = Pins[0];
    const TElement& B = ById(*Doc, QStringLiteral("b"));
    EXPECT_EQ(P.M, &ById(*Doc, QStringLiteral("t")));
    EXPECT_EQ(P.Cont, &ById(*Doc, QStringLiteral("o")));
    // The table reaches 8 px into the second line only.
    EXPECT_EQ(P.Anchor, &B);
    // One 16 px DejaVu Sans line above the table's own line.
    const float LineH = 18.625f;
    // D is the table's top measured from the top of the anchor line. The table would start at 2 *
    // 18.625 = 37.25 and is pulled up to 29.25; the second line starts at 18.625, which leaves
    // 10.625.
    EXPECT_FLOAT_EQ(P.D, LineH - 8);
    EXPECT_FLOAT_EQ(P.Span, LineH);
    EXPECT_FLOAT_EQ(P.Rect.Top, 2 * LineH - 8);
    EXPECT_FLOAT_EQ(P.DL, 5);
    EXPECT_FLOAT_EQ(P.DR, 7);
    // Measuring only records the pin. It becomes active when ApplyWrapPins opens its band on a
    // page.
    EXPECT_FALSE(P.Active);
    // The container's width at measuring time, kept so that it can be compared with the width on
    // paper.
    EXPECT_FLOAT_EQ(P.W0, ById(*Doc, QStringLiteral("o")).InnerWidth());
}

TEST(WrapPins, GapsOfTheAttribute)
{
    // A value without a comma gives no gap at all, so "9" is 0 and 0. With a comma each side is
    // read by itself: "x,2" loses the left gap and keeps the right one.
    struct Case
    {
        const char* Value;
        float DL;
        float DR;
    } Cases[] = {{"5,7", 5, 7}, {" 3 , 4 ", 3, 4}, {"9", 0, 0}, {"", 0, 0}, {"x,2", 0, 2}};
    for (const Case& C : Cases) {
        // Starts at -1 so that an output left unwritten cannot pass for the expected 0.
        float DL = -1;
        float DR = -1;
        ReadWrapPinGaps(QString::fromLatin1(C.Value), DL, DR);
        EXPECT_FLOAT_EQ(DL, C.DL) << C.Value;
        EXPECT_FLOAT_EQ(DR, C.DR) << C.Value;
    }
}

TEST(WrapPins, AnchorOnAPageOpensTheBandWhenItFits)
{
    enum TSide
    {
        None,
        Left,
        Right
    };
    // The container is 300 px wide, so its middle is 150. A table from 0 to 100 on the left takes
    // 100 + 7 = 107 with its right gap. One from 50 to 250 has its centre at exactly 150 and still
    // counts as left, 257 wide. From 51 to 251 the centre is 151, so the band runs from 51 to the
    // right edge plus the left gap: 249 + 5 = 254.
    struct Case
    {
        const char* Name;
        float Below;   // AY below the highest y at which the band fits
        float Narrow;  // measured width minus the width on paper
        // Inside this struct Left and Right are the table's edges; in the case list below the same
        // names mean the TSide values.
        float Left;    // table rectangle, 50 px high
        float Right;
        float D;
        TSide Side;
        float Width;  // of the extent
    } Cases[] = {
        {"24 px to spare", 0, 0, 0, 100, 0, Left, 107},
        {"23 px to spare", 1, 0, 0, 100, 0, None, 0},
        {"half a pixel narrower", 0, 0.5f, 0, 100, 0, Left, 107},
        {"narrower paper", 0, 1, 0, 100, 0, None, 0},
        {"centre on the middle counts as left", 0, 0, 50, 250, 0, Left, 257},
        {"centre right of the middle", 0, 0, 51, 251, 0, Right, 300 - 51 + 5},
        {"band above the container", 0, 0, 0, 100, -1000, None, 0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto Doc = PrintDocument(QStringLiteral("<div id=o style='width:300px'><p id=a>one</p><p>two</p>"
                                                "<table id=t><tr><td>cell</td></tr></table></div>"),
                                 NoMargins);
        Doc->BeginPaging(100, 100, false, 0);
        Doc->Page = 0;
        TElement& O = ById(*Doc, QStringLiteral("o"));
        TElement& A = ById(*Doc, QStringLiteral("a"));
        TElement& T = ById(*Doc, QStringLiteral("t"));
        // Drops whatever the measuring layout left behind, because a float in the way would keep
        // the band from opening.
        O.FloatMap()->Clear();
        THtWrapPin P;
        P.M = &T;
        P.Cont = &O;
        P.Anchor = &A;
        P.D = C.D;
        P.Span = 20;
        P.Rect = {C.Left, 0, C.Right, 50};
        // Makes the pin look as if it was measured Narrow px wider than the container is now. Half
        // a pixel is tolerated, a whole one is not.
        P.W0 = O.InnerWidth() + C.Narrow;
        P.DL = 5;
        P.DR = 7;
        // Replaces any pins that BeginPaging recorded. The list holds a copy of P, so results must
        // be read from Doc->WrapPins and not from P.
        Doc->WrapPins = {P};
        // The height from the container's content top down to the page bottom, which makes AY
        // relative to that content top.
        const float Room = Doc->PageBottom() - O.GetSurfaceTop() - O.InnerRect().Top;
        // Subtracts the pin's Span of 20, the table's height of 50 and the 24 px that must stay
        // free below. With Below at 0 exactly 24 px remain, with 1 only 23.
        const float AY = Room - 20 - 50 - 24 + C.Below;
        // The anchor opens the band but is not placed in it, hence -1; the table gets 0 further
        // down.
        EXPECT_EQ(Doc->ApplyWrapPins(O.SelfFlow.get(), &A, AY), -1);
        const THtWrapPin& Q = Doc->WrapPins[0];
        EXPECT_EQ(Q.Active, C.Side != None);
        EXPECT_EQ(Doc->WrapPinOn(&T), C.Side != None);
        // GetLeft and GetRight give the width taken from their own side over the band's height, so
        // the side without a band stays at 0.
        EXPECT_FLOAT_EQ(O.GetLeft(AY + C.D, AY + C.D + 50), C.Side == Left ? C.Width : 0);
        EXPECT_FLOAT_EQ(O.GetRight(AY + C.D, AY + C.D + 50), C.Side == Right ? C.Width : 0);
        if (C.Side != None) {
            EXPECT_FLOAT_EQ(Q.BandTop, AY + C.D);
            // The table itself is then placed in its band.
            EXPECT_EQ(Doc->ApplyWrapPins(O.SelfFlow.get(), &T, AY), 0);
        }
        Doc->ForgetWrapPins(&O);
        EXPECT_FALSE(Doc->WrapPinOn(&T));
        Doc->EndPaging();
    }
}

TEST(WrapPins, NoBandWhileMeasuringOrBesideAnotherFloat)
{
    // One reason against the band per case. W0 equals the current width, so a narrower paper
    // cannot be the cause.
    struct Case
    {
        const char* Name;
        bool Measuring;
        bool FloatBeside;
    } Cases[] = {{"measuring", true, false}, {"float in the band", false, true}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto Doc = PrintDocument(QStringLiteral("<div id=o style='width:300px'><p id=a>one</p>"
                                                "<table id=t><tr><td>cell</td></tr></table></div>"),
                                 NoMargins);
        Doc->BeginPaging(100, 100, false, 0);
        Doc->Page = 0;
        TElement& O = ById(*Doc, QStringLiteral("o"));
        O.FloatMap()->Clear();
        if (C.FloatBeside)
            O.FloatMap()->AddExtents(&O, false, 10, 0, 40, 0);
        THtWrapPin P;
        P.M = &ById(*Doc, QStringLiteral("t"));
        P.Cont = &O;
        P.Anchor = &ById(*Doc, QStringLiteral("a"));
        P.Rect = {0, 0, 100, 30};
        P.W0 = O.InnerWidth();
        Doc->WrapPins = {P};
        // Set by hand, because the measuring layout inside BeginPaging is already over at this
        // point.
        Doc->MeasuringWrapPins = C.Measuring;
        Doc->ApplyWrapPins(O.SelfFlow.get(), P.Anchor, 0);
        EXPECT_FALSE(Doc->WrapPins[0].Active);
        Doc->MeasuringWrapPins = false;
        Doc->EndPaging();
    }
}

TEST(WrapPins, PagedTableBecomesABandBesideItsLines)
{
    struct Case
    {
        const char* Top;
        float LineX;     // of the second paragraph's lines
        // Both paragraphs take two lines of 18.625, so the table's own line starts at 74.5. Pulled
        // up by 30 it begins at 44.5, within the second paragraph's first line, which spans 37.25
        // to 55.875 and therefore moves aside.
        float TableTop;  // the table's border box on the page
    } Cases[] = {
        // Pinned: the lines wrap round the 120 px table and its 4 px gap;
        // the table keeps its place 30 px above its own line.
        {"-30px", 124, 2 * 37.25f - 30},
        // Not pinned: an ordinary relatively positioned table.
        {"-7px", 0, 2 * 37.25f - 7},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Top);
        StartDumpUnits();
        auto Doc = PrintDocument(
            QStringLiteral("<div><p>Line one of the text beside the table and more words to wrap around the band "
                           "here.</p><p id=b>Second paragraph that sits beside the table as well with words.</p>"
                           "<table id=t style='position:relative;top:%1;width:120px' data-dud-wrap-pin='4,4'><tr>"
                           "<td>pinned cell</td></tr></table><p>After the table.</p></div>")
                .arg(QString::fromLatin1(C.Top)),
            QStringLiteral("@page { size: 120mm 100mm; margin: 0 } p { margin: 0 }"));
        const std::vector<TBoxDumpRow> Rows = PaginateAndDump(*Doc, 0, 0);
        std::vector<TBoxDumpRow> Lines;
        // Only the first line of the second paragraph starts with "Second", so one row is expected
        // and its X shows whether the text gave way.
        std::copy_if(Rows.begin(), Rows.end(), std::back_inserter(Lines),
                     [](const TBoxDumpRow& R) { return R.IsLine() && R.Text.startsWith(u"Second"); });
        ASSERT_EQ(Lines.size(), 1u);
        EXPECT_FLOAT_EQ(Lines[0].X, C.LineX);
        const auto Table =
            std::find_if(Rows.begin(), Rows.end(), [](const TBoxDumpRow& R) { return R.Kind == u"table"; });
        ASSERT_NE(Table, Rows.end());
        // The table's position follows the same formula in both cases: pinning moves the lines
        // beside it, not the table.
        EXPECT_NEAR(Table->Y, C.TableTop, 0.01);
    }
}
