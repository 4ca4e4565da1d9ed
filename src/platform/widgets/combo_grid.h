#pragma once
// A grid of read-only cells with one column edited in place through a
// drop-down list of fixed items. Rows are selected whole; the focused row is
// the current one. An accepted choice is written into the cell and reported
// through CellEdited.

#include <QStringList>
#include <QTableWidget>
#include <QVariant>

class TComboGrid : public QTableWidget
{
    Q_OBJECT

public:
    explicit TComboGrid(QWidget* Parent = nullptr);

    // Replaces the columns (and drops every row).
    void SetColumns(const QStringList& Captions);
    // The column edited through the drop-down; -1 for none.
    int ComboColumn() const { return FComboColumn; }
    void SetComboColumn(int Column);
    // The drop-down's items, in order.
    const QStringList& ComboItems() const { return FComboItems; }
    void SetComboItems(const QStringList& Items) { FComboItems = Items; }

    // Appends a row with one text per column and a value kept for the owner;
    // returns its index.
    int AddRow(const QStringList& Texts, const QVariant& Data = QVariant());
    QVariant RowData(int Row) const;
    QString CellText(int Row, int Column) const;
    void SetCellText(int Row, int Column, const QString& Text);
    void ClearRows();

    // The focused row, -1 for none.
    int FocusedRow() const;
    void SetFocusedRow(int Row);

    // Writes Text into the cell as an accepted edit (the editor's path).
    void AcceptEdit(int Row, int Column, const QString& Text);

signals:
    // A choice accepted in the drop-down of the combo column.
    void CellEdited(int Row, int Column, const QString& Text);

private:
    void ApplyFlags(int Row, int Column);
    void ApplyColumnSizes();

    int FComboColumn = -1;
    QStringList FComboItems;
};
