#pragma once
// The engine's object list (optionally owning its items, with a change hook
// for subclasses) and its sorted string list with a search by character
// buffer.

#include <QString>
#include <QStringView>

#include <algorithm>
#include <type_traits>
#include <vector>

enum TDuplicates
{
    dupIgnore,
    dupAccept,
    dupError
};
enum TListNotification
{
    lnAdded,
    lnExtracted,
    lnDeleted
};
enum TDirection
{
    FromBeginning,
    FromEnd
};

// EListError "List index out of bounds (<Index>)".
[[noreturn]] void HtListIndexError(qsizetype Index);
// EListError "Operation not allowed on sorted list".
[[noreturn]] void HtSortedListError();
// EListError "String list does not allow duplicates".
[[noreturn]] void HtDuplicateStringError();

// A list of object pointers. An owning list deletes an item when it is
// deleted, removed or cleared and when the list is destroyed; extraction
// never deletes. Subclasses watch changes through Notify (the destructor's
// Clear reaches only this class's Notify: subclasses clear in their own).
template <class T>
class THtObjectList
{
public:
    explicit THtObjectList(bool AOwnsObjects) : OwnsObjects(AOwnsObjects) {}
    virtual ~THtObjectList() { Clear(); }
    THtObjectList(const THtObjectList&) = delete;
    THtObjectList& operator=(const THtObjectList&) = delete;

    int Count() const { return int(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    T* Get(int Index) const
    {
        CheckIndex(Index, Count());
        return FItems[std::size_t(Index)];
    }
    T* operator[](int Index) const { return Get(Index); }
    // Stores Item at Index; the replaced item counts as deleted.
    void Put(int Index, T* Item)
    {
        CheckIndex(Index, Count());
        T* Old = FItems[std::size_t(Index)];
        if (Old == Item)
            return;
        FItems[std::size_t(Index)] = Item;
        if (Old)
            Notify(Old, lnDeleted);
        if (Item)
            Notify(Item, lnAdded);
    }
    T* First() const { return Get(0); }
    T* Last() const { return Get(Count() - 1); }

    int Add(T* Item)
    {
        FItems.push_back(Item);
        if (Item)
            Notify(Item, lnAdded);
        return Count() - 1;
    }
    void Insert(int Index, T* Item)
    {
        CheckIndex(Index, Count() + 1);
        FItems.insert(FItems.begin() + Index, Item);
        if (Item)
            Notify(Item, lnAdded);
    }
    void Delete(int Index)
    {
        CheckIndex(Index, Count());
        T* Item = FItems[std::size_t(Index)];
        FItems.erase(FItems.begin() + Index);
        if (Item)
            Notify(Item, lnDeleted);
    }
    // Deletes the first (or last) occurrence; answers its index or -1.
    int RemoveItem(T* Item, TDirection Direction)
    {
        const int Index = IndexOfItem(Item, Direction);
        if (Index >= 0)
            Delete(Index);
        return Index;
    }
    int Remove(T* Item) { return RemoveItem(Item, FromBeginning); }
    // Takes the first (or last) occurrence out without deleting it.
    T* ExtractItem(T* Item, TDirection Direction)
    {
        const int Index = IndexOfItem(Item, Direction);
        if (Index < 0)
            return nullptr;
        FItems.erase(FItems.begin() + Index);
        if (Item)
            Notify(Item, lnExtracted);
        return Item;
    }
    T* Extract(T* Item) { return ExtractItem(Item, FromBeginning); }

    int IndexOfItem(const T* Item, TDirection Direction) const
    {
        if (Direction == FromBeginning) {
            const auto It = std::find(FItems.begin(), FItems.end(), Item);
            return It == FItems.end() ? -1 : int(It - FItems.begin());
        }
        const auto It = std::find(FItems.rbegin(), FItems.rend(), Item);
        return It == FItems.rend() ? -1 : int(FItems.rend() - It) - 1;
    }
    int IndexOf(const T* Item) const { return IndexOfItem(Item, FromBeginning); }

    void Exchange(int Index1, int Index2)
    {
        CheckIndex(Index1, Count());
        CheckIndex(Index2, Count());
        std::swap(FItems[std::size_t(Index1)], FItems[std::size_t(Index2)]);
    }
    void Move(int CurIndex, int NewIndex)
    {
        if (CurIndex == NewIndex)
            return;
        CheckIndex(CurIndex, Count());
        CheckIndex(NewIndex, Count());
        T* Item = FItems[std::size_t(CurIndex)];
        FItems.erase(FItems.begin() + CurIndex);
        FItems.insert(FItems.begin() + NewIndex, Item);
    }
    // Deletes every item, last first.
    virtual void Clear()
    {
        while (!FItems.empty()) {
            T* Item = FItems.back();
            FItems.pop_back();
            if (Item)
                Notify(Item, lnDeleted);
        }
    }

    int Capacity() const { return int(FItems.capacity()); }
    void SetCapacity(int Value) { FItems.reserve(std::size_t(std::max(Value, 0))); }
    // Gives back the room beyond Count.
    void ShrinkToFit() { FItems.shrink_to_fit(); }
    // Compare(A, B) answers < 0, 0 or > 0 as A sorts before, with or after B.
    template <class TCompare>
    void Sort(TCompare Compare)
    {
        std::sort(FItems.begin(), FItems.end(), [&](T* A, T* B) { return Compare(A, B) < 0; });
    }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

    bool OwnsObjects;

protected:
    virtual void Notify(T* Item, TListNotification Action)
    {
        if (Action == lnDeleted && OwnsObjects)
            delete Item;
    }
    static void CheckIndex(int Index, int Limit)
    {
        if (Index < 0 || Index >= Limit)
            HtListIndexError(Index);
    }

    std::vector<T*> FItems;
};

// Strings with objects, kept in ordinal (code unit) order while Sorted.
// TObj = void holds untyped pointers, which the list never frees.
template <class TObj = void>
class TFastStringList
{
public:
    struct TItem
    {
        QString Str;
        TObj* Object;
    };

    explicit TFastStringList(bool AOwnsObjects = false) : OwnsObjects(AOwnsObjects) {}
    ~TFastStringList()
    {
        if (OwnsObjects)
            FreeListObjects();
    }
    TFastStringList(const TFastStringList&) = delete;
    TFastStringList& operator=(const TFastStringList&) = delete;

    int Count() const { return int(FList.size()); }
    const std::vector<TItem>& List() const { return FList; }
    const QString& Strings(int Index) const { return Item(Index).Str; }
    TObj* Objects(int Index) const { return Item(Index).Object; }
    void SetObject(int Index, TObj* Obj) { ItemRef(Index).Object = Obj; }

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value)
    {
        if (Value && !FSorted)
            Sort();
        FSorted = Value;
    }
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }

    int Add(const QString& S) { return AddObject(S, nullptr); }
    // Sorted: inserted in order; a present string is ignored (answering its
    // index) or rejected, as Duplicates says. Unsorted: appended.
    int AddObject(const QString& S, TObj* Obj)
    {
        int Index = Count();
        if (FSorted && Find(S, Index)) {
            if (FDuplicates == dupIgnore)
                return Index;
            if (FDuplicates == dupError)
                HtDuplicateStringError();
        }
        FList.insert(FList.begin() + Index, TItem{S, Obj});
        return Index;
    }
    void Insert(int Index, const QString& S, TObj* Obj = nullptr)
    {
        if (FSorted)
            HtSortedListError();
        if (Index < 0 || Index > Count())
            HtListIndexError(Index);
        FList.insert(FList.begin() + Index, TItem{S, Obj});
    }
    // Removes the item; its object is not freed.
    void Delete(int Index)
    {
        Item(Index);
        FList.erase(FList.begin() + Index);
    }
    void Clear() { FList.clear(); }

    // Ordinal binary search; Index is the match or the insert position.
    bool Find(QStringView S, int& Index) const
    {
        int Lo = 0;
        int Hi = Count() - 1;
        while (Lo <= Hi) {
            const int Mid = (Lo + Hi) / 2;
            const int c = QStringView(FList[std::size_t(Mid)].Str).compare(S);
            if (c == 0) {
                Index = Mid;
                return true;
            }
            if (c < 0)
                Lo = Mid + 1;
            else
                Hi = Mid - 1;
        }
        Index = Lo;
        return false;
    }
    int IndexOf(QStringView S) const
    {
        int Index = -1;
        if (FSorted)
            return Find(S, Index) ? Index : -1;
        const auto It = std::find_if(FList.begin(), FList.end(), [&](const TItem& I) { return I.Str == S; });
        return It == FList.end() ? -1 : int(It - FList.begin());
    }
    // Binary search for the Len characters at p; Index is set only on success.
    bool FindPChar(const QChar* p, int Len, int& Index) const
    {
        int Found = -1;
        if (!Find(QStringView(p, Len), Found))
            return false;
        Index = Found;
        return true;
    }
    void Sort()
    {
        std::sort(FList.begin(), FList.end(),
                  [](const TItem& A, const TItem& B) { return QStringView(A.Str).compare(B.Str) < 0; });
    }
    // Frees every object, then empties the list.
    void FreeListObjects()
    {
        for (TItem& I : FList) {
            if constexpr (!std::is_void_v<TObj>)
                delete I.Object;
            I.Object = nullptr;
        }
        FList.clear();
    }

    bool OwnsObjects;

private:
    const TItem& Item(int Index) const
    {
        if (Index < 0 || Index >= Count())
            HtListIndexError(Index);
        return FList[std::size_t(Index)];
    }
    TItem& ItemRef(int Index) { return const_cast<TItem&>(Item(Index)); }

    std::vector<TItem> FList;
    bool FSorted = false;
    TDuplicates FDuplicates = dupIgnore;
};
