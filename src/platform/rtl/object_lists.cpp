/*
 * Keeps object pointers as QPointers in one QList, so an entry whose object was freed elsewhere
 * reads as null but still takes up its place. The owning list, the stack and the queue share that
 * storage and have indexes checked before it is touched. The bit set stands apart and checks its
 * own range.
 */
#include "object_lists.h"

#include "platform/core/errors.h"

void TList::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

QObject* TList::Get(int Index) const
{
    CheckIndex(Index);
    return FItems[Index].data();
}

void TList::Put(int Index, QObject* Item)
{
    CheckIndex(Index);
    FItems[Index] = Item;
}

int TList::Add(QObject* Item)
{
    FItems.push_back(Item);
    return Count() - 1;
}

void TList::Delete(int Index)
{
    CheckIndex(Index);
    FItems.removeAt(Index);
}

void TList::Clear()
{
    FItems.clear();
}

int TList::IndexOf(QObject* Item) const
{
    return int(FItems.indexOf(Item));
}

TObjectList::~TObjectList()
{
    Clear();
}

void TObjectList::Delete(int Index)
{
    CheckIndex(Index);
    // Taken out before the delete, so the list no longer holds the item while its destructor runs.
    // An object already freed gives null, which delete ignores.
    QPointer<QObject> Item = FItems.takeAt(Index);
    if (OwnsObjects)
        delete Item.data();
}

void TObjectList::Clear()
{
    while (!FItems.isEmpty())
        Delete(Count() - 1);
}

QObject* TObjectStack::Push(QObject* Item)
{
    Add(Item);
    return Item;
}

QObject* TObjectStack::Pop()
{
    // Peek comes first because on an empty stack it asks for index -1 and raises, before
    // removeLast can run.
    QObject* Item = Peek();
    FItems.removeLast();
    return Item;
}

QObject* TObjectStack::Peek() const
{
    return Get(Count() - 1);
}

QObject* TObjectQueue::Push(QObject* Item)
{
    Add(Item);
    return Item;
}

QObject* TObjectQueue::Pop()
{
    QObject* Item = Peek();
    FItems.removeFirst();
    return Item;
}

QObject* TObjectQueue::Peek() const
{
    return Get(0);
}

void TBits::SetSize(int ASize)
{
    if (ASize < 0 || ASize > MaxBits)
        throw EListError(QStringLiteral("Bits index out of range (%1)").arg(ASize));
    FBits.resize(size_t(ASize));
}

bool TBits::Get(int Index) const
{
    if (Index < 0 || Index >= Size())
        throw EListError(QStringLiteral("Bits index out of range (%1)").arg(Index));
    return FBits[size_t(Index)];
}

void TBits::Put(int Index, bool Value)
{
    // Growing fills the gap with clear bits: Put(5, true) on an empty set gives six bits, only bit
    // 5 set.
    if (Index >= Size())
        SetSize(Index + 1);
    if (Index < 0)
        throw EListError(QStringLiteral("Bits index out of range (%1)").arg(Index));
    FBits[size_t(Index)] = Value;
}

int TBits::OpenBit() const
{
    for (int i = 0; i < Size(); ++i)
        if (!FBits[size_t(i)])
            return i;
    return Size();
}
