/*
 * Tests a grid in which one column is edited through a drop-down list. The fixture builds a shown
 * grid with two rows and logs the edits it accepts; the tests open a cell's editor, make a choice
 * and compare the cell text with that log. Choices are committed either by the combo box's
 * activated signal or by calling the delegate directly, which leaves the editor open for further
 * steps.
 */
#include "platform/widgets/combo_grid.h"

#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QHeaderView>

namespace {

struct TEdit
{
    int Row;
    int Column;
    QString Text;
    // Lets whole edit logs be compared as vectors, so a surplus or missing edit fails the test
    // too.
    friend bool operator==(const TEdit&, const TEdit&) = default;
};

// A tray grid as the printer pages build it, recording accepted edits.
struct TTrayGrid
{
    TTrayGrid()
    {
        Grid.SetColumns({"Name", "Bin", "Paper"});
        Grid.SetComboColumn(2);
        Grid.SetComboItems({"", "A4", "Letter"});
        Grid.AddRow({"Upper tray", "1", ""}, 10);
        // "Legal" is deliberately absent from the combo items, which gives the tests a cell whose
        // text is not in the list.
        Grid.AddRow({"Lower tray", "2", "Legal"}, 11);
        // Connected after the rows are added, so the log starts with the first edit a test makes.
        QObject::connect(&Grid, &TComboGrid::CellEdited, [this](int Row, int Column, const QString& Text) {
            Edits.push_back({Row, Column, Text});
        });
        Grid.resize(400, 200);
        Grid.show();
    }

    // Opens the in-place editor of a cell; null when the cell is not editable.
    QComboBox* OpenEditor(int Row, int Column)
    {
        const QModelIndex Index = Grid.model()->index(Row, Column);
        Grid.setCurrentIndex(Index);
        Grid.edit(Index);
        // qobject_cast passes a null pointer through, so a cell without an editor needs no
        // separate check.
        return qobject_cast<QComboBox*>(Grid.indexWidget(Index));
    }

    TComboGrid Grid;
    std::vector<TEdit> Edits;
};

TEST(PlatformWidgets, ComboGridEditsOnlyItsComboColumn)
{
    TTrayGrid Tray;
    EXPECT_EQ(Tray.OpenEditor(0, 0), nullptr);
    EXPECT_EQ(Tray.OpenEditor(0, 1), nullptr);
    QComboBox* Editor = Tray.OpenEditor(0, 2);
    ASSERT_NE(Editor, nullptr);
    QStringList Items;
    for (int I = 0; I < Editor->count(); ++I)
        Items << Editor->itemText(I);
    EXPECT_EQ(Items, QStringList({"", "A4", "Letter"}));
    EXPECT_EQ(Editor->currentIndex(), 0) << "the empty paper name is listed first";
}

TEST(PlatformWidgets, ComboGridChoiceIsAcceptedAtOnce)
{
    TTrayGrid Tray;
    QComboBox* Editor = Tray.OpenEditor(0, 2);
    ASSERT_NE(Editor, nullptr);
    Editor->setCurrentIndex(2);
    // QComboBox does not emit activated when code sets the index, so the user's pick has to be
    // signalled by hand.
    emit Editor->activated(2);

    EXPECT_EQ(Tray.Grid.CellText(0, 2), "Letter");
    EXPECT_EQ(Tray.Edits, std::vector<TEdit>({{0, 2, "Letter"}}));
    EXPECT_EQ(Tray.Grid.indexWidget(Tray.Grid.model()->index(0, 2)), nullptr) << "the editor closed";
    EXPECT_EQ(Tray.Grid.FocusedRow(), 0);
}

TEST(PlatformWidgets, ComboGridKeepsAnUnlistedTextUntilAChoiceIsMade)
{
    TTrayGrid Tray;
    QComboBox* Editor = Tray.OpenEditor(1, 2);
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->currentIndex(), -1);
    const QModelIndex Index = Tray.Grid.model()->index(1, 2);
    // With index -1 there is no choice to write, so committing must keep "Legal" instead of
    // blanking the cell.
    Tray.Grid.itemDelegate()->setModelData(Editor, Tray.Grid.model(), Index);
    EXPECT_EQ(Tray.Grid.CellText(1, 2), "Legal");

    Editor->setCurrentIndex(1);
    Tray.Grid.itemDelegate()->setModelData(Editor, Tray.Grid.model(), Index);
    // The first commit turns "Legal" into "A4"; this second one finds the same text and must not
    // log another edit.
    Tray.Grid.itemDelegate()->setModelData(Editor, Tray.Grid.model(), Index);
    EXPECT_EQ(Tray.Grid.CellText(1, 2), "A4");
    EXPECT_EQ(Tray.Edits, std::vector<TEdit>({{1, 2, "A4"}})) << "an unchanged text is no edit";
}

TEST(PlatformWidgets, ComboGridRowsKeepDataAndTheFocusedRow)
{
    TTrayGrid Tray;
    EXPECT_EQ(Tray.Grid.RowData(1), 11);
    EXPECT_FALSE(Tray.Grid.RowData(5).isValid());
    Tray.Grid.SetFocusedRow(1);
    EXPECT_EQ(Tray.Grid.FocusedRow(), 1);
    Tray.Grid.SetFocusedRow(-1);
    EXPECT_EQ(Tray.Grid.FocusedRow(), -1);
    EXPECT_EQ(Tray.Grid.verticalHeader()->defaultSectionSize(), 25);

    // Without a combo column even the cell that was editable before opens no editor.
    Tray.Grid.SetComboColumn(-1);
    EXPECT_EQ(Tray.OpenEditor(0, 2), nullptr);
    // Clearing removes the rows but keeps the three columns.
    Tray.Grid.ClearRows();
    EXPECT_EQ(Tray.Grid.rowCount(), 0);
    EXPECT_EQ(Tray.Grid.columnCount(), 3);
}

}  // namespace
