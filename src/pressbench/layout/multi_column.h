#pragma once
// Multi-column flows: the line pass lays a flow whose owner has more than
// one column out as one tall column of lines one column wide; the TFlow
// operations of multi_column.cpp (ShiftLine, DistributeColumns,
// PlaceBandedColumns, BalanceColumns, LineGap) then cut the lines into
// columns and move them side by side.

class TElement;

// The column geometry of a multi-column owner, in whole pixels.
struct THtColumnMetrics
{
    int Count = 1;
    float Gap = 0;    // the resolved column-gap, 1em when not set
    float Width = 0;  // one column
    float Step = 0;   // from one column's left edge to the next
};

THtColumnMetrics ColumnMetrics(const TElement* Owner);
