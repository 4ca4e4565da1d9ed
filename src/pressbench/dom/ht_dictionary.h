#pragma once
// The engine's hash tables: power-of-two slot arrays with linear probing that
// starts one slot after the key's hash, Robin-Hood ordered runs (a lookup stops
// at the first occupant closer to its home than the probe), backward-shift
// deletion and growth at 75 % (87.5 % past 100000 items).
//
// An empty slot i holds Key = i and no value; no key ever lives in the slot of
// its own number, so there is no other empty marker. Callers may compute a
// hash themselves, call FindSlot and read the slot directly (KeyAt/ValueAt).
//
// Lookups never write to the table, so a table that is no longer changed may
// be read from several threads.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <type_traits>

// String hash over UTF-16 code units.
using THtHashFunc = std::int32_t (*)(const QChar* P, int Len);

// h = h * 1041204193 + c + 1507220783 per unit, then h * 0x90C03487 (32-bit).
std::int32_t HashStrMul(const QChar* P, int Len);
// h = h * a + c, a = a * 378551 per unit, a starting at 63689 (32-bit).
std::int32_t HashStrRS(const QChar* P, int Len);

template <class TValue>
struct THtDictionaryItem
{
    std::int32_t Key;
    TValue Value;
};
using THtPointerDictionaryItem = THtDictionaryItem<void*>;
using TShaObjectDictionaryItem = THtDictionaryItem<void*>;  // values are the stored objects
using TShaIntegerBoxItem = THtDictionaryItem<std::int32_t>;

constexpr int HtMaxDictionaryCapacity = 1 << 30;

// Key strings match when they are the same characters in memory or equal
// ordinally (case-sensitive).
inline bool HtSameName(QStringView A, QStringView B)
{
    return (A.data() == B.data() && A.size() == B.size()) || A == B;
}

// Slot count for a request of Request items in a table holding Count items.
// Raises std::bad_alloc when Request exceeds 2^30.
int HtDictionaryCapacity(int Request, int Count);

// The slot array and the probing scheme shared by every table. Slot codes:
// a found key answers its slot (>= 0), an absent key not(insert position).
template <class TValue>
class THtSlotTable
{
public:
    using TItem = THtDictionaryItem<TValue>;
    using TFreeFunc = void (*)(TValue);

    THtSlotTable(const THtSlotTable&) = delete;
    THtSlotTable& operator=(const THtSlotTable&) = delete;

    int Count() const { return FCount; }
    int Capacity() const { return FMask + 1; }
    int Mask() const { return FMask; }
    int GrowThreshold() const { return FGrowThreshold; }
    const TItem* Items() const { return FItems.get(); }
    std::int32_t KeyAt(int Slot) const { return FItems[Slot].Key; }
    bool IsEmptySlot(int Slot) const { return FItems[Slot].Key == Slot; }

    // Resizes for Request items, keeping the items; never shrinks a table
    // that holds items. Raises std::bad_alloc above 2^30, leaving the table.
    void Rehash(int Request);

protected:
    explicit THtSlotTable(int Capacity);
    ~THtSlotTable() = default;

    // Probe for Key; Match(Value) refines equal keys (string tables).
    template <class TMatch>
    int Probe(std::int32_t Key, TMatch&& Match) const
    {
        const TItem* Items = FItems.get();
        const auto Mask = std::uint32_t(FMask);
        for (std::uint32_t j = 1;; ++j) {
            const std::uint32_t i = (std::uint32_t(Key) + j) & Mask;
            const std::int32_t A = Items[i].Key;
            if (((i - std::uint32_t(A)) & Mask) < j)
                return ~int(i);
            if (A == Key && Match(Items[i].Value))
                return int(i);
        }
    }
    int ProbeKey(std::int32_t Key) const
    {
        return Probe(Key, [](const TValue&) { return true; });
    }

    // Grows when the threshold is reached; call before the lookup that
    // finds the insert position.
    void PrepareInsert();
    // Stores (Key, Value) at the insert position Pos, shifting the run.
    int InsertAt(int Pos, std::int32_t Key, TValue Value);
    // Removes the occupant of Slot by backward shift and answers its value.
    TValue RemoveAt(int Slot);
    TValue& ValueRef(int Slot) { return FItems[Slot].Value; }
    const TValue& ValueRef(int Slot) const { return FItems[Slot].Value; }
    // Empties the table (Free is called for every value when given) and
    // resizes it for Request items.
    void ClearTable(int Request, TFreeFunc Free);
    // Calls Free for every stored value without changing the slots.
    void ForEachValue(TFreeFunc Free) const;

private:
    void Allocate(int Capacity);
    void MarkAllEmpty();

    std::unique_ptr<TItem[]> FItems;
    int FCount = 0;
    int FMask = 0;
    int FGrowThreshold = 0;
};

extern template class THtSlotTable<void*>;
extern template class THtSlotTable<std::int32_t>;

// Integer keys to raw pointers, which are never freed.
class THtIdPointerDictionary : public THtSlotTable<void*>
{
public:
    explicit THtIdPointerDictionary(int Capacity);

    void Clear(int Capacity = 0) { ClearTable(Capacity, nullptr); }
    int FindSlot(std::int32_t Key) const { return ProbeKey(Key); }
    void* ValueAt(int Slot) const { return ValueRef(Slot); }
    bool TryGetPointer(std::int32_t Key, void*& P) const;
    // Inserts, or overwrites the value of a present key; answers the slot.
    int AddPointer(std::int32_t Key, void* P);
    void SetPointer(std::int32_t Key, void* P) { AddPointer(Key, P); }
};

// String keys to pointers at records whose designated string is the key.
class THtPointerDictionary : public THtIdPointerDictionary
{
public:
    using TNameFunc = QStringView (*)(const void* Rec);

    // A null HashFunc means HashStrMul.
    THtPointerDictionary(int Capacity, THtHashFunc HashFunc, TNameFunc NameOf);

    std::int32_t Hash(QStringView Name) const { return FHashFunc(Name.data(), int(Name.size())); }
    using THtIdPointerDictionary::AddPointer;
    using THtIdPointerDictionary::FindSlot;
    using THtIdPointerDictionary::TryGetPointer;
    int FindSlot(std::int32_t Hash, QStringView Name) const;
    int FindSlotBuf(std::int32_t Hash, const QChar* P, int Len) const { return FindSlot(Hash, QStringView(P, Len)); }
    bool TryGetPointer(QStringView Name, void*& Value) const;
    bool TryGetPointer(const QChar* P, int Len, void*& Value) const
    {
        return TryGetPointer(QStringView(P, Len), Value);
    }
    // Inserts, or overwrites the value stored under Name; answers the slot.
    int AddPointer(std::int32_t Hash, QStringView Name, void* P);

private:
    THtHashFunc FHashFunc;
    TNameFunc FNameOf;
};

// Integer keys to objects; an owning table deletes the values it drops.
template <class T>
class THtIdObjectDictionary : public THtSlotTable<void*>
{
public:
    THtIdObjectDictionary(int Capacity, bool AOwnsObjects) : THtSlotTable<void*>(Capacity), FOwnsObjects(AOwnsObjects)
    {}
    ~THtIdObjectDictionary()
    {
        if (FOwnsObjects)
            ForEachValue(&FreeValue);
    }

    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

    int FindSlot(std::int32_t Key) const { return ProbeKey(Key); }
    T* ValueAt(int Slot) const { return static_cast<T*>(ValueRef(Slot)); }

    bool TryGetObject(std::int32_t Key, T*& Obj) const
    {
        const int Slot = FindSlot(Key);
        Obj = Slot >= 0 ? ValueAt(Slot) : nullptr;
        return Slot >= 0;
    }
    // Inserts when absent (answers the new slot); a present key keeps its
    // object and answers not(its slot). The caller keeps a rejected Obj.
    int AddObject(std::int32_t Key, T* Obj)
    {
        PrepareInsert();
        const int Slot = FindSlot(Key);
        return Slot >= 0 ? ~Slot : InsertAt(~Slot, Key, Obj);
    }
    // Adds or replaces; an owning table deletes a replaced, different object.
    void SetObject(std::int32_t Key, T* Obj)
    {
        PrepareInsert();
        const int Slot = FindSlot(Key);
        if (Slot < 0)
            InsertAt(~Slot, Key, Obj);
        else
            Replace(Slot, Obj);
    }
    T* ExtractObject(std::int32_t Key)
    {
        const int Slot = FindSlot(Key);
        return Slot >= 0 ? static_cast<T*>(RemoveAt(Slot)) : nullptr;
    }
    void DeleteObject(std::int32_t Key) { Drop(ExtractObject(Key)); }

    // The value of the first occupied slot at or after Pos; Pos moves past
    // it. At the end answers null with Pos = Capacity.
    T* NextObject(int& Pos) const
    {
        for (; Pos < Capacity(); ++Pos)
            if (!IsEmptySlot(Pos))
                return ValueAt(Pos++);
        return nullptr;
    }

    void Clear(int Capacity = 0) { ClearTable(Capacity, FOwnsObjects ? &FreeValue : nullptr); }

protected:
    void Replace(int Slot, T* Obj)
    {
        T* Old = ValueAt(Slot);
        ValueRef(Slot) = Obj;
        if (Old != Obj)
            Drop(Old);
    }
    void Drop(T* Obj)
    {
        if (FOwnsObjects)
            delete Obj;
    }

private:
    static void FreeValue(void* V) { delete static_cast<T*>(V); }

    bool FOwnsObjects;
};

// String-keyed objects: the key is a string of the stored object named by a
// function given at creation; the slot's Key holds its hash.
template <class T>
class THtObjectDictionary : public THtIdObjectDictionary<T>
{
    using Base = THtIdObjectDictionary<T>;

public:
    using TNameFunc = QStringView (*)(const T& Obj);

    // A null HashFunc means HashStrMul.
    THtObjectDictionary(int Capacity, THtHashFunc HashFunc, TNameFunc NameOf, bool AOwnsObjects)
        : Base(Capacity, AOwnsObjects), FHashFunc(HashFunc ? HashFunc : &HashStrMul), FNameOf(NameOf)
    {}

    THtHashFunc HashFunc() const { return FHashFunc; }
    std::int32_t Hash(QStringView Name) const { return FHashFunc(Name.data(), int(Name.size())); }
    QStringView NameOf(const T& Obj) const { return FNameOf(Obj); }

    using Base::AddObject;
    using Base::ExtractObject;
    using Base::FindSlot;
    using Base::TryGetObject;

    int FindSlot(std::int32_t Hash, QStringView Name) const
    {
        return this->Probe(Hash, [&](void* V) { return HtSameName(FNameOf(*static_cast<const T*>(V)), Name); });
    }
    int FindSlotBuf(std::int32_t Hash, const QChar* P, int Len) const { return FindSlot(Hash, QStringView(P, Len)); }
    bool TryGetObject(QStringView Name, T*& Obj) const
    {
        const int Slot = FindSlot(Hash(Name), Name);
        Obj = Slot >= 0 ? this->ValueAt(Slot) : nullptr;
        return Slot >= 0;
    }
    T* GetObject(QStringView Name) const
    {
        T* Obj;
        TryGetObject(Name, Obj);
        return Obj;
    }

    // Adds, or puts Obj in the place of the object stored under Name (an
    // owning table deletes a replaced, different object); answers the slot.
    int AddObject(QStringView Name, T* Obj) { return AddObject(Hash(Name), Name, Obj); }
    int AddObject(std::int32_t Hash, QStringView Name, T* Obj)
    {
        this->PrepareInsert();
        const int Slot = FindSlot(Hash, Name);
        if (Slot < 0)
            return this->InsertAt(~Slot, Hash, Obj);
        this->Replace(Slot, Obj);
        return Slot;
    }
    // Adds Obj under its own designated string.
    T* AddNamed(T* Obj)
    {
        AddObject(FNameOf(*Obj), Obj);
        return Obj;
    }

    T* ExtractObject(QStringView Name) { return ExtractObject(Hash(Name), Name); }
    T* ExtractObject(std::int32_t Hash, QStringView Name)
    {
        const int Slot = FindSlot(Hash, Name);
        return Slot >= 0 ? static_cast<T*>(this->RemoveAt(Slot)) : nullptr;
    }
    void DeleteObject(QStringView Name) { this->Drop(ExtractObject(Name)); }

private:
    THtHashFunc FHashFunc;
    TNameFunc FNameOf;
};

// A name with an object; deletes the object when it owns it. TObj = void
// makes a plain name (the object pointer is never freed).
template <class TObj = void>
class THtNameObjectPair
{
public:
    THtNameObjectPair(const QString& AName, bool AOwnsObject, TObj* AObject)
        : OwnsObject(AOwnsObject), Name(AName), Object(AObject)
    {}
    ~THtNameObjectPair()
    {
        if constexpr (!std::is_void_v<TObj>)
            if (OwnsObject)
                delete Object;
    }
    THtNameObjectPair(const THtNameObjectPair&) = delete;
    THtNameObjectPair& operator=(const THtNameObjectPair&) = delete;

    bool OwnsObject;
    QString Name;
    TObj* Object;
};

// Name to object map of owned pairs; OwnsPairObjects passes on to each pair.
template <class TObj = void>
class THtStringList : public THtObjectDictionary<THtNameObjectPair<TObj>>
{
    using TPair = THtNameObjectPair<TObj>;
    using Base = THtObjectDictionary<TPair>;

public:
    THtStringList(int Capacity, bool AOwnsPairObjects)
        : Base(Capacity, nullptr, &PairName, true), OwnsPairObjects(AOwnsPairObjects)
    {}

    // Wraps Obj in a new pair, replacing (and deleting) a pair of that name.
    // The pair takes Obj over only once it is stored.
    TPair* AddObject(const QString& Name, TObj* Obj)
    {
        auto Pair = std::make_unique<TPair>(Name, false, Obj);
        // Re-adding the same object must not let the old pair delete it.
        if (TPair* Old = GetPair(Name); Old && Old->Object == Obj)
            Old->OwnsObject = false;
        Base::AddObject(QStringView(Pair->Name), Pair.get());
        Pair->OwnsObject = OwnsPairObjects;
        return Pair.release();
    }
    TPair* GetPair(QStringView Name) const { return Base::GetObject(Name); }
    TObj* GetObject(QStringView Name) const
    {
        const TPair* Pair = GetPair(Name);
        return Pair ? Pair->Object : nullptr;
    }
    bool Contains(QStringView Name) const { return GetPair(Name) != nullptr; }

    bool OwnsPairObjects;

private:
    static QStringView PairName(const TPair& Pair) { return Pair.Name; }
};

// A set of Integer keys held by value in its owner; MixKeys scrambles the
// keys before they are stored (for keys that are not spread). The values
// are always 0: no operation writes them.
class TShaIntegerBox : public THtSlotTable<std::int32_t>
{
public:
    explicit TShaIntegerBox(int Capacity = 0, bool AMixKeys = false);

    // Empties the box and sets it up for Capacity keys.
    void Init(int Capacity, bool AMixKeys);
    bool MixKeys() const { return FMixKeys; }
    // The key as stored in the slots.
    std::int32_t StoredKey(std::int32_t Key) const { return FMixKeys ? Mix(Key) : Key; }
    int FindSlot(std::int32_t Key) const { return ProbeKey(StoredKey(Key)); }
    bool TryGetValue(std::int32_t Key, std::int32_t& Value) const;
    // The new key's slot; a present key answers not(its slot).
    int Add(std::int32_t Key);

    static std::int32_t Mix(std::int32_t Key);

private:
    bool FMixKeys;
};
