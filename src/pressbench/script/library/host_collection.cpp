/*
 * Keeps an ordered list of items that a collection makes from one Qt class and owns as QObject
 * children. Add ties an item to its collection. The item's destructor takes it out again, so
 * Delete and Clear only destroy items and never edit FItems themselves.
 */
#include "host_collection.h"

#include "pressbench/script/engine/script_errors.h"

#include "platform/core/errors.h"

#include <algorithm>

TCollectionItem::~TCollectionItem()
{
    if (FCollection)
        std::erase(FCollection->FItems, this);
}

int TCollectionItem::Index() const
{
    if (!FCollection)
        return -1;
    const auto& Items = FCollection->FItems;
    return int(std::find(Items.begin(), Items.end(), this) - Items.begin());
}

TCollection::TCollection(QObject* ItemClass)
    : FItemClass(ItemClass ? ItemClass->metaObject() : &TCollectionItem::staticMetaObject)
{
    if (!FItemClass->inherits(&TCollectionItem::staticMetaObject))
        throw EHtScriptException(QStringLiteral("Invalid class typecast"));
}

TCollection::~TCollection()
{
    // Must happen here, while FItems still exists: the QObject base would delete leftover children
    // later, and their destructors would reach into a vector already gone.
    Clear();
}

TCollectionItem* TCollection::Add()
{
    // A class without an invokable default constructor makes no object.
    auto* Item = qobject_cast<TCollectionItem*>(FItemClass->newInstance());
    if (!Item)
        throw EHtScriptException(QStringLiteral("Invalid class typecast"));
    Item->setParent(this);
    Item->FCollection = this;
    FItems.push_back(Item);
    return Item;
}

void TCollection::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

TCollectionItem* TCollection::GetItem(int Index) const
{
    CheckIndex(Index);
    return FItems[size_t(Index)];
}

void TCollection::Delete(int Index)
{
    CheckIndex(Index);
    delete FItems[size_t(Index)];
}

void TCollection::Clear()
{
    // Each delete shortens FItems through the item's destructor, which ends the loop.
    while (!FItems.empty())
        delete FItems.back();
}
