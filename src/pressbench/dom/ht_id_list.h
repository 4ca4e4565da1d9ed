#pragma once
// A list of (ID, object, tag) items in one array, kept sorted by ID (signed)
// unless Sorted is switched off. Equal IDs keep their insertion order.
// Misuse raises EListError whose message is the identifier of the fault:
// "SListIndexError", "SSortedListError" or "SDuplicateString".

#include "pressbench/dom/ht_lists.h"

#include <cstdint>
#include <vector>

struct TIDItem
{
    std::int32_t FID;
    void* FObject;
    std::uint32_t FTag;  // free for callers and subclasses
};

class TIDList
{
public:
    // Sorted from the start; a non-zero ACapacity preallocates.
    explicit TIDList(int ACapacity = 0);
    virtual ~TIDList() = default;
    TIDList(const TIDList&) = delete;
    TIDList& operator=(const TIDList&) = delete;

    int Count() const { return FCount; }
    int Capacity() const { return int(FList.size()); }
    // Never below Count.
    virtual void SetCapacity(int Value);
    bool Sorted() const { return FSorted; }
    // Switching on sorts first (by unsigned ID); switching off only clears the flag.
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    TIDItem* List() { return FList.data(); }
    const TIDItem* List() const { return FList.data(); }

    // Sorted: after every equal ID ("SDuplicateString" under dupError);
    // unsorted: at the end. Answers the index.
    virtual int Add(std::int32_t ID);
    int AddObject(std::int32_t ID, void* APointer);
    // Unsorted lists only; Index in 0..Count.
    virtual void Insert(int Index, std::int32_t ID);
    void InsertObject(int Index, std::int32_t ID, void* AObject);

    std::int32_t Get(int Index) const
    {
        CheckIndex(Index, FCount);
        return FList[std::size_t(Index)].FID;
    }
    virtual void Put(int Index, std::int32_t ID);  // unsorted lists only
    virtual void* GetObject(int Index) const;
    virtual void PutObject(int Index, void* APointer);

    // Binary search by signed ID: True with the index of an equal item, or
    // False with the insert position.
    virtual bool Find(std::int32_t ID, int& Index) const;
    // The same search comparing IDs as unsigned values.
    virtual bool FindCardinal(std::uint32_t ID, int& Index) const;
    virtual int IndexOf(std::int32_t ID) const;
    int IndexOfObject(const void* AObject) const;

    virtual void Delete(int Index);
    virtual void Exchange(int Index1, int Index2);  // unsorted lists only
    // Count to 0; capacity and objects stay.
    virtual void Clear();
    // Sorts an unsorted list by unsigned ID; the list stays unsorted.
    virtual void Sort();
    // Deletes every item's object as T; the items keep their pointers.
    template <class T>
    void FreeObjects()
    {
        for (int i = 0; i < FCount; ++i)
            delete static_cast<T*>(FList[std::size_t(i)].FObject);
    }

    std::int32_t Tag = 0;

protected:
    void CheckIndex(int Index, int Limit) const
    {
        if (Index < 0 || Index >= Limit)
            IndexError();
    }

private:
    [[noreturn]] static void IndexError();
    void Grow();
    void InsertItem(int Index, std::int32_t ID);
    void QuickSort(int L, int R);

    std::vector<TIDItem> FList;  // Capacity items, the first Count in use
    int FCount = 0;
    bool FSorted = true;
    TDuplicates FDuplicates = dupIgnore;
};
