#include "platform/widgets/combo_grid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyledItemDelegate>

namespace {

constexpr int RowHeight = 25;
constexpr int ComboColumnWidth = 200;

// Opens a drop-down list in the grid's combo column; a choice made in the
// list is accepted at once.
class TComboDelegate : public QStyledItemDelegate
{
public:
    explicit TComboDelegate(TComboGrid* Grid) : QStyledItemDelegate(Grid), FGrid(Grid) {}

    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex& Index) const override
    {
        if (Index.column() != FGrid->ComboColumn())
            return nullptr;
        auto* Combo = new QComboBox(Parent);
        Combo->addItems(FGrid->ComboItems());
        auto* Self = const_cast<TComboDelegate*>(this);
        connect(Combo, &QComboBox::activated, Self, [Self, Combo] {
            emit Self->commitData(Combo);
            emit Self->closeEditor(Combo);
        });
        return Combo;
    }

    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override
    {
        auto* Combo = static_cast<QComboBox*>(Editor);
        Combo->setCurrentIndex(Combo->findText(Index.data().toString()));
    }

    void setModelData(QWidget* Editor, QAbstractItemModel*, const QModelIndex& Index) const override
    {
        // A text the list does not hold stays as it is until a choice is made.
        const auto* Combo = static_cast<const QComboBox*>(Editor);
        if (Combo->currentIndex() >= 0)
            FGrid->AcceptEdit(Index.row(), Index.column(), Combo->currentText());
    }

    void updateEditorGeometry(QWidget* Editor, const QStyleOptionViewItem& Option, const QModelIndex&) const override
    {
        Editor->setGeometry(Option.rect);
    }

private:
    TComboGrid* FGrid;
};

}  // namespace

TComboGrid::TComboGrid(QWidget* Parent) : QTableWidget(Parent)
{
    setFrameShape(QFrame::NoFrame);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(true);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked
                    | QAbstractItemView::EditKeyPressed);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    horizontalHeader()->setHighlightSections(false);
    setItemDelegate(new TComboDelegate(this));
}

void TComboGrid::SetColumns(const QStringList& Captions)
{
    clear();
    setRowCount(0);
    setColumnCount(int(Captions.size()));
    setHorizontalHeaderLabels(Captions);
    if (FComboColumn >= columnCount())
        FComboColumn = -1;
    ApplyColumnSizes();
}

void TComboGrid::SetComboColumn(int Column)
{
    FComboColumn = Column >= 0 && Column < columnCount() ? Column : -1;
    for (int Row = 0; Row < rowCount(); ++Row)
        for (int C = 0; C < columnCount(); ++C)
            ApplyFlags(Row, C);
    ApplyColumnSizes();
}

int TComboGrid::AddRow(const QStringList& Texts, const QVariant& Data)
{
    const int Row = rowCount();
    insertRow(Row);
    for (int Column = 0; Column < columnCount(); ++Column) {
        setItem(Row, Column, new QTableWidgetItem(Texts.value(Column)));
        ApplyFlags(Row, Column);
    }
    if (columnCount() > 0)
        item(Row, 0)->setData(Qt::UserRole, Data);
    return Row;
}

QVariant TComboGrid::RowData(int Row) const
{
    const QTableWidgetItem* Cell = item(Row, 0);
    return Cell ? Cell->data(Qt::UserRole) : QVariant();
}

QString TComboGrid::CellText(int Row, int Column) const
{
    const QTableWidgetItem* Cell = item(Row, Column);
    return Cell ? Cell->text() : QString();
}

void TComboGrid::SetCellText(int Row, int Column, const QString& Text)
{
    if (QTableWidgetItem* Cell = item(Row, Column))
        Cell->setText(Text);
}

void TComboGrid::ClearRows()
{
    setRowCount(0);
}

int TComboGrid::FocusedRow() const
{
    return currentRow();
}

void TComboGrid::SetFocusedRow(int Row)
{
    if (Row >= 0 && Row < rowCount())
        setCurrentCell(Row, 0);
    else
        setCurrentIndex(QModelIndex());
}

void TComboGrid::AcceptEdit(int Row, int Column, const QString& Text)
{
    QTableWidgetItem* Cell = item(Row, Column);
    if (!Cell || Cell->text() == Text)
        return;
    Cell->setText(Text);
    emit CellEdited(Row, Column, Text);
}

void TComboGrid::ApplyFlags(int Row, int Column)
{
    if (QTableWidgetItem* Cell = item(Row, Column)) {
        Qt::ItemFlags Flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (Column == FComboColumn)
            Flags |= Qt::ItemIsEditable;
        Cell->setFlags(Flags);
    }
}

void TComboGrid::ApplyColumnSizes()
{
    QHeaderView* Header = horizontalHeader();
    for (int Column = 0; Column < columnCount(); ++Column) {
        if (Column == FComboColumn) {
            Header->resizeSection(Column, ComboColumnWidth);
            Header->setSectionResizeMode(Column, QHeaderView::Stretch);
        } else {
            Header->setSectionResizeMode(Column, QHeaderView::ResizeToContents);
        }
    }
}
