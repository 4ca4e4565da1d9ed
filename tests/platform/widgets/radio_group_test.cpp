/*
 * Checks that a radio group's index, its checked button and its change signal stay in step whether
 * a click, a code change or a new item list causes the change. Signals are collected in a list and
 * compared as a whole, so a repeated or missing report shows up. The last test covers the data
 * attached to items and their places in the grid layout.
 */
#include "platform/widgets/radio_group.h"

#include <gtest/gtest.h>

#include <QGridLayout>
#include <QRadioButton>

namespace {

// Counting over all buttons also catches a second checked button, which looking at the expected
// one alone would miss.
int CheckedCount(const TRadioGroup& Group)
{
    int Result = 0;
    for (int I = 0; I < Group.Count(); ++I)
        Result += Group.Button(I)->isChecked() ? 1 : 0;
    return Result;
}

TEST(PlatformWidgets, RadioGroupClampsTheIndexAndChecksOneButton)
{
    TRadioGroup Group("Scaling mode");
    Group.SetItems({"None", "Fit to page", "Other"});
    EXPECT_EQ(Group.ItemIndex(), -1);
    EXPECT_EQ(CheckedCount(Group), 0);

    struct TCase
    {
        int Set;
        int Expected;
    };
    // The cases share one group, so each starts from the state the previous one left. Index 7 is
    // clamped to the last item, 2; -5 then becomes -1 and has to uncheck that button, which
    // clicking in an exclusive group cannot do.
    for (const TCase& Case : std::vector<TCase>{{1, 1}, {7, 2}, {-5, -1}, {0, 0}}) {
        SCOPED_TRACE(Case.Set);
        Group.SetItemIndex(Case.Set);
        EXPECT_EQ(Group.ItemIndex(), Case.Expected);
        EXPECT_EQ(CheckedCount(Group), Case.Expected < 0 ? 0 : 1);
        if (Case.Expected >= 0) {
            EXPECT_TRUE(Group.Button(Case.Expected)->isChecked());
        }
    }
}

TEST(PlatformWidgets, RadioGroupReportsClicksAndCodeChangesOnce)
{
    TRadioGroup Group;
    Group.SetItems({"High", "Medium", "Low", "Draft"});
    QList<int> Seen;
    QObject::connect(&Group, &TRadioGroup::ItemIndexChanged, [&Seen](int Index) { Seen << Index; });

    Group.Button(2)->click();
    // Clicking the button that is already checked changes nothing, so 2 is reported once.
    Group.Button(2)->click();
    Group.SetItemIndex(0);
    Group.SetItemIndex(-1);
    EXPECT_EQ(Seen, QList<int>({2, 0, -1}));
    EXPECT_EQ(Group.ItemIndex(), -1);
}

TEST(PlatformWidgets, RadioGroupNewItemsKeepTheIndexWhereItFits)
{
    TRadioGroup Group;
    Group.SetItems({"a", "b", "c", "d"});
    // Set before the connection is made, so the 3 does not appear in Seen.
    Group.SetItemIndex(3);
    QList<int> Seen;
    QObject::connect(&Group, &TRadioGroup::ItemIndexChanged, [&Seen](int Index) { Seen << Index; });

    // Index 3 does not fit two items and moves to the last one, 1, which is reported. The three
    // items that follow still have an index 1, so nothing is reported until Clear() gives -1.
    Group.SetItems({"x", "y"});
    EXPECT_EQ(Group.ItemIndex(), 1);
    EXPECT_EQ(Group.Items(), QStringList({"x", "y"}));
    EXPECT_TRUE(Group.Button(1)->isChecked());

    Group.SetItems({"p", "q", "r"});
    EXPECT_EQ(Group.ItemIndex(), 1);

    Group.Clear();
    EXPECT_EQ(Group.ItemIndex(), -1);
    EXPECT_EQ(Group.Count(), 0);
    EXPECT_EQ(Seen, QList<int>({1, -1}));
}

TEST(PlatformWidgets, RadioGroupKeepsItemDataAndFillsColumnsTopDown)
{
    TRadioGroup Group;
    for (int I = 0; I < 11; ++I)
        Group.AddItem(QString("format %1").arg(I), I * 10);
    // Set after the items were added, so the buttons already there have to be laid out anew.
    Group.SetColumns(2);
    EXPECT_EQ(Group.ItemData(4), 40);
    EXPECT_FALSE(Group.ItemData(11).isValid());
    Group.SetItemData(4, "pdf");
    EXPECT_EQ(Group.ItemData(4), "pdf");

    auto* Layout = qobject_cast<QGridLayout*>(Group.layout());
    ASSERT_NE(Layout, nullptr);
    auto Position = [Layout, &Group](int Item) {
        int Row = -1, Column = -1, RowSpan = 0, ColumnSpan = 0;
        // getItemPosition() gives the row first, while the QPoint returned below holds the column
        // as x and the row as y.
        Layout->getItemPosition(Layout->indexOf(Group.Button(Item)), &Row, &Column, &RowSpan, &ColumnSpan);
        return QPoint(Column, Row);
    };
    // 11 items in 2 columns: 6 rows, the seventh item heads the second column.
    EXPECT_EQ(Position(0), QPoint(0, 0));
    EXPECT_EQ(Position(5), QPoint(0, 5));
    EXPECT_EQ(Position(6), QPoint(1, 0));
    // Item 10 falls in column 10 / 6 = 1 and row 10 % 6 = 4.
    EXPECT_EQ(Position(10), QPoint(1, 4));
}

}  // namespace
