// Merging and splitting cells: writing TTableCell's ColSpan and RowSpan.

#include "pressbench/elements/tables/table_editing.h"
#include "pressbench/elements/tables/table_model.h"

#include <algorithm>
#include <vector>

namespace {

// The shorthand and its three longhands move together, so a side is taken over whichever way it
// was declared. TakeSide accepts arrays of exactly four names.
const char* const RightBorderProps[] = {"border-right", "border-right-width", "border-right-color",
                                        "border-right-style"};
const char* const BottomBorderProps[] = {"border-bottom", "border-bottom-width", "border-bottom-color",
                                         "border-bottom-style"};

void TakeSide(TElement& To, const TElement& From, const char* const (&Props)[4])
{
    TakeDeclarations(To, From, {Props[0], Props[1], Props[2], Props[3]});
}

// Appends a blank to the last text of the cell before more content joins it.
void SeparateLastText(TTableCell& Cell)
{
    // Last() may yield the cell itself, which is not a text to extend.
    THtNode* Last = Cell.Last();
    if (Last != &Cell && Last->IsText())
        Last->SetContent(Last->Content() + u' ');
}

// Writes only the attribute; a span of 1 is HTML's default and is stored by removing it.
void WriteRowSpanAttr(TTableCell& Cell, int Value)
{
    if (Value <= 1)
        RemoveAttr(Cell, u"rowspan");
    else
        Cell.SetAttribute(QStringLiteral("rowspan"), QString::number(Value));
}

}  // namespace

// Keeps the attribute and FColSpan in step. It neither touches neighbouring cells nor renumbers
// columns, so callers balance the row and run AssignCellColumns afterwards.
void TTableCell::StoreColSpan(int Value)
{
    Value = std::clamp(Value, 1, MaxCellColSpan);
    if (Value == 1)
        RemoveAttr(*this, u"colspan");
    else
        SetAttribute(QStringLiteral("colspan"), QString::number(Value));
    FColSpan = quint16(Value);
}

// Widening absorbs the columns to the right in each row the cell covers; narrowing fills the freed
// columns with new cells. ColSpan() must keep its old value until the StoreColSpan near the end,
// since both branches compute from it.
void TTableCell::SetColSpan(int Value)
{
    TTableElement* T = Table();
    if (!T || !ParentRow())
        return;
    // The span cannot pass the table's right edge: at column 3 of 5, a request for 4 becomes 2.
    Value = std::min(Value, T->ColCount() - Col());
    if (Value <= 0 || Value == ColSpan())
        return;
    const int First = GetRow();
    const int Last = std::min(First + GetRowSpan(), T->RowCount()) - 1;
    if (Value > ColSpan()) {
        for (int r = First; r <= Last; ++r) {
            TTableRow* R = T->Row(r);
            TTableCell* Next = R->Cells(Col() + ColSpan());
            if (!Next || Next == this)
                continue;
            TakeSide(*this, *Next, RightBorderProps);
            // Columns still to be taken in this row. Going from span 1 to 4 gives 3: a neighbour
            // of span 2 is absorbed whole, leaving 1, and a following one of span 3 shrinks to 2.
            int d = Value - ColSpan();
            std::vector<TTableCell*> Absorbed;
            for (TTableCell* C = Next; C && d > 0; C = C->GetNextRowCell()) {
                if (C->ColSpan() > d) {
                    C->StoreColSpan(C->ColSpan() - d);
                    break;
                }
                d -= C->ColSpan();
                // Cells are only collected here, because the walk still needs them for
                // GetNextRowCell; they are deleted afterwards.
                Absorbed.push_back(C);
            }
            for (TTableCell* C : Absorbed) {
                SeparateLastText(*this);
                // The content moves over before the delete, which would otherwise take it along.
                AbsorbChildren(*this, *C);
                C->Parent()->DeleteChild(C);
            }
        }
    } else {
        const QString Style = SelfStyle();
        // Each pass adds one cell per covered row, so going from 4 to 2 adds two to each. In the
        // cell's own row they follow the cell itself, in the rows below the cell that ends before
        // its column.
        for (int d = ColSpan() - Value; d > 0; --d)
            for (int r = First; r <= Last; ++r) {
                TTableRow* R = T->Row(r);
                TTableCell* After = R == ParentRow() ? this : CellEndingBefore(*R, Col());
                InsertCellAfter(*R, After, Tag(), Style, QStringLiteral(" "));
            }
    }
    StoreColSpan(Value);
    T->AssignCellColumns();
    RefreshAfterEdit(*this, trIndexes | trStyles | trLayout);
}

// Shrinking gives the released rows a cell of their own, growth of a full-width cell deletes rows,
// and other growth merges the cells below.
void TTableCell::SetRowSpan(int Value)
{
    TTableElement* T = Table();
    if (!T || !ParentRow())
        return;
    const int First = GetRow();
    Value = std::min(Value, T->RowCount() - First);
    const int Current = GetRowSpan();
    if (Value <= 0 || Value == Current)
        return;
    if (Value < Current) {
        // With First 2, a change from 4 rows to 2 fills rows 5 and 4. Each new cell repeats the
        // column span, so that the row stays as wide as before.
        for (int r = First + Current - 1; r >= First + Value; --r) {
            TTableRow* R = T->Row(r);
            if (TTableCell* New =
                    InsertCellAfter(*R, CellEndingBefore(*R, Col()), QStringLiteral("td"), SelfStyle(), QString());
                New && ColSpan() > 1)
                New->StoreColSpan(ColSpan());
        }
    } else if (Col() == 0 && ColSpan() == T->ColCount()) {
        // A cell as wide as the table takes the rows below it by deleting
        // them.
        for (int i = Current; i < Value; ++i)
            T->DeleteRow(First + Current);
        Value = 1;
    } else {
        // The cells to merge: each row's cell at the column, up to a row
        // without one. Another shape leaves everything as it was.
        std::vector<TTableCell*> Merged;
        int End = First + Value;
        for (int r = First + Current; r < First + Value; ++r) {
            TTableCell* C = T->Row(r)->Cells(Col());
            if (!C) {
                End = r;
                break;
            }
            // Nothing has been changed up to this point, so returning here needs no undoing.
            if (C->Col() != Col() || C->ColSpan() != ColSpan())
                return;
            Merged.push_back(C);
        }
        // End is the first row not merged. From row 1 with span 1, a request for 4 that finds no
        // cell in row 3 ends with End 3 and a span of 2.
        Value = End - First;
        // The lowest merged cell supplies the bottom border, and it must be read before the loop
        // deletes that cell.
        if (!Merged.empty())
            TakeSide(*this, *Merged.back(), BottomBorderProps);
        for (TTableCell* C : Merged) {
            // A cell in row 3 spanning 3 rows reaches 6; with End 4 it moves to row 4, keeps its
            // content and spans the remaining 2.
            const int Reach = C->GetRow() + C->GetRowSpan();
            if (Reach > End && End < T->RowCount()) {
                // The rest of a longer cell stays below the merged cell.
                TTableRow* Below = T->Row(End);
                WriteRowSpanAttr(*C, Reach - End);
                Below->InsertAfter(CellEndingBefore(*Below, Col()), C);
                break;
            }
            AbsorbChildren(*this, *C);
            C->Parent()->DeleteChild(C);
        }
    }
    WriteRowSpanAttr(*this, Value);
    T->AssignCellColumns();
    RefreshAfterEdit(*this, trIndexes | trStyles | trLayout);
}
