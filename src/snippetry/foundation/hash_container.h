#pragma once
// The one container under every hash table of the program. Entries sit in a
// slot vector in insertion order (so tables can be walked by index); a
// node-based index finds a key's slot. Deleted slots are marked and reused,
// and the vector is compacted when they pile up or when a table asks for it.

#include "platform/core/errors.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// Raised by a by-index access to a slot whose entry was deleted.
DECLARE_EXCEPTION(EHashError, EListError)

// ---- key rules: a hash and an equality that agree with each other ----

constexpr std::size_t MixHashBits(std::uint64_t X)
{
    X ^= X >> 33;
    X *= 0xff51afd7ed558ccdULL;
    X ^= X >> 33;
    X *= 0xc4ceb9fe1a85ec53ULL;
    X ^= X >> 33;
    return static_cast<std::size_t>(X);
}

// Integers, enumerations and objects used as keys: equal values.
template <class K>
struct TValueKeys
{
    static_assert(std::is_integral_v<K> || std::is_enum_v<K> || std::is_pointer_v<K>,
                  "value keys are integers, enumerations or object pointers");

    std::size_t Hash(const K& Key) const
    {
        if constexpr (std::is_pointer_v<K>)
            return MixHashBits(reinterpret_cast<std::uintptr_t>(Key));
        else if constexpr (std::is_enum_v<K>)
            return MixHashBits(static_cast<std::uint64_t>(static_cast<std::underlying_type_t<K>>(Key)));
        else
            return MixHashBits(static_cast<std::uint64_t>(Key));
    }
    bool Equal(const K& A, const K& B) const { return A == B; }
};

// UTF-16 text; without case, each code unit is compared after Unicode simple
// case folding.
struct TWideTextKeys
{
    bool CaseSensitive = false;

    std::size_t Hash(const QString& Key) const;
    bool Equal(const QString& A, const QString& B) const;
};

// 8-bit text in the ANSI code page (UTF-8); without case, characters are
// compared after simple case folding. Bytes that are not well-formed UTF-8
// stand for themselves, so two different such bytes never match.
struct TAnsiTextKeys
{
    bool CaseSensitive = false;

    std::size_t Hash(const QByteArray& Key) const;
    bool Equal(const QByteArray& A, const QByteArray& B) const;
};

// ---- value handling on removal ----

// Values that free themselves (texts, numbers, counted references) or that
// the table never frees (untyped pointers, class references).
template <class V>
struct TKeepValues
{
    void operator()(V&) const {}
};

// Objects that the table frees when it owns them.
template <class T>
struct TObjectOwner
{
    bool Own = false;

    void operator()(T*& Value) const
    {
        if (Own)
            delete Value;
        Value = nullptr;
    }
};

// Value of a set: nothing.
struct TNoValue
{};

// Range and deleted-slot checks of the by-index operations.
void CheckHashSlot(int Index, int SlotCount, bool Deleted);

template <class K, class V, class Keys, class Disposer = TKeepValues<V>>
class THashContainer
{
public:
    explicit THashContainer(Keys AKeys = {}, Disposer ADisposer = {})
        : FIndex(0, THasher{AKeys}, TEqual{AKeys}), FDisposer(ADisposer)
    {}
    ~THashContainer() { Clear(); }
    THashContainer(const THashContainer&) = delete;
    THashContainer& operator=(const THashContainer&) = delete;

    int Count() const { return static_cast<int>(FIndex.size()); }
    int SlotCount() const { return static_cast<int>(FSlots.size()); }
    Disposer& ValueDisposer() { return FDisposer; }

    // Slot of Key, or -1.
    int Find(const K& Key) const
    {
        const auto It = FIndex.find(Key);
        return It == FIndex.end() ? -1 : It->second;
    }

    // Adds Key with Value unless Key is present (then Value is not taken).
    // Answers the key's slot and whether the entry was added.
    std::pair<int, bool> Insert(const K& Key, V Value)
    {
        const bool Append = FFree.empty();
        const int Slot = Append ? SlotCount() : FFree.back();
        const auto [It, Added] = FIndex.try_emplace(Key, Slot);
        if (!Added)
            return {It->second, false};
        if (Append) {
            try {
                FSlots.emplace_back();
            } catch (...) {
                FIndex.erase(It);
                throw;
            }
        } else {
            FFree.pop_back();
        }
        FSlots[Slot].Entry = &*It;
        FSlots[Slot].Value = std::move(Value);
        return {Slot, true};
    }

    // Stores Value under Key; a replaced value other than Value is disposed.
    void Store(const K& Key, V Value)
    {
        const int Slot = Find(Key);
        if (Slot < 0) {
            Insert(Key, std::move(Value));
            return;
        }
        V& Stored = FSlots[Slot].Value;
        if constexpr (std::is_pointer_v<V>)
            if (Stored == Value)  // storing the same object again must not free it
                return;
        V Old = std::exchange(Stored, std::move(Value));
        FDisposer(Old);
    }

    // Removes Key; answers whether it was present. CompactNow closes the gap
    // at once, so slots 0..Count-1 stay the live entries in their order.
    bool Remove(const K& Key, bool CompactNow)
    {
        const auto It = FIndex.find(Key);
        if (It == FIndex.end())
            return false;
        const int Slot = It->second;
        FFree.push_back(Slot);
        TSlot& Entry = FSlots[Slot];
        V Old = std::exchange(Entry.Value, V{});
        Entry.Entry = nullptr;
        FIndex.erase(It);
        // The table is consistent before a value's destructor runs.
        FDisposer(Old);
        if (CompactNow || (FFree.size() >= MinFreeToCompact && FFree.size() > FIndex.size()))
            Compact();
        return true;
    }

    void Clear()
    {
        std::vector<TSlot> Old;
        Old.swap(FSlots);
        FIndex.clear();
        FFree.clear();
        for (TSlot& Entry : Old)
            if (Entry.Entry)
                FDisposer(Entry.Value);
    }

    // Drops the deleted slots, keeping the order of the live ones.
    void Compact()
    {
        int To = 0;
        for (int From = 0; From < SlotCount(); ++From) {
            if (!FSlots[From].Entry)
                continue;
            if (To != From)
                FSlots[To] = std::move(FSlots[From]);
            FSlots[To].Entry->second = To;
            ++To;
        }
        FSlots.resize(To);
        FFree.clear();
    }

    bool IsDeleted(int Index) const
    {
        CheckHashSlot(Index, SlotCount(), false);
        return FSlots[Index].Entry == nullptr;
    }
    const K& KeyAt(int Index) const { return LiveSlot(Index).Entry->first; }
    const V& ValueAt(int Index) const { return LiveSlot(Index).Value; }

private:
    struct THasher
    {
        Keys Rule;
        std::size_t operator()(const K& Key) const { return Rule.Hash(Key); }
    };
    struct TEqual
    {
        Keys Rule;
        bool operator()(const K& A, const K& B) const { return Rule.Equal(A, B); }
    };
    using TIndex = std::unordered_map<K, int, THasher, TEqual>;

    struct TSlot
    {
        typename TIndex::value_type* Entry = nullptr;  // null: deleted
        [[no_unique_address]] V Value{};
    };

    static constexpr std::size_t MinFreeToCompact = 16;

    const TSlot& LiveSlot(int Index) const
    {
        CheckHashSlot(Index, SlotCount(), Index >= 0 && Index < SlotCount() && !FSlots[Index].Entry);
        return FSlots[Index];
    }

    TIndex FIndex;
    std::vector<TSlot> FSlots;
    std::vector<int> FFree;  // deleted slots, most recent last
    Disposer FDisposer;
};

// Frees every stored object, whether the table owns it or not, then clears.
template <class K, class T, class Keys>
void FreeAllObjects(THashContainer<K, T*, Keys, TObjectOwner<T>>& Items)
{
    bool& Own = Items.ValueDisposer().Own;
    const bool WasOwning = std::exchange(Own, true);
    Items.Clear();
    Own = WasOwning;
}

// Behaviour that every table shares: Add keeps a present value, Get answers
// the empty value for an absent key, by-index access to keys.
template <class K, class V, class Keys, class Disposer = TKeepValues<V>>
class TCustomHash
{
public:
    TCustomHash(const TCustomHash&) = delete;
    TCustomHash& operator=(const TCustomHash&) = delete;

    // Answers whether the entry was added; a present key keeps its value.
    bool Add(const K& Key, V Value) { return FItems.Insert(Key, std::move(Value)).second; }
    bool Exists(const K& Key) const { return FItems.Find(Key) >= 0; }
    V Get(const K& Key) const
    {
        const int Slot = FItems.Find(Key);
        return Slot < 0 ? V{} : FItems.ValueAt(Slot);
    }
    bool Get(const K& Key, V& Value) const
    {
        const int Slot = FItems.Find(Key);
        Value = Slot < 0 ? V{} : FItems.ValueAt(Slot);
        return Slot >= 0;
    }
    void Clear() { FItems.Clear(); }
    int Count() const { return FItems.Count(); }
    const K& GetKey(int Index) const { return FItems.KeyAt(Index); }

protected:
    explicit TCustomHash(Keys AKeys = {}, Disposer ADisposer = {}) : FItems(AKeys, ADisposer) {}
    ~TCustomHash() = default;

    THashContainer<K, V, Keys, Disposer> FItems;
};
