#pragma once
// The host's collection of items of one item class: the collection creates
// its items (Add), owns them and frees them with itself; an item freed on
// its own leaves its collection.

#include <QObject>

#include <vector>

class TCollection;

class TCollectionItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Index READ Index)

public:
    Q_INVOKABLE TCollectionItem() = default;
    ~TCollectionItem() override;

    // The position in its collection; -1 outside one.
    int Index() const;
    TCollection* Collection() const { return FCollection; }

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
};

class TCollection : public QObject
{
    Q_OBJECT

public:
    // ItemClass: an item whose class (with an invokable default
    // constructor) Add creates; nullptr: TCollectionItem. Another class
    // raises "Invalid class typecast".
    explicit TCollection(QObject* ItemClass = nullptr);
    ~TCollection() override;

    int Count() const { return int(FItems.size()); }
    TCollectionItem* Add();
    // Index errors raise EListError.
    TCollectionItem* GetItem(int Index) const;
    void Delete(int Index);
    void Clear();

private:
    friend class TCollectionItem;
    void CheckIndex(int Index) const;

    const QMetaObject* FItemClass;
    std::vector<TCollectionItem*> FItems;  // owned, as Qt children
};
