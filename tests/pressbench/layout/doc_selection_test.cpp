/*
 * Checks how a document's selection behaves between two ends, each an element and a position in
 * it. Tests set the ends directly as fields or through the setters; the setters also lift ends
 * inside table cells to the cells themselves, which turns the selection into a block of cells.
 * Those tests need table geometry, which TGridQueries works out from the markup.
 */
#include "fake_table_queries.h"
#include "laid_out_html.h"
#include "pressbench/layout/layout_errors.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/text_element.h"
#include "style_test_document.h"
#include "text_child.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Cell geometry by position in the markup: a row's index among the "tr"
// elements of its table, a cell's among the cells of its row; every span 1.
class TGridQueries : public TFakeTableQueries
{
public:
    int CellRowIndex(const TElement* Cell) const override { return RowIndex(Cell->Parent()); }
    int CellColumn(const TElement* Cell) const override { return Position(Cell, false); }
    int RowIndex(const TElement* Row) const override { return Position(Row, true); }
    // Walks the nodes in document order up to the one after the table's last node. The owner test
    // leaves out rows of nested tables, which the same walk passes through.
    int RowCount(const TElement* Table) const override
    {
        int N = 0;
        for (THtNode* X = Table->NextNode(); X && X != Table->Last()->NextNode(); X = X->NextNode())
            N += X->Tag() == u"tr" && Owner(X) == Table ? 1 : 0;
        return N;
    }
    // Takes every child of a row for a column, so test markup must have no text between its cells.
    int ColumnCount(const TElement* Table) const override
    {
        int Max = 0;
        for (THtNode* X = Table->NextNode(); X && X != Table->Last()->NextNode(); X = X->NextNode())
            if (X->Tag() == u"tr" && Owner(X) == Table)
                Max = std::max(Max, X->Count());
        return Max;
    }
    // Starts behind the last node inside Cell, so a table nested in it is skipped whole, and takes
    // the next cell of the same table, in this row or a later one. The last cell gives null.
    TElement* NextCell(const TElement* Cell) const override
    {
        for (THtNode* X = Cell->Last()->NextNode(); X; X = X->NextNode())
            if ((X->Tag() == u"td" || X->Tag() == u"th") && Owner(X) == CellTable(Cell))
                return AsElement(X);
        return nullptr;
    }

private:
    // Nearest table around X, or null. The search starts at the parent, so a nested table belongs
    // to the outer one.
    const THtNode* Owner(const THtNode* X) const
    {
        for (X = X->Parent(); X && X->Tag() != u"table";)
            X = X->Parent();
        return X;
    }
    // Counts the nodes with E's tag that come before E in its scope. For a row the scope is the
    // table, so a section element between the two does no harm; for a cell it is the parent. In
    // Grid, c11 has one td before it in its row and gets 1. The tag has to match, so a row must
    // not mix td and th.
    int Position(const TElement* E, bool Rows) const
    {
        const THtNode* Scope = Rows ? Owner(E) : E->Parent();
        int N = 0;
        for (THtNode* X = Scope->NextNode(); X && X != E; X = X->NextNode())
            if (X->Tag() == E->Tag() && (Rows ? Owner(X) == Scope : X->Parent() == Scope))
                ++N;
        return N;
    }
};

// Three rows of four cells; the digits of an id are row and column, counted from 0.
const QString Grid = QStringLiteral("<table id=t>"
                                    "<tr><td id=c00>a</td><td>b</td><td>c</td><td>d</td></tr>"
                                    "<tr><td>e</td><td id=c11>f</td><td>g</td><td>h</td></tr>"
                                    "<tr><td id=c20>i</td><td>j</td><td>k</td><td id=c23>l</td></tr>"
                                    "</table>");

}  // namespace

TEST(DocSelection, EmptyWhenBothEndsMeet)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p id=p>Hello world</p>"));
    TTextElement& T = TextOf(*Doc, QStringLiteral("p"));
    TDocSelection& S = Doc->Selection;
    EXPECT_TRUE(S.Empty());
    S.SetStartElement(&T);
    S.StartPos = 3;
    S.SetEndElement(&T);
    S.EndPos = 3;
    EXPECT_TRUE(S.Empty());
    S.EndPos = 5;
    EXPECT_FALSE(S.Empty());
    EXPECT_EQ(S.VisibleLength(), 2);  // within one block: to the end position
    Doc->NeedRepaint = false;
    S.Clear();
    EXPECT_TRUE(S.Empty());
    EXPECT_TRUE(Doc->NeedRepaint);
}

TEST(DocSelection, BackwardDragIsInverted)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p><b id=a>Hello</b> <i id=b>World</i></p>"));
    TTextElement& A = TextOf(*Doc, QStringLiteral("a"));
    TTextElement& B = TextOf(*Doc, QStringLiteral("b"));
    TDocSelection& S = Doc->Selection;
    // The fields are set directly, with the start behind the end in the document, as a backward
    // drag leaves them.
    S.StartElement = &B;
    S.StartPos = 4;
    S.EndElement = &A;
    S.EndPos = 2;
    EXPECT_TRUE(S.Inverted());
    EXPECT_EQ(S.RealStartElement(), &A);
    EXPECT_EQ(S.RealStartPos(), 2);
    EXPECT_EQ(S.RealEndElement(), &B);
    EXPECT_TRUE(S.InSelection(&A));
    EXPECT_TRUE(S.InSelection(&B));
    EXPECT_FALSE(S.FullSelected(&A));
    S.Invert();
    EXPECT_FALSE(S.Inverted());
    EXPECT_EQ(S.StartElement, &A);
    // Within one element a smaller end position is backwards too.
    S.StartElement = S.EndElement = &A;
    S.StartPos = 4;
    S.EndPos = 2;
    EXPECT_TRUE(S.Inverted());
}

TEST(DocSelection, ImageAtTheStartIsInOnlyWhenSelectedBeforeIt)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p><img id=i width=10 height=10><span id=s>text</span></p>"));
    TElement& Img = ById(*Doc, QStringLiteral("i"));
    ASSERT_TRUE(Img.IsReplacedElement());
    TDocSelection& S = Doc->Selection;
    S.StartElement = &Img;
    S.EndElement = &TextOf(*Doc, QStringLiteral("s"));
    S.EndPos = 3;
    // Position 1 is behind the image and 0 before it.
    for (const auto& [Pos, In] : {std::pair{1, false}, std::pair{0, true}}) {
        S.StartPos = Pos;
        EXPECT_EQ(S.InSelection(&Img), In) << Pos;
    }
}

TEST(DocSelection, CellBlockOfOneTable)
{
    TGridQueries Q;
    auto Doc = LaidOutHtml(Grid);
    TDocSelection& S = Doc->Selection;
    S.SetStartElement(&TextOf(*Doc, QStringLiteral("c11")));
    S.SetEndElement(&TextOf(*Doc, QStringLiteral("c23")));
    EXPECT_TRUE(S.CellMode);
    EXPECT_TRUE(S.SingleTable);
    // The start was set to the text; the setter lifted it to the cell.
    EXPECT_EQ(S.StartElement, &ById(*Doc, QStringLiteral("c11")));
    EXPECT_EQ(S.SelectedTable(), &ById(*Doc, QStringLiteral("t")));
    // From c11 to c23 the block spans rows 1 to 2 and columns 1 to 3, so 2 rows and 3 columns.
    EXPECT_EQ(S.SelectedRows(), 2);
    EXPECT_EQ(S.SelectedCols(), 3);
    // In the document c20 comes between the two ends, but its column 0 is outside the block.
    EXPECT_FALSE(S.InSelection(&ById(*Doc, QStringLiteral("c20"))));
    EXPECT_FALSE(S.InSelection(&ById(*Doc, QStringLiteral("c00"))));
    EXPECT_TRUE(S.InSelection(&TextOf(*Doc, QStringLiteral("c23"))));
    EXPECT_FALSE(S.InSelection(&ById(*Doc, QStringLiteral("t"))));
    EXPECT_TRUE(S.PartiallyInSelection(&ById(*Doc, QStringLiteral("t"))));
    EXPECT_EQ(S.TopCell(), nullptr);
    // From the first to the last cell the block covers the table.
    S.SetStartElement(&ById(*Doc, QStringLiteral("c00")));
    EXPECT_TRUE(S.InSelection(&ById(*Doc, QStringLiteral("t"))));
}

TEST(DocSelection, EndsInNestedTablesLiftToTheOuterCells)
{
    TGridQueries Q;
    auto Doc = LaidOutHtml(QStringLiteral("<table><tr><td id=o1>x</td><td id=o2>"
                                          "<table><tr><td id=i1>in</td></tr></table>"
                                          "</td></tr></table>"));
    TDocSelection& S = Doc->Selection;
    S.SetStartElement(&TextOf(*Doc, QStringLiteral("o1")));
    // The text of i1 lies in a table of its own, so the end climbs to o2, the cell of the outer
    // table that holds it; both ends are then cells of one table.
    S.SetEndElement(&TextOf(*Doc, QStringLiteral("i1")));
    EXPECT_TRUE(S.CellMode);
    EXPECT_TRUE(S.SingleTable);
    EXPECT_EQ(S.StartElement, &ById(*Doc, QStringLiteral("o1")));
    EXPECT_EQ(S.EndElement, &ById(*Doc, QStringLiteral("o2")));
}

TEST(DocSelection, SelectAllThenAllSelected)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p id=a>one</p><div><p id=b>two <b>three</b></p></div>"));
    TDocSelection& S = Doc->Selection;
    EXPECT_FALSE(S.AllSelected());
    S.SelectAll();
    EXPECT_FALSE(S.Empty());
    EXPECT_TRUE(S.AllSelected());
    EXPECT_TRUE(S.FullSelected(&ById(*Doc, QStringLiteral("b"))));
    EXPECT_EQ(S.Text(), QStringLiteral("onetwo three"));
    // One character short of the end is not all.
    S.EndPos -= 2;
    EXPECT_FALSE(S.AllSelected());
}

TEST(DocSelection, SaveAndRestoreAcrossARelayout)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p id=a>Hello</p><p id=b>brave world</p>"));
    TDocSelection& S = Doc->Selection;
    // Saves an empty selection; restoring must also drop the start set since then.
    S.SaveSelection();
    S.StartElement = &TextOf(*Doc, QStringLiteral("a"));
    S.StartPos = 2;
    S.RestoreSelection();
    EXPECT_TRUE(S.Empty());

    S.StartElement = &TextOf(*Doc, QStringLiteral("a"));
    S.StartPos = 2;
    S.EndElement = &TextOf(*Doc, QStringLiteral("b"));
    // Positions count from 1 and the end is exclusive: 7 takes the six characters of "brave ".
    S.EndPos = 7;
    const int Start = S.AbsoluteStart();
    const int End = S.AbsoluteEnd();
    EXPECT_EQ(End - Start, 4 + 6);  // "ello" and "brave "; block boundaries add nothing
    S.SaveSelection();
    // With the ends dropped, what comes back can stem only from the saved state.
    S.Clear();
    S.RestoreSelection();
    EXPECT_EQ(S.StartElement, &TextOf(*Doc, QStringLiteral("a")));
    EXPECT_EQ(S.StartPos, 2);
    EXPECT_EQ(S.EndElement, &TextOf(*Doc, QStringLiteral("b")));
    EXPECT_EQ(S.EndPos, 7);
}

TEST(DocSelection, HandleToleranceShrinksWithTheScale)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p id=p>Hello world</p>"));
    TDocSelection& S = Doc->Selection;
    S.StartElement = S.EndElement = &TextOf(*Doc, QStringLiteral("p"));
    S.StartPos = 1;
    S.EndPos = 4;
    S.LeftPoint = {100, 100};
    // The right handle is on another line, so the first probes can meet only the left one.
    S.RightPoint = {300, 200};
    struct TCase
    {
        float Scale;
        float X;
        bool Hit;
    };
    // At scale 1 the reach ends between 29 and 31, at scale 4 between 15 and 16, so four times the
    // scale about halves it and does not quarter it.
    for (const TCase& C : {TCase{4, 115, true}, TCase{4, 116, false}, TCase{1, 129, true}, TCase{1, 131, false}}) {
        Doc->Scene.Scale = C.Scale;
        bool Left = false;
        EXPECT_EQ(S.AtPoint(C.X, 100, Left), C.Hit) << C.Scale << " " << C.X;
        EXPECT_EQ(Left, C.Hit);
    }
    // Both handles on one line: the nearer one answers.
    S.RightPoint = {300, 100};
    Doc->Scene.Scale = 1;
    bool Left = true;
    // The probe is 150 across from the left handle and 50 from the right. 50 is beyond the reach
    // tried above, yet it counts, as both handles share the line. Left starts as true, so false is
    // an answer.
    EXPECT_TRUE(S.AtPoint(250, 110, Left));
    EXPECT_FALSE(Left);
}

TEST(DocSelection, TextReplacesWithinOneElementOnly)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p id=a>Hello world</p><p id=b>two</p>"));
    TTextElement& A = TextOf(*Doc, QStringLiteral("a"));
    TDocSelection& S = Doc->Selection;
    S.StartElement = &TextOf(*Doc, QStringLiteral("b"));
    S.StartPos = 1;
    S.EndElement = &A;
    S.EndPos = 3;
    S.SetText(QStringLiteral("X"));  // across elements: nothing
    EXPECT_EQ(A.Content(), QStringLiteral("Hello world"));
    S.StartElement = &A;
    // From 7 to 12 is "world", with 12 one past the last of the 11 characters.
    S.StartPos = 7;
    S.EndElement = &A;
    S.EndPos = 12;
    S.SetText(QStringLiteral("there"));
    EXPECT_EQ(A.Content(), QStringLiteral("Hello there"));
}

TEST(DocSelection, TopElementNeedsAStart)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p id=p><b id=b>bold <u>u</u></b> and <i id=i>italic</i></p>"));
    TDocSelection& S = Doc->Selection;
    // Without a start the call raises an assertion and does not return null.
    EXPECT_THROW(S.TopElement(), EHtLayoutAssertion);
    S.StartElement = &TextOf(*Doc, QStringLiteral("b"));
    S.StartPos = 2;
    S.EndElement = &TextOf(*Doc, QStringLiteral("i"));
    S.EndPos = 3;
    EXPECT_EQ(S.TopElement(), &ById(*Doc, QStringLiteral("p")));
    // Both ends now lie in one text, and the answer is the element around it.
    S.EndElement = S.StartElement;
    EXPECT_EQ(S.TopElement(), &ById(*Doc, QStringLiteral("b")));
}

TEST(DocSelection, CellsOfTwoTablesCoverTheFirstTableFromItsFirstCell)
{
    TGridQueries Q;
    auto Doc = LaidOutHtml(QStringLiteral("<table id=t1><tr><td id=a>a</td><td id=b>b</td></tr></table>"
                                          "<table id=t2><tr><td id=c>c</td><td id=d>d</td></tr></table>"));
    TDocSelection& S = Doc->Selection;
    S.SetStartElement(&TextOf(*Doc, QStringLiteral("a")));
    S.SetEndElement(&TextOf(*Doc, QStringLiteral("c")));
    EXPECT_TRUE(S.CellMode);
    EXPECT_FALSE(S.SingleTable);
    EXPECT_EQ(S.SelectedTable(), nullptr);
    EXPECT_EQ(S.SelectedRows(), 0);
    // The selection begins in the first cell of t1 and ends beyond the table, so all of t1 is in
    // it.
    EXPECT_TRUE(S.FullSelected(&ById(*Doc, QStringLiteral("t1"))));
    EXPECT_TRUE(S.InSelection(&ById(*Doc, QStringLiteral("b"))));
    EXPECT_FALSE(S.InSelection(&ById(*Doc, QStringLiteral("d"))));
    EXPECT_EQ(S.FirstCell(), &ById(*Doc, QStringLiteral("a")));
    // From the second cell on the first table is not whole.
    S.SetStartElement(&TextOf(*Doc, QStringLiteral("b")));
    EXPECT_FALSE(S.FullSelected(&ById(*Doc, QStringLiteral("t1"))));
}
