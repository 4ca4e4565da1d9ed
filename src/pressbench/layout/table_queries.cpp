/*
 * Keeps the single pointer through which layout asks its table questions, starting at a fallback
 * that denies every table, row and cell. Installing another object swaps the pointer and hands
 * back the old one, and the reader dereferences it without a test because null is turned into the
 * fallback.
 */
#include "pressbench/layout/table_queries.h"

namespace {

// Before the table subsystem starts no element belongs to a table.
class TNoTableQueries final : public IHtTableQueries
{
public:
    bool IsTable(const TElement*) const override { return false; }
    bool IsTableRow(const TElement*) const override { return false; }
    bool IsTableCell(const TElement*) const override { return false; }
    TElement* CellRow(const TElement*) const override { return nullptr; }
    TElement* CellTable(const TElement*) const override { return nullptr; }
    int CellColumn(const TElement*) const override { return -1; }
    int SelectedColumn(const TElement*) const override { return -1; }
    int ColumnCount(const TElement*) const override { return 0; }
    void Ungroup(TElement*, int, int) const override {}
};

const TNoTableQueries NoTableQueries;
const IHtTableQueries* Installed = &NoTableQueries;

}  // namespace

const IHtTableQueries& TableQueries()
{
    return *Installed;
}

// The first call returns the fallback itself, so passing any returned pointer back in restores the
// earlier state.
const IHtTableQueries* SetTableQueries(const IHtTableQueries* Queries)
{
    const IHtTableQueries* Previous = Installed;
    Installed = Queries ? Queries : &NoTableQueries;
    return Previous;
}
