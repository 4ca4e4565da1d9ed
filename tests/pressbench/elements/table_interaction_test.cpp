/*
 * Calls the table's editing methods directly on laid-out documents. Each test lays out a small
 * HTML table, derives pointer positions from the rectangles the layout produced, calls a method
 * such as MouseMove, BeginSizing or EndDrag, and checks the state it leaves on the table, the row
 * or the document. Row rectangles do not include the table's own offset, so the tests add the real
 * offsets first, and the draw record given to MouseMove has to carry those same offsets.
 */
#include "table_layout_document.h"

#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"

#include <gtest/gtest.h>

namespace {

// The document point of the table's content origin.
TPointF ContentOrigin(const TTableElement& T)
{
    // LocalToDocument changes X and Y in place: they hold local coordinates before the call and
    // document coordinates after it.
    float X = T.GetRealLeft();
    float Y = T.GetRealTop();
    T.LocalToDocument(X, Y);
    return {X, Y};
}

// The draw record the mouse walk hands the table: its container's offsets.
THtDrawInfo Around(const TTableElement& T)
{
    THtDrawInfo DI;
    DI.CX = T.GetRealLeft();
    DI.CY = T.GetRealTop();
    return DI;
}

// The 40 px padding leaves room to point 10 px left of the table or 5 px above it without leaving
// the document.
const QString MarkTable =
    QStringLiteral("<div style=\"padding: 40px\"><table id=t><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr>"
                   "</table></div>");

}  // namespace

TEST(TableEditing, InsertionMarksFollowThePointer)
{
    auto Doc = LaidOutTable(MarkTable);
    Doc->DesignerGrid = true;
    Doc->HostOptions = {hoAddRowMarks, hoAddColMarks};
    TTableElement& T = TableById(*Doc);
    ASSERT_EQ(T.RowCount(), 2);
    ASSERT_TRUE(T.Columns);
    const TPointF O = ContentOrigin(T);
    const float Bottom0 = O.Y + T.Row(0)->OuterRect.Bottom;
    const float Bottom1 = O.Y + T.Row(1)->OuterRect.Bottom;
    const float Col1 = O.X + T.Columns->ColLeft(1, 1);
    // Row and Col are the index a new row or column would take, with -1 for no mark. For two rows,
    // 0 is above the first, 1 between them and 2, the row count, below the last.
    struct TCase
    {
        float X;
        float Y;
        int Row;
        int Col;
    };
    const std::vector<TCase> Cases = {
        {O.X - 10, O.Y + 4, 0, -1},       // before the first row
        {O.X - 10, Bottom0 + 3, 1, -1},   // between the rows
        {O.X + 5, Bottom1 - 2, 2, -1},    // under the last row
        {Col1 + 3, O.Y - 5, -1, 1},       // over the second column
        {O.X + 30, Bottom0 + 3, -1, -1},  // inside the table
    };
    for (const TCase& C : Cases) {
        // State left on the document outlives a move, so it is cleared here; otherwise the
        // ActiveTable check could pass on the result of the case before.
        Doc->NeedRepaint = false;
        Doc->ActiveTable = nullptr;
        T.MouseMove(int(std::lround(C.X)), int(std::lround(C.Y)), Around(T), false, 0);
        EXPECT_EQ(T.AddRowMark, C.Row) << C.X << "," << C.Y;
        EXPECT_EQ(T.AddColMark, C.Col) << C.X << "," << C.Y;
        // The table becomes active exactly when one of the marks is set, so the case inside the
        // table must leave ActiveTable null.
        EXPECT_EQ(Doc->ActiveTable == &T, C.Row >= 0 || C.Col >= 0) << C.X << "," << C.Y;
    }
    // Without the host's options the marks stay off.
    Doc->HostOptions = {};
    // This is the spot of the first case, which gave row mark 0 while the options were set.
    T.MouseMove(int(O.X - 10), int(O.Y + 4), Around(T), false, 0);
    EXPECT_EQ(T.AddRowMark, -1);
    EXPECT_TRUE(Doc->NeedRepaint) << "a mark went away";
}

TEST(TableEditing, RowResizeStopsAtSpanningCells)
{
    auto Doc = LaidOutTable(
        QStringLiteral("<table id=t><tr id=r0><td rowspan=2>spanning</td><td>a</td></tr><tr><td>b</td></tr></table>"));
    TTableElement& T = TableById(*Doc);
    auto& R = NodeById<TTableRow>(*Doc, QStringLiteral("r0"));
    // The row's own methods take these offsets and the pointer with the vertical value first: DY,
    // DX, then Y, X.
    const float DY = R.GetRealTop();
    const float DX = R.GetRealLeft();
    const float Edge = DY + R.OuterRect.Bottom;
    auto* Spanning = dynamic_cast<TTableCell*>(R.GetNode(0));
    auto* Single = dynamic_cast<TTableCell*>(R.GetNode(1));
    ASSERT_TRUE(Spanning && Single);
    // Cell rectangles count from here: the row's offset, its left edge and its LeftDelta. Leaving
    // one out would shift both pointer positions below.
    const float CellX = DX + R.OuterRect.Left + R.LeftDelta();
    const float OverSpanning = CellX + (Spanning->BorderRect().Left + Spanning->BorderRect().Right) / 2;
    const float OverSingle = CellX + (Single->BorderRect().Left + Single->BorderRect().Right) / 2;
    struct TCase
    {
        float Y;
        float X;
        bool Resizes;
    };
    // A row is refused for sizing just where a spanning cell crosses its bottom edge. One pixel
    // above the edge over that cell gives false, but 10 px above it gives true again, and so does
    // a point 20 px right of the row.
    for (const TCase& C : {TCase{Edge - 1, OverSpanning, false}, TCase{Edge + 2, OverSingle, true},
                           TCase{Edge - 10, OverSpanning, true}, TCase{Edge, DX + R.OuterRect.Right + 20, true}})
        EXPECT_EQ(R.CanResizeAt(DY, DX, C.Y, C.X), C.Resizes) << C.Y << "," << C.X;
    EXPECT_EQ(T.RowCount(), 2);
    // Sizing starts only where the row may be resized.
    R.BeginSizing(false, true, Edge - 1, OverSpanning);
    EXPECT_NE(Doc->SizingElement, &R);
    // The height is the same as in the refused call; moving over to the cell that ends with the
    // row is what lets sizing start.
    R.BeginSizing(false, true, Edge - 1, OverSingle);
    EXPECT_EQ(Doc->SizingElement, &R);
    // Ends the sizing started above, so that the hit tests below run on a row that is not being
    // sized.
    Doc->SizingElement = nullptr;
    R.Flags.Exclude(efHSizeTracking);
    R.Flags.Exclude(efVSizeTracking);
    // The row is hit through its cells, down to the end of its spans
    // (hit tests look at painted elements only).
    Spanning->Flags.Include(efDrawn);
    Single->Flags.Include(efDrawn);
    // Three pixels into the second row, so below the bottom of r0 but still within its rowspan=2
    // cell.
    const float InNextRow = DY + T.Row(1)->OuterRect.Top + 3;
    EXPECT_TRUE(R.ContainsPoint(false, false, DY, DX, InNextRow, OverSpanning));
    EXPECT_FALSE(R.ContainsPoint(false, false, DY, DX, InNextRow, OverSingle)) << "that is the next row's cell";
    // With the first argument true, even a point 3 px into r0 over its own cell is not a hit.
    EXPECT_FALSE(R.ContainsPoint(true, false, DY, DX, DY + R.OuterRect.Top + 3, OverSingle));
}

TEST(TableEditing, ColumnUserWidthReachesTablesOfTheSameId)
{
    auto Doc = LaidOutTable(
        QStringLiteral(
            "<table id=grid><tr><td id=a>aaa</td><td>b</td></tr></table>"
            "<table id=grid><thead><tr><th>head</th><th>x</th></tr></thead><tr><td>c</td><td>d</td></tr></table>"),
        600);
    TTableCell& A = CellById(*Doc, QStringLiteral("a"));
    TTableElement* First = A.Table();
    ASSERT_NE(First, nullptr);
    A.SetUserWidth(120);
    // The column's width is the user width plus the cell's InnerDeltaX, rounded: a delta of 2
    // would give "122".
    const QString Expected = QString::number(std::lround(A.InnerDeltaX() + 120));
    // The HTML has no col elements, so this makes sure there is a column description before the
    // width is read from it.
    ASSERT_GE(First->ColDescCount, 1);
    EXPECT_EQ(First->ColDesc[0]->GetAttribute(u"width"), Expected);
    // Both tables have the same id, so the second is found by walking the nodes after the first
    // until a cast to a table succeeds.
    TTableElement* Second = nullptr;
    for (THtNode* N = First->NextNode(); N && !Second; N = N->NextNode())
        Second = dynamic_cast<TTableElement*>(N);
    ASSERT_NE(Second, nullptr);
    ASSERT_GE(Second->ColDescCount, 1);
    EXPECT_EQ(Second->ColDesc[0]->GetAttribute(u"width").toInt(), Expected.toInt() + 0)
        << "the header cell of the twin table takes the same width";
}

TEST(TableEditing, HeaderCellDroppedOnAHeaderOrTheGroupingBox)
{
    // The field attribute ties the Key header to its body cells. The link's onclick and the
    // header's id are there for the checks on the copy made in the box.
    const QString Html = QStringLiteral(
        "<div class=\"table-group-box\" id=box>Drop here</div>"
        "<table id=t><thead><tr><th id=h0 field=k><a onclick=\"f()\">Key</a></th><th id=h1>V</th><th id=h2>W</th>"
        "</tr></thead><tr><td field=k>a</td><td>1</td><td>p</td></tr>"
        "<tr><td field=k>b</td><td>2</td><td>q</td></tr></table>");
    const auto Centre = [](const TElement& E) {
        const TRectF R = E.GetBoundingClientRect();
        return TPoint{int((R.Left + R.Right) / 2), int((R.Top + R.Bottom) / 2)};
    };
    {
        // Each drop rearranges its table, so both blocks lay out a document of their own.
        auto Doc = LaidOutTable(Html, 600);
        TTableElement& T = TableById(*Doc);
        const TPoint P = Centre(ById(*Doc, QStringLiteral("h2")));
        // Dropping column 0 on the centre of h2 turns the order h0, h1, h2 into h1, h2, h0.
        CellById(*Doc, QStringLiteral("h0")).EndDrag(P.X, P.Y);
        EXPECT_EQ(T.HeaderCell(2), &CellById(*Doc, QStringLiteral("h0"))) << "the column moved to the drop";
        // The body cells have to move along with their header, so the cell of field k is now at
        // index 2 as well.
        EXPECT_EQ(T.Body[0]->Cells(2)->GetAttribute(u"field"), u"k");
    }
    {
        auto Doc = LaidOutTable(Html, 600);
        TTableElement& T = TableById(*Doc);
        TElement& Box = ById(*Doc, QStringLiteral("box"));
        const TPoint P = Centre(Box);
        CellById(*Doc, QStringLiteral("h0")).EndDrag(P.X, P.Y);
        auto* Tag = AsElement(Box.FindNode(u"div"));
        ASSERT_NE(Tag, nullptr) << "the box holds a tag of the column";
        EXPECT_EQ(Tag->GetAttribute(u"class"), u"group-tag");
        EXPECT_EQ(Tag->GetAttribute(u"field"), u"k");
        EXPECT_FALSE(Tag->HasAttribute(u"id")) << "ids stay unique";
        auto* Link = AsElement(Tag->FindNode(u"a"));
        ASSERT_NE(Link, nullptr);
        EXPECT_FALSE(Link->HasAttribute(u"onclick"));
        // The values a and b differ, so each body row gets a group row of its own: 1 + 2 + 2 = 5.
        EXPECT_EQ(T.RowCount(), 5) << "one header row, two group rows, two body rows";
        // The header cell's element is still found by its id after grouping, but its tag is now
        // desc.
        EXPECT_EQ(ById(*Doc, QStringLiteral("h0")).Tag(), u"desc");
        EXPECT_TRUE(Doc->Changed && Doc->NeedRecalc);
    }
}

TEST(TableEditing, RowEdgeOverASpanShowsNoSizingCursor)
{
    auto Doc = LaidOutTable(
        QStringLiteral("<table id=t><tr id=r0 style=\"resize: vertical\"><td rowspan=2>spanning</td><td>a</td></tr>"
                       "<tr><td>b</td></tr></table>"));
    auto& R = NodeById<TTableRow>(*Doc, QStringLiteral("r0"));
    THtDrawInfo DI;
    DI.CX = R.GetRealLeft();
    DI.CY = R.GetRealTop();
    const float CellX = DI.CX + R.OuterRect.Left + R.LeftDelta();
    // Child is a node index within the row; the HTML has no blanks between the cells, so nodes 0
    // and 1 are the cells themselves.
    const auto Middle = [&](int Child) {
        const TRectF B = AsElement(R.GetNode(Child))->BorderRect();
        return int(CellX + (B.Left + B.Right) / 2);
    };
    const int Edge = int(DI.CY + R.OuterRect.Bottom) - 1;
    struct TCase
    {
        int Child;
        bool Default;
    };
    for (const TCase& C : {TCase{0, true}, TCase{1, false}}) {
        // Starting from the split cursor shows whether the move resets it: over the spanning cell
        // it must fall back to the default, over the other it must not.
        Doc->Cursor = crVSplit;
        R.MouseMove(Middle(C.Child), Edge, DI, false, 0);
        EXPECT_EQ(Doc->Cursor == crDefault, C.Default) << "cell " << C.Child;
    }
}

TEST(TableEditing, TableUserWidthGoesToTheLastColumn)
{
    auto Doc =
        LaidOutTable(QStringLiteral("<table id=t style=\"width: 200px\"><tr><td>a</td><td>b</td></tr></table>"), 600);
    TTableElement& T = TableById(*Doc);
    ASSERT_TRUE(T.Columns);
    const float Before = T.Columns->Cols.back().Pixels();
    // Sets by hand the two fields ApplyUserSize works from, in place of a drag; the call has to
    // clear SizingElement when it is done.
    Doc->SizingElement = &T;
    Doc->SizingUserWidth = 300;
    T.ApplyUserSize();
    ASSERT_EQ(T.ColDescCount, 2);
    // The table goes from 200 to 300 px. Asking for more than 50 px of growth proves that the last
    // column took most of it without depending on exact spacing.
    EXPECT_GT(T.ColDesc[1]->GetAttribute(u"width").toFloat(), Before + 50) << "the last column takes the growth";
    // The width now sits on the column description, so the table's own style must not keep its 200
    // px.
    EXPECT_FALSE(T.SelfStyle().contains(u"width")) << T.SelfStyle().toStdString();
    EXPECT_EQ(Doc->SizingElement, nullptr);
}
