/*
 * Checks the editing calls of a table element by running them on small literal HTML tables and
 * comparing the resulting grid with a compact text form. Most tests take the same path: parse and
 * lay out a document at a fixed width, fetch the table by id, edit it, then compare the text from
 * Shape or BodyColumn along with attributes, counts and document flags. The document must outlive
 * the table and cell references taken from it, so it stays in a local for as long as they are
 * used. Where steps run on one table they build on each other, while table-driven cases parse a
 * fresh document each time. The test of change reports uses its own document subclass, which
 * records the notifications before passing them on.
 */
#include "table_layout_document.h"

#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/layout/line_pass.h"

#include "pressbench/css/css_font_faces.h"
#include "pressbench/elements/tables/table_editing.h"

#include "pressbench/layout/element_walk.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Lets gtest print a QString as quoted text in failure messages. gtest finds it by
// argument-dependent lookup, so it has to sit in the namespace of QString and not in the anonymous
// one below.
static void PrintTo(const QString& Text, std::ostream* Out)
{
    *Out << '"' << Text.toStdString() << '"';
}

namespace {

// A table document laid out 600 px wide: cell texts are known by layout.
std::unique_ptr<THtDocument> GridDocument(const QString& Html)
{
    return LaidOutTable(Html, 600);
}

// The grid as the table sees it: rows in table order joined by "|", each
// row's shown cells by blanks, a cell as its text with "/c<n>" and "/r<n>"
// for spans.
QString Shape(const TTableElement& T)
{
    QStringList Rows;
    // Row() numbers header rows first and body rows after them, so one index runs over both.
    for (int r = 0; r < int(T.Header.size() + T.Body.size()); ++r) {
        QStringList Cells;
        const TTableRow* R = T.Row(r);
        for (int i = 0; i < R->Count(); ++i) {
            auto* C = dynamic_cast<TTableCell*>(R->GetNode(i));
            // Children that are no cells, or are hidden as in a grouped column, are left out. A
            // row with nothing to show still adds an empty entry, so the number of bars always
            // tells the number of rows.
            if (!C || C->Display() == dsNone)
                continue;
            // simplified() trims the text and turns a line break into one blank, so merged cells
            // holding a and b read "a b". It also counts the no-break space as white space: a cell
            // with nothing else prints as an empty string and shows up as an extra blank in the
            // joined row.
            QString S = C->GetInnerText().simplified();
            if (C->ColSpan() > 1)
                S += QStringLiteral("/c%1").arg(C->ColSpan());
            if (C->GetRowSpan() > 1)
                S += QStringLiteral("/r%1").arg(C->GetRowSpan());
            Cells << S;
        }
        Rows << Cells.join(u' ');
    }
    return Rows.join(u'|');
}

// The first column's texts of the body rows.
QString BodyColumn(const TTableElement& T, int Col = 0)
{
    QStringList Texts;
    for (const TTableRow* R : T.Body) {
        // Cells() looks a cell up by column, where GetNode() in Shape goes by child position. A
        // column without a cell gives null, printed as "?", so a gap fails the comparison and does
        // not crash the test.
        TTableCell* C = R->Cells(Col);
        Texts << (C ? C->GetRawInnerText() : QStringLiteral("?"));
    }
    return Texts.join(u',');
}

QString TableHtml(const TTableElement& T)
{
    // The cast lets callers holding a const reference serialise the table. It is well defined
    // because the tables in these tests are not const objects.
    return const_cast<TTableElement&>(T).GetOuterHTML();
}

// The second column numbers the rows in source order, so sorting by it upwards brings the source
// order back. The links inside the header cells carry the sort mark, which is why they have ids of
// their own.
const QString SortTable =
    QStringLiteral("<table id=t><thead><tr><th id=h><a id=a>Name</a></th><th><a id=b>Other</a></th></tr></thead>"
                   "<tbody><tr><td>pear</td><td>1</td></tr><tr><td>apple</td><td>2</td></tr>"
                   "<tr><td>fig</td><td>3</td></tr></tbody></table>");

}  // namespace

// The flag passed to Sort asks for a toggle when the column is already the sorted one. From
// ascending, Sort(0, true) gives descending and a second call ascending again. SetSortColumn(0)
// toggles as well, so the last step ends descending. The steps share one table and depend on this
// order.
TEST(TableEditing, SortTogglesDirectionAndMarksTheHeaderLink)
{
    auto Doc = GridDocument(SortTable);
    TTableElement& T = TableById(*Doc);
    TElement& Link = ById(*Doc, QStringLiteral("a"));
    TElement& OtherLink = ById(*Doc, QStringLiteral("b"));
    struct TStep
    {
        std::function<void()> Act;
        QString Order;
        bool Up;
    };
    const std::vector<TStep> Steps = {
        {[&] { T.Sort(0, false); }, QStringLiteral("apple,fig,pear"), true},
        {[&] { T.Sort(0, true); }, QStringLiteral("pear,fig,apple"), false},
        {[&] { T.Sort(0, true); }, QStringLiteral("apple,fig,pear"), true},
        {[&] { T.SetSortColumn(0); }, QStringLiteral("pear,fig,apple"), false},
    };
    for (std::size_t i = 0; i < Steps.size(); ++i) {
        Steps[i].Act();
        EXPECT_EQ(BodyColumn(T), Steps[i].Order) << "step " << i;
        // Serialising writes the rows in their sorted order.
        const QString Html = TableHtml(T);
        // With three rows, "apple" stands before "pear" in the markup exactly when the order is
        // ascending, so comparing two positions is enough to read the direction.
        EXPECT_EQ(Html.indexOf(u"apple") < Html.indexOf(u"pear"), Steps[i].Up) << "step " << i;
        EXPECT_EQ(Link.HasClass(QStringLiteral("sort-up")), Steps[i].Up) << "step " << i;
        EXPECT_EQ(Link.HasClass(QStringLiteral("sort-down")), !Steps[i].Up) << "step " << i;
        EXPECT_EQ(T.SortColumn(), 0);
        EXPECT_TRUE(T.FRowsReordered);
    }
    // Another column starts ascending and takes the mark over.
    T.Sort(1, false);
    // The last step left pear, fig, apple, so this column read 1,3,2 before the call. The expected
    // 1,2,3 therefore proves a real sort.
    EXPECT_EQ(BodyColumn(T, 1), QStringLiteral("1,2,3"));
    EXPECT_FALSE(Link.HasClass(QStringLiteral("sort-up")) || Link.HasClass(QStringLiteral("sort-down")));
    EXPECT_TRUE(OtherLink.HasClass(QStringLiteral("sort-up")));
    EXPECT_TRUE(Doc->Changed);
    EXPECT_TRUE(Doc->NeedRecalc);
}

// The class of the cells picks the comparison. As "float", "1 000.5" counts as 1000.5 despite the
// blank and follows 999; without a class the texts are compared and "1" comes before "9". The
// class may be one of several words: "num float" gives -3,9,10, where text order would put 10
// before 9.
TEST(TableEditing, SortByCellClass)
{
    struct TCase
    {
        QString Class;
        QStringList Texts;
        QString Ascending;
    };
    const std::vector<TCase> Cases = {
        {QStringLiteral("float"), {QStringLiteral("1 000.5"), QStringLiteral("999")}, QStringLiteral("999,1 000.5")},
        {QString(), {QStringLiteral("1 000.5"), QStringLiteral("999")}, QStringLiteral("1 000.5,999")},
        {QStringLiteral("num float"),
         {QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("-3")},
         QStringLiteral("-3,9,10")},
        {QStringLiteral("date"),
         {QStringLiteral("2021-03-04"), QStringLiteral("2020-12-31")},
         QStringLiteral("2020-12-31,2021-03-04")},
        // Text that is no date keeps the text order; sorting never fails.
        {QStringLiteral("date"), {QStringLiteral("zeta"), QStringLiteral("alpha")}, QStringLiteral("alpha,zeta")},
    };
    for (const TCase& C : Cases) {
        QString Rows;
        for (const QString& Text : C.Texts)
            Rows += QStringLiteral("<tr><td class=\"%1\">%2</td></tr>").arg(C.Class, Text);
        auto Doc = GridDocument(QStringLiteral("<table id=t>%1</table>").arg(Rows));
        TTableElement& T = TableById(*Doc);
        // The table has no sort column yet, so asking for a toggle still starts ascending.
        T.Sort(0, true);
        EXPECT_EQ(BodyColumn(T), C.Ascending) << C.Class.toStdString();
    }
}

// Group rows stay where they are and rows are compared within their own group. A total row goes to
// the end of its group: G1,b,T1,a becomes G1,a,b,T1, so "a" moves in front of the total it
// followed. Reversing the direction swaps the plain rows and leaves G1, T1 and G2 in place.
TEST(TableEditing, SortKeepsGroupsAndTotals)
{
    auto Doc = GridDocument(QStringLiteral(
        "<table id=t><tr class=group><td>G1</td></tr><tr><td>b</td></tr><tr class=total><td>T1</td></tr>"
        "<tr><td>a</td></tr><tr class=group><td>G2</td></tr><tr><td>d</td></tr><tr><td>c</td></tr></table>"));
    TTableElement& T = TableById(*Doc);
    T.Sort(0, true);
    EXPECT_EQ(BodyColumn(T), QStringLiteral("G1,a,b,T1,G2,c,d"));
    T.Sort(0, true);
    EXPECT_EQ(BodyColumn(T), QStringLiteral("G1,b,a,T1,G2,d,c"));
}

namespace {

// The four placeholders are the keys, and the values 1 to 4 tell which source row a result row
// came from. The field attribute ties header and cells together and is the name that Ungroup is
// given.
const QString GroupTable = QStringLiteral(
    "<table id=t><thead><tr><th field=k id=hk>Key</th><th field=v id=hv>Value</th></tr></thead>"
    "<tbody><tr><td field=k>%1</td><td field=v>1</td></tr><tr><td field=k>%2</td><td field=v>2</td></tr>"
    "<tr><td field=k>%3</td><td field=v>3</td></tr><tr><td field=k>%4</td><td field=v>4</td></tr></tbody></table>");

// Finds a group row by its position among the group rows, counting from 0, and returns null when
// there are fewer.
TTableRow* GroupRow(const TTableElement& T, int Index)
{
    int Seen = 0;
    // The class test has to come first: the short circuit keeps Seen from counting the other rows.
    for (TTableRow* R : T.Body)
        if (R->GetAttribute(u"class") == u"group" && Seen++ == Index)
            return R;
    return nullptr;
}

}  // namespace

// Keys B, A, blank, A give three labels over four data rows, which makes 8 rows with the header.
// Rows 2 and 4 share the key A and keep their source order under its label.
TEST(TableEditing, GroupInsertsALabelledRowPerValue)
{
    auto Doc = GridDocument(
        GroupTable.arg(QStringLiteral("B"), QStringLiteral("A"), QStringLiteral(" "), QStringLiteral("A")));
    TTableElement& T = TableById(*Doc);
    T.Group(0);
    // Sorted by the key first; the blank value sorts first and is "-".
    EXPECT_EQ(Shape(T), QStringLiteral("Value|-/c2|3|A/c2|2|4|B/c2|1"));
    EXPECT_EQ(T.RowCount(), 8);
    EXPECT_EQ(T.SortColumn(), 0);
    // The grouped column is not removed. Its header and cells are retagged "desc", which keeps
    // their content for Ungroup while the header is no longer displayed.
    EXPECT_EQ(ById(*Doc, QStringLiteral("hk")).Tag(), u"desc");
    EXPECT_EQ(ById(*Doc, QStringLiteral("hk")).Display(), dsNone);
    // Index 1 is the label for A, as the blank key comes first.
    TTableRow* First = GroupRow(T, 1);
    ASSERT_NE(First, nullptr);
    ASSERT_EQ(First->Count(), 1);
    EXPECT_EQ(First->Table, &T);
    EXPECT_EQ(First->GetNode(0)->Tag(), u"td");
    // The label spans 2 because the hidden key column still counts as a column.
    EXPECT_EQ(First->GetNode(0)->GetAttribute(u"colspan"), u"2");
    for (const TTableRow* R : T.Body) {
        if (R->GetAttribute(u"class") != u"group") {
            EXPECT_EQ(R->GetNode(0)->Tag(), u"desc");
        }
    }
}

// The parser turns the entities into the plain text "<b>&", and that text becomes the label. It
// has to be escaped again on the way into the row, or the value would create a b element.
TEST(TableEditing, GroupLabelIsEscaped)
{
    auto Doc = GridDocument(GroupTable.arg(QStringLiteral("&lt;b&gt;&amp;"), QStringLiteral("x"), QStringLiteral("x"),
                                           QStringLiteral("x")));
    TTableElement& T = TableById(*Doc);
    T.Group(0);
    TTableRow* Label = GroupRow(T, 0);
    ASSERT_NE(Label, nullptr);
    auto* Cell = AsElement(Label->GetNode(0));
    ASSERT_NE(Cell, nullptr);
    EXPECT_EQ(Cell->FindNode(u"b"), nullptr) << "the value made no element";
    EXPECT_EQ(Cell->GetRawInnerText(), u"<b>&");
    EXPECT_TRUE(Cell->GetInnerHTML().contains(u"&lt;b&gt;&amp;"));
}

// Grouping two keys over four rows gives 1 + 2 + 4 = 7 rows, and ungrouping takes the two labels
// away again. The column comes back behind the header it was dropped on, so Key now follows Value.
// The rows keep the order that grouping gave them, 1,3,2,4, and do not return to source order.
TEST(TableEditing, UngroupRestoresTagsRowsAndColumn)
{
    auto Doc = GridDocument(
        GroupTable.arg(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("B")));
    TTableElement& T = TableById(*Doc);
    T.Group(0);
    ASSERT_EQ(T.RowCount(), 7);
    // Dropped on the "Value" header, which then stands at column 0.
    T.Ungroup(QStringLiteral("k"), 0);
    EXPECT_EQ(T.RowCount(), 5);
    EXPECT_EQ(T.ColCount(), 2);
    EXPECT_EQ(ById(*Doc, QStringLiteral("hk")).Tag(), u"th");
    EXPECT_EQ(GroupRow(T, 0), nullptr);
    EXPECT_EQ(Shape(T), QStringLiteral("Value Key|1 A|3 A|2 B|4 B"));
    // All cells must be td again, since a leftover "desc" would keep a key cell out of the grid.
    for (const TTableRow* R : T.Body)
        for (int i = 0; i < R->Count(); ++i)
            EXPECT_EQ(R->GetNode(i)->Tag(), u"td");
    EXPECT_FALSE(TableHtml(T).contains(u"class=\"group\""));
}

// A label row is inserted into the tbody of the rows it heads, so the two labels here have
// different parents. Ungroup must remove each one through its own parent, and afterwards both
// bodies hold just their data row.
TEST(TableEditing, UngroupTakesGroupRowsFromEachParent)
{
    auto Doc = GridDocument(QStringLiteral("<table id=t><thead><tr><th field=k id=hk>K</th><th>V</th></tr></thead>"
                                           "<tbody id=b1><tr><td field=k>A</td><td>1</td></tr></tbody>"
                                           "<tbody id=b2><tr><td field=k>B</td><td>2</td></tr></tbody></table>"));
    TTableElement& T = TableById(*Doc);
    T.Group(0);
    ASSERT_EQ(T.RowCount(), 5);
    ASSERT_NE(GroupRow(T, 1), nullptr);
    ASSERT_NE(GroupRow(T, 1)->Parent(), GroupRow(T, 0)->Parent()) << "the fixture needs two parents";
    EXPECT_NO_THROW(T.Ungroup(QStringLiteral("k"), 1));
    EXPECT_EQ(T.RowCount(), 3);
    EXPECT_EQ(ById(*Doc, QStringLiteral("b1")).Count(), 1);
    EXPECT_EQ(ById(*Doc, QStringLiteral("b2")).Count(), 1);
}

// A column inserted inside a span widens the spanning cell and adds no cell to that row: index 1
// lies within "ab", which goes from 2 to 3 columns. Indexes 0 and 2 lie on its edges and get a new
// cell in both rows. An index past the end, such as 9, appends.
TEST(TableEditing, InsertColumn)
{
    struct TCase
    {
        int Index;
        QString Shape;
        int Cols;
    };
    const std::vector<TCase> Cases = {
        {0, QStringLiteral("n ab/c2 c|n d e f"), 4}, {1, QStringLiteral("ab/c3 c|d n e f"), 4},
        {2, QStringLiteral("ab/c2 n c|d e n f"), 4}, {3, QStringLiteral("ab/c2 c n|d e f n"), 4},
        {9, QStringLiteral("ab/c2 c n|d e f n"), 4},
    };
    for (const TCase& C : Cases) {
        auto Doc =
            GridDocument(QStringLiteral("<table id=t><col id=c0><col><col><tr><td colspan=2>ab</td><td>c</td></tr>"
                                        "<tr><td>d</td><td>e</td><td>f</td></tr></table>"));
        TTableElement& T = TableById(*Doc);
        // The returned element is the new col, not a cell. The third argument becomes its width.
        TElement* Col = T.InsertCol(C.Index, QStringLiteral("n"), QStringLiteral("40"));
        EXPECT_EQ(Shape(T), C.Shape) << "index " << C.Index;
        EXPECT_EQ(T.ColCount(), C.Cols);
        ASSERT_NE(Col, nullptr);
        EXPECT_EQ(Col->Tag(), u"col");
        EXPECT_EQ(Col->GetAttribute(u"width"), u"40");
        EXPECT_EQ(T.ColDescCount, 4);
        // The min mirrors the clamping in InsertCol: index 9 lands in slot 3, the last of four.
        EXPECT_EQ(T.ColDesc[std::min(C.Index, 3)], Col);
    }
}

// The cell "s" covers columns 0 and 1 of the new row, so its rowspan grows from 2 to 3 and the row
// gets a single cell for column 2. At either end of the table the new row gets one cell per
// column.
TEST(TableEditing, InsertRowInsideARowSpan)
{
    auto Doc = GridDocument(
        QStringLiteral("<table id=t><tr><td id=s colspan=2 rowspan=2>s</td><td>a</td></tr><tr><td>b</td></tr>"
                       "<tr><td>c</td><td>d</td><td>e</td></tr></table>"));
    TTableElement& T = TableById(*Doc);
    T.InsertRow(1, QStringLiteral("n"));
    EXPECT_EQ(CellById(*Doc, QStringLiteral("s")).GetAttribute(u"rowspan"), u"3");
    EXPECT_EQ(Shape(T), QStringLiteral("s/c2/r3 a|n|b|c d e"));
    EXPECT_EQ(T.RowCount(), 4);
    EXPECT_EQ(T.Row(1)->Table, &T);
    EXPECT_TRUE(Doc->NeedRepaint);
    // At the start and at the end nothing spans into the new row.
    T.InsertRow(0, QStringLiteral("f"));
    T.InsertRow(T.RowCount(), QStringLiteral("l"));
    EXPECT_EQ(Shape(T), QStringLiteral("f f f|s/c2/r3 a|n|b|c d e|l l l"));
}

// A table left without rows is taken out of its parent. T may no longer be used after the call, so
// the result is checked through the enclosing div.
TEST(TableEditing, DeleteOnlyRowDeletesTheTable)
{
    auto Doc = GridDocument(QStringLiteral("<div id=d><table id=t><tr><td>a</td></tr></table></div>"));
    TTableElement& T = TableById(*Doc);
    T.DeleteRow(0);
    EXPECT_EQ(ById(*Doc, QStringLiteral("d")).FindNode(u"table"), nullptr);
    EXPECT_TRUE(Doc->Changed);
}

// Deleting a line that a span merely crosses shortens the span by one. Deleting the line where the
// cell starts removes its text, and an empty cell fills the rest: without row 0, the row "c d"
// gets a blank cell where "a" reached down, and without column 1 the remaining half of "b" is
// blank.
TEST(TableEditing, DeleteRowAndColumnShrinkSpans)
{
    struct TCase
    {
        std::function<void(TTableElement&)> Edit;
        QString Shape;
    };
    const QString Html = QStringLiteral("<table id=t><col span=3><tr><td rowspan=2>a</td><td colspan=2>b</td></tr>"
                                        "<tr><td>c</td><td>d</td></tr><tr><td>e</td><td>f</td><td>g</td></tr></table>");
    const std::vector<TCase> Cases = {
        {[](TTableElement& T) { T.DeleteRow(1); }, QStringLiteral("a b/c2|e f g")},
        {[](TTableElement& T) { T.DeleteRow(0); }, QStringLiteral(" c d|e f g")},
        {[](TTableElement& T) { T.DeleteCol(2); }, QStringLiteral("a/r2 b|c|e f")},
        {[](TTableElement& T) { T.DeleteCol(1); }, QStringLiteral("a/r2 |d|e g")},
    };
    for (std::size_t i = 0; i < Cases.size(); ++i) {
        auto Doc = GridDocument(Html);
        TTableElement& T = TableById(*Doc);
        Cases[i].Edit(T);
        EXPECT_EQ(Shape(T), Cases[i].Shape) << "case " << i;
    }
}

// Span values that are no numbers survive parsing and layout but make the edit throw. The markup
// and both counts must be the same afterwards, so an edit has to convert the spans it needs before
// it changes anything.
TEST(TableEditing, BadSpansLeaveTheTableUnchanged)
{
    struct TCase
    {
        QString Html;
        std::function<void(TTableElement&)> Edit;
    };
    const std::vector<TCase> Cases = {
        {QStringLiteral("<table id=t><col span=x><col><tr><td colspan=2>a</td><td>b</td></tr></table>"),
         [](TTableElement& T) { T.DeleteCol(0); }},
        {QStringLiteral("<table id=t><tr><td rowspan=\"2x\">a</td><td>b</td></tr><tr><td>c</td></tr>"
                        "<tr><td>d</td><td>e</td></tr></table>"),
         [](TTableElement& T) { T.DeleteRow(1); }},
    };
    for (std::size_t i = 0; i < Cases.size(); ++i) {
        auto Doc = GridDocument(Cases[i].Html);
        TTableElement& T = TableById(*Doc);
        // The snapshot is taken after layout, so the comparison covers the edit alone.
        const QString Before = TableHtml(T);
        const int Rows = T.RowCount();
        const int Cols = T.ColCount();
        EXPECT_THROW(Cases[i].Edit(T), EConvertError) << "case " << i;
        EXPECT_EQ(TableHtml(T), Before) << "case " << i;
        EXPECT_EQ(T.RowCount(), Rows);
        EXPECT_EQ(T.ColCount(), Cols);
    }
}

// Writing a count adds or cuts at the end. New cells hold a no-break space, which is compared
// through the raw text because Shape would show it as empty.
TEST(TableEditing, WritingColCountAndRowCount)
{
    auto Doc = GridDocument(QStringLiteral("<table id=t><tr><td>a</td><td>b</td><td>c</td></tr></table>"));
    TTableElement& T = TableById(*Doc);
    T.WriteColCount(5);
    EXPECT_EQ(T.ColCount(), 5);
    const QString Nbsp(QChar(0x00A0));
    EXPECT_EQ(T.Row(0)->Cells(3)->GetRawInnerText(), Nbsp);
    EXPECT_EQ(T.Row(0)->Cells(4)->GetRawInnerText(), Nbsp);
    // The source has no col elements, yet there must be five descriptions now. This has to be an
    // ASSERT because the loop below indexes them.
    ASSERT_EQ(T.ColDescCount, 5);
    for (int c = 3; c < 5; ++c)
        EXPECT_EQ(T.ColDesc[c]->GetAttribute(u"width"), u"100") << c;
    T.WriteColCount(2);
    EXPECT_EQ(Shape(T), QStringLiteral("a b"));
    T.WriteRowCount(3);
    EXPECT_EQ(T.RowCount(), 3);
    EXPECT_EQ(T.Row(2)->Cells(1)->GetRawInnerText(), Nbsp);
    T.WriteRowCount(1);
    EXPECT_EQ(Shape(T), QStringLiteral("a b"));
    // The limit itself is already refused, and the failed call leaves the two columns alone.
    EXPECT_THROW(T.WriteColCount(MaxTableColumns), Exception);
    EXPECT_EQ(T.ColCount(), 2);
}

// Fields are separated by tabs and rows by CR LF, with no line end after the last row. Quotes
// inside a field are doubled and blanks at its end are dropped. A colspan repeats the text in each
// column it covers, while the place covered by a rowspan from above stays empty and has no quotes.
TEST(TableEditing, AsCsvQuotesEveryField)
{
    struct TCase
    {
        QString Rows;
        QString Csv;
    };
    const std::vector<TCase> Cases = {
        {QStringLiteral("<tr><td>a</td><td>b </td></tr><tr><td>c</td><td>say \"hi\"</td></tr>"),
         QStringLiteral("\"a\"\t\"b\"\r\n\"c\"\t\"say \"\"hi\"\"\"")},
        {QStringLiteral("<tr><td colspan=2>w</td></tr><tr><td>x</td><td>y</td></tr>"),
         QStringLiteral("\"w\"\t\"w\"\r\n\"x\"\t\"y\"")},
        {QStringLiteral("<tr><td rowspan=2>r</td><td>1</td></tr><tr><td>2</td></tr>"),
         QStringLiteral("\"r\"\t\"1\"\r\n\t\"2\"")},
    };
    for (const TCase& C : Cases) {
        auto Doc = GridDocument(QStringLiteral("<table id=t>%1</table>").arg(C.Rows));
        EXPECT_EQ(TableById(*Doc).AsCSV(), C.Csv);
    }
}

// Widening a cell takes in its neighbours' content, separated by br elements. It also takes over
// the right border of the absorbed cell, whose right edge is now its own.
TEST(TableEditing, ColSpanMergesAndSplits)
{
    auto Doc = GridDocument(
        QStringLiteral("<table id=t><tr><td id=a>a</td><td style=\"border-right: 3px solid red\">b</td><td>c</td></tr>"
                       "<tr><td>d</td><td>e</td><td>f</td></tr></table>"));
    TTableElement& T = TableById(*Doc);
    TTableCell& A = CellById(*Doc, QStringLiteral("a"));
    A.SetColSpan(2);
    EXPECT_EQ(Shape(T), QStringLiteral("a b/c2 c|d e f"));
    EXPECT_EQ(A.GetAttribute(u"colspan"), u"2");
    EXPECT_NE(A.FindNode(u"br"), nullptr);
    EXPECT_TRUE(A.SelfStyle().contains(u"border-right")) << A.SelfStyle().toStdString();
    A.SetColSpan(9);  // limited to the columns left
    EXPECT_EQ(Shape(T), QStringLiteral("a b c/c3|d e f"));
    // Splitting does not hand the content back: "a b c" stays in the first cell and the two new
    // ones are empty, hence the two trailing blanks. A span of 1 is stored by removing the
    // attribute.
    A.SetColSpan(1);
    EXPECT_EQ(Shape(T), QStringLiteral("a b c  |d e f"));
    EXPECT_FALSE(A.HasAttribute(u"colspan"));
}

TEST(TableEditing, RowSpanMergesAndSplits)
{
    struct TCase
    {
        QString Html;
        int Span;
        QString Shape;
    };
    // In the third case x takes only the first row of y. The rest of y moves down to the row of
    // "c" with its text, and as no cell starts there at that moment the merge stops at 2, although
    // 4 was asked for. In the fourth, "l" spans 3 rows and loses one to x, so it continues one row
    // lower with a span of 2. In the last, the row with 1 and 2 goes away with its cells, and x
    // needs no rowspan.
    const std::vector<TCase> Cases = {
        // Growing takes the cells below.
        {QStringLiteral("<tr><td id=x>x</td><td>1</td></tr><tr><td>y</td><td>2</td></tr>"
                        "<tr><td>z</td><td>3</td></tr>"),
         3, QStringLiteral("x y z/r3 1|2|3")},
        // A row with no cell at the column (covered from the side) ends the merge.
        {QStringLiteral("<tr><td>a</td><td id=x>x</td></tr><tr><td colspan=2>w</td></tr>"
                        "<tr><td>b</td><td>y</td></tr>"),
         3, QStringLiteral("a x|w/c2|b y")},
        {QStringLiteral("<tr><td>a</td><td id=x>x</td></tr><tr><td>b</td><td rowspan=2>y</td></tr>"
                        "<tr><td>c</td></tr><tr><td>d</td><td>z</td></tr>"),
         4, QStringLiteral("a x/r2|b|c y|d z")},
        // A longer cell below keeps its rest under the merged cell.
        {QStringLiteral("<tr><td id=x>x</td><td>1</td></tr><tr><td rowspan=3>l</td><td>2</td></tr>"
                        "<tr><td>3</td></tr><tr><td>4</td></tr>"),
         2, QStringLiteral("x/r2 1|2|l/r2 3|4")},
        // Shrinking gives the rows new cells.
        {QStringLiteral("<tr><td id=x rowspan=3>x</td><td>1</td></tr><tr><td>2</td></tr><tr><td>3</td></tr>"), 1,
         QStringLiteral("x 1| 2| 3")},
        // A cell as wide as the table deletes the rows it grows over.
        {QStringLiteral("<tr><td id=x colspan=2>x</td></tr><tr><td>1</td><td>2</td></tr>"
                        "<tr><td>3</td><td>4</td></tr>"),
         2, QStringLiteral("x/c2|3 4")},
    };
    for (std::size_t i = 0; i < Cases.size(); ++i) {
        auto Doc = GridDocument(QStringLiteral("<table id=t>%1</table>").arg(Cases[i].Html));
        TTableElement& T = TableById(*Doc);
        CellById(*Doc, QStringLiteral("x")).SetRowSpan(Cases[i].Span);
        EXPECT_EQ(Shape(T), Cases[i].Shape) << "case " << i;
    }
}

TEST(TableEditing, MergedContentFindsItsContainingBlockInTheNewCell)
{
    // The text inside the span has the absorbed cell as its containing
    // block until it moves, and the cell is freed by the merge: the restyle
    // that follows read the freed cell (AddressSanitizer sees it).
    auto Doc = GridDocument(QStringLiteral("<table id=t><tr><td id=x>x</td><td>1</td></tr>"
                                           "<tr><td><span>in <i>line</i></span></td><td>2</td></tr></table>"));
    TTableCell& Cell = CellById(*Doc, QStringLiteral("x"));
    Cell.SetRowSpan(2);
    QStringList Inline;
    // The walk also visits the cell itself, whose container lies outside it, so the cell is
    // skipped.
    WalkElements(&Cell, true, [&](TElement* E) {
        if (E != &Cell) {
            Inline << E->Tag();
            EXPECT_EQ(E->Container, &Cell) << E->Tag().toStdString();
        }
        return true;
    });
    // Without this check the test would pass if the walk had met no inner element at all.
    EXPECT_TRUE(Inline.contains(QStringLiteral("span")) && Inline.contains(QStringLiteral("i")))
        << Inline.join(u',').toStdString();
}

// Moving a column takes the cells, the col element and the sort column along. A row whose one cell
// spans the whole table has nothing to reorder, so "g/c3" stays as it is.
TEST(TableEditing, MoveColumnFiresTheEvent)
{
    auto Doc = GridDocument(QStringLiteral(
        "<table id=t><col id=ca><col id=cb><col id=cc><thead><tr><th>A</th><th>B</th><th>C</th></tr></thead>"
        "<tr><td>a</td><td>b</td><td>c</td></tr><tr class=group><td colspan=3>g</td></tr>"
        "<tr><td>1</td><td>2</td><td>3</td></tr></table>"));
    TTableElement& T = TableById(*Doc);
    T.Sort(2, true);
    std::vector<std::tuple<TElement*, int, int>> Events;
    Doc->AfterTableColumnMoved = [&](THtDocument*, TElement* Table, qint32 From, qint32 To) {
        Events.emplace_back(Table, From, To);
    };
    T.MoveColumn(2, 0);
    EXPECT_EQ(Shape(T), QStringLiteral("C A B|c a b|g/c3|3 1 2"));
    ASSERT_EQ(Events.size(), 1u);
    EXPECT_EQ(Events[0], std::make_tuple(static_cast<TElement*>(&T), 2, 0));
    EXPECT_EQ(T.SortColumn(), 0) << "the sort column follows its header";
    EXPECT_EQ(T.ColDesc[0], &ById(*Doc, QStringLiteral("cc")));
    // The col must move among the table's children too, not just in the ColDesc array, so that the
    // tree and the array agree.
    EXPECT_EQ(T.GetNode(0), &ById(*Doc, QStringLiteral("cc")));
    EXPECT_TRUE(Doc->Changed && Doc->NeedRecalc && Doc->NeedRepaint);
    T.MoveColumn(0, 2);
    EXPECT_EQ(Shape(T), QStringLiteral("A B C|a b c|g/c3|1 2 3"));
    EXPECT_EQ(Events.size(), 2u);
    T.MoveColumn(1, 1);
    EXPECT_EQ(Events.size(), 2u) << "no move, no event";
}

namespace {

// A document that notes the changes its elements report.
class TNotedDocument : public THtDocument
{
public:
    TNotedDocument() : THtDocument(THtCanvasGP::StaticClass(), false) {}
    // The note is stored first and the call is then passed to the base class, so the document
    // still handles the change as usual.
    void NotifyParent(TElement* A, int B, int C) override
    {
        Notes.push_back({A, B, C});
        THtDocument::NotifyParent(A, B, C);
    }
    std::vector<std::tuple<TElement*, int, int>> Notes;
};

}  // namespace

TEST(TableEditing, ReportsRowAndColumnChangesToTheDocument)
{
    // This test builds its own document and so does this setup itself, before parsing and layout.
    StartTableUnits();
    InstallLineLayoutPass();
    TNotedDocument Doc;
    Doc.Parse(QStringLiteral("<table id=t><tr><td>a</td></tr><tr><td>b</td></tr></table>"));
    Doc.CalcSize(600, 400);
    TTableElement& T = TableById(Doc);
    struct TCase
    {
        std::function<void()> Edit;
        QString Shape;
        int Code;
        int Index;
    };
    // Each edit works on the result of the one before. The codes are 3 and 4 for a column inserted
    // and deleted, 5 and 6 for a row, followed by the index. One edit yields exactly one report
    // from the table, however many cells it touches.
    const std::vector<TCase> Steps = {
        {[&] { T.InsertCol(1, QStringLiteral("x"), QString()); }, QStringLiteral("a x|b x"), 3, 1},
        {[&] { T.InsertRow(1, QStringLiteral("y")); }, QStringLiteral("a x|y y|b x"), 5, 1},
        {[&] { T.DeleteCol(0); }, QStringLiteral("x|y|x"), 4, 0},
        {[&] { T.DeleteRow(2); }, QStringLiteral("x|y"), 6, 2},
    };
    for (std::size_t i = 0; i < Steps.size(); ++i) {
        Doc.Notes.clear();
        // The flags stay set once raised, so they are cleared here to show that the coming step
        // raises them itself.
        Doc.NeedRecalc = false;
        Doc.NeedRepaint = false;
        Steps[i].Edit();
        EXPECT_EQ(Shape(T), Steps[i].Shape) << "step " << i;
        EXPECT_EQ(Doc.Notes, (std::vector<std::tuple<TElement*, int, int>>{
                                 {static_cast<TElement*>(&T), Steps[i].Code, Steps[i].Index}}))
            << "step " << i;
        EXPECT_TRUE(Doc.NeedRecalc && Doc.NeedRepaint) << "step " << i;
    }
    // A resized cell reports code 1 and leaves the table's width to its columns.
    T.SetAttribute(QStringLiteral("width"), QStringLiteral("300"));
    Doc.Notes.clear();
    auto* Cell = T.Row(0)->Cells(0);
    ASSERT_NE(Cell, nullptr);
    Cell->ApplyUserSize();
    // Here the report comes from the cell and not from the table.
    EXPECT_EQ(Doc.Notes, (std::vector<std::tuple<TElement*, int, int>>{{static_cast<TElement*>(Cell), 1, 0}}));
    EXPECT_FALSE(T.HasAttribute(u"width"));
}

TEST(TableEditing, DataGridHelpers)
{
    auto Doc =
        GridDocument(QStringLiteral("<table id=t><tr><td colspan=2 width=5 style=\"width: 9px\">a</td></tr>"
                                    "<tr><td colspan=2>b</td></tr><tr class=total><td colspan=2>t</td></tr></table>"));
    TTableElement& T = TableById(*Doc);
    // All rows span the same two columns and no cell starts in the second, so that column can go
    // and the table shrinks to one.
    T.RemoveUnecessaryColspans();
    EXPECT_EQ(Shape(T), QStringLiteral("a|b|t"));
    EXPECT_EQ(T.ColCount(), 1);
    // A width can come from the attribute or from the inline style, and this cell has both, so
    // both must be cleared.
    T.ClearCellWidths();
    EXPECT_FALSE(T.Row(0)->Cells(0)->HasAttribute(u"width"));
    EXPECT_FALSE(T.Row(0)->Cells(0)->SelfStyle().contains(u"width"));
    T.SetColumnStyle(0, QStringLiteral("color: red"));
    EXPECT_EQ(T.Row(1)->Cells(0)->SelfStyle(), u"color: red");
    EXPECT_NE(T.Row(2)->Cells(0)->SelfStyle(), u"color: red") << "total rows keep their style";
    TTableRow* R = T.AddRow();
    ASSERT_NE(R, nullptr);
    // AddRow returns an empty row at the end of the body. AddCell parses its argument as markup,
    // so plain text has to be escaped by the caller.
    R->AddCell(QStringLiteral("<b>n</b>"));
    EXPECT_EQ(T.RowCount(), 4);
    EXPECT_EQ(T.Body.back(), R);
    EXPECT_NE(R->FindNode(u"b"), nullptr);
    // White space is cut at the end only; the leading blank belongs to the field.
    EXPECT_EQ(CsvField(QStringLiteral(" x \t ")), u"\" x\"");
}
