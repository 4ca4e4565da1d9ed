#pragma once
// The table questions that layout asks of the table element classes. The
// table subsystem installs its answers at start-up; until then no element is
// a table, row or cell.

#include <QString>

class TElement;

class IHtTableQueries
{
public:
    virtual ~IHtTableQueries() = default;

    virtual bool IsTable(const TElement* E) const = 0;
    virtual bool IsTableRow(const TElement* E) const = 0;
    virtual bool IsTableCell(const TElement* E) const = 0;
    virtual TElement* CellRow(const TElement* Cell) const = 0;
    // The row's table, else the nearest "table" ancestor.
    virtual TElement* CellTable(const TElement* Cell) const = 0;
    virtual int CellColumn(const TElement* Cell) const = 0;
    virtual int SelectedColumn(const TElement* Table) const = 0;
    virtual int ColumnCount(const TElement* Table) const = 0;
    virtual void Ungroup(TElement* Table, int Field, int Column) const = 0;
    // Ungroups the table's column grouped by the header cells whose "field"
    // attribute is Field, back to Column; nothing without table classes.
    virtual void UngroupField(TElement* /*Table*/, const QString& /*Field*/, int /*Column*/) const {}
    // A column of the table is being moved or resized with the mouse.
    virtual bool ColumnGestureActive(const TElement* /*Table*/) const { return false; }
    // The geometry of cell blocks that the selection asks for; the answers
    // without table classes: row 0, single spans, no rows, no neighbours.
    virtual int CellRowIndex(const TElement* /*Cell*/) const { return 0; }
    virtual int CellRowSpan(const TElement* /*Cell*/) const { return 1; }
    virtual int CellColSpan(const TElement* /*Cell*/) const { return 1; }
    virtual int RowIndex(const TElement* /*Row*/) const { return 0; }
    virtual int RowCount(const TElement* /*Table*/) const { return 0; }
    virtual TElement* NextCell(const TElement* /*Cell*/) const { return nullptr; }
    virtual TElement* PreviousCell(const TElement* /*Cell*/) const { return nullptr; }
};

// The installed answers (never null).
const IHtTableQueries& TableQueries();
// Installs Queries (not owned; null restores the empty answers) and
// answers the previous ones.
const IHtTableQueries* SetTableQueries(const IHtTableQueries* Queries);
