#pragma once
// Table layout and paging: rows and their cells laid out in the columns,
// the heights that row-spanning cells need, explicit table heights, and on
// paged documents the rows that go on the current page (repeated header
// rows, kept and split rows, whole-table moves, row-span groups carried
// over page boundaries).
//
// The members live on the table classes (table_model.h, "layout and
// paging"); painting advances the page-to-page state with
// TTableElement::AdvanceHeaderPageState and AdvanceBodyPageState.

class TTableRow;

// "QM_NO_CELLIMGROWFIT" = "1": a leading tall image no longer keeps its row
// together. Read once per process.
bool NoCellImageGrowFit();

// The row's tallest block-level image fills at least half the row and no
// visible content precedes it in its cell.
bool RowHasLeadingTallImage(const TTableRow* ARow);
