// Boxes with table display outside the table elements: table boxes and rows
// outside any table box (which stand for an anonymous table) sit beside
// floats as wide as their content; inline tables stay inline; columns take
// no room; captions are blocks.

#include "box_dump.h"
#include "laid_out_html.h"
#include "layout_test_support.h"

#include <gtest/gtest.h>

namespace {

// Lays the page out 800 px wide, the number that the expected widths below are derived from. The
// dump units have to be started before the document is laid out.
std::unique_ptr<THtDocument> LaidOut(const QString& Html)
{
    StartDumpUnits();
    return LaidOutHtml(Html, 800);
}

}  // namespace

TEST(AnonymousTable, RowsOutsideATableSitBesideAFloatAsWideAsTheirContent)
{
    // The float covers 0..200 across and 0..100 down. Rows a and b are one line of text each and
    // fit beside it, so both start at 200.
    auto Doc = LaidOut(QStringLiteral("<div style='float:left;width:200px;height:100px'></div>"
                                      "<div id=a style='display:table-row'><span id=sa>Row one</span></div>"
                                      "<div id=b style='display:table-row'><span>Row two</span></div>"
                                      "<div style='clear:left'></div>"
                                      "<div id=c style='display:table-row'><span id=sc>Row three</span></div>"));
    const TRectF A = Box(*Doc, QStringLiteral("a"));
    const TRectF B = Box(*Doc, QStringLiteral("b"));
    const TRectF C = Box(*Doc, QStringLiteral("c"));
    EXPECT_FLOAT_EQ(A.Left, 200);
    EXPECT_FLOAT_EQ(A.Top, 0);
    // The right edge is compared with that of the text, as the width of the text depends on the
    // font; a row stretched to the room beside the float would end at 800.
    EXPECT_FLOAT_EQ(A.Right, Box(*Doc, QStringLiteral("sa")).Right);
    EXPECT_FLOAT_EQ(B.Left, 200);
    EXPECT_FLOAT_EQ(B.Top, A.Bottom);
    // Clear of the float the row starts at the left, still shrunk.
    EXPECT_FLOAT_EQ(C.Left, 0);
    // The clearing block moves row c below the float, whose height is 100.
    EXPECT_FLOAT_EQ(C.Top, 100);
    EXPECT_FLOAT_EQ(C.Right, Box(*Doc, QStringLiteral("sc")).Right);
}

TEST(AnonymousTable, TableBoxWithoutATableElementSitsBesideAFloatAsWideAsItsContent)
{
    struct Case
    {
        const char* Style;
        bool Centred;
    } Cases[] = {
        {"display:table", false},
        {"display:table;margin:0 auto", true},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Style);
        auto Doc = LaidOut(QStringLiteral("<div style='float:left;width:200px;height:100px'></div>"
                                          "<div id=t style='%1'><span id=s>Some text</span></div>")
                               .arg(QString::fromLatin1(C.Style)));
        const TRectF T = Box(*Doc, QStringLiteral("t"));
        // Measured from the span because it depends on the font. A text 60 px wide would put the
        // centred box at 200 + (600 - 60) / 2 = 470.
        const float Width = Box(*Doc, QStringLiteral("s")).Right - Box(*Doc, QStringLiteral("s")).Left;
        EXPECT_FLOAT_EQ(T.Right - T.Left, Width);
        EXPECT_FLOAT_EQ(T.Top, 0);
        // The 600 px beside the float are the room it is centred in.
        EXPECT_NEAR(T.Left, C.Centred ? 200 + (600 - Width) / 2 : 200, 1);
    }
}

TEST(AnonymousTable, RowsInsideATableBoxKeepTheirWidth)
{
    // The counterpart of the tests above: inside a box of table display the row does not shrink to
    // its "x" but fills that box, 800 px by default or the 300 px set on it.
    struct Case
    {
        const char* Outer;
        float Width;
    } Cases[] = {
        {"display:table-row-group", 800},
        {"display:table-row-group;width:300px", 300},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Outer);
        auto Doc = LaidOut(QStringLiteral("<div style='%1'><div id=r style='display:table-row'>x</div></div>")
                               .arg(QString::fromLatin1(C.Outer)));
        const TRectF R = Box(*Doc, QStringLiteral("r"));
        EXPECT_FLOAT_EQ(R.Right - R.Left, C.Width);
    }
}

TEST(AnonymousTable, InlineTableBoxStaysOnItsLine)
{
    // The inline table has no size of its own; its 100 x 50 must come from the cell. Neighbours
    // touching it on both sides, with equal tops for x and y, show that it did not break the line.
    auto Doc = LaidOut(QStringLiteral("<span id=x>x</span><div id=t style='display:inline-table;table-layout:fixed'>"
                                      "<div id=c style='display:table-cell;width:100px;height:50px'></div></div>"
                                      "<span id=y>y</span>"));
    const TRectF X = Box(*Doc, QStringLiteral("x"));
    const TRectF T = Box(*Doc, QStringLiteral("t"));
    const TRectF Cell = Box(*Doc, QStringLiteral("c"));
    const TRectF Y = Box(*Doc, QStringLiteral("y"));
    EXPECT_FLOAT_EQ(T.Left, X.Right);
    EXPECT_FLOAT_EQ(T.Right - T.Left, 100);
    EXPECT_FLOAT_EQ(T.Bottom - T.Top, 50);
    EXPECT_FLOAT_EQ(Cell.Right - Cell.Left, 100);
    EXPECT_FLOAT_EQ(Cell.Bottom - Cell.Top, 50);
    EXPECT_FLOAT_EQ(Y.Left, T.Right);
    EXPECT_FLOAT_EQ(Y.Top, X.Top);
}

TEST(AnonymousTable, WhiteSpaceBetweenCellsShowsNothing)
{
    // White space that collapses must not become a cell or push the cells apart, with nowrap as
    // well. Text, a no-break space and preserved spaces do take room between the two cells.
    struct Case
    {
        const char* Between;
        const char* Style;
        bool Gap;
    } Cases[] = {
        {"", "", false},
        {"\n  ", "", false},
        {" \t", "white-space:nowrap", false},
        // Preserved white space and a no-break space are content of their own.
        {"  ", "white-space:pre", true},
        {"&nbsp;", "", true},
        {" x ", "", true},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Between);
        // Both values are filled in by one call, Style as %1 and Between as %2, the reverse of
        // their order in the struct.
        auto Doc = LaidOut(QStringLiteral("<div style='display:table;%1'><div style='display:table-row'>"
                                          "<div id=a style='display:table-cell'>One</div>%2"
                                          "<div id=b style='display:table-cell'>Two</div></div></div>")
                               .arg(QString::fromLatin1(C.Style), QString::fromLatin1(C.Between)));
        const float Gap = Box(*Doc, QStringLiteral("b")).Left - Box(*Doc, QStringLiteral("a")).Right;
        // The width of the content depends on the font, so more than one pixel is enough to count
        // as a gap.
        if (C.Gap)
            EXPECT_GT(Gap, 1);
        else
            EXPECT_FLOAT_EQ(Gap, 0);
    }
}

TEST(AnonymousTable, ColumnsTakeNoRoomUnlessPositioned)
{
    auto Doc = LaidOut(QStringLiteral(
        "<div id=t style='display:table'>"
        "<div style='display:table-column-group;margin:30px;height:50px'><div style='display:table-column'>"
        "col</div></div>"
        "<div id=r style='display:table-row'><div style='display:table-cell'>cell</div></div></div>"
        "<div id=a style='display:table-column;position:absolute;left:300px;top:10px;width:50px;height:60px'></div>"
        "<table><col id=col style='width:200px'><tr><td id=td>x</td></tr></table>"));
    // The column group has margins, a height and text. If any of it took room, the row would start
    // below the top of its table.
    EXPECT_FLOAT_EQ(Box(*Doc, QStringLiteral("r")).Top, Box(*Doc, QStringLiteral("t")).Top);
    const TRectF A = Box(*Doc, QStringLiteral("a"));
    // Absolute positioning turns the column into an ordinary box, so its left, top, width and
    // height apply.
    EXPECT_FLOAT_EQ(A.Left, 300);
    EXPECT_FLOAT_EQ(A.Bottom - A.Top, 60);
    // A "col" still gives its column its width.
    const TRectF Td = Box(*Doc, QStringLiteral("td"));
    EXPECT_NEAR(Td.Right - Td.Left, 200, 4);
}

TEST(AnonymousTable, CaptionIsABlock)
{
    // Width and height have no effect on an inline span, so a box of 200 x 100 shows that the
    // display value made a block of it, and the next span starts below at about 100.
    auto Doc = LaidOut(QStringLiteral("<div><span id=c style='display:table-caption;width:200px;height:100px'></span>"
                                      "<span id=s>after</span></div>"));
    const TRectF C = Box(*Doc, QStringLiteral("c"));
    EXPECT_FLOAT_EQ(C.Right - C.Left, 200);
    EXPECT_FLOAT_EQ(C.Bottom - C.Top, 100);
    EXPECT_NEAR(Box(*Doc, QStringLiteral("s")).Top, C.Bottom, 1);
}
