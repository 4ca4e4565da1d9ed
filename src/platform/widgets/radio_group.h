#pragma once
// A captioned group of radio buttons chosen by position: ItemIndex is the
// checked button (-1 for none) and the value pages bind.

#include <QGroupBox>
#include <QStringList>
#include <QVariant>

#include <vector>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

class TRadioGroup : public QGroupBox
{
    Q_OBJECT
    // The bound value: the 0-based position of the checked button, -1 for none.
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex NOTIFY ItemIndexChanged USER true)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int Columns READ Columns WRITE SetColumns)

public:
    explicit TRadioGroup(QWidget* Parent = nullptr);
    explicit TRadioGroup(const QString& Caption, QWidget* Parent = nullptr);

    int ItemIndex() const { return FItemIndex; }
    // Values outside the items are brought to -1 or to the last item.
    void SetItemIndex(int Value);

    // Captions as the buttons show them (translated captions included).
    QStringList Items() const;
    // Replaces the buttons; the selection stays where it still fits, else it
    // moves to the last item (-1 without items).
    void SetItems(const QStringList& Captions);
    void AddItem(const QString& Caption, const QVariant& Data = QVariant());
    void Clear();
    int Count() const { return int(FButtons.size()); }

    // A value kept with an item for its owner (null for none).
    QVariant ItemData(int Index) const;
    void SetItemData(int Index, const QVariant& Data);
    QRadioButton* Button(int Index) const;

    // Buttons fill the columns top to bottom, left to right.
    int Columns() const { return FColumns; }
    void SetColumns(int Value);

signals:
    // Any change of ItemIndex, by a click or by code.
    void ItemIndexChanged(int Index);

private:
    void ButtonToggled(int Id, bool Checked);
    void Relayout();
    void UncheckAll();

    QButtonGroup* FGroup;
    QGridLayout* FLayout;
    std::vector<QRadioButton*> FButtons;
    QList<QVariant> FData;
    int FColumns = 1;
    int FItemIndex = -1;
};
