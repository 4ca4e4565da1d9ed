// Tables as data grids: sorting by a column, grouping rows by the values of
// a column and undoing it, and the text export.

#include "pressbench/dom/ht_datetime.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/elements/tables/table_editing.h"
#include "pressbench/elements/tables/table_model.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"

#include <QCollator>

#include <algorithm>
#include <unordered_map>

namespace {

// Group writes this class on the rows it inserts, and sorting, Ungroup and MoveColumn recognise
// group rows by it, so it must stay the same in all of them.
const QString GroupClass = QStringLiteral("group");
const QString TotalClass = QStringLiteral("total");

TTableCell* AsCell(THtNode* N)
{
    return AsTablePart<TTableCell>(N);
}

// The whole attribute has to equal "group", exactly as Group writes it.
bool IsGroupRow(TTableRow* R)
{
    return R->GetAttribute(u"class") == GroupClass;
}

// A missing cell counts as empty text, so callers can pass the answer of Cells on without a check.
QString CellText(TTableCell* Cell)
{
    return Cell ? Cell->GetRawInnerText() : QString();
}

// The sort marks live on the header cell's first "a" child.
TElement* SortAnchor(TTableCell* HeaderCell)
{
    return HeaderCell ? AsElement(HeaderCell->NodebyName(u"a")) : nullptr;
}

// Spaces inside the text go too, so a number with grouped digits such as "1 234" reaches the
// conversion as "1234".
QString WithoutSpaces(const QString& S)
{
    QString Result;
    for (const QChar C : S)
        if (!C.isSpace())
            Result += C;
    return Result;
}

template <class T>
int Compare3(T A, T B)
{
    return A < B ? -1 : (B < A ? 1 : 0);
}

// Numbers and dates compare as such; text that does not convert keeps
// the text order.
int CompareCells(const QCollator& Collator, TTableCell* A, TTableCell* B)
{
    const QString TA = CellText(A);
    const QString TB = CellText(B);
    // Worked out first because it serves twice: as the result for plain text columns and as the
    // fallback when a date does not convert.
    const int Text = Collator.compare(TA, TB);
    const QString Class = A->GetAttribute(u"class");
    if (Class.contains(u"float"))
        return Compare3(FastStrToFloat(WithoutSpaces(TA)), FastStrToFloat(WithoutSpaces(TB)));
    if (Class.contains(u"date")) {
        try {
            return Compare3(StrToDateTimeFmt(TA, QString()), StrToDateTimeFmt(TB, QString()));
        } catch (const Exception&) {
            return Text;
        }
    }
    return Text;
}

// The comparison of body rows: group rows keep their places, rows stay in
// their group, a total row ends its group.
class TRowOrder
{
public:
    // Records each row's place before the sort, since the comparison cannot ask the vector while
    // it is being rearranged. For the rows group, a, b, group, c the group starts are 0, 0, 0, 3,
    // 3; rows ahead of the first group row share start 0.
    TRowOrder(const std::vector<TTableRow*>& Body, int ACol, bool AAscending) : Col(ACol), Ascending(AAscending)
    {
        int Start = 0;
        for (int i = 0; i < int(Body.size()); ++i) {
            if (IsGroupRow(Body[i]))
                Start = i;
            Position[Body[i]] = i;
            GroupStart[Body[i]] = Start;
        }
        Collator.setCaseSensitivity(Qt::CaseSensitive);
    }

    bool operator()(TTableRow* A, TTableRow* B) const { return Compare(A, B) < 0; }

private:
    int Compare(TTableRow* A, TTableRow* B) const
    {
        const bool TotalA = A->HasClass(TotalClass);
        const bool TotalB = B->HasClass(TotalClass);
        // Two total rows tie, and the stable sort then leaves them in their old order.
        if (TotalA && TotalB)
            return 0;
        // Tested before the group starts, because a group row shares its start with its own
        // members. Only the old position puts it ahead of them: a group row at 3 comes before its
        // member at 4 and after a row at 2.
        if (A->HasClass(GroupClass) || B->HasClass(GroupClass))
            return Compare3(Position.at(A), Position.at(B));
        if (const int G = Compare3(GroupStart.at(A), GroupStart.at(B)); G != 0)
            return G;
        // Answered before the direction is applied, so a total row ends its group in a descending
        // sort as well.
        if (TotalA || TotalB)
            return TotalA ? 1 : -1;
        TTableCell* CA = A->Cells(Col);
        TTableCell* CB = B->Cells(Col);
        int Result = 0;
        // A row without a cell in the column comes first when ascending and, through the sign
        // change below, last when descending.
        if (!CA || !CB)
            Result = CA ? 1 : (CB ? -1 : 0);
        else
            Result = CompareCells(Collator, CA, CB);
        return Ascending ? Result : -Result;
    }

    int Col;
    bool Ascending;
    QCollator Collator;
    std::unordered_map<const TTableRow*, int> Position;
    std::unordered_map<const TTableRow*, int> GroupStart;
};

QString GroupLabel(const QString& Text)
{
    // A blank value gets a dash, so that its group row still shows something.
    if (Text.trimmed().isEmpty())
        return QStringLiteral("-");
    // Cell text becomes markup here: it is escaped, never taken as tags.
    QString Escaped;
    EscapeHTMLText(Text, -1, Escaped);
    return Escaped;
}

// A cell grouped away keeps its place under the tag "desc", hidden.
void HideGroupedCell(TTableCell* Cell)
{
    if (!Cell)
        return;
    // The cell stays a child of its row, which is how Ungroup finds it again by its "field"
    // attribute.
    Cell->SetTag(QStringLiteral("desc"));
    Cell->Style()->FDisplay = dsNone;
    Cell->StyleChanged(true);
}

void RestoreCellTag(TTableCell* Cell, const QString& Tag)
{
    Cell->SetTag(Tag);
    Cell->StyleChanged(true);
}

// The header cell shown at the column; cells grouped away keep their old
// column numbers and do not count.
TTableCell* ShownHeaderCell(const TTableElement& T, int Col)
{
    // Header rows are searched from the bottom up, so the lowest one with a match wins. A cell at
    // column 2 spanning 3 answers for columns 2, 3 and 4.
    for (auto R = T.Header.rbegin(); R != T.Header.rend(); ++R)
        for (int i = 0; i < (*R)->Count(); ++i)
            if (TTableCell* Cell = AsCell((*R)->GetNode(i));
                Cell && Cell->Display() != dsNone && Cell->Col() <= Col && Col < Cell->Col() + Cell->ColSpan())
                return Cell;
    return nullptr;
}

}  // namespace

void TTableElement::Sort(int Col, bool /*Asc*/)
{
    FIgnoreMarkLast = UnknownRowMark;
    // The same column again flips the direction, another column starts ascending; the second
    // parameter is not used. This has to be read before FSortColumn is overwritten below.
    const bool Ascending = Col == SortColumn() ? !FSortAscending : true;
    if (!Header.empty()) {
        if (TElement* Old = SortColumn() >= 0 ? SortAnchor(HeaderCell(SortColumn())) : nullptr) {
            Old->RemoveClass(QStringLiteral("sort-up"));
            Old->RemoveClass(QStringLiteral("sort-down"));
        }
        if (TElement* New = Col >= 0 ? SortAnchor(HeaderCell(Col)) : nullptr)
            New->AddClass(Ascending ? QStringLiteral("sort-up") : QStringLiteral("sort-down"));
    }
    FSortColumn = qint16(Col);
    FSortAscending = Ascending;
    // A negative column only clears the sort marks and the sort column; the rows keep their
    // present order.
    if (Col >= 0)
        // Stable: an inconsistent class mix in the column must not break
        // the sort.
        std::stable_sort(Body.begin(), Body.end(), TRowOrder(Body, Col, Ascending));
    RefreshAfterEdit(*this, trIndexes);
    AssignCellColumns();
    // The sort moved only the pointers in Body. This flag makes FastInnerHTML bring the row
    // elements into the same order before they are written.
    FRowsReordered = true;
    MarkDocumentStale(*this, true, true, false);
}

void TTableElement::Group(int Col)
{
    FIgnoreMarkLast = UnknownRowMark;
    if (Body.empty())
        return;
    for (TTableRow* R : Header)
        if (TTableCell* Cell = R->Cells(Col)) {
            HideGroupedCell(Cell);
            Cell->SetStyleClass(QString());
        }
    // A group row is inserted wherever the value changes from one row to the next, so equal values
    // have to stand together to form a single group.
    if (Col != SortColumn())
        SetSortColumn(Col);

    // The rows and their cells are noted before anything is inserted: the insertions change Body
    // while the loop below runs. The copy is taken after the sort column is set, so that it has
    // the final order.
    const std::vector<TTableRow*> Rows = Body;
    std::vector<TTableCell*> Grouped;
    for (TTableRow* R : Rows)
        Grouped.push_back(R->Cells(Col));
    const auto InsertGroupRow = [this](TTableRow* Before, const QString& Text) {
        auto* G = dynamic_cast<TTableRow*>(NewTableElement(*this, QStringLiteral("tr")));
        if (!G)
            return;
        TElement* P = Before->Parent();
        P->AppendChild(G);
        G->Table = this;
        P->InsertBefore(Before, G);
        Body.insert(std::find(Body.begin(), Body.end(), Before), G);
        // The label is filled in by the last arg call, so a "%1" in a cell's text is not taken for
        // a placeholder.
        G->SetOuterHTML(QStringLiteral("<tr class=\"group\"><td colspan=\"%1\">%2</td></tr>")
                            .arg(ColCount())
                            .arg(GroupLabel(Text)));
    };
    // Body was not empty, so a first row exists; it gets a group row whatever its value. The
    // values A, A, B give group rows before the first and the third row.
    QString Current = CellText(Grouped[0]);
    InsertGroupRow(Rows[0], Current);
    for (std::size_t i = 1; i < Rows.size(); ++i) {
        // A total row neither opens a group nor changes the current value, so its cell's text
        // cannot split the rows around it.
        if (Rows[i]->HasClass(TotalClass))
            continue;
        const QString Text = CellText(Grouped[i]);
        if (Text != Current) {
            InsertGroupRow(Rows[i], Text);
            Current = Text;
        }
    }
    // Hidden only now, after the loop has read all the texts.
    for (TTableCell* Cell : Grouped)
        HideGroupedCell(Cell);

    FRowCount = int(Header.size() + Body.size());
    AssignCellColumns();
    RefreshAfterEdit(*this, trStyles | trLayout);
}

void TTableElement::Ungroup(const QString& ColName, int NewIndex)
{
    FIgnoreMarkLast = UnknownRowMark;
    // NewIndex counts the columns as shown now, so the target is looked up while the grouped
    // column is still hidden. It is kept as a cell, not a number, because restoring the column
    // renumbers the cells.
    TTableCell* Target = ShownHeaderCell(*this, NewIndex);
    TTableCell* Restored = nullptr;
    for (TTableRow* R : Header)
        for (int i = 0; i < R->Count(); ++i)
            if (TTableCell* Cell = AsCell(R->GetNode(i)); Cell && Cell->GetAttribute(u"field") == ColName) {
                RestoreCellTag(Cell, QStringLiteral("th"));
                Restored = Cell;
                break;
            }
    // The rows are noted first and leave Body before they are deleted, so that Body holds no
    // pointer to a deleted row.
    std::vector<TTableRow*> Groups;
    for (TTableRow* R : Body)
        if (IsGroupRow(R))
            Groups.push_back(R);
    Body.erase(std::remove_if(Body.begin(), Body.end(), IsGroupRow), Body.end());
    // Each group row leaves its own parent, wherever it stands.
    for (TTableRow* R : Groups)
        R->Parent()->DeleteChild(R);
    for (TTableRow* R : Body)
        for (int i = 0; i < R->Count(); ++i)
            if (TTableCell* Cell = AsCell(R->GetNode(i)); Cell && Cell->GetAttribute(u"field") == ColName)
                RestoreCellTag(Cell, QStringLiteral("td"));

    FRowCount = int(Header.size() + Body.size());
    RefreshAfterEdit(*this, trStyles | trLayout);
    // Gives the restored cells valid column numbers, which the move below reads from both cells.
    AssignCellColumns();
    if (Target && Restored)
        MoveColumn(Restored->Col(), Target->Col());
}

// Header rows come first, fields are separated by tabs and rows by CR LF, with no line end after
// the last. A column without a cell still yields an empty field, so each line has ColCount()
// fields.
QString TTableElement::AsCSV() const
{
    QStringList Lines;
    const int Rows = int(Header.size() + Body.size());
    for (int r = 0; r < Rows; ++r) {
        const TTableRow* R = Row(r);
        QStringList Fields;
        for (int c = 0; c < ColCount(); ++c) {
            TTableCell* Cell = R->Cells(c);
            Fields << (Cell ? CsvField(Cell->GetInnerText()) : QString());
        }
        Lines << Fields.join(u'\t');
    }
    return Lines.join(QStringLiteral("\r\n"));
}
