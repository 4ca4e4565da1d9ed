#pragma once
// Table answers by tag for layout tests that run without the table classes:
// "table" is a table, "tr" a row, "td" and "th" cells of a table with
// ColumnCount columns. Installed for the lifetime of the object.

#include "pressbench/layout/element.h"
#include "pressbench/layout/table_queries.h"

class TFakeTableQueries : public IHtTableQueries
{
public:
    explicit TFakeTableQueries(int AColumnCount = 1) : FColumns(AColumnCount), FPrevious(SetTableQueries(this)) {}
    ~TFakeTableQueries() override { SetTableQueries(FPrevious); }
    TFakeTableQueries(const TFakeTableQueries&) = delete;
    TFakeTableQueries& operator=(const TFakeTableQueries&) = delete;

    bool IsTable(const TElement* E) const override { return E->Tag() == u"table"; }
    bool IsTableRow(const TElement* E) const override { return E->Tag() == u"tr"; }
    bool IsTableCell(const TElement* E) const override { return E->Tag() == u"td" || E->Tag() == u"th"; }
    TElement* CellRow(const TElement* Cell) const override { return Cell->Parent(); }
    TElement* CellTable(const TElement* Cell) const override
    {
        TElement* E = Cell->Parent();
        while (E && E->Tag() != u"table")
            E = E->Parent();
        return E;
    }
    int CellColumn(const TElement*) const override { return 0; }
    int SelectedColumn(const TElement*) const override { return -1; }
    int ColumnCount(const TElement*) const override { return FColumns; }
    void Ungroup(TElement*, int, int) const override {}

private:
    int FColumns;
    const IHtTableQueries* FPrevious;
};
