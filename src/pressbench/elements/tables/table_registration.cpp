/*
 * Answers the layout's questions about tables by casting plain elements to the table classes, and
 * joins those classes to the element registry. Most queries cast their argument with AsTablePart
 * and give a neutral answer (null, -1, 0 or 1) when the cast yields null, so the layout may ask
 * about elements of another kind. The query object holds no state of its own; RegisterTableClasses
 * hands its address to the layout after the tags are registered.
 */
#include "pressbench/elements/tables/table_registration.h"

#include "pressbench/elements/tables/table_model.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_registry.h"
#include "pressbench/layout/table_queries.h"

namespace {

// The layout's table questions answered by the table classes.
class TTableQueries final : public IHtTableQueries
{
public:
    bool IsTable(const TElement* E) const override { return AsTablePart<TTableElement>(E); }
    bool IsTableRow(const TElement* E) const override { return AsTablePart<TTableRow>(E); }
    bool IsTableCell(const TElement* E) const override { return AsTablePart<TTableCell>(E); }
    // The parent is cast too, so a cell that sits in something other than a table row answers
    // null.
    TElement* CellRow(const TElement* Cell) const override
    {
        const auto* C = AsTablePart<TTableCell>(Cell);
        return C ? AsTablePart<TTableRow>(C->Parent()) : nullptr;
    }
    TElement* CellTable(const TElement* Cell) const override
    {
        const auto* C = AsTablePart<TTableCell>(Cell);
        return C ? C->Table() : nullptr;
    }
    // No column is -1, because 0 is already the first column.
    int CellColumn(const TElement* Cell) const override
    {
        const auto* C = AsTablePart<TTableCell>(Cell);
        return C ? C->Col() : -1;
    }
    int SelectedColumn(const TElement* Table) const override
    {
        const auto* T = AsTablePart<TTableElement>(Table);
        return T ? T->SelectedColumn : -1;
    }
    int ColumnCount(const TElement* Table) const override
    {
        const auto* T = AsTablePart<TTableElement>(Table);
        return T ? T->ColCount() : 0;
    }
    // Grouping of data tables joins with the table editing operations.
    void Ungroup(TElement* /*Table*/, int /*Field*/, int /*Column*/) const override {}
    // The const covers only this stateless object; the table passed in is what the call works on.
    void UngroupField(TElement* Table, const QString& Field, int Column) const override
    {
        if (auto* T = AsTablePart<TTableElement>(Table))
            T->Ungroup(Field, Column);
    }
    // A cell of the table is being resized or a header cell dragged.
    bool ColumnGestureActive(const TElement* Table) const override
    {
        const THtDocument* Doc = Table ? Table->GetDocument() : nullptr;
        if (!Doc)
            return false;
        // Either gesture counts, but only when its element is a cell whose own table is the one
        // asked about; resizing a cell of another table leaves the answer false.
        for (const TElement* E : {Doc->SizingElement, Doc->DragElement})
            if (E && AsTablePart<TTableCell>(E) && CellTable(E) == Table)
                return true;
        return false;
    }
    // The fallback 0 is also the first row's index, so callers that must tell the two apart ask
    // IsTableCell first.
    int CellRowIndex(const TElement* Cell) const override
    {
        const auto* C = AsTablePart<TTableCell>(Cell);
        return C ? C->GetRow() : 0;
    }
    // An element that is not a cell counts as covering one row, and in CellColSpan one column.
    int CellRowSpan(const TElement* Cell) const override
    {
        const auto* C = AsTablePart<TTableCell>(Cell);
        return C ? C->GetRowSpan() : 1;
    }
    int CellColSpan(const TElement* Cell) const override
    {
        const auto* C = AsTablePart<TTableCell>(Cell);
        return C ? C->ColSpan() : 1;
    }
    int RowIndex(const TElement* Row) const override
    {
        const auto* R = AsTablePart<TTableRow>(Row);
        return R ? R->Row : 0;
    }
    int RowCount(const TElement* Table) const override
    {
        const auto* T = AsTablePart<TTableElement>(Table);
        return T ? T->RowCount() : 0;
    }
    TElement* NextCell(const TElement* Cell) const override
    {
        const auto* C = AsTablePart<TTableCell>(Cell);
        return C ? C->GetNextCell() : nullptr;
    }
    TElement* PreviousCell(const TElement* Cell) const override
    {
        const auto* C = AsTablePart<TTableCell>(Cell);
        return C ? C->GetPreviousCell() : nullptr;
    }
};

// The layout is given this object's address, so it needs static lifetime.
const TTableQueries Queries;

}  // namespace

void RegisterTableClasses()
{
    RegisterElementClass(QStringLiteral("table"), TTableElement::StaticClass());
    RegisterElementClass(QStringLiteral("tr"), TTableRow::StaticClass());
    RegisterElementClass(QStringLiteral("td"), TTableCell::StaticClass());
    // Header cells share the class of data cells, so IsTableCell holds for both.
    RegisterElementClass(QStringLiteral("th"), TTableCell::StaticClass());
    SetTableQueries(&Queries);
}
