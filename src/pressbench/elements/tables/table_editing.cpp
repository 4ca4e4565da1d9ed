/*
 * Changes a table's structure in place while keeping several views of it in step: the node tree,
 * the Header and Body row lists, the column descriptions in ColDesc and the row and column counts.
 * Most structural edits read what they need from the current column assignment, change nodes and
 * lists, and then call AssignCellColumns to renumber the cells. After that they run document
 * passes through RefreshAfterEdit, raise flags through MarkDocumentStale and report to the parent.
 * Setting a row or column count goes through the single insert and delete methods. The free
 * helpers at the top also serve sorting, grouping and the text export.
 */
#include "pressbench/elements/tables/table_editing.h"

#include "pressbench/css/css_font_faces.h"
#include "pressbench/css/css_style_sheet.h"
#include "pressbench/css/css_token_sequence.h"
#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/elements/tables/table_model.h"
#include "pressbench/layout/document.h"

#include <algorithm>
#include <memory>
#include <set>

// ---------------------------------------------------------------------------
// Helpers

void RefreshAfterEdit(const TElement& E, unsigned Passes)
{
    // An element outside a document has nothing to refresh.
    THtDocument* Doc = E.GetDocument();
    if (!Doc)
        return;
    // The passes run in this order whatever the caller combines: layout comes last because it
    // builds on the computed styles.
    if (Passes & trIndexes)
        Doc->RecalcIndexes();
    if (Passes & trStyles)
        Doc->RecalcStyles();
    if (Passes & trLayout)
        Doc->Recalc();
}

// Flags are only raised here. A false argument leaves a flag as it is, so an edit cannot cancel
// work that an earlier one asked for.
void MarkDocumentStale(const TElement& E, bool AChanged, bool ANeedRecalc, bool ANeedRepaint)
{
    THtDocument* Doc = E.GetDocument();
    if (!Doc)
        return;
    Doc->Changed = Doc->Changed || AChanged;
    Doc->NeedRecalc = Doc->NeedRecalc || ANeedRecalc;
    Doc->NeedRepaint = Doc->NeedRepaint || ANeedRepaint;
}

// The caller owns the result until a parent takes it. Without a document it is a plain TElement,
// so the casts to a row or cell in the callers fail and they give up.
TElement* NewTableElement(const TElement& Context, const QString& Tag)
{
    if (THtDocument* Doc = Context.GetDocument())
        return Doc->CreateElement(Tag).release();
    return new TElement(Tag);
}

TTableCell* InsertCellAfter(TTableRow& Row, TTableCell* After, const QString& Tag, const QString& Style,
                            const QString& Text)
{
    // Owned here until the cast has succeeded, so an element of another type is destroyed on the
    // early return. From the insertion on, the row has it.
    std::unique_ptr<TElement> New(NewTableElement(Row, Tag));
    auto* Cell = dynamic_cast<TTableCell*>(New.get());
    if (!Cell)
        return nullptr;
    Row.InsertAfter(After, New.release());
    if (!Style.isEmpty())
        Cell->SetSelfStyle(Style);
    Cell->SetInnerText(Text);
    return Cell;
}

// Answers the last shown cell, in node order, that ends at or before Col. With cells at 0 spanning
// 2 and at 2 spanning 1, Col 2 gives the first, Col 3 the second and Col 0 null.
TTableCell* CellEndingBefore(const TTableRow& Row, int Col)
{
    TTableCell* Result = nullptr;
    for (int i = 0; i < Row.Count(); ++i)
        if (auto* Cell = dynamic_cast<TTableCell*>(Row.GetNode(i));
            Cell && Cell->Display() != dsNone && Cell->Col() + Cell->ColSpan() <= Col)
            Result = Cell;
    return Result;
}

// Hidden cells are included, so callers that go by column numbers must check the display
// themselves. The list is a copy, which lets them move or delete cells while looping over it.
std::vector<TTableCell*> RowCells(const TTableRow& R)
{
    std::vector<TTableCell*> Cells;
    for (int i = 0; i < R.Count(); ++i)
        if (auto* Cell = dynamic_cast<TTableCell*>(R.GetNode(i)))
            Cells.push_back(Cell);
    return Cells;
}

// The style is marked as changed only when there was an attribute to remove.
void RemoveAttr(TElement& E, QStringView Name)
{
    if (E.Attributes() && E.HasAttribute(Name)) {
        E.Attributes()->ClearAttr(Name);
        E.StyleChanged(false);
    }
}

void AbsorbChildren(TElement& To, TElement& From)
{
    // Checked before the line break is added, so an empty source leaves no stray break behind.
    if (From.Count() == 0)
        return;
    To.AppendChild(NewTableElement(To, QStringLiteral("br")));
    // Collected first, because each AppendChild takes a child out of From and would shift the
    // indexes of the loop. Children that are not elements stay where they are.
    std::vector<TElement*> Moved;
    for (int i = 0; i < From.Count(); ++i)
        if (TElement* E = From.ChildElement(i))
            Moved.push_back(E);
    for (TElement* E : Moved)
        To.AppendChild(E);
}

// Reads only the declarations of From's own style and leaves From unchanged. Properties without a
// value are skipped, and the others reach To in a single AddCSS call.
void TakeDeclarations(TElement& To, const TElement& From, std::initializer_list<const char*> Props)
{
    if (!From.SelfStyleSheet)
        return;
    QString Text;
    for (const char* Name : Props) {
        const QString Prop = QString::fromLatin1(Name);
        const TCSSTokens Value = From.SelfStyleSheet->ValuebyName(Prop);
        if (!Value.isEmpty())
            Text += CSSDeclarationText(Prop, Value, false);
    }
    if (!Text.isEmpty())
        To.AddCSS(Text, true, 0);
}

// Trailing white space is dropped, leading space is kept. Quotes are doubled before the outer pair
// is added, so 5" becomes "5""" in the output.
QString CsvField(const QString& Text)
{
    qsizetype End = Text.size();
    while (End > 0 && Text[End - 1].isSpace())
        --End;
    QString Field = Text.left(End);
    Field.replace(u'"', QStringLiteral("\"\""));
    return u'"' + Field + u'"';
}

namespace {

// Filler for the cells that the count writers add; unlike an ordinary space it does not collapse
// away.
const QString NoBreakSpace = QString(QChar(0x00A0));

}  // namespace

// ---------------------------------------------------------------------------
// Columns

TElement* TTableElement::InsertCol(int NewColIndex, const QString& CellContent, const QString& AWidth)
{
    // Checked before anything changes.
    if (ColCount() + 1 >= MaxTableColumns)
        throw Exception(QStringLiteral("Too many table columns"));
    // ColCount() itself is a valid index and means a new last column.
    NewColIndex = std::clamp(NewColIndex, 0, ColCount());
    const int Rows = int(Header.size() + Body.size());
    for (int r = 0; r < Rows; ++r) {
        TTableRow* R = Row(r);
        // At the left edge there is no cell to copy from on the left, so the row's first cell
        // lends its tag and style. The new cell is then moved in front of it.
        if (NewColIndex < 1) {
            TTableCell* First = R->Cells(0);
            TTableCell* New = InsertCellAfter(*R, nullptr, First ? First->Tag() : QStringLiteral("td"),
                                              First ? First->SelfStyle() : QString(), CellContent);
            if (New && First)
                R->InsertBefore(First, New);
            continue;
        }
        TTableCell* E = R->Cells(NewColIndex - 1);
        if (!E)
            continue;
        // A left neighbour that ends at the new column gets a new cell after it; one that reaches
        // across is widened instead of split. For index 2, a cell at 0 spanning 2 ends there,
        // while a cell at 1 spanning 2 covers column 2 and grows to 3.
        if (E->ColSpan() == 1 || E->Col() + E->ColSpan() <= NewColIndex)
            InsertCellAfter(*R, E, E->Tag(), E->SelfStyle(), CellContent);
        else
            E->StoreColSpan(E->ColSpan() + 1);
    }
    SetColCount(ColCount() + 1);

    TElement* Result = nullptr;
    if (NewColIndex < ColDescCount) {
        TElement* Next = ColDesc[NewColIndex];
        Result = NewTableElement(*this, QStringLiteral("col"));
        Next->Parent()->InsertBefore(Next, Result);
        ColDesc.insert(ColDesc.begin() + NewColIndex, Result);
        ++ColDescCount;
    } else {
        // The list is brought to ColDescCount entries so that each push_back lands at that index.
        // Descriptions are then added until the new column has one: with 1 present and index 3,
        // three are created.
        ColDesc.resize(ColDescCount);
        while (ColDescCount <= NewColIndex) {
            TElement* Col = NewTableElement(*this, QStringLiteral("col"));
            TElement* Previous = ColDescCount > 0 ? ColDesc[ColDescCount - 1] : nullptr;
            if (Previous)
                Previous->Parent()->InsertAfter(Previous, Col);
            else
                AppendChild(Col);
            ColDesc.push_back(Col);
            ++ColDescCount;
        }
        Result = ColDesc[NewColIndex];
    }
    if (!AWidth.isEmpty())
        Result->SetAttribute(QStringLiteral("width"), AWidth);

    AssignCellColumns();
    RefreshAfterEdit(*this, trIndexes | trStyles | trLayout);
    MarkDocumentStale(*this, true, true, false);
    // The number tells the parent what happened: 3 is an inserted column, 4 a deleted one in
    // DeleteCol, 5 and 6 the same for rows.
    NotifyParent(this, 3, NewColIndex);
    return Result;
}

void TTableElement::DeleteCol(int ColIndex)
{
    // An index outside the table is ignored here, whereas DeleteRow throws.
    if (ColIndex < 0 || ColIndex >= ColCount())
        return;
    // The "span" of the column's description is read before any change, so
    // that a bad value leaves the table as it was.
    TElement* Desc = ColIndex < ColDescCount ? ColDesc[ColIndex] : nullptr;
    const bool HasSpan = Desc && Desc->HasAttribute(u"span");
    const int Span = HasSpan ? HtStrToInt(Desc->GetAttribute(u"span")) : 1;

    // What each row loses, from the column assignment before the edit.
    std::vector<TTableCell*> Narrowed;
    std::vector<TTableCell*> Removed;
    const int Rows = int(Header.size() + Body.size());
    for (int r = 0; r < Rows; ++r)
        for (TTableCell* Cell : RowCells(*Row(r))) {
            // Cells grouped away keep outdated column numbers, so they must not be matched by
            // them.
            if (Cell->Display() == dsNone)
                continue;
            // A cell that starts further left and covers the column loses one from its span; a
            // cell that starts in it is removed. For column 2, a cell at 1 spanning 3 shrinks to
            // 2. Both lists are complete before the first change, because edits would disturb the
            // numbers read here.
            if (Cell->Col() < ColIndex && Cell->Col() + Cell->ColSpan() > ColIndex)
                Narrowed.push_back(Cell);
            else if (Cell->Col() == ColIndex)
                Removed.push_back(Cell);
        }
    for (TTableCell* Cell : Narrowed)
        Cell->StoreColSpan(Cell->ColSpan() - 1);
    for (TTableCell* Cell : Removed) {
        if (Cell->ColSpan() > 1)
            Cell->SetColSpan(1);
        Cell->Parent()->DeleteChild(Cell);
    }
    SetColCount(std::max(ColCount() - 1, 0));

    if (Desc) {
        // A description with a span stands for several columns and loses just one of them: 3
        // becomes 2, and 2 drops the attribute, as 1 is the default. Otherwise the element itself
        // goes. The entry in ColDesc is erased in either case.
        if (HasSpan && Span > 1) {
            if (Span == 2)
                RemoveAttr(*Desc, u"span");
            else
                Desc->SetAttribute(QStringLiteral("span"), QString::number(Span - 1));
        } else {
            Desc->Parent()->DeleteChild(Desc);
        }
        ColDesc.resize(ColDescCount);
        ColDesc.erase(ColDesc.begin() + ColIndex);
        --ColDescCount;
    }
    if (Columns && Columns->Count() > ColCount())
        Columns->Cols.resize(ColCount());

    AssignCellColumns();
    RefreshAfterEdit(*this, trStyles);
    MarkDocumentStale(*this, true, true, false);
    NotifyParent(this, 4, ColIndex);
}

// Columns are added and removed at the right end, with width 100 for new ones. A value at the
// limit throws before any change, a negative one counts as 0. The loops stop when a step does not
// alter the count, as they would otherwise never end.
void TTableElement::WriteColCount(int Value)
{
    if (Value >= MaxTableColumns)
        throw Exception(QStringLiteral("Too many table columns"));
    Value = std::max(Value, 0);
    while (ColCount() < Value) {
        const int Before = ColCount();
        InsertCol(ColCount(), NoBreakSpace, QStringLiteral("100"));
        if (ColCount() <= Before)
            break;
    }
    while (ColCount() > Value) {
        const int Before = ColCount();
        DeleteCol(ColCount() - 1);
        if (ColCount() >= Before)
            break;
    }
}

void TTableElement::MoveColumn(int Index, int NewIndex)
{
    if (Index == NewIndex) {
        MarkDocumentStale(*this, false, false, true);
        return;
    }
    // The sorted column is remembered by its header cell, since its number may change in the move.
    TTableCell* SortCell = SortColumn() >= 0 ? HeaderCell(SortColumn()) : nullptr;
    for (TTableRow* R : Header)
        R->MoveCell(Index, NewIndex);
    // Group rows are left out: their one cell spans the whole table.
    for (TTableRow* R : Body)
        if (!R->HasClass(QStringLiteral("group")))
            R->MoveCell(Index, NewIndex);
    // MoveCell has already renumbered the header cells, so Col() is the new place.
    if (SortCell)
        FSortColumn = qint16(SortCell->Col());

    if (Index >= 0 && NewIndex >= 0 && Index < ColDescCount && NewIndex < ColDescCount) {
        ColDesc.resize(ColDescCount);
        TElement* Moved = ColDesc[Index];
        TElement* Target = ColDesc[NewIndex];
        // If both columns share one description element, the tree has nothing to move; the list
        // below is reordered all the same.
        if (Moved != Target && Target->Parent()) {
            if (Index < NewIndex)
                Target->Parent()->InsertAfter(Target, Moved);
            else
                Target->Parent()->InsertBefore(Target, Moved);
        }
        // Erasing first makes NewIndex right in both directions: moving 0 to 2 in a, b, c, d gives
        // b, c, d and then b, c, a, d.
        ColDesc.erase(ColDesc.begin() + Index);
        ColDesc.insert(ColDesc.begin() + NewIndex, Moved);
    }

    AssignCellColumns();
    // Done before the callback, so that its handler finds the column set already prepared for the
    // new order.
    PrepareColumns();
    if (Document && Document->AfterTableColumnMoved)
        Document->AfterTableColumnMoved(Document, this, Index, NewIndex);
    MarkDocumentStale(*this, true, true, true);
}

void TTableRow::MoveCell(int Index, int NewIndex)
{
    TTableCell* Moved = Cells(Index);
    TTableCell* Target = Cells(NewIndex);
    // The row stays as it is if either cell is missing or one cell covers both columns.
    if (!Moved || !Target || Moved == Target)
        return;
    const int From = Moved->NodeIndex();
    const int To = Target->NodeIndex();
    // Read before the loop, which renumbers the target as well. Moving column 1 to 3 among single
    // cells turns 2 and 3 into 1 and 2, and the moved cell takes 3.
    const int TargetCol = Target->Col();
    // The cells in between move one column towards the vacated place.
    for (TTableCell* Cell : RowCells(*this)) {
        const int At = Cell->NodeIndex();
        if (From < To && At > From && At <= To)
            Cell->SetCol(Cell->Col() - 1);
        else if (From > To && At >= To && At < From)
            Cell->SetCol(Cell->Col() + 1);
    }
    Moved->SetCol(TargetCol);
    if (From < To)
        InsertAfter(Target, Moved);
    else
        InsertBefore(Target, Moved);
}

void TTableElement::RemoveUnecessaryColspans()
{
    bool Changed = false;
    const int Rows = int(Header.size() + Body.size());
    for (int c = 0; c < ColCount(); ++c) {
        // The start values differ on purpose: a column in which no cell starts keeps 9999 and 1
        // and is passed over below.
        int MinSpan = 9999;
        int MaxSpan = 1;
        std::vector<TTableCell*> Starting;
        for (int r = 0; r < Rows; ++r)
            if (TTableCell* Cell = Row(r)->Cells(c); Cell && Cell->Col() == c) {
                Starting.push_back(Cell);
                MinSpan = std::min(MinSpan, Cell->ColSpan());
                MaxSpan = std::max(MaxSpan, Cell->ColSpan());
            }
        // Spans are reduced only if all cells starting here have the same one, greater than 1. A
        // common span of 3 becomes 1 and takes two columns off the count.
        if (MinSpan != MaxSpan || MinSpan <= 1)
            continue;
        for (TTableCell* Cell : Starting)
            Cell->StoreColSpan(1);
        SetColCount(ColCount() - (MinSpan - 1));
        Changed = true;
    }
    if (Changed)
        AssignCellColumns();
}

void TTableElement::SetColumnStyle(int ColumnIndex, const QString& AStyle)
{
    for (TTableRow* R : Body) {
        if (R->HasClass(QStringLiteral("total")) || R->HasClass(QStringLiteral("group")))
            continue;
        if (TTableCell* Cell = R->Cells(ColumnIndex)) {
            Cell->SetSelfStyle(AStyle);
            // The parsed form of the old style is dropped and its processed flag cleared, so that
            // the new text is the one that takes effect.
            Cell->FreeSelfStyleSheet();
            Cell->Flags.Exclude(efSelfStyleProcessed);
            Cell->StyleChanged(true);
        }
    }
    SetStyleCalculated(false);
    MarkDocumentStale(*this, true, true, true);
}

// A width can stand in the attribute or in the cell's own style, so both are cleared. The column
// descriptions keep theirs, and running the passes is left to the caller.
void TTableElement::ClearCellWidths()
{
    const int Rows = int(Header.size() + Body.size());
    for (int r = 0; r < Rows; ++r)
        for (TTableCell* Cell : RowCells(*Row(r))) {
            RemoveAttr(*Cell, u"width");
            Cell->ClearCSS(QStringLiteral("width"), true);
        }
}

// ---------------------------------------------------------------------------
// Rows

void TTableElement::InsertRow(int NewRowIndex, const QString& CellContent)
{
    FIgnoreMarkLast = UnknownRowMark;
    const int Headers = int(Header.size());
    const int Rows = Headers + int(Body.size());
    // RowCount() as index appends; values outside the range move to the nearest end.
    NewRowIndex = std::clamp(NewRowIndex, 0, Rows);
    auto* R = dynamic_cast<TTableRow*>(NewTableElement(*this, QStringLiteral("tr")));
    if (!R)
        return;
    R->Table = this;
    if (NewRowIndex == 0) {
        if (Rows == 0)
            AppendChild(R);
        else
            Row(0)->Parent()->InsertBefore(Row(0), R);
        if (Headers > 0)
            Header.insert(Header.begin(), R);
        else
            Body.insert(Body.begin(), R);
    } else {
        TTableRow* Previous = Row(NewRowIndex - 1);
        Previous->Parent()->InsertAfter(Previous, R);
        // Row numbers run through the header rows first: with 2 of them, index 4 is position 2 in
        // Body.
        if (NewRowIndex < Headers)
            Header.insert(Header.begin() + NewRowIndex, R);
        else
            Body.insert(Body.begin() + (NewRowIndex - Headers), R);
    }

    // A cell spanning down into the new row grows over it instead.
    std::set<TTableCell*> Grown;
    TTableCell* Last = nullptr;
    for (int c = 0; c < ColCount(); ++c) {
        TTableCell* Above = nullptr;
        int AboveRow = -1;
        // Finds the nearest row above that has a cell in this column; only that cell can reach
        // down into the new row.
        for (int r = NewRowIndex - 1; r >= 0 && !Above; --r) {
            Above = Row(r)->Cells(c);
            AboveRow = r;
        }
        // For a new row 3, a cell in row 1 with a row span of 3 covers rows 1 to 3, and since 2 is
        // less than 3 it grows to 4. With a span of 2 it ends in row 2, and the new row gets a
        // cell of its own.
        if (Above && NewRowIndex - AboveRow < Above->GetRowSpan()) {
            // A cell spanning several columns is met once for each of them; the set lets it grow
            // only the first time.
            if (Grown.insert(Above).second)
                Above->SetAttribute(QStringLiteral("rowspan"), QString::number(Above->GetRowSpan() + 1));
            continue;
        }
        if (TTableCell* New = InsertCellAfter(*R, Last, QStringLiteral("td"), QString(), CellContent))
            Last = New;
    }
    ++FRowCount;

    AssignCellColumns();
    RefreshAfterEdit(*this, trIndexes | trStyles | trLayout);
    MarkDocumentStale(*this, false, false, true);
    NotifyParent(this, 5, NewRowIndex);
}

void TTableElement::DeleteRow(int RowIndex)
{
    FIgnoreMarkLast = UnknownRowMark;
    const int Rows = int(Header.size() + Body.size());
    if (RowIndex < 0 || RowIndex >= Rows)
        throw ERangeError(QStringLiteral("Table row index out of range"));
    // The "rowspan" values to be lowered are read before any change, so
    // that a bad value leaves the table as it was.
    std::vector<std::pair<TTableCell*, int>> Lowered;
    for (int r = 0; r < RowIndex; ++r)
        for (TTableCell* Cell : RowCells(*Row(r))) {
            const QString Text = Cell->GetAttribute(u"rowspan");
            if (Text.isEmpty())
                continue;
            const int Value = HtStrToInt(Text);
            // The cell reaches the deleted row if its span is at least the distance plus one. For
            // row 3, a cell in row 1 needs 3 and drops to 2; with 2 it ends above and stays
            // unchanged.
            if (Value >= RowIndex - r + 1)
                Lowered.emplace_back(Cell, Value - 1);
        }

    TTableRow* R = Row(RowIndex);
    for (TTableCell* Cell : RowCells(*R))
        if (Cell->GetRowSpan() > 1)
            Cell->SetRowSpan(1);
    // The row leaves both lists before its node is deleted, so neither is left with a dead
    // pointer.
    Header.erase(std::remove(Header.begin(), Header.end(), R), Header.end());
    Body.erase(std::remove(Body.begin(), Body.end(), R), Body.end());
    --FRowCount;

    // Copied to a local because the table itself may be deleted below, and the document still has
    // to be updated after that.
    THtDocument* Doc = Document;
    if (Rows == 1) {
        R->Parent()->DeleteChild(R);
        NotifyParent(this, 6, RowIndex);
        // The table goes with its only row; nothing of it is touched after.
        if (THtNode* P = THtNode::Parent())
            P->DeleteChild(this);
        if (Doc) {
            Doc->RecalcStyles();
            Doc->Changed = true;
            Doc->NeedRecalc = true;
        }
        return;
    }
    R->Parent()->DeleteChild(R);
    for (const auto& [Cell, Value] : Lowered)
        Cell->SetAttribute(QStringLiteral("rowspan"), QString::number(Value));

    AssignCellColumns();
    RefreshAfterEdit(*this, trStyles);
    MarkDocumentStale(*this, true, true, false);
    NotifyParent(this, 6, RowIndex);
}

// Rows are added and removed at the bottom. A value of 0 ends by removing the table along with its
// last row, so a caller must not use the table afterwards.
void TTableElement::WriteRowCount(int Value)
{
    Value = std::max(Value, 0);
    while (RowCount() < Value) {
        const int Before = RowCount();
        InsertRow(RowCount(), NoBreakSpace);
        if (RowCount() <= Before)
            break;
    }
    while (RowCount() > Value) {
        // Deleting the only row deletes the table itself.
        const bool OnlyRow = RowCount() == 1;
        DeleteRow(RowCount() - 1);
        if (OnlyRow)
            return;
    }
}

// Appends to the last table body, creating one if there is none. Unlike InsertRow it adds no
// cells, runs no document passes and does not notify the parent, so a caller filling many rows
// does that once at the end.
TTableRow* TTableElement::AddRow()
{
    FIgnoreMarkLast = UnknownRowMark;
    if (TBodies.empty())
        CreateImplicitBody();
    auto* R = dynamic_cast<TTableRow*>(NewTableElement(*this, QStringLiteral("tr")));
    if (!R)
        return nullptr;
    TBodies.back()->AppendChild(R);
    R->Table = this;
    // The old count is the new row's zero-based number: with 3 rows present it gets 3, and the
    // count becomes 4.
    R->Row = FRowCount++;
    Body.push_back(R);
    StyleChanged(true);
    return R;
}

// The content is taken as markup, not as plain text. The cell goes to the end of the row, and this
// method does not call AssignCellColumns.
TTableCell* TTableRow::AddCell(const QString& CellHTML)
{
    auto* Cell = dynamic_cast<TTableCell*>(NewTableElement(*this, QStringLiteral("td")));
    if (!Cell)
        return nullptr;
    AppendChild(Cell);
    Cell->SetInnerHTML(CellHTML);
    StyleChanged(true);
    return Cell;
}

// Appending a row that is already in the tree moves it to the end, so going through Body once
// leaves the rows in sorted order. They all end up in the first "tbody"; without one they are
// written as they stand. The flag is not reset, so later calls repeat the reordering.
void TTableElement::FastInnerHTML(TFastString& FS)
{
    // After a sort the rows are written in their sorted order.
    if (FRowsReordered)
        if (TElement* First = AsElement(NodebyName(u"tbody")))
            for (TTableRow* R : Body)
                First->AppendChild(R);
    TElement::FastInnerHTML(FS);
}
