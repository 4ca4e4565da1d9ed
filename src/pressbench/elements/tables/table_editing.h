#pragma once
// Helpers of the table editing operations. The operations themselves are
// members of the table classes (table_model.h): rows, columns, counts and
// column moves in table_editing.cpp, sorting, grouping and the text export
// in table_data.cpp, cell merging and splitting in table_spans.cpp.

#include <QString>
#include <QStringView>

#include <initializer_list>
#include <vector>

class TElement;
class TTableCell;
class TTableRow;

// The document passes an edit asks for, in this order.
enum TTableRefresh : unsigned
{
    trIndexes = 1,
    trStyles = 2,
    trLayout = 4
};
void RefreshAfterEdit(const TElement& E, unsigned Passes);
// The document's staleness flags; a flag left False is not touched.
void MarkDocumentStale(const TElement& E, bool AChanged, bool ANeedRecalc, bool ANeedRepaint);

// A new element of the class registered for Tag in Context's document,
// not yet in the tree (owned by the caller until inserted).
TElement* NewTableElement(const TElement& Context, const QString& Tag);
// A new cell with Tag, the inline style Style (when not empty) and the
// text Text, placed right after After in Row (first in the row when nil).
TTableCell* InsertCellAfter(TTableRow& Row, TTableCell* After, const QString& Tag, const QString& Style,
                            const QString& Text);
// The last cell of Row that ends before column Col; nil when none does.
TTableCell* CellEndingBefore(const TTableRow& Row, int Col);
// The cells of R in child order, hidden ones included.
std::vector<TTableCell*> RowCells(const TTableRow& R);

void RemoveAttr(TElement& E, QStringView Name);
// Moves the children of From behind the children of To; a "br" goes
// between them when From has any.
void AbsorbChildren(TElement& To, TElement& From);
// Copies the inline declarations named Props from From's style sheet to
// To's style.
void TakeDeclarations(TElement& To, const TElement& From, std::initializer_list<const char*> Props);

// One field of the text export: the text without trailing blanks, quoted,
// inner quotes doubled.
QString CsvField(const QString& Text);
