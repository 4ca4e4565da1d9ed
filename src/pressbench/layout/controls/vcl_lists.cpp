/*
 * Fills and reads the item lists of the combo box and the list box, and lets a list box's owner
 * draw and size its rows. The delegate installed by the list box's constructor is asked by Qt for
 * row sizes and painting; it turns to the list box's callbacks and falls back to the standard
 * behaviour. Qt uses row heights when it lays out the items, so a change to them has to end in
 * RefreshItems.
 */
#include "pressbench/layout/controls/vcl_controls.h"

#include <QPainter>

TComboBox::TComboBox(QWidget* Parent) : QComboBox(Parent)
{
    SetStyle(csDropDown);
}

void TComboBox::SetStyle(TComboBoxStyle Value)
{
    FStyle = Value;
    // The owner-drawn styles become plain selection lists, just like csDropDownList.
    setEditable(Value == csDropDown || Value == csSimple);
}

QStringList TComboBox::Items() const
{
    QStringList L;
    for (int I = 0; I < count(); ++I)
        L << itemText(I);
    return L;
}

void TComboBox::SetItems(const QStringList& Value)
{
    clear();
    addItems(Value);
    // Filling an empty combo box can make Qt select the first entry; this leaves nothing selected,
    // so ItemIndex reads -1.
    setCurrentIndex(-1);
}

TInternalListBox::TInternalListBox(QWidget* Parent) : QListWidget(Parent)
{
    setItemDelegate(new TListItemDelegate(this));
    // Rows may differ in height, so Qt must not take the first row's size for all of them.
    setUniformItemSizes(false);
}

QStringList TInternalListBox::Items() const
{
    QStringList L;
    for (int I = 0; I < count(); ++I)
        L << item(I)->text();
    return L;
}

void TInternalListBox::SetItems(const QStringList& Value)
{
    clear();
    addItems(Value);
}

void TInternalListBox::SetMultiSelect(bool Value)
{
    setSelectionMode(Value ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

void TInternalListBox::SetBorderStyle(TVcl::TBorderStyle Value)
{
    setFrameShape(Value == TVcl::bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

void TInternalListBox::SetItemHeight(int Value)
{
    FItemHeight = std::max(Value, 0);
    RefreshItems();
}

void TInternalListBox::RefreshItems()
{
    // The delegate's size hints are read again only after a layout request.
    doItemsLayout();
}

TListItemDelegate::TListItemDelegate(TInternalListBox* ListBox) : QStyledItemDelegate(ListBox), FListBox(ListBox)
{}

void TListItemDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    if (!FListBox->OnDrawItem) {
        QStyledItemDelegate::paint(Painter, Option, Index);
        return;
    }
    // Keeps the owner's pen, font or clipping from leaking into the rows painted next.
    Painter->save();
    FListBox->OnDrawItem(Index.row(), *Painter, Option.rect, Option.state & QStyle::State_Selected);
    Painter->restore();
}

QSize TListItemDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    // Later sources override earlier ones, and only the height changes: with a standard height of
    // 17, an ItemHeight of 20 and a measured 34, the row gets 34; if the owner answers -1, it gets
    // 20. A measured 0 is accepted as a height.
    QSize S = QStyledItemDelegate::sizeHint(Option, Index);
    if (FListBox->ItemHeight() > 0)
        S.setHeight(FListBox->ItemHeight());
    if (FListBox->OnMeasureItem) {
        const int H = FListBox->OnMeasureItem(Index.row(), FListBox->viewport()->width());
        if (H >= 0)
            S.setHeight(H);
    }
    return S;
}
