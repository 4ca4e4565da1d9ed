/*
 * Stores integer IDs with an object pointer and a tag in one contiguous array, whose vector size
 * is the capacity while FCount marks the part in use. Additions and insertions end in InsertItem,
 * which grows the array and shifts the tail. The sorted flag decides whether Add picks the
 * position and IndexOf searches by halves, and it bars calls that would place or change an ID by
 * index. Objects are only pointed to; deleting or clearing items does not free them.
 */
#include "pressbench/dom/ht_id_list.h"

#include "platform/core/errors.h"

#include <utility>

namespace {

[[noreturn]] void IdListError(const char* Identifier)
{
    throw EListError(QString::fromLatin1(Identifier));
}

}  // namespace

TIDList::TIDList(int ACapacity)
{
    // A virtual call made during construction reaches this class's SetCapacity, not an override.
    if (ACapacity > 0)
        SetCapacity(ACapacity);
}

void TIDList::IndexError()
{
    IdListError("SListIndexError");
}

void TIDList::SetCapacity(int Value)
{
    FList.resize(std::size_t(std::max(Value, FCount)));
}

void TIDList::Grow()
{
    // Small lists grow by 4, middling ones by 16 and large ones by a quarter: 0, 4, 8, 12, 28, 44,
    // 60, 76, 95.
    const int Cap = Capacity();
    SetCapacity(Cap + (Cap > 64 ? Cap / 4 : Cap > 8 ? 16 : 4));
}

void TIDList::SetSorted(bool Value)
{
    // Sorting has to come before the flag is set, since Sort does nothing on a list already marked
    // sorted.
    if (Value && !FSorted)
        Sort();
    FSorted = Value;
}

// Index is not checked here, so callers must pass 0 .. FCount.
void TIDList::InsertItem(int Index, std::int32_t ID)
{
    if (FCount == Capacity())
        Grow();
    // Taken after Grow, because resizing the vector invalidates iterators. The tail moves from its
    // last item backwards so that no item is overwritten before it is copied.
    auto Pos = FList.begin() + Index;
    std::move_backward(Pos, FList.begin() + FCount, FList.begin() + FCount + 1);
    *Pos = TIDItem{ID, nullptr, 0};
    ++FCount;
}

int TIDList::Add(std::int32_t ID)
{
    int Index = FCount;
    if (FSorted && FCount > 0) {
        // An ID below the first or above the last item needs no search, which keeps ascending
        // additions cheap.
        if (ID < FList[0].FID) {
            Index = 0;
        } else if (ID <= FList[std::size_t(FCount - 1)].FID) {
            if (Find(ID, Index)) {
                if (FDuplicates == dupError)
                    IdListError("SDuplicateString");
                // The search may land on any item of an equal run. In 3, 5, 5, 5, 9 it finds index
                // 2 for 5, and the walk moves on to 4. Only dupError rejects; the other settings
                // insert here.
                while (Index < FCount && FList[std::size_t(Index)].FID == ID)
                    ++Index;
            }
        }
    }
    InsertItem(Index, ID);
    return Index;
}

int TIDList::AddObject(std::int32_t ID, void* APointer)
{
    const int Index = Add(ID);
    FList[std::size_t(Index)].FObject = APointer;
    return Index;
}

void TIDList::Insert(int Index, std::int32_t ID)
{
    if (FSorted)
        IdListError("SSortedListError");
    CheckIndex(Index, FCount + 1);
    InsertItem(Index, ID);
}

void TIDList::InsertObject(int Index, std::int32_t ID, void* AObject)
{
    Insert(Index, ID);
    FList[std::size_t(Index)].FObject = AObject;
}

void TIDList::Put(int Index, std::int32_t ID)
{
    if (FSorted)
        IdListError("SSortedListError");
    CheckIndex(Index, FCount);
    FList[std::size_t(Index)].FID = ID;
}

void* TIDList::GetObject(int Index) const
{
    CheckIndex(Index, FCount);
    return FList[std::size_t(Index)].FObject;
}

void TIDList::PutObject(int Index, void* APointer)
{
    CheckIndex(Index, FCount);
    FList[std::size_t(Index)].FObject = APointer;
}

namespace {

// Binary search with the midpoint (lo + hi) div 2 under the given order.
template <class TKey>
bool SearchIds(const std::vector<TIDItem>& List, int Count, TKey ID, int& Index)
{
    int Lo = 0;
    int Hi = Count - 1;
    while (Lo <= Hi) {
        const int Mid = (Lo + Hi) / 2;
        // The cast to TKey decides the order: as an unsigned key, -1 is larger than every
        // non-negative ID.
        const auto Key = TKey(List[std::size_t(Mid)].FID);
        if (Key == ID) {
            Index = Mid;
            return true;
        }
        if (Key < ID)
            Lo = Mid + 1;
        else
            Hi = Mid - 1;
    }
    // Items before Lo are smaller and items after Hi larger, so Lo is the insert position: 25 in
    // 10, 20, 30 ends with Lo 2.
    Index = Lo;
    return false;
}

}  // namespace

bool TIDList::Find(std::int32_t ID, int& Index) const
{
    return SearchIds(FList, FCount, ID, Index);
}

bool TIDList::FindCardinal(std::uint32_t ID, int& Index) const
{
    return SearchIds(FList, FCount, ID, Index);
}

int TIDList::IndexOf(std::int32_t ID) const
{
    int Index = -1;
    if (FSorted)
        return Find(ID, Index) ? Index : -1;
    for (int i = 0; i < FCount; ++i)
        if (FList[std::size_t(i)].FID == ID)
            return i;
    return -1;
}

int TIDList::IndexOfObject(const void* AObject) const
{
    for (int i = 0; i < FCount; ++i)
        if (FList[std::size_t(i)].FObject == AObject)
            return i;
    return -1;
}

void TIDList::Delete(int Index)
{
    CheckIndex(Index, FCount);
    std::move(FList.begin() + Index + 1, FList.begin() + FCount, FList.begin() + Index);
    --FCount;
}

void TIDList::Exchange(int Index1, int Index2)
{
    if (FSorted)
        IdListError("SSortedListError");
    CheckIndex(Index1, FCount);
    CheckIndex(Index2, FCount);
    std::swap(FList[std::size_t(Index1)], FList[std::size_t(Index2)]);
}

void TIDList::Clear()
{
    // Old items stay in the array until InsertItem overwrites them.
    FCount = 0;
}

void TIDList::Sort()
{
    if (!FSorted && FCount > 1)
        QuickSort(0, FCount - 1);
}

void TIDList::QuickSort(int L, int R)
{
    // Hoare partition around the middle item; the smaller part recurses,
    // so the depth stays logarithmic.
    while (L < R) {
        int I = L;
        int J = R;
        // Copied by value, because the swaps below can move the middle item.
        const auto Pivot = std::uint32_t(FList[std::size_t((L + R) / 2)].FID);
        do {
            while (std::uint32_t(FList[std::size_t(I)].FID) < Pivot)
                ++I;
            while (std::uint32_t(FList[std::size_t(J)].FID) > Pivot)
                --J;
            if (I <= J) {
                if (I != J)
                    std::swap(FList[std::size_t(I)], FList[std::size_t(J)]);
                ++I;
                --J;
            }
        } while (I <= J);
        if (J - L < R - I) {
            if (L < J)
                QuickSort(L, J);
            L = I;
        } else {
            if (I < R)
                QuickSort(I, R);
            R = J;
        }
    }
}
