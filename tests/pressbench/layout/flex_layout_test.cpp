// Flex containers laid out from HTML strings: wrapping, growing and
// shrinking, justify-content, cross alignment, stretching lines and column
// containers. Boxes are compared by their border boxes on the page.

#include "laid_out_html.h"
#include "paged_page.h"
#include "pressbench/layout/flex_layout.h"
#include "pressbench/layout/flow.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Position and size are kept instead of the four edges, so an expected box reads like the CSS that
// produces it.
struct TBox
{
    float X;
    float Y;
    float W;
    float H;
};

TBox FlexBoxOf(const THtDocument& Doc, const char* Id)
{
    // The rectangle holds edges, so width and height are differences. The box includes paddings
    // and borders but not margins.
    const TRectF R = ById(Doc, QString::fromLatin1(Id)).GetBoundingClientRect();
    return {R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top};
}

struct TFlexCase
{
    const char* Name;
    const char* Html;
    // Only the ids listed here are compared. An item left out of the list may be anywhere without
    // failing the case.
    std::vector<std::pair<const char*, TBox>> Boxes;  // by id
};

// Lays the page out 800 px wide and compares each listed box. The tolerance of half a pixel
// absorbs fractions such as 250 / 3, and the case name and id in each message tell which box of
// which table entry is off. The checks are not fatal, so one wrong value does not hide the others.
void ExpectBoxes(const TFlexCase& Case)
{
    auto Doc = LaidOutHtml(QString::fromUtf8(Case.Html), 800);
    for (const auto& [Id, Want] : Case.Boxes) {
        const TBox Got = FlexBoxOf(*Doc, Id);
        EXPECT_NEAR(Got.X, Want.X, 0.5) << Case.Name << " #" << Id << " x";
        EXPECT_NEAR(Got.Y, Want.Y, 0.5) << Case.Name << " #" << Id << " y";
        EXPECT_NEAR(Got.W, Want.W, 0.5) << Case.Name << " #" << Id << " width";
        EXPECT_NEAR(Got.H, Want.H, 0.5) << Case.Name << " #" << Id << " height";
    }
}

}  // namespace

// Free space is the container width less the items, and it may be negative. Expected positions
// count from the page corner, as the first container starts at (0, 0).
TEST(FlexLayout, MainAxisPlacement)
{
    // With space-between, three 50 px items leave 150 of 300, so each of the two gaps is 75 and b
    // starts at 125. A single item has no gap to widen and stays at the start. In the overflow
    // case the items need 150 in a 100 px container that begins at 200; the free space of -50 is
    // put before a, which starts at 150, left of its container. In the last case the float is 40
    // high, taller than its neighbour's content, and still must not push t away from x = 100.
    const TFlexCase Cases[] = {
        {"single item space-between starts at the start",
         "<div style='display:flex; width:300px; justify-content:space-between'>"
         "<div id=a style='width:50px; height:10px'></div></div>",
         {{"a", {0, 0, 50, 10}}}},
        {"space-between",
         "<div style='display:flex; width:300px; justify-content:space-between'>"
         "<div id=a style='width:50px; height:10px'></div><div id=b style='width:50px; height:10px'></div>"
         "<div id=c style='width:50px; height:10px'></div></div>",
         {{"a", {0, 0, 50, 10}}, {"b", {125, 0, 50, 10}}, {"c", {250, 0, 50, 10}}}},
        {"space-around",
         "<div style='display:flex; width:300px; justify-content:space-around'>"
         "<div id=a style='width:100px; height:10px'></div><div id=b style='width:100px; height:10px'></div></div>",
         {{"a", {100.0f / 3, 0, 100, 10}}, {"b", {100 + 200.0f / 3, 0, 100, 10}}}},
        {"center",
         "<div style='display:flex; width:300px; justify-content:center'>"
         "<div id=a style='width:100px; height:10px'></div></div>",
         {{"a", {100, 0, 100, 10}}}},
        {"flex-end",
         "<div style='display:flex; width:300px; justify-content:flex-end'>"
         "<div id=a style='width:100px; height:10px'></div><div id=b style='width:50px; height:10px'></div></div>",
         {{"a", {150, 0, 100, 10}}, {"b", {250, 0, 50, 10}}}},
        {"flex-end overflow of rigid items goes to the start side",
         "<div style='display:flex; width:100px; margin-left:200px; justify-content:flex-end'>"
         "<div id=a style='width:100px; height:10px; flex-shrink:0'></div>"
         "<div id=b style='width:50px; height:10px; flex-shrink:0'></div></div>",
         {{"a", {150, 0, 100, 10}}, {"b", {250, 0, 50, 10}}}},
        {"row-reverse with flex-start packs against the end, last item first",
         "<div style='display:flex; width:300px; flex-direction:row-reverse'>"
         "<div id=a style='width:100px; height:10px'></div><div id=b style='width:50px; height:10px'></div></div>",
         {{"b", {150, 0, 50, 10}}, {"a", {200, 0, 100, 10}}}},
        {"a float in one item leaves the next item's content alone",
         "<div style='display:flex; width:300px'><div style='width:100px'>"
         "<div style='float:left; width:30px; height:40px'></div></div><div style='width:100px'>"
         "<span id=t style='display:inline-block; width:20px; height:10px'></span></div></div>",
         {{"t", {100, 0, 20, 10}}}},
    };
    for (const TFlexCase& Case : Cases)
        ExpectBoxes(Case);
}

// Sizes that hit a minimum or maximum are frozen there, and the remaining space is shared again
// among the other items.
TEST(FlexLayout, GrowAndShrink)
{
    // Growing by 1 and 3 splits 200 free pixels into 50 and 150. Shrinking is weighted by the
    // inner size: in the padding case both items are 100 wide outside and 50 too much in total,
    // but the weights are 100 and 50, so a loses 33.3 and b only 16.7. With max-width, an even
    // share would make both 200; a stops at 120 and b takes the remaining 280. With min-width,
    // both would fall to 50; a stops at 80 and b is left with 20. Empty items can shrink below
    // their declared width, here from 80 to 50.
    const TFlexCase Cases[] = {
        {"grow shares the free space by factor",
         "<div style='display:flex; width:400px'>"
         "<div id=a style='width:100px; height:10px; flex-grow:1'></div>"
         "<div id=b style='width:100px; height:10px; flex-grow:3'></div></div>",
         {{"a", {0, 0, 150, 10}}, {"b", {150, 0, 250, 10}}}},
        {"three 100 px items shrink in proportion into 250 px",
         "<div style='display:flex; width:250px'>"
         "<div id=a style='width:100px; height:10px; flex-shrink:1; min-width:0'></div>"
         "<div id=b style='width:100px; height:10px; flex-shrink:1; min-width:0'></div>"
         "<div id=c style='width:100px; height:10px; flex-shrink:1; min-width:0'></div></div>",
         {{"a", {0, 0, 250.0f / 3, 10}},
          {"b", {250.0f / 3, 0, 250.0f / 3, 10}},
          {"c", {500.0f / 3, 0, 250.0f / 3, 10}}}},
        {"shrinking weighs the inner bases, not the paddings",
         "<div style='display:flex; width:150px'>"
         "<div id=a style='width:100px; height:10px; min-width:0'></div>"
         "<div id=b style='width:50px; padding-left:50px; height:10px; min-width:0'></div></div>",
         {{"a", {0, 0, 200.0f / 3, 10}}, {"b", {200.0f / 3, 0, 250.0f / 3, 10}}}},
        {"an item frozen at max-width leaves the rest to the others",
         "<div style='display:flex; width:400px'>"
         "<div id=a style='flex-basis:100px; flex-grow:1; max-width:120px; height:10px'></div>"
         "<div id=b style='flex-basis:100px; flex-grow:1; height:10px'></div></div>",
         {{"a", {0, 0, 120, 10}}, {"b", {120, 0, 280, 10}}}},
        {"flex-basis percentage of the container",
         "<div style='display:flex; width:400px'>"
         "<div id=a style='flex-basis:25%; height:10px; flex-shrink:0'></div></div>",
         {{"a", {0, 0, 100, 10}}}},
        {"min-width wins over shrinking",
         "<div style='display:flex; width:100px'>"
         "<div id=a style='width:100px; min-width:80px; height:10px'></div>"
         "<div id=b style='width:100px; min-width:0; height:10px'></div></div>",
         {{"a", {0, 0, 80, 10}}, {"b", {80, 0, 20, 10}}}},
        {"empty items have no content to keep them wide",
         "<div style='display:flex; width:100px'>"
         "<div id=a style='width:80px; height:10px'></div><div id=b style='width:80px; height:10px'></div></div>",
         {{"a", {0, 0, 50, 10}}, {"b", {50, 0, 50, 10}}}},
    };
    for (const TFlexCase& Case : Cases)
        ExpectBoxes(Case);
}

// Lines are filled before any item grows or shrinks, so the sizes that decide a wrap are the
// unflexed ones.
TEST(FlexLayout, WrappingAndLines)
{
    const TFlexCase Cases[] = {
        {"wrap starts a new line when the next item overflows",
         "<div style='display:flex; flex-wrap:wrap; width:250px'>"
         "<div id=a style='width:100px; height:10px'></div><div id=b style='width:100px; height:20px'></div>"
         "<div id=c style='width:100px; height:10px'></div></div>",
         {{"a", {0, 0, 100, 10}}, {"b", {100, 0, 100, 20}}, {"c", {0, 20, 100, 10}}}},
        {"an overflow within 0.1 px stays on the line",
         "<div style='display:flex; flex-wrap:wrap; width:200px'>"
         "<div id=a style='width:100px; height:10px; flex-shrink:0'></div>"
         "<div id=b style='width:100.05px; height:10px; flex-shrink:0'></div></div>",
         {{"a", {0, 0, 100, 10}}, {"b", {100, 0, 100.05f, 10}}}},
        {"nowrap keeps every item on one line",
         "<div style='display:flex; width:250px'>"
         "<div id=a style='width:100px; height:10px; flex-shrink:0'></div>"
         "<div id=b style='width:100px; height:10px; flex-shrink:0'></div>"
         "<div id=c style='width:100px; height:10px; flex-shrink:0'></div></div>",
         {{"c", {200, 0, 100, 10}}}},
        {"a definite height stretches two 100 px lines to 150 px",
         "<div id=f style='display:flex; flex-wrap:wrap; width:200px; height:300px'>"
         "<div id=a style='width:150px'><div style='height:100px'></div></div>"
         "<div id=b style='width:150px'><div style='height:100px'></div></div></div>",
         {{"f", {0, 0, 200, 300}}, {"a", {0, 0, 150, 150}}, {"b", {0, 150, 150, 150}}}},
    };
    for (const TFlexCase& Case : Cases)
        ExpectBoxes(Case);
}

// Covers the axis across the items: the line height in a row, the container width in a column.
TEST(FlexLayout, CrossAlignment)
{
    // For the baseline case all text lines are 20 high, so the offset above the text decides: 10
    // for a by its margin, 5 for c by its padding, none for b. The text of a sits lowest, and the
    // others move down to it, b by 10 and c by 5. With flex-end the line is 60 high, so a 20 px
    // item starts at 40, and the centred one at 20. In the centred column, 200 and 100 px items
    // leave 100 and 200 of 300, which puts them at 50 and 100. In the growing column 60 px are
    // free and all go to a.
    const TFlexCase Cases[] = {
        {"stretch takes the line height",
         "<div style='display:flex; width:300px'>"
         "<div id=a style='width:50px'></div><div id=b style='width:50px; height:40px'></div></div>",
         {{"a", {0, 0, 50, 40}}, {"b", {50, 0, 50, 40}}}},
        {"align-self stretch with a height is aligned at the start",
         "<div style='display:flex; width:300px'>"
         "<div id=a style='width:50px; height:50px; align-self:stretch'></div>"
         "<div id=b style='width:50px; height:80px'></div></div>",
         {{"a", {0, 0, 50, 50}}}},
        // The first lines of a, b and (through its block) c share a
        // baseline; no item is stretched to the line.
        {"baseline aligns first lines",
         "<div style='display:flex; width:300px; height:100px; align-items:baseline; font:16px/20px serif'>"
         "<div id=a style='width:50px; margin-top:10px'>x</div><div id=b style='width:50px; height:40px'>x</div>"
         "<div id=c style='width:50px; padding-top:5px'><div>x</div></div></div>",
         {{"a", {0, 10, 50, 20}}, {"b", {50, 10, 50, 40}}, {"c", {100, 5, 50, 25}}}},
        {"flex-end and center",
         "<div style='display:flex; width:300px; align-items:flex-end'>"
         "<div id=a style='width:50px; height:20px'></div><div id=b style='width:50px; height:60px'></div>"
         "<div id=c style='width:50px; height:20px; align-self:center'></div></div>",
         {{"a", {0, 40, 50, 20}}, {"b", {50, 0, 50, 60}}, {"c", {100, 20, 50, 20}}}},
        {"column container stacks items and stretches them",
         "<div id=f style='display:flex; flex-direction:column; width:300px'>"
         "<div id=a style='height:20px'></div><div id=b style='height:30px'></div></div>",
         {{"f", {0, 0, 300, 50}}, {"a", {0, 0, 300, 20}}, {"b", {0, 20, 300, 30}}}},
        // The one column of a single-line container spans its width.
        {"column cross alignment within the container",
         "<div style='display:flex; flex-direction:column; width:300px; align-items:center'>"
         "<div id=a style='width:200px; height:20px'></div><div id=b style='width:100px; height:20px'></div></div>",
         {{"a", {50, 0, 200, 20}}, {"b", {100, 20, 100, 20}}}},
        {"column flex-end",
         "<div style='display:flex; flex-direction:column; width:300px; align-items:flex-end'>"
         "<div id=a style='width:200px; height:20px'></div><div id=b style='width:100px; height:20px'></div></div>",
         {{"a", {100, 0, 200, 20}}, {"b", {200, 20, 100, 20}}}},
        {"column grow fills a definite height",
         "<div style='display:flex; flex-direction:column; width:300px; height:100px'>"
         "<div id=a style='height:20px; flex-grow:1'></div><div id=b style='height:20px'></div></div>",
         {{"a", {0, 0, 300, 80}}, {"b", {0, 80, 300, 20}}}},
    };
    for (const TFlexCase& Case : Cases)
        ExpectBoxes(Case);
}

// Boxes as a browser lays these pages out.
TEST(FlexLayout, GapsBetweenItemsAndLines)
{
    // Gaps are taken off before free space is shared. Two growing items get (300 - 20) / 2 = 140
    // each; two 100 px items in 200 are 20 over with the gap and lose 10 each. With space-between,
    // 130 remain after items and gaps, so 65 is added to each 10 px gap and the positions match
    // those without a gap. When wrapping, 90 + 20 + 90 fits 200 exactly and the third item moves
    // down. Stretched lines share 100 - 20 = 80. A percentage row gap against an auto height
    // counts as 0, so c is at y = 10.
    const TFlexCase Cases[] = {
        {"gap between fixed items",
         "<div style='display:flex; width:300px; gap:10px'><div id=a style='width:50px; height:10px'></div>"
         "<div id=b style='width:50px; height:10px'></div><div id=c style='width:50px; height:10px'></div></div>",
         {{"a", {0, 0, 50, 10}}, {"b", {60, 0, 50, 10}}, {"c", {120, 0, 50, 10}}}},
        {"growing items share what the gap leaves",
         "<div style='display:flex; width:300px; column-gap:20px'><div id=a style='height:10px; flex-grow:1'></div>"
         "<div id=b style='height:10px; flex-grow:1'></div></div>",
         {{"a", {0, 0, 140, 10}}, {"b", {160, 0, 140, 10}}}},
        {"shrinking items make room for the gap",
         "<div style='display:flex; width:200px; gap:20px'><div id=a style='width:100px; height:10px; min-width:0'>"
         "</div><div id=b style='width:100px; height:10px; min-width:0'></div></div>",
         {{"a", {0, 0, 90, 10}}, {"b", {110, 0, 90, 10}}}},
        {"space-between spreads what the gaps leave",
         "<div style='display:flex; width:300px; gap:10px; justify-content:space-between'>"
         "<div id=a style='width:50px; height:10px'></div><div id=b style='width:50px; height:10px'></div>"
         "<div id=c style='width:50px; height:10px'></div></div>",
         {{"a", {0, 0, 50, 10}}, {"b", {125, 0, 50, 10}}, {"c", {250, 0, 50, 10}}}},
        {"row-reverse keeps the gap",
         "<div style='display:flex; width:300px; gap:10px; flex-direction:row-reverse'>"
         "<div id=a style='width:50px; height:10px'></div><div id=b style='width:50px; height:10px'></div></div>",
         {{"a", {250, 0, 50, 10}}, {"b", {190, 0, 50, 10}}}},
        {"the column gap decides the wrap, the row gap parts the lines",
         "<div id=f style='display:flex; flex-wrap:wrap; width:200px; gap:10px 20px'>"
         "<div id=a style='width:90px; height:10px'></div><div id=b style='width:90px; height:10px'></div>"
         "<div id=c style='width:90px; height:10px'></div></div><div id=after style='height:5px'></div>",
         {{"f", {0, 0, 200, 30}},
          {"a", {0, 0, 90, 10}},
          {"b", {110, 0, 90, 10}},
          {"c", {0, 20, 90, 10}},
          {"after", {0, 30, 800, 5}}}},
        {"stretched lines keep the row gap",
         "<div style='display:flex; flex-wrap:wrap; width:200px; height:100px; row-gap:20px'>"
         "<div id=a style='width:150px'></div><div id=b style='width:150px'></div></div>",
         {{"a", {0, 0, 150, 40}}, {"b", {0, 60, 150, 40}}}},
        {"a column container puts the row gap between its items",
         "<div id=f style='display:flex; flex-direction:column; width:100px; row-gap:15px'>"
         "<div id=a style='height:20px'></div><div id=b style='height:20px'></div>"
         "<div id=c style='height:20px'></div></div>",
         {{"f", {0, 0, 100, 90}}, {"a", {0, 0, 100, 20}}, {"b", {0, 35, 100, 20}}, {"c", {0, 70, 100, 20}}}},
        {"percentages: of the width, and none of an auto height",
         "<div style='display:flex; flex-wrap:wrap; width:400px; column-gap:10%; row-gap:50%'>"
         "<div id=a style='width:100px; height:10px'></div><div id=b style='width:100px; height:10px'></div>"
         "<div id=c style='width:200px; height:10px'></div></div>",
         {{"a", {0, 0, 100, 10}}, {"b", {140, 0, 100, 10}}, {"c", {0, 10, 200, 10}}}},
        {"a float around a flex container holds its gap",
         "<div id=f style='float:left'><div style='display:flex; gap:10px'><div>aaa</div><div>bbb</div></div></div>",
         {{"f", {0, 0, 69.89f, 19}}}},
        {"and its gap between inline items",
         "<div id=f style='float:left'><div style='display:flex; gap:10px'><span>aaa</span><span>bbb</span></div>"
         "</div>",
         {{"f", {0, 0, 69.89f, 19}}}},
    };
    // The expected widths of the two floats depend on the measured text as well as the gap, so
    // other font metrics would change them.
    for (const TFlexCase& Case : Cases)
        ExpectBoxes(Case);
}

// Text between items is an item of its own unless it is collapsible white
// space only; its leading and trailing blanks take no room.
TEST(FlexLayout, TextItemsOfNoBreakSpaces)
{
    auto Doc = LaidOutHtml(QStringLiteral("<span id=w>&nbsp;</span>"
                                          "<div style='display:flex; width:300px'>"
                                          "<div id=a style='width:50px; height:10px'></div> &nbsp; "
                                          "<div id=b style='width:50px; height:10px'></div>  \n "
                                          "<div id=c style='width:50px; height:10px'></div></div>"),
                           800);
    // The width of one no-break space is measured in the same page, so the expected positions do
    // not depend on the font.
    const float NoBreak = FlexBoxOf(*Doc, "w").W;
    // Guards the checks below: with a width near 0 they would pass even if the text item were
    // missing.
    ASSERT_GT(NoBreak, 1);
    EXPECT_NEAR(FlexBoxOf(*Doc, "b").X, 50 + NoBreak, 0.05);
    // The offset grows by one no-break space only. The blanks and the line feed between b and c
    // make no item.
    EXPECT_NEAR(FlexBoxOf(*Doc, "c").X, 100 + NoBreak, 0.05);
}

// An invalid declaration is dropped as a whole and the earlier valid one stays in force, so 5px
// survives a later -5px. With two values the first is the row gap and the second the column gap,
// which is why normal 12px gives 62. A row gap alone does not part items on one line.
TEST(FlexLayout, GapDeclarations)
{
    // Each container's second item is 50 px plus the gap in.
    const struct
    {
        const char* Style;
        float SecondX;
    } Cases[] = {
        {"gap:5px; gap:-5px", 55},                // a negative gap is invalid
        {"column-gap:7px; gap:1px 2px 3px", 57},  // so are three values
        {"gap:normal 12px", 62},
        {"gap:4px; column-gap:-3px", 54},
        {"column-gap:normal", 50},
        {"row-gap:30px", 50},
    };
    for (const auto& Case : Cases) {
        // The case struct stores bare character pointers, so the encoded page needs a named
        // variable that lives until the comparison is done.
        const QByteArray Page = QStringLiteral("<div style='display:flex; width:300px; %1'>"
                                               "<div id=a style='width:50px; height:10px'></div>"
                                               "<div id=b style='width:50px; height:10px'></div></div>")
                                    .arg(QLatin1String(Case.Style))
                                    .toUtf8();
        // The declaration doubles as the case name, which makes a failure message show the CSS at
        // fault.
        ExpectBoxes({Case.Style, Page.constData(), {{"a", {0, 0, 50, 10}}, {"b", {Case.SecondX, 0, 50, 10}}}});
    }
}

TEST(FlexLayout, ContainerWithoutItemsKeepsOneEmptyLine)
{
    // Neither the blanks nor the absolutely positioned child become flex items, so this container
    // is empty for the flex algorithm although it has child nodes.
    auto Doc = LaidOutHtml(QStringLiteral("<div id=f style='display:flex; width:300px'> <i id=x "
                                          "style='position:absolute'></i> </div><p id=p>after</p>"));
    const TElement& F = ById(*Doc, QStringLiteral("f"));
    // Fatal on purpose: the next lines dereference the flow.
    ASSERT_TRUE(F.SelfFlow);
    EXPECT_EQ(F.SelfFlow->FContentBottom, 0);
    // One line exists even without items, but it has no height, so the container stays 0 high.
    EXPECT_EQ(F.SelfFlow->LineCount(), 1);
    EXPECT_NEAR(FlexBoxOf(*Doc, "f").H, 0, 0.01);
}

// Turns a size given in the element's own box-sizing into the space it takes with margins. Each
// item has 20 px of padding, 4 of border and 10 of margin across.
TEST(FlexLayout, OuterSizeFollowsBoxSizing)
{
    auto Doc = LaidOutHtml(QStringLiteral(
        "<div style='display:flex'><div id=c style='padding:0 10px; border:2px solid; margin:0 5px'></div>"
        "<div id=b style='box-sizing:border-box; padding:0 10px; border:2px solid; margin:0 5px'></div>"
        "<div id=p style='box-sizing:padding-box; padding:0 10px; border:2px solid; margin:0 5px'></div></div>"));
    const struct
    {
        const char* Id;
        // The size as declared, before anything is added. It may be negative or smaller than the
        // paddings and borders it should contain.
        float X;
        float Outer;
    } Cases[] = {
        {"c", 50, 50 + 20 + 4 + 10}, {"c", -5, 20 + 4 + 10},
        {"b", 50, 50 + 10},          {"b", 10, 24 + 10},  // never inside the borders and paddings
        {"p", 50, 50 + 4 + 10},      {"p", 5, 20 + 4 + 10},
    };
    // For c everything is added, so 50 gives 84, and -5 counts as 0 and gives 34. For b only the
    // margins are added, but 10 is first raised to the 24 of paddings and borders. For p borders
    // and margins are added, and 5 is first raised to the 20 of padding.
    for (const auto& Case : Cases)
        EXPECT_NEAR(FlexOuterSize(&ById(*Doc, QString::fromLatin1(Case.Id)), true, Case.X), Case.Outer, 0.01)
            << Case.Id << " " << Case.X;
}

TEST(FlexLayout, PagedOverflowKeepsItsNegativeOffset)
{
    // The item is 200 wide in a 100 px container that starts at 100, so the free space is -100 in
    // each case.
    const char* Html = "<div style='display:flex; width:100px; margin-left:100px; justify-content:%1'>"
                       "<div id=b style='width:200px; height:10px; flex-shrink:0'></div></div>";
    const struct
    {
        const char* Justify;
        // The two modes differ only for centring: the continuous page keeps the item at the
        // container's start, 100, while the paged one moves it back by half the overflow, to 50.
        // With flex-end both put the whole -100 before the item and reach 0.
        float Continuous;
        float Paged;
    } Cases[] = {{"center", 100, 50}, {"flex-end", 0, 0}, {"flex-start", 100, 100}};
    for (const auto& Case : Cases) {
        const QString Page = QString::fromLatin1(Html).arg(QString::fromLatin1(Case.Justify));
        auto Doc = LaidOutHtml(Page);
        EXPECT_NEAR(FlexBoxOf(*Doc, "b").X, Case.Continuous, 0.5) << Case.Justify;
        // The same HTML is laid out a second time in pages, so a difference in position comes from
        // the mode and not from the markup.
        TPagedPage Paged(Page, 400, 400);
        Paged.LayOut();
        // Exactly one kept fit has to be counted in the paged run; with another count the test
        // stops before it looks at the position.
        ASSERT_EQ(Paged.Doc->FlexFitKept, 1) << Case.Justify;
        EXPECT_NEAR(FlexBoxOf(*Paged.Doc, "b").X, Case.Paged, 0.5) << Case.Justify;
    }
}
