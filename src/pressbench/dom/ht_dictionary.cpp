/*
 * Implements hash tables that keep colliding items in the slots that follow: a shared slot table,
 * with pointer tables keyed by integer or name and an integer set built on it. Adding runs in a
 * fixed order: PrepareInsert makes room, a search gives the slot or the complement of the insert
 * position, and InsertAt shifts items to open that position. Removal shifts items back, so no
 * deletion markers are needed. At least one slot stays empty, which ends the probe loops.
 */
#include "pressbench/dom/ht_dictionary.h"

#include <algorithm>
#include <new>

std::int32_t HashStrMul(const QChar* P, int Len)
{
    std::uint32_t h = 0;
    for (int i = 0; i < Len; ++i)
        h = h * 1041204193u + P[i].unicode() + 1507220783u;
    return std::int32_t(h * 0x90C03487u);
}

std::int32_t HashStrRS(const QChar* P, int Len)
{
    std::uint32_t h = 0;
    std::uint32_t a = 63689;
    for (int i = 0; i < Len; ++i) {
        h = h * a + P[i].unicode();
        a *= 378551u;
    }
    return std::int32_t(h);
}

// Gives a power of two, as the slot masks require, whose load limit lies above Need. For 6 items,
// 8 slots are too few because 8 - 2 = 6, so the result is 16.
int HtDictionaryCapacity(int Request, int Count)
{
    if (Request > HtMaxDictionaryCapacity)
        throw std::bad_alloc();
    const int Shift = Count <= 100000 ? 2 : 3;
    const int Need = std::max(Request, Count);
    int C = 4;
    while (C - (C >> Shift) <= Need && C < HtMaxDictionaryCapacity)
        C <<= 1;
    return C;
}

namespace {

int GrowThresholdFor(int Capacity, int Count)
{
    if (Capacity == HtMaxDictionaryCapacity)
        return Capacity - 1;
    return Count > 100000 ? Capacity - Capacity / 8 : Capacity - Capacity / 4;
}

// An empty slot holds its own index as the key. Every XML part gets fresh
// tables, so the fill runs through a plain pointer.
template <class TItem>
void MarkEmpty(TItem* Items, int Capacity)
{
    for (int i = 0; i < Capacity; ++i)
        Items[i] = TItem{i, {}};
}

template <class TItem>
std::unique_ptr<TItem[]> EmptySlots(int Capacity)
{
    auto Items = std::make_unique_for_overwrite<TItem[]>(std::size_t(Capacity));
    MarkEmpty(Items.get(), Capacity);
    return Items;
}

}  // namespace

template <class TValue>
THtSlotTable<TValue>::THtSlotTable(int Capacity)
{
    Rehash(Capacity);
}

template <class TValue>
void THtSlotTable<TValue>::Rehash(int Request)
{
    const int C = HtDictionaryCapacity(Request, FCount);
    // A table that holds items never shrinks; an empty one may. At 196608 items, 262144 slots are
    // enough under the 7/8 limit, so the threshold can rise to 229376 without a move.
    if (FItems && (C == Capacity() || (C < Capacity() && FCount > 0))) {
        // Past 100000 items the same size takes the higher threshold.
        FGrowThreshold = GrowThresholdFor(Capacity(), FCount);
        return;
    }
    // Allocated before any field changes, so a failed allocation leaves the table as it was.
    auto NewItems = EmptySlots<TItem>(C);
    const auto NewMask = std::uint32_t(C - 1);
    if (FCount > 0) {
        // Walking from an empty slot visits every run from its start, so
        // each item lands behind the items that preceded it.
        const TItem* Old = FItems.get();
        TItem* New = NewItems.get();
        int Start = FMask;
        // If no slot above 0 is empty, slot 0 must be the empty one.
        while (Start > 0 && Old[Start].Key != Start)
            --Start;
        for (int n = 0; n <= FMask; ++n) {
            const int i = (Start + n) & FMask;
            const TItem& Item = Old[i];
            if (Item.Key == i)
                continue;
            // The home slot is the one after the key's own index: in 8 slots, key 5 starts at slot
            // 6. An item could reach the slot equal to its key, and so look empty, only in a
            // completely full table.
            std::uint32_t p = (std::uint32_t(Item.Key) + 1) & NewMask;
            while (New[p].Key != std::int32_t(p))
                p = (p + 1) & NewMask;
            New[p] = Item;
        }
    }
    FItems = std::move(NewItems);
    FMask = int(NewMask);
    FGrowThreshold = GrowThresholdFor(C, FCount);
}

template <class TValue>
void THtSlotTable<TValue>::PrepareInsert()
{
    if (FCount < FGrowThreshold)
        return;
    Rehash(0);
    // Only a table at its largest size stays at its threshold; one slot
    // must stay empty for probes to end.
    if (FCount >= FGrowThreshold)
        throw std::bad_alloc();
}

template <class TValue>
int THtSlotTable<TValue>::InsertAt(int Pos, std::int32_t Key, TValue Value)
{
    TItem* Items = FItems.get();
    // Shifts everything up to the next empty slot by one, working from the far end so that nothing
    // is overwritten. Slot numbers obtained earlier may be stale afterwards.
    if (Items[Pos].Key != Pos) {
        int e = (Pos + 1) & FMask;
        while (Items[e].Key != e)
            e = (e + 1) & FMask;
        while (e != Pos) {
            const int Prev = (e - 1) & FMask;
            Items[e] = Items[Prev];
            e = Prev;
        }
    }
    Items[Pos] = TItem{Key, Value};
    ++FCount;
    return Pos;
}

template <class TValue>
TValue THtSlotTable<TValue>::RemoveAt(int Slot)
{
    TItem* Items = FItems.get();
    const TValue Value = Items[Slot].Value;
    const auto Mask = std::uint32_t(FMask);
    auto s = std::uint32_t(Slot);
    for (;;) {
        const std::uint32_t n = (s + 1) & Mask;
        // Stop at an empty slot or at an occupant in its home slot.
        if (((n - std::uint32_t(Items[n].Key)) & Mask) < 2)
            break;
        Items[s] = Items[n];
        s = n;
    }
    Items[s] = TItem{std::int32_t(s), {}};
    --FCount;
    return Value;
}

template <class TValue>
void THtSlotTable<TValue>::ClearTable(int Request, TFreeFunc Free)
{
    const int C = HtDictionaryCapacity(Request, 0);
    std::unique_ptr<TItem[]> NewItems;
    // Allocation comes before Free runs, so if it throws, no value has been released yet.
    if (C != Capacity())
        NewItems = EmptySlots<TItem>(C);
    if (Free)
        ForEachValue(Free);
    FCount = 0;
    if (NewItems) {
        FItems = std::move(NewItems);
        FMask = C - 1;
    } else {
        MarkAllEmpty();
    }
    FGrowThreshold = GrowThresholdFor(C, 0);
}

template <class TValue>
void THtSlotTable<TValue>::ForEachValue(TFreeFunc Free) const
{
    // Free must not add to or clear this table, since a rehash would release the array being
    // walked.
    const TItem* Items = FItems.get();
    for (int i = 0; i <= FMask; ++i)
        if (Items[i].Key != i)
            Free(Items[i].Value);
}

template <class TValue>
void THtSlotTable<TValue>::MarkAllEmpty()
{
    MarkEmpty(FItems.get(), FMask + 1);
}

// The member templates are defined in this source file, so another value type needs its own
// instantiation here.
template class THtSlotTable<void*>;
template class THtSlotTable<std::int32_t>;

// Integer pointer table

THtIdPointerDictionary::THtIdPointerDictionary(int Capacity) : THtSlotTable<void*>(Capacity)
{}

bool THtIdPointerDictionary::TryGetPointer(std::int32_t Key, void*& P) const
{
    const int Slot = FindSlot(Key);
    // A stored null also gives a null P; the return value tells it from a missing key.
    P = Slot >= 0 ? ValueAt(Slot) : nullptr;
    return Slot >= 0;
}

int THtIdPointerDictionary::AddPointer(std::int32_t Key, void* P)
{
    // Room is made before the search, because a rehash would make the found slot stale. An
    // existing key has its pointer overwritten, and the old one is not freed.
    PrepareInsert();
    const int Slot = FindSlot(Key);
    if (Slot < 0)
        return InsertAt(~Slot, Key, P);
    ValueRef(Slot) = P;
    return Slot;
}

// String pointer table

THtPointerDictionary::THtPointerDictionary(int Capacity, THtHashFunc HashFunc, TNameFunc NameOf)
    : THtIdPointerDictionary(Capacity), FHashFunc(HashFunc ? HashFunc : &HashStrMul), FNameOf(NameOf)
{}

int THtPointerDictionary::FindSlot(std::int32_t Hash, QStringView Name) const
{
    // Names are read from the stored objects, so an object's name must not change while it is in
    // the table.
    return Probe(Hash, [&](void* V) { return HtSameName(FNameOf(V), Name); });
}

bool THtPointerDictionary::TryGetPointer(QStringView Name, void*& Value) const
{
    const int Slot = FindSlot(Hash(Name), Name);
    Value = Slot >= 0 ? ValueAt(Slot) : nullptr;
    return Slot >= 0;
}

int THtPointerDictionary::AddPointer(std::int32_t Hash, QStringView Name, void* P)
{
    PrepareInsert();
    const int Slot = FindSlot(Hash, Name);
    if (Slot < 0)
        return InsertAt(~Slot, Hash, P);
    ValueRef(Slot) = P;
    return Slot;
}

// Integer set

TShaIntegerBox::TShaIntegerBox(int Capacity, bool AMixKeys) : THtSlotTable<std::int32_t>(Capacity), FMixKeys(AMixKeys)
{}

void TShaIntegerBox::Init(int Capacity, bool AMixKeys)
{
    // Cleared before the mode changes, so no key stored under the old mode remains.
    ClearTable(Capacity, nullptr);
    FMixKeys = AMixKeys;
}

std::int32_t TShaIntegerBox::Mix(std::int32_t Key)
{
    // Each step is reversible (odd multipliers, XOR with a right shift), so different keys stay
    // different after mixing.
    const std::uint32_t K1 = std::uint32_t(Key) * 0x560CED27u;
    const std::uint32_t K2 = K1 ^ (K1 >> 16);
    return std::int32_t((K2 ^ (K2 >> 8)) * 0x90C03487u);
}

bool TShaIntegerBox::TryGetValue(std::int32_t Key, std::int32_t& Value) const
{
    const int Slot = FindSlot(Key);
    Value = Slot >= 0 ? ValueRef(Slot) : 0;
    return Slot >= 0;
}

int TShaIntegerBox::Add(std::int32_t Key)
{
    PrepareInsert();
    const std::int32_t K = StoredKey(Key);
    const int Slot = ProbeKey(K);
    // A new key gives its slot, a present one the complement: found in slot 3, it returns -4.
    return Slot >= 0 ? ~Slot : InsertAt(~Slot, K, 0);
}
