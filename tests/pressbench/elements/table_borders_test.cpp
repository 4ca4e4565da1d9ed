/*
 * Checks how a table's border, frame, rules, bordercolor and cellpadding attributes become the
 * table's own style and the borders and paddings of its cells. Tests that read a cell's borders
 * get their page from BorderedDocument, which adds the ApplyAttrCellBorders step; tests of styles
 * and paddings use TableDocument directly. Two tests change cellpadding on a page that is already
 * styled and compare it with a page read afresh, so they state no expected numbers. The last test
 * supplies absolute values for the same cells a and b.
 */
#include "table_test_document.h"

#include "pressbench/elements/tables/table_borders.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <vector>

namespace {

// Sides run top, right, bottom, left, and the expected arrays below rely on that order: {0, 1, 1,
// 0} is a cell with lines on its right and bottom.
std::array<float, 4> Borders(const TTableCell& C)
{
    return {C.BorderTop, C.BorderRight, C.BorderBottom, C.BorderLeft};
}

// A document whose table has the attributes, with the cells' attribute
// borders applied.
std::unique_ptr<THtDocument> BorderedDocument(const QString& Html)
{
    auto Doc = TableDocument(Html);
    // The step has to run before a test reads the cells' Border fields, since those are what it
    // fills from the attributes.
    TableById(*Doc).ApplyAttrCellBorders();
    return Doc;
}

// The four paddings of each cell named, in order.
std::vector<float> Paddings(const THtDocument& Doc, std::initializer_list<const char*> Ids)
{
    // The result is flat, four values per id, so a mismatch at index 7 with ids a and b is the
    // left padding of b.
    std::vector<float> P;
    for (const char* Id : Ids) {
        TElementStyle& S = *CellById(Doc, QString::fromLatin1(Id)).Style();
        P.insert(P.end(), {S.PaddingTopPx(), S.PaddingRightPx(), S.PaddingBottomPx(), S.PaddingLeftPx()});
    }
    return P;
}

// Sets the table's "cellpadding" to After on a styled page whose table had
// the attributes Before, styles again and compares with the page read
// afresh with After.
void ExpectPaddingEditMatchesFresh(const QString& Cells, std::initializer_list<const char*> Ids, const char* Before,
                                   const char* After)
{
    // Both markers are filled in one call, so a percent sign inside Cells is not taken for a
    // marker.
    const auto Html = [&Cells](const QString& Attr) {
        return QStringLiteral("<table id=t %1><tr>%2</tr></table>").arg(Attr, Cells);
    };
    // Before is a whole attribute such as cellpadding=7, or empty for a table without one, while
    // After is the bare value.
    auto Edited = TableDocument(Html(QString::fromLatin1(Before)));
    TableById(*Edited).SetAttribute(QStringLiteral("cellpadding"), QString::fromLatin1(After));
    // Paddings are compared after this second styling; the edit alone is not expected to have
    // reached the cells yet.
    Edited->RecalcStyles();
    // The quotes matter when After is empty: the fresh page then has a cellpadding attribute with
    // an empty value, the same state SetAttribute leaves, and not a table without the attribute.
    auto Fresh = TableDocument(Html(QStringLiteral("cellpadding=\"%1\"").arg(QString::fromLatin1(After))));
    EXPECT_EQ(TableById(*Edited).CellPadding, TableById(*Fresh).CellPadding) << Before << " -> " << After;
    EXPECT_EQ(Paddings(*Edited, Ids), Paddings(*Fresh, Ids)) << Before << " -> " << After;
}

}  // namespace

// Leading blanks and a trailing unit are skipped over, and text without a number, like a negative
// number, counts as 1. Long numbers keep their first five digits, so 123456 gives 12345 and twenty
// nines give 99999 without overflowing an int.
TEST(TableBorders, ParseBorderAttr)
{
    const struct
    {
        const char* Text;
        int Value;
    } Cases[] = {{"", 1},       {"abc", 1}, {"0", 0},
                 {"-3", 1},     {"-0", 0},  {"123456", 12345},
                 {" \t7px", 7}, {"+2", 2},  {"99999999999999999999", 99999}};
    for (const auto& C : Cases)
        EXPECT_EQ(ParseBorderAttr(QString::fromLatin1(C.Text)), C.Value) << C.Text;
}

TEST(TableBorders, AttributesBecomeTableCSS)
{
    // An AttrBorder of -1 means the table has no border attribute, which differs from border=0.
    // Giving rules collapses the borders even when its value is none, and bordercolor turns outset
    // lines solid. With frame=box the lines are 1 px wide although border says 5.
    const struct
    {
        const char* Attrs;
        int AttrBorder;
        int CellBorderWidth;
        std::array<TLineStyle, 4> Styles;
        float Width;
        bool Collapse;
    } Cases[] = {
        {"frame=lhs", -1, 0, {lsHidden, lsHidden, lsHidden, lsSolid}, 1, false},
        {"frame=box border=5", 5, 1, {lsSolid, lsSolid, lsSolid, lsSolid}, 1, false},
        {"border=2", 2, 1, {lsOutset, lsOutset, lsOutset, lsOutset}, 2, false},
        {"border=2 bordercolor=red", 2, 1, {lsSolid, lsSolid, lsSolid, lsSolid}, 2, false},
        {"border=0", 0, 0, {lsNone, lsNone, lsNone, lsNone}, 0, false},
        {"rules=all", -1, 1, {lsHidden, lsHidden, lsHidden, lsHidden}, 0, true},
        {"rules=none border=1", 1, 0, {lsOutset, lsOutset, lsOutset, lsOutset}, 1, true},
    };
    for (const auto& C : Cases) {
        auto Doc = TableDocument(
            QStringLiteral("<table id=t %1><tr><td>a</td></tr></table>").arg(QString::fromLatin1(C.Attrs)));
        const TTableElement& T = TableById(*Doc);
        EXPECT_EQ(T.AttrBorder, C.AttrBorder) << C.Attrs;
        EXPECT_EQ(T.CellBorderWidth, C.CellBorderWidth) << C.Attrs;
        TElementStyle& S = *T.Style();
        for (int Side = 0; Side < 4; ++Side)
            EXPECT_EQ(S.BorderSideStyle(Side), C.Styles[Side]) << C.Attrs << " side " << Side;
        // The left side stands for the width because it is the one side that frame=lhs draws.
        EXPECT_EQ(S.BorderLeftWidthPx(), C.Width) << C.Attrs;
        EXPECT_EQ(S.BorderCollapse() == bcCollapse, C.Collapse) << C.Attrs;
    }
}

TEST(TableBorders, GroupRulesFollowTheColumnGroups)
{
    auto Doc = BorderedDocument(QStringLiteral(
        "<table id=t border=1 rules=groups><colgroup><col span=2></colgroup><colgroup><col span=3></colgroup>"
        "<tr><td id=c0>0</td><td id=c1>1</td><td id=c2>2</td><td id=c3>3</td><td id=c4>4</td></tr></table>"));
    const TTableElement& T = TableById(*Doc);
    // An edge of 1 marks the first column of a group, 2 the last and 0 one inside. Groups of two
    // and three columns therefore give 1, 2 and then 1, 0, 2, and c3 in the middle of the second
    // group gets no left line.
    EXPECT_EQ(T.FColGroupEdges, (std::vector<quint8>{1, 2, 1, 0, 2}));
    EXPECT_EQ(CellById(*Doc, QStringLiteral("c0")).BorderLeft, 1);
    EXPECT_EQ(CellById(*Doc, QStringLiteral("c1")).BorderRight, 1);
    EXPECT_EQ(CellById(*Doc, QStringLiteral("c2")).BorderLeft, 1);
    EXPECT_EQ(CellById(*Doc, QStringLiteral("c3")).BorderLeft, 0);
    EXPECT_EQ(CellById(*Doc, QStringLiteral("c4")).BorderRight, 1);

    // Columns that stand directly in the table, outside a colgroup, form one group together, so no
    // rule falls between the two col elements.
    auto Direct =
        BorderedDocument(QStringLiteral("<table id=t rules=groups><col span=2><col span=3>"
                                        "<tr><td>0</td><td>1</td><td>2</td><td>3</td><td>4</td></tr></table>"));
    EXPECT_EQ(TableById(*Direct).FColGroupEdges, (std::vector<quint8>{1, 0, 0, 0, 2})) << "one group of 5";
}

TEST(TableBorders, BorderAttributeGivesInsetCells)
{
    // The cells' lines stay 1 px wide whatever the border attribute says; its 2 goes to the
    // table's own border.
    auto Doc = BorderedDocument(QStringLiteral("<table id=t border=2><tr><td id=a>a</td><th id=h>h</th></tr></table>"));
    const TTableCell& A = CellById(*Doc, QStringLiteral("a"));
    EXPECT_EQ(Borders(A), (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_EQ(A.DefaultBorderStyle(), lsInset);
    EXPECT_EQ(A.DefaultTextAlign(), thStart);
    EXPECT_EQ(CellById(*Doc, QStringLiteral("h")).DefaultTextAlign(), thCenter);

    auto Coloured =
        BorderedDocument(QStringLiteral("<table id=t border=2 bordercolor=red><tr><td id=a>a</td></tr></table>"));
    EXPECT_EQ(CellById(*Coloured, QStringLiteral("a")).DefaultBorderStyle(), lsSolid);
}

TEST(TableBorders, DeclaredStyleWithoutWidthKeepsTheRuleWidth)
{
    // A style declared without a width would otherwise bring CSS's medium width with it; the 1 px
    // of the rules has to win.
    auto Doc = BorderedDocument(QStringLiteral("<table id=t border=1 rules=all><tr><td id=a style=\"border-style: "
                                               "dashed\">a</td><td id=b>b</td></tr></table>"));
    EXPECT_EQ(Borders(CellById(*Doc, QStringLiteral("a"))), (std::array<float, 4>{1, 1, 1, 1}));
}

TEST(TableBorders, RulesWithoutBorderHideTheTableEdge)
{
    // In this two by two grid a is the top left cell and d the bottom right one, so each keeps a
    // line just on the two sides that face other cells.
    auto Doc = BorderedDocument(QStringLiteral("<table id=t rules=all><tr><td id=a>a</td><td id=b>b</td></tr>"
                                               "<tr><td id=c>c</td><td id=d>d</td></tr></table>"));
    EXPECT_TRUE(TableById(*Doc).Collapsed());
    EXPECT_EQ(Borders(CellById(*Doc, QStringLiteral("a"))), (std::array<float, 4>{0, 1, 1, 0}));
    EXPECT_EQ(Borders(CellById(*Doc, QStringLiteral("d"))), (std::array<float, 4>{1, 0, 0, 1}));
}

TEST(TableBorders, LineStyleWeights)
{
    // Ridge and inset share a weight, as do groove and outset, so a comparison by weight alone
    // cannot separate the two styles of such a pair.
    const std::pair<TLineStyle, int> Cases[] = {{lsDouble, 6}, {lsSolid, 5},  {lsDashed, 4},
                                                {lsDotted, 3}, {lsRidge, 2},  {lsInset, 2},
                                                {lsGroove, 1}, {lsOutset, 1}, {lsNone, 0}};
    for (const auto& [Style, Weight] : Cases)
        EXPECT_EQ(LineStyleWeight(Style), Weight) << int(Style);
}

TEST(TableBorders, CellPaddingChangedAfterStylingMatchesAFreshDocument)
{
    // Cell b's own padding-left of 2px must survive each edit. In the third case the attribute has
    // that same value, so equal numbers must not be mistaken for a padding that came from the
    // table.
    const struct
    {
        const char* Before;
        const char* After;  // the table's new "cellpadding"
    } Cases[] = {{"", "5"}, {"cellpadding=7", "3"}, {"cellpadding=2", "2"}, {"cellpadding=6", "1"}};
    for (const auto& C : Cases)
        ExpectPaddingEditMatchesFresh(QStringLiteral("<td id=a>a</td><td id=b style=\"padding-left: 2px\">b</td>"),
                                      {"a", "b"}, C.Before, C.After);
}

TEST(TableBorders, CellPaddingDroppedAfterStylingMatchesAFreshDocument)
{
    // These values are zero, empty or not plain numbers, or start from zero. The test does not say
    // what they mean, just that editing and reading afresh agree on it.
    const struct
    {
        const char* Before;
        const char* After;  // the table's new "cellpadding"
    } Cases[] = {{"cellpadding=7", "0"},   {"", "0"},
                 {"cellpadding=7", ""},    {"cellpadding=0", "5"},
                 {"cellpadding=0", "abc"}, {"cellpadding=3", "0x0"}};
    // Cell c declares its own padding through its own attribute.
    for (const auto& C : Cases)
        ExpectPaddingEditMatchesFresh(QStringLiteral("<td id=a>a</td><td id=b style=\"padding-left: 2px\">b</td>"
                                                     "<td id=c cellpadding=4>c</td>"),
                                      {"a", "b", "c"}, C.Before, C.After);
}

TEST(TableBorders, CellPaddingFillsUndeclaredSides)
{
    // The comparisons above would also hold if cellpadding were ignored on both pages; the fixed
    // numbers here rule that out.
    auto Doc = TableDocument(QStringLiteral(
        "<table id=t cellpadding=7><tr><td id=a>a</td><td id=b style=\"padding-left: 2px\">b</td></tr></table>"));
    EXPECT_EQ(TableById(*Doc).CellPadding, 7);
    EXPECT_EQ(CellById(*Doc, QStringLiteral("a")).Style()->PaddingTopPx(), 7);
    EXPECT_EQ(CellById(*Doc, QStringLiteral("b")).Style()->PaddingLeftPx(), 2);
    EXPECT_EQ(CellById(*Doc, QStringLiteral("b")).Style()->PaddingRightPx(), 7);
}
