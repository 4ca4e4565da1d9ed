#include "platform/widgets/radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include <algorithm>

TRadioGroup::TRadioGroup(QWidget* Parent) : TRadioGroup(QString(), Parent)
{}

TRadioGroup::TRadioGroup(const QString& Caption, QWidget* Parent)
    : QGroupBox(Caption, Parent), FGroup(new QButtonGroup(this)), FLayout(new QGridLayout(this))
{
    connect(FGroup, &QButtonGroup::idToggled, this, &TRadioGroup::ButtonToggled);
}

void TRadioGroup::SetItemIndex(int Value)
{
    Value = std::clamp(Value, -1, Count() - 1);
    if (Value == FItemIndex)
        return;
    if (Value < 0) {
        UncheckAll();
        FItemIndex = -1;
        emit ItemIndexChanged(FItemIndex);
        return;
    }
    // The toggle handler records the new index and tells the listeners.
    FButtons[size_t(Value)]->setChecked(true);
}

QStringList TRadioGroup::Items() const
{
    QStringList Result;
    for (const QRadioButton* Button : FButtons)
        Result << Button->text();
    return Result;
}

void TRadioGroup::SetItems(const QStringList& Captions)
{
    const int Previous = FItemIndex;
    UncheckAll();
    FItemIndex = -1;
    for (QRadioButton* Button : FButtons)
        delete Button;
    FButtons.clear();
    FData.clear();
    {
        const QSignalBlocker Quiet(this);
        for (const QString& Caption : Captions)
            AddItem(Caption);
    }
    if (Previous >= 0 && Count() > 0) {
        const QSignalBlocker Quiet(this);
        SetItemIndex(Previous);
    }
    if (FItemIndex != Previous)
        emit ItemIndexChanged(FItemIndex);
}

void TRadioGroup::AddItem(const QString& Caption, const QVariant& Data)
{
    auto* Button = new QRadioButton(Caption, this);
    FGroup->addButton(Button, Count());
    FButtons.push_back(Button);
    FData << Data;
    Relayout();
}

void TRadioGroup::Clear()
{
    SetItems({});
}

QVariant TRadioGroup::ItemData(int Index) const
{
    return Index >= 0 && Index < FData.size() ? FData[Index] : QVariant();
}

void TRadioGroup::SetItemData(int Index, const QVariant& Data)
{
    if (Index >= 0 && Index < FData.size())
        FData[Index] = Data;
}

QRadioButton* TRadioGroup::Button(int Index) const
{
    return Index >= 0 && Index < Count() ? FButtons[size_t(Index)] : nullptr;
}

void TRadioGroup::SetColumns(int Value)
{
    Value = std::max(Value, 1);
    if (Value == FColumns)
        return;
    FColumns = Value;
    Relayout();
}

void TRadioGroup::ButtonToggled(int Id, bool Checked)
{
    if (!Checked || Id == FItemIndex)
        return;
    FItemIndex = Id;
    emit ItemIndexChanged(FItemIndex);
}

void TRadioGroup::Relayout()
{
    for (QRadioButton* Button : FButtons)
        FLayout->removeWidget(Button);
    const int Rows = (Count() + FColumns - 1) / FColumns;
    for (int I = 0; I < Count(); ++I)
        FLayout->addWidget(FButtons[size_t(I)], I % Rows, I / Rows);
}

void TRadioGroup::UncheckAll()
{
    // An exclusive group never lets its last checked button go.
    FGroup->setExclusive(false);
    for (QRadioButton* Button : FButtons)
        Button->setChecked(false);
    FGroup->setExclusive(true);
}
