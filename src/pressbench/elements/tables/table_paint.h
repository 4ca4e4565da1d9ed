#pragma once
// Table painting: the table replaces block painting with its own order
// (background and shadow, caption, column, row-group, row and cell
// backgrounds, rows, row-group borders, table border, designer selection
// and insertion marks), by z-layer when it is a stacking context, and on
// paged output for the rows of the current page only. The painting members
// of the table classes (table_model.h, "painting") live in table_paint.cpp.

class TElement;
class TTableElement;
struct THtDrawInfo;
struct TRectF;

// "QM_NO_PAGEDTABLEZ" = "1": a paged table in a stacking context paints
// all its rows in one pass. Read once per process.
bool PagedTableLayersOff();

// Paints E's background in R (coordinates of E's container), as if E's box
// were R: only when E is visible; E's box and display come back afterwards.
void FillBackgroundIn(TElement& E, const TRectF& R, const THtDrawInfo& DI);

// The row and column insertion marks of the designer over the painted
// table; D holds the offsets of the table's content.
void DrawInsertionMarks(TTableElement& T, const THtDrawInfo& D);
